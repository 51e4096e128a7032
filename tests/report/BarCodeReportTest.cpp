// Barcode elements inside prepared reports: what a scanner reads from the rendered page, field
// binding, and the bars a default element records.
#include "ReportTestUtil.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/graphics/Canvas.h"
#include "report/BarCode.h"

#include <QBuffer>
#include <QRegularExpression>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// The codes zbarimg reads, one per symbol.
QStringList scan(const QImage& img, const QString& zbar)
{
    // The folder and picture are removed on return, which is after the reader has finished with
    // them.
    QTemporaryDir dir;
    const QString file = dir.filePath("page.png");
    img.save(file);
    QProcess p;
    // The options leave only the decoded text on each line, with no symbol type in front and no
    // statistics, so each line is one code.
    p.start(zbar, {"-q", "--raw", file});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Adds a code 400 by 60 pixels without a field binding. Narrow bars are 2 wide and wide bars 5, a
// clear difference for types that tell bars apart by width.
TBxBarCode* addCode(SalesFixture& f, TBandType band, TBarCodeType type, const QString& value, int top)
{
    auto* b = f.add<TBxBarCode>(band, "", 40, top, 400, 60);
    b->SetBarCodeType(type);
    b->SetValue(value);
    b->SetNarrowWidth(2);
    b->SetWideWidth(5);
    return b;
}

}   // namespace

TEST(BarCodeReport, PreparedPageScansToTheElementTexts)
{
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty()) {
        GTEST_SKIP() << "zbarimg is not installed";
    }
    SalesFixture f({{"ab-1", 1}, {"cd-2", 2}});
    f.report->AddBand(btReportTitle, true);
    // Room for both codes: the first spans 20 to 80 and the second 140 to 200, with a gap between
    // them so that the reader does not mix them up.
    f.band(btReportTitle)->SetHeight(240);
    addCode(f, btReportTitle, bcInterleaved2of5, "123456", 20);
    addCode(f, btReportTitle, bcUPCA, "0123456789", 140);
    f.band(btDetail)->SetHeight(100);
    auto* bound = addCode(f, btDetail, bcCode39, "", 20);
    // The expression makes the element a bound one, and the display name says which field is read;
    // the next test shows the two parts separately.
    bound->SetExpression("Orders.Customer");
    bound->SetDisplayName("Orders.Customer");
    f.report->Prepare();
    ASSERT_EQ(f.report->Pages().size(), 1);
    QStringList codes = scan(PagePicture(f.report->Pages().first(), 3), zbar);
    codes.sort();
    // UPC-A: number system 0 in front, check digit 5 behind (some readers add the EAN-13 zero)
    ASSERT_EQ(codes.size(), 4) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains("123456")) << codes.join(' ').toStdString();
    // Code 39 has no lower-case letters, so the customer "ab-1" is encoded and read back in
    // capitals.
    EXPECT_TRUE(codes.contains("AB-1")) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains("CD-2")) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains("001234567895") || codes.contains("0001234567895")) << codes.join(' ').toStdString();
}

TEST(BarCodeReport, BoundElementReadsTheCurrentFieldText)
{
    SalesFixture f({{"abc", 1}});
    auto* b = f.add<TBxBarCode>(btDetail, "Orders.Customer");
    b->SetExpression("Orders.Customer");
    // The report is not prepared here, so its list of data sets is filled by hand before the field
    // is looked up.
    f.report->FillDSList();
    EXPECT_EQ(b->GetBarCode(), "ABC");
    // The expression still names a good field, yet the result is empty: the lookup goes by the
    // display name. An unknown field and an unknown data set end the same way, without an error.
    b->SetDisplayName("Orders.Missing");
    EXPECT_EQ(b->GetBarCode(), "");
    b->SetDisplayName("Nowhere.Customer");
    EXPECT_EQ(b->GetBarCode(), "");
    b->SetExpression("");
    // Without an expression the element is no longer bound and gives its own value, here the
    // default one.
    EXPECT_EQ(b->GetBarCode(), "00000-0000");
}

TEST(BarCodeReport, DefaultElementIsPostnetOfNineZerosWithCheckZero)
{
    SalesFixture f({});
    auto* b = f.band(btDetail)->AddElement<TBxBarCode>();
    b->SetBounds(0, 0, 200, 30);
    TMetafile mf;
    {
        // The canvas lives in a scope of its own so that it is finished with the metafile before
        // the records are read back.
        TMetafileCanvas canvas(&mf);
        TRect r(10, 10, 210, 40);
        b->Draw(canvas, r, 0, 0);
    }
    QString bars;   // F full, S short, in drawing order
    int lastLeft = -1;
    mf.EnumerateRecords([&](const TMetafileRecord& rec, const TMetafileHandleTable&) {
        if (rec.Type() == EMR_RECTANGLE) {
            // In a metafile record the type and the size take four bytes each, so the rectangle
            // starts at byte 8.
            const TRect box = rec.RectAt(8);
            // Every bar must start to the right of the one before, which makes the collected
            // string the order from left to right.
            EXPECT_GT(box.Left, lastLeft);
            lastLeft = box.Left;
            // The area is 30 pixels high, and 20 separates the full bars from the short ones.
            bars += box.Bottom - box.Top > 20 ? 'F' : 'S';
        }
        return true;
    });
    // frame bar, nine digits and the check digit (each 0: two full bars, three short), frame bar
    EXPECT_EQ(bars, "F" + QString("FFSSS").repeated(10) + "F");
}

TEST(BarCodeReport, StoredControlPropertiesLoadAndOnlyTheChangedOnesAreWritten)
{
    // A report file from a host where the element's control properties were set.
    const QString text = QStringLiteral(R"(object Report1: TBxReport
  object TBxrBand
    BandType = btDetail
    object TBxBarCode
      DisplayName = 'Code'
      Value = '12'
      Align = alTop
      Caption = 'Shown'
      Color = clRed
      DragMode = dmAutomatic
      ParentColor = False
      ParentFont = False
      PopupMenu = Menu1
      ShowHint = True
      Visible = False
    end
  end
end
)");
    QByteArray resource = ObjectTextToResource(text);
    QBuffer in(&resource);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    TComponent owner;
    auto* menu = new TComponent(&owner);
    // The menu gets its name before the report is read, because the file refers to it only by that
    // name.
    menu->SetName(QStringLiteral("Menu1"));
    auto* report = new TBxReport(&owner);
    ReadComponentRes(in, report);
    // value(0) gives null for a band without elements, so the check below reports that instead of
    // the test crashing.
    auto* bc = qobject_cast<TBxBarCode*>(report->GetBand(0)->Elements().value(0));
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->Value(), "12");
    EXPECT_EQ(bc->DisplayName(), "Code");
    EXPECT_EQ(bc->Caption(), "Shown");
    EXPECT_FALSE(bc->property("Visible").toBool());
    EXPECT_EQ(bc->property("Color").toInt(), clRed);
    EXPECT_EQ(bc->PopupMenu(), menu);

    // Writes the loaded report back as text: each property that differs from its default has to
    // come out as it went in.
    const QString written = ObjectBinaryToText(ComponentToStream(report));
    for (const char* line :
         {"Caption = 'Shown'", "Align = alTop", "Color = clRed", "DragMode = dmAutomatic", "ParentColor = False",
          "ParentFont = False", "PopupMenu = Menu1", "ShowHint = True", "Visible = False"}) {
        EXPECT_TRUE(written.contains(QLatin1String(line))) << line;
    }
    delete menu;   // the reference is not owned and must not outlive its component
    EXPECT_EQ(bc->PopupMenu(), nullptr);
    EXPECT_FALSE(ObjectBinaryToText(ComponentToStream(report)).contains(QLatin1String("PopupMenu")));

    // A new element writes its caption (its display name) and none of the defaults.
    SalesFixture f({});
    f.band(btDetail)->AddElement<TBxBarCode>();
    const QString fresh = ObjectBinaryToText(ComponentToStream(f.report));
    EXPECT_TRUE(fresh.contains(QLatin1String("Caption = 'BarCode'"))) << fresh.toStdString();
    for (const char* name : {"Align", "Color", "DragCursor", "DragMode", "Enabled", "ParentColor", "ParentFont",
                             "ParentShowHint", "PopupMenu", "ShowHint", "Visible"}) {
        // Tied to the start of a line, so that looking for Color does not find ParentColor.
        // Without the multiline option the anchor would match only at the very beginning of the
        // text.
        const QRegularExpression stored(QStringLiteral("^\\s+%1 = ").arg(QLatin1String(name)),
                                        QRegularExpression::MultilineOption);
        EXPECT_FALSE(fresh.contains(stored)) << name;
    }
}

// A barcode that draws nothing tells why while the report is prepared, once per element and
// message, naming the element and band; one that draws says nothing.
TEST(BarCodeReport, CodesThatDrawNothingAreReportedNotLeftBlank)
{
    // The first number carries the right check digit: the weighted sum of its twelve digits is 17
    // + 3 times 22 = 83, and 7 brings it to 90. The next two are the same wrong number, and the
    // last is too short.
    SalesFixture f({{"5901234123457", 1}, {"5901234123450", 2}, {"5901234123450", 3}, {"123", 4}});
    auto* ean = f.add<TBxBarCode>(btDetail, "Orders.Customer", 40, 0, 300, 18);
    ean->SetName("BarCode1");
    ean->SetExpression("Orders.Customer");
    ean->SetBarCodeType(bcEAN13);
    auto* lost = f.add<TBxBarCode>(btDetail, "Orders.Nosuch", 400, 0, 200, 18);
    lost->SetName("BarCode2");
    lost->SetExpression("Orders.Nosuch");
    auto* upc = f.add<TBxBarCode>(btDetail, "", 400, 0, 200, 18);
    upc->SetName("BarCode3");
    upc->SetBarCodeType(bcUPCA);
    upc->SetValue("03600029145");   // eleven digits: drawn with its check digit
    QStringList told;
    // Connected before preparing, since the messages are sent while the report is being prepared.
    QObject::connect(f.report, &TBxReport::EvaluationFailed,
                     [&](const TBxrEvaluationError& e) { told.append(e.Text()); });
    f.report->Prepare();
    // Four records give three messages: the missing field is told once and not per record, and so
    // is the repeated wrong number. BarCode2 comes first because it fails whatever the record,
    // while BarCode1 still draws the first one. BarCode3 is silent.
    EXPECT_EQ(told, (QStringList{
                        "element 'BarCode2' (band 'Detail'): 'Orders.Nosuch' names no field of data set 'Orders'",
                        "element 'BarCode1' (band 'Detail'): '5901234123450' has a wrong check digit for EAN-13",
                        "element 'BarCode1' (band 'Detail'): '123' is not 12 or 13 digits, as EAN-13 needs",
                    }));
}

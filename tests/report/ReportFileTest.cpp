/*
 * Sends reports through SaveReport and LoadReport, or through the component text converters, and
 * checks that what comes back matches what went in. Whole reports are compared by their text form,
 * so a difference in a streamed property shows up without a check of its own. Other tests read the
 * raw bytes or alter them on disk, to pin down the layout of the file and what a failed load
 * leaves behind. Files live in a QTemporaryDir that removes them when the test ends.
 */
#include "ReportTestUtil.h"
#include "platform/component/ClassRegistry.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "report/BarCode.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Streams the component to binary and converts that to text, which lets two reports be compared as
// plain strings.
QString textForm(TComponent* c)
{
    return ObjectBinaryToText(ComponentToStream(c));
}

// The report saved as file, and the file's bytes.
QByteArray saveAndRead(TBxReport* report, const QString& file)
{
    report->SaveReport(file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE is used because the ASSERT macros need a function that returns void. The
        // caller gets an empty array and goes on.
        ADD_FAILURE() << "cannot read back " << file.toStdString();
        return {};
    }
    return in.readAll();
}

}   // namespace

TEST(ReportFile, SaveAndLoadReproduceBandsLinksAndElements)
{
    SalesFixture f({{"A", 1}});
    int h, ft;
    // The two groups have opposite switches, so a load that mixed the switches up would not match.
    f.report->AddGroup(h, ft, true, false, 25, "Orders.Customer");
    int h2, ft2;
    f.report->AddGroup(h2, ft2, false, true, 0, "Orders.Qty");
    f.report->AddBand(btReportSummary, true);
    f.report->SetColumnNumber(3);
    // The dash and the umlaut lie outside ASCII and show whether strings survive the encoding in
    // both file forms.
    f.report->BxProperty()->SetTitle(QStringLiteral("Sales — März"));
    auto* label = f.add<TBxrLabel>(btDetail, "Qty:");
    label->SetAngle(90);
    label->Frame()->SetFrameType(TBxFrameTypes(ftTop) | ftLeft);
    auto* ex = f.add<TBxrExpression>(btDetail, "Orders.Qty * 2");
    ex->Calculation()->SetCalcType(ctSum);
    ex->SetFormat("@N2 ");
    f.add<TBxrSysData>(btPageFooter, "")->SetSysData(sdPageCount);
    f.add<TBxrLine>(btPageFooter, "")->SetLineType(ltVCenter);
    f.add<TBxrRectangle>(btPageFooter, "")->SetRectangleType(rtRoundSquare);
    f.add<TBxrEllipse>(btPageFooter, "")->SetEllipseType(etCircle);
    f.add<TBxrImage>(btPageHeader, "Products.Picture")->SetExpression("Products.Picture");
    auto* bc = f.add<TBxBarCode>(btPageHeader, "");
    bc->SetBarCodeType(bcCode39);
    bc->SetValue("ABC");

    QTemporaryDir dir;
    // A report file, and the text form that a ".txt" name gets (the name LoadReport reads as text).
    for (const char* name : {"r.bxr", "R.TXT"}) {
        const QString file = dir.filePath(name);
        const QByteArray bytes = saveAndRead(f.report, file);
        // The first bytes tell the forms apart: the text form opens with "object ", the binary
        // report file must not.
        EXPECT_EQ(bytes.startsWith("object "), QString(name).endsWith("TXT")) << name;

        TComponent owner;
        // The data set is in place under the owner before the load, under the name the saved
        // report refers to.
        auto* orders = new TMemDataSet(&owner);
        orders->SetName("Orders");
        auto* loaded = new TBxReport(&owner);
        loaded->LoadReport(file);
        // Compared as std::string so that a mismatch is printed readably by the test library.
        EXPECT_EQ(textForm(loaded).toStdString(), textForm(f.report).toStdString()) << name;
        // Stops here on a different count, because the loop below uses the same index on both
        // reports.
        ASSERT_EQ(loaded->BandCount(), f.report->BandCount());
        for (int i = 0; i < loaded->BandCount(); ++i) {
            EXPECT_EQ(loaded->GetBand(i)->BandType(), f.report->GetBand(i)->BandType());
            EXPECT_EQ(loaded->GetBand(i)->LinkedBand(), f.report->GetBand(i)->LinkedBand());
            // The back pointer has to lead to the newly loaded report.
            EXPECT_EQ(loaded->GetBand(i)->Report(), loaded);
        }
        EXPECT_EQ(loaded->BxProperty()->Title(), QStringLiteral("Sales — März"));
        EXPECT_EQ(loaded->ColumnNumber(), 3);
        // The data set reference is resolved by name among the owner's components.
        EXPECT_EQ(loaded->DataSet(), orders);
    }
}

TEST(ReportFile, LoadingReplacesExistingBandsAndKeepsDefaultPrintConditions)
{
    SalesFixture f({{"A", 1}});
    auto* saved = f.add<TBxrLabel>(btDetail, "Saved");
    saved->PrintWhen().PrintRepeatedValues = false;
    saved->PrintWhen().RemoveBlankLine = true;
    QTemporaryDir dir;
    const QString file = dir.filePath("r.bxr");
    const QByteArray bytes = saveAndRead(f.report, file);
    // The same report behind an empty banner.
    const QString noBanner = dir.filePath("nobanner.bxr");
    QFile out(noBanner);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A report file starts with a 32-bit little-endian banner length, then the banner, then the
    // report itself. With a banner of 10 bytes the report begins at byte 14. Here the old length
    // and banner are cut off and four zero bytes, a length of 0, take their place.
    out.write(QByteArray(4, '\0') + bytes.mid(4 + qFromLittleEndian<qint32>(bytes.constData())));
    // Closing writes out what QFile still buffers; the loop below opens the file again by its
    // path.
    out.close();

    for (const QString& path : {file, noBanner}) {
        TBxReport other;
        other.AddBand(btReportTitle, true);
        other.LoadReport(path);
        // A new report has three bands and the title makes four. Three after the load means the
        // file's bands took the place of the old ones and were not added to them.
        EXPECT_EQ(other.BandCount(), 3);
        TBxrControl* e = other.GetBand(other.GetIndexBand(btDetail))->Elements().value(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->DisplayName(), "Saved");
        // The saved label had both switches turned from their defaults, and the loaded one has the
        // defaults again: these two values do not travel with the file.
        EXPECT_TRUE(e->PrintWhen().PrintRepeatedValues);
        EXPECT_FALSE(e->PrintWhen().RemoveBlankLine);
    }
}

TEST(ReportFile, AFailedLoadLeavesNoReleasedBandInTheList)
{
    SalesFixture f({{"A", 1}});
    f.add<TBxrLabel>(btDetail, "X");
    QTemporaryDir dir;
    QByteArray bytes = saveAndRead(f.report, dir.filePath("good.bxr"));
    // rename the element class to one that is not registered
    bytes.replace("TBxrLabel", "TBxrLabeX");
    const QString bad = dir.filePath("bad.bxr");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    TBxReport other;
    EXPECT_THROW(other.LoadReport(bad), EComponentError);
    // The failed load may leave some bands or none. Those still listed must point back to this
    // report and their elements to them, which a band already freed could not be relied on to do.
    for (TBxrBand* b : other.Bands()) {
        EXPECT_EQ(b->Report(), &other);
        for (TBxrControl* e : b->Elements()) {
            EXPECT_EQ(e->Band(), b);
        }
    }
    // A missing file raises the same exception type as a file that cannot be read in.
    EXPECT_THROW(other.LoadReport(dir.filePath("missing.bxr")), EComponentError);
}

TEST(ReportFile, SavingOverAnExistingReportReplacesItWhole)
{
    SalesFixture f({{"A", 1}});
    QTemporaryDir dir;
    const QString file = dir.filePath("r.bxr");
    f.report->SaveReport(file);
    f.add<TBxrLabel>(btDetail, "Second");
    f.report->SaveReport(file);
    TBxReport other;
    other.LoadReport(file);
    // The first save had no element in the detail band, so finding one proves the second save is
    // what was loaded.
    EXPECT_EQ(other.GetBand(other.GetIndexBand(btDetail))->Elements().size(), 1);
    // No file with the added .tmp ending may stay behind beside the report.
    EXPECT_FALSE(QFile::exists(file + ".tmp"));
}

TEST(ReportFile, ClassesAreWrittenAndFoundByTheirClassicNames)
{
    SalesFixture f({{"A", 1}});
    f.add<TBxrExpression>(btDetail, "Orders.Qty");
    f.add<TBxrLine>(btDetail, "")->SetLineType(ltVCenter);
    f.add<TBxBarCode>(btDetail, "");
    QTemporaryDir dir;
    const QByteArray bytes = saveAndRead(f.report, dir.filePath("r.bxr"));
    ASSERT_FALSE(bytes.isEmpty());
    // Class names go into the file without their C++ namespace.
    EXPECT_FALSE(bytes.contains("Bxr::"));

    // Every class the file names is a classic name the registry finds, enumerations go by
    // their identifiers.
    const QString text = textForm(f.report);
    EXPECT_TRUE(text.startsWith(QStringLiteral("object ")) && text.contains(QStringLiteral(": TBxReport\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BandType = btDetail"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LineType = ltVCenter"))) << text.toStdString();
    QStringList named;
    for (const QString& line : text.split('\n')) {
        const QString t = line.trimmed();
        // The class is the last word of an object line, whether or not a name stands before it:
        // "object Report1: TBxReport" gives TBxReport and "object TBxrBand" gives TBxrBand.
        if (t.startsWith(QStringLiteral("object "))) named << t.section(' ', -1);
    }
    // One report, its bands and the three elements added above: with the three bands of a new
    // report, 7.
    EXPECT_EQ(named.size(), 1 + f.report->BandCount() + 3) << text.toStdString();
    for (const QString& name : named) {
        const QMetaObject* meta = FindClass(name);
        ASSERT_NE(meta, nullptr) << name.toStdString();
        // Looks the name up and turns the class back into a name, so both directions have to
        // agree.
        EXPECT_EQ(ClassicName(meta), name);
    }
    EXPECT_EQ(FindClass("TBxReport"), &TBxReport::staticMetaObject);
    // The qualified name is refused with an exception, not with a null pointer.
    EXPECT_THROW(FindClass("Bxr::TBxReport"), EClassNotFound);
}

TEST(ReportFile, FontCharsetsStreamByTheirClassicNames)
{
    const QString text = QStringLiteral("object Report1: TBxReport\n"
                                        "  Font.Charset = RUSSIAN_CHARSET\n"
                                        "  object TBxrBand\n"
                                        "    BandType = btDetail\n"
                                        "    object TBxrLabel\n"
                                        "      DisplayName = 'x'\n"
                                        "      Font.Charset = DEFAULT_CHARSET\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    TBxReport report;
    StreamToComponent(ObjectTextToBinary(text), &report);
    // 204 and 1 are the Windows numbers behind RUSSIAN_CHARSET and DEFAULT_CHARSET. The report and
    // its label use different ones, so a value taken over from the report would be noticed on the
    // label.
    EXPECT_EQ(report.Font()->Charset(), 204);
    // The text names one band, and the three bands of a new report are gone after streaming.
    ASSERT_EQ(report.BandCount(), 1);
    EXPECT_EQ(report.GetBand(0)->Elements().value(0)->Font()->Charset(), 1);
    const QString written = ObjectBinaryToText(ComponentToStream(&report));
    EXPECT_TRUE(written.contains("Font.Charset = RUSSIAN_CHARSET")) << written.toStdString();
    EXPECT_TRUE(written.contains("Font.Charset = DEFAULT_CHARSET"));
}

TEST(ReportFile, CursorsStreamByTheirClassicNames)
{
    TBxReport report;
    const QString text = QStringLiteral("object Report1: TBxReport\n"
                                        "  object TBxrBand\n"
                                        "    BandType = btDetail\n"
                                        "    object TBxBarCode\n"
                                        "      DragCursor = crHandPoint\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    StreamToComponent(ObjectTextToBinary(text), &report);
    // The cursor is checked by name after a full trip through the object; its numeric value plays
    // no part.
    const QString written = ObjectBinaryToText(ComponentToStream(&report));
    EXPECT_TRUE(written.contains("DragCursor = crHandPoint")) << written.toStdString();
}

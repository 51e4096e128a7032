// Report files against an independent implementation of the classic component format (the Free
// Pascal class library's converters), both ways.
#include "FpcConverter.h"
#include "ReportTestUtil.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "report/BarCode.h"
#include "report/RichText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// A report written by hand in the text form: two groups, every element kind, a custom paper.
const char* const textReport = R"(object Sales: TBxReport
  ColumnNumber = 2
  ColumnSpace = 12
  PrinterSetting.PaperSize = psCustom
  PrinterSetting.PaperSizeWidth = 1500
  PrinterSetting.PaperSizeHeight = 2000
  object TBxrBand
    BandType = btPageHeader
    NewPage = True
    object TBxrSysData
      Left = 5
      DisplayName = 'PageNo'
      SysData = sdPageNo
      Format = ''
    end
  end
  object TBxrBand
    BandType = btGroupHeader
    LinkedBand = 5
    NewPage = True
    LessThan = 40.5
    Expression = 'Orders.Region'
  end
  object TBxrBand
    BandType = btGroupHeader
    LinkedBand = 4
    ReprintHeader = True
    Expression = 'Orders.Customer'
    object TBxrLabel
      DisplayName = 'Customer'
      Angle = 90
    end
  end
  object TBxrBand
    BandType = btDetail
    Height = 24
    Stretch = True
    object TBxrExpression
      Left = 100
      Width = 80
      DisplayName = 'Orders.Qty * 2'
      Expression = 'Orders.Qty * 2'
      Format = '@N2 '
    end
    object TBxrLine
      LineType = ltVCenter
    end
    object TBxrRectangle
      RectangleType = rtRoundSquare
    end
    object TBxrEllipse
      EllipseType = etCircle
    end
    object TBxrImage
      DisplayName = 'Orders.Picture'
      Expression = 'Orders.Picture'
      Center = True
    end
    object TBxRichText
      FileName = 'notes.rtf'
      Stretch = False
    end
    object TBxBarCode
      BarCodeType = bcCode39
      Value = 'ABC-1'
      NarrowWidth = 2
    end
  end
  object TBxrBand
    BandType = btGroupFooter
    LinkedBand = 2
    Expression = 'Orders.Customer'
    object TBxrExpression
      DisplayName = 'Orders.Qty'
      Calculation.ResetGroup = 'Orders.Customer'
      Calculation.ResetType = rtEndGroup
      Calculation.CalcType = ctSum
    end
  end
  object TBxrBand
    BandType = btGroupFooter
    LinkedBand = 1
    Expression = 'Orders.Region'
  end
end
)";

// Both sides of a comparison have to pass through this, as the two converters are compared in
// normalized form and not byte for byte.
QString normalized(const QString& text)
{
    return FpcConverter::Normalized(text);
}

// Gives each test its own converter and temporary directory, since the test library creates a new
// fixture object per test. SetUp() has the converter ready before the test body calls run().
class ReportInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Build() returns an empty string on success and otherwise the reason it could not be
        // done.
        const QString why = fpc.Build();
        if (!why.isEmpty()) {
            // A skip in SetUp() also keeps the test body from running, so a machine without a
            // working converter reports a skipped test and not a failed one.
            GTEST_SKIP() << why.toStdString();
        }
    }

    // Mode "r2t" turns a binary resource into text and "t2r" turns text into a resource.
    QByteArray run(const char* mode, const QByteArray& input) { return fpc.Run(mode, input); }

    FpcConverter fpc;
    QTemporaryDir dir;
};

}   // namespace

TEST_F(ReportInterop, OurReportFileReadsAsTheSameText)
{
    SalesFixture f({{"A", 1}});
    int h, ft;
    f.report->AddGroup(h, ft, true, false, 25, "Orders.Customer");
    // Reusing h and ft loses the indexes of the first group, which is harmless because the
    // elements below are placed by band type.
    f.report->AddGroup(h, ft, false, true, 0, "Orders.Qty");
    // Accented letters and a dash check that both implementations read the same string encoding.
    f.report->BxProperty()->SetTitle(QStringLiteral("Ventes — été"));
    f.add<TBxrLabel>(btDetail, "Qty:")->SetAngle(45);
    f.add<TBxrExpression>(btDetail, "Orders.Qty")->Calculation()->SetCalcType(ctAverage);
    f.add<TBxRichText>(btDetail, "")->SetFileName("n.rtf");
    f.add<TBxBarCode>(btPageFooter, "")->SetBarCodeType(bcUPCA);
    const QString file = dir.filePath("ours.bxr");
    f.report->SaveReport(file);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const qint32 banner = qFromLittleEndian<qint32>(bytes.constData());
    // The foreign converter knows the component resource but not the banner in front of it, so the
    // length field and the banner are cut off first.
    const QByteArray resource = bytes.mid(4 + banner);
    const QString theirs = QString::fromUtf8(run("r2t", resource));
    // Their reading of our file is set against our own text for the same report. A mistake made
    // alike by our writer and our reader would pass a round trip, but not this comparison.
    EXPECT_EQ(normalized(theirs).toStdString(),
              normalized(ObjectBinaryToText(ComponentToStream(f.report))).toStdString());
}

TEST_F(ReportInterop, TheirResourceLoadsAsAReport)
{
    // Starts from the hand-written text above and lets the foreign converter write the binary
    // data, so none of our writing code is involved.
    const QByteArray resource = run("t2r", textReport);
    QByteArray file;
    const QByteArray banner = "written elsewhere";
    // Makes room for the length field, which the next line fills in little-endian order. The
    // banner here has 17 characters, so the resource starts at byte 21.
    file.resize(4);
    qToLittleEndian<qint32>(qint32(banner.size()), file.data());
    file += banner + resource;
    const QString path = dir.filePath("theirs.bxr");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // The data must be on disk before LoadReport opens the same path.
    out.close();

    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(path);
    EXPECT_EQ(report->ColumnNumber(), 2);
    EXPECT_EQ(report->ColumnSpace(), 12);
    EXPECT_EQ(report->PrinterSetting()->PaperSize(), psCustom);
    EXPECT_EQ(report->PrinterSetting()->PaperSizeWidth(), 1500);
    EXPECT_EQ(report->PrinterSetting()->PaperSizeHeight(), 2000);

    const QList<TBandType> types{btPageHeader, btGroupHeader, btGroupHeader, btDetail, btGroupFooter, btGroupFooter};
    // Links are zero-based band indexes and run both ways: the outer group joins bands 1 and 5,
    // the inner one bands 2 and 4. Bands outside a group have 0.
    const QList<int> links{0, 5, 4, 0, 2, 1};
    // Has to stop the test on a mismatch, as the fixed band numbers used from here on rely on six
    // bands.
    ASSERT_EQ(report->BandCount(), types.size());
    for (int i = 0; i < types.size(); ++i) {
        EXPECT_EQ(report->GetBand(i)->BandType(), types[i]) << i;
        EXPECT_EQ(report->GetBand(i)->LinkedBand(), links[i]) << i;
    }
    EXPECT_TRUE(report->GetBand(1)->NewPage());
    // A fraction shows that the value is carried as a floating-point number and not cut to 40.
    EXPECT_DOUBLE_EQ(report->GetBand(1)->LessThan(), 40.5);
    EXPECT_TRUE(report->GetBand(2)->ReprintHeader());
    EXPECT_EQ(report->GetBand(4)->Expression(), "Orders.Customer");

    QStringList classes;
    // Band 3 is the detail band. Its class names are gathered in order, which checks the element
    // sequence the numbered accesses below build on.
    for (TBxrControl* e : report->GetBand(3)->Elements()) {
        classes.append(e->ClassName());
        EXPECT_EQ(e->Report(), report);
    }
    EXPECT_EQ(classes,
              (QStringList{"TBxrExpression", "TBxrLine", "TBxrRectangle", "TBxrEllipse", "TBxrImage", "TBxRichText",
                           "TBxBarCode"}));
    const QList<TBxrControl*>& detail = report->GetBand(3)->Elements();
    // The trailing space belongs to the format and must survive the conversion.
    EXPECT_EQ(qobject_cast<TBxrExpression*>(detail[0])->Format(), "@N2 ");
    EXPECT_EQ(detail[0]->Width(), 80);
    EXPECT_EQ(qobject_cast<TBxrLine*>(detail[1])->LineType(), ltVCenter);
    EXPECT_EQ(qobject_cast<TBxrRectangle*>(detail[2])->RectangleType(), rtRoundSquare);
    EXPECT_EQ(qobject_cast<TBxrEllipse*>(detail[3])->EllipseType(), etCircle);
    EXPECT_TRUE(qobject_cast<TBxrImage*>(detail[4])->Center());
    EXPECT_FALSE(qobject_cast<TBxRichText*>(detail[5])->Stretch());
    EXPECT_EQ(qobject_cast<TBxRichText*>(detail[5])->FileName(), "notes.rtf");
    auto* bc = qobject_cast<TBxBarCode*>(detail[6]);
    EXPECT_EQ(bc->BarCodeType(), bcCode39);
    EXPECT_EQ(bc->Value(), "ABC-1");
    EXPECT_EQ(bc->NarrowWidth(), 2);
    // value(0) yields a null pointer for an empty list, and qobject_cast yields one for another
    // class, so the next check covers both a missing and a wrongly typed element.
    auto* sd = qobject_cast<TBxrSysData*>(report->GetBand(0)->Elements().value(0));
    ASSERT_NE(sd, nullptr);
    EXPECT_EQ(sd->SysData(), sdPageNo);
    EXPECT_EQ(sd->DisplayName(), "PageNo");
    auto* label = qobject_cast<TBxrLabel*>(report->GetBand(2)->Elements().value(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Angle(), 90);
    // Band 4 is the footer of the inner group. Its dotted Calculation entries in the text must
    // arrive in the nested calculation object, whatever order they were written in.
    auto* sum = qobject_cast<TBxrExpression*>(report->GetBand(4)->Elements().value(0));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->Calculation()->CalcType(), ctSum);
    EXPECT_EQ(sum->Calculation()->ResetType(), rtEndGroup);
    EXPECT_EQ(sum->Calculation()->ResetGroup(), "Orders.Customer");
}

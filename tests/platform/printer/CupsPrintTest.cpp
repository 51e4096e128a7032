/*
 * Prints through the shared Printer() to a cups-pdf queue on a private spooler, then checks the
 * printer's own figures, the job list or the finished PDF. The suite starts the spooler once, and
 * SetUp refreshes the printer and selects the queue again for each test, because the tests change
 * the selection and the device mode of the same object. A printed document is followed by its job
 * id and by a token in its title until its file is complete, and the poppler helpers then measure
 * its pages.
 */
#include "platform/graphics/Canvas.h"
#include "platform/printer/Printer.h"

#include "CupsFixture.h"
#include "PdfCheck.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// CupsSuite takes this by reference as a template argument, so it has to be an object with static
// storage duration and not a local or a literal.
const QString kQueue = QStringLiteral("bxrpdf");

class CupsPrintTest : public CupsSuite<kQueue> {
protected:
    // GTEST_SKIP in the base SetUp returns from that function only, so control comes back here
    // even when the suite is skipped. IsSkipped keeps the queue from being looked up where no
    // spooler runs.
    void SetUp() override
    {
        CupsSuite::SetUp();
        if (!IsSkipped()) Printer()->SetPrinterIndex(Printer()->Printers().indexOf(kQueue));
    }

    // A title cups-pdf keeps in the file name, unique to this run.
    static QString Token(const char* what)
    {
        // The process id keeps files left by other runs from matching: "order" in process 4321
        // gives bxrorder4321.
        return QStringLiteral("bxr%1%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
    }
};

TEST_F(CupsPrintTest, QueuesComeFirstAndTheDefaultQueueIsSelected)
{
    // The list is compared as a whole, so this test has to run before the one that adds the
    // bxrtrays queue to the same spooler.
    EXPECT_EQ(Printer()->Printers(), (QStringList{kQueue, QStringLiteral("PDF file")}));
    // Index -1 selects the default printer, which the suite's setup made kQueue.
    Printer()->SetPrinterIndex(-1);
    EXPECT_EQ(Printer()->PrinterName(), kQueue);
    EXPECT_FALSE(Printer()->IsPdfPrinter());
    QString device, driver, port;
    TDevMode dm;
    Printer()->GetPrinter(device, driver, port, dm);
    EXPECT_EQ(port, QStringLiteral("cups:") + kQueue);
    EXPECT_TRUE(dm.Has(DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES));
}

TEST_F(CupsPrintTest, ThreeA5LandscapePagesArriveInOrder)
{
    TPrinter& p = *Printer();
    TDevMode dm = p.DevMode();
    dm.dmPaperSize = DMPAPER_A5;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    p.SetDevMode(dm);
    ASSERT_EQ(p.DevMode().dmPaperSize, DMPAPER_A5);
    // Device sizes are in pixels, so pixels * 25.4 / res gives millimetres: at 300 dpi, 2480
    // pixels are 210 mm. Landscape puts the long side in the width.
    const int res = p.GetDeviceCaps(LOGPIXELSX);
    ASSERT_GT(res, 0);
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALWIDTH) * 25.4 / res, 210, 0.2);
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALHEIGHT) * 25.4 / res, 148, 0.2);
    EXPECT_LE(p.GetDeviceCaps(PHYSICALOFFSETX) + p.PageWidth(), p.GetDeviceCaps(PHYSICALWIDTH));
    EXPECT_LE(p.GetDeviceCaps(PHYSICALOFFSETY) + p.PageHeight(), p.GetDeviceCaps(PHYSICALHEIGHT));

    // Page k carries a black band across its full width, k tenths of its height tall: the
    // share of black tells the page, the band's long side tells the orientation it was laid out
    // in, however the spooler turns the sheet.
    const QString token = Token("order");
    p.SetTitle(token);
    p.BeginDoc();
    for (int page = 1; page <= 3; ++page) {
        // BeginDoc has already opened page 1, so NewPage is called twice for three pages.
        if (page > 1) p.NewPage();
        p.Canvas()->Brush()->SetColor(clBlack);
        p.Canvas()->FillRect(TRect(0, 0, p.PageWidth(), p.PageHeight() * page / 10));
    }
    p.EndDoc();
    ASSERT_GT(p.LastJobId(), 0);

    const QString pdf = cups->WaitForPdf(p.LastJobId(), token);
    ASSERT_FALSE(pdf.isEmpty()) << "no output in " << CupsFixture::PdfOutputDir().toStdString() << "\n"
                                << cups->LogTail().toStdString();
    ASSERT_EQ(PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QSizeF pts = PdfPageSize(pdf, page);
        // In points, 210 * 72 / 25.4 is 595.3. Taking the longer and the shorter side accepts a
        // sheet turned either way.
        EXPECT_NEAR(qMax(pts.width(), pts.height()), 595.3, 2);   // 210 mm
        EXPECT_NEAR(qMin(pts.width(), pts.height()), 419.5, 2);   // 148 mm
        const QImage image = PdfPageImage(pdf, page);
        ASSERT_FALSE(image.isNull());
        QRect band;
        // Neighbouring pages differ by 0.1 in their share of black, so a tolerance of 0.03 cannot
        // take one for another.
        EXPECT_NEAR(DarkShare(image, &band), page / 10.0, 0.03);
        const int pageLong = qMax(image.width(), image.height());
        // A band laid out in portrait would span only the short side, about 140 of 198 pixels at
        // the default 24 dpi.
        EXPECT_GE(qMax(band.width(), band.height()), pageLong - 2);
    }
    // The file lies in the user's cups-pdf folder, outside the spooler's temporary one, so the
    // test removes it itself.
    QFile::remove(pdf);
}

TEST_F(CupsPrintTest, AnAbortedDocumentNeverReachesTheQueue)
{
    TPrinter& p = *Printer();
    // Finished jobs are listed too, so a job that slipped through and printed at once would still
    // show. Jobs of earlier tests may be there, hence the comparison with a snapshot.
    const QString before = CupsFixture::Run("lpstat", {"-W", "all", "-o", kQueue});
    const int lastJob = p.LastJobId();
    p.SetTitle(Token("abort"));
    p.BeginDoc();
    p.Canvas()->TextOut(100, 100, QStringLiteral("never"));
    p.Abort();
    EXPECT_TRUE(p.Aborted());
    EXPECT_EQ(p.LastJobId(), lastJob);
    EXPECT_EQ(CupsFixture::Run("lpstat", {"-W", "all", "-o", kQueue}), before);
}

// A driver whose A5 sheet has unprintable strips (left 18, bottom 36, right 18, top 18 points)
// and which has three trays.
QString WriteDriverWithMarginsAndTrays(const QString& folder)
{
    QFile in(CupsFixture::PdfDriver());
    if (!in.open(QIODevice::ReadOnly)) return QString();
    QString ppd = QString::fromUtf8(in.readAll());
    // The four numbers are the left, bottom, right and top edges measured from the sheet's lower
    // left corner: 421 - 18 = 403 and 595 - 18 = 577. The text must match the installed driver
    // exactly, or nothing is replaced.
    ppd.replace(QStringLiteral("*ImageableArea A5/A5: \"0 0 421 595\""),
                QStringLiteral("*ImageableArea A5/A5: \"18 36 403 577\""));
    ppd.replace(QStringLiteral("*OpenUI *Resolution"),
                QStringLiteral("*OpenUI *InputSlot/Media Source: PickOne\n"
                               "*OrderDependency: 20 AnySetup *InputSlot\n"
                               "*DefaultInputSlot: Upper\n"
                               "*InputSlot Upper/Upper Tray: \"\"\n"
                               "*InputSlot Lower/Lower Tray: \"\"\n"
                               "*InputSlot Manual/Manual Feed: \"\"\n"
                               "*CloseUI: *InputSlot\n"
                               "*OpenUI *Resolution"));
    QFile out(folder + QStringLiteral("/margins.ppd"));
    if (!out.open(QIODevice::WriteOnly)) return QString();
    out.write(ppd.toUtf8());
    return out.fileName();
}

TEST_F(CupsPrintTest, MarginsAndTraysComeFromTheQueuesDriver)
{
    QTemporaryDir dir;
    const QString ppd = WriteDriverWithMarginsAndTrays(dir.path());
    ASSERT_FALSE(ppd.isEmpty());
    ASSERT_EQ(cups->AddPdfQueue(QStringLiteral("bxrtrays"), false, ppd), QString());
    TPrinter& p = *Printer();
    // SetUp refreshed the printer list before this queue existed, so it is read again before the
    // lookup by name.
    p.Refresh();
    p.SetPrinterIndex(p.Printers().indexOf(QStringLiteral("bxrtrays")));
    ASSERT_EQ(p.PrinterName(), QStringLiteral("bxrtrays"));

    TDevMode dm = p.DevMode();
    dm.dmPaperSize = DMPAPER_A5;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    p.SetDevMode(dm);
    const int res = p.GetDeviceCaps(LOGPIXELSX);
    const auto pixels = [res](double points) { return points * res / 72; };
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALOFFSETX), pixels(18), 2);
    // The vertical offset is the top strip of 18 points, not the bottom one of 36; the height
    // loses both, 54 in all.
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALOFFSETY), pixels(18), 2);
    EXPECT_NEAR(p.PageWidth(), p.GetDeviceCaps(PHYSICALWIDTH) - pixels(36), 3);
    EXPECT_NEAR(p.PageHeight(), p.GetDeviceCaps(PHYSICALHEIGHT) - pixels(54), 3);

    // Turned a quarter counter-clockwise, the bottom strip of the sheet is on the right.
    dm = p.DevMode();
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    p.SetDevMode(dm);
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALWIDTH) * 25.4 / res, 210, 0.2);
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALOFFSETX), pixels(18), 2);
    EXPECT_NEAR(p.GetDeviceCaps(PHYSICALOFFSETY), pixels(18), 2);
    // The sheet's top and bottom strips now lie left and right, so the width loses 54 points and
    // the height 36.
    EXPECT_NEAR(p.PageWidth(), p.GetDeviceCaps(PHYSICALWIDTH) - pixels(54), 3);
    EXPECT_NEAR(p.PageHeight(), p.GetDeviceCaps(PHYSICALHEIGHT) - pixels(36), 3);

    dm = p.DevMode();
    ASSERT_TRUE(dm.Has(DM_DEFAULTSOURCE));
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_UPPER);
    dm.dmDefaultSource = DMBIN_LOWER;
    p.SetDevMode(dm);
    EXPECT_EQ(p.DevMode().dmDefaultSource, DMBIN_LOWER);
    dm.dmDefaultSource = DMBIN_CASSETTE;   // not a tray of this printer
    p.SetDevMode(dm);
    // A tray the queue lacks leaves the earlier choice in place; it does not fall back to the
    // driver's default, Upper.
    EXPECT_EQ(p.DevMode().dmDefaultSource, DMBIN_LOWER);
    // The queue without trays does not list the paper source.
    p.SetPrinterIndex(p.Printers().indexOf(kQueue));
    EXPECT_FALSE(p.DevMode().Has(DM_DEFAULTSOURCE));
}

}   // namespace

/*
 * Drives the printer object behind Printer() through its file printer, so no spooler is needed.
 * The fixture points the output at a temporary folder and selects the default printer before each
 * test, because the tests share one printer whose settings would otherwise carry over. Tests then
 * set the paper through the device mode, run BeginDoc, NewPage and EndDoc or Abort, and examine
 * the file left behind with pdfinfo, pdftotext or plain file calls. Calls made in the wrong state
 * are checked by the exact text of the EPrinter they raise. The last tests cover where the output
 * file name comes from and leave the fixture aside.
 */
#include "platform/printer/Printer.h"
#include "platform/graphics/Canvas.h"

#include "PdfCheck.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Bxr;

namespace {

// No spooler: the printer list must still work and hold only the file printer. Set before
// anything asks CUPS, which keeps its server for the process.
const bool noSpooler = [] {
    // CUPS takes a value starting with a slash as the path of a local socket, so the connection
    // fails without a network lookup.
    qputenv("CUPS_SERVER", "/nonexistent/bxr-no-cupsd.sock");
    return true;
}();

// Runs f and compares the whole message, not a part of it. An exception of another type is not
// caught here and fails the test through gtest.
void ExpectPrinterError(const std::function<void()>& f, const char* message)
{
    try {
        f();
        ADD_FAILURE() << "no EPrinter, expected: " << message;
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(message));
    }
}

class PdfPrinterTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override
    {
        // A constant whose initializer has not run yet reads as false, so this also proves that
        // the environment was set before the first printer call.
        ASSERT_TRUE(noSpooler);
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("out.pdf"));
        // The environment variable wins over the stored file name, so these tests need not touch
        // the settings store.
        qputenv("BXR_PDF_PRINTER_FILE", QFile::encodeName(file));
        // Index -1 selects the default printer, which then reads back as index 0. It is not an
        // out-of-range value, as -2 is.
        Printer()->SetPrinterIndex(-1);   // fresh default settings
    }
    void TearDown() override
    {
        // A test that stops between BeginDoc and EndDoc leaves the shared printer busy, and the
        // next SetUp would then fail with "Printing in progress".
        if (Printer()->Printing()) Printer()->Abort();
        qunsetenv("BXR_PDF_PRINTER_FILE");
    }

    // Reads the current device mode, changes the paper members and writes it back, so the other
    // settings stay as they are. Sizes are in tenths of a millimetre: 1000 by 1500 is a sheet of
    // 100 by 150 mm. It must be called before BeginDoc, since SetDevMode is refused while
    // printing.
    void SetPaper(int code, int orientation, int width = 0, int length = 0)
    {
        TDevMode dm = Printer()->DevMode();
        dm.dmPaperSize = qint16(code);
        dm.dmOrientation = qint16(orientation);
        // Without a width, the size of the previous paper stays in the mode beside the new code,
        // and SetDevMode has to let the code win.
        if (width) {
            dm.dmPaperWidth = qint16(width);
            dm.dmPaperLength = qint16(length);
        }
        Printer()->SetDevMode(dm);
    }

    // Writes "Sheet1", "Sheet2" and so on, one to a page, so that a test can recognise each page
    // by its text.
    void PrintPages(int count)
    {
        Printer()->BeginDoc();
        for (int i = 1; i <= count; ++i) {
            // BeginDoc already opens page 1, so three pages need two NewPage calls. Calling it for
            // the first page too would leave a blank sheet in front.
            if (i > 1) Printer()->NewPage();
            // By the Windows font convention a negative height gives the character height without
            // the internal leading.
            Printer()->Canvas()->Font()->SetHeight(-120);
            Printer()->Canvas()->TextOut(200, 200, QStringLiteral("Sheet%1").arg(i));
        }
        Printer()->EndDoc();
    }

    // Removes the folder and its contents when the fixture is destroyed, after TearDown has closed
    // an unfinished document.
    QTemporaryDir dir;
    QString file;
};

TEST_F(PdfPrinterTest, WithoutSpoolerOnlyTheFilePrinterIsListedAndIsTheDefault)
{
    EXPECT_EQ(Printer()->Printers(), QStringList{QStringLiteral("PDF file")});
    EXPECT_EQ(Printer()->PrinterIndex(), 0);
    EXPECT_TRUE(Printer()->IsPdfPrinter());
    QString device, driver, port;
    TDevMode dm;
    Printer()->GetPrinter(device, driver, port, dm);
    EXPECT_EQ(device, QStringLiteral("PDF file"));
    // The file printer reports its target path as the port, so the value follows the variable set
    // in SetUp.
    EXPECT_EQ(port, file);
    EXPECT_TRUE(dm.Has(DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_PAPERWIDTH | DM_PAPERLENGTH));
    // Duplex and paper source have no meaning for a file, so the mode does not list them among its
    // valid members.
    EXPECT_FALSE(dm.Has(DM_DUPLEX));
    EXPECT_FALSE(dm.Has(DM_DEFAULTSOURCE));
}

struct SheetCase {
    const char* name;
    // Width and length are tenths of a millimetre of the unturned sheet: 1234 by 2000 in landscape
    // is printed as 200 by 123.4 mm. Zeros leave the size to the paper code.
    int code, orientation, width, length;   // what is applied
    double paperWmm, paperHmm;   // the sheet as printed, orientation applied
    // The paper code expected when the mode is read back.
    int readCode;
};

TEST_F(PdfPrinterTest, DeviceValuesFollowPaperAndOrientation)
{
    const SheetCase cases[] = {
        {"A4 portrait", DMPAPER_A4, DMORIENT_PORTRAIT, 0, 0, 210, 297, DMPAPER_A4},
        {"Letter landscape", DMPAPER_LETTER, DMORIENT_LANDSCAPE, 0, 0, 279.4, 215.9, DMPAPER_LETTER},
        {"custom 100 x 150 mm", DMPAPER_USER, DMORIENT_PORTRAIT, 1000, 1500, 100, 150, DMPAPER_USER},
        {"custom landscape", DMPAPER_USER, DMORIENT_LANDSCAPE, 1234, 2000, 200, 123.4, DMPAPER_USER},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one printer without a reset, so each also shows that the paper of the
        // case before it is fully replaced.
        SetPaper(c.code, c.orientation, c.width, c.length);
        TPrinter& p = *Printer();
        const int res = p.GetDeviceCaps(LOGPIXELSX);
        // The resolution is a divisor below, so the test cannot go on with zero.
        ASSERT_GT(res, 0);
        EXPECT_EQ(p.GetDeviceCaps(LOGPIXELSY), res);
        // Sheets are kept in whole points.
        const double mmPerPixel = 25.4 / res;
        // Rounding to whole points moves a size by up to half a point, about 0.18 mm. A4 is 595.28
        // points wide, kept as 595, which is 209.9 mm instead of 210.
        EXPECT_NEAR(p.GetDeviceCaps(PHYSICALWIDTH) * mmPerPixel, c.paperWmm, 0.2);
        EXPECT_NEAR(p.GetDeviceCaps(PHYSICALHEIGHT) * mmPerPixel, c.paperHmm, 0.2);
        // A file has no unprintable strip.
        EXPECT_EQ(p.GetDeviceCaps(PHYSICALOFFSETX), 0);
        EXPECT_EQ(p.GetDeviceCaps(PHYSICALOFFSETY), 0);
        // With no unprintable strip the page area equals the whole sheet, already turned for
        // landscape.
        EXPECT_EQ(p.PageWidth(), p.GetDeviceCaps(PHYSICALWIDTH));
        EXPECT_EQ(p.PageHeight(), p.GetDeviceCaps(PHYSICALHEIGHT));
        const TDevMode dm = p.DevMode();
        EXPECT_EQ(dm.dmPaperSize, c.readCode);
        EXPECT_EQ(dm.dmOrientation, c.orientation);
        EXPECT_EQ(p.Orientation(), c.orientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait);
    }
    ExpectPrinterError([] { Printer()->GetDeviceCaps(4711); }, "Unknown device value 4711");
}

// A device mode carries both a paper code and a size, which may disagree. These steps fix the rule
// that the member differing from the current mode is the one the caller meant, with a changed code
// going before the size.
TEST_F(PdfPrinterTest, PaperChangesAsTheCallerMeantIt)
{
    TPrinter& p = *Printer();
    SetPaper(DMPAPER_USER, DMORIENT_PORTRAIT, 1000, 1500);
    // The next step proves something only if the captured mode really holds a custom size.
    ASSERT_EQ(p.DevMode().dmPaperSize, DMPAPER_USER);

    // A new paper code wins over the width and length still in the captured mode.
    TDevMode dm = p.DevMode();
    dm.dmPaperSize = DMPAPER_A5;
    p.SetDevMode(dm);
    dm = p.DevMode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A5);
    // A5 is 148 by 210 mm, so the old 1000 by 1500 has been replaced and not just overruled.
    EXPECT_EQ(dm.dmPaperWidth, 1480);
    EXPECT_EQ(dm.dmPaperLength, 2100);

    // New width and length with the old code give a custom sheet.
    dm.dmPaperWidth = 1800;
    dm.dmPaperLength = 2400;
    p.SetDevMode(dm);
    dm = p.DevMode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(dm.dmPaperWidth, 1800);
    EXPECT_EQ(dm.dmPaperLength, 2400);

    // A code the classic numbering names twice reads back as it was written.
    dm.dmPaperSize = DMPAPER_A4_TRANSVERSE;
    p.SetDevMode(dm);
    EXPECT_EQ(p.DevMode().dmPaperSize, DMPAPER_A4_TRANSVERSE);

    // Handing the mode back unchanged changes nothing; unlisted members and unknown codes are
    // skipped.
    const TDevMode before = p.DevMode();
    p.SetDevMode(before);
    EXPECT_EQ(p.DevMode(), before);
    TDevMode bad = before;
    // Each bad value is passed over without an exception, unlike SetCopies, which raises for a
    // number below 1.
    bad.dmPaperSize = 9999;
    bad.dmOrientation = 7;
    bad.dmCopies = -2;
    p.SetDevMode(bad);
    EXPECT_EQ(p.DevMode(), before);
    TDevMode unlisted = before;
    // With DM_DUPLEX as the one listed member, the A3 code and the landscape value must be ignored
    // although both differ from the current mode.
    unlisted.dmFields = DM_DUPLEX;
    unlisted.dmPaperSize = DMPAPER_A3;
    unlisted.dmOrientation = DMORIENT_LANDSCAPE;
    p.SetDevMode(unlisted);
    EXPECT_EQ(p.DevMode(), before);
}

TEST_F(PdfPrinterTest, CopiesAndCollationAreKeptInTheDeviceMode)
{
    TPrinter& p = *Printer();
    EXPECT_EQ(p.Copies(), 1);
    // SetCopies and the device mode work on the same value, so a change made through one is seen
    // through the other in both directions.
    p.SetCopies(3);
    TDevMode dm = p.DevMode();
    EXPECT_EQ(dm.dmCopies, 3);
    dm.dmCollate = DMCOLLATE_TRUE;
    dm.dmCopies = 2;
    p.SetDevMode(dm);
    EXPECT_EQ(p.Copies(), 2);
    EXPECT_EQ(p.DevMode().dmCollate, DMCOLLATE_TRUE);
    ExpectPrinterError([&] { p.SetCopies(0); }, "The number of copies must be at least 1");
    // Selecting a printer again gives its own defaults.
    p.SetPrinterIndex(p.PrinterIndex());
    EXPECT_EQ(p.Copies(), 1);
}

TEST_F(PdfPrinterTest, PrintsPagesInOrderOntoTheConfiguredPaper)
{
    if (!HavePoppler()) GTEST_SKIP() << "pdfinfo / pdftotext not installed";
    SetPaper(DMPAPER_LETTER, DMORIENT_LANDSCAPE);
    // The title ends up in the document information of the PDF, where pdfinfo finds it below.
    Printer()->SetTitle(QStringLiteral("Quarterly"));
    PrintPages(3);
    EXPECT_FALSE(Printer()->Printing());
    // The page number keeps its last value after EndDoc and starts again at the next BeginDoc.
    EXPECT_EQ(Printer()->PageNumber(), 3);
    EXPECT_EQ(Printer()->LastOutputFile(), file);
    ASSERT_EQ(PdfPageCount(file), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QSizeF pts = PdfPageSize(file, page);
        // Letter in landscape is 11 by 8.5 inches, which at 72 points to the inch gives 792 by
        // 612.
        EXPECT_NEAR(pts.width(), 792, 1);
        EXPECT_NEAR(pts.height(), 612, 1);
        EXPECT_EQ(PdfPageText(file, page), QStringLiteral("Sheet%1").arg(page));
    }
    EXPECT_TRUE(ToolOutput(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("Quarterly")));
    // Only the finished file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});
}

TEST_F(PdfPrinterTest, AbortDiscardsTheDocumentAndKeepsAnEarlierFile)
{
    // Stands for the result of an earlier print job at the same path, which an aborted job must
    // leave untouched.
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    TPrinter& p = *Printer();
    p.BeginDoc();
    EXPECT_TRUE(p.Printing());
    EXPECT_FALSE(p.Aborted());
    p.Canvas()->TextOut(10, 10, QStringLiteral("lost"));
    // Aborting on the second page shows that a page already completed is discarded too.
    p.NewPage();
    p.Abort();
    EXPECT_TRUE(p.Aborted());
    EXPECT_FALSE(p.Printing());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});
    // The next document starts afresh.
    p.BeginDoc();
    EXPECT_FALSE(p.Aborted());
    EXPECT_EQ(p.PageNumber(), 1);
    p.EndDoc();
}

// The printed file is readable as an exported one is: the usual permissions for a new file,
// an earlier file's own for one it replaces.
TEST_F(PdfPrinterTest, PrintedFileHasTheUsualPermissions)
{
    // The mask belongs to the whole process, and umask returns the previous one so that it can be
    // put back. A new file asks for 0666, and mask 022 leaves 0644.
    const mode_t mask = ::umask(022);
    PrintPages(1);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // The second run replaces this file and must keep its 0600, not fall back to the 0644 the mask
    // would give.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    PrintPages(1);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // a new file under another mask
    ::umask(027);
    // Without the old file the next one counts as new, so the mask decides again: 0666 without the
    // bits of 027 is 0640.
    QFile::remove(file);
    PrintPages(1);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::umask(mask);
}

TEST_F(PdfPrinterTest, WrongStateAndBadIndexRaise)
{
    TPrinter& p = *Printer();
    const int count = int(p.Printers().size());
    // The valid indexes run from 0 to count - 1, so count is the first one past the end.
    ExpectPrinterError([&] { p.SetPrinterIndex(count); }, "Printer index out of range");
    ExpectPrinterError([&] { p.SetPrinterIndex(-2); }, "Printer index out of range");
    // No document is open yet, so each call that works on one must raise, including the one that
    // only asks for the canvas.
    ExpectPrinterError([&] { p.NewPage(); }, "Printer is not currently printing");
    ExpectPrinterError([&] { p.EndDoc(); }, "Printer is not currently printing");
    ExpectPrinterError([&] { p.Abort(); }, "Printer is not currently printing");
    ExpectPrinterError([&] { p.Canvas(); }, "Printer is not currently printing");
    ExpectPrinterError([&] { p.SetPrinter("no such queue", "", "", p.DevMode()); },
                       "There is no printer named \"no such queue\"");
    p.BeginDoc();
    // From here on a document is open, and whatever would change the printer or its settings under
    // it is refused.
    ExpectPrinterError([&] { p.BeginDoc(); }, "Printing in progress");
    ExpectPrinterError([&] { p.SetPrinterIndex(0); }, "Printing in progress");
    ExpectPrinterError([&] { p.SetDevMode(p.DevMode()); }, "Printing in progress");
    ExpectPrinterError([&] { p.SetCopies(2); }, "Printing in progress");
    ExpectPrinterError([&] { p.SetOrientation(poLandscape); }, "Printing in progress");
    // The document survives the refused calls.
    EXPECT_TRUE(p.Printing());
    p.EndDoc();
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(PdfPrinterTest, UnwritableTargetRaisesAndLeavesThePrinterIdle)
{
    // The folder is missing, so the file cannot be created. The failure has to come from BeginDoc,
    // before any page has been drawn.
    qputenv("BXR_PDF_PRINTER_FILE", QFile::encodeName(dir.filePath("missing/folder/out.pdf")));
    try {
        Printer()->BeginDoc();
        ADD_FAILURE() << "BeginDoc wrote into a missing folder";
    } catch (const EPrinter& e) {
        // Only the path is looked for, since the rest of the message may vary. That is why
        // ExpectPrinterError is not used here.
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing/folder/out.pdf"))) << e.what();
    }
    EXPECT_FALSE(Printer()->Printing());
}

// The test programs keep the settings store in a folder of their own: a test that sets the
// file printer's file must not send the user's next `bxr print` into a removed temporary folder.
TEST(PdfPrinterSetting, TestsNeverWriteTheUsersSettingsStore)
{
    // Asks QSettings for the path of its store and writes nothing. The organisation and
    // application names choose the store, so they have to match those the printer code uses.
    const QString store = QSettings(QStringLiteral("BxSoft"), QStringLiteral("BxReport")).fileName();
    EXPECT_FALSE(store.startsWith(QDir::homePath() + QStringLiteral("/.config/"))) << store.toStdString();
}

TEST(PdfPrinterSetting, FileComesFromEnvironmentThenSettingThenDefault)
{
    // This test has no fixture, so it clears the variable itself before looking at the weaker
    // sources.
    qunsetenv("BXR_PDF_PRINTER_FILE");
    TPrinter::SetPdfFileName(QString());
    EXPECT_EQ(TPrinter::PdfFileName(), QStringLiteral("bxr-print.pdf"));
    TPrinter::SetPdfFileName(QStringLiteral("/tmp/from-setting.pdf"));
    EXPECT_EQ(TPrinter::PdfFileName(), QStringLiteral("/tmp/from-setting.pdf"));
    // The stored name is still in place here, which shows that the variable wins over it.
    qputenv("BXR_PDF_PRINTER_FILE", "/tmp/from-env.pdf");
    EXPECT_EQ(TPrinter::PdfFileName(), QStringLiteral("/tmp/from-env.pdf"));
    qunsetenv("BXR_PDF_PRINTER_FILE");
    TPrinter::SetPdfFileName(QString());
}

}   // namespace

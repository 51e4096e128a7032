// Printing a prepared document on the "PDF file" printer: no spooler needed.
#include "PrintTestDocument.h"

#include "output/PrintDocument.h"
#include "platform/core/FormatSettings.h"
#include "platform/printer/Printer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Each test prints into a file in its own temporary directory, named to the printer through an
// environment variable, and then renders that file to see which sheets came out. Printer() is
// reached as a global, so a test that changes it or leaves a job open can affect whatever runs
// next in the process.
class PrintDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checks read the printed PDF back with these tools, so without them the test is
        // skipped before the printer is touched.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() || !HavePoppler())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) not installed";
        ASSERT_TRUE(dir.isValid());
        output = dir.filePath(QStringLiteral("out.pdf"));
        qputenv("BXR_PDF_PRINTER_FILE", QFile::encodeName(output));
        Printer()->SetPrinterIndex(Printer()->Printers().indexOf(TPrinter::PdfPrinterName()));
    }
    // GoogleTest runs this even when SetUp skipped; removing a variable that was not set does no
    // harm.
    void TearDown() override { qunsetenv("BXR_PDF_PRINTER_FILE"); }

    // Range is preset to prPages; a caller wanting another range overwrites it afterwards, as the
    // case table below does.
    static TBxPrintOptions Pages(const QString& list, int copies = 1, bool collate = false)
    {
        TBxPrintOptions o;
        o.Range = prPages;
        o.PageList = list;
        o.Copies = copies;
        o.Collate = collate;
        return o;
    }

    QTemporaryDir dir;
    QString output;
};

TEST(SelectedPagesTest, RangeChoicesOnAFivePageDocument)
{
    // The document has five pages and the current page is passed zero-based, so 3 selects page 4
    // for prCurrentPage.
    const auto with = [](TBxPrintRange range, const QString& list = QString()) {
        TBxPrintOptions o;
        o.Range = range;
        o.PageList = list;
        return SelectedPages(o, 5, 3);
    };
    EXPECT_EQ(with(prAllPages), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(with(prEvenPages), (QList<int>{2, 4}));
    EXPECT_EQ(with(prOddPages), (QList<int>{1, 3, 5}));
    EXPECT_EQ(with(prCurrentPage), (QList<int>{4}));
    // The list comes back sorted and without duplicates: 4, then 1-2, then 2 again gives 1, 2, 4.
    EXPECT_EQ(with(prPages, QStringLiteral("4,1-2,2")), (QList<int>{1, 2, 4}));
    // The number does not fit a 32-bit int and must raise rather than wrap around to some other
    // page.
    EXPECT_THROW(with(prPages, QStringLiteral("99999999999")), EConvertError);
}

struct OrderCase {
    const char* name;
    int pages;
    int bars;
    TBxPrintRange range;
    const char* list;
    int copies;
    bool collate;
    QList<int> codes;   // empty: nothing printed, no file
};

// A sheet is recognised by Code(page, bar) = page + 5 * bar, with bars counted from 0. On one bar
// the codes are simply the page numbers; page 1 on the second bar reads 6. The number of codes is
// also the expected number of sheets.
TEST_F(PrintDocumentTest, SheetsFollowCopiesCollationBarsAndTheRange)
{
    const OrderCase cases[] = {
        {"three copies collated", 5, 1, prPages, "1-2", 3, true, {1, 2, 1, 2, 1, 2}},
        {"three copies not collated", 5, 1, prPages, "1-2", 3, false, {1, 1, 1, 2, 2, 2}},
        {"each bar after its page", 2, 2, prAllPages, "", 1, false, {1, 6, 2, 7}},
        {"bars within each copy", 3, 2, prPages, "3", 2, false, {3, 8, 3, 8}},
        {"even only", 5, 1, prEvenPages, "", 1, false, {2, 4}},
        {"odd only", 5, 1, prOddPages, "", 1, false, {1, 3, 5}},
        {"range beyond the end", 5, 1, prPages, "2-100", 1, false, {2, 3, 4, 5}},
        {"current page", 5, 1, prCurrentPage, "", 1, false, {3}},
        {"no existing page", 5, 1, prPages, "7-9", 2, true, {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case would make the check for "no file" fail.
        QFile::remove(output);
        TMarkedDocument doc(c.pages, c.bars);
        doc.Prepare();
        // The index is zero-based, so the "current page" case expects page 3.
        doc.SetCurPage(2);
        TBxPrintOptions o = Pages(QLatin1String(c.list), c.copies, c.collate);
        o.Range = c.range;
        const TBxPrintResult r = PrintDocument(&doc, o);
        // Selecting no existing page still counts as success, with zero sheets and no file.
        EXPECT_TRUE(r.Ok()) << r.PrinterError.toStdString();
        EXPECT_EQ(r.SheetsPrinted, c.codes.size());
        if (c.codes.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(output));
            continue;
        }
        EXPECT_EQ(PrintedCodes(output), c.codes);
    }
}

// PrintDocument lays out the copies itself, so the printer's own count has to be 1 meanwhile or
// the copies would multiply. The caller's 4 must be back afterwards.
TEST_F(PrintDocumentTest, CopyCountIsOneWhilePrintingAndComesBackAfterwards)
{
    Printer()->SetCopies(4);
    TMarkedDocument doc(2);
    // TMarkedDocument turns this off in its constructor; the tests that listen to progress turn it
    // on again.
    doc.SetAnimatedStatus(true);
    QList<int> copiesSeen;
    TProgressProbeScope probe([&](const QString&, int) { copiesSeen.append(Printer()->Copies()); });
    ASSERT_TRUE(PrintDocument(&doc, Pages(QStringLiteral("1-2"), 2)).Ok());
    EXPECT_EQ(PrintedCodes(output), (QList<int>{1, 1, 2, 2}));
    ASSERT_FALSE(copiesSeen.isEmpty());
    EXPECT_EQ(copiesSeen.last(), 1);
    EXPECT_EQ(Printer()->Copies(), 4);
}

// Two pages on two bars in two copies give eight updates, although only page 2 is selected and
// just four sheets are printed. The position starts again at 2 with each copy.
TEST_F(PrintDocumentTest, ProgressReportsEveryPageBarAndCopySelectedOrNot)
{
    TMarkedDocument doc(2, 2);
    // Preparing before the probe is installed keeps any updates from that stage out of the list.
    doc.Prepare();
    doc.SetAnimatedStatus(true);
    QStringList updates;
    TProgressProbeScope probe(
        [&](const QString& text, int position) { updates.append(QStringLiteral("%1 @%2").arg(text).arg(position)); });
    ASSERT_TRUE(PrintDocument(&doc, Pages(QStringLiteral("2"), 2, true)).Ok());
    EXPECT_EQ(updates,
              (QStringList{
                  "Printing 1 page on the 1st bar (copy #1)... @2",
                  "Printing 1 page on the 2st bar (copy #1)... @3",
                  "Printing 2 page on the 1st bar (copy #1)... @4",
                  "Printing 2 page on the 2st bar (copy #1)... @5",
                  "Printing 1 page on the 1st bar (copy #2)... @2",
                  "Printing 1 page on the 2st bar (copy #2)... @3",
                  "Printing 2 page on the 1st bar (copy #2)... @4",
                  "Printing 2 page on the 2st bar (copy #2)... @5",
              }));
    EXPECT_EQ(ProgressDlg(), nullptr);
    EXPECT_EQ(PrintedCodes(output), (QList<int>{2, 7, 2, 7}));
}

// The document is not prepared beforehand, so PrintDocument has to do it, using the report's A5
// landscape instead of the printer's current paper. The printer's paper and orientation are put
// back afterwards, while the title stays.
TEST_F(PrintDocumentTest, AMissingDocumentIsPreparedOnceOnTheReportsPaper)
{
    TMarkedDocument doc(2);
    doc.BxProperty()->SetTitle(QStringLiteral("Quarterly figures"));
    doc.PrinterSetting()->SetPaperSize(psA5);
    doc.PrinterSetting()->SetOrientation(spoLandscape);
    const TDevMode before = Printer()->DevMode();
    // If the printer already stood on A5, the later check that its paper is restored would prove
    // nothing.
    ASSERT_NE(before.dmPaperSize, DMPAPER_A5);

    ASSERT_TRUE(PrintDocument(&doc, TBxPrintOptions()).Ok());
    EXPECT_EQ(doc.Prepared, 1);
    ASSERT_TRUE(doc.DocumentReady());
    EXPECT_GT(doc.Pages().first()->Width, doc.Pages().first()->Height);
    EXPECT_EQ(PrintedCodes(output), (QList<int>{1, 2}));
    const QSizeF pts = PdfPageSize(output, 1);
    EXPECT_NEAR(pts.width(), 595.3, 2);   // A5 across: 210 mm
    // The short side of A5 is 148 mm, and 148 / 25.4 * 72 gives about 419.5 points.
    EXPECT_NEAR(pts.height(), 419.5, 2);
    EXPECT_EQ(Printer()->Title(), QStringLiteral("Quarterly figures"));
    EXPECT_EQ(Printer()->DevMode().dmPaperSize, before.dmPaperSize);
    EXPECT_EQ(Printer()->DevMode().dmOrientation, before.dmOrientation);

    // A completed document is printed as it stands.
    ASSERT_TRUE(PrintDocument(&doc, TBxPrintOptions()).Ok());
    EXPECT_EQ(doc.Prepared, 1);
}

// A printer error in the middle of a job is returned in the result instead of thrown. The job is
// closed properly, so the one finished sheet stays in the file, and the copy count and progress
// dialog are cleaned up as after a success.
TEST_F(PrintDocumentTest, APrinterErrorEndsTheDocumentWithoutRaising)
{
    Printer()->SetCopies(3);
    TMarkedDocument doc(3);
    doc.Prepare();
    doc.SetAnimatedStatus(true);
    int updates = 0;
    // The second page's progress update makes the printer object fail mid-document.
    TProgressProbeScope probe([&](const QString&, int) {
        // The hook runs inside PrintDocument, so the error raised by changing the title of a
        // running job surfaces there, after page 1 is complete.
        if (++updates == 2) Printer()->SetTitle(QStringLiteral("changed while printing"));
    });
    TBxPrintResult r;
    ASSERT_NO_THROW(r = PrintDocument(&doc, TBxPrintOptions()));
    EXPECT_EQ(r.PrinterError, QStringLiteral("Printing in progress"));
    EXPECT_EQ(r.SheetsPrinted, 1);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(Printer()->Copies(), 3);
    EXPECT_EQ(ProgressDlg(), nullptr);
    EXPECT_EQ(PrintedCodes(output), (QList<int>{1}));   // ended, not discarded
}

TEST_F(PrintDocumentTest, APrinterThatCannotStartGivesAnErrorAndKeepsItsSettings)
{
    // The directory "missing" is never created, so opening the output fails before the first
    // sheet.
    qputenv("BXR_PDF_PRINTER_FILE", QFile::encodeName(dir.filePath(QStringLiteral("missing/out.pdf"))));
    Printer()->SetCopies(2);
    TMarkedDocument doc(2);
    TBxPrintResult r;
    ASSERT_NO_THROW(r = PrintDocument(&doc, TBxPrintOptions()));
    EXPECT_TRUE(r.PrinterError.contains(QStringLiteral("Cannot create the file"))) << r.PrinterError.toStdString();
    EXPECT_EQ(r.SheetsPrinted, 0);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(Printer()->Copies(), 2);
}

// An exception that is not a printer error takes the other route: the job is aborted, no file
// remains and the exception reaches the caller. The copy count and the dialog are still restored.
TEST_F(PrintDocumentTest, OtherErrorsDiscardTheJobAndPropagate)
{
    Printer()->SetCopies(2);
    TMarkedDocument doc(3);
    doc.Prepare();
    doc.SetAnimatedStatus(true);
    int updates = 0;
    TProgressProbeScope probe([&](const QString&, int) {
        if (++updates == 2) throw std::runtime_error("out of paper tape");
    });
    EXPECT_THROW(PrintDocument(&doc, TBxPrintOptions()), std::runtime_error);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_EQ(Printer()->Copies(), 2);
    EXPECT_EQ(ProgressDlg(), nullptr);
}

// Wrong options are the caller's mistake and are thrown, unlike failures of the printer, which
// come back in PrinterError.
TEST_F(PrintDocumentTest, BadChoicesRaiseBeforeAnythingIsPrinted)
{
    TMarkedDocument doc(1);
    doc.Prepare();
    TBxPrintOptions unknown;
    unknown.PrinterName = QStringLiteral("no such printer");
    EXPECT_THROW(PrintDocument(&doc, unknown), EPrinter);
    TBxPrintOptions none;
    none.Copies = 0;
    EXPECT_THROW(PrintDocument(&doc, none), EPrinter);
    EXPECT_THROW(PrintDocument(&doc, Pages(QStringLiteral("99999999999"))), EConvertError);
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(PrintDocumentTest, ADocumentAlreadyOpenOnThePrinterIsLeftAlone)
{
    TMarkedDocument doc(2);
    doc.Prepare();
    // This job belongs to the test, so PrintDocument may only report the conflict; it must neither
    // end the job nor add a page to it.
    Printer()->BeginDoc();
    const TBxPrintResult r = PrintDocument(&doc, TBxPrintOptions());
    EXPECT_EQ(r.PrinterError, QStringLiteral("Printing in progress"));
    EXPECT_TRUE(Printer()->Printing());
    EXPECT_EQ(Printer()->PageNumber(), 1);
    // Closes the job opened above so that the printer is idle for the next test.
    Printer()->Abort();
}

}   // namespace

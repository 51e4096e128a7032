// Printing a prepared document through a private CUPS spooler with a cups-pdf queue.
#include "PrintTestDocument.h"

#include "CupsFixture.h"
#include "ReportTestUtil.h"
#include "ToolRun.h"

#include "output/PrintDocument.h"
#include "platform/printer/Printer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Prints documents on a real spooler queue and checks the sheets that come out, their order and
// the printer state afterwards. Most tests build a marked document and pass it with options to
// PrintOnQueue(), which prints it, waits for the queue's PDF and returns the codes found on its
// sheets. The others call PrintDocument() directly or run the command line tool. The queue and the
// global Printer() are shared, so a test that makes the queue reject jobs has to open it again.
const QString kQueue = QStringLiteral("bxrprint");

// The queue name is a template argument, which a QString can be only by reference, so kQueue has
// to be an object with static storage.
class PrintCupsTest : public CupsSuite<kQueue> {
protected:
    void SetUp() override
    {
        CupsSuite::SetUp();
        // A skip inside the base SetUp() returns from that function only, so it has to be asked
        // for here before the queue is looked up; indexOf gives -1 for an unknown queue.
        if (!IsSkipped()) {
            ASSERT_GE(Printer()->Printers().indexOf(kQueue), 0);
        }
    }

    // Prints doc on the queue under a title unique to this run and returns the band codes of
    // the sheets that came out.
    static QList<int> PrintOnQueue(TBxPrintBaseComponent& doc, TBxPrintOptions o, const char* what)
    {
        // The test's word and the process id, as in "bxrprinteven4711", keep the output of one
        // call apart from that of other calls and of test processes running at the same time.
        const QString token =
            QStringLiteral("bxrprint%1%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
        doc.BxProperty()->SetTitle(token);
        o.PrinterName = kQueue;
        // Remembered before printing: an unchanged id afterwards means that nothing was spooled,
        // and waiting would then be for an older job.
        const int lastJob = Printer()->LastJobId();
        const TBxPrintResult r = PrintDocument(&doc, o);
        EXPECT_TRUE(r.Ok()) << r.PrinterError.toStdString();
        if (Printer()->LastJobId() == lastJob) {
            ADD_FAILURE() << "no job was spooled";
            return {};
        }
        const QString pdf = cups->WaitForPdf(Printer()->LastJobId(), token);
        if (pdf.isEmpty()) {
            ADD_FAILURE() << "no output in " << CupsFixture::PdfOutputDir().toStdString() << "\n"
                          << cups->LogTail().toStdString();
            return {};
        }
        const QList<int> codes = PrintedCodes(pdf);
        // The PDF lies in the spooler's output directory, not in a temporary one of the test, so
        // it is removed once its codes are read.
        QFile::remove(pdf);
        return codes;
    }

    // Leaves the printer name unset; PrintOnQueue() fills it in on its own copy of the options.
    static TBxPrintOptions Options(TBxPrintRange range, const QString& list, int copies, bool collate)
    {
        TBxPrintOptions o;
        o.Range = range;
        o.PageList = list;
        o.Copies = copies;
        o.Collate = collate;
        return o;
    }
};

TEST_F(PrintCupsTest, CopiesAndCollationGiveTheSheetOrder)
{
    TMarkedDocument doc(5);
    doc.Prepare();
    // Three collated copies repeat the run 1, 2 three times; uncollated, each page comes three
    // times before the next.
    EXPECT_EQ(PrintOnQueue(doc, Options(prPages, QStringLiteral("1-2"), 3, true), "collated"),
              (QList<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(PrintOnQueue(doc, Options(prPages, QStringLiteral("1-2"), 3, false), "uncollated"),
              (QList<int>{1, 1, 1, 2, 2, 2}));
}

TEST_F(PrintCupsTest, RangesAndBarsSelectTheSheets)
{
    TMarkedDocument doc(5);
    doc.Prepare();
    EXPECT_EQ(PrintOnQueue(doc, Options(prEvenPages, QString(), 1, false), "even"), (QList<int>{2, 4}));
    EXPECT_EQ(PrintOnQueue(doc, Options(prOddPages, QString(), 1, false), "odd"), (QList<int>{1, 3, 5}));
    // A range may reach past the end: of 2-100 the pages 2 to 5 are printed, without an error.
    EXPECT_EQ(PrintOnQueue(doc, Options(prPages, QStringLiteral("2-100"), 1, false), "range"),
              (QList<int>{2, 3, 4, 5}));
    TMarkedDocument wide(2, 2);
    wide.Prepare();
    // The sheets of one page stay together: 1 and 6 come before 2 and 7, the second sheet carrying
    // a code 5 higher than the first.
    EXPECT_EQ(PrintOnQueue(wide, Options(prAllPages, QString(), 1, false), "bars"), (QList<int>{1, 6, 2, 7}));
}

TEST_F(PrintCupsTest, TheQueuesCopyCountComesBack)
{
    Printer()->SetPrinterIndex(Printer()->Printers().indexOf(kQueue));
    // The count set on the printer differs from the 2 in the options, so two sheets show that the
    // options were followed, and the 3 read afterwards that the earlier setting was restored.
    Printer()->SetCopies(3);
    TMarkedDocument doc(2);
    EXPECT_EQ(PrintOnQueue(doc, Options(prPages, QStringLiteral("2"), 2, true), "copies"), (QList<int>{2, 2}));
    EXPECT_EQ(Printer()->Copies(), 3);
}

TEST_F(PrintCupsTest, AQueueThatRejectsJobsGivesAPrinterErrorNotAnException)
{
    CupsFixture::Run("cupsreject", {kQueue});
    Printer()->SetPrinterIndex(Printer()->Printers().indexOf(kQueue));
    Printer()->SetCopies(2);
    TMarkedDocument doc(2);
    TBxPrintOptions o;
    TBxPrintResult r;
    ASSERT_NO_THROW(r = PrintDocument(&doc, o));
    // Opened again right after the attempt, because the other tests print on the same queue.
    CupsFixture::Run("cupsaccept", {kQueue});
    EXPECT_FALSE(r.Ok());
    // The failed job must not leave the printer in its printing state, nor change the copy count
    // set above.
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(Printer()->Copies(), 2);
}

TEST_F(PrintCupsTest, TheCommandLineToolSpoolsToTheNamedQueue)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("orders.csv"));
    QFile data(csv);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("Customer,Qty\n");
    for (int i = 1; i <= 120; ++i) data.write(QStringLiteral("C%1,%1\n").arg(i).toUtf8());
    // Closed explicitly, since the object lives on to the end of the test and buffered rows might
    // otherwise not be on disk when the tool reads the file.
    data.close();
    SalesFixture f({});
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrRectangle>(btDetail, QString(), 10, 2, 200, 16);
    const QString token = QStringLiteral("bxrprintcli%1").arg(QCoreApplication::applicationPid());
    // The title has to be set before saving: the tool sees only the saved report, and the title is
    // what WaitForPdf() is given to find the output.
    f.report->BxProperty()->SetTitle(token);
    const QString report = dir.filePath(QStringLiteral("r.bxr"));
    f.report->SaveReport(report);

    const ToolRun r =
        RunBxr({"print", report, "--printer", kQueue, "--copies", "2", "--pages", "2", "--data", "Orders=csv:" + csv});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The job is spooled by the tool's process, so its id is taken from the tool's output and not
    // from this process's Printer().
    const auto job = QRegularExpression(QStringLiteral("on %1, job (\\d+)").arg(kQueue)).match(r.out);
    ASSERT_TRUE(job.hasMatch());
    const QString pdf = cups->WaitForPdf(job.captured(1).toInt(), token);
    ASSERT_FALSE(pdf.isEmpty()) << cups->LogTail().toStdString();
    // One selected page in two copies makes two pages.
    EXPECT_EQ(PdfPageCount(pdf), 2);
    QFile::remove(pdf);
}

}   // namespace

// bxr printers lists the spooler's queues, then the "PDF file" printer, the default marked.
TEST_F(PrintCupsTest, PrintersCommandListsTheQueuesAndThePdfPrinterWithTheDefaultMarked)
{
    const ToolRun r = RunBxr({QStringLiteral("printers")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // A line starts with "*" for the default or a blank, then a space and the name; the queue must
    // be listed exactly once, whether or not it is the default.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^[* ] %1$").arg(kQueue))).size() == 1)
        << lines.join('\n').toStdString();
    // Skips the two characters of the marker column before comparing the name.
    EXPECT_TRUE(lines.last().mid(2).startsWith(TPrinter::PdfPrinterName())) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\* "))).size(), 1) << lines.join('\n').toStdString();
}

// bxr print: a saved report prepared from CSV data and printed on the "PDF file" printer.
#include "PdfCheck.h"
#include "ReportTestUtil.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Runs the print command with reports and CSV data from a temporary directory and judges it by
// exit status, messages and the PDF it leaves. SetUp() writes the data, SaveReport() the report,
// Bxr() runs the tool with the file printer pointed at a target, and PageTexts() reads the result
// back. Each test gets its own fixture and so its own directory. Runs within one test share the
// same default target, so the pages of one run have to be read before the next run prints.
class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Poppler reads the printed pages back. A skip or a failed ASSERT in here also keeps the
        // test body from running.
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("printed.pdf"));
        csv = dir.filePath(QStringLiteral("orders.csv"));
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Customer,Qty\n");
        // Row i reads "Ci,i", from "C1,1" to "C120,120". At 20 pixels a record that is 2400
        // pixels, enough for several pages and so for page ranges and even pages.
        for (int i = 1; i <= 120; ++i) f.write(QStringLiteral("C%1,%1\n").arg(i).toUtf8());
    }

    // A report listing Orders.Customer, 20 pixels a record (three pages of A4 or Letter);
    // with namedDataSet it names Orders as its DataSet.
    QString SaveReport(bool namedDataSet)
    {
        SalesFixture f({});
        f.band(btDetail)->SetHeight(20);
        f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Customer"), 10, 0, 200, 18);
        // Without its dataset the report depends on what --data supplies; with neither, the tool
        // ends with "the report names no dataset".
        if (!namedDataSet) f.report->SetDataSet(nullptr);
        // The two variants get different names because one test saves both and uses them side by
        // side.
        const QString file = dir.filePath(namedDataSet ? QStringLiteral("named.bxr") : QStringLiteral("plain.bxr"));
        f.report->SaveReport(file);
        return file;
    }

    // Starts from the system environment and overrides three variables: the file the PDF printer
    // writes to, which is the fixture's pdf unless a target is given, a Qt platform that needs no
    // display, and the progress switch for the "Printing" line that a test looks for on stderr.
    ToolRun Bxr(const QStringList& args, const QString& target = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BXR_PDF_PRINTER_FILE"), target.isEmpty() ? pdf : target);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BXR_PROGRESS"), QStringLiteral("1"));
        return RunBxr(QStringList{QStringLiteral("print")} + args, env);
    }

    // Reads the fixture's pdf, not the target of the last run. The link test uses this: pages
    // found here were written through the link.
    QStringList PageTexts() const
    {
        QStringList texts;
        for (int page = 1; page <= PdfPageCount(pdf); ++page) texts.append(PdfPageText(pdf, page));
        return texts;
    }

    QTemporaryDir dir;
    QString pdf;
    QString csv;
    const QString printer = QStringLiteral("PDF file");
};

TEST_F(PrintCommandTest, PrintsCopiesOfTheSelectedPagesInOrder)
{
    const QString report = SaveReport(false);
    const QString data = QStringLiteral("Orders=csv:") + csv;
    ToolRun r = Bxr({report, "--printer", printer, "--copies", "2", "--pages", "1-2", "--data", data});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(pdf)) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Printing"))) << "no progress line: " << r.err.toStdString();
    QStringList pages = PageTexts();
    // Uncollated, two copies of pages 1 and 2 come out as 1, 1, 2, 2: sheet 1 repeats sheet 0,
    // sheet 3 repeats sheet 2, and sheet 2 differs from sheet 0.
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("C1 C2 "))) << pages[0].toStdString();
    EXPECT_EQ(pages[1], pages[0]);
    EXPECT_NE(pages[2], pages[0]);
    EXPECT_EQ(pages[3], pages[2]);

    r = Bxr({report, "--printer", printer, "--copies", "2", "--collate", "--even", "--data", data});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    pages = PageTexts();
    ASSERT_GE(pages.size(), 2);
    // Collated copies repeat the whole selection, so the second half must equal the first. Of
    // three pages only page 2 is even, which gives two equal sheets; an odd count would make the
    // halves differ in length and fail.
    EXPECT_EQ(pages.mid(pages.size() / 2), pages.mid(0, pages.size() / 2));
}

// The file printer writes as the exports do: through a link to its target (the link stays), into
// a device or FIFO without replacing it, and leaves no work file behind.
TEST_F(PrintCommandTest, TheFilePrinterKeepsLinksAndDevices)
{
    const QString report = SaveReport(false);
    const QString data = QStringLiteral("Orders=csv:") + csv;
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    // The link dangles at this point, as nothing has been printed to pdf yet, so the tool has to
    // create the file the link leads to.
    ASSERT_TRUE(QFile::link(pdf, link));
    ToolRun r = Bxr({report, "--printer", printer, "--pages", "1", "--data", data}, link);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(PageTexts().size(), 1);

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO blocks until the other end is open too, so the reader needs its own thread,
    // started before the tool.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly)) received = in.readAll();
    });
    r = Bxr({report, "--printer", printer, "--pages", "1", "--data", data}, fifo);
    // Joined before received is looked at, since the thread writes it, and before any check that
    // could leave the function with the thread still joinable.
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(received.startsWith("%PDF-"));
    // Had the tool replaced the FIFO by a finished file, this would be a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    // The work files' names begin with a dot, so they are listed only with the Hidden flag.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".bxr-print-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PrintCommandTest, AReportNamingItsDataSetBindsItByName)
{
    const QString report = SaveReport(true);
    const QString other = QStringLiteral("Other=csv:") + csv;
    // The matching source comes second, so the report must find it by name and not by position.
    ToolRun r = Bxr(
        {report, "--printer", printer, "--pages", "1", "--data", other, "--data", QStringLiteral("Orders=csv:") + csv});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList pages = PageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("C1 C2 "))) << pages[0].toStdString();

    // A single source under another name is not taken as a substitute: the run fails and names the
    // missing dataset.
    r = Bxr({report, "--printer", printer, "--data", other});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"Orders\" is not given"))) << r.err.toStdString();
}

TEST_F(PrintCommandTest, ExitStatusTellsUsageErrorsFromReportDataAndPrinterErrors)
{
    const QString report = SaveReport(false);
    const QString named = SaveReport(true);
    const QString data = QStringLiteral("Orders=csv:") + csv;
    // Status 2 stands for a faulty command line, 1 for a report, data or printer that fails. Most
    // cases with status 2 give neither printer nor data, so the option must be refused before
    // those are missed. The page number 99999999999 does not fit a 32-bit integer and has to be
    // rejected, not wrapped.
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "a report file expected"},
        {{report, "--copies", "0"}, 2, "--copies"},
        {{report, "--copies", "two"}, 2, "--copies"},
        {{report, "--pages", "1", "--odd"}, 2, "exclude each other"},
        {{report, "--pages", "99999999999"}, 2, "--pages"},
        {{report, "--data", "Orders"}, 2, "NAME=SOURCE"},
        {{report, "--printer"}, 2, "needs a value"},
        {{report, "--landscape"}, 2, "unknown option"},
        {{dir.filePath("none.bxr"), "--printer", printer}, 1, "Cannot open file"},
        {{csv, "--printer", printer}, 1, ""},
        {{report, "--printer", "no such queue", "--data", data}, 1, "There is no printer named"},
        {{report, "--printer", printer, "--data", "Orders=csv:" + dir.filePath("none.csv")}, 1, "none.csv"},
        // without data a report produces no document: an error, not an empty success
        {{named, "--printer", printer}, 1, "\"Orders\" is not given"},
        {{report, "--printer", printer}, 1, "the report names no dataset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = Bxr(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    // All the runs above had pdf as their target, so this one check after the loop shows that no
    // failed run left a document there.
    EXPECT_FALSE(QFile::exists(pdf));

    // The printer cannot write where it is told to: a printer error, reported.
    const ToolRun r = Bxr({report, "--printer", printer, "--data", data}, dir.filePath("missing/out.pdf"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot create the file"))) << r.err.toStdString();
}

}   // namespace

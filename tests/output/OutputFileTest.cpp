// Output files replace their target only when complete: a failed or abandoned write, or a full
// disk, leaves the previous file as it was, and the message names the system's cause.
#include "output/OutputFile.h"
#include "ReportTestUtil.h"
#include "TestPaths.h"
#include "output/ExportFilters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace Bxr;

namespace {

// The marker for a file that cannot be opened keeps an absent file apart from an empty one in the
// comparisons.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a void function and leaves this helper alone, not the test that called it. The
// data is flushed when f goes out of scope, so the file is complete on return.
void WriteAll(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(OutputFile, TheTargetChangesOnlyOnCommitAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.pdf"));
    WriteAll(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    {
        // Without Commit the destructor throws the written data away; the inner scope makes that
        // happen before the checks that follow.
        TOutputFile file(target);
        file.Write("half written");
        EXPECT_EQ(ReadAll(target), "old");
    }   // abandoned: as a failed export is
    EXPECT_EQ(ReadAll(target), "old");
    // Temporary files have names that start with a dot, so the listing has to include hidden
    // entries to show a leftover.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

    WriteExportFile(target, "new");
    EXPECT_EQ(ReadAll(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The new content must take over the mode of the file it replaces: 0640 was set above, while a
    // new file under the usual mask of 022 would have 0644.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

    // A target that cannot be made says why.
    try {
        // ADD_FAILURE on the next line is reached if nothing is thrown; without it a silent
        // success would pass.
        WriteExportFile(dir.filePath(QStringLiteral("no/such/folder/x.pdf")), "x");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("No such file or directory"))) << e.message().toStdString();
    }
}

// Lists the dot files and dot folders of a folder, the form the temporary files take. The pattern
// would match "." and ".." as well, hence the last flag.
QStringList Hidden(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")},
                                  QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A character device of the test's own (never the machine's /dev/null or /dev/full).
bool MakeDevice(const QString& name, unsigned minor)
{
    // On Linux, major number 1 holds the memory devices: minor 3 acts as the null device and minor
    // 7 as the full one. Making a node needs privileges, and false lets the caller skip.
    return ::mknod(QFile::encodeName(name).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

// A device or FIFO is written as it is, never replaced by a file; through a link (a chain, a
// relative one, one whose target is not there yet) the final target is replaced and the link stays.
// New files made on several threads at once (a batch run's workers) all get the usual
// permissions: finding the process's mask must not show another thread a mask of none.
TEST(OutputFile, NewFilesOnManyThreadsGetTheUsualPermissions)
{
    QTemporaryDir dir;
    // The mask belongs to the whole process, so it is set before the threads start and put back
    // after they have all been joined. Under 022 a new file gets 0666 without the write bits for
    // group and others, 0644.
    const mode_t mask = ::umask(022);
    constexpr int threads = 8, files = 600;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run, and it keeps
        // the file names of the threads apart.
        workers.emplace_back([&dir, t] {
            for (int f = 0; f < files; ++f) {
                TOutputFile out(dir.filePath(QStringLiteral("t%1-%2").arg(t).arg(f)));
                out.Write("x");
                out.Commit();
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    ::umask(mask);
    int wrong = 0;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
        // The mask 07777 takes in the set-id and sticky bits too, so a stray one counts as wrong.
        // Wrong files are counted and reported once, not one by one for 4,800 files.
        wrong += (st.st_mode & 07777) != 0644;
    }
    EXPECT_EQ(wrong, 0) << "of " << threads * files << " files";
}

TEST(OutputFile, DevicesAndFifosAreWrittenInPlaceAndLinksStayLinks)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for writing waits for a reader, so the reader needs its own thread. readAll
    // returns when the writer closes its end, and received may be read only after the join.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly)) received = in.readAll();
    });
    WriteExportFile(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    WriteAll(dir.filePath(QStringLiteral("real.pdf")), "old");
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("real.pdf"))).constData(), 0600);
    // Three kinds of link: first.pdf names its target relative to the folder, second.pdf points to
    // first.pdf by its full path and so makes a chain, and dangling.pdf points to a file that does
    // not exist yet.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.pdf"), dir.filePath(QStringLiteral("first.pdf"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("first.pdf")), dir.filePath(QStringLiteral("second.pdf"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("later.pdf"), dir.filePath(QStringLiteral("dangling.pdf"))));
    WriteExportFile(dir.filePath(QStringLiteral("second.pdf")), "new");
    WriteExportFile(dir.filePath(QStringLiteral("dangling.pdf")), "made");
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("real.pdf"))), "new");
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("later.pdf"))), "made");
    for (const char* link : {"first.pdf", "second.pdf", "dangling.pdf"})
        EXPECT_TRUE(QFileInfo(dir.filePath(QLatin1String(link))).isSymLink()) << link;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("real.pdf"))).constData(), &st), 0);
    // The mode comes from real.pdf at the end of the chain, not from the links.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(Hidden(dir.path()).isEmpty()) << Hidden(dir.path()).join(' ').toStdString();

    const QString null = dir.filePath(QStringLiteral("null")), full = dir.filePath(QStringLiteral("full"));
    // The skip leaves the test here, so it comes after the FIFO and link checks, which need no
    // privileges.
    if (!MakeDevice(null, 3) || !MakeDevice(full, 7)) GTEST_SKIP() << "cannot make device nodes (not root)";
    WriteExportFile(null, "gone");
    try {
        WriteExportFile(full, QByteArray(1 << 20, 'x'));
        ADD_FAILURE() << "a full device took the data";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("No space left on device"))) << e.message().toStdString();
    }
    for (const QString& device : {null, full}) {
        // lstat does not follow links, so it describes the entry itself and shows if a file or a
        // link has taken the device's place.
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << device.toStdString();
    }
}

// Files written under one set appear together at its Commit; a failure before leaves every
// old file and no new one, from any of the export's threads.
TEST(OutputFile, AFileSetTakesItsPlacesTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.png"));
    WriteAll(a, "old a");
    {
        // From here on WriteExportFile on this thread holds its files back for the set, without
        // being handed the set; leaving the scope without Commit drops them.
        TOutputFileSet set;
        WriteExportFile(a, "new a");
        WriteExportFile(b, "new b");
        EXPECT_EQ(ReadAll(a), "old a");
        EXPECT_FALSE(QFileInfo::exists(b));
    }   // abandoned
    EXPECT_EQ(ReadAll(a), "old a");
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(Hidden(dir.path()).isEmpty());
    {
        TOutputFileSet set;
        // Another thread does not pick the set up by itself and has to be given it with
        // SetCurrent. It is joined at once, so its file is finished before Commit.
        std::thread([&] {
            TOutputFileSet::SetCurrent(&set);
            WriteExportFile(b, "new b");
        }).join();
        WriteExportFile(a, "new a");
        set.Commit();
    }
    EXPECT_EQ(ReadAll(a), "new a");
    EXPECT_EQ(ReadAll(b), "new b");
    EXPECT_TRUE(Hidden(dir.path()).isEmpty());
}

#ifdef BXR_TOOL
// A report of many pages over a CSV file, saved in Dir.
QString ManyPagesReport(const QTemporaryDir& dir, int rows)
{
    // The callers build the same path for the tool's data argument, so this name and theirs have
    // to agree.
    const QString csv = dir.filePath(QStringLiteral("orders.csv"));
    QByteArray text = "Customer,Qty\n";
    for (int i = 1; i <= rows; ++i) text += QStringLiteral("Customer number %1,%1\n").arg(i).toUtf8();
    WriteAll(csv, text);
    // The fixture has no rows: the saved report supplies the layout, and the tool reads the rows
    // from the CSV file under the name Orders.
    SalesFixture f({});
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Customer"), 10, 0, 300, 18);
    const QString report = dir.filePath(QStringLiteral("orders.bxr"));
    f.report->SaveReport(report);
    return report;
}

// A status of -1 stands for a run that did not exit normally, so it cannot be mistaken for an exit
// code of the tool.
struct ToolResult {
    int Status = -1;
    QString Out, Err;
};

ToolResult RunTool(const QStringList& args)
{
    QProcess p;
    // The arguments go to the program as a list, without a shell, so paths need no quoting.
    p.start(QStringLiteral(BXR_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// `bxr render` and `bxr convert` write devices, FIFOs and links as the library does; a full
// device fails the command with one line.
TEST(OutputFile, TheToolWritesDevicesFifosAndLinksInPlace)
{
    QTemporaryDir dir;
    const QString report = ManyPagesReport(dir, 20);
    const QString csv = QStringLiteral("Orders=csv:") + dir.filePath(QStringLiteral("orders.csv"));
    // The link's target does not exist yet, so the tool has to create kept.txt and leave link.txt
    // a link.
    ASSERT_TRUE(QFile::link(QStringLiteral("kept.txt"), dir.filePath(QStringLiteral("link.txt"))));
    ToolResult r = RunTool({QStringLiteral("convert"), report, dir.filePath(QStringLiteral("link.txt"))});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("kept.txt"))).startsWith("object Report1"));

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // The reader has to be waiting before the tool opens the pipe, and it ends when the tool
    // closes it.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly)) received = in.readAll();
    });
    // The name "pipe" has no extension to tell the format by, so it is passed; the same holds for
    // "full" below.
    r = RunTool({QStringLiteral("render"), report, QStringLiteral("-o"), fifo, QStringLiteral("--format"),
                 QStringLiteral("pdf"), QStringLiteral("--data"), csv});
    reader.join();
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(received.startsWith("%PDF-"));
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    const QString full = dir.filePath(QStringLiteral("full"));
    if (!MakeDevice(full, 7)) GTEST_SKIP() << "cannot make device nodes (not root)";
    for (const char* format : {"pdf", "txt", "xlsx", "csv"}) {
        r = RunTool({QStringLiteral("render"), report, QStringLiteral("-o"), full, QStringLiteral("--format"),
                     QLatin1String(format), QStringLiteral("--data"), csv});
        EXPECT_EQ(r.Status, 1) << format;
        EXPECT_TRUE(r.Err.contains(QLatin1String("No space left on device"))) << format << ": " << r.Err.toStdString();
        // With the ends trimmed, no line break left inside means a message of one line.
        EXPECT_EQ(r.Err.trimmed().count('\n'), 0) << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo(full).isFile());
    }
    EXPECT_TRUE(Hidden(dir.path()).isEmpty()) << Hidden(dir.path()).join(' ').toStdString();
}

// A page set that fails on a later page writes none of its files and keeps the old ones.
TEST(OutputFile, AFailedPageSetLeavesTheOldPagesAndNoNewOnes)
{
    QTemporaryDir dir;
    const QString report = ManyPagesReport(dir, 150);
    const QString csv = QStringLiteral("Orders=csv:") + dir.filePath(QStringLiteral("orders.csv"));
    for (const char* format : {"png", "svg"}) {
        const QString out = dir.filePath(QStringLiteral("page.") + QLatin1String(format));
        // The arguments after the name are the page index and the bar index, both from 0. The
        // first page has an old file and the second none, so a kept file and one wrongly added can
        // be told apart.
        const QString first = ExportPageFileName(out, 0, 0), second = ExportPageFileName(out, 1, 0);
        const QString third = ExportPageFileName(out, 2, 0);
        WriteAll(first, "old first");
        ASSERT_TRUE(QDir().mkpath(third));   // the third page cannot be written
        // Two jobs let the other pages go on beside the one that fails, and their files must be
        // held back as well.
        const ToolResult r = RunTool({QStringLiteral("render"), report, QStringLiteral("-o"), out,
                                      QStringLiteral("--data"), csv, QStringLiteral("--jobs"), QStringLiteral("2")});
        EXPECT_EQ(r.Status, 1) << format;
        EXPECT_TRUE(r.Err.contains(QLatin1String("it is a folder"))) << r.Err.toStdString();
        EXPECT_EQ(ReadAll(first), "old first") << format;
        EXPECT_FALSE(QFileInfo::exists(second)) << format;
        EXPECT_TRUE(Hidden(dir.path()).isEmpty()) << Hidden(dir.path()).join(' ').toStdString();
        QDir(third).removeRecursively();
    }
}

// Ctrl+C, kill and a closed terminal while the pages are written: no hidden file stays behind,
// and the status is the shell's for the signal.
TEST(OutputFile, ASignalRemovesTheTemporaryFiles)
{
    QTemporaryDir dir;
    const QString report = ManyPagesReport(dir, 4000);
    const QString csv = QStringLiteral("Orders=csv:") + dir.filePath(QStringLiteral("orders.csv"));
    // The pages get a folder of their own, so the report and the CSV file do not count in the
    // checks that it is empty.
    const QString out = dir.filePath(QStringLiteral("out/page.png"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        QProcess p;
        // 4,000 rows on one job at 150 dpi keep the tool busy long enough for the signal to arrive
        // while it is writing.
        p.start(QStringLiteral(BXR_TOOL),
                {QStringLiteral("render"), report, QStringLiteral("-o"), out, QStringLiteral("--data"), csv,
                 QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--dpi"), QStringLiteral("150")});
        QElapsedTimer waited;
        waited.start();
        // The first hidden file shows that writing has begun. The loop also ends when the tool
        // stops early or after a minute, and the assertion after it then fails the test.
        while (Hidden(dir.filePath(QStringLiteral("out"))).isEmpty() && p.state() != QProcess::NotRunning &&
               waited.elapsed() < 60000)
            QThread::msleep(5);
        ASSERT_FALSE(Hidden(dir.filePath(QStringLiteral("out"))).isEmpty()) << "no temporary file seen";
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(60000));
        // A normal exit means that the tool handled the signal and ended by itself; a process
        // killed by the signal would be reported as a crash.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // SIGINT is 2, SIGTERM 15 and SIGHUP 1, so the codes are 130, 143 and 129.
        EXPECT_EQ(p.exitCode(), 128 + sig);
        EXPECT_TRUE(Hidden(dir.filePath(QStringLiteral("out"))).isEmpty())
            << Hidden(dir.filePath(QStringLiteral("out"))).join(' ').toStdString();
        // No finished page may remain either, which also leaves the folder empty for the next
        // signal's wait.
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    }
}

// Every format of `bxr render` onto a full tmpfs (mounted in a private namespace): the old
// files survive, no temporary file is left and the error names the cause.
TEST(OutputFile, AFullDiskLeavesEveryOldOutputFileIntact)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    // -r makes the user root inside a new user namespace and -m gives it its own mounts, so a
    // tmpfs can be mounted without real privileges. The trial run of "true" finds out whether the
    // system allows it.
    if (unshare.isEmpty() || QProcess::execute(unshare, {"-rm", "true"}) != 0)
        GTEST_SKIP() << "no private mount namespace on this machine";
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("orders.csv"));
    QByteArray rows = "Customer,Qty\n";
    for (int i = 1; i <= 150; ++i) rows += QStringLiteral("Customer number %1,%1\n").arg(i).toUtf8();
    WriteAll(csv, rows);
    SalesFixture f({});
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Customer"), 10, 0, 300, 18);
    const QString report = dir.filePath(QStringLiteral("orders.bxr"));
    f.report->SaveReport(report);
    const QString mnt = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(mnt));

    const QStringList formats = {"pdf", "png", "svg", "txt", "emf", "wmf", "xlsx"};
    // The mount is gone once the shell ends, so the script prints what has to be checked. The old
    // files are written before the filler takes up the remaining space. It then prints one status
    // line per format, one line per format with both old files, and the folder's names on a single
    // line. Exit code 77 reports that the mount failed.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k tmpfs \"$M\" || exit 77\n"
        "for f in $FORMATS; do printf 'old %s' $f > \"$M/out.$f\"; printf 'old %s' $f > \"$M/out0_0.$f\"; done\n"
        "cat /dev/zero > \"$M/filler\" 2>/dev/null\n"
        "for f in $FORMATS; do \"$BXR\" render \"$REPORT\" -o \"$M/out.$f\" --data \"Orders=csv:$CSV\" >/dev/null "
        "2>\"$ERR.$f\";"
        " echo \"$f $?\"; done\n"
        "for f in $FORMATS; do echo \"$f=$(cat \"$M/out.$f\")/$(cat \"$M/out0_0.$f\")\"; done\n"
        "ls -A \"$M\" | tr '\\n' ' '\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("M", mnt);
    env.insert("BXR", QStringLiteral(BXR_TOOL));
    env.insert("REPORT", report);
    env.insert("CSV", csv);
    // The error files lie outside the mounted folder, since on the full disk the messages
    // themselves could not be stored.
    env.insert("ERR", dir.filePath(QStringLiteral("err")));
    // The script leaves $FORMATS unquoted so that the shell splits it into words; the paths are
    // quoted.
    env.insert("FORMATS", formats.join(' '));
    p.setProcessEnvironment(env);
    p.start(unshare, {"-rm", "sh", "-c", script});
    ASSERT_TRUE(p.waitForFinished(120000));
    if (p.exitCode() == 77) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n');
    for (const QString& fmt : formats) {
        EXPECT_TRUE(lines.contains(fmt + QStringLiteral(" 1"))) << fmt.toStdString() << " exit status";
        // Both names are checked for each format because an export goes either to the given name
        // or to one with page and bar numbers. For pdf the line reads "pdf=old pdf/old pdf".
        EXPECT_TRUE(lines.contains(QStringLiteral("%1=old %1/old %1").arg(fmt))) << fmt.toStdString() << " old files";
        const QString err = QString::fromLocal8Bit(ReadAll(dir.filePath(QStringLiteral("err.") + fmt)));
        EXPECT_TRUE(err.contains(QLatin1String("No space left on device")))
            << fmt.toStdString() << ": " << err.toStdString();
        EXPECT_EQ(err.trimmed().count('\n'), 0) << err.toStdString();
    }
    QStringList expected{"filler"};
    for (const QString& fmt : formats) expected << "out." + fmt << "out0_0." + fmt;
    expected.sort();
    // Seven status lines and seven content lines come first, so the listing is at index 14. ls -A
    // includes dot files, so a leftover temporary file would show up as an extra name. Both lists
    // are sorted because the order ls uses depends on the locale.
    QStringList left = lines.value(int(formats.size()) * 2).split(' ', Qt::SkipEmptyParts);
    left.sort();
    EXPECT_EQ(left, expected);
}
#endif

}   // namespace

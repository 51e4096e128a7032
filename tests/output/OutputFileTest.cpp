// Output files replace their target only when complete: a failed or abandoned write, or a full
// disk, leaves the previous file as it was, and the message names the system's cause.
#include "output/OutputFile.h"
#include "ReportTestUtil.h"
#include "TestPaths.h"
#include "output/ExportFilters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Bxr;

namespace {

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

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
        TOutputFile file(target);
        file.Write("half written");
        EXPECT_EQ(ReadAll(target), "old");
    }   // abandoned: as a failed export is
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

    WriteExportFile(target, "new");
    EXPECT_EQ(ReadAll(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

    // A target that cannot be made says why.
    try {
        WriteExportFile(dir.filePath(QStringLiteral("no/such/folder/x.pdf")), "x");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("No such file or directory"))) << e.message().toStdString();
    }
}

#ifdef BXR_TOOL
// Every format of `bxr render` onto a full tmpfs (mounted in a private namespace): the old
// files survive, no temporary file is left and the error names the cause.
TEST(OutputFile, AFullDiskLeavesEveryOldOutputFileIntact)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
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

    const QStringList formats = {"pdf", "png", "svg", "txt", "emf", "wmf"};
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
    env.insert("ERR", dir.filePath(QStringLiteral("err")));
    env.insert("FORMATS", formats.join(' '));
    p.setProcessEnvironment(env);
    p.start(unshare, {"-rm", "sh", "-c", script});
    ASSERT_TRUE(p.waitForFinished(120000));
    if (p.exitCode() == 77) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n');
    for (const QString& fmt : formats) {
        EXPECT_TRUE(lines.contains(fmt + QStringLiteral(" 1"))) << fmt.toStdString() << " exit status";
        EXPECT_TRUE(lines.contains(QStringLiteral("%1=old %1/old %1").arg(fmt))) << fmt.toStdString() << " old files";
        const QString err = QString::fromLocal8Bit(ReadAll(dir.filePath(QStringLiteral("err.") + fmt)));
        EXPECT_TRUE(err.contains(QLatin1String("No space left on device")))
            << fmt.toStdString() << ": " << err.toStdString();
        EXPECT_EQ(err.trimmed().count('\n'), 0) << err.toStdString();
    }
    QStringList expected{"filler"};
    for (const QString& fmt : formats) expected << "out." + fmt << "out0_0." + fmt;
    expected.sort();
    QStringList left = lines.value(int(formats.size()) * 2).split(' ', Qt::SkipEmptyParts);
    left.sort();
    EXPECT_EQ(left, expected);
}
#endif

}   // namespace

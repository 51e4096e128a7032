// The eval, format and pages commands of the bxr tool, run as a user runs them.
#include "TestPaths.h"
#include "ToolRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the tool on a small CSV file that is written anew for each test. The tests compare the
// status, the output and the error text of each run.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no command runs on a folder
        // or file that is not there.
        ASSERT_TRUE(m_dir.isValid());
        QFile csv(m_dir.filePath(QStringLiteral("orders.csv")));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        // The last record leaves Qty empty, which reads as Null; the tests use it to see how a
        // missing number behaves. The file is closed when csv goes out of scope, before a command
        // reads it.
        csv.write("Qty,Price,Name\n3,2.5,Smith\n4,10,Jones\n,1,Nobody\n");
    }

    static ToolRun Bxr(const QStringList& args) { return RunBxr(args); }

    // The part before the equals sign is the name that expressions use, as in [Orders.Qty].
    QString Orders() const { return QStringLiteral("Orders=csv:") + m_dir.filePath(QStringLiteral("orders.csv")); }

private:
    QTemporaryDir m_dir;
};

TEST_F(CliTest, EvalPrintsOneLinePerRecord)
{
    // 3 * 2.5 and 4 * 10 give the first two lines. The Null Qty of the third record makes the
    // product empty, but its line is still printed.
    EXPECT_EQ(Bxr({"eval", "[Orders.Qty] * [Orders.Price]", "--data", Orders()}).out, "7.5\n40\n\n");
    // A running sum: 3, then 3 + 4 = 7, and the Null adds nothing, so 7 again.
    EXPECT_EQ(Bxr({"eval", "Qty", "--data", Orders(), "--calc", "ctSum"}).out, "3\n7\n7\n");
    // Running means of 2.5, 10 and 1: 2.5, then 12.5 / 2 = 6.25, then 13.5 / 3 = 4.5, written with
    // the German decimal comma.
    EXPECT_EQ(Bxr({"eval", "Price", "--data", Orders(), "--calc", "ctAverage", "--format", "@N @ND2 @NR0.01 ",
                   "--locale", "de_DE"})
                  .out,
              "2,50\n6,25\n4,50\n");   // the mean of all values
    EXPECT_EQ(Bxr({"eval", "1 + 2 * 3"}).out, "7\n");
}

// A failing record prints an empty line; its message goes to stderr once.
TEST_F(CliTest, EvalWarnsOnceAboutAFailure)
{
    // The prices less one are 1.5, 9 and 0, so only the third record divides by zero. The status
    // stays 0 because a failing record does not fail the command.
    const ToolRun r = Bxr({"eval", "100 / (Price - 1)", "--data", Orders()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "66.6666666666667\n11.1111111111111\n\n");
    EXPECT_EQ(r.err, "warning: Division by zero\n");
}

// Whole numbers beyond 32 bits add and compare, from a CSV file and an SQLite column alike.
TEST_F(CliTest, WholeNumbersBeyond32BitsWorkFromCsvAndSql)
{
    // The fixture's folder is private to it, so this test makes its own.
    QTemporaryDir dir;
    QFile csv(dir.filePath(QStringLiteral("n.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("v\n3000000000\n-5000000000\n");
    csv.close();
    const QString db = dir.filePath(QStringLiteral("n.db"));
    {
        // The inner block destroys the query and the connection object before removeDatabase,
        // which Qt requires; otherwise it warns that the connection is still in use.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("big"));
        c.setDatabaseName(db);
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (v BIGINT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (3000000000), (-5000000000)")));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("big"));
    // Both values lie outside the signed 32-bit range, which ends at 2147483647, so a narrowing
    // anywhere on the way would show.
    for (const QString& source : {QStringLiteral("N=csv:") + csv.fileName(), QStringLiteral("N=sqlite:") + db + "?table=t"}) {
        EXPECT_EQ(Bxr({"eval", "N.v + 1", "--data", source}).out, "3000000001\n-4999999999\n") << source.toStdString();
        EXPECT_EQ(Bxr({"eval", "N.v > 2999999999", "--data", source}).out, "True\nFalse\n");
        EXPECT_EQ(Bxr({"eval", "N.v * 3", "--data", source}).out, "9000000000\n-15000000000\n");
    }
}

TEST_F(CliTest, ErrorsGiveTheirStatus)
{
    // An expression that does not parse gives status 1, while bad arguments such as an unknown
    // calculation or locale give 2.
    const ToolRun parse = Bxr({"eval", "Qty +", "--data", Orders()});
    EXPECT_EQ(parse.status, 1);
    EXPECT_TRUE(parse.err.contains("Expression expected but nothing found")) << parse.err.toStdString();
    EXPECT_EQ(Bxr({"eval", "1", "--calc", "ctMedian"}).status, 2);
    EXPECT_EQ(Bxr({"eval", "1", "--locale", "xx_nowhere"}).status, 2);
    // Page lists are arguments: a bad one is a usage error, as with --pages.
    EXPECT_EQ(Bxr({"pages", "99999999999"}).status, 2);
    EXPECT_EQ(Bxr({"pages", "xyz"}).status, 2);
    EXPECT_EQ(Bxr({"format", "1"}).status, 2);
}

TEST_F(CliTest, FormatAndPages)
{
    EXPECT_EQ(Bxr({"format", "1234.567", "@N @ND2 @NS, @NT. @NR0.01 "}).out, "1.234,57\n");
    // 45296 is the day number of 5 January 2024; the locale decides the order and the points.
    EXPECT_EQ(Bxr({"format", "45296", "@D @DS ", "--locale", "de_DE"}).out, "05.01.2024\n");
    EXPECT_EQ(Bxr({"pages", "1,3,5-7"}).out, "1\n3\n5\n6\n7\n");
    // A range without a start gives page 5 alone, not pages 1 to 5.
    EXPECT_EQ(Bxr({"pages", "-5"}).out, "5\n");
}

}   // namespace

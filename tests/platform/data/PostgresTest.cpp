// The SQL datasets on PostgreSQL through the QPSQL driver: the test starts a throwaway server
// on a free loopback port (as the postgres user when run as root) and stops it afterwards.
// Skipped with a message where no server can be started.

#include "DataFixtures.h"

#include "PostgresConnection.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Session.h"
#include "platform/data/SqlDataSet.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Bxr;

namespace {

using bxr_test::PostgresServer;

class Postgres : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new PostgresServer;
        whyNot = bxr_test::StartAsConnection(*server, QStringLiteral("pgtest"));
        if (!whyNot.isEmpty()) {
            return;
        }
        whyNot = server->Exec(
            {"CREATE TABLE items (id int4 PRIMARY KEY, code int2, big int8, name varchar(20), note text,"
             " price numeric(12,4), amount numeric(10,2), ratio float8, day date, at time, stamp timestamp,"
             " ok boolean, data bytea)",
             "CREATE INDEX items_by_name ON items (name DESC)",
             "INSERT INTO items VALUES (1, 7, 5000000000, 'Bolt', 'small', 12.3456, 2.50, 0.25, '2024-01-05',"
             " '06:15:00', '2024-01-05 13:30:00', true, '\\x0001ff'),"
             " (2, NULL, 3, 'Anchor', NULL, 99.9999, NULL, NULL, NULL, NULL, NULL, false, NULL),"
             " (3, -2, 4, 'Chain', 'x', 0, 1, 1.5, '1899-12-30', '23:59:59', '2000-02-29 00:00:00', NULL, '')"});
        if (!whyNot.isEmpty()) {
            whyNot = "setting up the table failed: " + whyNot;
        }
    }
    static void TearDownTestSuite()
    {
        TDatabase::Remove("pgtest");
        server->Stop();
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!whyNot.isEmpty()) {
            GTEST_SKIP() << whyNot.toStdString();
        }
    }
    static PostgresServer* server;
    static QString whyNot;
};

PostgresServer* Postgres::server = nullptr;
QString Postgres::whyNot;

TEST_F(Postgres, QueryMapsColumnTypesAndValues)
{
    TSqlQuery q;
    q.SetDatabaseName("pgtest");
    q.SetSQL("SELECT * FROM items ORDER BY id");
    q.Open();
    // The scale decides the numeric type: numeric(12,4) becomes ftCurrency, numeric(10,2) becomes
    // ftBCD with size 2. The note column declares no length; its expected size 5 is the length of
    // "small", its longest value.
    const struct {
        const char* field;
        TFieldType type;
        int size;
    } cases[] = {
        {"id", ftInteger, 0},  {"code", ftSmallint, 0},  {"big", ftLargeint, 0},   {"name", ftString, 20},
        {"note", ftString, 5}, {"price", ftCurrency, 0}, {"amount", ftBCD, 2},     {"ratio", ftFloat, 0},
        {"day", ftDate, 0},    {"at", ftTime, 0},        {"stamp", ftDateTime, 0}, {"ok", ftBoolean, 0},
        {"data", ftBlob, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(q.FieldByName(c.field)->DataType(), c.type) << c.field;
        EXPECT_EQ(q.FieldByName(c.field)->Size(), c.size) << c.field;
    }
    EXPECT_EQ(q.FieldByName("big")->Value().toInt64(), Q_INT64_C(5000000000));
    // Currency values count ten-thousandths: 12.3456 is 123456, and 2.50 below is 25000.
    EXPECT_EQ(q.FieldByName("price")->Value().toCurrency().scaled, 123456);
    EXPECT_EQ(q.FieldByName("amount")->Value().toCurrency().scaled, 25000);
    EXPECT_DOUBLE_EQ(q.FieldByName("day")->AsDateTime(), dayNumber(2024, 1, 5));
    // Times are fractions of a day, so 06:15 is 6.25 / 24.
    EXPECT_DOUBLE_EQ(q.FieldByName("at")->AsDateTime(), 6.25 / 24);
    EXPECT_DOUBLE_EQ(q.FieldByName("stamp")->AsDateTime(), dayNumber(2024, 1, 5) + 13.5 / 24);
    EXPECT_TRUE(q.FieldByName("ok")->AsBoolean());
    // The explicit length is needed because the bytes start with a zero, which would end a plain
    // literal.
    EXPECT_EQ(q.FieldByName("data")->AsBytes(), QByteArray("\x00\x01\xff", 3));
    q.Next();
    EXPECT_TRUE(q.FieldByName("code")->IsNull());
    EXPECT_TRUE(q.FieldByName("day")->IsNull());
    EXPECT_FALSE(q.FieldByName("ok")->AsBoolean());
    q.Next();
    // 1899-12-30 is day number 0, a real date that must not be confused with Null.
    EXPECT_DOUBLE_EQ(q.FieldByName("day")->AsDateTime(), 0.0);
    EXPECT_TRUE(q.FieldByName("ok")->IsNull());
    // An empty bytea is a value too and stays distinct from Null.
    EXPECT_FALSE(q.FieldByName("data")->IsNull());
}

// A query streams from a server-side cursor in batches of FetchRows, every row once and in order
// across the batches; a statement no cursor can run (SHOW) still runs, plainly.
TEST_F(Postgres, RowsComeFromAServerCursorInBatches)
{
    TSqlQuery q;
    q.SetDatabaseName("pgtest");
    q.SetFetchRows(4);
    q.SetSQL("SELECT n, 'row ' || n AS label FROM generate_series(1, 10) AS n ORDER BY n;");
    q.Open();
    QStringList labels;
    for (q.First(); !q.Eof(); q.Next()) {
        labels << q.FieldByName("label")->AsString();
    }
    QStringList expected;
    for (int n = 1; n <= 10; ++n) {
        expected << QStringLiteral("row %1").arg(n);
    }
    EXPECT_EQ(labels, expected);
    const QString log = server->Log();
    EXPECT_TRUE(log.contains(QRegularExpression("DECLARE bxr_rows_\\d+ NO SCROLL CURSOR FOR SELECT n,")))
        << log.right(2000).toStdString();
    EXPECT_GE(log.count(QRegularExpression("FETCH FORWARD 4 FROM bxr_rows_\\d+")), 3) << log.right(2000).toStdString();
    q.Close();

    TSqlQuery show;
    show.SetDatabaseName("pgtest");
    show.SetSQL("SHOW server_encoding");
    show.Open();
    EXPECT_EQ(show.Fields().value(0)->AsString(), "UTF8");
}

// Whether the test's own connection to the server is inside a transaction: a statement alone
// starts with its own.
bool InATransaction()
{
    QSqlQuery q(TDatabase::Connect("pgtest"));
    return !q.exec("SELECT now() = statement_timestamp()") || !q.next() || !q.value(0).toBool();
}

// Rows after the first batch arrive as the walk reaches them, the transaction staying open
// meanwhile; other data sets read through the same connection in the meantime, one of them
// failing, and the stream goes on to its last row; then the transaction ends. RecordCount
// reads the rest at once.
TEST_F(Postgres, AStreamGoesOnWhileOtherQueriesRunOnItsConnection)
{
    TSqlQuery q;
    q.SetDatabaseName("pgtest");
    q.SetFetchRows(10);
    q.SetSQL("SELECT n FROM generate_series(1, 95) AS n ORDER BY n");
    q.Open();
    EXPECT_TRUE(q.RowsPending());
    QList<int> seen;
    for (int i = 0; i < 15; ++i, q.Next()) {
        seen << q.FieldByName("n")->AsInteger();
    }
    EXPECT_TRUE(InATransaction());
    {
        TSqlQuery other;
        other.SetDatabaseName("pgtest");
        other.SetSQL("SELECT count(*) AS c FROM items");
        other.Open();
        EXPECT_EQ(other.FieldByName("c")->AsInteger(), 3);
        TSqlQuery bad;
        bad.SetDatabaseName("pgtest");
        bad.SetSQL("SELECT nosuch FROM items");
        EXPECT_THROW(bad.Open(), EDatabaseError);
        TSqlQuery bound;
        bound.SetDatabaseName("pgtest");
        bound.SetSQL("SELECT name FROM items WHERE id = :Id");
        bound.SetParamValue("Id", Variant(2));
        bound.Open();
        EXPECT_EQ(bound.FieldByName("name")->AsString(), "Anchor");
    }
    for (; !q.Eof(); q.Next()) {
        seen << q.FieldByName("n")->AsInteger();
    }
    QList<int> all;
    for (int n = 1; n <= 95; ++n) {
        all << n;
    }
    EXPECT_EQ(seen, all);
    EXPECT_FALSE(q.RowsPending());
    EXPECT_FALSE(InATransaction());

    q.Close();
    q.Open();
    EXPECT_TRUE(q.RowsPending());
    EXPECT_EQ(q.RecordCount(), 95);
    EXPECT_FALSE(q.RowsPending());
    q.Last();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 95);
    // A result shorter than a batch is read at Open, and holds nothing open.
    TSqlQuery small;
    small.SetDatabaseName("pgtest");
    small.SetFetchRows(10);
    small.SetSQL("SELECT n FROM generate_series(1, 9) AS n");
    small.Open();
    EXPECT_FALSE(small.RowsPending());
    EXPECT_FALSE(InATransaction());
}

// Closing a data set midway lets go of its cursor and transaction.
TEST_F(Postgres, ClosingAStreamMidwayEndsItsTransaction)
{
    TSqlQuery q;
    q.SetDatabaseName("pgtest");
    q.SetFetchRows(5);
    q.SetSQL("SELECT n FROM generate_series(1, 50) AS n");
    q.Open();
    q.Next();
    EXPECT_TRUE(InATransaction());
    q.Close();
    EXPECT_FALSE(InATransaction());
}

// While a designer is open (it keeps its data sets open), a query reads every row at Open and
// holds no transaction; afterwards queries stream again.
TEST_F(Postgres, AReadWholeScopeReadsEveryRowAtOpen)
{
    auto open = [](TSqlQuery& q) {
        q.SetDatabaseName("pgtest");
        q.SetFetchRows(10);
        q.SetSQL("SELECT n FROM generate_series(1, 95) AS n ORDER BY n");
        q.Open();
    };
    {
        const TSqlReadWholeScope scope;
        TSqlQuery q;
        open(q);
        EXPECT_FALSE(q.RowsPending());
        EXPECT_FALSE(InATransaction());
        q.Last();
        EXPECT_EQ(q.FieldByName("n")->AsInteger(), 95);
    }
    TSqlQuery q;
    open(q);
    EXPECT_TRUE(q.RowsPending());
}

TEST_F(Postgres, MovesBackAndKeepsBookmarksOnAForwardOnlyCursor)
{
    TSqlQuery q;
    q.SetDatabaseName("pgtest");
    q.SetSQL("SELECT name FROM items ORDER BY name");
    q.Open();
    // By name the rows are Anchor, Bolt, Chain, so the bookmark marks Chain, and it must still
    // lead there after moving back to the first row.
    q.Last();
    TBookmark last = q.GetBookmark();
    q.Prior();
    EXPECT_EQ(q.FieldByName("name")->AsString(), "Bolt");
    q.First();
    q.GotoBookmark(last);
    EXPECT_EQ(q.FieldByName("name")->AsString(), "Chain");
    EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(Postgres, TablesIndexesAndSessionLists)
{
    EXPECT_TRUE(Session().GetTableNames("pgtest").contains("items"));
    // PostgreSQL itself creates items_pkey for the primary key.
    EXPECT_EQ(Session().GetIndexNames("pgtest", "items"), QStringList({"items_by_name", "items_pkey"}));
    TSqlTable t;
    t.SetDatabaseName("pgtest");
    t.SetTableName("items");
    t.SetIndexName("items_by_name");
    t.Open();
    QStringList names;
    for (; !t.Eof(); t.Next()) {
        names << t.FieldByName("name")->AsString();
    }
    // The index is declared descending, so opening the table through it yields the names from
    // Chain down to Anchor.
    EXPECT_EQ(names, QStringList({"Chain", "Bolt", "Anchor"}));
    t.Close();
    // The quote in the name would close a quoted identifier early and let the rest run as a
    // statement; Open must fail and the table must still be listed.
    t.SetTableName("items\"; DROP TABLE items; --");
    EXPECT_THROW(t.Open(), EDatabaseError);
    EXPECT_TRUE(Session().GetTableNames("pgtest").contains("items"));
}

// A data source reads and never writes, through the data set and through a db: source alike:
// several statements, one that ends the read-only transaction, and one that writes are refused,
// and the session stays read-only for whatever runs after.
TEST_F(Postgres, AStatementCannotWriteNorEndTheReadOnlyTransaction)
{
    const char* hostile[] = {
        "SELECT 1; COMMIT; DELETE FROM items RETURNING *",
        "SELECT 1; COMMIT; DROP TABLE items",
        "SELECT 1; END; DELETE FROM items RETURNING *",
        "SELECT 'a\\'; COMMIT; DELETE FROM items RETURNING *; --'",
        "SELECT $$x$$; ROLLBACK; SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE; DELETE FROM items RETURNING id",
        "COMMIT",
        "SET default_transaction_read_only = off",
        "DELETE FROM items RETURNING id",
        "WITH gone AS (DELETE FROM items RETURNING id) SELECT * FROM gone",
    };
    for (const char* sql : hostile) {
        TSqlQuery q;
        q.SetDatabaseName("pgtest");
        q.SetSQL(sql);
        EXPECT_THROW(q.Open(), EDatabaseError) << sql;
        TComponent owner;
        EXPECT_THROW(CreateDataSource(QStringLiteral("db:pgtest?sql=") + QString::fromUtf8(sql), "Q", &owner),
                     EDatabaseError)
            << sql;
    }
    // The same connection still reads, and every row is there.
    TSqlQuery q;
    q.SetDatabaseName("pgtest");
    q.SetSQL("SELECT count(*) AS n FROM items; -- all of them");
    q.Open();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 3);
    QSqlQuery direct(TDatabase::Connect("pgtest"));
    EXPECT_FALSE(direct.exec("DELETE FROM items")) << "the session is not read-only";
    EXPECT_EQ(server->Exec({"SELECT 1 FROM items HAVING count(*) = 3"}), QString());
}

}   // namespace

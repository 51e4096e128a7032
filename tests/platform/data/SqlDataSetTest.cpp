// SQL datasets on SQLite: column type mapping, blobs, sorted queries, tables in index order,
// identifier quoting, errors; the session's lists and the command-line data sources.

#include "DataFixtures.h"

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/RowStore.h"
#include "platform/data/Session.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/SqlReader.h"
#include "platform/data/SqlStatement.h"
#include "platform/data/SqlTypes.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Bxr;

namespace {

// Checks how SQL data becomes typed dataset fields, from the mapping of a declared column type up
// to opening a dataset from a command-line source string. Most tests use a small SQLite file that
// the SqliteData fixture builds anew for each test, and read it through TSqlQuery, TSqlTable or
// the session. Opening is where names are resolved, statements are checked and failures surface as
// EDatabaseError, so many tests set properties first and then compare the outcome of Open.
// Connections registered with TDatabase::Define or loaded from settings live outside the fixture,
// and the tests that add them remove them again.
TEST(SqlTypeMapping, DeclaredTypesMapToFieldTypes)
{
    // What size means depends on the type: the length for strings, so VARCHAR(40) gives 40, and
    // the number of decimals for ftBCD, so NUMERIC(10, 2) gives 2. Four decimals map to
    // ftCurrency, while NUMERIC(30,10) falls back to ftFloat and NUMERIC(8), having no decimals,
    // to ftInteger. The last member marks text declared without a length, whose size 0 is not a
    // real limit.
    const struct {
        const char* declared;
        TFieldType type;
        int size;
        bool unsized;
    } cases[] = {
        {"INTEGER", ftInteger, 0, false},
        {"int", ftInteger, 0, false},
        {"SMALLINT", ftSmallint, 0, false},
        {"smallint unsigned", ftWord, 0, false},
        {"INT UNSIGNED", ftLargeint, 0, false},
        {"BIGINT", ftLargeint, 0, false},
        {"int8", ftLargeint, 0, false},
        {"REAL", ftFloat, 0, false},
        {"double precision", ftFloat, 0, false},
        {"CURRENCY", ftCurrency, 0, false},
        {"MONEY", ftCurrency, 0, false},
        {"DECIMAL(12,4)", ftCurrency, 0, false},
        {"NUMERIC(10, 2)", ftBCD, 2, false},
        {"NUMERIC(30,10)", ftFloat, 0, false},
        {"NUMERIC(8)", ftInteger, 0, false},
        {"DATE", ftDate, 0, false},
        {"TIME", ftTime, 0, false},
        {"DATETIME", ftDateTime, 0, false},
        {"timestamp with time zone", ftDateTime, 0, false},
        {"BOOLEAN", ftBoolean, 0, false},
        {"VARCHAR(40)", ftString, 40, false},
        {"character varying(8)", ftString, 8, false},
        {"CHAR(3)", ftFixedChar, 3, false},
        {"TEXT", ftString, 0, true},
        {"VARCHAR", ftString, 0, true},
        {"CLOB", ftMemo, 0, false},
        {"BLOB", ftBlob, 0, false},
        {"bytea", ftBlob, 0, false},
        {"UUID", ftGuid, 0, false},
        {"", ftUnknown, 0, false},
        {"WHATEVER(1,2,3)", ftUnknown, 0, false},
    };
    for (const auto& c : cases) {
        const TSqlColumnType t = FieldTypeFromDeclared(c.declared);
        EXPECT_EQ(t.type, c.type) << c.declared;
        EXPECT_EQ(t.size, c.size) << c.declared;
        EXPECT_EQ(t.unsizedText, c.unsized) << c.declared;
    }
}

// Googletest makes a new fixture object for each test, so each one has its own directory and file.
// A test may therefore add tables or attempt a delete without affecting the others.
class SqliteData : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.filePath("shop.db");
        // The length is given because the bytes contain zeros. Without it the array would end at
        // the first one, after 8 of the 16 bytes.
        QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        // The three rows differ on purpose. Row 1 holds ordinary values, row 2 holds values too
        // large for their declared types, and row 3 has an empty blob, which must stay distinct
        // from the NULL blob in row 2.
        makeSqliteFile(
            file,
            {
                "CREATE TABLE items(id INTEGER PRIMARY KEY, name VARCHAR(30), note TEXT, price CURRENCY,"
                " rate DECIMAL(5,2), weight DOUBLE, added DATE, stamp DATETIME, at TIME, ok BOOLEAN, pic BLOB,"
                " big INTEGER, qty SMALLINT, story TEXT)",
                "CREATE INDEX by_name ON items(name)",
                "CREATE INDEX by_price_desc ON items(price DESC, id)",
                "INSERT INTO items VALUES (1, 'Bolt', 'small', 0.1, 1.25, 0.5, '2024-01-05', '2024-01-05 13:30:00',"
                " '06:15:00', 1, X'" +
                    png.toHex() + "', 1, 7, NULL)",
                "INSERT INTO items VALUES (2, 'Anchor', NULL, 99.9999, 2, 12, '2023-11-30', '2023-11-30T00:00:00',"
                " NULL, 'false', NULL, 5000000000, 40000, '" +
                    QString(300, 'x') + "')",
                "INSERT INTO items VALUES (3, 'Chain', 'long', 20, NULL, 3.5, NULL, NULL, '23:59:59', 0, X'', 3,"
                " NULL, NULL)",
            });
        pngBytes = png;
    }
    // Returns the query already open on its first row. An error in Open is not caught here, so it
    // fails the calling test; tests that expect an error use openError instead.
    std::unique_ptr<TSqlQuery> query(const QString& sql)
    {
        auto q = std::make_unique<TSqlQuery>();
        q->SetName("Q");
        q->SetDatabaseName(file);
        q->SetSQL(sql);
        q->Open();
        return q;
    }
    // Turns the outcome of Open into text, so that a test can compare the exact message. On
    // success the dataset is left open and the text is "no error"; exceptions of other types pass
    // through.
    QString openError(TDataSet& ds)
    {
        try {
            ds.Open();
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    }
    QTemporaryDir dir;
    QString file;
    QByteArray pngBytes;
};

TEST_F(SqliteData, ColumnsTakeTheirDeclaredTypes)
{
    auto q = query("SELECT * FROM items ORDER BY id");
    // The size of note comes from the data, since TEXT declares none: the longest value is
    // 'small', 5 characters, against 4 for 'long'. For rate the size is the 2 decimals of
    // DECIMAL(5,2).
    const struct {
        const char* field;
        TFieldType type;
        int size;
    } cases[] = {
        {"id", ftInteger, 0},  {"name", ftString, 30},
        {"note", ftString, 5}, {"price", ftCurrency, 0},
        {"rate", ftBCD, 2},    {"weight", ftFloat, 0},
        {"added", ftDate, 0},  {"stamp", ftDateTime, 0},
        {"at", ftTime, 0},     {"ok", ftBoolean, 0},
        {"pic", ftBlob, 0},    {"big", ftLargeint, 0},   // declared INTEGER, but a value needs 64 bits
        {"qty", ftInteger, 0},   // declared SMALLINT, but 40000 does not fit
        {"story", ftMemo, 0},   // TEXT with a value longer than a string field holds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(q->FieldByName(c.field)->DataType(), c.type) << c.field;
        EXPECT_EQ(q->FieldByName(c.field)->Size(), c.size) << c.field;
    }
}

TEST_F(SqliteData, ValuesConvertExactly)
{
    auto q = query("SELECT * FROM items ORDER BY id");
    // The scaled value is the amount times 10000 held as an integer, so 0.1 must be exactly 1000
    // and 1.25 exactly 12500. Comparing integers shows a rounding error that a floating point
    // comparison could hide.
    EXPECT_EQ(q->FieldByName("price")->Value().toCurrency().scaled, 1000);
    EXPECT_EQ(q->FieldByName("rate")->Value().toCurrency().scaled, 12500);
    EXPECT_DOUBLE_EQ(q->FieldByName("added")->AsDateTime(), dayNumber(2024, 1, 5));
    // Times are fractions of a day: 13:30 adds 13.5 / 24 to the day number. A TIME column has the
    // fraction alone, so 06:15 reads as 6.25 / 24.
    EXPECT_DOUBLE_EQ(q->FieldByName("stamp")->AsDateTime(), dayNumber(2024, 1, 5) + 13.5 / 24);
    EXPECT_DOUBLE_EQ(q->FieldByName("at")->AsDateTime(), 6.25 / 24);
    EXPECT_TRUE(q->FieldByName("ok")->AsBoolean());
    q->Next();
    EXPECT_EQ(q->FieldByName("price")->Value().toCurrency().scaled, 999999);
    EXPECT_FALSE(q->FieldByName("ok")->AsBoolean()) << "'false' text in a Boolean column";
    EXPECT_EQ(q->FieldByName("big")->Value().type(), VarType::Int64);
    EXPECT_EQ(q->FieldByName("big")->Value().toInt64(), Q_INT64_C(5000000000));
    EXPECT_EQ(q->FieldByName("qty")->AsInteger(), 40000);
    EXPECT_EQ(q->FieldByName("story")->AsString().size(), 300);
    EXPECT_TRUE(q->FieldByName("note")->IsNull());
    EXPECT_TRUE(q->FieldByName("at")->IsNull());
}

TEST_F(SqliteData, BlobsReadAsBytes)
{
    auto q = query("SELECT id, pic FROM items ORDER BY id");
    // The field pointer is fetched once and follows the cursor, so each Next() below changes what
    // it reads.
    TField* pic = q->FieldByName("pic");
    EXPECT_TRUE(pic->IsBlob());
    EXPECT_EQ(pic->AsBytes(), pngBytes);
    q->Next();
    EXPECT_TRUE(pic->IsNull());
    EXPECT_TRUE(pic->AsBytes().isEmpty());
    q->Next();
    // Both the NULL blob and X'' give an empty byte array, so IsNull() is the only way to tell
    // them apart.
    EXPECT_FALSE(pic->IsNull()) << "an empty blob is not Null";
    EXPECT_TRUE(pic->AsBytes().isEmpty());
}

TEST_F(SqliteData, ExpressionColumnsAreTypedByTheirFirstValue)
{
    // These columns have no declared type, so the type has to come from the rows. The longest
    // shout is 'Anchor!', hence size 7; blank never has a value and ends up as a string; mixed
    // yields NULL, 3 and 2.5 in that order, so its first row decides nothing.
    auto q = query("SELECT id * 2 AS twice, name || '!' AS shout, weight / 2 AS half, NULL AS blank,"
                   " CASE WHEN id = 1 THEN NULL WHEN id = 2 THEN 3 ELSE 2.5 END AS mixed FROM items ORDER BY id");
    EXPECT_EQ(q->FieldByName("twice")->DataType(), ftInteger);
    EXPECT_EQ(q->FieldByName("shout")->DataType(), ftString);
    EXPECT_EQ(q->FieldByName("shout")->Size(), 7);
    EXPECT_EQ(q->FieldByName("half")->DataType(), ftFloat);
    EXPECT_EQ(q->FieldByName("blank")->DataType(), ftString);
    // A real after whole numbers makes the column floating point without losing the numbers.
    EXPECT_EQ(q->FieldByName("mixed")->DataType(), ftFloat);
    q->Next();
    EXPECT_DOUBLE_EQ(q->FieldByName("mixed")->AsFloat(), 3.0);
    q->Next();
    EXPECT_DOUBLE_EQ(q->FieldByName("mixed")->AsFloat(), 2.5);
}

TEST_F(SqliteData, BookmarksHoldAcrossASortedQuery)
{
    auto q = query("SELECT name FROM items ORDER BY name DESC");
    QStringList names;
    QList<TBookmark> marks;
    for (; !q->Eof(); q->Next()) {
        names << q->FieldByName("name")->AsString();
        marks << q->GetBookmark();
    }
    EXPECT_EQ(names, QStringList({"Chain", "Bolt", "Anchor"}));
    // The jumps go to the last, first and middle rows, so neither a plain step forward nor a step
    // back could pass. RecNo() counts from 1, hence i + 1.
    for (int i : {2, 0, 1}) {
        q->GotoBookmark(marks[i]);
        EXPECT_EQ(q->FieldByName("name")->AsString(), names[i]);
        EXPECT_EQ(q->RecNo(), i + 1);
    }
}

TEST_F(SqliteData, TableFollowsItsIndex)
{
    TSqlTable t;
    t.SetDatabaseName(file);
    // The table was created as items. The name is matched without regard to case, and the error at
    // the end of this test shows the name as the database spells it.
    t.SetTableName("ITEMS");
    EXPECT_EQ(t.IndexNames(), QStringList({"by_name", "by_price_desc", "PRIMARY"}));
    // Each index gives a different order of ids. By name it is Anchor, Bolt, Chain, so 2, 1, 3; by
    // falling price it is 99.9999, 20, 0.1, so 2, 3, 1. PRIMARY stands for the primary key, which
    // has no CREATE INDEX of its own.
    const struct {
        const char* index;
        QList<int> ids;
    } cases[] = {
        {"by_name", {2, 1, 3}},
        {"BY_PRICE_DESC", {2, 3, 1}},
        {"PRIMARY", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        t.SetIndexName(c.index);
        t.Open();
        QList<int> ids;
        for (; !t.Eof(); t.Next()) {
            ids << t.FieldByName("id")->AsInteger();
        }
        EXPECT_EQ(ids, c.ids) << c.index;
        // Closing ends the pass, so the next index name is set on a closed table and the following
        // Open reads the rows in the new order.
        t.Close();
    }
    t.SetIndexName("nope");
    EXPECT_EQ(openError(t), "Index 'nope' not found for table 'items'");
}

TEST_F(SqliteData, TableNamesAreQuotedNeverPasted)
{
    // A table whose name is SQL: reachable by its name, and nothing else runs.
    const QString evil = "x\"; DROP TABLE items; --";
    // This adds a table to the file that SetUp built; items stays in place. Inside a quoted SQL
    // identifier a doubled quote stands for one quote, so the table created here has exactly the
    // name held in evil.
    makeSqliteFile(file,
                   {"CREATE TABLE \"x\"\"; DROP TABLE items; --\"(v INTEGER)",
                    "INSERT INTO \"x\"\"; DROP TABLE items; --\" VALUES (42)"});
    TSqlTable t;
    t.SetDatabaseName(file);
    t.SetTableName(evil);
    t.Open();
    EXPECT_EQ(t.FieldByName("v")->AsInteger(), 42);
    t.Close();
    // SQLite itself would read [items] and "items" as quoted forms of items. Here the brackets and
    // quotes are part of the name, so no such table is found.
    for (const QString& name : {QString("items; DELETE FROM items"), QString("[items]"), QString("\"items\"")}) {
        t.SetTableName(name);
        EXPECT_EQ(openError(t), "Table '" + name + "' does not exist in database '" + file + "'");
    }
    // The table still exists with its three rows, so neither the DROP nor the DELETE inside the
    // names was run.
    EXPECT_EQ(query("SELECT count(*) AS n FROM items")->FieldByName("n")->AsInteger(), 3);
}

TEST_F(SqliteData, SourcesAreOpenedReadOnly)
{
    TSqlQuery q;
    q.SetDatabaseName(file);
    q.SetSQL("DELETE FROM items");
    EXPECT_NE(openError(q), "no error");
    EXPECT_EQ(query("SELECT count(*) AS n FROM items")->FieldByName("n")->AsInteger(), 3);
}

TEST_F(SqliteData, DriverReaderAgreesWithTheSqliteReader)
{
    // The QVariant path serves every other driver; on the same rows it must type and read alike.
    const QString sql = "SELECT *, id * 1.5 AS calc, name || '' AS expr FROM items ORDER BY id";
    auto q = query(sql);
    TRowStore viaDriver;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader-compare");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery raw(db);
        // Forward-only mode has to be set before exec() to take effect for that query.
        raw.setForwardOnly(true);
        ASSERT_TRUE(raw.exec(sql));
        ReadQueryIntoStore(raw, viaDriver, "compare");
    }
    QSqlDatabase::removeDatabase("reader-compare");
    ASSERT_EQ(viaDriver.ColumnCount(), q->FieldCount());
    ASSERT_EQ(viaDriver.RowCount(), q->RecordCount());
    for (int c = 0; c < q->FieldCount(); ++c) {
        TField* f = q->Fields().at(c);
        // Through the driver SQLite reports only integer, real, text and blob column types.
        if (QStringList({"id", "big", "weight", "pic", "calc", "expr", "name"}).contains(f->FieldName())) {
            EXPECT_EQ(viaDriver.ColumnType(c), f->DataType()) << f->FieldName().toStdString();
        }
        int row = 0;
        for (q->First(); !q->Eof(); q->Next(), ++row) {
            // Null must agree for every column, whatever its type. Values are compared only where
            // both paths chose the same type, because a date kept as text by the driver cannot
            // equal a date field.
            EXPECT_EQ(viaDriver.IsNull(c, row), f->IsNull()) << f->FieldName().toStdString() << row;
            if (!f->IsBlob() && !f->IsNull() && viaDriver.ColumnType(c) == f->DataType()) {
                EXPECT_EQ(viaDriver.Value(c, row), f->Value()) << f->FieldName().toStdString() << row;
            }
        }
        q->First();
    }
    // Counting from 0, pic is column 10 of the table and row 0 is the item with id 1. Blobs are
    // left out of the value comparison above, so their bytes are checked here.
    EXPECT_EQ(viaDriver.Bytes(10, 0), pngBytes);
}

TEST_F(SqliteData, ErrorsAreClear)
{
    TSqlQuery q;
    q.SetName("Orders");
    // A query that has a name puts it in front of its errors, so a report with several queries
    // shows which one failed. The unnamed table further down gives the same message without a
    // prefix.
    EXPECT_EQ(openError(q), "Orders: No database name given");
    q.SetDatabaseName(dir.filePath("missing.db"));
    q.SetSQL("SELECT 1");
    EXPECT_EQ(openError(q),
              "Orders: Database '" + dir.filePath("missing.db") +
                  "' not found: no connection of that name is defined or open in the program and no such SQLite file "
                  "exists");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db"))) << "no file is created";
    q.SetDatabaseName(file);
    q.SetSQL("SELEKT 1");
    EXPECT_TRUE(openError(q).startsWith("Orders: ")) << openError(q).toStdString();
    const QString garbage = dir.filePath("garbage.db");
    // This file exists but does not begin with the SQLite header, so it must be reported
    // differently from the missing file above.
    writeFile(garbage, QByteArray(4096, '\x5a'));
    q.SetDatabaseName(garbage);
    q.SetSQL("SELECT * FROM t");
    EXPECT_EQ(openError(q), "Orders: Cannot open database '" + garbage + "': the file is not an SQLite database");
    TSqlTable t;
    t.SetDatabaseName(garbage);
    t.SetTableName("customers");
    EXPECT_EQ(openError(t), "Cannot open database '" + garbage + "': the file is not an SQLite database");
    q.SetDatabaseName(file);
    q.SetSQL("SELECT 1; DELETE FROM items");
    EXPECT_EQ(openError(q), "Orders: only one statement may be given");
    // A semicolon at the end starts no second statement, so this query opens, unlike the one
    // before it.
    q.SetSQL("SELECT name FROM items;");
    q.Open();
    // The query is open now, and its statement and database name cannot be changed in that state.
    EXPECT_THROW(q.SetSQL("SELECT 2"), EDatabaseError);
    EXPECT_THROW(q.SetDatabaseName("x"), EDatabaseError);
}

// A connection defined with the SQLite driver reads its file as a named file is read: the
// file is opened read-only, so a statement that writes changes nothing.
TEST_F(SqliteData, ADefinedSqliteConnectionIsOpenedReadOnlyToo)
{
    TDatabaseParams p;
    p.DatabaseName = file;
    TDatabase::Define("Writable", p);
    const QDateTime before = QFileInfo(file).lastModified();
    // RETURNING makes a writing statement produce rows, so it cannot be told from a SELECT by
    // whether it has result columns.
    for (const char* sql : {"DELETE FROM items RETURNING id", "UPDATE items SET name = 'x' RETURNING id"}) {
        TSqlQuery q;
        q.SetDatabaseName("Writable");
        q.SetSQL(sql);
        EXPECT_NE(openError(q), "no error") << sql;
    }
    TDatabase::Remove("Writable");
    // One count covers both statements: a delete would lower it, and an update would leave no row
    // whose name differs from 'x'.
    EXPECT_EQ(query("SELECT count(*) AS n FROM items WHERE name <> 'x'")->FieldByName("n")->AsInteger(), 3);
    EXPECT_EQ(QFileInfo(file).lastModified(), before);
}

// The statement check reads SQL text as each server splits it: a semicolon inside a string,
// identifier, comment or dollar quote ends nothing; one outside does.
TEST(SqlStatementCheck, CountsStatementsAsTheServerSplitsThem)
{
    using D = TSqlDialect;
    const struct {
        const char* sql;
        D dialect;
        int statements;
        bool unterminated;
    } cases[] = {
        {"SELECT 1", D::PostgreSQL, 1, false},
        {"SELECT 1;  -- done\n", D::PostgreSQL, 1, false},
        {"SELECT 1; COMMIT; DELETE FROM t RETURNING *", D::PostgreSQL, 3, false},
        {"SELECT ';' AS a, \"x;y\" FROM t /* ; */", D::PostgreSQL, 1, false},
        {"SELECT 'it''s'; DROP TABLE t", D::PostgreSQL, 2, false},
        // No backslash escapes in a plain PostgreSQL string: 'a\' ends there.
        {"SELECT 'a\\'; DELETE FROM t; --'", D::PostgreSQL, 2, false},
        {"SELECT E'a\\'; DELETE FROM t; --'", D::PostgreSQL, 1, false},
        {"SELECT E'a\\''; DELETE FROM t", D::PostgreSQL, 2, false},
        {"SELECT $$;$$, $tag$ $$ ; $tag$; DROP TABLE t", D::PostgreSQL, 2, false},
        {"SELECT $1; DROP TABLE t", D::PostgreSQL, 2, false},
        {"SELECT 1 /* nested /* ; */ still ; */", D::PostgreSQL, 1, false},
        {"SELECT 5 # 3; DELETE FROM t", D::PostgreSQL, 2, false},   // # is an operator there
        {"SELECT 'open", D::PostgreSQL, 1, true},
        {"SELECT 1 /* ; ", D::PostgreSQL, 1, true},
        // MySQL: comments do not nest, # is a comment, and backslashes may or may not escape.
        {"SELECT 1 /* /* */ ; DELETE FROM t */", D::MySQL, 2, false},
        {"SELECT 5 # 3; DELETE FROM t", D::MySQL, 1, false},
        {"SELECT 'x\\'' ; DELETE FROM t -- '", D::MySQL, 2, false},
        {"SELECT `a;b` FROM t", D::MySQL, 1, false},
        {"SELECT 1 /*!; DELETE FROM t */", D::MySQL, 2, false},
        {"SELECT ';' FROM t;", D::Other, 2, false},   // quoting unknown: every inner ; counts
        {"SELECT a FROM t;", D::Other, 1, false},
        {"  ; -- nothing", D::PostgreSQL, 0, false},
    };
    for (const auto& c : cases) {
        const TSqlText text = ScanSqlText(QString::fromUtf8(c.sql), c.dialect);
        EXPECT_EQ(text.Statements, c.statements) << c.sql;
        EXPECT_EQ(text.Unterminated, c.unterminated) << c.sql;
    }
    // An empty result means the statement is accepted; otherwise the text says why not. Being a
    // single statement is not enough, as COMMIT and DELETE ... RETURNING are refused on their own,
    // and two harmless SELECTs are refused for being two.
    EXPECT_TRUE(WhyNotOneReadingStatement("WITH x AS (SELECT 1) SELECT * FROM x;", D::PostgreSQL).isEmpty());
    EXPECT_TRUE(WhyNotOneReadingStatement("(SELECT 1) UNION (SELECT 2)", D::PostgreSQL).isEmpty());
    for (const char* refused : {"COMMIT", "END", "ROLLBACK", "SET default_transaction_read_only = off",
                                "DELETE FROM t RETURNING *", "SELECT 1; SELECT 2", "SELECT 'open", ""})
        EXPECT_FALSE(WhyNotOneReadingStatement(QString::fromUtf8(refused), D::PostgreSQL).isEmpty()) << refused;
}

TEST_F(SqliteData, ADefinedConnectionIsFoundByName)
{
    TDatabaseParams p;
    p.DatabaseName = file;
    TDatabase::Define("Shop", p);
    auto q = std::make_unique<TSqlQuery>();
    q->SetDatabaseName("SHOP");
    q->SetSQL("SELECT name FROM items WHERE id = 3");
    q->Open();
    EXPECT_EQ(q->FieldByName("name")->AsString(), "Chain");
    q->Close();
    TDatabase::Remove("Shop");
    // The query keeps the name SHOP, but the name is looked up again on this Open and no longer
    // leads to a connection.
    EXPECT_THROW(q->Open(), EDatabaseError);
}

TEST_F(SqliteData, SettingsDefineConnectionsWithoutClearPasswords)
{
    QSettings settings(dir.filePath("bxr.ini"), QSettings::IniFormat);
    settings.setValue("Databases/Sales/Driver", "QSQLITE");
    settings.setValue("Databases/Sales/Database", file);
    settings.setValue("Databases/Remote/Driver", "QPSQL");
    settings.setValue("Databases/Remote/Host", "127.0.0.1");
    settings.setValue("Databases/Remote/Password", "secret");
    // The connection points at the local machine on a port where no server is expected, so
    // connecting fails without needing a network. That failure is wanted: it produces the message
    // that must not contain the password.
    settings.setValue("Databases/Remote/Port", 1);
    // The result is the number of connections defined. Loading does not connect to them, so Remote
    // counts although it cannot be opened.
    EXPECT_EQ(TDatabase::LoadFromSettings(settings), 2);
    EXPECT_TRUE(TDatabase::IsDefined("sales"));
    EXPECT_EQ(Session().GetTableNames("Sales"), QStringList({"items"}));
    try {
        TDatabase::Connect("Remote");
        FAIL() << "nothing listens on port 1";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot open database 'Remote': ")) << e.what();
        EXPECT_FALSE(e.message().contains("secret"));
    }
    TDatabase::Remove("Sales");
    TDatabase::Remove("Remote");
}

// The settings file as a person writes it from the help: one section per connection.
TEST_F(SqliteData, SettingsFileWithASectionPerConnection)
{
    const QString ini = dir.filePath("hand.conf");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QSettings itself would write these keys under a [Databases] section as Sales\Driver and
    // Sales\Database. The file is therefore written by hand, to cover the form with the slash in
    // the section name.
    f.write("[Databases/Sales]\nDriver=QSQLITE\nDatabase=" + file.toUtf8() + "\n");
    // Closing flushes the text to disk before QSettings reads the same path.
    f.close();
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(TDatabase::LoadFromSettings(settings), 1);
    EXPECT_TRUE(TDatabase::IsDefined("sales"));
    EXPECT_EQ(Session().GetTableNames("Sales"), QStringList({"items"}));
    TDatabase::Remove("Sales");
}

TEST_F(SqliteData, SessionListsDatabasesTablesIndexesAndFields)
{
    Session().AddDatabaseFile(file);
    EXPECT_TRUE(Session().GetDatabaseNames().contains(file));
    EXPECT_EQ(Session().GetTableNames(file), QStringList({"items"}));
    EXPECT_EQ(Session().GetIndexNames(file, "items"), QStringList({"by_name", "by_price_desc", "PRIMARY"}));
    // Only the first three fields are compared, which is enough to show that they come in the
    // order of the table's declaration. The table name again matches in a different case.
    EXPECT_EQ(Session().GetFieldNames(file, "Items").mid(0, 3), QStringList({"id", "name", "note"}));
    EXPECT_THROW(Session().GetFieldNames(file, "nope"), EDatabaseError);
}

TEST_F(SqliteData, CommandLineSources)
{
    const QString csv = dir.filePath("a.csv");
    writeFile(csv, "k,v\n1,one\n");
    TComponent owner;
    // A source is a kind, a colon and a file, followed for SQLite by ?sql= or ?table=. The SQL is
    // written as it is, with its spaces and the % of the LIKE pattern unescaped.
    const struct {
        QString source;
        const char* field;
        const char* value;
    } good[] = {
        {"sqlite:" + file + "?sql=SELECT name FROM items WHERE name LIKE 'B%'", "name", "Bolt"},
        {"sqlite:" + file + "?table=items", "name", "Bolt"},
        {"csv:" + csv, "v", "one"},
    };
    for (const auto& c : good) {
        TDataSet* ds = CreateDataSource(c.source, "Data", &owner);
        EXPECT_TRUE(ds->Active());
        EXPECT_EQ(ds->Name(), "Data");
        EXPECT_EQ(ds->Owner(), &owner);
        EXPECT_EQ(ds->FieldByName(c.field)->AsString(), c.value) << c.source.toStdString();
        // Deleting the dataset also takes it out of its owner, so the next source can use the name
        // Data again and the count at the end of the test can be 0.
        delete ds;
    }
    // The messages have two forms. Text that cannot be understood gives "Bad data source", with
    // blank SQL treated as none at all; a well-formed source that fails to open gives "Data
    // source" followed by the dataset's own error.
    const struct {
        QString source;
        QString message;
    } bad[] = {
        {"mysql:x",
         "Bad data source 'mysql:x': expected sqlite:FILE?sql=..., sqlite:FILE?table=NAME, csv:FILE, "
         "json:FILE?path=..., xml:FILE?path=... or db:CONNECTION?sql=..."},
        {"sqlite:" + file,
         "Bad data source 'sqlite:" + file + "': expected sqlite:FILE?sql=SELECT ... or sqlite:FILE?table=NAME"},
        {"sqlite:?table=items", "Bad data source 'sqlite:?table=items': no database file given"},
        {"sqlite:" + file + "?sql= ", "Bad data source 'sqlite:" + file + "?sql= ': no SQL statement given"},
        {"csv:", "Bad data source 'csv:': no file given"},
        {"sqlite:" + file + "?table=nope",
         "Data source 'sqlite:" + file + "?table=nope': Table 'nope' does not exist in database '" + file + "'"},
    };
    for (const auto& c : bad) {
        try {
            CreateDataSource(c.source, "Data", &owner);
            ADD_FAILURE() << "no error for " << c.source.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The source itself is good here and only the component name is invalid, since it contains
    // spaces. This failure too must leave nothing in the owner.
    EXPECT_THROW(CreateDataSource("csv:" + csv, "not a name", &owner), EDatabaseError);
    EXPECT_EQ(owner.ComponentCount(), 0) << "failed sources leave nothing behind";
}

}   // namespace

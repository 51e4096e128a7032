// The sample sales database: it builds from its SQL text, and its columns read with the
// field types and values that the example reports rely on.

#include "DataFixtures.h"

#include "TestPaths.h"
#include "platform/data/SqlDataSet.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Bxr;

namespace {

// Runs the sqlite3 command-line tool to turn the SQL script into a fresh database in a temporary
// directory for each test, then inspects the result through TSqlQuery. The fixture's query() hands
// out datasets that are already open on that file, so a test goes straight to counts, field types
// or a walk of the cursor. Each test depends on SetUp having finished: a missing tool skips the
// test, and a failed build stops it before its body runs.
class SampleData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
        if (sqlite3.isEmpty()) {
            GTEST_SKIP() << "sqlite3 is not installed";
        }
        db = dir.filePath("sales.db");
        QProcess p;
        // With -bail the tool stops at the first SQL error and exits non-zero, so a half-built
        // database fails the exit code check below instead of showing up later as wrong counts.
        p.start(sqlite3, {"-bail", db, ".read " + sourcePath("examples/data/sales.sql")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    std::unique_ptr<TSqlQuery> query(const QString& sql)
    {
        auto q = std::make_unique<TSqlQuery>();
        q->SetDatabaseName(db);
        q->SetSQL(sql);
        q->Open();
        return q;
    }
    QTemporaryDir dir;
    QString db;
};

TEST_F(SampleData, HasEnoughRowsForPagesAndGroups)
{
    const struct {
        const char* table;
        int rows;
    } cases[] = {
        {"customers", 12},
        {"products", 20},
        {"orders", 150},
        {"order_lines", 600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(query(QString("SELECT * FROM ") + c.table)->RecordCount(), c.rows) << c.table;
    }
    EXPECT_EQ(query("SELECT o.id FROM orders o WHERE NOT EXISTS (SELECT 1 FROM order_lines l WHERE l.order_id = o.id)")
                  ->RecordCount(),
              0)
        << "every order has lines";
    EXPECT_GE(query("SELECT DISTINCT category FROM products")->RecordCount(), 4);
}

TEST_F(SampleData, ColumnsCarryEveryKindOfValue)
{
    auto q = query("SELECT c.name, c.customer_since, c.credit_limit, c.vip, c.notes, o.order_date, o.shipped_at,"
                   " o.freight, p.weight_kg, l.quantity, l.discount, p.picture"
                   " FROM order_lines l JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id"
                   " JOIN products p ON p.id = l.product_id ORDER BY o.id, l.line_no");
    // The join gives one row per order line, which puts columns of all four tables into one
    // dataset. Types belong to the column, so they are checked once, before the cursor moves.
    const struct {
        const char* field;
        TFieldType type;
    } cases[] = {
        {"name", ftString},     {"customer_since", ftDate}, {"credit_limit", ftCurrency}, {"vip", ftBoolean},
        {"notes", ftString},    {"order_date", ftDate},     {"shipped_at", ftDateTime},   {"freight", ftCurrency},
        {"weight_kg", ftFloat}, {"quantity", ftInteger},    {"discount", ftFloat},        {"picture", ftBlob},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(q->FieldByName(c.field)->DataType(), c.type) << c.field;
    }
    int nullShipped = 0, nullNotes = 0;
    for (; !q->Eof(); q->Next()) {
        nullShipped += q->FieldByName("shipped_at")->IsNull();
        nullNotes += q->FieldByName("notes")->IsNull();
    }
    EXPECT_GT(nullShipped, 0);
    EXPECT_GT(nullNotes, 0);
}

TEST_F(SampleData, ProductPicturesArePngImages)
{
    auto q = query("SELECT id, picture FROM products ORDER BY id");
    int pictures = 0;
    for (; !q->Eof(); q->Next()) {
        const QByteArray bytes = q->FieldByName("picture")->AsBytes();
        // A product without a picture is passed over and not counted. Bytes that fail to decode
        // are still counted, but give a null image of size 0 by 0, which the size check reports.
        if (bytes.isEmpty()) {
            continue;
        }
        const QImage image = QImage::fromData(bytes, "PNG");
        EXPECT_EQ(image.size(), QSize(16, 16)) << "product " << q->FieldByName("id")->AsInteger();
        ++pictures;
    }
    // Of the 20 products one has no picture, which keeps the empty case in the data.
    EXPECT_EQ(pictures, 19);
}

}   // namespace

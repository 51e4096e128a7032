// The data routes of a Qt host program: its item model, its own open connection and a query it
// ran each give the invoice sample the same pages as the data set stored in the report.
#include "TestPaths.h"
#include "output/ExportFilters.h"
#include "platform/data/ModelDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "report/Report.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Renders the invoice sample to text from different row sources and compares each result with the
// text from the report's stored data set. storedText makes the reference, renderText takes a
// report through Prepare and a text export, and expectSameText shows the first line that differs.
// The SQL here feeds two routes: one test copies its rows into an item model, another hands over
// the executed query itself. The HostConnection tests run on an in-memory copy of the sample
// database, found by its connection name. Two smaller tests check how headers, types, nulls and
// later changes of a model reach its data set.
const char* const linesSql =
    "SELECT o.id AS order_id, 'Order ' || o.id AS order_title, o.order_date, c.name AS customer, c.city,"
    " c.country, p.name AS product, l.quantity, l.unit_price, l.discount,"
    " round(l.quantity * l.unit_price * (1 - l.discount), 2) AS amount"
    " FROM order_lines l JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id"
    " JOIN products p ON p.id = l.product_id ORDER BY o.id, l.line_no";

QString invoiceFile()
{
    return binaryPath("examples/reports/invoice.bxr");
}

// The prepared report's pages as text.
QByteArray renderText(TBxReport& report)
{
    report.Prepare();
    // The folder is deleted when dir goes out of scope, so the file has to be read before the
    // function returns; f is declared later and therefore closed first.
    QTemporaryDir dir;
    QStringList pages;
    for (int p = 1; p <= report.GetNumPages(); ++p) pages << QString::number(p);
    const QString file = dir.filePath("out.txt");
    ExportTo(&report, file, false, pages, &TBxrExportToText::staticMetaObject);
    QFile f(file);
    // A failed open does not stop the function, as ASSERT needs a void function; readAll then
    // returns an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Equal texts, or the first line where they part.
void expectSameText(const QByteArray& got, const QByteArray& want)
{
    if (got == want) return;
    const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QByteArray x = a.value(i), y = b.value(i);
        if (x != y) {
            ADD_FAILURE() << "line " << i + 1 << ":\n  got:  " << x.toStdString() << "\n  want: " << y.toStdString();
            // One inserted line would shift the ones after it, so only the first difference is
            // reported.
            return;
        }
    }
}

QByteArray storedText()
{
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(invoiceFile());
    return renderText(*report);
}

// The sample database copied into an in-memory SQLite connection of the host's own.
class HostConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostconn"));
        // SQLite ties a :memory: database to its connection: a second connection, even with the
        // same settings, would see no tables, and closing this one drops the data.
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // ATTACH puts the file's tables beside the in-memory ones on one connection, so plain SQL
        // can copy between them.
        ASSERT_TRUE(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS sample").arg(binaryPath("examples/data/sales.db"))))
            << q.lastError().text().toStdString();
        // The tables made by their own statements, so that the declared types (DATE) stay.
        QStringList tables, creates;
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name, sql FROM sample.sqlite_master WHERE type = 'table'")));
        // Both lists are filled before anything is created, because running another statement on q
        // would discard the result being walked.
        while (q.next()) {
            tables << q.value(0).toString();
            creates << q.value(1).toString();
        }
        // With an empty list the copy loop would do nothing and the tests would start on a
        // database without tables.
        ASSERT_FALSE(tables.isEmpty());
        for (int t = 0; t < tables.size(); ++t) {
            ASSERT_TRUE(q.exec(creates[t])) << q.lastError().text().toStdString();
            // The one arg fills both places: for orders it reads INSERT INTO main.orders SELECT *
            // FROM sample.orders. The schema names are needed because both databases now have a
            // table of that name.
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM sample.%1").arg(tables[t])));
        }
        // SQLite refuses to detach a database while a statement is still active, so the query is
        // released first.
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("DETACH DATABASE sample"))) << q.lastError().text().toStdString();
    }
    void TearDown() override
    {
        // Passing false fetches the connection without opening it. The handle is a temporary that
        // is gone before removeDatabase, which warns about connections still in use.
        QSqlDatabase::database(QStringLiteral("hostconn"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("hostconn"));
    }
    // Looked up by name on each call; a handle kept as a member would still be alive when TearDown
    // removes the connection.
    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("hostconn")); }
};

}   // namespace

TEST(HostData, AnItemModelWithDatesPrintsAsTheStoredDataSet)
{
    // What a host holds: a QStandardItemModel, dates as QDate, numbers as numbers.
    QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("modelsource"));
    file.setDatabaseName(binaryPath("examples/data/sales.db"));
    ASSERT_TRUE(file.open());
    QStandardItemModel model;
    {
        // The inner block ends the life of the query and its record before the connection is
        // closed and removed.
        QSqlQuery q(file);
        ASSERT_TRUE(q.exec(QString::fromLatin1(linesSql)));
        const QSqlRecord rec = q.record();
        model.setColumnCount(rec.count());
        // The column count has to be set first, since the model rejects headers for columns it
        // does not have. The SQL aliases become the field names.
        for (int c = 0; c < rec.count(); ++c) model.setHeaderData(c, Qt::Horizontal, rec.fieldName(c));
        while (q.next()) {
            QList<QStandardItem*> row;
            for (int c = 0; c < rec.count(); ++c) {
                QVariant v = q.value(c);
                // SQLite has no date storage type and returns ISO text, which would otherwise make
                // the column a string field.
                if (rec.fieldName(c) == QLatin1String("order_date")) v = QDate::fromString(v.toString(), Qt::ISODate);
                auto* item = new QStandardItem;
                // The QVariant goes in with its type; the item constructor that takes a QString
                // would turn numbers into text.
                item->setData(v, Qt::DisplayRole);
                row << item;
            }
            // appendRow hands the items over to the model, which deletes them.
            model.appendRow(row);
        }
    }
    file.close();
    // Assigning an empty handle drops the last reference to the connection before its removal.
    file = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("modelsource"));

    TComponent owner;
    // The model is declared before owner and so is destroyed after it, which keeps the pointer
    // valid for the data set's whole life.
    auto* lines = new TModelDataSet(&model, QStringLiteral("Lines"), &owner);
    lines->Open();
    EXPECT_EQ(lines->FieldByName(QStringLiteral("order_date"))->DataType(), ftDate);
    // SQLite integers arrive as 64-bit values, hence ftLargeint; round() yields a real number,
    // hence ftFloat for amount.
    EXPECT_EQ(lines->FieldByName(QStringLiteral("quantity"))->DataType(), ftLargeint);
    EXPECT_EQ(lines->FieldByName(QStringLiteral("amount"))->DataType(), ftFloat);
    EXPECT_EQ(lines->FieldByName(QStringLiteral("customer"))->DataType(), ftString);
    auto* report = new TBxReport(&owner);
    report->LoadReport(invoiceFile());
    report->SetDataSet(lines);
    expectSameText(renderText(*report), storedText());
}

TEST(HostData, AModelsHeadersTypesAndNullsBecomeFields)
{
    QStandardItemModel model(3, 4);
    model.setHorizontalHeaderLabels({"Name", "Born", "", "Name"});
    const QList<QList<QVariant>> rows = {
        {"Ada", QDate(1815, 12, 10), 1, QVariant()},
        {QVariant(), QVariant(), 2.5, "x"},
        {"Grace", QDateTime(QDate(1906, 12, 9), QTime(8, 30)), 3, "y"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) model.setData(model.index(r, c), rows[r][c]);
    TModelDataSet ds(&model, QStringLiteral("People"));
    ds.Open();
    // An empty header takes the column's number counted from 1, so index 2 becomes "3". A repeated
    // header gets that number as a suffix: the second Name, at index 3, becomes Name_4.
    EXPECT_EQ(ds.GetFieldNames(), QStringList({"Name", "Born", "3", "Name_4"}));
    EXPECT_EQ(ds.Fields()[0]->DataType(), ftString);
    EXPECT_EQ(ds.Fields()[1]->DataType(), ftDate) << "the column's first value gives its type";
    // The column holds 1, 2.5 and 3, so the type cannot come from the first value alone as long as
    // numbers are mixed.
    EXPECT_EQ(ds.Fields()[2]->DataType(), ftFloat) << "whole numbers and fractions make a float";
    EXPECT_TRUE(ds.Fields()[3]->IsNull()) << "an invalid QVariant is Null";
    ds.Next();
    EXPECT_TRUE(ds.Fields()[0]->IsNull());
    EXPECT_TRUE(ds.Fields()[1]->IsNull());
    EXPECT_DOUBLE_EQ(ds.Fields()[2]->AsFloat(), 2.5);
    ds.Next();
    EXPECT_EQ(ds.Fields()[1]->AsString(), QStringLiteral("12/9/1906")) << "a date-time in a date column keeps its day";
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST(HostData, ALiveModelIsReadOncePerPass)
{
    QStandardItemModel model(2, 1);
    model.setHorizontalHeaderLabels({"n"});
    model.setData(model.index(0, 0), 1);
    model.setData(model.index(1, 0), 2);
    TModelDataSet ds(&model, QStringLiteral("N"));
    ds.Open();
    // Outside a walk a change shows at once.
    model.setData(model.index(0, 0), 10);
    ds.First();
    EXPECT_EQ(ds.Fields()[0]->AsInteger(), 10);
    // During a walk the copy holds until the next pass.
    ds.DisableControls();
    ds.First();
    model.appendRow(new QStandardItem(QStringLiteral("3")));
    // Replaces the text "3" of the new item with the number 3, so the column holds integers
    // throughout.
    model.setData(model.index(2, 0), 3);
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Next();
    EXPECT_EQ(ds.Fields()[0]->AsInteger(), 2);
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.EnableControls();
    // A model that goes away closes the dataset.
    {
        // Made on the heap so that it can be deleted while the data set still refers to it.
        auto* gone = new QStandardItemModel(1, 1);
        TModelDataSet short_lived(gone, QStringLiteral("Gone"));
        short_lived.Open();
        delete gone;
        EXPECT_FALSE(short_lived.Active());
        EXPECT_THROW(short_lived.Open(), EDatabaseError);
    }
}

TEST_F(HostConnection, ReportQueriesRunOnTheHostsOwnConnection)
{
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(invoiceFile());
    auto* stored = qobject_cast<TSqlQuery*>(report->FindComponent(QStringLiteral("Lines")));
    ASSERT_TRUE(stored);
    // The name is that of the Qt connection registered in SetUp, which moves the stored query from
    // its own database to the host's.
    stored->SetDatabaseName(QStringLiteral("hostconn"));
    expectSameText(renderText(*report), storedText());
    // Still only one statement that reads, though the host's connection could write.
    stored->Close();
    // The first statement deletes but returns rows like a query; the second hides a DELETE behind
    // a harmless SELECT. Open must refuse both.
    for (const char* sql : {"DELETE FROM orders RETURNING id", "SELECT 1; DELETE FROM orders"}) {
        stored->SetSQL(QString::fromLatin1(sql));
        EXPECT_THROW(stored->Open(), EDatabaseError) << sql;
    }
    QSqlQuery count(db());
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT count(*) FROM orders")) && count.next());
    // The DELETE statements have no WHERE, so if either had run, orders would now be empty.
    EXPECT_GT(count.value(0).toInt(), 0);
    EXPECT_TRUE(db().isOpen()) << "the host's connection stays open";
}

TEST_F(HostConnection, AQueryTheHostRanIsADataSet)
{
    QSqlQuery query(db());
    ASSERT_TRUE(query.exec(QString::fromLatin1(linesSql)));
    TComponent owner;
    // Takes a query that has already been executed; the data set walks its result.
    auto* lines = new TQueryDataSet(query, QStringLiteral("Lines"), &owner);
    lines->Open();
    // A host data set of the stored one's name is the one the report reads, unasked.
    auto* report = new TBxReport(&owner);
    report->LoadReport(invoiceFile());
    TDataSet* stored = qobject_cast<TDataSet*>(report->FindComponent(QStringLiteral("Lines")));
    ASSERT_TRUE(stored);
    const QByteArray first = renderText(*report);
    expectSameText(first, storedText());
    // SetDataSet was not called: the shared name Lines is what links the report to this data set.
    EXPECT_EQ(report->DataSet(), lines);
    EXPECT_FALSE(stored->Active()) << "the replaced data set is never opened";
    // The render has walked the result to its end, so equal text the second time shows that
    // reopening goes back to the first row.
    lines->Close();
    lines->Open();
    EXPECT_EQ(renderText(*report), first) << "read again from its first row";

    QSqlQuery forward(db());
    // Has to be set before exec. Such a result cannot be walked backwards, and after next() a pass
    // from the first row is no longer possible.
    forward.setForwardOnly(true);
    ASSERT_TRUE(forward.exec(QStringLiteral("SELECT 1")) && forward.next());
    TQueryDataSet read(forward, QStringLiteral("Read"));
    EXPECT_THROW(read.Open(), EDatabaseError);
    // This query has a connection but was not executed, so there is no result to read.
    TQueryDataSet notRun(QSqlQuery(db()), QStringLiteral("NotRun"));
    EXPECT_THROW(notRun.Open(), EDatabaseError);
}

// JSON and XML data: the rows a path picks, the fields and types a row gives, and errors that
// say where the document is wrong.

#include "DataFixtures.h"

#include "platform/data/DataSource.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/XmlDataSet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

using namespace Bxr;

namespace {

// Writes a small JSON or XML document to a temporary directory, opens a data set on it with a
// path, and compares field names, field types and column texts with what the document holds.
// Opening parses the document, picks the rows and infers the fields, so malformed input and bad
// paths surface as EDatabaseError from Open. The order documents feed several tests, while inline
// snippets cover single rules. Later tests bypass the helpers to hand documents over in memory or
// to build a data set from a source text.
const QByteArray kOrdersJson = R"({"orders": [
  {"id": 1, "customer": {"name": "Acme", "city": "Berlin"}, "date": "2024-01-05", "paid": true,
   "total": 10.5, "lines": [{"sku": "A", "qty": 2}, {"sku": "B", "qty": 1}]},
  {"id": 2, "customer": {"name": "Bolt"}, "date": "2024-02-07", "paid": false, "total": 7,
   "note": null, "lines": []},
  {"id": 3, "customer": {"name": "Cole"}, "date": "2024-03-09", "paid": true, "total": 1e2,
   "lines": [{"sku": "C", "qty": 5}]}
]})";

// Holds the same three orders as the JSON, so both readers can be held to similar results. The
// second order has an empty lines element and no city, which gives the null cases.
const QByteArray kOrdersXml = R"(<?xml version="1.0"?>
<orders>
  <order id="1"><customer city="Berlin">Acme</customer><date>2024-01-05</date><total>10.5</total>
    <lines><line sku="A" qty="2"/><line sku="B" qty="1"/></lines></order>
  <order id="2"><customer>Bolt</customer><date>2024-02-07</date><total>7</total><lines/></order>
  <order id="3"><customer>Cole</customer><date>2024-03-09</date><total>100</total>
    <lines><line sku="C" qty="5"/></lines></order>
</orders>
)";

class TreeData : public ::testing::Test {
protected:
    // File name and path are set before Open, which needs both. The default name is the same for
    // every call, so a second open in one test overwrites the first document on disk.
    template <class T>
    std::unique_ptr<T> open(const QByteArray& content, const QString& path, const char* name = "data")
    {
        auto ds = std::make_unique<T>();
        writeFile(dir.filePath(name), content);
        ds->SetFileName(dir.filePath(name));
        ds->SetPath(path);
        ds->Open();
        return ds;
    }
    // Returns the message for comparison, or "no error" when opening succeeds, so a missing
    // failure shows up as a plain text difference. An exception of another type passes through and
    // fails the test.
    template <class T>
    QString openError(const QByteArray& content, const QString& path)
    {
        try {
            open<T>(content, path);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    }
    static QStringList fieldNames(TDataSet& ds)
    {
        QStringList out;
        for (TField* f : ds.Fields()) out << f->FieldName();
        return out;
    }
    // Walks all rows and leaves the cursor at Eof, so a caller that then reads single values must
    // first call First or Last. The "<null>" marker keeps a null apart from an empty text.
    static QStringList column(TDataSet& ds, const QString& name)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            TField* f = ds.FieldByName(name);
            out << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        }
        return out;
    }
    // Each test gets its own fixture object and so its own directory, removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(TreeData, JsonRowsHaveTypedFieldsInTheDocumentsOrder)
{
    auto ds = open<TJsonDataSet>(kOrdersJson, "$.orders[*]");
    // Only the second order has "note", so it follows the fields already met in the first order.
    // Only the first has a city, and the other rows give null there.
    EXPECT_EQ(fieldNames(*ds), QStringList({"id", "customer_name", "customer_city", "date", "paid", "total", "note"}))
        << "nested objects flatten, arrays are no fields, keys keep the text's order";
    // One column can need several rows to settle: total is 10.5, 7 and 1e2, which together make a
    // float, and note, which is null wherever it is given, falls back to text.
    const struct {
        const char* field;
        TFieldType type;
    } types[] = {{"id", ftInteger},   {"customer_name", ftString}, {"date", ftDate},
                 {"paid", ftBoolean}, {"total", ftFloat},          {"note", ftString}};
    for (const auto& t : types) EXPECT_EQ(ds->FieldByName(t.field)->DataType(), t.type) << t.field;
    EXPECT_EQ(column(*ds, "customer_city"), QStringList({"Berlin", "<null>", "<null>"}));
    EXPECT_EQ(column(*ds, "note"), QStringList({"<null>", "<null>", "<null>"}));
    // The column calls above left the cursor past the last row.
    ds->First();
    EXPECT_DOUBLE_EQ(ds->FieldByName("date")->AsDateTime(), dayNumber(2024, 1, 5));
    EXPECT_TRUE(ds->FieldByName("paid")->AsBoolean());
    ds->Last();
    EXPECT_DOUBLE_EQ(ds->FieldByName("total")->AsFloat(), 100.0);
}

TEST_F(TreeData, JsonPathsPickRows)
{
    // JSON indexes count from 0, so orders[1] is the order with id 2. The second order's empty
    // lines array adds no row, which is why sku runs straight from B to C. A path that ends on
    // plain values gives rows with one field, "value".
    const struct {
        const char* path;
        const char* field;
        QStringList values;
    } cases[] = {
        {"$.orders[*].lines[*]", "sku", {"A", "B", "C"}},
        {"$..lines[*]", "sku", {"A", "B", "C"}},
        {"orders.lines", "qty", {"2", "1", "5"}},   // a name after an array: its elements' members
        {"$.orders[1]", "id", {"2"}},
        {"$['orders'][2].lines[0]", "sku", {"C"}},
        {"$.orders", "id", {"1", "2", "3"}},   // an array picked stands for its elements
        {"//customer", "name", {"Acme", "Bolt", "Cole"}},
        {"$.orders[*].customer.name", "value", {"Acme", "Bolt", "Cole"}},
    };
    for (const auto& c : cases) {
        auto ds = open<TJsonDataSet>(kOrdersJson, c.path);
        EXPECT_EQ(column(*ds, c.field), c.values) << c.path;
    }
    auto root = open<TJsonDataSet>(R"([{"a": 1}, {"a": 2, "b": "x"}])", QString());
    EXPECT_EQ(column(*root, "b"), QStringList({"<null>", "x"})) << "no path: the root array's elements";
}

TEST_F(TreeData, JsonFieldsOfMixedKindsAreText)
{
    // Each member tests one way of joining kinds. 9000000000 is above the 32-bit limit of
    // 2147483647, so one such value makes the whole column large. A date beside a date-time gives
    // a date-time, and 1 beside 2.5 a float. The last object lacks all but "mixed", and the gaps
    // do not change the other types.
    auto ds = open<TJsonDataSet>(R"([
        {"mixed": 1, "big": 9000000000, "stamp": "2024-01-31T08:30:00", "num": 1, "day": "2024-01-31"},
        {"mixed": "two", "big": 1, "stamp": "2024-02-01", "num": 2.5, "day": "soon"},
        {"mixed": true}])",
                                 QString());
    EXPECT_EQ(ds->FieldByName("mixed")->DataType(), ftString);
    EXPECT_EQ(column(*ds, "mixed"), QStringList({"1", "two", "true"}));
    EXPECT_EQ(ds->FieldByName("big")->DataType(), ftLargeint);
    EXPECT_EQ(ds->FieldByName("stamp")->DataType(), ftDateTime);
    EXPECT_EQ(ds->FieldByName("num")->DataType(), ftFloat);
    EXPECT_EQ(ds->FieldByName("day")->DataType(), ftString) << "one text that is no date";
}

TEST_F(TreeData, XmlRowsTakeAttributesAndChildTextInferringTypes)
{
    auto ds = open<TXmlDataSet>(kOrdersXml, "/orders/order");
    // An element with both text and an attribute, such as customer, gives two fields: its text
    // under its own name and the attribute as customer_city.
    EXPECT_EQ(fieldNames(*ds), QStringList({"id", "customer", "customer_city", "date", "total"}))
        << "repeated elements and elements that hold others are no fields";
    EXPECT_EQ(ds->FieldByName("id")->DataType(), ftInteger);
    EXPECT_EQ(ds->FieldByName("date")->DataType(), ftDate);
    EXPECT_EQ(ds->FieldByName("total")->DataType(), ftFloat);
    EXPECT_EQ(column(*ds, "customer_city"), QStringList({"Berlin", "<null>", "<null>"}));
    // When the picked element is itself the row, its own text is the field "value", as for plain
    // values in JSON.
    const struct {
        const char* path;
        const char* field;
        QStringList values;
    } cases[] = {
        {"//line", "qty", {"2", "1", "5"}},
        {"orders/order[*]/lines/line", "sku", {"A", "B", "C"}},
        {"/orders/order[2]", "customer", {"Bolt"}},   // counted from 1, as XPath does
        {"//order/customer", "value", {"Acme", "Bolt", "Cole"}},
        {"", "id", {"1", "2", "3"}},   // no path: the root element's children
    };
    for (const auto& c : cases) {
        auto picked = open<TXmlDataSet>(kOrdersXml, c.path);
        EXPECT_EQ(column(*picked, c.field), c.values) << c.path;
    }
}

TEST_F(TreeData, MalformedDocumentsAndPathsSayWhere)
{
    const QString f = dir.filePath("data");
    // Lines and columns count from 1. In the second line, two blanks, "2" and a comma come first,
    // so the surplus comma is at column 5.
    EXPECT_EQ(openError<TJsonDataSet>("{\"a\": [1,\n  2,, 3]}", "$.a"), f + ":2:5: illegal value");
    EXPECT_EQ(openError<TJsonDataSet>("[{\"a\": 1,\n \"a\": 2}]", ""), f + ":2:2: the member \"a\" is given twice");
    // The column is that of the ">" closing the wrong tag: a blank, "<b>", "x" and "</c" fill
    // columns 1 to 8.
    EXPECT_EQ(openError<TXmlDataSet>("<a>\n <b>x</c></a>", ""), f + ":2:9: Opening and ending tag mismatch.");
    EXPECT_EQ(openError<TJsonDataSet>(kOrdersJson, "$.orders[*].lnes[*]"),
              f + ": nothing in the document is named 'lnes' (path '$.orders[*].lnes[*]')");
    EXPECT_EQ(openError<TXmlDataSet>(kOrdersXml, "/orders/ordr"),
              f + ": no element is named 'ordr' there (path '/orders/ordr')");
    // Path errors name the path and a column in it, with no file name, since the fault is not in
    // the document. The "x" is the tenth character.
    EXPECT_EQ(openError<TJsonDataSet>(kOrdersJson, "$.orders[x]"),
              "bad path '$.orders[x]' at column 10: '*' or an item number expected");
    // The path has ten characters, so column 11 is just past its end.
    EXPECT_EQ(openError<TJsonDataSet>(kOrdersJson, "$.orders[*"), "bad path '$.orders[*' at column 11: ']' expected");
    // One element more than the limit is opened and none is closed, so the depth error must come
    // before the one for the unfinished document. Taking the section after the first ": " drops
    // the place in front of the message.
    EXPECT_EQ(openError<TXmlDataSet>(QByteArray("<a>").repeated(TXmlDataSet::MaxDepth + 1), "").section(": ", 1),
              "elements nest deeper than 1000");
    // The name is found and its array has no elements, unlike the misspelt names above, which are
    // errors.
    auto empty = open<TJsonDataSet>(R"({"orders": []})", "$.orders[*]");
    EXPECT_EQ(empty->RecordCount(), 0) << "an empty array is no error";
}

TEST_F(TreeData, OnlyRegularFilesAreRead)
{
    const QString fifo = dir.filePath("pipe");
    // Opening a pipe for reading normally waits for a writer, and there is none, so a reader that
    // did not look at the kind of file first would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, dir.path(), dir.filePath("none.json")}) {
        TJsonDataSet ds;
        ds.SetFileName(file);
        EXPECT_THROW(ds.Open(), EDatabaseError) << file.toStdString();
    }
    TXmlDataSet xml;
    xml.SetFileName(fifo);
    try {
        xml.Open();
        // FAIL returns from the test, so an Open that succeeds cannot slip past the message check
        // below.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Cannot read file '" + fifo + "': not a regular file");
    }
}

TEST_F(TreeData, HostsHandDocumentsInMemory)
{
    QJsonArray lines;
    lines.append(QJsonObject{{"sku", "A"}, {"qty", 2}});
    lines.append(QJsonObject{{"sku", "B"}, {"qty", 3}});
    TJsonDataSet json;
    // A ready document replaces the file name, and the path applies to it as it does to a file.
    json.SetJson(QJsonDocument(QJsonObject{{"lines", lines}}));
    json.SetPath("$.lines[*]");
    json.Open();
    EXPECT_EQ(column(json, "qty"), QStringList({"2", "3"}));
    EXPECT_EQ(json.FieldByName("qty")->DataType(), ftInteger);

    TXmlDataSet xml;
    // No path is set, so the root's two p elements are the rows.
    xml.SetData("<r><p n='1'/><p n='2'/></r>");
    xml.Open();
    EXPECT_EQ(column(xml, "n"), QStringList({"1", "2"}));
    TJsonDataSet bad;
    bad.SetData("[1,");
    try {
        bad.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        // With no file to name, the message starts with "JSON data" and then the line.
        EXPECT_TRUE(e.message().startsWith("JSON data:1:")) << e.what();
    }
}

TEST_F(TreeData, DataSourceTextsNameFileAndPath)
{
    writeFile(dir.filePath("o.json"), kOrdersJson);
    TComponent owner;
    // ds is declared after owner and so destroyed first, which means the data set is gone before
    // the component it was created with.
    std::unique_ptr<TDataSet> ds(CreateDataSource("json:" + dir.filePath("o.json") + "?path=$..lines[*]", "L", &owner));
    EXPECT_EQ(column(*ds, "sku"), QStringList({"A", "B", "C"}));
    try {
        // The option is checked while the source is created, before any Open, and the message
        // lists the option that is known.
        CreateDataSource("json:" + dir.filePath("o.json") + "?root=x", "L", &owner);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("unknown option 'root' (path is known)")) << e.what();
    }
    // The kind alone, with no file name after it, is refused.
    EXPECT_THROW(CreateDataSource("xml:", "X", &owner), EDatabaseError);
}

}   // namespace

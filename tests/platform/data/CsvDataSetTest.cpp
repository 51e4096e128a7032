// Reading CSV files: quoting, line ends, type inference and declaration, and clear errors.

#include "DataFixtures.h"

#include "platform/data/CsvDataSet.h"

#include <QTemporaryDir>

using namespace Bxr;

namespace {

// Gives each test its own temporary directory and a closed dataset. Tests set declared types or a
// delimiter on ds first and then call open or openError.
class CsvFile : public ::testing::Test {
protected:
    // Overwrites the one data file and opens ds on it. Errors from Open pass through to the
    // caller.
    TCsvDataSet& open(const QByteArray& content)
    {
        writeFile(path(), content);
        ds.SetFileName(path());
        ds.Open();
        return ds;
    }
    // Returns the message of a failed open and checks that the dataset stayed closed, which also
    // lets a loop use ds again for the next content. If opening succeeds, the text "no error"
    // makes the caller's comparison fail readably.
    QString openError(const QByteArray& content)
    {
        try {
            open(content);
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(ds.Active());
            return e.message();
        }
        return QStringLiteral("no error");
    }
    QString path() const { return dir.filePath("data.csv"); }
    // Walks all rows from the first and leaves the cursor at the end. Null is written as "<null>"
    // to keep it apart from an empty string.
    QStringList column(const QString& name)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            out << (ds.FieldByName(name)->IsNull() ? QStringLiteral("<null>") : ds.FieldByName(name)->AsString());
        }
        return out;
    }
    // Declared before ds, so it is destroyed after it: the dataset is gone before the directory
    // and its file are deleted.
    QTemporaryDir dir;
    TCsvDataSet ds;
};

TEST_F(CsvFile, QuotedFieldsKeepCommasQuotesAndLineBreaks)
{
    // The last row shows the difference between a quoted empty field, which is an empty string,
    // and an unquoted one, which is null.
    open("name,note\r\n"
         "\"Smith, John\",\"said \"\"hi\"\"\"\r\n"
         "Ann,\"two\nlines\"\r\n"
         "\"\",\r\n");
    EXPECT_EQ(column("name"), QStringList({"Smith, John", "Ann", ""}));
    EXPECT_EQ(column("note"), QStringList({"said \"hi\"", "two\nlines", "<null>"}));
}

TEST_F(CsvFile, ReadsUtf8WithOrWithoutByteOrderMark)
{
    // The literal is split after \xA4 because the "d" that follows would be read as another hex
    // digit. The blank line yields no row, and the last row needs no line end.
    open("\xEF\xBB\xBFst\xC3\xA4"
         "dt\n\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2\n\nM\xC3\xBCnchen");
    // The byte order mark must not become part of the first field name.
    EXPECT_EQ(ds.Fields().at(0)->FieldName(),
              QString::fromUtf8("st\xC3\xA4"
                                "dt"));
    EXPECT_EQ(column(QString::fromUtf8("st\xC3\xA4"
                                       "dt")),
              QStringList({QString::fromUtf8("Київ"), QString::fromUtf8("München")}));
    // The size is the longest value in characters: "München" has 7, though it takes 8 bytes in
    // UTF-8.
    EXPECT_EQ(ds.FieldByName(QString::fromUtf8("st\xC3\xA4"
                                               "dt"))
                  ->Size(),
              7);
}

TEST_F(CsvFile, InfersTheNarrowestTypeThatFitsEveryValue)
{
    // Blank values do not affect the type. 9000000000 is too large for Integer, so "big" becomes
    // Largeint; one date without a time still fits a date-time column; mixed contents, or no value
    // at all, fall back to String.
    open("i,big,f,b,d,dt,t,s,blank\n"
         "1,1,1.5,true,2024-01-31,2024-01-31T08:30:00,08:30,x,\n"
         "-20,9000000000,2,FALSE,2023-02-28,2024-02-01 23:59,17:45:10,12,\n"
         ",,1e3,,,2024-03-01,,2024-01-01,\n");
    const struct {
        const char* field;
        TFieldType type;
    } cases[] = {
        {"i", ftInteger},   {"big", ftLargeint}, {"f", ftFloat},  {"b", ftBoolean},    {"d", ftDate},
        {"dt", ftDateTime}, {"t", ftTime},       {"s", ftString}, {"blank", ftString},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ds.FieldByName(c.field)->DataType(), c.type) << c.field;
    }
    // Open leaves the cursor on the first row, so this moves to the second.
    ds.Next();
    EXPECT_EQ(ds.FieldByName("big")->Value().toInt64(), Q_INT64_C(9000000000));
    EXPECT_FALSE(ds.FieldByName("b")->AsBoolean());
    // 23:59 is minute 1439 of the 1440 in a day.
    EXPECT_DOUBLE_EQ(ds.FieldByName("dt")->AsDateTime(), dayNumber(2024, 2, 1) + (23 * 60 + 59) / 1440.0);
    EXPECT_NEAR(ds.FieldByName("t")->AsDateTime(), (17 * 3600 + 45 * 60 + 10) / 86400.0, 1e-9);
    ds.Next();
    EXPECT_DOUBLE_EQ(ds.FieldByName("f")->AsFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(ds.FieldByName("dt")->AsDateTime(), dayNumber(2024, 3, 1));
    EXPECT_TRUE(ds.FieldByName("i")->IsNull());
}

TEST_F(CsvFile, DeclaredTypesOverrideInference)
{
    // Declared in capitals while the header says "zip": the names match regardless of case.
    // Declaring it a string keeps the leading zero of "01234".
    ds.SetFieldType("ZIP", ftString);
    ds.SetFieldType("amount", ftCurrency);
    open("zip,amount\n01234,12.3456\n99999,0.1\n");
    EXPECT_EQ(ds.FieldByName("zip")->DataType(), ftString);
    EXPECT_EQ(ds.FieldByName("zip")->AsString(), "01234");
    EXPECT_EQ(ds.FieldByName("amount")->Value().type(), VarType::Currency);
    EXPECT_EQ(ds.FieldByName("amount")->Value().toCurrency().scaled, 123456);
    EXPECT_THROW(ds.SetFieldType("x", ftInteger), EDatabaseError) << "not while open";
}

TEST_F(CsvFile, ErrorsNameTheFileAndLine)
{
    const QString f = path();
    const struct {
        QByteArray content;
        QString message;
    } cases[] = {
        {"a,b\n1,2\n3\n", f + ", line 3: 1 fields where the header has 2"},
        {"a,b\n\"multi\nline\",2\n3,4,5\n", f + ", line 4: 3 fields where the header has 2"},
        {"a,b\n1,\"open\n2,3\n", f + ", line 2: a quoted field is not closed"},
        {"a\n\"x\"y\n", f + ", line 2: text after a closing quote"},
        {"a\nx\"y\n", f + ", line 2: a quote inside an unquoted field"},
        {"a,A\n1,2\n", f + ", line 1: a duplicate field name 'A' in the header"},
        {"a,\n1,2\n", f + ", line 1: an empty field name '' in the header"},
        {"", f + ": the file has no header row"},
        {"a\n\xff\xfe\n", f + ": the file is not valid UTF-8 text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openError(c.content), c.message) << c.content.toStdString();
    }
}

TEST_F(CsvFile, DeclaredTypeMismatchNamesValueFieldAndLine)
{
    ds.SetFieldType("n", ftInteger);
    EXPECT_EQ(openError("n\n1\n\n2.5\n"), path() + ", line 4: '2.5' is not a valid Integer value for field 'n'");
}

TEST_F(CsvFile, MissingFileIsAClearError)
{
    ds.SetFileName(dir.filePath("none.csv"));
    try {
        ds.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        // Only the start of the message is fixed; the text after the file name is left open.
        EXPECT_TRUE(e.message().startsWith("Cannot open file '" + dir.filePath("none.csv") + "'")) << e.what();
    }
}

TEST_F(CsvFile, OtherDelimiter)
{
    ds.SetDelimiter(';');
    // With ";" as delimiter a comma is plain data, and quotes still protect the delimiter inside a
    // field.
    open("a;b\n1,5;\"x;y\"\n");
    EXPECT_EQ(ds.FieldByName("a")->AsString(), "1,5");
    EXPECT_EQ(ds.FieldByName("b")->AsString(), "x;y");
    // Closed first, so that an open dataset cannot be the reason for the error: a quote is refused
    // as delimiter.
    ds.Close();
    EXPECT_THROW(ds.SetDelimiter('"'), EDatabaseError);
}

}   // namespace

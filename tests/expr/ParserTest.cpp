/*
 * Tests the expression parser from text to tree: the exact error messages, the texts it accepts,
 * the data type given to each result, operator precedence, and the lookup of fields and variables.
 * Most tests build a TExprParser on the fixture's Orders record and then inspect Root() or call
 * Evaluate(); parsing happens in the constructor, so errors appear there. Types are settled during
 * the parse as well, which is why a constant that does not suit its field already fails at that
 * stage. Dates and decimals in the texts rely on the en_US settings made by the fixture.
 */
#include "ExprFixture.h"

using namespace Bxr;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ParserTest : public ExprFixture {};

struct ErrorCase {
    const char* text;
    const char* message;
};

TEST_F(ParserTest, EveryErrorHasItsExactText)
{
    // The messages are compared word for word, so any change of wording has to be made here too.
    // Some rows show limits of the grammar: comparisons do not chain, a second NOT is looked up as
    // a field, and a star inside a comment is an error. Constants are checked against the field's
    // type, so 40000 is refused for a smallint, whose largest value is 32767, and -1 for an
    // unsigned word.
    const ErrorCase cases[] = {
        {"Qty +", "Expression expected but nothing found"},
        {"-", "Expression expected but nothing found"},
        {"-Name", "Type mismatch in expression"},
        {"Qty * )", "Expression expected but ')' found"},
        {"Qty = 1 = 2", "Expression incorrectly terminated"},
        {"Qty 5", "Expression incorrectly terminated"},
        {"Qty IS BLANK", "Invalid use of keyword"},
        {"Qty IS NOT EMPTY", "Invalid use of keyword"},
        {"[Qty", "Unterminated field name"},
        {"'abc", "Unterminated string constant"},
        {"Qty # 2", "Invalid expression character: '#'"},
        {"/* a * b */ Qty", "Invalid expression character: '*'"},
        {"/* never closed", "Invalid expression character: ''"},
        {"Qty IN 1", "'(' expected but '1' found"},
        {"Qty IN ()", "IN predicate list may not be empty"},
        {"Qty IN (1 2)", "')' or ',' expected but '2' found"},
        {"SUM(1, 2", "')' or ',' expected but nothing found"},
        {"(Qty + 1", "')' expected but nothing found"},
        {"Nope = 1", "Field 'Nope' not found"},
        {"Foo(1)", "Field 'Foo' not found"},
        {"NOT NOT Flag", "Field 'NOT' not found"},
        {"Calc + 1", "Field 'Calc' cannot be used in an expression"},
        {"Small = 40000", "Constant out of range"},
        {"W = 70000", "Constant out of range"},
        {"W = -1", "Constant out of range"},
        {"Big = 2.5", "'2.5' is not a valid integer value"},
        {"Name LIKE NULL", "NULL only allowed with '=' and '<>'"},
        {"Name + 1", "Type mismatch in expression"},
        {"1 + Name", "Type mismatch in expression"},
        {"Flag + 1", "Type mismatch in expression"},
        {"Qty + NULL", "Type mismatch in expression"},
        {"Memo = 'x'", "Type mismatch in expression"},
        {"Raw IS NULL AND Raw = Raw", "Type mismatch in expression"},
        {"UPPER()", "Type mismatch in expression"},
        {"IIF(Flag)", "Type mismatch in expression"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(ParseError(QString::fromUtf8(c.text)), QString::fromUtf8(c.message)) << c.text;
}

TEST_F(ParserTest, ValidTextsParse)
{
    // These rows fix the accepted spellings: keywords in any case, blanks before a bracket, a
    // minus with or without blanks, and an empty text. 2999999999 is beyond a 32-bit integer but
    // parses, since it is compared with the large integer field Big.
    const char* const texts[] = {"Qty*2",
                                 "Qty * 2",
                                 "5 - 3",
                                 "5-3",
                                 "Qty*2+1",
                                 "1.5E+3-2",
                                 "W + 1",
                                 "Big * 2",
                                 "Big > 2999999999",
                                 "-5",
                                 "SUM   (1, 2)",
                                 "Qty is null",
                                 "Qty Is Not Null",
                                 "/* note */ Qty",
                                 "Memo LIKE 'x%'",
                                 "Memo IS NULL",
                                 "Raw IS NOT NULL",
                                 "Qty = True",
                                 "[Order Date] = '1/5/2024'",
                                 "Born IN ('1/5/2024', '2/1/2024')",
                                 "Name + 'x'",
                                 "'1/5/2024' + 1",
                                 "Name = NULL",
                                 "Born <> NULL",
                                 "COUNT(*)",
                                 "GETDATE()",
                                 "Qty IN (1, 2)",
                                 "Orders.Qty",
                                 "App.Orders.Qty",
                                 "NOT Flag AND Qty > 1 OR Name LIKE 'S%'",
                                 ""};
    for (const char* t : texts) EXPECT_EQ(ParseError(QString::fromUtf8(t)), QString()) << t;
}

// Conversion failures of constants end the parse as database errors too.
TEST_F(ParserTest, ConstantsThatDoNotReadEndTheParse)
{
    const char* const texts[] = {
        "1.2.3",   // one number literal with two points
        "2E+",   // an exponent without digits
        "[Order Date] = 'no date'",   // a text compared with a date is read as a date
        "'abc' + 1",   // a text plus a number is read as a date and time
        "Qty = 2.5",   // the literal takes the integer type of the field
        "Born < NULL",   // ordering comparisons check NULL like any constant
    };
    // Only the presence of an error is checked, not its wording. ParseError catches database
    // errors alone, so a conversion error that escaped as another type would fail the test.
    for (const char* t : texts) EXPECT_NE(ParseError(QString::fromUtf8(t)), QString()) << t;
}

TEST_F(ParserTest, DeepNestingIsRefusedNotOverflowed)
{
    // Without a limit, 5000 open brackets could use up the stack in a parser that calls itself for
    // each one. The refusal has to come as an ordinary parse error.
    EXPECT_EQ(ParseError(QString(5000, '(') + "1" + QString(5000, ')')), QStringLiteral("Expression is too complex"));
    QString chain = QStringLiteral("1");
    // A long chain has no brackets at all and is still refused, so the limit must not count
    // brackets only.
    for (int i = 0; i < 5000; ++i) chain += QStringLiteral(" + 1");
    EXPECT_EQ(ParseError(chain), QStringLiteral("Expression is too complex"));
}

struct TagCase {
    const char* text;
    TExprDataType tag;
};

TEST_F(ParserTest, ResultTagsFollowTheTypeRules)
{
    // The tags do not always follow the operands: Small * Qty is a float though both are integers,
    // and Born + 1 is a date and time while Born - 1 stays a date. IIF takes the type of its
    // second argument, and MIN and MAX that of their first.
    const TagCase cases[] = {
        {"Qty + Price", dtFloat},
        {"Small * Qty", dtFloat},
        {"Name + 'x'", dtString},
        {"Born + 1", dtDateTime},
        {"Born - 1", dtDate},
        {"Born - Born", dtFloat},
        {"'1/5/2024' - Born", dtFloat},
        {"'1/5/2024' + 1", dtDateTime},
        {"Qty > 1", dtBoolean},
        {"Qty IN (1)", dtBoolean},
        {"NOT Flag", dtBoolean},
        {"Flag OR Flag", dtBoolean},
        {"MIN(Name, 'a')", dtString},
        {"MAX(Born)", dtDate},
        {"IIF(Flag, Born, 1)", dtDate},
        {"ROUND(1.5)", dtInteger},
        {"COUNT(Qty)", dtInteger},
        {"COUNT(*)", dtInteger},
        {"YEAR(Born)", dtInteger},
        {"SUM(Qty)", dtFloat},
        {"UPPER(Name)", dtString},
        {"GETDATE()", dtDateTime},
        {"DATE(Born)", dtDate},
        {"TIME(Born)", dtTime},
        {"POWER(2, 3)", dtFloat},
        {"Qty", dtInteger},
        {"Memo", dtBlob},
        {"Price", dtFloat},
    };
    for (const TagCase& c : cases) {
        TExprParser parser(&lists, QString::fromUtf8(c.text), TFilterOptions(), {});
        // An empty parse leaves Root() null, so this must stop the test before the next line
        // dereferences it.
        ASSERT_TRUE(parser.Root()) << c.text;
        EXPECT_EQ(parser.Root()->DataType, c.tag) << c.text;
    }
}

TEST_F(ParserTest, OperandsExchangeTags)
{
    // An untyped literal takes the type of the field it is compared with. The second parser has
    // the sides swapped, to show that the order does not matter: there 5 becomes a smallint.
    TExprParser eq(&lists, QStringLiteral("Qty = 5"), TFilterOptions(), {});
    EXPECT_EQ(eq.Root()->Right->DataType, dtInteger);
    TExprParser swapped(&lists, QStringLiteral("5 = Small"), TFilterOptions(), {});
    EXPECT_EQ(swapped.Root()->Left->DataType, dtSmallInt);
    TExprParser date(&lists, QStringLiteral("[Order Date] = '1/5/2024'"), TFilterOptions(), {});
    EXPECT_EQ(date.Root()->Left->Kind, enField);
    // The quoted text has become a date during the parse, which is why an unreadable one already
    // fails there.
    EXPECT_EQ(date.Root()->Right->DataType, dtDate);
    TExprParser in(&lists, QStringLiteral("Born IN ('1/5/2024')"), TFilterOptions(), {});
    EXPECT_EQ(in.Root()->Operator, canIN);
    // Checked with ASSERT because first() on an empty list is not allowed.
    ASSERT_EQ(in.Root()->Args.size(), 1);
    EXPECT_EQ(in.Root()->Args.first()->DataType, dtDate);
    // No field is involved here: a text plus a number is enough to turn the text into a date and
    // time.
    TExprParser rule7(&lists, QStringLiteral("'1/5/2024' + 1"), TFilterOptions(), {});
    EXPECT_EQ(rule7.Root()->Left->DataType, dtDateTime);
}

TEST_F(ParserTest, TreeShapeFollowsPrecedence)
{
    // Groups as ((Qty + (2 * 3)) > 4) OR ((NOT Flag) AND (Qty < 1)). From loosest to tightest the
    // order is OR, AND, NOT, comparison, addition, multiplication.
    TExprParser p(&lists, QStringLiteral("Qty + 2 * 3 > 4 OR NOT Flag AND Qty < 1"), TFilterOptions(), {});
    const TExprNode* root = p.Root();
    // The checks below follow child pointers that exist only if the root has this shape, so a
    // mismatch ends the test here.
    ASSERT_EQ(root->Operator, canOR);
    EXPECT_EQ(root->Left->Operator, canGT);
    EXPECT_EQ(root->Left->Left->Operator, canADD);
    EXPECT_EQ(root->Left->Left->Right->Operator, canMUL);
    EXPECT_EQ(root->Right->Operator, canAND);
    EXPECT_EQ(root->Right->Left->Operator, canNOT);
    // Between two operands the minus must become an operator and not the sign of the 3. In the
    // next parser it has no left operand and is folded into the constant.
    TExprParser sub(&lists, QStringLiteral("5 - 3"), TFilterOptions(), {});
    EXPECT_EQ(sub.Root()->Operator, canSUB);
    TExprParser neg(&lists, QStringLiteral("-5"), TFilterOptions(), {});
    EXPECT_EQ(neg.Root()->Kind, enConst);
    EXPECT_EQ(neg.Root()->Data.toString(), QStringLiteral("-5"));
    TExprParser lit(&lists, QStringLiteral("2.50"), TFilterOptions(), {});
    EXPECT_EQ(lit.Root()->Data.toString(), QStringLiteral("2.50"));   // kept as written
    TExprParser count(&lists, QStringLiteral("count( * )"), TFilterOptions(), {});
    // The star form ends up as one fixed text, whatever the case and blanks in the source.
    EXPECT_EQ(count.Root()->Data.toString(), QStringLiteral("COUNT(*)"));
    TExprParser empty(&lists, QString(), TFilterOptions(), {});
    // An empty text is valid and has no tree, so code that walks Root() must check for null.
    // Evaluate() copes with it and returns a null value.
    EXPECT_EQ(empty.Root(), nullptr);
    EXPECT_TRUE(empty.Evaluate().isNull());
}

TEST_F(ParserTest, TextLiteralsKeepTheirFirst256Characters)
{
    // The literal is cut without an error: of 300 characters, 256 remain.
    TExprParser p(&lists, "'" + QString(300, 'x') + "'", TFilterOptions(), {});
    EXPECT_EQ(p.Evaluate().toString(), QString(256, 'x'));
    // A doubled quote inside a literal stands for one quote and does not end it.
    TExprParser quotes(&lists, QStringLiteral("'it''s'"), TFilterOptions(), {});
    EXPECT_EQ(quotes.Evaluate().toString(), QStringLiteral("it's"));
}

TEST_F(ParserTest, QualifiedNamesFindTheirDataSet)
{
    TMemDataSet customers;
    customers.SetName(QStringLiteral("Customers"));
    customers.AddFieldDef(QStringLiteral("City"), ftString, 10);
    customers.Open();
    customers.AppendRecord({QStringLiteral("Oslo")});
    customers.First();
    // Customers comes first on purpose: a name without a dataset is looked up in the first entry
    // only, so City is found and Qty is not.
    TDataSetList both = {&customers, orders.get()};
    EXPECT_EQ(FindQualifiedField(&both, QStringLiteral("orders.QTY")), orders->FindField("Qty"));
    // Only the last two parts decide; the leading Host matches no dataset and is ignored. Case is
    // ignored too, as the line above shows.
    EXPECT_EQ(FindQualifiedField(&both, QStringLiteral("Host.Orders.Qty")), orders->FindField("Qty"));
    EXPECT_EQ(FindQualifiedField(&both, QStringLiteral("City")), customers.FindField("City"));
    EXPECT_EQ(FindQualifiedField(&both, QStringLiteral("Qty")), nullptr);   // first dataset only
    EXPECT_EQ(FindQualifiedField(&both, QStringLiteral("Nowhere.Qty")), nullptr);
    EXPECT_EQ(FindQualifiedField(nullptr, QStringLiteral("Qty")), nullptr);
    // Brackets may hold a dotted name as well. Qty is 3 in the record, so the result is 4.
    TExprParser p(&both, QStringLiteral("[Orders.Qty] + 1"), TFilterOptions(), {});
    EXPECT_EQ(p.Evaluate().toString(), QStringLiteral("4"));
}

TEST_F(ParserTest, VariablesAreAskedOnceWithTheirDefaults)
{
    QStringList asked;
    // The handler first checks the values it is given: not accepted, string type, empty value. A
    // handler that leaves accept alone thereby declines the name.
    const TGetVariableEvent handler = [&](QObject* sender, const QString& name, bool& accept, TFieldType& type,
                                          Variant& value) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_FALSE(accept);
        EXPECT_EQ(type, ftString);
        EXPECT_TRUE(value.isEmpty());
        asked.append(name);
        if (name == QLatin1String("PageNo")) {
            accept = true;
            type = ftInteger;
            value = 7;
        }
    };
    TExprParser p(&lists, QStringLiteral("PageNo + Qty"), TFilterOptions(), handler);
    // Checked before Evaluate(), so the question was asked during the parse, and once. Qty is not
    // in the list because the dataset has such a field.
    EXPECT_EQ(asked, QStringList{"PageNo"});
    // The answer is stored in the tree as a constant with the type the handler set, so 7 plus the
    // record's Qty of 3 gives 10.
    EXPECT_EQ(p.Root()->Left->Kind, enConst);
    EXPECT_EQ(p.Root()->Left->DataType, dtInteger);
    EXPECT_EQ(p.Evaluate().toString(), QStringLiteral("10"));
    // A declined name ends as an ordinary unknown field, with the same message as without a
    // handler.
    EXPECT_EQ(ParseError(QStringLiteral("Other"), handler), QStringLiteral("Field 'Other' not found"));
    // A variable's value is checked against its type.
    const TGetVariableEvent badDate = [](QObject*, const QString&, bool& accept, TFieldType& type, Variant& value) {
        accept = true;
        type = ftDate;
        value = QStringLiteral("not a date");
    };
    // The handler accepts the name but gives text that does not read as a date, so the error has
    // to come during the parse.
    EXPECT_NE(ParseError(QStringLiteral("V"), badDate), QString());
}

}   // namespace

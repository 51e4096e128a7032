/*
 * Checks the Variant value type: its text form, conversions to other kinds, arithmetic, negation
 * and comparison, plus the rounding of Currency. The fixture pins the process-wide format settings
 * to enUS, because operators take no settings argument and read texts with the defaults. Tests of
 * toString and the conversions can pass settings explicitly and so cover German as well.
 * Arithmetic runs through small wrapper functions, which lets tables and loops treat operators and
 * member functions alike; failures are expected as EVariantError.
 */
#include "platform/core/Variant.h"
#include "Locales.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace Bxr;

namespace {

// Sets the scaled integer directly, bypassing conversion and rounding: curr(15) is 0.0015 and
// curr(-1) is -0.0001.
Currency curr(qint64 scaled)
{
    Currency c;
    c.scaled = scaled;
    return c;
}

// Text arithmetic and comparisons read texts with the process settings: pin them.
class VariantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the overwrite, so that TearDown can put the earlier settings back and no
        // other test in the process runs under these.
        saved = DefaultFormatSettings();
        SetDefaultFormatSettings(enUS());
    }
    void TearDown() override { SetDefaultFormatSettings(saved); }
    TFormatSettings saved;
};

struct TextCase {
    Variant value;
    QString en, de;
};

TEST_F(VariantTest, TextFormOfEachKind)
{
    const double christmas = EncodeDate(2026, 12, 25);
    // Doubles show at most 15 significant digits, which is why 0.1 + 0.2 prints as 0.3. Currency
    // drops trailing zeros: 12345000 prints as 1234.5. A date at midnight prints without a time,
    // and a fraction on day 0 prints as a time alone, but exactly 0 prints as the date 12/30/1899.
    const TextCase cases[] = {
        {Variant(), "", ""},
        {Variant::null(), "", ""},
        {Variant(-42), "-42", "-42"},
        {Variant(qint64(1) << 40), "1099511627776", "1099511627776"},
        {Variant(2.5), "2.5", "2,5"},
        {Variant(1.0 / 3.0), "0.333333333333333", "0,333333333333333"},
        {Variant(0.1 + 0.2), "0.3", "0,3"},
        {Variant(123456789012345.0), "123456789012345", "123456789012345"},
        {Variant(1e20), "1E20", "1E20"},
        {Variant(-1.5e-7), "-1.5E-7", "-1,5E-7"},
        {Variant(curr(12345000)), "1234.5", "1234,5"},
        {Variant(curr(-1)), "-0.0001", "-0,0001"},
        {Variant(true), "True", "True"},
        {Variant(false), "False", "False"},
        {Variant("text"), "text", "text"},
        {Variant::fromDateTime(christmas), "12/25/2026", "25.12.2026"},
        {Variant::fromDateTime(christmas + 0.75), "12/25/2026 6:00:00 PM", "25.12.2026 18:00:00"},
        {Variant::fromDateTime(0.5 + 1.0 / 86400), "12:00:01 PM", "12:00:01"},
        {Variant::fromDateTime(0), "12/30/1899", "30.12.1899"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toString(&enUS()), c.en) << c.en.toStdString();
        EXPECT_EQ(c.value.toString(&deDE()), c.de) << c.de.toStdString();
    }
}

TEST_F(VariantTest, TextToNumberUsesTheGivenSettings)
{
    EXPECT_DOUBLE_EQ(Variant("1234.5").toDouble(&enUS()), 1234.5);
    EXPECT_DOUBLE_EQ(Variant(" 1234,5 ").toDouble(&deDE()), 1234.5);
    EXPECT_DOUBLE_EQ(Variant("-2.5E3").toDouble(&enUS()), -2500.0);
    EXPECT_EQ(Variant("12.34").toCurrency(&enUS()).scaled, 123400);
    // Text with decimals is accepted for integers and cut toward zero, so "-7.9" gives -7 and not
    // -8.
    EXPECT_EQ(Variant("7.9").toInt(), 7);
    EXPECT_EQ(Variant("-7.9").toInt64(), -7);
    EXPECT_DOUBLE_EQ(Variant("12/25/2026").toDateTime(&enUS()), EncodeDate(2026, 12, 25));
    EXPECT_DOUBLE_EQ(Variant("25.12.2026 18:00").toDateTime(&deDE()), EncodeDate(2026, 12, 25) + 0.75);
    // Text that is a plain number is taken as the day count itself.
    EXPECT_DOUBLE_EQ(Variant("46016.5").toDateTime(&enUS()), 46016.5);
}

TEST_F(VariantTest, FailedConversionsNameBothKinds)
{
    // Holds each conversion as a callable, so that one loop can run them all and compare the
    // messages.
    struct Case {
        std::function<void()> convert;
        const char* message;
    };
    // Besides unreadable text, the table has numbers that do not fit: 3e9 and 2^40 exceed the int
    // range, and 1e300 exceeds the 64-bit scaled currency. The message names the kind held and the
    // kind wanted; in the addition, the wanted kind for "abc" is Double.
    const Case cases[] = {
        {[] { Variant("abc").toDouble(); }, "Could not convert variant of type (String) into type (Double)"},
        {[] { Variant("1,5").toDouble(&enUS()); }, "Could not convert variant of type (String) into type (Double)"},
        {[] { Variant("abc").toInt(); }, "Could not convert variant of type (String) into type (Integer)"},
        {[] { Variant("maybe").toBool(); }, "Could not convert variant of type (String) into type (Boolean)"},
        {[] { Variant("x").toCurrency(); }, "Could not convert variant of type (String) into type (Currency)"},
        {[] { Variant("soon").toDateTime(); }, "Could not convert variant of type (String) into type (Date)"},
        {[] { Variant(3e9).toInt(); }, "Could not convert variant of type (Double) into type (Integer)"},
        {[] { Variant(qint64(1) << 40).toInt(); }, "Could not convert variant of type (Int64) into type (Integer)"},
        {[] { Variant(1e300).toCurrency(); }, "Could not convert variant of type (Double) into type (Currency)"},
        {[] { (void)(Variant("abc") + Variant(1)); }, "Could not convert variant of type (String) into type (Double)"},
    };
    for (const auto& c : cases) {
        try {
            c.convert();
            ADD_FAILURE() << "no error, expected " << c.message;
        } catch (const EVariantError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST_F(VariantTest, BooleanConversions)
{
    // Text counts as a Boolean if it is true or false in any case, with blanks ignored, or if it
    // is a number, where nonzero means true. The smallest currency amount, 0.0001, is already
    // true. Null and empty give false instead of raising an error.
    const std::pair<Variant, bool> cases[] = {
        {Variant("True"), true},  {Variant("false"), false}, {Variant(" TRUE "), true}, {Variant("0"), false},
        {Variant("-2.5"), true},  {Variant(0), false},       {Variant(7), true},        {Variant(0.0), false},
        {Variant(curr(1)), true}, {Variant::null(), false},  {Variant(), false},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(v.toBool(), expected) << v.toString().toStdString();
    EXPECT_EQ(Variant(true).toInt(), 1);
}

using BinaryOp = Variant (*)(const Variant&, const Variant&);
// The wrappers give operators and member functions one signature, so that their addresses fit into
// BinaryOp tables.
Variant add(const Variant& a, const Variant& b)
{
    return a + b;
}
Variant sub(const Variant& a, const Variant& b)
{
    return a - b;
}
Variant mul(const Variant& a, const Variant& b)
{
    return a * b;
}
Variant fdiv(const Variant& a, const Variant& b)
{
    return a / b;
}
// Whole-number division: both operands lose their fraction before dividing, and the quotient is
// cut toward zero.
Variant idiv(const Variant& a, const Variant& b)
{
    return a.intDiv(b);
}
// Remainder that belongs to idiv; it takes the sign of the dividend, so -7 and 3 give -1.
Variant vmod(const Variant& a, const Variant& b)
{
    return a.mod(b);
}

// One calculation, a op b. The result kind is checked apart from the text, because "5" looks the
// same as Integer, Int64 or Double.
struct ArithCase {
    const char* name;
    Variant a;
    BinaryOp op;
    Variant b;
    VarType type;
    QString text;   // en_US text form of the result
};

TEST_F(VariantTest, ArithmeticKindsAndValues)
{
    const double day = EncodeDate(2026, 12, 25);
    // Adding 1 to either limit must move the result to the next wider kind, Int64 or Double,
    // instead of wrapping around.
    const int intMax = std::numeric_limits<int>::max();
    const qint64 int64Max = std::numeric_limits<qint64>::max();
    // The currency product is 15 * 5000 / 10000 = 7.5 scaled units, which rounds to 8, or 0.0008.
    // Plus joins two texts but adds when only one side is text, and the text then picks the kind:
    // "2" counts as Integer, "2.5" as Double. A date plus or minus a number stays a date, while
    // the difference of two dates is a Double: 0.5 - (-2) = 2.5. For mod, 7.5 and 2.5 become 7 and
    // 2, which leaves 1; rounding 7.5 to 8 would leave 0.
    const ArithCase cases[] = {
        {"int+int", Variant(2), add, Variant(3), VarType::Integer, "5"},
        {"int overflow to Int64", Variant(intMax), add, Variant(1), VarType::Int64, "2147483648"},
        {"int product overflow", Variant(65536), mul, Variant(65536), VarType::Int64, "4294967296"},
        {"Int64 overflow to Double", Variant(int64Max), add, Variant(1), VarType::Double, "9.22337203685478E18"},
        {"int+Int64", Variant(1), add, Variant(qint64(5)), VarType::Int64, "6"},
        {"int+currency", Variant(1), add, Variant(curr(2500)), VarType::Currency, "1.25"},
        {"currency*currency rounds", Variant(curr(15)), mul, Variant(curr(5000)), VarType::Currency, "0.0008"},
        {"currency+double", Variant(curr(10000)), add, Variant(0.5), VarType::Double, "1.5"},
        {"int*double", Variant(3), mul, Variant(0.5), VarType::Double, "1.5"},
        {"text+text", Variant("ab"), add, Variant("cd"), VarType::String, "abcd"},
        {"number text+int", Variant("2"), add, Variant(3), VarType::Integer, "5"},
        {"int+decimal text", Variant(1), add, Variant("2.5"), VarType::Double, "3.5"},
        {"text-text", Variant("10"), sub, Variant("4"), VarType::Integer, "6"},
        {"bool counts as 1", Variant(true), add, Variant(1), VarType::Integer, "2"},
        {"date+number", Variant::fromDateTime(day), add, Variant(7), VarType::DateTime, "1/1/2027"},
        {"number+date", Variant(0.5), add, Variant::fromDateTime(day), VarType::DateTime, "12/25/2026 12:00:00 PM"},
        {"date-number", Variant::fromDateTime(day), sub, Variant(25), VarType::DateTime, "11/30/2026"},
        {"date-date", Variant::fromDateTime(day + 0.5), sub, Variant::fromDateTime(day - 2), VarType::Double, "2.5"},
        {"slash is floating", Variant(7), fdiv, Variant(2), VarType::Double, "3.5"},
        {"div truncates", Variant(7), idiv, Variant(2), VarType::Integer, "3"},
        {"div of negative", Variant(-7), idiv, Variant(2), VarType::Integer, "-3"},
        {"div truncates operands", Variant(7.9), idiv, Variant(2.9), VarType::Integer, "3"},
        {"div of texts", Variant("9"), idiv, Variant("2.5"), VarType::Integer, "4"},
        {"div wide", Variant(qint64(1) << 40), idiv, Variant(2), VarType::Int64, "549755813888"},
        {"mod", Variant(7), vmod, Variant(3), VarType::Integer, "1"},
        {"mod keeps dividend sign", Variant(-7), vmod, Variant(3), VarType::Integer, "-1"},
        {"mod truncates operands", Variant(7.5), vmod, Variant(2.5), VarType::Integer, "1"},
    };
    for (const auto& c : cases) {
        Variant r = c.op(c.a, c.b);
        EXPECT_EQ(r.type(), c.type) << c.name;
        EXPECT_EQ(r.toString(&enUS()), c.text) << c.name;
    }
}

TEST_F(VariantTest, NullPropagatesAndEmptyAddsAsNothing)
{
    // Null on either side wins with all six operators. It also wins against the text "a", which is
    // no number, so no conversion error may arise there.
    const BinaryOp ops[] = {add, sub, mul, fdiv, idiv, vmod};
    for (BinaryOp op : ops) {
        EXPECT_TRUE(op(Variant::null(), Variant(1)).isNull());
        EXPECT_TRUE(op(Variant(1), Variant::null()).isNull());
        EXPECT_TRUE(op(Variant::null(), Variant("a")).isNull());
    }
    EXPECT_TRUE((Variant() + Variant::null()).isNull());
    EXPECT_TRUE((-Variant::null()).isNull());
    // In an addition an empty value leaves the other operand as it is, number or text.
    EXPECT_EQ((Variant() + Variant(5)).toString(), "5");
    EXPECT_EQ((Variant("x") + Variant()).toString(), "x");
    // This holds for addition only: an empty value minus 5 is null.
    EXPECT_TRUE((Variant() - Variant(5)).isNull());
}

TEST_F(VariantTest, ZeroDivisorRaises)
{
    const BinaryOp ops[] = {fdiv, idiv, vmod};
    for (BinaryOp op : ops) {
        // 0.4 counts as zero for idiv and vmod, because they cut their operands to whole numbers
        // first. The text "0" is converted and raises the same error.
        for (const Variant& zero : {Variant(0), Variant(0.4), Variant("0")}) {
            if (op == fdiv && zero.type() == VarType::Double) continue;   // 0.4 is no zero for floating division
            try {
                // The result is dropped, since reaching the next line is already the failure.
                op(Variant(7), zero);
                ADD_FAILURE() << "no error for a zero divisor";
            } catch (const EVariantError& e) {
                EXPECT_EQ(e.message(), "Division by zero");
            }
        }
    }
}

TEST_F(VariantTest, NegationPromotesAtTheEdges)
{
    // The int minimum has no positive counterpart in int: 2147483648 is one above the maximum, so
    // the result widens to Int64.
    Variant n = -Variant(std::numeric_limits<int>::min());
    EXPECT_EQ(n.type(), VarType::Int64);
    EXPECT_EQ(n.toString(), "2147483648");
    EXPECT_EQ((-Variant(curr(25000))).toString(), "-2.5");
    EXPECT_EQ((-Variant("3")).toString(), "-3");
    // The same edge one step up: 9223372036854775808 does not fit Int64, so the result becomes a
    // Double.
    EXPECT_EQ((-Variant(std::numeric_limits<qint64>::min())).type(), VarType::Double);
}

// expected holds only the sign: -1 for a below b, 0 for equal, 1 for above.
struct CompareCase {
    Variant a, b;
    int expected;
};

TEST_F(VariantTest, Comparisons)
{
    // The two large values are 2^53 + 1 and 2^53, which would be equal as doubles, so integers
    // have to be compared as integers. Text against a number compares by value if the text
    // converts, otherwise both compare as text. Null ranks lowest, then empty, then real values:
    // null is below -1000 and below an empty value, and empty is below 0.
    const CompareCase cases[] = {
        {Variant(10), Variant(9), 1},
        {Variant(2), Variant(2.0), 0},
        {Variant(curr(25000)), Variant(2.5), 0},
        {Variant(qint64(9007199254740993LL)), Variant(qint64(9007199254740992LL)), 1},
        {Variant("10"), Variant(9), 1},   // numeric: the text converts
        {Variant(9), Variant("10"), -1},
        {Variant("2.50"), Variant(2.5), 0},
        {Variant("abc"), Variant(5), 1},   // by text: "abc" against "5"
        {Variant("10"), Variant("9"), -1},   // two texts compare as text
        {Variant("B"), Variant("a"), -1},   // case-sensitive, by code
        {Variant("True"), Variant(true), 0},
        {Variant(true), Variant(0), 1},
        {Variant::fromDateTime(2.0), Variant(1), 1},
        {Variant::null(), Variant(-1000), -1},
        {Variant::null(), Variant(""), -1},
        {Variant(-1000), Variant::null(), 1},
        {Variant::null(), Variant::null(), 0},
        {Variant::null(), Variant(), -1},
        {Variant(), Variant(0), -1},
    };
    for (const auto& c : cases) {
        int r = c.a.compare(c.b);
        // Reduced to its sign, because the test does not rely on how large the value from compare
        // is.
        EXPECT_EQ(r < 0       ? -1
                      : r > 0 ? 1
                              : 0,
                  c.expected)
            << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
        // The operators must agree with compare, also for null: two nulls are equal here, unlike
        // in SQL.
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        EXPECT_EQ(c.a < c.b, c.expected < 0);
    }
}

TEST_F(VariantTest, CurrencyFromDoubleRoundsOnDecimalDigits)
{
    // 1.00005 has no exact binary form, so its product with 10000 may fall on either side of
    // 10000.5; rounding on the decimal digits gives 10001 regardless. The last value lies close to
    // the 64-bit limit, and its scaled result has more digits than a double can hold exactly.
    const std::pair<double, qint64> cases[] = {
        {1.00005, 10001}, {-1.00005, -10001},    {2.675, 26750},
        {0.00004, 0},     {1234.5678, 12345678}, {922337203685477.0, 9223372036854770000LL},
    };
    for (const auto& [v, scaled] : cases) EXPECT_EQ(Currency::fromDouble(v).scaled, scaled) << v;
}

}   // namespace

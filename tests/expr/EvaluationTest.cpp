/*
 * Evaluates expression texts against small in-memory datasets and compares the results as text.
 * Most tests go through the fixture's Calc or straight to GetCalculatedValue, which takes the
 * datasets, a format, a calculation type, the previous and current values and a handler for names
 * that are not fields. Running totals need the caller to feed each result back as the next current
 * value and, for a mean, to keep one TCalcRunning across the records. Text that does not parse
 * throws EDatabaseError, while a failure during evaluation gives an empty result and a message.
 * The last test uses the same expressions as dataset filters.
 */
#include "ExprFixture.h"

#include <cmath>

using namespace Bxr;

namespace {

class EvaluationTest : public ExprFixture {};

// One expression and the text its result must show. The type is not compared, so a number 2 and a
// text 2 would both match.
struct ValueCase {
    const char* text;
    const char* value;
};

// ctNothing without a format: the value's text form. Fixture record: Qty 3, Price 2.5,
// Name Smith, Born 2024-01-05, Flag true, Empty Null, Blank "".
TEST_F(EvaluationTest, OperatorsAndFunctions)
{
    // Some rules behind the rows: halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4. INT cuts toward zero, so -2.7 gives -2. IIF evaluates only the branch it takes, so a
    // division by zero in the other one does not matter. Unlike in SQL, = NULL is True for a Null
    // and for a blank text. The fraction of a date-time is the part of the day: 0.75 is 18 hours,
    // and 0.0000116 of 86400 seconds is just over 1 second.
    const ValueCase cases[] = {
        {"", ""},
        {"UPPER(Name)", "SMITH"},
        {"LOWER('AbC')", "abc"},
        {"Qty * Price", "7.5"},
        {"Qty + Price", "5.5"},
        {"Qty - 5", "-2"},
        {"7 / 2", "3.5"},   // real division
        {"-7 / 2", "-3.5"},
        {"6 / 3", "2"},
        {"Qty / 4", "0.75"},
        {"1 + 2", "3"},
        {"Qty*2+1", "7"},   // a sign after a number is the operator
        {"Price*1.5-2", "1.75"},
        {"5-3", "2"},
        {"5+-3", "2"},
        {"2-(-3)", "5"},
        {"-Qty", "-3"},   // a sign before a name or a parenthesis
        {"-Qty * 2", "-6"},
        {"-(Qty + 1)", "-4"},
        {"Price * -Qty", "-7.5"},
        {"- -3", "3"},
        {"-Big", "-3000000000"},
        {"1.5E+3 + 0", "1500"},   // ... except in an exponent
        {"1.5e-1*10", "1.5"},
        {"2E3+1", "2001"},
        {"Big + 1", "3000000001"},   // whole numbers beyond 32 bits
        {"Big * 3", "9000000000"},
        {"Big > 2999999999", "True"},
        {"Big = 3000000000", "True"},
        {"Big IN (1, 3000000000)", "True"},
        {"W * 2 + Small", "23"},
        {"9007199254740993 + 0", "9007199254740993"},   // exact beyond a double's 53 bits
        {"STR(Qty)", "3"},
        {"STR(Price * 2)", "5"},
        {"STR(Big)", "3000000000"},
        {"STR(Empty)", ""},
        {"'Page ' + STR(Qty) + ' of ' + STR(Qty * 9)", "Page 3 of 27"},
        {"FORMAT(1234.5, '@N @ND2 @NT, ')", "1,234.50"},
        {"FORMAT(Name, '@C @U ')", "SMITH"},
        {"FORMAT(Born, '@D @DO4 @DD1 @DM1 @DY1 @DR- ')", "2024-01-05"},
        {"FORMAT(Empty, '@N @ND2 ')", ""},
        {"'Total: ' + FORMAT(Qty * Price, '@N @ND2 ')", "Total: 7.50"},
        {"Price * 2.5", "6.25"},
        {"Name + 'son'", "Smithson"},
        {"Born + 1", "1/6/2024"},
        {"Born - Born", "0"},
        {"'1/5/2024' + 1", "1/6/2024"},   // a date text in arithmetic counts as its date
        {"'1/6/2024' - 1", "1/5/2024"},
        {"'1/5/2024' - Born", "0"},
        {"Qty > 10", "False"},   // numbers compare as numbers
        {"10 > 9", "True"},
        {"Price = 2.50", "True"},
        {"Price = 2.5", "True"},
        {"Price * 2 = 5.00", "True"},
        {"Qty * Price >= 7.5", "True"},
        {"Small < W", "True"},
        {"'10' > '9'", "False"},   // texts compare byte by byte
        {"Name > 10", "True"},   // a text and a number: by the texts
        {"Born > '12/31/2023'", "True"},   // date-times compare as date-times
        {"Born = '1/5/2024'", "True"},
        {"Born < Born + 1", "True"},
        {"Born <> Born", "False"},
        {"Name = 'smith'", "False"},
        {"Name <> 'x'", "True"},
        {"Name >= 'Smith'", "True"},
        {"Name <= 'Sm'", "False"},
        {"Empty IS NULL", "True"},
        {"Empty IS NOT NULL", "False"},
        {"Empty = NULL", "True"},
        {"Blank = NULL", "True"},
        {"SUM(Qty, Empty)", ""},
        {"NOT (1 = 2)", "True"},
        {"Flag AND 1 = 1", "True"},
        {"1 = 2 OR Flag", "True"},
        {"SUM(1, 2, 3)", "6"},
        {"AVG(1, 2)", "1.5"},
        {"COUNT(Qty, Price, Name)", "3"},
        {"COUNT(Qty / 0, 1)", "2"},   // the arguments are not evaluated
        {"COUNT(*)", "1"},
        {"MIN(3, 1, 2)", "1"},
        {"MAX(1, 3, 2)", "3"},
        {"MIN(10, 9)", "9"},
        {"MAX(Empty, 2)", "2"},
        {"IIF(1 = 2, Qty / 0, 'no')", "no"},
        {"IIF(Flag, 'yes', Qty / 0)", "yes"},
        {"SUBSTRING('abcdef', 2, 3)", "bcd"},
        {"SUBSTRING('abcdef', 5, 10)", "ef"},
        {"SUBSTRING('abc', 5, 1)", ""},
        {"SUBSTRING('abc', 1, 0)", ""},
        {"SUBSTRING('abc', 1, NULL)", ""},
        {"TRIM('  a b  ')", "a b"},
        {"TRIMLEFT('  a  ')", "a  "},
        {"TRIMRIGHT('  a  ')", "  a"},
        {"YEAR(Born)", "2024"},
        {"MONTH(Born)", "1"},
        {"DAY(Born)", "5"},
        {"HOUR(45296.75)", "18"},
        {"MINUTE(45296.75)", "0"},
        {"SECOND(45296.7500116)", "1"},
        {"DATE(45296.75)", "45296"},
        {"TIME(45296.75)", "0.75"},
        {"POWER(-2, 3)", "-8"},
        {"POWER(2, -1)", "0.5"},
        {"POWER(0, 5)", "0"},
        {"POWER(5, 0)", "1"},
        {"POWER(4, 0.5)", "2"},
        {"ROUND(2.5)", "2"},
        {"ROUND(3.5)", "4"},
        {"ROUND(-2.5)", "-2"},
        {"INT(-2.7)", "-2"},
        {"FRAC(-2.5)", "-0.5"},
        {"ABS(-3)", "3"},
        {"SQR(3)", "9"},
        {"SQRT(16)", "4"},
        {"LOG(1000)", "3"},
        {"LN(1)", "0"},
        {"EXP(0)", "1"},
        {"SIN(0)", "0"},
        {"COS(0)", "1"},
        {"TAN(0)", "0"},
        {"ARCTAN(1) * 4", "3.14159265358979"},
        {"ARCSIN(0.5)", "0.523598775598299"},
        {"ARCSIN(1)", "1.5707963267949"},   // the edges of the domain
        {"ARCSIN(-1)", "-1.5707963267949"},
        {"ARCCOS(0.5)", "1.0471975511966"},
        {"ARCCOS(-0.5)", "2.0943951023932"},   // the principal value, not a negative angle
        {"ARCCOS(0)", "1.5707963267949"},
        {"ARCCOS(1)", "0"},
        {"ARCCOS(-1)", "3.14159265358979"},
        {"ARCTAN(-1) * 4", "-3.14159265358979"},
        {"RANDOM(0)", "0"},
        {"RANDOM(1)", "0"},
        {"Name LIKE 'Sm%'", "True"},
        {"Name LIKE 'sm%'", "False"},
        {"Name LIKE 'Sm_th'", "True"},
        {"Name LIKE '%i%h'", "True"},
        {"Name LIKE 'S_'", "False"},
        {"Memo LIKE '%text'", "True"},
        {"Qty IN (1, 3)", "True"},
        {"Qty IN (3, 5)", "True"},   // IN compares as = does
        {"Price * 4 IN (10.0, 5)", "True"},
        {"Price IN (2.50)", "True"},
        {"10 IN ('10.0')", "False"},
        {"Qty IN (1, 2)", "False"},
        {"Name IN ('x', 'Smith')", "True"},
    };
    // The current value passed in is "prev". With ctNothing it must not come through, not even for
    // the empty expression, which gives an empty text.
    for (const ValueCase& c : cases)
        EXPECT_EQ(Calc(QString::fromUtf8(c.text), QStringLiteral("prev")), QString::fromUtf8(c.value)) << c.text;
}

// A failed evaluation shows nothing (not the current value) and tells its message.
TEST_F(EvaluationTest, EvaluationErrorsGiveNothingAndTheirMessage)
{
    // A null message means that some message must be given, whatever its words. The AND and OR
    // rows show that both sides are evaluated: 1 = 2 already settles the AND, yet the division on
    // its right still fails.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"SUBSTRING('abc', 1)", "Missing argument"},
        {"Qty / 0", "Division by zero"},
        {"1 = 2 AND Qty / 0 = 1", "Division by zero"},
        {"Flag OR Qty / 0 = 1", "Division by zero"},
        {"ARCSIN(1.0001)", "Invalid floating point operation"},
        {"ARCSIN(-2)", "Invalid floating point operation"},
        {"ARCCOS(1.5)", "Invalid floating point operation"},
        {"LN(0)", "Invalid floating point operation"},
        {"LOG(-1)", "Invalid floating point operation"},
        {"SQRT(-1)", "Invalid floating point operation"},
        {"POWER(-4, 0.5)", "Invalid floating point operation"},
        {"SQRT(Empty)", "Could not convert variant of type (Null) into type (Double)"},
        {"ABS('abc')", nullptr},
        {"EXP(1000)", "Invalid floating point operation"},
        {"IIF(Flag, Qty / 0, 1)", "Division by zero"},
        {"SUBSTRING('abcdef', 2, Qty / 0)", "Division by zero"},
        {"RANDOM(Qty / 0)", "Division by zero"},
    };
    for (const auto& c : cases) {
        QString error;
        // "prev" goes in as the current value, so the check for an empty result below also proves
        // that a failure does not fall back on it.
        const Variant v = GetCalculatedValue(&lists, QString::fromUtf8(c.text), QString(), ctNothing, Variant::null(),
                                             Variant(QStringLiteral("prev")), {}, nullptr, &error);
        EXPECT_EQ(v.toString(), QString()) << c.text;
        if (c.message)
            EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.text;
        else
            EXPECT_FALSE(error.isEmpty()) << c.text;
    }
    // Starts with an old text to show that a call that succeeds empties the error, so a caller may
    // reuse one string for many calls.
    QString error = QStringLiteral("stale");
    GetCalculatedValue(&lists, QStringLiteral("Qty"), QString(), ctNothing, Variant::null(), Variant::null(), {},
                       nullptr, &error);
    EXPECT_TRUE(error.isEmpty());
}

// Literals keep 256 UTF-16 units at most; a cut never splits a surrogate pair.
TEST_F(EvaluationTest, LongLiteralsAreCutBetweenCharacters)
{
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");   // one character, two units
    // With 255 letters the clef would take units 256 and 257, so it is dropped whole and 255 units
    // remain. With 254 letters it ends exactly at unit 256 and stays, and only the b is cut.
    const struct {
        QString literal;
        QString value;
    } cases[] = {
        {QString(255, 'a') + clef, QString(255, 'a')},
        {QString(254, 'a') + clef + QStringLiteral("b"), QString(254, 'a') + clef},
        {QString(300, 'a'), QString(256, 'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Calc(QLatin1Char('\'') + c.literal + QLatin1Char('\'')), c.value) << c.literal.size();
}

TEST_F(EvaluationTest, RandomStaysBelowItsBound)
{
    // The results are random, so only the bounds can be checked: 0 is allowed and 6 is not.
    // Repeating the draw makes a wrong upper bound likely to show.
    for (int i = 0; i < 50; ++i) {
        const int r = Calc(QStringLiteral("RANDOM(6)")).toInt();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 6);
    }
}

TEST_F(EvaluationTest, ParseErrorsPropagateAndNoListSkipsParsing)
{
    // A text that cannot be parsed throws, whereas the evaluation errors above are handed back
    // through the error argument.
    EXPECT_THROW(Calc(QStringLiteral("Qty +")), EDatabaseError);
    const Variant cur(QStringLiteral("kept"));
    // Without a dataset list the text is not even parsed: "(((" would throw if it were. The
    // current value comes back as it was, although ctSum is asked for.
    EXPECT_EQ(GetCalculatedValue(nullptr, QStringLiteral("((("), QString(), ctSum, Variant::null(), cur, {}).toString(),
              QStringLiteral("kept"));
}

TEST_F(EvaluationTest, FormatTurnsNumbersIntoPlainNumberText)
{
    // The format passed here is not applied to the result. Its presence only changes the form:
    // with one, a date comes back as its day number and not as a date text.
    const auto calc = [&](const char* text, const char* format) {
        return GetCalculatedValue(&lists, QString::fromUtf8(text), QString::fromUtf8(format), ctNothing,
                                  Variant::null(), Variant::null(), {})
            .toString();
    };
    EXPECT_EQ(calc("Born", ""), QStringLiteral("1/5/2024"));
    // 45296 is the same day as the 1/5/2024 above, written as a number.
    EXPECT_EQ(calc("Born", "@D @DS "), QStringLiteral("45296"));
    EXPECT_EQ(calc("Qty * Price", "@N "), QStringLiteral("7.5"));
    // A Boolean is no number and keeps its text even with a number format.
    EXPECT_EQ(calc("Flag", "@N "), QStringLiteral("True"));
}

// One calculation over a column of values. The running list holds the expected result after each
// record, so it needs as many entries as there are values.
struct RunCase {
    TCalcType calc;
    const char* expression;
    QList<Variant> values;
    QStringList running;
};

// Each record's result becomes the next current value; the previous value follows it (an
// element printed on every record) or stays Null until the period ends (a total printed in a
// footer). Both give the same running values.
TEST_F(EvaluationTest, RunningCalculations)
{
    const Variant null = Variant::null();
    // A failed record counts as if it were not there. For the mean of 100 / Val over 0, 50, 0, 25
    // the results are none, 2, none and 4, so the mean is empty, 2, still 2, and then (2 + 4) / 2
    // = 3. Highest and lowest start from the first value that is not Null and not from 0, or -5
    // and -3 would give 0 as the highest.
    const RunCase cases[] = {
        {ctSum, "Val", {10, 20.5, null}, {"10", "30.5", "30.5"}},
        {ctSum, "Val", {null, 10}, {"0", "10"}},   // a Null adds nothing
        {ctCount, "Val", {10, 20.5, null}, {"1", "2", "3"}},   // ... but counts
        {ctAverage, "Val", {2, 4, 6}, {"2", "3", "4"}},   // the mean of all values
        {ctAverage, "Val", {2, null, 4, 9}, {"2", "2", "3", "5"}},   // Null left out
        {ctAverage, "Val", {null, 3}, {"", "3"}},
        {ctHighest, "Val", {-5, -3}, {"-5", "-3"}},
        {ctHighest, "Val", {-5, null, -7}, {"-5", "-5", "-5"}},
        {ctLowest, "Val", {5, 3, 4}, {"5", "3", "3"}},
        {ctLowest, "Val", {null, 5, null, 7}, {"", "5", "5", "5"}},   // a Null is not a 0
        {ctHighest, "Val", {3, 5, 4}, {"3", "5", "5"}},
        {ctNothing, "Val", {1, 2}, {"1", "2"}},
        {ctSum, "100 / Val", {1, 0, 4}, {"100", "100", "125"}},   // a failed record is skipped
        {ctAverage, "100 / Val", {0, 50, 0, 25}, {"", "2", "2", "3"}},
        {ctNothing, "100 / Val", {4, 0}, {"25", ""}},
    };
    // Runs the whole table once for each way of handling the previous value: with footer set it
    // stays Null throughout, otherwise it follows the result.
    for (const bool footer : {false, true}) {
        for (const RunCase& c : cases) {
            // A new dataset for each case, so neither records nor the position carry over from the
            // case before.
            TMemDataSet values;
            values.SetName(QStringLiteral("V"));
            values.AddFieldDef(QStringLiteral("Val"), ftFloat);
            values.Open();
            for (const Variant& v : c.values) values.AppendRecord({v});
            TDataSetList list = {&values};
            Variant prev = Variant::null(), cur = Variant::null();
            // Has to live as long as the loop over the records, because the mean needs the number
            // of values so far, which the current value alone does not tell. Each case gets a new
            // one.
            TCalcRunning running;
            QStringList seen;
            for (values.First(); !values.Eof(); values.Next()) {
                const Variant r = GetCalculatedValue(&list, QString::fromUtf8(c.expression), QString(), c.calc, prev,
                                                     cur, {}, &running);
                seen.append(r.toString());
                // Feeding the result back is the caller's part: without it each record would start
                // again from Null.
                cur = r;
                if (!footer) prev = r;
            }
            EXPECT_EQ(seen, c.running) << int(c.calc) << " " << c.expression << (footer ? " footer" : "");
        }
    }
}

// A caller starts a new period by clearing its values; the mean starts afresh.
TEST_F(EvaluationTest, ClearedValuesStartANewPeriod)
{
    // The same object serves both periods on purpose, so the restart can come only from the Null
    // values passed in and not from a fresh counter.
    TCalcRunning running;
    const auto average = [&](const Variant& prev, const Variant& cur) {
        return GetCalculatedValue(&lists, QStringLiteral("Qty"), QString(), ctAverage, prev, cur, {}, &running);
    };
    Variant cur = average(Variant::null(), Variant::null());
    // The second record of the period: the first result goes in as both previous and current
    // value, and the count rises to 2.
    cur = average(cur, cur);
    EXPECT_EQ(running.Values, 2);
    // Both values are Null again, so the count goes back to 1. Had it gone on, it would be 3.
    EXPECT_EQ(average(Variant::null(), Variant::null()).toString(), QStringLiteral("3"));
    EXPECT_EQ(running.Values, 1);
}

TEST_F(EvaluationTest, UnderGermanSettingsLiteralsStillUseThePoint)
{
    // German settings write a decimal comma and the day first. Inside an expression the comma
    // separates arguments, as in IIF(Flag, 2.5, 0), so literals keep the point while results and
    // date texts follow the settings.
    SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("de_DE")));
    EXPECT_EQ(Calc(QStringLiteral("Price * 2.5")), QStringLiteral("6,25"));
    EXPECT_EQ(Calc(QStringLiteral("IIF(Flag, 2.5, 0) * 2")), QStringLiteral("5"));
    EXPECT_EQ(Calc(QStringLiteral("'05.01.2024' + 1")), QStringLiteral("06.01.2024"));
    EXPECT_EQ(Calc(QStringLiteral("Price")), QStringLiteral("2,5"));
    EXPECT_EQ(Calc(QStringLiteral("Born")), QStringLiteral("05.01.2024"));
    // The current value arrives as a German text and is read by the same settings: 1,25 plus the
    // Price of 2.5 gives 3,75.
    EXPECT_EQ(GetCalculatedValue(&lists, QStringLiteral("Price"), QString(), ctSum, Variant::null(),
                                 Variant(QStringLiteral("1,25")), {})
                  .toString(),
              QStringLiteral("3,75"));
}

// Reusing the tree of an earlier call must behave as a fresh parse.
TEST_F(EvaluationTest, EachCallResolvesNamesAfresh)
{
    // Counts the calls of the handler, to show that a name is asked for once in each evaluation.
    int asked = 0;
    int next = 0;
    TFieldType type = ftInteger;
    // Captures by reference, so changing type later changes what the next evaluation is told. Any
    // name other than Counter is refused.
    const TGetVariableEvent handler = [&](QObject*, const QString& name, bool& accept, TFieldType& t, Variant& value) {
        ++asked;
        accept = name == QLatin1String("Counter");
        t = type;
        value = type == ftInteger ? Variant(++next) : Variant(QStringLiteral("x"));
    };
    // The handler gives 1, 2, 3 in turn, so the results are 2, 3, 4. A value kept from an earlier
    // call would repeat the 2.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Calc(QStringLiteral("Counter + 1"), Variant::null(), handler), QString::number(i + 1));
        EXPECT_EQ(asked, i);
    }
    // The variable changes type: "x" + 1 now reads "x" as a date and time and fails to parse.
    type = ftString;
    EXPECT_THROW(Calc(QStringLiteral("Counter + 1"), Variant::null(), handler), EDatabaseError);
    EXPECT_EQ(asked, 4);   // asked once, also when the text had to be parsed again

    // A name that was a field becomes a variable when the dataset no longer has it.
    EXPECT_EQ(Calc(QStringLiteral("Qty + 1")), QStringLiteral("4"));
    // This dataset has no Qty, so the text that has just worked on a field must now go to the
    // handler for the name.
    TMemDataSet other;
    other.SetName(QStringLiteral("Other"));
    other.AddFieldDef(QStringLiteral("Price"), ftFloat);
    other.Open();
    other.AppendRecord({1.5});
    other.First();
    TDataSetList otherList = {&other};
    const TGetVariableEvent qty = [&](QObject*, const QString&, bool& accept, TFieldType& t, Variant& value) {
        ++asked;
        accept = true;
        t = ftInteger;
        value = 40;
    };
    asked = 0;
    // 40 from the handler plus 1. A field remembered from the call on the first dataset would give
    // 4.
    EXPECT_EQ(GetCalculatedValue(&otherList, QStringLiteral("Qty + 1"), QString(), ctNothing, Variant::null(),
                                 Variant::null(), qty)
                  .toString(),
              QStringLiteral("41"));
    EXPECT_EQ(asked, 1);
    // With neither a field nor a handler the name is unknown, which is a parse error and throws,
    // even though the same text has worked twice before.
    EXPECT_THROW(GetCalculatedValue(&otherList, QStringLiteral("Qty + 1"), QString(), ctNothing, Variant::null(),
                                    Variant::null(), {}),
                 EDatabaseError);
}

// A date variable given as text counts as its date; the same text later given as a date value
// must not keep the date read from the earlier text.
TEST_F(EvaluationTest, DateVariablesGivenAsTextCountAsDates)
{
    // The handler reads this variable by reference, so assigning to it changes the answer of the
    // next call while the type stays ftDate.
    Variant value = QStringLiteral("1/5/2024");
    const TGetVariableEvent handler = [&](QObject*, const QString&, bool& accept, TFieldType& t, Variant& v) {
        accept = true;
        t = ftDate;
        v = value;
    };
    EXPECT_EQ(Calc(QStringLiteral("Day + 1"), Variant::null(), handler), QStringLiteral("1/6/2024"));
    value = Variant::fromDateTime(45300);
    // 45300 is four days after 45296, so 9 January, and one more day gives the 10th. The date kept
    // from the text would give 1/6/2024 again.
    EXPECT_EQ(Calc(QStringLiteral("Day + 1"), Variant::null(), handler), QStringLiteral("1/10/2024"));
}

TEST_F(EvaluationTest, LongTextsAreEvaluatedToo)
{
    int asked = 0;
    const TGetVariableEvent handler = [&](QObject*, const QString&, bool& accept, TFieldType& t, Variant& value) {
        ++asked;
        accept = true;
        t = ftInteger;
        value = asked;
    };
    // More than 1500 characters, nearly all of them blanks, in a text that still means V + Qty.
    const QString text = QStringLiteral("V") + QString(1500, ' ') + QStringLiteral("+ Qty");
    EXPECT_EQ(Calc(text, Variant::null(), handler), QStringLiteral("4"));
    // The handler now answers 2, so 2 + 3 = 5. The same long text must not bring back the first
    // result.
    EXPECT_EQ(Calc(text, Variant::null(), handler), QStringLiteral("5"));
    EXPECT_EQ(asked, 2);
}

TEST_F(EvaluationTest, ADataSetReplacedBetweenCallsIsFollowed)
{
    const QString text = QStringLiteral("[Orders.Qty] * 2");
    EXPECT_EQ(Calc(text), QStringLiteral("6"));
    // This destroys the dataset while lists still points to it, so lists has to be filled again
    // before the next Calc.
    orders.reset();
    auto again = std::make_unique<TMemDataSet>();
    again->SetName(QStringLiteral("Orders"));
    again->AddFieldDef(QStringLiteral("Qty"), ftInteger);
    again->Open();
    again->AppendRecord({21});
    again->First();
    lists = {again.get()};
    EXPECT_EQ(Calc(text), QStringLiteral("42"));
    // The same dataset on another record: the field is read at the current position, so 5 * 2 = 10
    // follows 21 * 2 = 42.
    again->AppendRecord({5});
    again->Last();
    EXPECT_EQ(Calc(text), QStringLiteral("10"));
    // The list is emptied and the fixture's own pointer takes the dataset over, so it is not
    // destroyed with the local variable at the end of the test.
    lists.clear();
    orders = std::move(again);
}

TEST_F(EvaluationTest, AHandlerMayEvaluateTheSameTextItself)
{
    int depth = 0;
    // Declared before it is assigned because the lambda calls Calc with the handler itself and so
    // needs the name to capture.
    TGetVariableEvent handler;
    handler = [&](QObject*, const QString&, bool& accept, TFieldType& t, Variant& value) {
        accept = true;
        t = ftInteger;
        // The handler nests three deep: the third call answers 0, so the innermost V + 1 is 1, the
        // next one 2 and the outer one 3. Each level must keep its own V although all of them
        // evaluate the same text at once.
        value = ++depth < 3 ? Calc(QStringLiteral("V + 1"), Variant::null(), handler).toInt() : 0;
    };
    EXPECT_EQ(Calc(QStringLiteral("V + 1"), Variant::null(), handler), QStringLiteral("3"));
    // Running it again from the start shows that the nested evaluations have left nothing behind
    // that changes the result.
    depth = 0;
    EXPECT_EQ(Calc(QStringLiteral("V + 1"), Variant::null(), handler), QStringLiteral("3"));
}

}   // namespace

namespace {

TEST(DataSetFilter, FilterTextsAreExpressions)
{
    TMemDataSet ds;
    ds.SetName(QStringLiteral("People"));
    ds.AddFieldDef(QStringLiteral("Name"), ftString, 10);
    ds.AddFieldDef(QStringLiteral("Age"), ftInteger);
    ds.Open();
    ds.AppendRecord({QStringLiteral("Ann"), 31});
    ds.AppendRecord({QStringLiteral("Bob"), 45});
    ds.AppendRecord({QStringLiteral("Abe"), Variant::null()});
    // Ann passes both conditions. Bob fails the LIKE, and Abe matches it but has no Age.
    ds.SetFilter(QStringLiteral("Name LIKE 'A%' AND Age IS NOT NULL"));
    ds.SetFiltered(true);
    // The count covers only the records that pass the filter, and the dataset already stands on
    // one of them: Name reads Ann without a call to First.
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FindField(QStringLiteral("Name"))->AsString(), QStringLiteral("Ann"));
    ds.SetFilter(QStringLiteral("Age / 0 = 1"));   // evaluation errors: no record passes
    EXPECT_EQ(ds.RecordCount(), 0);
    // A filter that does not parse is refused when it is set, while one that merely fails on the
    // records, as above, is accepted and lets none through.
    EXPECT_THROW(ds.SetFilter(QStringLiteral("Age +")), EDatabaseError);
}

}   // namespace

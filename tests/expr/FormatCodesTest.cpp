/*
 * Checks how format codes such as @N, @D and @T turn a value's text into display text, and how
 * GetValueStr prepares a Variant for that step. Most cases are table rows of input, codes and
 * expected output, run through Check under a chosen locale. The locale is process-wide state, so
 * the fixture saves it before each test and restores it afterwards. Each test has to call
 * UseLocale before its first check, because the separators, currency sign and date names come from
 * there.
 */
#include "expr/FormatCodes.h"

#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Bxr;

// Inline because the same function is defined in other test sources too, and repeated definitions
// in one program are allowed only for inline functions.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One table row: the input text, the codes applied to it and the expected result. The strings are
// read as UTF-8, which the euro sign in some rows depends on.
struct FormatCase {
    const char* value;
    const char* format;
    const char* text;
};

// Settings are saved and restored here without choosing a locale, so that each test can pick one
// or switch halfway.
class FormatCodesTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = DefaultFormatSettings(); }
    void TearDown() override { SetDefaultFormatSettings(m_saved); }
    void UseLocale(const char* name) { SetDefaultFormatSettings(TFormatSettings::fromName(QString::fromLatin1(name))); }
    // The count is passed separately because the array arrives as a bare pointer. EXPECT_EQ lets
    // the loop go on after a mismatch, and the streamed format and value tell which row failed.
    void Check(const FormatCase* cases, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(GetTextByFormat(QString::fromUtf8(cases[i].value), QString::fromUtf8(cases[i].format)),
                      QString::fromUtf8(cases[i].text))
                << cases[i].format << " on " << cases[i].value;
    }

private:
    TFormatSettings m_saved;
};

// 45296 is Friday 2024-01-05.
const FormatCase EnglishCases[] = {
    {"  abc  ", "@C @U @T ", "ABC"},
    {"jOHN smith", "@C @P ", "John Smith"},
    {"AbC", "@C @L ", "abc"},
    {"AbC", "@C @U @L ", "ABC"},
    {"  AbC ", "@C ", "  AbC "},
    {"1234.567", "@N @ND2 @NS, @NT. @NR0.01 ", "1.234,57"},
    {"1234.567", "@N @ND2 @NR0.01 ", "1234.57"},
    {"1234567.891", "@N @ND1 @NT, @NR0.1 ", "1,234,567.9"},
    {"3.14159", "@N @ND2 ", "3.14"},   // rounded to the decimals shown
    {"2.5", "@N @ND1 ", "2.5"},
    {"2.675", "@N @ND0 ", "3"},
    {"3.14159", "@N @ND2 @NR0.01 ", "3.14"},
    {"5", "@N @ND2 @NT, ", "5.00"},   // separators, no leading zero
    {"1234.5678", "@N @ND2 @NT, ", "1,234.57"},
    {"-1234567", "@N @ND0 @NT, ", "-1,234,567"},
    {"0", "@N @ND2 ", "0.00"},   // zero is a number like any other
    {"0", "@N @ND2 @NB ", ""},   // ... shown blank under @NB
    {"12.5", "@N @ND2 @NB ", "12.50"},
    {"abc", "@N @ND2 @NB ", "abc"},
    {"abc", "@N @ND2 ", "abc"},
    {"", "@N @ND2 ", ""},
    {"3.14159", "@N @NB @ND2 ", "3.14"},
    {"2.5", "@N @ND3", "2.500"},   // the last parameter reads whole
    {"3.5", "@N @ND0 ", "4"},
    {"2.5", "@N @ND0 @NR1 ", "2"},   // a rounding unit rounds halves to even
    {"-7.25", "@N @ND2 @NR0.5 ", "-7.00"},
    {"127", "@N @ND2 @NR10 ", "130.00"},
    {"2", "@N @NDx ", "2.00"},   // unreadable decimals: the locale's
    {"12.5", "@N @ND2 @NR0.01 @CT @CS$ @CP2 ", "$ 12.50"},
    {"12.5", "@N @ND2 @NR0.01 @CT @CS€ @CP3 ", "12.50 €"},
    {"12.5", "@N @ND2 @NR0.01 @CT @CSkr @CP1 ", "12.50kr"},
    {"12.5", "@N @ND2 @NR0.01 @CT @CS$ @CP0 ", "$12.50"},
    {"12.5", "@N @ND2 @NR0.01 @CT @CS$ @CP7 ", "12.50"},
    {"12.5", "@N @ND2 @NR0.01 @CT ", "$12.50"},
    {"1234.5", "@N @ND2 @NR0.01 @NS ", "1 23E+3"},   // blank separator and scientific form
    {"45296", "@D @DS ", "1/5/2024"},
    {"45296", "@D @DL ", "Friday, January 5, 2024"},
    {"abc", "@D @DS ", "abc"},
    {"45296.75", "@D @DR. @DO0 @DD1 @DM1 @DY1 @DW2 @T @TD: @TH1 @TM1 @TS2 ", "05.01.2024 18:00"},
    {"45296", "@D @DO0 @DD1 @DM3 @DY1 @DW1 @DV, ", "Friday,05/January/2024"},
    {"45296", "@D @DO2 @DD0 @DM2 @DY0 @DW0 ", "Fri Jan/5/24"},
    {"45296", "@D @DO4 @DD1 @DM1 @DY0 ", "24/01/05"},
    {"45296", "@D @DO1 @DD1 @DM0 @DY2 ", "05/1"},
    {"45296", "@D @DO3 @DD2 @DM4 @DY1 @DW7 @DV- ", "-2024"},
    {"45296", "@D @DR- ", "05-01-2024"},
    {"45296.75", "@T @TH0 @TM1 @TS2 @T12 @TI1 @TAam @TPpm ", "6:00 pm"},
    {"45296.25", "@T @TH1 @TM1 @TS1 @TD. ", "06.00.00"},
    {"45296.75", "@T @TH1 @TM1 @TS2 @T12 @TI5 ", "18:00"},
    {"0.5", "@T @TL ", "12:00:00 PM"},
    {"0.5", "@T @TS ", "12:00 PM"},
    {"45296.5", "@D @DS @T @TS ", "1/5/2024 12:00 PM"},
    {"45296", "no codes here", "45296"},
};

TEST_F(FormatCodesTest, EnglishSettings)
{
    // The rows use a decimal point and expect English day and month names, so they hold only under
    // this locale. For the rounding unit, -7.25 with @NR0.5 is -14.5 units; the half goes to the
    // even -14, giving -7.00. Likewise 127 with @NR10 is 12.7 units, which becomes 13 and shows as
    // 130.00.
    UseLocale("en_US");
    Check(EnglishCases, std::size(EnglishCases));
}

TEST_F(FormatCodesTest, GermanSettings)
{
    // Input is read with the same locale that shapes the output, so these numbers need a decimal
    // comma. Text that does not read as a number comes back unchanged, codes or not. In 45296,75
    // the fraction is three quarters of a day, hence 18:00.
    UseLocale("de_DE");
    const FormatCase cases[] = {
        {"1234,567", "@N @ND2 @NT. @NR0.01 ", "1.234,57"},
        {"3,14159", "@N @ND2 @NR0.01 ", "3,14"},
        {"1234.567", "@N @ND2 ", "1234.567"},   // no number under these settings
        {"12,5", "@N @ND2 @NR0.01 @CT ", "12,50 €"},
        {"45296", "@D @DS ", "05.01.2024"},
        {"45296", "@D @DO0 @DD1 @DM3 @DY1 @DW1 @DV, ", "Freitag,05.Januar.2024"},
        {"45296,75", "@D @DS @T @TS ", "05.01.2024 18:00"},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormatCodesTest, CodesNeverChangeTheProcessSettings)
{
    UseLocale("en_US");
    // These two calls override separators, the currency sign and the AM/PM texts, so a code that
    // wrote to the process settings would show up in the checks below.
    GetTextByFormat(QStringLiteral("1234.5"), QStringLiteral("@N @ND2 @NS, @NT. @CT @CS# @CP1 "));
    GetTextByFormat(QStringLiteral("45296.5"), QStringLiteral("@D @DR- @T @TD. @TAx @TPy @T12 "));
    const TFormatSettings& fs = DefaultFormatSettings();
    EXPECT_EQ(fs.DecimalSeparator, QChar('.'));
    EXPECT_EQ(fs.ThousandSeparator, QChar(','));
    EXPECT_EQ(fs.DateSeparator, QChar('/'));
    EXPECT_EQ(fs.TimeSeparator, QChar(':'));
    EXPECT_EQ(fs.TimeAMString, QStringLiteral("AM"));
    EXPECT_EQ(fs.CurrencyString, QStringLiteral("$"));
    // A later call without separator codes must still use the locale's decimal point and no
    // thousand separator, even though an earlier call asked for others.
    EXPECT_EQ(GetTextByFormat(QStringLiteral("1234.567"), QStringLiteral("@N @ND2 @NR0.01 ")),
              QStringLiteral("1234.57"));
}

TEST_F(FormatCodesTest, HugeOrOddParametersStayHarmless)
{
    UseLocale("en_US");
    // The requested decimal count is capped instead of obeyed: "1." followed by 30 digits makes
    // the 32 characters.
    EXPECT_EQ(GetTextByFormat(QStringLiteral("1"), QStringLiteral("@N @ND999999999 ")).size(), 32);
    // A rounding unit of zero cannot be divided by, so it has to act as no rounding. The two
    // decimals come from the locale, since no @ND is given.
    EXPECT_EQ(GetTextByFormat(QStringLiteral("5"), QStringLiteral("@N @NR0 ")), QStringLiteral("5.00"));
    // 1e300 divided by 1e-300 would be 1e600, beyond the range of a double. The input text is
    // expected back instead of an infinity.
    EXPECT_EQ(GetTextByFormat(QStringLiteral("1e300"), QStringLiteral("@N @NR1e-300 ")), QStringLiteral("1e300"));
    // The number reads well but is far outside any calendar date, so the text stays as it was.
    EXPECT_EQ(GetTextByFormat(QStringLiteral("1e300"), QStringLiteral("@D @DS ")), QStringLiteral("1e300"));
}

TEST_F(FormatCodesTest, ValueStrUsesPlainNumbersOnlyWithAFormat)
{
    UseLocale("en_US");
    EXPECT_EQ(GetValueStr(Variant(2.5), QStringLiteral("@N ")), QStringLiteral("2.5"));
    EXPECT_EQ(GetValueStr(Variant(12), QStringLiteral("@N ")), QStringLiteral("12"));
    // With a format the date is handed over as its day number, because that is the form the @D and
    // @T codes read. Without one, as in the next check, it becomes the locale's date and time.
    EXPECT_EQ(GetValueStr(Variant::fromDateTime(45296.5), QStringLiteral("@D ")), QStringLiteral("45296.5"));
    EXPECT_EQ(GetValueStr(Variant::fromDateTime(45296.5), QString()), QStringLiteral("1/5/2024 12:00:00 PM"));
    EXPECT_EQ(GetValueStr(Variant(true), QStringLiteral("@N ")), QStringLiteral("True"));
    // Qt compares a null and an empty QString as equal, so this check accepts either.
    EXPECT_EQ(GetValueStr(Variant::null(), QStringLiteral("@N ")), QString());
    EXPECT_EQ(GetValueStr(Variant(QStringLiteral("abc")), QStringLiteral("@N ")), QStringLiteral("abc"));
    UseLocale("de_DE");
    // The decimal comma matters: GetTextByFormat reads its input under the same settings and would
    // not take "2.5" as a number here.
    EXPECT_EQ(GetValueStr(Variant(2.5), QStringLiteral("@N ")), QStringLiteral("2,5"));
    // Compared after the switch to German, so the digits must come from the settings now in force.
    EXPECT_EQ(GetIDigits(), DefaultFormatSettings().FractionalDigits);
}

}   // namespace

/*
 * Checks the format settings built from locale names and the default used when a routine gets
 * none. Locale patterns must arrive in the classic picture letters with their literal text kept,
 * so some tests also run them through FormatDateTime. The default is shared by the whole process,
 * so the test that replaces it puts the old one back.
 */
#include "Locales.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

TEST(FormatSettings, EnglishUnitedStates)
{
    const TFormatSettings& fs = enUS();
    EXPECT_EQ(fs.DecimalSeparator, '.');
    EXPECT_EQ(fs.ThousandSeparator, ',');
    EXPECT_EQ(fs.CurrencyString, "$");
    EXPECT_EQ(fs.CurrencyFormat, 0);
    EXPECT_EQ(fs.NegCurrFormat, 0);
    EXPECT_EQ(fs.CurrencyDecimals, 2);
    EXPECT_EQ(fs.DateSeparator, '/');
    EXPECT_EQ(fs.TimeSeparator, ':');
    EXPECT_EQ(fs.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(fs.LongDateFormat, "dddd, MMMM d, yyyy");
    // Minutes are written nn here, because m otherwise means the month.
    EXPECT_EQ(fs.ShortTimeFormat, "h:nn AMPM");
    EXPECT_EQ(fs.LongTimeFormat, "h:nn:ss AMPM");
    EXPECT_EQ(fs.TimeAMString, "AM");
    EXPECT_EQ(fs.TimePMString, "PM");
    // Month names count from 0 for January, and day names from 0 for Sunday.
    EXPECT_EQ(fs.ShortMonthNames[0], "Jan");
    EXPECT_EQ(fs.LongMonthNames[11], "December");
    EXPECT_EQ(fs.ShortDayNames[0], "Sun");
    EXPECT_EQ(fs.LongDayNames[6], "Saturday");
    EXPECT_EQ(fs.FractionalDigits, 2);
}

TEST(FormatSettings, GermanGermany)
{
    const TFormatSettings& fs = deDE();
    EXPECT_EQ(fs.DecimalSeparator, ',');
    EXPECT_EQ(fs.ThousandSeparator, '.');
    EXPECT_EQ(fs.CurrencyString, QString::fromUtf8("€"));
    EXPECT_EQ(fs.CurrencyFormat, 3);
    EXPECT_EQ(fs.NegCurrFormat, 8);
    EXPECT_EQ(fs.CurrencyDecimals, 2);
    EXPECT_EQ(fs.DateSeparator, '.');
    EXPECT_EQ(fs.TimeSeparator, ':');
    // The slash is a placeholder: with the DateSeparator above it becomes a dot, so March 8 shows
    // as 08.03.2026.
    EXPECT_EQ(fs.ShortDateFormat, "dd/MM/yyyy");
    EXPECT_EQ(fs.LongDateFormat, "dddd, d. MMMM yyyy");
    EXPECT_EQ(fs.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(fs.LongMonthNames[2], QString::fromUtf8("März"));
    EXPECT_EQ(fs.LongDayNames[0], "Sonntag");
    EXPECT_EQ(fs.ShortDayNames[1], "Mo.");
}

// Qt patterns with literal text and separators that the classic letters would read.
TEST(FormatSettings, LocalePatternsKeepTheirLiterals)
{
    TFormatSettings ru = TFormatSettings::fromName("ru_RU");
    // The Russian letter stays in quotes as literal text, while the dot after it needs none.
    EXPECT_EQ(ru.LongDateFormat, QString::fromUtf8("dddd, d MMMM yyyy \"г\"."));
    // A no-break space, not the ordinary one.
    EXPECT_EQ(ru.ThousandSeparator, QChar(0xA0));
    TFormatSettings ja = TFormatSettings::fromName("ja_JP");
    EXPECT_EQ(ja.CurrencyDecimals, 0);
    EXPECT_EQ(ja.ShortDateFormat, "yyyy/MM/dd");
    double dt = EncodeDate(2026, 3, 5) + EncodeTime(9, 7, 3, 0);
    // The characters between the numbers are literals of the Japanese time pattern and must
    // survive both the conversion and the formatting.
    EXPECT_EQ(FormatDateTime("tt", dt, ja), QString::fromUtf8("9時07分03秒"));
    TFormatSettings nl = TFormatSettings::fromName("nl_NL");
    EXPECT_EQ(nl.CurrencyFormat, 2);
    EXPECT_EQ(nl.NegCurrFormat, 14);
    EXPECT_EQ(FormatDateTime("ddddd", dt, nl), "05-03-2026");
}

TEST(FormatSettings, DefaultConstructedFormatsLikeEnglish)
{
    const TFormatSettings fs;
    double dt = EncodeDate(2026, 3, 8) + EncodeTime(14, 5, 9, 0);
    // Comparing with enUS covers the order, the separators and the 12-hour clock at once; the next
    // check covers the built-in names.
    EXPECT_EQ(FormatDateTime("c", dt, fs), FormatDateTime("c", dt, enUS()));
    EXPECT_EQ(FormatDateTime("ddd dddd mmm mmmm", dt, fs), "Sun Sunday Mar March");
}

TEST(FormatSettings, UnknownNameRaises)
{
    for (const char* name : {"xx_YY", "", "garbage"})
        EXPECT_THROW(TFormatSettings::fromName(name), EConvertError) << name;
    // C is a real locale name and must be accepted, although QLocale also falls back to C for
    // names it cannot resolve.
    EXPECT_NO_THROW(TFormatSettings::fromName("C"));
}

TEST(FormatSettings, DefaultIsReplaceableAndRoutinesLeaveItAlone)
{
    // Has to be a copy taken before the replacement, as it is needed for the restore below.
    TFormatSettings saved = DefaultFormatSettings();
    SetDefaultFormatSettings(deDE());
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    // Settings passed in explicitly win over the German default.
    EXPECT_EQ(FormatFloat("0.00", 1.5, enUS()), "1.50");
    EXPECT_DOUBLE_EQ(StrToFloat("2.5", enUS()), 2.5);
    // Still German, so the two calls with English settings did not change the default.
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ',');
    // The EXPECT checks above do not end the test when they fail, so the restore still runs.
    SetDefaultFormatSettings(saved);
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, saved.DecimalSeparator);
}

}   // namespace

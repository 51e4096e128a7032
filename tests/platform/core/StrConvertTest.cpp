/*
 * Checks how text turns into floats, integers, scaled currency, dates and times under English and
 * German settings. Tables pair a text with its settings and wanted value, and a loop feeds each
 * row to the StrTo functions, whose failures are EConvertError exceptions. Bad texts go to the
 * TryStrTo functions instead, which report failure by returning false. expectConvertError covers
 * the throwing side and compares the message word for word. Dates and times are split back into
 * calendar or clock parts before comparing, while combined values are compared as day counts with
 * a fraction for the time.
 */
#include "Locales.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Passes only if f throws EConvertError with exactly this message. A normal return reaches
// ADD_FAILURE, and an exception of another type leaves the helper and fails the calling test.
template <typename F>
void expectConvertError(F f, const QString& message)
{
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message.toStdString();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), message);
    }
}

TEST(StrToFloat, AcceptsTheSettingsForm)
{
    // Blanks and tabs around the number are ignored, and digits may be absent on one side of the
    // decimal separator, as in ".5" and "5.".
    const std::tuple<const char*, const TFormatSettings*, double> cases[] = {
        {"1.5", &enUS(), 1.5},      {" -2.25 ", &enUS(), -2.25}, {"+3", &enUS(), 3}, {"1e3", &enUS(), 1000},
        {"2.5E-2", &enUS(), 0.025}, {".5", &enUS(), 0.5},        {"5.", &enUS(), 5}, {"1,5", &deDE(), 1.5},
        {"-1,5e+2", &deDE(), -150}, {"\t7\t", &enUS(), 7},
    };
    for (const auto& [text, fs, value] : cases) EXPECT_DOUBLE_EQ(StrToFloat(text, *fs), value) << text;
}

TEST(StrToFloat, RejectsJunk)
{
    // Grouping is refused too: "1,000" fails under enUS although the comma is no decimal sign
    // there. "1e999" is well formed but exceeds the range of a double.
    const std::pair<const char*, const TFormatSettings*> cases[] = {
        {"abc", &enUS()},   {"", &enUS()},      {" ", &enUS()},   {"1,5", &enUS()}, {"1.5", &deDE()},
        {"1,000", &enUS()}, {"1e", &enUS()},    {"e5", &enUS()},  {".", &enUS()},   {"1.5x", &enUS()},
        {"--1", &enUS()},   {"1e999", &enUS()}, {"inf", &enUS()}, {"nan", &enUS()}, {"1 2", &enUS()},
    };
    for (const auto& [text, fs] : cases) {
        // A start value that no case could produce shows that a failed conversion leaves the
        // output untouched.
        double out = 42;
        EXPECT_FALSE(TryStrToFloat(text, out, *fs)) << text;
        EXPECT_EQ(out, 42);
    }
    expectConvertError([] { StrToFloat("abc", enUS()); }, "'abc' is not a valid floating point value");
}

TEST(StrToInt, DecimalAndHexWithinRange)
{
    const std::pair<const char*, qint64> cases[] = {
        {"42", 42}, {" -17 ", -17}, {"+5", 5}, {"$1F", 31}, {"0x10", 16}, {"-2147483648", -2147483648LL},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
    EXPECT_EQ(StrToInt64("9223372036854775807"), 9223372036854775807LL);
    // The positive literal 9223372036854775808 does not fit a signed 64-bit integer, so the
    // minimum is written as its bit pattern and cast.
    EXPECT_EQ(StrToInt64("-9223372036854775808"), qint64(0x8000000000000000ULL));
    // The first text is one above the largest int; "$" and "0xG" have a hex prefix with no valid
    // digit after it.
    for (const char* bad : {"2147483648", "1.5", "x", "", "12a", "$", "0xG"}) {
        int out = 0;
        EXPECT_FALSE(TryStrToInt(bad, out)) << bad;
    }
    expectConvertError([] { StrToInt("x"); }, "'x' is not a valid integer value");
    expectConvertError([] { StrToInt64("9223372036854775808"); }, "'9223372036854775808' is not a valid integer value");
}

TEST(StrToCurr, RoundsToFourDecimals)
{
    // The result is the amount times 10000, so 12.34 becomes 123400.
    EXPECT_EQ(StrToCurr("12.34", enUS()), 123400);
    // Halves round away from zero: 0.00005 scales to 0.5 and gives 1, and the negative amount
    // gives -1.
    EXPECT_EQ(StrToCurr("0.00005", enUS()), 1);
    EXPECT_EQ(StrToCurr("-0.00005", enUS()), -1);
    EXPECT_EQ(StrToCurr("1234,5678", deDE()), 12345678);
    // Scaled by 10000 this would be 1e24, far beyond 64 bits, and it is reported with the floating
    // point message.
    expectConvertError([] { StrToCurr("1e20", enUS()); }, "'1e20' is not a valid floating point value");
    expectConvertError([] { StrToCurr("12.34", deDE()); }, "'12.34' is not a valid floating point value");
}

struct DateCase {
    const char* text;
    const TFormatSettings* fs;
    int y, m, d;
};

TEST(StrToDate, OrderFromTheShortDateFormat)
{
    const int thisYear = QDate::currentDate().year();
    // The settings decide the order: "1 / 2 / 2026" is 2 January under enUS, "1.2.2026" is 1
    // February under deDE. Text in the year-first form with dashes is read under deDE as well, and
    // a missing year becomes the current one.
    const DateCase cases[] = {
        {"12/25/2026", &enUS(), 2026, 12, 25},
        {" 1 / 2 / 2026 ", &enUS(), 2026, 1, 2},
        {"25.12.2026", &deDE(), 2026, 12, 25},
        {"1.2.2026", &deDE(), 2026, 2, 1},
        {"12/25/05", &enUS(), 2005, 12, 25},
        {"12/25/0005", &enUS(), 5, 12, 25},   // more than two digits: the year as written
        {"2026-03-08", &deDE(), 2026, 3, 8},
        {"12/25", &enUS(), thisYear, 12, 25},
        {"25.12", &deDE(), thisYear, 12, 25},
    };
    for (const auto& c : cases) {
        double v = StrToDate(c.text, *c.fs);
        int y, m, d;
        DecodeDate(v, y, m, d);
        EXPECT_EQ(QDate(y, m, d), QDate(c.y, c.m, c.d)) << c.text;
    }
    // Works on a copy, because enUS() returns the object that other tests share.
    TFormatSettings ymd = enUS();
    ymd.ShortDateFormat = "yyyy/mm/dd";
    EXPECT_DOUBLE_EQ(StrToDate("2026/3/8", ymd), EncodeDate(2026, 3, 8));
}

TEST(StrToDate, TwoDigitYearsFollowTheCenturyWindow)
{
    const int thisYear = QDate::currentDate().year();
    TFormatSettings fs = enUS();
    // Window 0 keeps the current century. Any other window starts that many years back and spans
    // 100 years: in 2026 a window of 50 covers 1976 to 2075, so 75 means 2075 and 99 means 1999.
    for (int window : {0, 50, 10}) {
        fs.TwoDigitYearCenturyWindow = window;
        for (int yy : {0, 5, 49, 50, 75, 99}) {
            int y, m, d;
            DecodeDate(StrToDate(QStringLiteral("1/1/%1").arg(yy), fs), y, m, d);
            EXPECT_EQ(y % 100, yy);
            if (window == 0)
                EXPECT_EQ(y / 100, thisYear / 100);
            else
                EXPECT_TRUE(y >= thisYear - window && y < thisYear - window + 100) << window << " " << yy << " " << y;
        }
    }
}

TEST(StrToDate, RejectsInvalidDates)
{
    // A trailing or doubled separator, a year above 9999 and the separator of another locale all
    // fail, as do days the month does not have.
    for (const char* bad :
         {"13/1/2026", "2/30/2026", "1/1/2026/", "abc", "", "1/1/2026 x", "1//2026", "1/1/10000", "25.12.2026"}) {
        double out = 0;
        EXPECT_FALSE(TryStrToDate(bad, out, enUS())) << bad;
    }
    expectConvertError([] { StrToDate("x", enUS()); }, "'x' is not a valid date");
}

struct TimeCase {
    const char* text;
    const TFormatSettings* fs;
    int h, n, s, z;
};

TEST(StrToTime, HoursMinutesSecondsAndMarkers)
{
    // The marker may stand before or after the time, and 12 am is hour 0. An hour alone is enough
    // with a marker ("7 pm") but not without one. The fraction is decimal, so ".5" is 500 ms, and
    // its separator comes from the settings.
    const TimeCase cases[] = {
        {"14:05", &enUS(), 14, 5, 0, 0},       {"14:05:09", &deDE(), 14, 5, 9, 0},
        {"2:05 PM", &enUS(), 14, 5, 0, 0},     {"12:00 am", &enUS(), 0, 0, 0, 0},
        {"12:30 PM", &enUS(), 12, 30, 0, 0},   {"PM 3:15", &enUS(), 15, 15, 0, 0},
        {"7 pm", &enUS(), 19, 0, 0, 0},        {"1:02:03.5", &enUS(), 1, 2, 3, 500},
        {"1:02:03,25", &deDE(), 1, 2, 3, 250}, {" 23:59:59 ", &enUS(), 23, 59, 59, 0},
    };
    for (const auto& c : cases) {
        int h, n, s, z;
        DecodeTime(StrToTime(c.text, *c.fs), h, n, s, z);
        EXPECT_EQ(QTime(h, n, s, z), QTime(c.h, c.n, c.s, c.z)) << c.text;
    }
    for (const char* bad : {"24:00", "13:00 PM", "12:60", "7", "abc", "1:", "1:2:3:4", "1:02 XM"}) {
        double out = 0;
        EXPECT_FALSE(TryStrToTime(bad, out, enUS())) << bad;
    }
    expectConvertError([] { StrToTime("later", enUS()); }, "'later' is not a valid time");
}

TEST(StrToDateTime, DateTimeOrEitherAlone)
{
    // The time is a fraction of a day: 18 of 24 hours is 0.75.
    EXPECT_DOUBLE_EQ(StrToDateTime("12/25/2026 6:00 PM", enUS()), EncodeDate(2026, 12, 25) + 0.75);
    EXPECT_DOUBLE_EQ(StrToDateTime("25.12.2026 18:00:00", deDE()), EncodeDate(2026, 12, 25) + 0.75);
    EXPECT_DOUBLE_EQ(StrToDateTime("12/25/2026", enUS()), EncodeDate(2026, 12, 25));
    EXPECT_DOUBLE_EQ(StrToDateTime("18:00", deDE()), 0.75);
    // Day 0 is 12/30/1899. Before it the time still counts away from zero: the date is -1 and 6:00
    // is 0.25, which gives -1.25 and not -0.75.
    EXPECT_DOUBLE_EQ(StrToDateTime("12/29/1899 6:00", enUS()), -1.25);
    expectConvertError([] { StrToDateTime("12/25/2026 soon", enUS()); },
                       "'12/25/2026 soon' is not a valid date and time");
}

TEST(StrToDateTime, RoundTripsItsOwnTextForm)
{
    // Covers a date with a time, a date alone and a time alone, all on whole seconds. The
    // tolerance of 1e-9 day is below a tenth of a millisecond.
    const double values[] = {EncodeDate(2026, 12, 25) + EncodeTime(18, 30, 15, 0), EncodeDate(1999, 1, 31),
                             EncodeTime(0, 0, 1, 0)};
    for (const TFormatSettings* fs : {&enUS(), &deDE()})
        for (double v : values)
            EXPECT_NEAR(StrToDateTime(DateTimeToStr(v, *fs), *fs), v, 1e-9) << DateTimeToStr(v, *fs).toStdString();
}

}   // namespace

/*
 * Checks how dates and times are encoded as a double, decoded and formatted. The whole part counts
 * days from 1899-12-30 and the fraction is the time of day. Format pictures run against US English
 * and German settings, so that letters, separators and names taken from the settings show up as
 * differences. Further tests cover the limits of the calendar, conversion to and from QDateTime,
 * and a change of time zone while the program runs.
 */
#include "Locales.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// One picture with its expected text under the English and the German settings.
struct DateCase {
    const char* picture;
    const char* en;
    const char* de;
};

// Sunday 2026-03-08 14:05:09.045
double sample()
{
    // Day and time simply add up: 46089 for the date plus about 0.58691 for the time.
    return EncodeDate(2026, 3, 8) + EncodeTime(14, 5, 9, 45);
}

TEST(FormatDateTime, EveryLetter)
{
    // A slash in a picture stands for the date separator of the settings, so dd/mm/yyyy gives
    // 08.03.2026 in German. The sample has one-digit day, month, minute and second, which makes d
    // and dd or n and nn differ. An empty picture acts like c.
    const DateCase cases[] = {
        {"d", "8", "8"},
        {"dd", "08", "08"},
        {"ddd", "Sun", "So."},
        {"dddd", "Sunday", "Sonntag"},
        {"ddddd", "3/8/2026", "08.03.2026"},
        {"dddddd", "Sunday, March 8, 2026", "Sonntag, 8. März 2026"},
        {"m", "3", "3"},
        {"mm", "03", "03"},
        {"mmm", "Mar", "März"},
        {"mmmm", "March", "März"},
        {"MMMM", "March", "März"},
        {"yy", "26", "26"},
        {"yyyy", "2026", "2026"},
        {"h", "14", "14"},
        {"hh:mm", "14:05", "14:05"},
        {"h:m", "14:5", "14:5"},
        {"hh \"h\" mm", "14 h 05", "14 h 05"},   // m after h is minutes, literals between
        {"mm hh", "03 14", "03 14"},   // m before h is the month
        {"n nn", "5 05", "5 05"},
        {"s ss", "9 09", "9 09"},
        {"z zzz", "45 045", "45 045"},
        {"t", "2:05 PM", "14:05"},
        {"tt", "2:05:09 PM", "14:05:09"},
        {"c", "3/8/2026 2:05:09 PM", "08.03.2026 14:05:09"},
        {"", "3/8/2026 2:05:09 PM", "08.03.2026 14:05:09"},
        {"h am/pm", "2 pm", "2 pm"},
        {"h AM/PM", "2 PM", "2 PM"},
        {"h a/p", "2 p", "2 p"},
        {"hh:nn ampm", "02:05 PM", "02:05 PM"},
        {"ampm h", "PM 2", "PM 2"},   // the marker before the hour still makes a 12-hour clock
        {"dd/mm/yyyy", "08/03/2026", "08.03.2026"},
        {"hh:nn", "14:05", "14:05"},
        {"'d' d", "d 8", "d 8"},
        {"\"yyyy\"", "yyyy", "yyyy"},
        {"yyyy-mm-dd x", "2026-03-08 x", "2026-03-08 x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.picture, sample(), enUS()), QString::fromUtf8(c.en)) << c.picture;
        EXPECT_EQ(FormatDateTime(c.picture, sample(), deDE()), QString::fromUtf8(c.de)) << c.picture;
    }
}

TEST(FormatDateTime, TwelveHourClockEdges)
{
    // Hour 0 shows as 12 AM and hour 12 as 12 PM; taking the hour modulo 12 alone would show 0 for
    // both.
    const std::pair<int, const char*> cases[] = {{0, "12 AM"}, {11, "11 AM"}, {12, "12 PM"}, {23, "11 PM"}};
    for (const auto& [hour, text] : cases)
        EXPECT_EQ(FormatDateTime("h ampm", EncodeTime(hour, 0, 0, 0), enUS()), text) << hour;
}

TEST(FormatDateTime, DateOnlyAndTimeOnlyForms)
{
    // With a zero fraction, c leaves the time out.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 3, 8), enUS()), "3/8/2026");
    // Here the day part is zero, so only the time is shown.
    EXPECT_EQ(DateTimeToStr(EncodeTime(6, 30, 0, 0), enUS()), "6:30:00 AM");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 3, 8), deDE()), "08.03.2026");
    EXPECT_EQ(DateToStr(sample(), deDE()), "08.03.2026");
    EXPECT_EQ(TimeToStr(sample(), deDE()), "14:05:09");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings)
{
    // A copy, so the changed separators stay within this test.
    TFormatSettings fs = enUS();
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("ddddd hh:nn", sample(), fs), "3-8-2026 14.05");
}

TEST(FormatDateTime, SettingsFormatsThatNameThemselvesDoNotLoop)
{
    // The picture c uses both settings, and each of them names itself again: ddddd stands for
    // ShortDateFormat, and LongTimeFormat leads back to c. Only a normal return is required; the
    // text is not checked.
    TFormatSettings fs = enUS();
    fs.ShortDateFormat = "ddddd";
    fs.LongTimeFormat = "c";
    EXPECT_NO_THROW(FormatDateTime("c", sample(), fs));
}

TEST(FormatDateTime, TimeRoundsToTheMillisecondAndCarriesOverMidnight)
{
    // Less than a microsecond before midnight, so rounding to milliseconds reaches 24:00. The
    // carry must go into the date as well, here through day, month and year; otherwise the old
    // date would appear with 00:00.
    double justBeforeMidnight = EncodeDate(2026, 12, 31) + 0.99999999999;
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", justBeforeMidnight, enUS()), "2027-01-01 00:00:00.000");
}

TEST(FormatDateTime, OutOfCalendarRaises)
{
    // Far beyond 2958465, the day number of 9999-12-31. NaN below has no day at all.
    EXPECT_THROW(FormatDateTime("c", 1e10, enUS()), EConvertError);
    EXPECT_THROW(FormatDateTime("c", std::nan(""), enUS()), EConvertError);
}

TEST(DateEncoding, RoundTripsAndWeekdays)
{
    struct Case {
        int y, m, d;
        double day;
        int weekday;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday. The rows cover day zero, the days around
    // it, a leap day and both ends of the calendar.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},   // Saturday
        {1900, 1, 1, 2, 2},    {1899, 12, 29, -1, 6},      {2000, 2, 29, 36585, 3},
        {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.day);
        int y, m, d;
        DecodeDate(c.day, y, m, d);
        // Comparing as QDate checks year, month and day in one step.
        EXPECT_EQ(QDate(y, m, d), QDate(c.y, c.m, c.d));
        EXPECT_EQ(DayOfWeek(c.day), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateEncoding, NegativeDaysKeepTheTimeOfDay)
{
    // The sign belongs to the day only. -1.25 is day -1, 1899-12-29, plus a quarter day, so 6:00.
    // Rounding down to -2 would give the day before at 18:00.
    int y, m, d, h, n, s, z;
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, n, s, z);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 29));
    EXPECT_EQ(QTime(h, n, s, z), QTime(6, 0));
}

TEST(DateEncoding, InvalidArgumentsRaise)
{
    // 2026 is not a leap year, so February ends on the 28th.
    EXPECT_THROW(EncodeDate(2026, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2026, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateEncoding, QDateTimeConversions)
{
    QDateTime qdt(QDate(2026, 3, 8), QTime(14, 5, 9, 45));
    // 1e-9 of a day is about 0.09 milliseconds, so an error of a whole millisecond would fail.
    EXPECT_NEAR(QDateTimeToDateTime(qdt), sample(), 1e-9);
    EXPECT_EQ(DateTimeToQDateTime(sample()), qdt);
    double now = Now();
    EXPECT_NEAR(now, QDateTimeToDateTime(QDateTime::currentDateTime()), 1.0 / 86400);
}

// Now keeps the zone's offset for a second: a change of TZ within it still counts.
TEST(DateTime, NowFollowsTheZoneAtOnce)
{
    const QByteArray before = qgetenv("TZ");
    // An unset TZ and an empty one both read as an empty array, so this flag is needed to restore
    // the right state.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // The Etc names have the opposite sign to the offset: Etc/GMT-5 is five hours ahead of UTC.
    // UTC comes again at the end to check the way back.
    const struct {
        const char* tz;
        double hours;
    } zones[] = {{"UTC", 0}, {"Etc/GMT-5", 5}, {"Etc/GMT+3", -3}, {"UTC", 0}};
    for (const auto& z : zones) {
        qputenv("TZ", z.tz);
        const double utc = QDateTimeToDateTime(QDateTime::currentDateTimeUtc());
        // Hours divided by 24 give days. The two seconds allow for the clock being read twice.
        EXPECT_NEAR(Now() - utc, z.hours / 24, 2.0 / 86400) << z.tz;
    }
    // TZ belongs to the whole process, so later tests would otherwise run in the last zone.
    if (hadTz) {
        qputenv("TZ", before);
    } else {
        qunsetenv("TZ");
    }
}

}   // namespace

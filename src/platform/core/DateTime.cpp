// Day numbers since 1899-12-30 and their parts.
#include "platform/core/DateTimeParts.h"
#include "platform/core/FormatSettings.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Bxr {

namespace {
constexpr qint64 kJulianDayZero = 2415019;   // 1899-12-30
constexpr qint64 kMSecsPerDay = 86400000;
constexpr double kMinDay = -693593.0;   // 0001-01-01
constexpr double kMaxDay = 2958466.0;   // the day after 9999-12-31
}   // namespace

TDateTimeParts SplitDateTime(double dt)
{
    // The range check comes before any cast, because converting NaN, infinity or a huge double to
    // an integer is undefined behaviour.
    if (!std::isfinite(dt) || dt < kMinDay || dt >= kMaxDay)
        throw EConvertError(QStringLiteral("Date-time value out of range: %1").arg(dt, 0, 'g', 15));
    double whole = std::trunc(dt);
    // The fraction is taken as a magnitude, so the clock runs forward on negative days too: -1.25
    // is day -1, 1899-12-29, at 06:00, not six hours before that day.
    qint64 ms = std::llround(std::fabs(dt - whole) * double(kMSecsPerDay));
    qint64 day = qint64(whole);
    if (ms >= kMSecsPerDay) {   // rounding reached the next midnight
        ms -= kMSecsPerDay;
        day += dt < 0 ? -1 : 1;
    }
    TDateTimeParts p;
    QDate d = QDate::fromJulianDay(day + kJulianDayZero);
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    // QDate numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0, so adding one gives
    // Sunday 1, Monday 2 and Saturday 7.
    p.dayOfWeek = d.dayOfWeek() % 7 + 1;
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

bool TryEncodeDate(int year, int month, int day, double& out)
{
    // The year is tested separately because QDate also accepts years outside 1..9999. On failure
    // out keeps its old value.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return false;
    out = double(QDate(year, month, day).toJulianDay() - kJulianDayZero);
    return true;
}

double EncodeDate(int year, int month, int day)
{
    double out = 0;
    if (!TryEncodeDate(year, month, day, out)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return out;
}

double EncodeTime(int hour, int min, int sec, int msec)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // The sum is at most 86399999, which fits an int, and the result stays below 1. For example
    // 06:00 is 21600000 ms, or 0.25.
    return double(((hour * 60 + min) * 60 + sec) * 1000 + msec) / double(kMSecsPerDay);
}

void DecodeDate(double dt, int& year, int& month, int& day)
{
    TDateTimeParts p = SplitDateTime(dt);
    year = p.year;
    month = p.month;
    day = p.day;
}

void DecodeTime(double dt, int& hour, int& min, int& sec, int& msec)
{
    TDateTimeParts p = SplitDateTime(dt);
    hour = p.hour;
    min = p.minute;
    sec = p.second;
    msec = p.msec;
}

int DayOfWeek(double dt)
{
    return SplitDateTime(dt).dayOfWeek;
}

double QDateTimeToDateTime(const QDateTime& dt)
{
    QTime t = dt.time();
    double time = double(t.msecsSinceStartOfDay()) / double(kMSecsPerDay);
    double day = double(dt.date().toJulianDay() - kJulianDayZero);
    // The time is subtracted on negative days to match how SplitDateTime reads them: 06:00 on
    // 1899-12-29 is day -1 and becomes -1.25.
    return day < 0 ? day - time : day + time;
}

QDateTime DateTimeToQDateTime(double dt)
{
    TDateTimeParts p = SplitDateTime(dt);
    // This constructor yields a QDateTime in local time.
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

double Now()
{
    // The local time is the clock's plus the zone's offset. Finding the offset reads the zone
    // (the C library looks at /etc/localtime on every call), so it is kept for the rest of the
    // second it was found in (zones change their offset on a whole second) or until TZ changes.
    struct TZoneOffset {
        qint64 Second = std::numeric_limits<qint64>::min();
        qint64 Offset = 0;   // ms
        std::string Tz;
        bool TzSet = false;
    };
    thread_local TZoneOffset zone;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = utc >= 0 ? utc / 1000 : (utc - 999) / 1000;
    const char* tz = std::getenv("TZ");
    if (second != zone.Second || zone.TzSet != (tz != nullptr) || (tz && zone.Tz != tz)) {
        zone.Offset = qint64(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
        zone.Second = second;
        zone.TzSet = tz != nullptr;
        zone.Tz = tz ? tz : "";
    }
    const qint64 local = utc + zone.Offset;
    const qint64 day = local >= 0 ? local / kMSecsPerDay : (local - kMSecsPerDay + 1) / kMSecsPerDay;
    constexpr qint64 kUnixDay = 25569;   // 1970-01-01
    return double(kUnixDay + day) + double(local - day * kMSecsPerDay) / double(kMSecsPerDay);
}
double Date()
{
    return std::trunc(Now());
}
double Time()
{
    return Now() - Date();
}

}   // namespace Bxr

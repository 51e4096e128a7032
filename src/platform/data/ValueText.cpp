/*
 * Converts between text, dates and numbers for the data readers. Dates and times become one
 * double: whole days from day zero plus the part of the day gone by. The parsers check the form
 * strictly, without trimming, and write the result only once the whole text has passed, so a
 * caller can try one after another on the same text.
 */
#include "platform/data/ValueText.h"

#include <QLocale>
#include <QRegularExpression>

namespace Bxr {

// Day 0 of the numbering: 1900-01-01 is day 2.
static const QDate dayZero(1899, 12, 30);

double DaysFromDate(const QDate& d)
{
    return double(dayZero.daysTo(d));
}

double DaysFromTime(const QTime& t)
{
    // Divides by the milliseconds in a day, so 12:00 gives 0.5.
    return t.msecsSinceStartOfDay() / 86400000.0;
}

double DaysFromDateTime(const QDateTime& dt)
{
    const double days = DaysFromDate(dt.date());
    const double time = DaysFromTime(dt.time());
    // Before day zero the fraction still counts forward within its day, as the classic type does.
    return days < 0 ? days - time : days + time;
}

// Reads n decimal digits at pos; false when any is not a digit.
static bool digits(QStringView s, int pos, int n, int& out)
{
    // Does not check the length: the caller must have made sure that pos + n lies within the text.
    out = 0;
    for (int i = pos; i < pos + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    return true;
}

bool ParseIsoDate(QStringView s, double& out)
{
    int y = 0, m = 0, d = 0;
    // The length is tested first, which keeps the index reads after it in range.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !digits(s, 0, 4, y) || !digits(s, 5, 2, m) ||
        !digits(s, 8, 2, d)) {
        return false;
    }
    const QDate date(y, m, d);
    // Refuses days the calendar lacks, such as 2023-02-30.
    if (!date.isValid()) {
        return false;
    }
    out = double(date.toJulianDay() - dayZero.toJulianDay());
    return true;
}

bool ParseIsoTime(QStringView s, double& out)
{
    // HH:mm, HH:mm:ss or HH:mm:ss.z to HH:mm:ss.zzz
    int h = 0, m = 0, sec = 0, ms = 0;
    if ((s.size() != 5 && s.size() != 8 && (s.size() < 10 || s.size() > 12)) || s[2] != ':' || !digits(s, 0, 2, h) ||
        !digits(s, 3, 2, m)) {
        return false;
    }
    if (s.size() >= 8 && (s[5] != ':' || !digits(s, 6, 2, sec))) {
        return false;
    }
    if (s.size() >= 10) {
        const int n = int(s.size()) - 9;
        if (s[8] != '.' || !digits(s, 9, n, ms)) {
            return false;
        }
        // Scales the fraction to milliseconds by its number of digits: '.5' has n = 1 and gives 5
        // * 100 = 500, '.25' gives 25 * 10 = 250.
        ms *= n == 1 ? 100 : n == 2 ? 10 : 1;
    }
    // Neither 24:00 nor a leap second such as 23:59:60 is accepted.
    if (h > 23 || m > 59 || sec > 59) {
        return false;
    }
    out = ((h * 60 + m) * 60 + sec) / 86400.0 + ms / 86400000.0;
    return true;
}

bool ParseIsoDateTime(QStringView s, double& out)
{
    double date = 0;
    if (s.size() < 10 || !ParseIsoDate(s.left(10), date)) {
        return false;
    }
    // A date alone counts as its midnight, which lets a column mix dates and date-times.
    if (s.size() == 10) {
        out = date;
        return true;
    }
    double time = 0;
    if ((s[10] != 'T' && s[10] != ' ') || !ParseIsoTime(s.mid(11), time)) {
        return false;
    }
    // Same rule as DaysFromDateTime: 1899-12-29T06:00 is day -1 and a quarter, so -1 - 0.25 =
    // -1.25.
    out = date < 0 ? date - time : date + time;
    return true;
}

bool ParseInteger(QStringView s, qint64& out)
{
    if (s.isEmpty()) {
        return false;
    }
    int i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size()) {
        return false;
    }
    // toLongLong would skip spaces around the number, so the characters are checked first.
    for (int j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9') {
            return false;
        }
    }
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    // Not ok means the digits exceed 64 bits, as 9223372036854775808 does.
    if (ok) {
        out = v;
    }
    return ok;
}

bool ParseNumber(QStringView s, double& out)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(s).hasMatch()) {
        return false;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (ok) {
        out = v;
    }
    return ok;
}

bool ParseBoolean(QStringView s, bool& out)
{
    // Wider than the words TTypeGuess takes for a Boolean, which are just true and false.
    static const char* const yes[] = {"true", "yes", "1", "t", "y"};
    static const char* const no[] = {"false", "no", "0", "f", "n"};
    for (const char* w : yes) {
        if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
            out = true;
            return true;
        }
    }
    for (const char* w : no) {
        if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
            out = false;
            return true;
        }
    }
    return false;
}

}   // namespace Bxr

#include "platform/data/ValueText.h"

#include <QLocale>
#include <QRegularExpression>

static const QDate dayZero(1899, 12, 30);

double DaysFromDate(const QDate& d) { return double(dayZero.daysTo(d)); }

double DaysFromTime(const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; }

double DaysFromDateTime(const QDateTime& dt)
{
    const double days = DaysFromDate(dt.date());
    const double time = DaysFromTime(dt.time());
    // Before day zero the fraction still counts forward within its day, as the classic type does.
    return days < 0 ? days - time : days + time;
}

bool ParseIsoDate(QStringView s, double& out)
{
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') {
        return false;
    }
    const QDate d = QDate::fromString(s.toString(), Qt::ISODate);
    if (!d.isValid()) {
        return false;
    }
    out = DaysFromDate(d);
    return true;
}

bool ParseIsoTime(QStringView s, double& out)
{
    static const QRegularExpression re(QStringLiteral("^\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?$"));
    const QString text = s.toString();
    if (!re.match(text).hasMatch()) {
        return false;
    }
    const QTime t = QTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        return false;
    }
    out = DaysFromTime(t);
    return true;
}

bool ParseIsoDateTime(QStringView s, double& out)
{
    double date = 0;
    if (s.size() < 10 || !ParseIsoDate(s.left(10), date)) {
        return false;
    }
    if (s.size() == 10) {
        out = date;
        return true;
    }
    double time = 0;
    if ((s[10] != 'T' && s[10] != ' ') || !ParseIsoTime(s.mid(11), time)) {
        return false;
    }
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
    for (int j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9') {
            return false;
        }
    }
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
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

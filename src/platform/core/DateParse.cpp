// Date and time texts in the order and with the separators of the settings.
#include "platform/core/FormatSettings.h"

#include <QDate>

namespace Bxr {

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y outside quotes decides: "dd.mm.yyyy" gives DMY. A quoted literal is jumped
// over so that its letters do not count, and an unclosed one swallows the rest, which leaves MDY.
DateOrder dateOrder(const QString& shortDateFormat)
{
    for (int i = 0; i < shortDateFormat.size(); ++i) {
        QChar c = shortDateFormat.at(i).toLower();
        if (c == '"' || c == '\'') {
            int j = shortDateFormat.indexOf(shortDateFormat.at(i), i + 1);
            i = j < 0 ? int(shortDateFormat.size()) : j;
        } else if (c == 'd') {
            return DateOrder::DMY;
        } else if (c == 'y') {
            return DateOrder::YMD;
        } else if (c == 'm') {
            return DateOrder::MDY;
        }
    }
    return DateOrder::MDY;
}

// Places a two-digit year in the hundred years that begin window years ago. With current year 2024
// and window 50, base is 1974: 80 becomes 1980, while 30 becomes 1930, lies before base and moves
// to 2030. Without a window the current century is used.
int expandYear(int year, int window)
{
    int current = QDate::currentDate().year();
    if (window <= 0) return year + current / 100 * 100;
    int base = current - window;
    year += base / 100 * 100;
    return year < base ? year + 100 : year;
}

// Cursor over a text it refers to but does not own, so the text must outlive it. take, number and
// word skip blanks first, peek does not; a failed call may have moved the position, hence pos and
// reset.
class Scanner {
public:
    explicit Scanner(const QString& s) : m_s(s) {}

    int pos() const { return m_i; }
    void reset(int pos) { m_i = pos; }
    void skipBlanks()
    {
        while (m_i < m_s.size() && (m_s.at(m_i) == ' ' || m_s.at(m_i) == '\t' || m_s.at(m_i) == QChar(0xA0))) ++m_i;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_i >= m_s.size();
    }
    bool peek(QChar c) const { return m_i < m_s.size() && m_s.at(m_i) == c; }
    bool take(QChar c)
    {
        skipBlanks();
        if (!peek(c)) return false;
        ++m_i;
        return true;
    }
    // Up to 9 digits; digits tells how many were read (0: no number).
    bool number(int& value, int& digits)
    {
        skipBlanks();
        value = 0;
        digits = 0;
        while (m_i < m_s.size() && m_s.at(m_i) >= '0' && m_s.at(m_i) <= '9' && digits < 9) {
            value = value * 10 + (m_s.at(m_i++).unicode() - '0');
            ++digits;
        }
        // Nine digits fit an int without overflow; a tenth makes the number fail instead of being
        // split.
        return digits > 0 && !(m_i < m_s.size() && m_s.at(m_i).isDigit());
    }
    bool word(const QString& w)
    {
        skipBlanks();
        // An empty word would match anywhere, so an empty AM or PM text in the settings is
        // refused.
        if (w.isEmpty() || m_s.mid(m_i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        m_i += int(w.size());
        return true;
    }

private:
    const QString& m_s;
    int m_i = 0;
};

bool scanIsoDate(Scanner& sc, int year, double& out)
{
    int month = 0, day = 0, digits = 0;
    return sc.take('-') && sc.number(month, digits) && sc.take('-') && sc.number(day, digits) &&
        TryEncodeDate(year, month, day, out);
}

bool scanDate(Scanner& sc, const TFormatSettings& fs, double& out)
{
    int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    if (!sc.number(n[0], digits[0])) return false;
    // Four digits directly before '-' are read as year-month-day whatever the settings' order,
    // unless '-' is the settings' own separator.
    if (digits[0] == 4 && fs.DateSeparator != '-' && sc.peek('-')) return scanIsoDate(sc, n[0], out);
    if (!sc.take(fs.DateSeparator) || !sc.number(n[1], digits[1])) return false;
    int count = 2;
    // A separator without a number behind it is given back, so "5/6/" leaves a rest and the
    // caller's end test rejects it.
    int afterTwo = sc.pos();
    if (sc.take(fs.DateSeparator) && sc.number(n[2], digits[2]))
        count = 3;
    else
        sc.reset(afterTwo);
    DateOrder order = dateOrder(fs.ShortDateFormat);
    int year = 0, month = 0, day = 0, yearDigits = 4;
    if (count == 2) {
        year = QDate::currentDate().year();
        month = order == DateOrder::DMY ? n[1] : n[0];
        day = order == DateOrder::DMY ? n[0] : n[1];
    } else if (order == DateOrder::MDY) {
        month = n[0], day = n[1], year = n[2], yearDigits = digits[2];
    } else if (order == DateOrder::DMY) {
        day = n[0], month = n[1], year = n[2], yearDigits = digits[2];
    } else {
        year = n[0], month = n[1], day = n[2], yearDigits = digits[0];
    }
    // The digits typed count, not the value: "24" is expanded, "0024" stays year 24.
    if (yearDigits <= 2) year = expandYear(year, fs.TwoDigitYearCenturyWindow);
    return TryEncodeDate(year, month, day, out);
}

// 0 none, 1 AM, 2 PM
int scanAmPm(Scanner& sc, const TFormatSettings& fs)
{
    if (sc.word(fs.TimeAMString) || sc.word(QStringLiteral("AM"))) return 1;
    if (sc.word(fs.TimePMString) || sc.word(QStringLiteral("PM"))) return 2;
    return 0;
}

bool scanMsec(Scanner& sc, const TFormatSettings& fs, int& msec)
{
    if (!sc.peek(fs.DecimalSeparator) && !sc.peek('.')) return true;
    sc.take(sc.peek('.') ? QChar('.') : fs.DecimalSeparator);
    int v = 0, digits = 0;
    if (!sc.number(v, digits) || digits > 3) return false;
    // Scales by the digits typed: .5 is 500, .25 is 250 and .125 is 125 milliseconds.
    msec = v * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
    return true;
}

// The AM or PM mark may stand before or after the time. An hour alone is refused without a mark,
// so "10" is no time but "10 PM" is 22:00.
bool scanTime(Scanner& sc, const TFormatSettings& fs, double& out)
{
    int ampm = scanAmPm(sc, fs);
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!sc.number(hour, digits)) return false;
    bool hasMinutes = false;
    if (sc.take(fs.TimeSeparator)) {
        if (!sc.number(minute, digits)) return false;
        hasMinutes = true;
        if (sc.take(fs.TimeSeparator) && (!sc.number(second, digits) || !scanMsec(sc, fs, msec))) return false;
    }
    if (ampm == 0) ampm = scanAmPm(sc, fs);
    if (!hasMinutes && ampm == 0) return false;
    if (ampm != 0) {
        if (hour > 12) return false;
        // The remainder turns 12 into 0 first, so 12 AM gives hour 0 and 12 PM gives 12.
        hour = hour % 12 + (ampm == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    out = EncodeTime(hour, minute, second, msec);
    return true;
}

// Below zero the time part counts away from zero, so day -2 at 06:00 is -2.25, not -1.75.
double combine(double date, double time)
{
    return date < 0 ? date - time : date + time;
}

}   // namespace

bool TryStrToDate(const QString& s, double& out, const TFormatSettings& fs)
{
    Scanner sc(s);
    double v = 0;
    if (!scanDate(sc, fs, v) || !sc.atEnd()) return false;
    out = v;
    return true;
}

bool TryStrToTime(const QString& s, double& out, const TFormatSettings& fs)
{
    Scanner sc(s);
    double v = 0;
    if (!scanTime(sc, fs, v) || !sc.atEnd()) return false;
    out = v;
    return true;
}

// A text whose start is no date is read from the beginning as a time. Once a date was read, the
// rest must be a time up to the end; out changes on success alone.
bool TryStrToDateTime(const QString& s, double& out, const TFormatSettings& fs)
{
    Scanner sc(s);
    double date = 0, time = 0;
    if (scanDate(sc, fs, date)) {
        if (sc.atEnd()) {
            out = date;
            return true;
        }
        if (scanTime(sc, fs, time) && sc.atEnd()) {
            out = combine(date, time);
            return true;
        }
        return false;
    }
    return TryStrToTime(s, out, fs);
}

double StrToDate(const QString& s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToDate(s, v, fs)) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(s));
    return v;
}

double StrToTime(const QString& s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToTime(s, v, fs)) throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(s));
    return v;
}

double StrToDateTime(const QString& s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToDateTime(s, v, fs)) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(s));
    return v;
}

}   // namespace Bxr

// Date-time pictures with the classic letters.
#include "platform/core/DateTimeParts.h"
#include "platform/core/FormatSettings.h"

namespace Bxr {

namespace {

constexpr int kMaxNesting = 3;   // c, ddddd and t expand settings formats, which must not loop

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, '0');
}

bool startsWithCI(const QString& s, int i, const char* word)
{
    // Near the end of the text mid() returns fewer characters, so the comparison fails instead of
    // reading past the end.
    return s.mid(i, int(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// An am/pm marker anywhere in the picture (outside quotes) makes hours 12-hour ones.
bool hasAmPm(const QString& f)
{
    for (int i = 0; i < f.size(); ++i) {
        QChar c = f.at(i);
        if (c == '"' || c == '\'') {
            int j = f.indexOf(c, i + 1);
            // The index lands on the closing quote and the loop steps past it. A quote that is
            // never closed ends the scan.
            i = j < 0 ? int(f.size()) : j;
        } else if (startsWithCI(f, i, "am/pm") || startsWithCI(f, i, "a/p") || startsWithCI(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

class DateTimeWriter {
public:
    DateTimeWriter(const TDateTimeParts& p, const TFormatSettings& fs) : m_p(p), m_fs(fs) {}

    void write(const QString& f, int depth)
    {
        // The caller's picture is depth 0. A settings format that refers to itself, such as a
        // ShortDateFormat containing "c", is cut off here silently instead of recursing forever.
        if (depth > kMaxNesting) return;
        // Decided for each picture on its own, so a marker inside an expanded settings format
        // changes the hours of that format and not those of the picture around it.
        const bool twelveHour = hasAmPm(f);
        QChar last;   // previous letter token, upper-case
        for (int i = 0; i < f.size();) {
            QChar c = f.at(i);
            QChar u = c.toUpper();
            int n = 1;
            // A run of the same letter in either case forms one token. "A" is left out because
            // amPm works out the length of its own marker.
            if (u >= 'A' && u <= 'Z' && u != 'A')
                while (i + n < f.size() && f.at(i + n).toUpper() == u) ++n;
            if (c == '"' || c == '\'') {
                int j = f.indexOf(c, i + 1);
                // Without a closing quote the rest of the picture is literal text.
                if (j < 0) j = int(f.size());
                m_out += f.mid(i + 1, j - i - 1);
                i = j + 1;
                continue;
            }
            if (u == 'A') {
                i += amPm(f, i);
                last = u;
                continue;
            }
            // "M" right after an hour token means minutes: in "h:mm" the colon leaves last at H,
            // so mm prints minutes, while in "dd/mm" it prints the month.
            if (u == 'M' && (last == 'H')) u = 'N';
            token(u, c, n, twelveHour, depth);
            // Separators and quoted text don't change last, which is what lets an hour and its
            // minutes be recognised across them. A converted "M" is remembered as N, so a second
            // "M" after it is a month again.
            if (c.isLetter() && c.unicode() < 128) last = u;
            i += n;
        }
    }

    QString text() const { return m_out; }

private:
    bool hasTime() const { return m_p.hour || m_p.minute || m_p.second || m_p.msec; }

    void token(QChar u, QChar c, int n, bool twelveHour, int depth)
    {
        switch (u.unicode()) {
        case 'C':
            for (int k = 0; k < n; ++k) {
                write(m_fs.ShortDateFormat, depth + 1);
                // At midnight the date stands alone, with no trailing space or zero time.
                if (hasTime()) {
                    m_out += ' ';
                    write(m_fs.LongTimeFormat, depth + 1);
                }
            }
            break;
        case 'D': day(n, depth); break;
        case 'M': month(n); break;
        // One or two letters give the last two digits, so 2005 prints as 05. Three or more give
        // 2005.
        case 'Y': m_out += n <= 2 ? pad(m_p.year % 100, 2) : pad(m_p.year, 4); break;
        case 'H': {
            int h = m_p.hour;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            m_out += pad(h, n >= 2 ? 2 : 1);
            break;
        }
        case 'N': m_out += pad(m_p.minute, n >= 2 ? 2 : 1); break;
        case 'S': m_out += pad(m_p.second, n >= 2 ? 2 : 1); break;
        // With "z" or "zz" 7 ms prints as 7. It takes three letters to get 007.
        case 'Z': m_out += pad(m_p.msec, n >= 3 ? 3 : 1); break;
        case 'T': write(n >= 2 ? m_fs.LongTimeFormat : m_fs.ShortTimeFormat, depth + 1); break;
        case '/': m_out += QString(n, m_fs.DateSeparator); break;
        case ':': m_out += QString(n, m_fs.TimeSeparator); break;
        default: m_out += QString(n, c); break;
        }
    }

    void day(int n, int depth)
    {
        switch (n) {
        case 1: m_out += QString::number(m_p.day); break;
        case 2: m_out += pad(m_p.day, 2); break;
        // dayOfWeek starts at 1 for Sunday, so Sunday's name must be at index 0 of the settings
        // arrays.
        case 3: m_out += m_fs.ShortDayNames[m_p.dayOfWeek - 1]; break;
        case 4: m_out += m_fs.LongDayNames[m_p.dayOfWeek - 1]; break;
        case 5: write(m_fs.ShortDateFormat, depth + 1); break;
        default: write(m_fs.LongDateFormat, depth + 1); break;
        }
    }

    void month(int n)
    {
        switch (n) {
        case 1: m_out += QString::number(m_p.month); break;
        case 2: m_out += pad(m_p.month, 2); break;
        case 3: m_out += m_fs.ShortMonthNames[m_p.month - 1]; break;
        default: m_out += m_fs.LongMonthNames[m_p.month - 1]; break;
        }
    }

    // "am/pm" and "a/p" keep the letters' case as written; "ampm" takes the settings' texts.
    int amPm(const QString& f, int i)
    {
        // Noon counts as pm and midnight as am.
        bool pm = m_p.hour >= 12;
        if (startsWithCI(f, i, "am/pm")) {
            // The half to print is cut from the picture itself, which keeps its case. The return
            // value is the length of the whole marker, so the caller skips both halves.
            m_out += f.mid(pm ? i + 3 : i, 2);
            return 5;
        }
        if (startsWithCI(f, i, "a/p")) {
            m_out += f.at(pm ? i + 2 : i);
            return 3;
        }
        if (startsWithCI(f, i, "ampm")) {
            m_out += pm ? m_fs.TimePMString : m_fs.TimeAMString;
            return 4;
        }
        // An "a" that starts no marker is copied as ordinary text.
        m_out += f.at(i);
        return 1;
    }

    // Parts and settings are held by reference and must outlive the writer.
    const TDateTimeParts& m_p;
    const TFormatSettings& m_fs;
    QString m_out;
};

}   // namespace

QString FormatDateTime(const QString& format, double dateTime, const TFormatSettings& fs)
{
    TDateTimeParts parts = SplitDateTime(dateTime);
    DateTimeWriter w(parts, fs);
    w.write(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return w.text();
}

QString DateToStr(double dateTime, const TFormatSettings& fs)
{
    return FormatDateTime(QStringLiteral("ddddd"), dateTime, fs);
}

QString TimeToStr(double dateTime, const TFormatSettings& fs)
{
    return FormatDateTime(QStringLiteral("tt"), dateTime, fs);
}

QString DateTimeToStr(double dateTime, const TFormatSettings& fs)
{
    TDateTimeParts p = SplitDateTime(dateTime);
    bool time = p.hour || p.minute || p.second || p.msec;
    // Day zero with a time is taken as a time without a date, so 0.5 shows noon alone. The test
    // uses the rounded parts: a value a hair below 1 has already moved to 1899-12-31 and is shown
    // as a date.
    if (time && p.year == 1899 && p.month == 12 && p.day == 30) return TimeToStr(dateTime, fs);
    return FormatDateTime(QStringLiteral("c"), dateTime, fs);
}

}   // namespace Bxr

// Settings filled from a QLocale, and the process default.
#include "platform/core/FormatSettings.h"

#include <memory>

namespace Bxr {

namespace {

// Builds a complete settings object from a Qt locale and keeps the one shared by the process. The
// separators are taken from the locale's short patterns first, because the pattern conversion then
// replaces them with neutral marks. Currency layout is found by formatting 1 and -1 and comparing
// the shape of the result with the classic forms. A locale name is checked and then takes the same
// route, as does the system locale when the shared object is first asked for.
bool isQtPatternLetter(QChar c)
{
    return c.unicode() < 128 && c.isLetter();
}

// Returns the first character that is neither an ASCII letter nor an apostrophe, so "dd.MM.yyyy"
// gives a dot. A null QChar means none was found, and fromLocale then puts in a default.
QChar firstSeparator(const QString& qtPattern)
{
    for (QChar c : qtPattern)
        if (!isQtPatternLetter(c) && c != '\'') return c;
    return QChar();
}

// Picks the quote mark that does not clash with a double quote inside the text.
QString quoted(const QString& text)
{
    QChar q = text.contains('"') ? QChar('\'') : QChar('"');
    return q + text + q;
}

// Qt's date-time pattern letters in the classic letters. The given separators become "/" and
// ":"; other characters that the classic letters would read are quoted.
class PatternConverter {
public:
    // A null separator matches nothing in a pattern, so a caller passes one to switch that
    // replacement off.
    PatternConverter(QChar dateSep, QChar timeSep, bool fourDigitYears)
        : m_dateSep(dateSep), m_timeSep(timeSep), m_fourDigitYears(fourDigitYears)
    {}

    // Walks the pattern in runs of equal characters; each helper appends to out and returns how
    // many characters it used. With ":" as time separator, "h:mm AP" becomes "h:nn AMPM".
    QString convert(const QString& p) const
    {
        QString out;
        for (int i = 0; i < p.size();) {
            QChar c = p.at(i);
            int n = 1;
            while (i + n < p.size() && p.at(i + n) == c) ++n;
            if (c == '\'') {
                i += literal(p, i, out);
                continue;
            }
            if (isQtPatternLetter(c))
                i += letters(p, i, n, out);
            else
                i += other(c, out);
        }
        // A dropped time zone letter can leave a blank at the end, as in "h:mm t".
        return out.trimmed();
    }

private:
    // Expects i at an apostrophe. Qt writes an apostrophe as two, both inside and outside quoted
    // text, so a pair adds one character and does not end the literal.
    int literal(const QString& p, int i, QString& out) const
    {
        if (i + 1 < p.size() && p.at(i + 1) == '\'') {
            out += quoted(QStringLiteral("'"));
            return 2;
        }
        QString text;
        int j = i + 1;
        for (; j < p.size(); ++j) {
            if (p.at(j) == '\'') {
                if (j + 1 < p.size() && p.at(j + 1) == '\'') {
                    text += '\'';
                    ++j;
                    continue;
                }
                break;
            }
            text += p.at(j);
        }
        if (!text.isEmpty()) out += quoted(text);
        return j - i + 1;
    }

    int letters(const QString& p, int i, int n, QString& out) const
    {
        switch (p.at(i).unicode()) {
        case 'd': out += QString(qMin(n, 4), 'd'); break;
        case 'M': out += QString(qMin(n, 4), 'M'); break;
        case 'y': out += n <= 2 && !m_fourDigitYears ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h':
        case 'H': out += QString(qMin(n, 2), 'h'); break;
        // Minutes become n because m in the classic letters means the month unless an hour letter
        // came before it.
        case 'm': out += QString(qMin(n, 2), 'n'); break;
        case 's': out += QString(qMin(n, 2), 's'); break;
        case 'z': out += n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"); break;
        case 'a':
        case 'A':
            out += QStringLiteral("AMPM");
            // Qt's marker is "AP" or "A" alone, so a following p is consumed with it; otherwise it
            // would come out as a quoted letter.
            if (i + n < p.size() && p.at(i + n).toLower() == 'p') return n + 1;
            break;
        case 't': break;   // time zone: not part of the classic forms
        default: out += quoted(QString(n, p.at(i))); break;
        }
        return n;
    }

    int other(QChar c, QString& out) const
    {
        if (c == m_dateSep)
            out += '/';
        else if (c == m_timeSep)
            out += ':';
        else if (c == '/' || c == ':' || c == '"')
            out += quoted(QString(c));
        else
            out += c;
        return 1;
    }

    QChar m_dateSep, m_timeSep;
    bool m_fourDigitYears;
};

// The classic negative currency forms, "$" the symbol and "1" the number.
const char* const kNegCurrForms[16] = {
    "($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)",
};

// The locale's currency text of a value reduced to the classic "$" and "1" form.
QString currencyShape(const QLocale& l, double value)
{
    QString s = l.toCurrencyString(value);
    QString sym = l.currencySymbol();
    if (!sym.isEmpty()) s.replace(sym, QStringLiteral("$"));
    QString out;
    bool inNumber = false;
    for (QChar c : s) {
        bool numeric = c.isDigit() || QString(c) == l.decimalPoint() || QString(c) == l.groupSeparator();
        if (numeric && !inNumber) out += '1';
        inNumber = numeric;
        if (numeric) continue;
        // No-break spaces and the Unicode minus are mapped to their plain forms, since the table
        // contains just those.
        if (c.isSpace() || c == QChar(0xA0) || c == QChar(0x202F))
            out += ' ';
        else if (c == QChar(0x2212) || QString(c) == l.negativeSign())
            out += '-';
        else
            out += c;
    }
    return out;
}

void fillCurrency(TFormatSettings& fs, const QLocale& l)
{
    fs.CurrencyString = l.currencySymbol();
    QString pos = currencyShape(l, 1.0);
    int sym = int(pos.indexOf('$')), num = int(pos.indexOf('1'));
    bool spaced = pos.contains(' ');
    // A symbol before the number, or none at all, gives 0 or 2; a symbol after it gives 1 or 3.
    // The higher value of each pair has the blank.
    fs.CurrencyFormat = sym < 0 || sym < num ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    QString neg = currencyShape(l, -1.0);
    fs.NegCurrFormat = -1;
    for (int i = 0; i < 16; ++i)
        if (neg == QLatin1String(kNegCurrForms[i])) fs.NegCurrFormat = i;
    if (fs.NegCurrFormat < 0) {
        // For a negative shape not in the table, keeps the positive layout and puts a minus in
        // front: 0 maps to "-$1", 1 to "-1$", 2 to "-$ 1" and 3 to "-1 $".
        static const int fromPositive[4] = {1, 5, 9, 8};
        fs.NegCurrFormat = fromPositive[fs.CurrencyFormat];
    }
    QString text = l.toCurrencyString(1.0);
    int point = int(text.indexOf(l.decimalPoint()));
    fs.CurrencyDecimals = 0;
    // Counts the digits behind the decimal point, so "$1.00" gives 2. Without a decimal point the
    // index is -1, the loop does not run and the count stays 0.
    for (int i = point + 1; point >= 0 && i < text.size() && text.at(i).isDigit(); ++i) ++fs.CurrencyDecimals;
}

void fillNames(TFormatSettings& fs, const QLocale& l)
{
    for (int m = 1; m <= 12; ++m) {
        fs.ShortMonthNames[m - 1] = l.monthName(m, QLocale::ShortFormat);
        fs.LongMonthNames[m - 1] = l.monthName(m, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        // The settings count from Sunday = 0, so just that slot needs mapping; 1 to 6 agree with
        // Qt.
        int qtDay = d == 0 ? 7 : d;   // Qt counts from Monday = 1
        fs.ShortDayNames[d] = l.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[d] = l.dayName(qtDay, QLocale::LongFormat);
    }
}

// Made at first use from the system locale, by whichever thread comes first (once: threads
// that render at the same time read one object). SetDefaultFormatSettings is for start-up.
std::unique_ptr<TFormatSettings>& defaultSlot()
{
    static std::unique_ptr<TFormatSettings> slot = [] {
        QLocale system = QLocale::system();
        // The C locale has no currency and a month-name short date; read it as plain US English.
        if (system.language() == QLocale::C) system = QLocale(QLocale::English, QLocale::UnitedStates);
        return std::make_unique<TFormatSettings>(TFormatSettings::fromLocale(system));
    }();
    return slot;
}

}   // namespace

TFormatSettings TFormatSettings::fromLocale(const QLocale& l)
{
    TFormatSettings fs;
    fs.DecimalSeparator = l.decimalPoint().at(0);
    // The setting holds a single character, so a longer separator is cut to its first one, and an
    // empty one becomes a blank.
    fs.ThousandSeparator = l.groupSeparator().isEmpty() ? QChar(' ') : l.groupSeparator().at(0);
    fillCurrency(fs, l);
    QString shortDate = l.dateFormat(QLocale::ShortFormat);
    QString shortTime = l.timeFormat(QLocale::ShortFormat);
    fs.DateSeparator = firstSeparator(shortDate);
    fs.TimeSeparator = firstSeparator(shortTime);
    if (fs.DateSeparator.isNull()) fs.DateSeparator = '/';
    if (fs.TimeSeparator.isNull()) fs.TimeSeparator = ':';
    const QChar none;
    // Needs DateSeparator settled above: "dd.MM.yy" is stored as "dd/MM/yyyy", and the slash is
    // turned back into the dot when a date is formatted.
    fs.ShortDateFormat = PatternConverter(fs.DateSeparator, none, true).convert(shortDate);
    // No separators are passed, so punctuation in the long date stays as the locale wrote it and
    // does not follow later changes to DateSeparator.
    fs.LongDateFormat = PatternConverter(none, none, false).convert(l.dateFormat(QLocale::LongFormat));
    fs.ShortTimeFormat = PatternConverter(none, fs.TimeSeparator, false).convert(shortTime);
    fs.LongTimeFormat = PatternConverter(none, fs.TimeSeparator, false).convert(l.timeFormat(QLocale::LongFormat));
    fs.TimeAMString = l.amText();
    fs.TimePMString = l.pmText();
    fillNames(fs, l);
    fs.FractionalDigits = 2;
    fs.TwoDigitYearCenturyWindow = 50;
    return fs;
}

TFormatSettings TFormatSettings::fromName(const QString& name)
{
    QLocale l(name);
    bool isC = name.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0;
    // QLocale falls back to the C locale for a name it does not know, so getting C without having
    // asked for "C" or "POSIX" means the name is unknown.
    if (name.trimmed().isEmpty() || (l.language() == QLocale::C && !isC))
        throw EConvertError(QStringLiteral("'%1' is not a known locale name").arg(name));
    return fromLocale(l);
}

TFormatSettings& DefaultFormatSettings()
{
    return *defaultSlot();
}

// Assigns into the existing object instead of replacing it, so references obtained earlier from
// DefaultFormatSettings stay valid and show the new values.
void SetDefaultFormatSettings(const TFormatSettings& fs)
{
    *defaultSlot() = fs;
}

}   // namespace Bxr

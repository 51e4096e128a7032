/*
 * Turns a value's text into its display text by looking for "@" codes in a format string.
 * GetTextByFormat picks one family, characters first, then numbers, then dates and times, and that
 * family reads its own codes through Has, Param, IntParam and CharParam. Numbers and dates become
 * a picture for FormatFloat or FormatDateTime, with chosen separators set in a local copy of the
 * settings so that the defaults stay as they were. Numeric input is read with the default
 * settings, which is also how GetValueStr writes it.
 */
#include "expr/FormatCodes.h"

#include "expr/TextHelpers.h"
#include "expr/NumberText.h"
#include "platform/core/FormatSettings.h"

#include <cmath>
#include <optional>

namespace Bxr {

namespace {

// Keeps pictures small whatever a format asks for.
constexpr int MaxDecimals = 30;

// A code passed with its closing blank needs that blank in the format too, so "@U" at the very end
// does not match "@U ". The blank also tells "@TS " (short time) from "@TS0" (form of the
// seconds).
bool Has(const QString& format, const char* code)
{
    return format.contains(QLatin1String(code));
}

// The parameter right after the first occurrence of code, up to the next blank.
std::optional<QString> Param(const QString& format, const char* code)
{
    const int at = format.indexOf(QLatin1String(code));
    if (at < 0) return std::nullopt;
    // GetNextSpace counts from 1, hence the + 1: in "@ND2 " the code starts at 0 and is 3 long, so
    // position 4 is the "2".
    return GetNextSpace(format, at + int(qstrlen(code)) + 1);
}

// Keeps a missing code apart from one whose parameter is no integer, since "@DW" needs different
// results for the two.
int IntParam(const QString& format, const char* code, int absent, int unreadable)
{
    const std::optional<QString> p = Param(format, code);
    if (!p) return absent;
    int v = 0;
    return TryStrToInt(*p, v) ? v : unreadable;
}

std::optional<QChar> CharParam(const QString& format, const char* code)
{
    const std::optional<QString> p = Param(format, code);
    if (!p) return std::nullopt;
    // Taking the first character needs no length check: GetNextSpace gives a single blank instead
    // of an empty text, so a code with no parameter chooses a blank.
    return p->at(0);
}

QString TrimControls(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

QString CharacterFamily(const QString& value, const QString& format)
{
    QString s = value;
    if (Has(format, "@U "))
        s = s.toUpper();
    else if (Has(format, "@L "))
        s = s.toLower();
    else if (Has(format, "@P "))
        s = Proper(s);
    // Here "@T " means trimming; it means time only when the format has neither "@C " nor "@N ".
    if (Has(format, "@T ")) s = TrimControls(s);
    return s;
}

// The position comes from "@CP", or from the settings when the code is missing or unreadable. A
// position outside 0 to 3 leaves the symbol out.
QString CurrencyPlaced(const QString& number, const QString& format, const TFormatSettings& fs)
{
    const std::optional<QString> symbolParam = Param(format, "@CS");
    const QString symbol = symbolParam ? *symbolParam : fs.CurrencyString;
    switch (IntParam(format, "@CP", fs.CurrencyFormat, fs.CurrencyFormat)) {
    case 0: return symbol + number;
    case 1: return number + symbol;
    case 2: return symbol + QLatin1Char(' ') + number;
    case 3: return number + QLatin1Char(' ') + symbol;
    default: return number;
    }
}

QString NumberFamily(const QString& value, const QString& format)
{
    const TFormatSettings& locale = DefaultFormatSettings();
    TFormatSettings fs = locale;
    // Two decimals give the picture "0.00", and "@NT" makes it ",0.00". A negative count becomes
    // 0.
    const int decimals = qBound(0, IntParam(format, "@ND", GetIDigits(), GetIDigits()), MaxDecimals);
    QString picture = QStringLiteral("0.") + QString(decimals, '0');
    if (const auto sep = CharParam(format, "@NS")) fs.DecimalSeparator = *sep;
    if (const auto sep = CharParam(format, "@NT")) {
        fs.ThousandSeparator = *sep;
        picture.prepend(QLatin1Char(','));   // separators only: no extra leading zero
    }
    if (Has(format, "NS ")) picture += QLatin1String("E+0");

    double v = 0;
    // Read with the locale's separators, not those in fs, which are for the output alone. A text
    // that is no number comes back unchanged.
    if (!TryStrToFloat(value, v, locale)) return value;
    // Tested before rounding, so 0.004 with two decimals still shows as zero digits rather than as
    // an empty text.
    if (v == 0.0 && Has(format, "@NB ")) return QString();
    // Without a rounding unit the picture rounds to the decimals it shows.
    double rounded = v;
    // The unit is written with a point in the format, whatever the locale uses. With unit 0.05,
    // 1.13 / 0.05 = 22.6 goes to 23 and gives 1.15. An unreadable unit counts as 1, and a unit of
    // 0 turns this rounding off.
    if (const auto p = Param(format, "@NR")) {
        double unit = 1;
        if (!TryStrToFloat(ReplaceChr(*p, '.', locale.DecimalSeparator), unit, locale)) unit = 1;
        if (unit != 0.0) rounded = std::nearbyint(v / unit) * unit;
    }
    // Dividing by a very small unit can overflow; the input text is then kept.
    if (!std::isfinite(rounded)) return value;
    const QString number = FormatFloat(picture, rounded, fs);
    return Has(format, "@CT ") ? CurrencyPlaced(number, format, locale) : number;
}

QString Quoted(QChar c)
{
    const QChar quote = c == '"' ? QChar('\'') : QChar('"');
    return quote + QString(c) + quote;
}

// Empty parts are dropped first, so leaving out the day gives "mm/yyyy" and not "/mm/yyyy".
QString Joined(const QStringList& parts, QChar separator)
{
    QStringList present;
    for (const QString& p : parts)
        if (!p.isEmpty()) present.append(p);
    return present.join(separator);
}

// Without further codes the picture is "dd/mm/yyyy"; "@DO4 @DM2 " makes it "yyyy/mmm/dd". A day,
// month or year code outside its known values drops that part, and an unknown order drops all
// three. The "/" stands for the separator held in fs.
QString CustomDatePicture(const QString& format, TFormatSettings& fs)
{
    if (const auto sep = CharParam(format, "@DR")) fs.DateSeparator = *sep;
    const int dd = IntParam(format, "@DD", 1, 1);
    const int dm = IntParam(format, "@DM", 1, 1);
    const int dy = IntParam(format, "@DY", 1, 1);
    const QString d = dd == 0 ? QStringLiteral("d") : dd == 1 ? QStringLiteral("dd") : QString();
    const char* const months[] = {"m", "mm", "mmm", "mmmm"};
    const QString m = dm >= 0 && dm <= 3 ? QString::fromLatin1(months[dm]) : QString();
    const QString y = dy == 0 ? QStringLiteral("yy") : dy == 1 ? QStringLiteral("yyyy") : QString();
    QStringList parts;
    switch (IntParam(format, "@DO", 0, 0)) {
    case 0: parts = {d, m, y}; break;
    case 1: parts = {d, y, m}; break;
    case 2: parts = {m, d, y}; break;
    case 3: parts = {m, y, d}; break;
    case 4: parts = {y, m, d}; break;
    case 5: parts = {y, d, m}; break;
    default: break;
    }
    const QChar weekdaySep = CharParam(format, "@DV").value_or(QChar(' '));
    QString weekday;
    // A missing "@DW" means no weekday (2), while an unreadable one means the full name (1).
    switch (IntParam(format, "@DW", 2, 1)) {
    case 0: weekday = QStringLiteral("ddd") + Quoted(weekdaySep); break;
    case 1: weekday = QStringLiteral("dddd") + Quoted(weekdaySep); break;
    case 2: break;
    default: weekday = Quoted(weekdaySep); break;
    }
    return weekday + Joined(parts, '/');
}

// Minutes are "n" because "m" is the month in these pictures. The default is "hh:nn:ss"; "@T12
// @TS2 " drops the seconds and gives "hh:nn ampm".
QString CustomTimePicture(const QString& format, TFormatSettings& fs)
{
    if (const auto sep = CharParam(format, "@TD")) fs.TimeSeparator = *sep;
    if (const auto am = Param(format, "@TA")) fs.TimeAMString = *am;
    if (const auto pm = Param(format, "@TP")) fs.TimePMString = *pm;
    const auto pick = [&](const char* code, const char* one, const char* two) {
        const int v = IntParam(format, code, 1, 1);
        return v == 0 ? QString::fromLatin1(one) : v == 1 ? QString::fromLatin1(two) : QString();
    };
    const QString time = Joined({pick("@TH", "h", "hh"), pick("@TM", "n", "nn"), pick("@TS", "s", "ss")}, ':');
    if (!Has(format, "@T12")) return time;
    switch (IntParam(format, "@TI", 1, 1)) {
    case 0: return QStringLiteral("ampm ") + time;
    case 1: return time + QStringLiteral(" ampm");
    default: return time;
    }
}

}   // namespace

QString DateTimePicture(const QString& format, TFormatSettings& fs)
{
    QString picture;
    if (Has(format, "@D ")) {
        if (Has(format, "@DL "))
            picture = QStringLiteral("dddddd");
        else if (Has(format, "@DS "))
            picture = QStringLiteral("ddddd");
        else
            picture = CustomDatePicture(format, fs);
    }
    if (Has(format, "@T ")) {
        // The date comes before the time, whichever code stands first in the format.
        if (!picture.isEmpty()) picture += QLatin1Char(' ');
        if (Has(format, "@TL "))
            picture += QLatin1String("tt");
        else if (Has(format, "@TS "))
            picture += QLatin1String("t");
        else
            picture += CustomTimePicture(format, fs);
    }
    return picture;
}

namespace {

QString DateTimeFamily(const QString& value, const QString& format)
{
    TFormatSettings fs = DefaultFormatSettings();
    const QString picture = DateTimePicture(format, fs);
    // Raises when the text is no number; GetTextByFormat catches that and returns the text as it
    // was.
    const double v = StrToFloat(value, DefaultFormatSettings());
    return FormatDateTime(picture, v, fs);
}

}   // namespace

QString GetTextByFormat(const QString& Value, const QString& Format)
{
    try {
        if (Has(Format, "@C ")) return CharacterFamily(Value, Format);
        if (Has(Format, "@N ")) return NumberFamily(Value, Format);
        if (Has(Format, "@D ") || Has(Format, "@T ")) return DateTimeFamily(Value, Format);
    } catch (const std::exception&) {}
    return Value;
}

// A date-time turns into its day number here, because DateTimeFamily and NumberFamily can read
// only number text.
QString GetValueStr(const Variant& Value, const QString& Format)
{
    if (!Format.isEmpty() && (Value.isNumeric() || Value.type() == VarType::DateTime))
        return GeneralNumberText(Value.toDouble());
    return ValueText(Value);
}

int GetIDigits()
{
    return DefaultFormatSettings().FractionalDigits;
}

}   // namespace Bxr

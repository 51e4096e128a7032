/*
 * Turns a report's display format codes, or the picture of a printed field, into spreadsheet
 * number format strings, and doubles into plain text. Codes arrive as one string of blank-ended
 * items, from which small lookups pull an item or its parameter. Number codes are assembled
 * directly into a format, while date-time codes first become a picture that is then rewritten
 * letter by letter. Default digits, separators and currency come from the default format settings.
 */
#include "output/SheetFormats.h"

#include "expr/FormatCodes.h"
#include "platform/core/FormatSettings.h"

#include <QLocale>
#include <cmath>

namespace Bxr {

namespace {

// A plain substring search, so callers pass the trailing blank when the bare code is meant: "@N "
// is not found in "@ND2 ", but "@N" would be.
bool Has(const QString& codes, const char* code)
{
    return codes.contains(QLatin1String(code));
}

// The parameter right after code, up to the next blank; null when the code is absent.
QString Param(const QString& codes, const char* code)
{
    const int at = int(codes.indexOf(QLatin1String(code)));
    if (at < 0) {
        return QString();
    }
    const int from = at + int(qstrlen(code));
    const int end = int(codes.indexOf(QLatin1Char(' '), from));
    const QString p = codes.mid(from, end < 0 ? -1 : end - from);
    // A code with nothing after it must give an empty text that is not null, because callers use
    // isNull() to tell an absent code from a bare one.
    return p.isNull() ? QStringLiteral("") : p;
}

int IntParam(const QString& codes, const char* code, int absent)
{
    const QString p = Param(codes, code);
    bool ok = false;
    const int v = p.toInt(&ok);
    return ok ? v : absent;
}

// A literal text in a number format.
QString Literal(const QString& s)
{
    // Quotes inside the text are dropped, since one would end the literal early.
    return s.isEmpty() ? s : QLatin1Char('"') + QString(s).remove(QLatin1Char('"')) + QLatin1Char('"');
}

QString NumberFormat(const QString& codes)
{
    const TFormatSettings& fs = DefaultFormatSettings();
    const int decimals = std::clamp(IntParam(codes, "@ND", fs.FractionalDigits), 0, 30);
    const QString scientific = Param(codes, "@NS");
    QString f;
    // Only a bare "@NS " selects the exponent form; one with a parameter goes on to the fixed
    // form. Two decimals give "0.00E+00", returned before currency and zero hiding are looked at.
    if (!scientific.isNull() && scientific.isEmpty()) {
        f = QStringLiteral("0");
        if (decimals > 0) {
            f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        }
        return f + QStringLiteral("E+00");
    }
    f = Param(codes, "@NT").isNull() ? QStringLiteral("0") : QStringLiteral("#,##0");
    if (decimals > 0) {
        f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    if (Has(codes, "@CT ")) {
        const QString symbolParam = Param(codes, "@CS");
        // A bare "@CS " means no symbol, while a missing one takes the settings' currency. With
        // grouping, two decimals, "@CS$ " and "@CP2 " the result is "$" #,##0.00, quotes included.
        const QString symbol = Literal(symbolParam.isNull() ? fs.CurrencyString : symbolParam);
        switch (IntParam(codes, "@CP", fs.CurrencyFormat)) {
        case 0: f = symbol + f; break;
        case 1: f = f + symbol; break;
        case 2: f = symbol + QLatin1Char(' ') + f; break;
        case 3: f = f + QLatin1Char(' ') + symbol; break;
        default: break;
        }
    }
    if (Has(codes, "@NB ")) {
        // The negative section needs its own minus sign, as a spreadsheet drops the sign once that
        // section is given: #,##0 becomes #,##0;-#,##0; with an empty third section.
        f = f + QLatin1Char(';') + QLatin1Char('-') + f + QLatin1Char(';');   // zero shows nothing
    }
    return f;
}

// A date-time picture of the display codes (FormatDateTime's letters) in spreadsheet letters.
QString SheetPicture(const QString& picture, const TFormatSettings& fs)
{
    QString out;
    const QString p = picture;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i];
        const auto run = [&](QChar letter) {
            int n = 0;
            while (i + n < p.size() && p[i + n].toLower() == letter) {
                ++n;
            }
            return n;
        };
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(p.indexOf(c, i + 1));
            const QString text = p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += Literal(text);
            i = end < 0 ? int(p.size()) : end + 1;
        } else if (p.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            // Matched ahead of the single letters, or the m in it would be taken for a month.
            out += QLatin1String("AM/PM");
            i += 4;
        } else if (p.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("AM/PM");
            i += 5;
        } else if (c.toLower() == QLatin1Char('d')) {
            // One to four d's are copied. Five or more stand for the settings' short or long date,
            // itself a picture and so translated by the same function.
            const int n = run(QLatin1Char('d'));
            if (n == 5) {
                out += SheetPicture(fs.ShortDateFormat, fs);
            } else if (n >= 6) {
                out += SheetPicture(fs.LongDateFormat, fs);
            } else {
                out += QString(n, QLatin1Char('d'));
            }
            i += n;
        } else if (c.toLower() == QLatin1Char('t')) {
            const int n = run(QLatin1Char('t'));
            out += SheetPicture(n >= 2 ? fs.LongTimeFormat : fs.ShortTimeFormat, fs);
            i += n;
        } else if (c.toLower() == QLatin1Char('n')) {
            // Minutes have their own letter here but share m with months in a spreadsheet, which
            // tells them apart by the hours or seconds beside them.
            const int n = run(QLatin1Char('n'));
            out += n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            i += n;
        } else if (c.toLower() == QLatin1Char('m') || c.toLower() == QLatin1Char('y') ||
                   c.toLower() == QLatin1Char('h') || c.toLower() == QLatin1Char('s')) {
            const int n = run(c.toLower());
            out += QString(n, c.toLower());
            i += n;
        } else if (c == QLatin1Char('/')) {
            out += Literal(QString(fs.DateSeparator));
            ++i;
        } else if (c == QLatin1Char(':')) {
            out += Literal(QString(fs.TimeSeparator));
            ++i;
        } else {
            out += c.isLetterOrNumber() ? Literal(QString(c)) : QString(c);
            ++i;
        }
    }
    return out;
}

// A FormatFloat picture as a number format: its digit places, separators, exponents and
// sections as they are (they mean the same there), every other character a literal.
QString NumberPicture(const QString& p)
{
    QString out, literal;
    // Literal characters gather in one run that is written before the next format character, which
    // keeps the order: 0.0 kg becomes 0.0" kg".
    const auto flush = [&] {
        out += Literal(literal);
        literal.clear();
    };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(p.indexOf(c, i + 1));
            literal += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(p.size()) : end;
        } else if (QStringLiteral("0#.,;").contains(c)) {
            flush();
            out += c;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < p.size() &&
                   (p[i + 1] == QLatin1Char('+') || p[i + 1] == QLatin1Char('-'))) {
            // An e counts as an exponent only with a sign right after it, and the sign goes out
            // here because alone it would become a literal.
            flush();
            out += c;
            out += p[++i];
        } else {
            literal += c;
        }
    }
    flush();
    return out;
}

}   // namespace

QString SheetPictureFormat(const QString& Picture, TCellComment::TKind Kind)
{
    if (Picture.isEmpty()) {
        return QStringLiteral("General");
    }
    if (Kind == TCellComment::ckDateTime) {
        TFormatSettings fs = DefaultFormatSettings();
        return SheetPicture(Picture, fs);
    }
    return NumberPicture(Picture);
}

QString SheetNumberFormat(const QString& Codes, TCellComment::TKind Kind, double Raw)
{
    const bool text = Has(Codes, "@C ");   // "@C @T " trims a text
    if (Kind == TCellComment::ckDateTime || (!text && (Has(Codes, "@D ") || Has(Codes, "@T ")))) {
        TFormatSettings fs = DefaultFormatSettings();
        // When the codes give an empty picture, Raw decides: 45000 has no fraction of a day and
        // shows the date alone, 45000.5 shows the time as well.
        const QString picture = DateTimePicture(Codes, fs);
        if (!picture.isEmpty()) {
            return SheetPicture(picture, fs);
        }
        // no codes: the date, and the time when there is one
        return Raw == std::floor(Raw) ? QStringLiteral("yyyy\\-mm\\-dd") : QStringLiteral("yyyy\\-mm\\-dd hh:mm:ss");
    }
    if (Has(Codes, "@N ") && !text) {
        return NumberFormat(Codes);
    }
    return QStringLiteral("General");
}

QString RawNumberText(double Value)
{
    // Both zeros give "0", so a negative zero loses its sign; infinities and NaN give a null text.
    if (Value == 0.0 || !std::isfinite(Value)) return Value == 0.0 ? QStringLiteral("0") : QString();
    const double size = std::fabs(Value);
    const char form = size >= 1e-6 && size < 1e21 ? 'f' : 'g';
    return QString::number(Value, form, QLocale::FloatingPointShortest);
}

}   // namespace Bxr

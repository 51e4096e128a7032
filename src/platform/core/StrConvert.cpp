// Texts to numbers, currency, dates and times.
#include "platform/core/DecimalDigits.h"
#include "platform/core/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Bxr {

namespace {

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == QChar(0xA0);
}

QString trimBlanks(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && isBlank(s.at(b))) ++b;
    while (e > b && isBlank(s.at(e - 1))) --e;
    return s.mid(b, e - b);
}

bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

// Rewrites a number text in the settings' form to the C form, or gives an empty result.
QByteArray toCNumber(const QString& text, QChar decimalSeparator)
{
    QString s = trimBlanks(text);
    QByteArray out;
    int i = 0;
    // A leading plus is dropped because std::from_chars accepts only a minus there.
    if (i < s.size() && (s.at(i) == '+' || s.at(i) == '-')) out.append(s.at(i++) == '-' ? "-" : "");
    int digits = 0;
    for (; i < s.size() && isDigit(s.at(i)); ++i, ++digits) out.append(char(s.at(i).unicode()));
    if (i < s.size() && s.at(i) == decimalSeparator) {
        out.append('.');
        for (++i; i < s.size() && isDigit(s.at(i)); ++i, ++digits) out.append(char(s.at(i).unicode()));
    }
    // Digits on both sides of the separator count together, so with a point as separator ".5" and
    // "5." pass while "-" and "." do not.
    if (digits == 0) return QByteArray();
    if (i < s.size() && (s.at(i) == 'e' || s.at(i) == 'E')) {
        out.append('e');
        ++i;
        if (i < s.size() && (s.at(i) == '+' || s.at(i) == '-')) out.append(char(s.at(i++).unicode()));
        int expDigits = 0;
        for (; i < s.size() && isDigit(s.at(i)); ++i, ++expDigits) out.append(char(s.at(i).unicode()));
        if (expDigits == 0) return QByteArray();
    }
    // Leftover characters reject the whole text: with a point as separator, "1,234.5" stops at the
    // comma and gives the empty result.
    return i == s.size() ? out : QByteArray();
}

bool parseInt64(const QString& text, qint64& out)
{
    QString s = trimBlanks(text);
    bool negative = false;
    int i = 0;
    if (i < s.size() && (s.at(i) == '+' || s.at(i) == '-')) negative = s.at(i++) == '-';
    int base = 10;
    if (s.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (s.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // A sign or prefix without digits is no number. The sign comes before the prefix, so "-$FF"
    // reads as -255.
    if (i >= s.size()) return false;
    // The magnitude is gathered unsigned, and the negative side reaches one further than the
    // positive.
    quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        int d = QStringLiteral("0123456789abcdef").indexOf(s.at(i).toLower());
        if (d < 0 || d >= base) return false;
        // Tested before multiplying, since v * base + d could wrap. For a positive decimal with v
        // = 922337203685477580, the digit 7 gives the bound 922337203685477580 and passes, while 8
        // gives 922337203685477579 and is refused.
        if (v > (limit - quint64(d)) / quint64(base)) return false;
        v = v * quint64(base) + quint64(d);
    }
    // Negating in unsigned arithmetic lets the magnitude 9223372036854775808 become the lowest
    // qint64; as a positive qint64 it would not exist.
    out = negative ? qint64(0 - v) : qint64(v);
    return true;
}

}   // namespace

bool TryStrToFloat(const QString& s, double& out, const TFormatSettings& fs)
{
    QByteArray c = toCNumber(s, fs.DecimalSeparator);
    if (c.isEmpty()) return false;
    double v = 0;
    auto res = std::from_chars(c.constData(), c.constData() + c.size(), v);
    // A number too large for a double, such as "1e999", comes back as an error code. The caller's
    // out is written only after all the checks, so it keeps its value on failure.
    if (res.ec != std::errc() || res.ptr != c.constData() + c.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

double StrToFloat(const QString& s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return v;
}

bool TryStrToInt64(const QString& s, qint64& out)
{
    return parseInt64(s, out);
}

bool TryStrToInt(const QString& s, int& out)
{
    qint64 v = 0;
    if (!parseInt64(s, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

int StrToInt(const QString& s)
{
    int v = 0;
    if (!TryStrToInt(s, v)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

qint64 StrToInt64(const QString& s)
{
    qint64 v = 0;
    if (!parseInt64(s, v)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

qint64 StrToCurr(const QString& s, const TFormatSettings& fs)
{
    double v = 0;
    // Below this bound the amount times 10000 is at most 9223372036854770000, which still fits a
    // qint64.
    if (TryStrToFloat(s, v, fs) && std::fabs(v) < 922337203685477.0) {
        TDecimalDigits d = TDecimalDigits::fromDouble(v);
        d.roundToDecimals(4);
        // Integer digits followed directly by four fraction digits spell the scaled amount: 1.25
        // gives "1" and "2500", so 12500. The sign is held apart in d.negative and applied last.
        QByteArray whole = d.integerDigits() + d.fractionDigits(4);
        qint64 scaled = whole.isEmpty() ? 0 : whole.toLongLong();
        return d.negative ? -scaled : scaled;
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
}

}   // namespace Bxr

// Number pictures, the general number text and the currency text.
#include "platform/core/DecimalDigits.h"
#include "platform/core/FormatSettings.h"

#include <QStringList>
#include <cmath>

namespace Bxr {

namespace {

// Turns numbers into text in three ways: through a user-written picture, in a general form and as
// scaled currency. For a picture, the format is split into sections and the sign of the value
// picks one; that section is scanned once to count its placeholders, the value is rounded to those
// counts, and a second scan writes the digits into the section's text. Both scans must agree on
// what counts as a quote, placeholder or exponent marker, or digits land in the wrong places.
// Separators come from the settings passed in, and NaN and infinities return fixed words before
// any digit work.
QString nonFiniteText(double v)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Sections split at ";" outside quotes.
QStringList splitSections(const QString& format)
{
    // Starts with one empty section, so sections.at(0) exists even for an empty format. Quote
    // marks stay in the text because the later scans need them to recognise literals.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// The counts taken from one section. "#,##0.0#" gives intPlaces 4, minInt 1, decPlaces 2, minDec 1
// and thousands set.
struct Picture {
    int intPlaces = 0;   // 0 and # before the decimal point
    int minInt = 0;   // from the first 0 before the point
    int decPlaces = 0;
    int minDec = 0;   // up to the last 0 after the point
    bool thousands = false;
    bool scientific = false;
    int expDigits = 0;
};

// An E counts as an exponent marker when a sign follows it directly; otherwise it is an ordinary
// character and is copied.
bool isExponentAt(const QString& s, int i)
{
    return (s.at(i) == 'E' || s.at(i) == 'e') && i + 1 < s.size() && (s.at(i + 1) == '+' || s.at(i + 1) == '-');
}

// Expects i at an opening quote. Without a closing quote it returns s.size(), which ends the
// caller's loop and makes the rest of the section literal.
int skipQuoted(const QString& s, int i)
{
    QChar q = s.at(i);
    int j = i + 1;
    while (j < s.size() && s.at(j) != q) ++j;
    return j;   // at the closing quote, or the end
}

// First scan of a section. Placeholders after the exponent marker are not counted, which matches
// the writer dropping them.
Picture analyse(const QString& s)
{
    Picture p;
    bool afterPoint = false;
    int firstIntZero = -1;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        if (c == '\'' || c == '"') {
            i = skipQuoted(s, i);
        } else if ((c == '0' || c == '#') && !p.scientific) {
            if (afterPoint) {
                ++p.decPlaces;
                if (c == '0') p.minDec = p.decPlaces;
            } else {
                if (c == '0' && firstIntZero < 0) firstIntZero = p.intPlaces;
                ++p.intPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            p.thousands = true;
        } else if (!p.scientific && isExponentAt(s, i)) {
            p.scientific = true;
            // Steps over the E and its sign and counts the zeros; the step back afterwards lets
            // the outer loop's ++i land on the first character behind them.
            for (i += 2; i < s.size() && s.at(i) == '0'; ++i) ++p.expDigits;
            --i;
        }
    }
    // From the first 0 onwards, integer places are mandatory, even those written as #: "#0##" has
    // intPlaces 4 and firstIntZero 1, so minInt is 3.
    p.minInt = firstIntZero < 0 ? 0 : p.intPlaces - firstIntZero;
    return p;
}

struct Digits {
    QByteArray intPart;
    QByteArray fracPart;
    int exponent = 0;
    bool zero = true;
};

void trimFraction(QByteArray& frac, int minDec)
{
    while (frac.size() > minDec && frac.endsWith('0')) frac.chop(1);
}

// Digits for a section without an exponent. Rounding comes before the zero test, so 0.001 under
// "0.00" reports zero and FormatFloat can switch sections.
Digits fixedDigits(double value, const Picture& p)
{
    TDecimalDigits d = TDecimalDigits::fromDouble(value);
    d.roundToDecimals(p.decPlaces);
    Digits r;
    r.zero = d.isZero();
    r.intPart = d.integerDigits();
    r.fracPart = d.fractionDigits(p.decPlaces);
    trimFraction(r.fracPart, p.minDec);
    if (r.intPart.size() < p.minInt) r.intPart.prepend(QByteArray(p.minInt - r.intPart.size(), '0'));
    return r;
}

// Digits for an exponent section. 12345 under "0.00E+00" is rounded to 3 significant digits, 123,
// with d.point 5; one digit goes before the point, leaving exponent 5 - 1 = 4 and the text
// "1.23E+04".
Digits scientificDigits(double value, const Picture& p)
{
    TDecimalDigits d = TDecimalDigits::fromDouble(value);
    d.roundToSignificant(qMax(1, p.intPlaces + p.decPlaces));
    Digits r;
    r.zero = d.isZero();
    QByteArray all = d.digits;
    // Pads with zeros so that the cuts below find enough digits when the value has fewer than the
    // picture asks for.
    all.append(QByteArray(qMax(0, p.intPlaces + p.decPlaces - int(all.size())), '0'));
    r.intPart = all.left(p.intPlaces);
    r.fracPart = all.mid(p.intPlaces, p.decPlaces);
    trimFraction(r.fracPart, p.minDec);
    r.exponent = r.zero ? 0 : d.point - p.intPlaces;
    return r;
}

// Writes the digits into the picture: extra integer digits go before the first placeholder,
// literals stay where they are written.
class PictureWriter {
public:
    // Keeps references, so the picture, digits and settings must outlive the writer. The position
    // counters are never reset, so a writer serves one write call.
    PictureWriter(const Picture& p, const Digits& d, const TFormatSettings& fs) : m_p(p), m_d(d), m_fs(fs) {}

    QString write(const QString& s)
    {
        for (int i = 0; i < s.size(); ++i) {
            QChar c = s.at(i);
            if (c == '\'' || c == '"') {
                int j = skipQuoted(s, i);
                m_out += s.mid(i + 1, j - i - 1);
                i = j;
            } else if (c == '0' || c == '#') {
                placeholder();
            } else if (c == '.') {
                point();
            } else if (c == ',') {
                // grouping is decided for the whole section
            } else if (m_p.scientific && !m_expDone && isExponentAt(s, i)) {
                i = exponent(s, i);
            } else {
                m_out += c;
            }
        }
        return m_out;
    }

private:
    // Groups by the number of integer digits still to come, not by where the comma stood: in
    // 1234567 a separator follows the digits that leave 6 and 3 remaining.
    void digit(int idx)
    {
        m_out += QChar(m_d.intPart.at(idx));
        int remaining = int(m_d.intPart.size()) - idx - 1;
        if (m_p.thousands && remaining > 0 && remaining % 3 == 0) m_out += m_fs.ThousandSeparator;
    }

    void leadingDigits(int upTo)
    {
        if (m_leadDone) return;
        m_leadDone = true;
        for (int i = 0; i < upTo; ++i) digit(i);
    }

    void placeholder()
    {
        if (m_expDone) return;
        if (m_afterPoint) {
            if (m_dec < m_d.fracPart.size()) m_out += QChar(m_d.fracPart.at(m_dec));
            ++m_dec;
            return;
        }
        // A positive offset is the count of digits that have no placeholder; a negative one means
        // surplus placeholders, which write nothing. 1234567 under "#,##0" has offset 3, so 123
        // goes out before the first placeholder writes 4. For 5 the offset is -3 and the last
        // placeholder alone writes.
        int offset = int(m_d.intPart.size()) - m_p.intPlaces;
        leadingDigits(offset);
        int idx = m_int++ + offset;
        if (idx >= 0) digit(idx);
    }

    void point()
    {
        if (m_afterPoint) return;
        m_afterPoint = true;
        // A picture such as ".00" has no integer placeholder to trigger the leading digits, so
        // they are written here; otherwise 12.5 would lose its 12.
        if (m_p.intPlaces == 0) leadingDigits(int(m_d.intPart.size()));
        if (!m_d.fracPart.isEmpty()) m_out += m_fs.DecimalSeparator;
    }

    // Writes the exponent padded to the picture's zeros, though a longer one is not cut. Returns
    // the index of the last character used, since the loop in write() advances once more.
    int exponent(const QString& s, int i)
    {
        m_expDone = true;
        m_out += s.at(i);
        if (m_d.exponent < 0)
            m_out += '-';
        else if (s.at(i + 1) == '+')
            m_out += '+';
        m_out += QString::number(std::abs(m_d.exponent)).rightJustified(m_p.expDigits, '0');
        i += 2;
        while (i < s.size() && s.at(i) == '0') ++i;
        return i - 1;
    }

    const Picture& m_p;
    const Digits& m_d;
    const TFormatSettings& m_fs;
    QString m_out;
    bool m_afterPoint = false, m_leadDone = false, m_expDone = false;
    int m_int = 0, m_dec = 0;
};

// The section's text for |value|; zero tells whether the value rounded to zero.
QString formatSection(const QString& section, double value, const TFormatSettings& fs, bool& zero)
{
    Picture p = analyse(section);
    Digits d = p.scientific ? scientificDigits(value, p) : fixedDigits(value, p);
    zero = d.zero;
    return PictureWriter(p, d, fs).write(section);
}

// Gives an empty string for both an absent and an empty section, and leaves the fallback to the
// caller.
QString sectionOrFirst(const QStringList& sections, int index)
{
    return index < sections.size() && !sections.at(index).isEmpty() ? sections.at(index) : QString();
}

}   // namespace

QString FloatToStr(double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value)) return nonFiniteText(value);
    TDecimalDigits d = TDecimalDigits::fromDouble(value);
    // Limiting to 15 digits hides binary noise, so 0.1 + 0.2 prints as 0.3.
    d.roundToSignificant(15);
    if (d.isZero()) return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    // The value is 0.digits times ten to the power of point. 0.0001 has point -3 and stays in
    // plain form; 0.00001 has point -4 and becomes "1E-5".
    if (d.point > 15 || d.point < -3) {
        out += QChar(d.digits.at(0));
        if (d.digits.size() > 1) out += fs.DecimalSeparator + QString::fromLatin1(d.digits.mid(1));
        int e = d.point - 1;
        return out + 'E' + QString::number(e);
    }
    QByteArray intPart = d.integerDigits();
    out += intPart.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(intPart);
    int decimals = int(d.digits.size()) - d.point;
    if (decimals > 0) out += fs.DecimalSeparator + QString::fromLatin1(d.fractionDigits(decimals));
    return out;
}

QString CurrToStr(qint64 scaled, const TFormatSettings& fs)
{
    // Negating after the conversion to unsigned also works for the smallest qint64, whose negation
    // would overflow as a signed number.
    quint64 magnitude = scaled < 0 ? 0 - quint64(scaled) : quint64(scaled);
    QString out = scaled < 0 ? QStringLiteral("-") : QString();
    out += QString::number(magnitude / 10000);
    // The padding keeps leading zeros of the fraction: 10500 leaves 500, which becomes "0500",
    // then "05", giving "1.05".
    QString frac = QString::number(magnitude % 10000).rightJustified(4, '0');
    while (frac.endsWith('0')) frac.chop(1);
    if (!frac.isEmpty()) out += fs.DecimalSeparator + frac;
    return out;
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value)) return nonFiniteText(value);
    QStringList sections = splitSections(format);
    QString section = sections.at(0);
    bool minus = false;
    if (value < 0) {
        section = sectionOrFirst(sections, 1);
        if (section.isEmpty()) {
            // Without a negative section the first one is reused and the minus is added at the
            // end. A negative section has to show the sign itself: -2.5 under "0.0;(0.0)" gives
            // "(2.5)".
            section = sections.at(0);
            minus = true;
        }
    } else if (value == 0) {
        section = sectionOrFirst(sections, 2);
        if (section.isEmpty()) section = sections.at(0);
    }
    if (section.isEmpty()) return FloatToStr(value, fs);
    bool zero = false;
    QString text = formatSection(section, std::fabs(value), fs, zero);
    // The value vanished in rounding, so it is formatted again as a true zero. This also drops the
    // minus: -0.001 under "0.00" gives "0.00".
    if (zero && value != 0) {
        QString zeroSection = sectionOrFirst(sections, 2);
        return formatSection(zeroSection.isEmpty() ? sections.at(0) : zeroSection, 0.0, fs, zero);
    }
    return minus ? QLatin1Char('-') + text : text;
}

}   // namespace Bxr

/*
 * Writes floating point values as general number text without going through FloatToStr in the
 * common range. Digits reduces the magnitude to at most 15 digits and a decimal point position,
 * and GeneralNumberText lays these out in a fixed buffer. Zero, non-finite values and those
 * needing an exponent still go to FloatToStr.
 */
#include "expr/NumberText.h"

#include <charconv>
#include <cmath>

namespace Bxr {

namespace {

constexpr int Significant = 15;

// Shortest round-trip digits of |v| without trailing zeros, rounded half up to 15 digits;
// Point is the position of the decimal point relative to the first digit.
int Digits(double v, char* digits, int& point)
{
    // The value must be finite: the exponent is read from behind an "e" that "inf" and "nan" lack.
    // For 12.5 the text is "1.25e+01", giving digits 125 and point 2.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* e = buf;
    while (e < res.ptr && *e != 'e') ++e;
    int n = 0;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits[n++] = *p;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the plus is skipped.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);
    point = exponent + 1;
    if (n > Significant) {
        // The carry runs left through nines. 999999999999999.9 has 16 of them and ends as a single
        // 1 with point 16 instead of 15.
        const bool up = digits[Significant] >= '5';
        n = Significant;
        for (int i = n - 1; up && i >= 0; --i) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits[0] = '1';
                ++point;
            }
        }
    }
    while (n > 0 && digits[n - 1] == '0') --n;
    return n;
}

}   // namespace

QString GeneralNumberText(double Value, const TFormatSettings& fs)
{
    if (!std::isfinite(Value) || Value == 0) return FloatToStr(Value, fs);
    char digits[32];
    int point = 0;
    const int n = Digits(std::fabs(Value), digits, point);
    // Checked after rounding, since a carry can move the point past 15. The smallest point kept is
    // -3, as in 0.0001.
    if (point > Significant || point < -3) return FloatToStr(Value, fs);
    QChar out[48];
    int len = 0;
    if (Value < 0) out[len++] = QLatin1Char('-');
    if (point <= 0) out[len++] = QLatin1Char('0');
    // Digits dropped as trailing zeros are put back: 1500 arrives as 15 with point 4.
    for (int i = 0; i < point; ++i) out[len++] = QLatin1Char(i < n ? digits[i] : '0');
    if (n > point) {
        out[len++] = fs.DecimalSeparator;
        for (int i = point; i < 0; ++i) out[len++] = QLatin1Char('0');
        for (int i = std::max(point, 0); i < n; ++i) out[len++] = QLatin1Char(digits[i]);
    }
    return QString(out, len);
}

QString ValueText(const Variant& Value)
{
    if (Value.type() == VarType::Double) return GeneralNumberText(Value.rawDouble());
    return Value.toString();
}

}   // namespace Bxr

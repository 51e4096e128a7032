#include "platform/core/DecimalDigits.h"

#include <charconv>
#include <cstdlib>

namespace Bxr {

TDecimalDigits TDecimalDigits::fromDouble(double v)
{
    TDecimalDigits d;
    d.negative = v < 0;
    if (v == 0) return d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v < 0 ? -v : v, std::chars_format::scientific);
    *res.ptr = '\0';
    const char* e = buf;
    while (e < res.ptr && *e != 'e') ++e;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') d.digits.append(*p);
    // Scientific form has one digit before the point, so 123.45 prints as 1.2345e+02 and point
    // becomes 3.
    d.point = std::atoi(e + 1) + 1;
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

void TDecimalDigits::roundAt(int keep)
{
    if (keep >= digits.size()) return;
    if (keep < 0) {
        digits.clear();
        return;
    }
    bool up = digits.at(keep) >= '5';
    digits.truncate(keep);
    if (up) {
        // A carry runs left through nines: 9.99 kept to two digits becomes 00, then 100 with point
        // raised to 2, and trimming leaves 1, which reads as 10.
        int i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == '9') digits[i--] = '0';
        if (i >= 0) {
            digits[i] = char(digits.at(i) + 1);
        } else {
            digits.prepend('1');
            ++point;
        }
    }
    while (digits.endsWith('0')) digits.chop(1);
}

QByteArray TDecimalDigits::integerDigits() const
{
    if (point <= 0 || digits.isEmpty()) return QByteArray();
    QByteArray r = digits.left(point);
    if (r.size() < point) r.append(point - r.size(), '0');
    return r;
}

QByteArray TDecimalDigits::fractionDigits(int count) const
{
    QByteArray r;
    for (int i = 0; i < count; ++i) {
        int idx = point + i;
        r.append(idx >= 0 && idx < digits.size() ? digits.at(idx) : '0');
    }
    return r;
}

}   // namespace Bxr

/*
 * Converts a double to and from ten little-endian bytes by splitting it into sign, power of two
 * and 64-bit mantissa. The two functions mirror each other, and both handle infinities, NaN and
 * signed zero apart from ordinary numbers.
 */
#include "platform/component/ExtendedFloat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Bxr {

QByteArray DoubleToExtended(double value)
{
    quint64 mantissa = 0;
    quint16 exponent = 0;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0.0) {
        int e = 0;
        const double f = std::frexp(std::fabs(value), &e);   // f in [0.5, 1)
        // f is at least 0.5, so the top bit is set, as the explicit integer bit requires. For 1.0,
        // frexp gives 0.5 and e = 1: mantissa 0x8000000000000000, exponent 16383.
        mantissa = quint64(std::ldexp(f, 64));   // exact: 53 significant bits
        exponent = quint16(e - 1 + 16383);
    }
    if (negative) {
        exponent |= 0x8000;
    }
    QByteArray out(10, '\0');
    for (int i = 0; i < 8; ++i) {
        out[i] = char((mantissa >> (8 * i)) & 0xFF);
    }
    out[8] = char(exponent & 0xFF);
    out[9] = char(exponent >> 8);
    return out;
}

double ExtendedToDouble(const char* bytes)
{
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i) {
        mantissa = (mantissa << 8) | quint8(bytes[i]);
    }
    const quint16 se = quint16(quint8(bytes[8]) | (quint8(bytes[9]) << 8));
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    double v;
    if (exponent == 0x7FFF) {
        // The shift drops the integer bit; fraction bits left over mean NaN.
        v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa == 0) {
        v = 0.0;
    } else {
        // value = mantissa * 2^(exponent - 16383 - 63); denormals have exponent 0 meaning -16382.
        const int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        v = std::ldexp(double(mantissa), e);
    }
    return negative ? -v : v;
}

}   // namespace Bxr

#pragma once
// The 10-byte x87 extended float of the component stream, converted to and from double
// without relying on the compiler's long double.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>

namespace Bxr {

BXR_EXPORT QByteArray DoubleToExtended(double value);
// bytes must hold 10 bytes (little-endian: 64-bit mantissa with explicit integer bit, then
// sign and 15-bit exponent). Values beyond double's range become infinities or zero.
BXR_EXPORT double ExtendedToDouble(const char* bytes);

}   // namespace Bxr

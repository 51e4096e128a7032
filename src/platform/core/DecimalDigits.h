#pragma once
// The shortest decimal digits of a double, rounded half away from zero on those digits: what a
// reader sees as the value, so 2.675 rounds to 2.68 although its binary value lies below.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>

namespace Bxr {

struct BXR_EXPORT TDecimalDigits {
    QByteArray digits;   // no leading or trailing zeros; empty for zero
    int point = 0;   // value = 0.digits * 10^point
    bool negative = false;

    static TDecimalDigits fromDouble(double v);
    bool isZero() const { return digits.isEmpty(); }
    void roundToDecimals(int decimals) { roundAt(point + decimals); }
    void roundToSignificant(int count) { roundAt(count); }
    QByteArray integerDigits() const;   // empty when below 1
    QByteArray fractionDigits(int count) const;   // exactly count digits

private:
    void roundAt(int keep);
};

}   // namespace Bxr

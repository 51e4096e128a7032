#pragma once
// Why a code text draws no symbol (or a shorter one than it says): the one reason a report
// tells its author instead of leaving a blank where the barcode should be.

#include "barcode/BarCodeSymbols.h"
#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

// The GS1 check digit of the digits in front of it (UPC-A's eleven, EAN-13's twelve, EAN-8's
// seven): weights 3 and 1 alternating from the rightmost digit.
BXR_EXPORT int GtinCheckDigit(const QString& digits);

// The reason Text does not draw as a symbol of this kind, as a sentence that quotes the text
// ("'5901234123450' has a wrong check digit for EAN-13"); empty when it draws as written. The
// libzint kinds are encoded to find out, so this costs one encoding for them.
BXR_EXPORT QString BarCodeProblem(TBarCodeType type, const QString& text);

}   // namespace Bxr

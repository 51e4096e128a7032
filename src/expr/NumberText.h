#pragma once
// The general text of a number (up to 15 significant digits, the exponent form beyond 15
// integer digits or below 0.0001), as FloatToStr writes it, built without intermediate
// allocations: expressions produce it for every record.

#include "platform/core/BxrGlobal.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Variant.h"

namespace Bxr {

BXR_EXPORT QString GeneralNumberText(double Value, const TFormatSettings& fs = DefaultFormatSettings());
// A value's text form, floating point values through GeneralNumberText.
BXR_EXPORT QString ValueText(const Variant& Value);

}   // namespace Bxr

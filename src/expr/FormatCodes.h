#pragma once
// Display format codes: "@" codes that say how a value's text is shown (case of texts,
// decimals, separators, rounding and currency of numbers, forms of dates and times).

#include "platform/core/BxrGlobal.h"
#include "platform/core/Variant.h"

#include <QString>

namespace Bxr {

// The display text of Value under Format. Never fails: any error gives Value unchanged.
// Separators, currency symbol and AM/PM texts chosen by codes apply to this call only.
BXR_EXPORT QString GetTextByFormat(const QString& Value, const QString& Format);
// The text stored for a value: with a non-empty format a number or date-time becomes its
// general number text; otherwise the value's text form (Null gives the empty text).
BXR_EXPORT QString GetValueStr(const Variant& Value, const QString& Format);
struct TFormatSettings;
// The FormatDateTime picture of the date and time codes of Format (empty without "@D " and
// "@T "); fs gets the separators and AM/PM texts the codes choose.
BXR_EXPORT QString DateTimePicture(const QString& Format, TFormatSettings& fs);
// The locale's count of digits after the decimal separator.
BXR_EXPORT int GetIDigits();

}   // namespace Bxr

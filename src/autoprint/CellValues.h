#pragma once
// What a printed field value is, for the note beside its cell (platform/graphics/CellComment.h):
// numbers and date-times are typed, with the picture the field's text was made with, so that a
// spreadsheet cell shows what the page shows.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/CellComment.h"

namespace Bxr {

class TField;
class Variant;

// Kind, raw value and picture of Value, the field's value in the current record; a Null value
// and the fields that are neither numbers nor date-times stay text.
BXR_EXPORT void DescribeFieldValue(const TField* Field, const Variant& Value, TCellComment& Cell);

// The currency text of the settings as a FormatFloat picture: the positive and the negative
// section, the symbol as a quoted literal ("$"#,##0.00;("$"#,##0.00)).
BXR_EXPORT QString CurrencyPicture();

}   // namespace Bxr

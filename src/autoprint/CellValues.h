#pragma once
// What a printed field value is, for the note beside its cell (platform/graphics/CellComment.h):
// numbers and date-times are typed, with the picture the field's text was made with, so that a
// spreadsheet cell shows what the page shows.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/CellComment.h"

namespace Bxr {

class TField;
class Variant;

// How the values of one field are noted; made once per column, used for every record.
struct BXR_EXPORT TFieldNote {
    TCellComment::TKind Kind = TCellComment::ckText;
    QString Picture;
    QString TimePicture;   // of a date-time field's values with a time of day
    explicit TFieldNote(const TField* Field);
    // Kind, raw value and picture of Value, the field's value in a record; a Null value stays
    // text.
    void Describe(const Variant& Value, TCellComment& Cell) const;
};

// The currency text of the settings as a FormatFloat picture: the positive and the negative
// section, the symbol as a quoted literal ("$"#,##0.00;("$"#,##0.00)).
BXR_EXPORT QString CurrencyPicture();

}   // namespace Bxr

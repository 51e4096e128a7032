#pragma once
// Spreadsheet number formats for the display format codes of a report element, or the picture
// of a printed field, so that a typed cell shows as the page did: "@N @ND2 @NT, " is
// "#,##0.00", "@D @DO4 @DR- " is "yyyy\-mm\-dd".

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/CellComment.h"

#include <QString>

namespace Bxr {

// The number format of a number or date-time value under Codes ("General" for numbers without
// number codes, an ISO form for date-times without date or time codes).
BXR_EXPORT QString SheetNumberFormat(const QString& Codes, TCellComment::TKind Kind, double Raw = 0);

// The number format of a FormatFloat picture (numbers: "#,##0.00", with quoted literals and
// sections) or of a FormatDateTime picture (date-times: "m/d/yyyy" in the settings' letters).
BXR_EXPORT QString SheetPictureFormat(const QString& Picture, TCellComment::TKind Kind);

// The raw text of a number for a data file: whole numbers in full (1000000, never 1e+06), other
// numbers in the fewest digits that read back to the same double, without an exponent between
// 1e-6 and 1e21 (0.1, 1234.5, 0.00001), with one outside (1e-07, 1.5e+21).
BXR_EXPORT QString RawNumberText(double Value);

}   // namespace Bxr

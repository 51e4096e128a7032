#pragma once
// Marks the records of a page decoration (the report's watermark) with an EMR_GDICOMMENT before
// and after them. The exports that draw pages (PDF, SVG, PNG, EMF, WMF, the preview) play the
// records and ignore the marks; those that rebuild text and tables from the pages (plain text,
// XLSX, CSV, HTML) leave the marked texts out, since a decoration is not content.
//
// Layout after the comment's size field: "BXRW", then one byte: 1 begins, 0 ends the run.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>

namespace Bxr {

class TMetafileRecord;

BXR_EXPORT QByteArray DecorationComment(bool Begin);
// True for a decoration mark; Begin tells which one.
BXR_EXPORT bool DecodeDecorationComment(const TMetafileRecord& Record, bool& Begin);

}   // namespace Bxr

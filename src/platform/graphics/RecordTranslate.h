#pragma once
// Moving a record's coordinates, and the bounds a record declares.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Metafile.h"

#include <QByteArray>

namespace Bxr {

// Moves every coordinate of an EMF record by (dx, dy); false for a record whose coordinates
// are not known here (it is then left unchanged and should be dropped).
BXR_EXPORT bool TranslateRecord(QByteArray& record, int dx, int dy);
// The rclBounds field of records that have one, exclusive; empty otherwise.
BXR_EXPORT TRect RecordBounds(const TMetafileRecord& record);

}   // namespace Bxr

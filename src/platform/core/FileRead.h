#pragma once
// Reading a file a report names (a picture, rich text): only a regular file, and only up to a
// limit, so that "/dev/zero", a FIFO or a huge file cannot stall a run or take all memory.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QString>

namespace Bxr {

// The largest picture or rich-text file read (the limit of report files too).
constexpr qint64 kMaxNamedFileSize = qint64(256) << 20;

// Reads FileName into Data; false with Why set ("no such file", "not a regular file", "larger
// than 256 MiB", the system's cause) when it cannot. A FIFO is refused without waiting for a writer.
BXR_EXPORT bool ReadRegularFile(const QString& FileName, qint64 Limit, QByteArray& Data, QString& Why);

}   // namespace Bxr

#pragma once
// Device-independent bitmaps as stored in metafile records.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QImage>

namespace Bxr {

// Decodes a BITMAPINFO (header + colour table) and its bits; a null image when the data is
// malformed or of a kind not supported (never reads outside the given bytes).
BXR_EXPORT QImage DibToImage(const uchar* bmi, quint32 bmiSize, const uchar* bits, quint32 bitsSize);
// A 24-bit bottom-up DIB: 40-byte header followed by the bits (transparency on white).
BXR_EXPORT QByteArray ImageToDib(const QImage& image);

}   // namespace Bxr

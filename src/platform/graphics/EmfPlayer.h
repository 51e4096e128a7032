#pragma once
// Checking and playing EMF bytes.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Metafile.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace Bxr {

struct BXR_EXPORT TEmfInfo {
    int Width = 0;   // frame size in reference pixels
    int Height = 0;
    int MMWidth = 0;   // frame size in 0.01 mm
    int MMHeight = 0;
    TRect Frame;   // as stored, 0.01 mm
    QSizeF PixelsPerMM = QSizeF(96 / 25.4, 96 / 25.4);   // of the reference device
};

// The header's sizes after checking the whole record chain; raises EInvalidGraphic for data
// that is not a complete EMF (bad header, a record leaving the data, no EMR_EOF).
BXR_EXPORT TEmfInfo ValidateEmf(const QByteArray& emf);
// Plays the records so that the frame fills target. Unknown records are skipped; malformed
// ones end the playback.
BXR_EXPORT void PlayEmf(const QByteArray& emf, QPainter& painter, const QRectF& target);

}   // namespace Bxr

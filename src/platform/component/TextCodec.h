#pragma once
// Decoding of the single-byte strings of the component stream.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QString>

namespace Bxr {

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
BXR_EXPORT QString DecodeSingleByteText(const QByteArray& bytes);

}   // namespace Bxr

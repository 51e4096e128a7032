#pragma once
// Texts from files (names, captions, values) shown on a terminal: control characters there
// would move the cursor, clear the screen or split one message into several lines.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

// The text with every control character (C0, DEL, C1) written as #code, the notation of
// the report text form: "a\x1b[2J" becomes "a#27[2J", a line feed "#10".
BXR_EXPORT QString EscapeControlChars(const QString& s);

}   // namespace Bxr

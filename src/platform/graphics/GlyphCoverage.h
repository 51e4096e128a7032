#pragma once
// Text that no installed font can draw prints as empty boxes. Recording a page reports each such
// script once per font, through a handler the host or the command line installs.

#include "platform/core/BxrGlobal.h"

#include <QChar>
#include <QString>
#include <functional>

namespace Bxr {

class TFont;

// family: the font the text asked for; script: the script of the letters no font has; sample:
// the first such letter.
using TMissingGlyphHandler = std::function<void(const QString& family, QChar::Script script, char32_t sample)>;

// Installs the handler (an empty one turns the check off, the default); clears what was reported.
BXR_EXPORT void SetMissingGlyphHandler(TMissingGlyphHandler handler);

// Checks the letters of text against the fonts the system would draw them with.
BXR_EXPORT void NoteGlyphCoverage(const TFont& font, const QString& text);

}   // namespace Bxr

#pragma once
// Turning the runs of a loaded document into runs of logical fonts: the content's formats
// resolved against the element's font, sizes in pixels at the layout resolution, a stand-in
// for a missing font of a known family, and the Qt font the canvas would use for it.

#include "platform/core/BxrGlobal.h"

#include <Qt>

class QTextCharFormat;
class QTextDocument;

namespace Bxr {

class TFont;

// Rewrites every run (and every paragraph mark) of doc with the font it is drawn with, gives
// runs without a colour defaultFont's colour and paragraphs without an alignment alignment.
BXR_EXPORT void ApplyRunFonts(QTextDocument& doc, const TFont& defaultFont, Qt::Alignment alignment, int ppi);

// The logical font a run of the laid-out document is drawn with.
BXR_EXPORT void RunFont(const QTextCharFormat& format, TFont& font);

}   // namespace Bxr

#pragma once
// The glyphs of the preview window, the setup dialog and the zoom cursors, drawn as vectors so
// that they are crisp at any device pixel ratio.

#include "platform/core/BxrGlobal.h"

#include <QCursor>
#include <QIcon>
#include <QString>

namespace Bxr {

// Names: print, save, onepage, manypages, zoomin, zoomout, lens, margins, grid, close, help,
// first, prev, next, last, printer. An unknown name gives an empty icon.
BXR_EXPORT QIcon PreviewGlyph(const QString& name, int size = 16);
// A magnifier with "+" (zoom in) or "-" (zoom out); the hot spot is the centre of the glass.
BXR_EXPORT QCursor ZoomCursor(bool zoomIn);

}   // namespace Bxr

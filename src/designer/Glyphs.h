#pragma once
// The designer's button glyphs: small vector drawings on a 24 x 24 grid, rendered at whatever
// size and pixel density the button asks for, so they stay crisp on high-density screens.

#include "platform/core/BxrGlobal.h"

#include <QIcon>
#include <QString>

namespace Bxr {

// The glyph of that name ("new", "open", "alignLeft", "TBxrLabel", ...); the generic element
// glyph for an element class without one of its own.
BXR_EXPORT QIcon BxGlyph(const QString& name);
// Whether a glyph of that name exists.
BXR_EXPORT bool HasBxGlyph(const QString& name);
// A drawing of one's own in the same manner: the inside of an SVG on the 24 x 24 grid.
BXR_EXPORT QIcon BxSvgGlyph(const QString& body);

}   // namespace Bxr

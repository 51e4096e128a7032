#pragma once
// The widget box icons of the plugin's widgets: small drawings of what each component prints or
// what each control shows, crisp at the widget box's, the object inspector's and any pixel
// density's size.

#include "platform/core/BxrGlobal.h"

#include <QIcon>
#include <QString>

namespace Bxr {

// The icon of the widget class (as the widget box names it); a null icon for a class without
// a drawing.
BXR_EXPORT QIcon PaletteIcon(const QString& widgetClass);

}   // namespace Bxr

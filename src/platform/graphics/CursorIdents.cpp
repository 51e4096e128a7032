// Cursor properties stream by the classic cursor names ("DragCursor = crHandPoint").
#include "platform/component/PropertyKind.h"
#include "platform/graphics/Screen.h"

#include <array>
#include <utility>

namespace {

// In the classic order; crSize is an older name of crSizeAll and reads as it.
const std::array<std::pair<const char*, TCursor>, 23> kCursorNames{{
    {"crDefault", crDefault},   {"crNone", crNone},         {"crArrow", crArrow},
    {"crCross", crCross},       {"crIBeam", crIBeam},       {"crSizeAll", crSizeAll},
    {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},     {"crSizeNWSE", crSizeNWSE},
    {"crSizeWE", crSizeWE},     {"crUpArrow", crUpArrow},   {"crHourGlass", crHourGlass},
    {"crDrag", crDrag},         {"crNoDrop", crNoDrop},     {"crHSplit", crHSplit},
    {"crVSplit", crVSplit},     {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},
    {"crNo", crNo},             {"crAppStart", crAppStart}, {"crHelp", crHelp},
    {"crHandPoint", crHandPoint}, {"crSize", crSize},
}};

bool cursorToIdent(int value, QString& ident)
{
    for (const auto& n : kCursorNames) {
        if (n.second == value) {
            ident = QLatin1String(n.first);
            return true;
        }
    }
    return false;
}

bool identToCursor(const QString& ident, int& value)
{
    for (const auto& n : kCursorNames) {
        if (ident.compare(QLatin1String(n.first), Qt::CaseInsensitive) == 0) {
            value = n.second;
            return true;
        }
    }
    return false;
}

const bool registered = (RegisterIntegerIdents(QStringLiteral("TCursor"), TIntegerIdents{cursorToIdent, identToCursor}), true);

}  // namespace

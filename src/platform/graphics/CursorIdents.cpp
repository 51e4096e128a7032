// Cursor properties stream by the classic cursor names ("DragCursor = crHandPoint").
#include "platform/component/PropertyKind.h"
#include "platform/core/IdentTable.h"
#include "platform/graphics/Screen.h"

namespace Bxr {

namespace {

// In the classic order; crSize is an older name of crSizeAll and reads as it.
const TIdentValue<TCursor> kCursorNames[] = {
    {"crDefault", crDefault},
    {"crNone", crNone},
    {"crArrow", crArrow},
    {"crCross", crCross},
    {"crIBeam", crIBeam},
    {"crSizeAll", crSizeAll},
    {"crSizeNESW", crSizeNESW},
    {"crSizeNS", crSizeNS},
    {"crSizeNWSE", crSizeNWSE},
    {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow},
    {"crHourGlass", crHourGlass},
    {"crDrag", crDrag},
    {"crNoDrop", crNoDrop},
    {"crHSplit", crHSplit},
    {"crVSplit", crVSplit},
    {"crMultiDrag", crMultiDrag},
    {"crSQLWait", crSQLWait},
    {"crNo", crNo},
    {"crAppStart", crAppStart},
    {"crHelp", crHelp},
    {"crHandPoint", crHandPoint},
    {"crSize", crSize},
};

bool cursorToIdent(int value, QString& ident)
{
    return ValueToIdent(kCursorNames, value, ident);
}

bool identToCursor(const QString& ident, int& value)
{
    return IdentToValue(kCursorNames, ident, value);
}

const bool registered =
    (RegisterIntegerIdents(QStringLiteral("TCursor"), TIntegerIdents{cursorToIdent, identToCursor}), true);

}   // namespace

}   // namespace Bxr

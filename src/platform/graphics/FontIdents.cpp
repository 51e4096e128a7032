// Font charsets stream by their classic identifiers ("Font.Charset = DEFAULT_CHARSET").
#include "platform/component/PropertyKind.h"
#include "platform/graphics/Graphics.h"

namespace Bxr {

namespace {

const bool registered =
    (RegisterIntegerIdents(QStringLiteral("TFontCharset"),
                           TIntegerIdents{[](int v, QString& ident) { return CharsetToIdent(v, ident); },
                                          [](const QString& ident, int& v) { return IdentToCharset(ident, v); }}),
     true);

}   // namespace

}   // namespace Bxr

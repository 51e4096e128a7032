/*
 * Returns the version fixed when this library was compiled.
 */
#include "autoprint/ext/BxrExt.h"

namespace Bxr {

QString BxrExtVersion()
{
    return QStringLiteral(BXR_VERSION);
}

}   // namespace Bxr

/*
 * Returns, from inside the namespace, the version fixed at compile time.
 */
#include "autoprint/ext/ExtensionLibrary.h"

namespace Bxr {

QString BxrExtVersion()
{
    return QStringLiteral(BXR_VERSION);
}

}   // namespace Bxr

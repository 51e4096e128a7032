/*
 * BXR_VERSION must be a string literal, since QStringLiteral builds the text at compile time.
 */
#include "platform/core/Version.h"

namespace Bxr {

QString BxrVersion()
{
    return QStringLiteral(BXR_VERSION);
}

}   // namespace Bxr

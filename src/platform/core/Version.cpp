/*
 * Hands hosts the version text fixed at compile time by BXR_VERSION.
 */
#include "platform/core/Version.h"

QString BxrVersion()
{
    return QStringLiteral(BXR_VERSION);
}

/*
 * Returns the version text fixed at build time by BXR_VERSION.
 */
#include "autoprint/ext/BxrExt.h"

QString BxrExtVersion()
{
    return QStringLiteral(BXR_VERSION);
}

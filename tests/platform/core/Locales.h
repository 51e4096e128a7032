/*
 * Gives tests one shared English and one shared German settings object, each built on first call
 * and handed out by const reference.
 */
#pragma once
// The pinned settings the tests run under.
#include "platform/core/FormatSettings.h"

using namespace Bxr;

inline const TFormatSettings& enUS()
{
    static const TFormatSettings fs = TFormatSettings::fromName(QStringLiteral("en_US"));
    return fs;
}

inline const TFormatSettings& deDE()
{
    static const TFormatSettings fs = TFormatSettings::fromName(QStringLiteral("de_DE"));
    return fs;
}

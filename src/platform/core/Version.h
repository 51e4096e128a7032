#pragma once
// The library's version, for hosts that check what they run against.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

// "0.1.0": the version of libBxr.so.
BXR_EXPORT QString BxrVersion();

}   // namespace Bxr

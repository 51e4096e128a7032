#pragma once
// The extension library: printing of decision-cube grids, on top of libBxr.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

// The version of the extension library; a host checks it against the main library's.
BXR_EXPORT QString BxrExtVersion();

}   // namespace Bxr

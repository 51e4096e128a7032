#pragma once
// File names that datasets keep relative to a folder (a report file's), so that a report and
// its database can move together.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

// Path when it is absolute or Base is empty; else Path inside Base.
BXR_EXPORT QString ResolveFilePath(const QString& path, const QString& base);
// The file (absolute) relative to Dir when it lies inside Dir; else the absolute path.
BXR_EXPORT QString RelativeFilePath(const QString& absolutePath, const QString& dir);

}   // namespace Bxr

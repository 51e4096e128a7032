#pragma once
// The designer's preferences, one record for the process, kept in the user's settings store
// from one designer window to the next.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

struct BXR_EXPORT TBxDesignerOptions {
    bool DisplayGrid = true;
    bool SnapToGrid = false;
    int GridSizeX = 8;
    int GridSizeY = 8;
    bool ShowBandTitle = false;
    // 0 the selection arrow, n the n-th registered element class.
    int ActiveTool = 0;
    bool Flat = true;
};

BXR_EXPORT TBxDesignerOptions& DesignerOptions();

// Organisation, application and group of the settings store: "BxSoft/BxReport/Designer".
inline constexpr char kBxSettingsOrganization[] = "BxSoft";
inline constexpr char kBxSettingsApplication[] = "BxReport";
inline constexpr char kBxSettingsGroup[] = "Designer";

// Reads the stored values into options; a value that is missing or does not read back keeps
// what options holds.
BXR_EXPORT void LoadLayout(TBxDesignerOptions& options);
// Writes "Version" and the six preference values.
BXR_EXPORT void SaveLayout(const TBxDesignerOptions& options, const QString& version);

}   // namespace Bxr

#pragma once

#include "platform/core/BxrGlobal.h"

namespace Bxr {

// The interactive halves of Preview(), Print() and SavePageToFile() of every print component:
// installed when the library loads; they need a widgets application only once a window opens.

class TBxPrintBaseComponent;

// The preview window, modal and maximised.
BXR_EXPORT void ShowPreviewWindow(TBxPrintBaseComponent* Component);
// The print setup dialog, then the printing of the chosen pages.
BXR_EXPORT void PrintWithDialog(TBxPrintBaseComponent* Component);
// The export setup dialog, then the export of the chosen pages.
BXR_EXPORT void SavePageToFileWithDialog(TBxPrintBaseComponent* Component);
// Installs the three above as the components' hooks (done at load; tests call it again after
// resetting the hooks).
BXR_EXPORT void InstallOutputDialogs();

}   // namespace Bxr

#pragma once

#include "platform/core/BxrGlobal.h"
#include "print/PrintComponent.h"

namespace Bxr {

// The interactive halves of Preview(), Print() and SavePageToFile() of every print component:
// installed when the library loads; they need a widgets application only once a window opens.

// The preview window, modal and maximised.
BXR_EXPORT TBxOutputResult ShowPreviewWindow(TBxPrintBaseComponent* Component);
// The print setup dialog, then the printing of the chosen pages: orCancelled when the dialog
// was cancelled, orFailed when the printer refused (the user is told), orNoPages for an empty
// document.
BXR_EXPORT TBxOutputResult PrintWithDialog(TBxPrintBaseComponent* Component);
// The export setup dialog, then the export of the chosen pages.
BXR_EXPORT TBxOutputResult SavePageToFileWithDialog(TBxPrintBaseComponent* Component);
// Installs the three above as the components' hooks (done at load; tests call it again after
// resetting the hooks).
BXR_EXPORT void InstallOutputDialogs();

}   // namespace Bxr

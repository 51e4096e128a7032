#pragma once
// The file dialog in which the text printing component asks for its file when FileName is
// empty. Installed at load; without a widget application the component reports an error.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

class TBxPrintText;

// Shows the dialog (object name "dlgOpenTextFile") modally; the chosen file, empty when
// cancelled.
BXR_EXPORT QString ChooseTextFile(TBxPrintText* Sender);

}   // namespace Bxr

#pragma once
// The file dialog in which the text printing component asks for its file when FileName is
// empty. Installed at load; without a widget application the component reports an error.

#include <QString>

class TBxPrintText;

// Shows the dialog (object name "dlgOpenTextFile") modally; the chosen file, empty when
// cancelled.
QString ChooseTextFile(TBxPrintText* Sender);

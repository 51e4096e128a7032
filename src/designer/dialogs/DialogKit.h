#pragma once
// What every designer dialog shares: texts in the report's language, the OK and Cancel
// buttons, the kind pictures, messages that tests can answer, and the expression check.

#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPixmap;
class QPushButton;
class QWidget;

namespace Bxr {

class TBxReport;
class TBxrControl;

// The kinds of element a property dialog serves; they choose the picture and the captions.
enum TfrmTypeControl { tcNone, tcLabel, tcExpression, tcSysData, tcImage, tcShape, tcBarCode, tcRichText, tcSubReport };

BXR_EXPORT int LanguageShiftOf(const TBxReport* report);
BXR_EXPORT int LanguageShiftOf(const TBxrControl* control);

// "&OK" (default, accepts) and "&Cancel" (rejects) of dialog, named btnOK and btnCancel, in a
// right-aligned row for the caller to place.
BXR_EXPORT QHBoxLayout* AddOkCancel(QDialog* dialog, int shift, QPushButton*& ok, QPushButton*& cancel);

// Our own picture of each kind, drawn for the device pixel ratio of the screen.
BXR_EXPORT QPixmap KindPicture(TfrmTypeControl kind, int size = 48);

// Messages of the dialogs. Tests replace the hook to answer them; it gets the text and whether
// the message asks Yes or No, and returns true for Yes (or OK).
using TDialogMessageHook = std::function<bool(QWidget* parent, const QString& text, bool question)>;
BXR_EXPORT TDialogMessageHook& DialogMessageHook();
// A read-only edit whose text may be longer than the edit: it takes the focus by a click only
// (tabbing into it would select the text and show its end).
BXR_EXPORT void MakeReadOnlyTextEdit(QLineEdit* edit);
// Its text, shown from the start (setting a text leaves the cursor at its end) and whole in the
// tool tip.
BXR_EXPORT void SetReadOnlyText(QLineEdit* edit, const QString& text);

BXR_EXPORT void ShowDialogError(QWidget* parent, const QString& text);
BXR_EXPORT bool AskDialogYesNo(QWidget* parent, const QString& text);

// The parser's message for an expression over the report's data sets and variables; empty
// when it parses (an empty expression parses).
BXR_EXPORT QString ExpressionError(TBxReport* report, const QString& expression);

// The report's current data sets, as every dialog offers them: listed afresh (a data set added,
// removed or read back by undo since shows) and opened where closed, so that their fields can be
// listed; a data set that cannot be opened stays closed.
BXR_EXPORT void OpenDataSources(TBxReport* report);

// A field type as a user says it: "Text", "Whole number", "Money", "Date"... (not "ftString").
BXR_EXPORT QString FriendlyTypeName(int shift, TFieldType type);

}   // namespace Bxr

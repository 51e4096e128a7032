#pragma once
// What every designer dialog shares: texts in the report's language, the OK and Cancel
// buttons, the kind pictures, messages that tests can answer, and the expression check.

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPixmap;
class QPushButton;
class QWidget;
class TBxReport;
class TBxrControl;

// The kinds of element a property dialog serves; they choose the picture and the captions.
enum TfrmTypeControl { tcNone, tcLabel, tcExpression, tcSysData, tcImage, tcShape, tcBarCode, tcRichText };

int LanguageShiftOf(const TBxReport* report);
int LanguageShiftOf(const TBxrControl* control);

// "&OK" (default, accepts) and "&Cancel" (rejects), named btnOK and btnCancel, right-aligned.
struct TOkCancel {
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QHBoxLayout* layout;
};
TOkCancel AddOkCancel(QDialog* dialog, int shift);

// Our own picture of each kind, drawn for the device pixel ratio of the screen.
QPixmap KindPicture(TfrmTypeControl kind, int size = 48);

// Messages of the dialogs. Tests replace the hook to answer them; it gets the text and whether
// the message asks Yes or No, and returns true for Yes (or OK).
using TDialogMessageHook = std::function<bool(QWidget* parent, const QString& text, bool question)>;
TDialogMessageHook& DialogMessageHook();
// A read-only edit whose text may be longer than the edit: it takes the focus by a click only
// (tabbing into it would select the text and show its end).
void MakeReadOnlyTextEdit(QLineEdit* edit);
// Its text, shown from the start (setting a text leaves the cursor at its end) and whole in the
// tool tip.
void SetReadOnlyText(QLineEdit* edit, const QString& text);

void ShowDialogError(QWidget* parent, const QString& text);
bool AskDialogYesNo(QWidget* parent, const QString& text);

// The parser's message for an expression over the report's data sets and variables; empty
// when it parses (an empty expression parses).
QString ExpressionError(const TBxReport* report, const QString& expression);

// Opens the report's data sets that are closed, so that their fields can be listed; a data set
// that cannot be opened stays closed.
void OpenDataSources(TBxReport* report);

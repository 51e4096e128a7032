#pragma once
// Building blocks of the designer's dialogs.

#include "platform/core/BxrGlobal.h"

#include <QLatin1String>

class QDialog;
class QWidget;
class QHBoxLayout;
class QPushButton;

namespace Bxr {

// w with its object name, the handle tests and styles find it by.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The right-aligned OK (default, accepts) and Cancel (rejects) buttons of dialog, named btnOK
// and btnCancel, in a row for the caller to place; their captions come with the dialog's texts.
// The OK and Cancel row; the dialog's first field takes the focus when it shows.
BXR_EXPORT QHBoxLayout* AddOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);
// Focuses the first field (edit, number, list, text) of the dialog unless one has the focus.
BXR_EXPORT void FocusFirstField(QWidget* dialog);
// The captions of those buttons in the language of shift.
BXR_EXPORT void SetOkCancelTexts(int shift, QPushButton* ok, QPushButton* cancel);

}   // namespace Bxr

/*
 * Gives dialogs a shared OK and Cancel row and puts the keyboard focus in their first input field.
 * AddOkCancelRow also installs the event filter that calls FocusFirstField after each show of the
 * dialog. The buttons come without captions, so SetOkCancelTexts has to follow, and can be called
 * again for another language.
 */
#include "designer/FormParts.h"

#include "designer/DesignerTexts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace Bxr {

namespace {

// Gives the first field of a dialog the focus once it shows, where Qt would leave it on the
// dialog itself or on its OK button: the user types at once.
class TFirstFieldFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QWidget*>(watched);
            // Runs once control is back in the event loop, after the show has been handled. The
            // dialog is the timer's context, so the call is dropped if the dialog is destroyed
            // first.
            QTimer::singleShot(0, dialog, [dialog] { FocusFirstField(dialog); });
        }
        return false;
    }
};

bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

}   // namespace

void FocusFirstField(QWidget* dialog)
{
    QWidget* now = dialog->focusWidget();
    if (now && now != dialog && isField(now)) {
        return;   // the dialog chose its own
    }
    for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        // Skips fields on hidden pages or in other windows; isVisibleTo does not depend on the
        // dialog itself being shown.
        if (w->window() == dialog && w->isVisibleTo(dialog) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus &&
            isField(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QHBoxLayout* AddOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    // The dialog owns the filter, which therefore lives as long as it does.
    dialog->installEventFilter(new TFirstFieldFocus(dialog));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = named(new QPushButton(dialog), "btnOK");
    cancel = named(new QPushButton(dialog), "btnCancel");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

void SetOkCancelTexts(int shift, QPushButton* ok, QPushButton* cancel)
{
    namespace T = BxDesignerText;
    ok->setText(TextOr(shift, T::OK, T::OKOwn));
    cancel->setText(GetString(shift, T::Cancel));
}

}   // namespace Bxr

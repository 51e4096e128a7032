#include "controls/NumberEdit.h"

#include "platform/core/FormatSettings.h"
#include "resources/TextTable.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace Bxr {

namespace {

TBxNumberEdit::TErrorProc& errorProc()
{
    static TBxNumberEdit::TErrorProc proc;
    return proc;
}

void ShowErrorBox(TBxNumberEdit* sender, const QString& message)
{
    QMessageBox::critical(sender->window(), QApplication::applicationDisplayName(), message);
}

// A bound or value as the range message shows it: whole numbers without decimals.
QString NumberText(double v)
{
    return FormatFloat(v == qint64(v) ? QStringLiteral("0") : QStringLiteral("0.##########"), v);
}

constexpr int sOutOfRange = 14702;   // "%1 is out of range: enter a number from %2 to %3"

// The language of the window the edit sits in (the windows of the library carry it as the
// property "bxrLanguageShift"); English elsewhere.
int languageShiftOf(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("bxrLanguageShift");
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

}   // namespace

TBxNumberEdit::TBxNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TBxNumberEdit::Value() const
{
    const QString t = text().trimmed();
    if (t.isEmpty()) return 0;
    if (m_integerOnly) return GetIntValue();
    double v = 0;
    return TryStrToFloat(t, v) ? v : 0;
}

void TBxNumberEdit::SetValue(double v)
{
    if (Value() == v && !text().isEmpty()) return;
    setText(m_integerOnly && v == qint64(v) ? QString::number(qint64(v)) : FloatToStr(v));
    update();
}

int TBxNumberEdit::GetIntValue() const
{
    int v = 0;
    return TryStrToInt(text().trimmed(), v) ? v : 0;
}

void TBxNumberEdit::CheckRange() const
{
    const double v = Value();
    if (v < m_minValue || v > m_maxValue)
        throw ERangeError(GetString(languageShiftOf(this), sOutOfRange)
                              .arg(NumberText(v), NumberText(m_minValue), NumberText(m_maxValue)));
}

void TBxNumberEdit::SetErrorProc(TErrorProc Proc)
{
    errorProc() = std::move(Proc);
}

bool TBxNumberEdit::AcceptChar(QChar& ch) const
{
    if (ch.unicode() == 0 || ch.unicode() == 8) return true;
    if (ch.isDigit() && ch.unicode() < 128) return true;
    if (ch == '+' || ch == '-') return true;
    if (m_integerOnly) return false;
    const QChar sep = DefaultFormatSettings().DecimalSeparator;
    if (ch == ',' || ch == '.') ch = sep;
    if (ch == sep) {
        // Typing over a selection that holds the separator may bring it back.
        QString rest = text();
        if (hasSelectedText()) rest.remove(selectionStart(), selectedText().size());
        return !rest.contains(sep);
    }
    return ch == 'E' || ch == 'e';
}

void TBxNumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterPressed();
        focusNextChild();
        event->accept();
        return;
    }
    // Selecting, copying, cutting and undoing work as in any edit; pasting stays refused, as
    // the clipboard may hold anything.
    for (QKeySequence::StandardKey k :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo}) {
        if (event->matches(k)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
    }
    const QString t = event->text();
    if (t.isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Navigation and editing keys carry no character to filter.
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = t.at(0);
    if (t.size() != 1 || !AcceptChar(ch) || (ch.unicode() < 32 && ch.unicode() != 8)) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (ch != t.at(0)) {
        insert(QString(ch));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TBxNumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_autoSelect) {
        // A mouse click would place the cursor after this; select once the click is through.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
    }
}

void TBxNumberEdit::focusOutEvent(QFocusEvent* event)
{
    // Switching to another window or opening a menu is not leaving the edit.
    if (!m_checkOnExit || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    try {
        CheckRange();
    } catch (const ERangeError& e) {
        QLineEdit::focusOutEvent(event);
        // The focus comes back once the change in progress is through; the message is shown
        // after, outside this event.
        QPointer<TBxNumberEdit> self(this);
        const QString message = e.message();
        QTimer::singleShot(0, this, [self, message] {
            // The window closed meanwhile, or a message of its own is up (an OK that checks the
            // same value): one message is enough.
            QWidget* modal = QApplication::activeModalWidget();
            if (!self || !self->isVisible() || (modal && modal != self->window())) return;
            self->setFocus(Qt::OtherFocusReason);
            if (errorProc())
                errorProc()(self, message);
            else
                ShowErrorBox(self, message);
        });
        return;
    }
    QLineEdit::focusOutEvent(event);
}

}   // namespace Bxr

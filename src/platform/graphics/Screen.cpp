/*
 * Tracks one global cursor and mirrors it onto Qt's override cursor, and holds the process-wide
 * screen and application objects. SetCursor does the work: it records the number, drops its own
 * earlier override and pushes the new one, with the shape taken from the custom table first and
 * the fixed mapping second. TBusyCursor brackets a piece of work with two such calls. Without a
 * GUI application the number is still recorded, but Qt's override cursor is left alone.
 */
#include "platform/graphics/Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

namespace Bxr {

namespace {
int PpiFromEnvironment()
{
    bool ok = false;
    int v = qEnvironmentVariableIntValue("BXR_SCREEN_PPI", &ok);
    // Text that is no number, or a value outside the range, counts as unset: 2000 gives 96.
    return ok && v >= 24 && v <= 1200 ? v : 96;
}

Qt::CursorShape Shape(TCursor c)
{
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

bool HaveGuiApp()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
}   // namespace

TScreen::TScreen() : m_ppi(PpiFromEnvironment()) {}

bool IsGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor || !IsGuiThread()) {
        return;
    }
    // Taken before m_cursor changes: it tells whether an override is in force. Qt stacks override
    // cursors, so the old one is popped before the next is pushed, and a series of changes does
    // not pile up.
    const bool had = m_cursor != crDefault;
    m_cursor = cursor;
    if (!HaveGuiApp()) {
        return;
    }
    if (had) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (cursor != crDefault) {
        QGuiApplication::setOverrideCursor(Cursors(cursor));
    }
}

QCursor TScreen::Cursors(TCursor index) const
{
    auto it = m_custom.find(index);
    return it != m_custom.end() ? it.value() : QCursor(Shape(index));
}

void TScreen::SetCursors(TCursor index, const QCursor& cursor)
{
    m_custom.insert(index, cursor);
}

TScreen* Screen()
{
    static TScreen screen;
    return &screen;
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance() && IsGuiThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

QString TApplication::ExeName() const
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void TApplication::SetMainForm(TComponent* form)
{
    m_mainForm = form;
    // Asks for the notice on which Notification clears m_mainForm, so the pointer does not outlast
    // the form.
    if (form) {
        form->FreeNotification(this);
    }
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == m_mainForm) {
        m_mainForm = nullptr;
    }
}

TApplication* Application()
{
    static TApplication* app = new TApplication();   // lives to the end of the process
    return app;
}

TBusyCursor::TBusyCursor() : m_previous(Screen()->Cursor())
{
    Screen()->SetCursor(crHourGlass);
}

// Nested instances unwind in reverse: the inner one puts back the hourglass it found, the outer
// one the cursor from before both.
TBusyCursor::~TBusyCursor()
{
    Screen()->SetCursor(m_previous);
}

}   // namespace Bxr

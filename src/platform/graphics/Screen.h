#pragma once
// The screen (resolution and cursor) and the application (forms, hint, message pump), kept
// headless: nothing here needs a window system.
//
// Threads: the cursor and the message pump belong to the GUI thread (the application object's);
// called from any other thread, SetCursor, TBusyCursor and ProcessMessages do nothing, so a
// report prepared in a worker thread leaves the program's windows alone.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

#include <QCursor>
#include <QHash>
#include <QString>

namespace Bxr {

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSize = -22, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

class BXR_EXPORT TScreen : public QObject {
    Q_OBJECT
public:
    TScreen();
    // Logical pixels per inch of all layout: BXR_SCREEN_PPI if set to 24..1200, else 96.
    int PixelsPerInch() const { return m_ppi; }
    // The global cursor; anything but crDefault overrides the application cursor while set.
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);
    // The cursor table: the standard cursors (crDefault .. crSizeAll) and numbered custom
    // cursors (positive numbers) that applications register.
    QCursor Cursors(TCursor index) const;
    void SetCursors(TCursor index, const QCursor& cursor);

private:
    int m_ppi;
    TCursor m_cursor = crDefault;
    QHash<int, QCursor> m_custom;
};

BXR_EXPORT TScreen* Screen();

// True in the thread of the application object, and anywhere when there is none.
BXR_EXPORT bool IsGuiThread();

class BXR_EXPORT TApplication : public TComponent {
    Q_OBJECT
public:
    explicit TApplication(TComponent* owner = nullptr) : TComponent(owner) {}
    // Pumps pending Qt events when a QCoreApplication exists and this is its thread;
    // otherwise does nothing.
    void ProcessMessages();
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    QString ExeName() const;
    // Forms are components owned by the application.
    TComponent* MainForm() const { return m_mainForm; }
    void SetMainForm(TComponent* form);
    void Notification(TComponent* component, TOperation operation) override;

private:
    QString m_hint;
    QString m_title;
    TComponent* m_mainForm = nullptr;
};

BXR_EXPORT TApplication* Application();

// Shows the hourglass for its lifetime and puts the previous cursor back.
class BXR_EXPORT TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor m_previous;
};

}   // namespace Bxr

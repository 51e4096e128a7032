#include "print/Progress.h"

#include "platform/graphics/Screen.h"
#include "print/PrintTexts.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace Bxr {

static std::mutex factoryLock;

static TBxrProgressViewFactory& viewFactory()
{
    static TBxrProgressViewFactory factory;
    return factory;
}

// The open dialog, one per thread: reports preparing in worker threads each have their own
// (silent) one. The GUI thread's, left open, is freed with the application object, while its
// windows can still be destroyed.
static std::unique_ptr<TBxrProgressView>& openDialog()
{
    thread_local std::unique_ptr<TBxrProgressView> dialog;
    static const bool cleanup = [] {
        qAddPostRoutine([] { openDialog().reset(); });
        return true;
    }();
    Q_UNUSED(cleanup);
    return dialog;
}

TBxrProgressViewFactory SetProgressViewFactory(TBxrProgressViewFactory Factory)
{
    std::lock_guard guard(factoryLock);
    std::swap(viewFactory(), Factory);
    return Factory;
}

static std::unique_ptr<TBxrProgressView> createView()
{
    // Windows only in the GUI thread; a worker's progress shows nowhere (its errors still go
    // to stderr), and several workers' lines would garble one terminal.
    if (!IsGuiThread()) {
        return std::make_unique<TBxrConsoleProgress>([](const QString&) {});
    }
    TBxrProgressViewFactory factory;
    {
        std::lock_guard guard(factoryLock);
        factory = viewFactory();
    }
    if (factory) {
        if (auto view = factory()) {
            return view;
        }
    }
    return std::make_unique<TBxrConsoleProgress>();
}

bool CreateProgressDlg(int LanguageShift, const QString& Caption, const QString& Text, const QString& CancelCaption,
                       int Min, int Max, int Position)
{
    DestroyProgressDlg();
    std::unique_ptr<TBxrProgressView> view;
    try {
        view = createView();
        Application()->ProcessMessages();
        view->Open(LanguageShift, Caption, Text, CancelCaption, Min, Max, Position);
    } catch (...) {
        // A form that could not even be created cannot show the message itself.
        if (!view) {
            view = std::make_unique<TBxrConsoleProgress>();
        }
        view->ShowError(GetString(LanguageShift, sBxrCantCreateProcessDlg));
        return false;
    }
    openDialog() = std::move(view);
    Application()->ProcessMessages();
    return true;
}

bool UpdateProgressDlg(const QString& Text, int Position)
{
    TBxrProgressView* view = openDialog().get();
    if (!view) {
        return false;
    }
    view->Update(Text, Position);
    Application()->ProcessMessages();
    return true;
}

bool ProgressCanceled()
{
    return openDialog() && openDialog()->Canceled();
}

bool DestroyProgressDlg()
{
    std::unique_ptr<TBxrProgressView> view = std::move(openDialog());
    if (!view) {
        return false;
    }
    view->Close();
    view.reset();
    Application()->ProcessMessages();
    return true;
}

TBxrProgressView* ProgressDlg()
{
    return openDialog().get();
}

// ---- console line ----------------------------------------------------------------------------

TBxrConsoleProgress::TBxrConsoleProgress(TWriter Write, TWriter Error)
    : m_write(std::move(Write)), m_error(std::move(Error))
{}

TBxrConsoleProgress::TWriter TBxrConsoleProgress::StderrWriter()
{
    return [](const QString& s) {
        std::fputs(s.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    };
}

TBxrConsoleProgress::TWriter TBxrConsoleProgress::DefaultWriter()
{
    if (isatty(STDERR_FILENO) || qgetenv("BXR_PROGRESS") == "1") {
        return StderrWriter();
    }
    return [](const QString&) {};
}

void TBxrConsoleProgress::Open(int, const QString& Caption, const QString& Text, const QString&, int Min, int Max,
                               int Position)
{
    m_caption = Caption;
    m_max = Max;
    m_showBar = Min != 0 || Max != 0;
    Line(Text, Position);
}

void TBxrConsoleProgress::Update(const QString& Text, int Position)
{
    Line(Text, Position);
}

void TBxrConsoleProgress::Line(const QString& Text, int Position)
{
    QString line = m_caption.isEmpty() ? Text : m_caption + QStringLiteral(": ") + Text;
    if (m_showBar) {
        line += QStringLiteral(" [%1/%2]").arg(Position).arg(m_max);
    }
    // Blank out the rest of a longer previous line.
    const int pad = qMax(0, m_lastLength - int(line.size()));
    m_lastLength = int(line.size());
    m_write(QLatin1Char('\r') + line + QString(pad, QLatin1Char(' ')));
}

void TBxrConsoleProgress::Close()
{
    if (m_lastLength > 0) {
        m_write(QLatin1Char('\r') + QString(m_lastLength, QLatin1Char(' ')) + QLatin1Char('\r'));
        m_lastLength = 0;
    }
}

void TBxrConsoleProgress::ShowError(const QString& Message)
{
    m_error(Message + QLatin1Char('\n'));
}

}   // namespace Bxr

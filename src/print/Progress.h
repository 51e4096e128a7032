#pragma once
// The progress dialog of long work (preparing, printing, exporting): one at a time in each
// thread, modeless, cancelled cooperatively (the producer polls ProgressCanceled). Only the GUI
// thread shows one; in another thread the calls work on a silent one of that thread.
//
// Two presentations share this interface: the form of a widgets application (registered by
// the print GUI module) and a line on stderr for the command line.

#include "platform/core/BxrGlobal.h"

#include <QString>
#include <functional>
#include <memory>

namespace Bxr {

class BXR_EXPORT TBxrProgressView {
public:
    virtual ~TBxrProgressView() = default;
    // Shows the dialog; may raise when it cannot be shown. The bar is shown only when Min or
    // Max is non-zero.
    virtual void Open(int LanguageShift, const QString& Caption, const QString& Text, const QString& CancelCaption,
                      int Min, int Max, int Position) = 0;
    virtual void Update(const QString& Text, int Position) = 0;
    virtual void Close() = 0;
    // The failure message of CreateProgressDlg, in the language of the dialog.
    virtual void ShowError(const QString& Message) = 0;

    bool Canceled() const { return m_canceled; }
    // What the Cancel button does: only records the request.
    void Cancel() { m_canceled = true; }

private:
    bool m_canceled = false;
};

// Creates the presentation for the next dialog; null means "use the next one down".
using TBxrProgressViewFactory = std::function<std::unique_ptr<TBxrProgressView>()>;
// Installs the factory used before the console line; returns the previous one.
BXR_EXPORT TBxrProgressViewFactory SetProgressViewFactory(TBxrProgressViewFactory Factory);

// The console presentation: a carriage-return updated line written through Write. The default
// writer prints to stderr when it is a terminal or BXR_PROGRESS=1 is set, and is silent otherwise;
// errors always go to stderr.
class BXR_EXPORT TBxrConsoleProgress : public TBxrProgressView {
public:
    using TWriter = std::function<void(const QString&)>;
    explicit TBxrConsoleProgress(TWriter Write = DefaultWriter(), TWriter Error = StderrWriter());
    void Open(int LanguageShift, const QString& Caption, const QString& Text, const QString& CancelCaption, int Min,
              int Max, int Position) override;
    void Update(const QString& Text, int Position) override;
    void Close() override;
    void ShowError(const QString& Message) override;
    static TWriter DefaultWriter();
    static TWriter StderrWriter();

private:
    void Line(const QString& Text, int Position);
    TWriter m_write;
    TWriter m_error;
    QString m_caption;
    int m_max = 0;
    bool m_showBar = false;
    int m_lastLength = 0;
};

BXR_EXPORT bool CreateProgressDlg(int LanguageShift, const QString& Caption, const QString& Text,
                                  const QString& CancelCaption, int Min, int Max, int Position);
// False when no dialog is open.
BXR_EXPORT bool UpdateProgressDlg(const QString& Text, int Position);
// The cancelled flag of the open dialog; False when none is open.
BXR_EXPORT bool ProgressCanceled();
// True when a dialog was open.
BXR_EXPORT bool DestroyProgressDlg();
// The open dialog, or null.
BXR_EXPORT TBxrProgressView* ProgressDlg();

}   // namespace Bxr

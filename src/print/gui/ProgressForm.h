#pragma once
// The modeless progress form of a widgets application, and its presentation of the progress
// dialog interface (registered at start-up whenever a QApplication exists).

#include "platform/core/BxrGlobal.h"
#include "print/Progress.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace Bxr {

class BXR_EXPORT TfrmBxrProcess : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBxrProcess(QWidget* parent = nullptr);

    // The form's own texts in the language of LanguageShift.
    virtual void FillStringsFromRes();
    int LanguageShift = 0;

    // The busy indicator that stands for the file-copy animation.
    void StartAnimation();
    void StopAnimation();
    bool Animating() const;

    // Called by the Cancel button, the Escape key and the window's close box.
    std::function<void()> OnCancel;

    QFrame* bvlFrame;
    QProgressBar* aniProcess;
    QLabel* lblStatus;
    QProgressBar* pbProcess;
    QPushButton* btnCancel;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

class BXR_EXPORT TBxrProgressForm : public TBxrProgressView {
public:
    TBxrProgressForm();
    ~TBxrProgressForm() override;
    void Open(int LanguageShift, const QString& Caption, const QString& Text, const QString& CancelCaption, int Min,
              int Max, int Position) override;
    void Update(const QString& Text, int Position) override;
    void Close() override;
    void ShowError(const QString& Message) override;
    TfrmBxrProcess* Form() const { return m_form; }

private:
    TfrmBxrProcess* m_form;
};

}   // namespace Bxr

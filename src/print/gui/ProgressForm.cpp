/*
 * Shows the progress of long work in a small fixed-size window and turns a cancel request into a
 * flag. The presentation owns one form, fills it on opening, updates it during the work and hides
 * it at the end. The button, Escape and the close box lead to the form's reject, whose callback
 * sets the flag that ProgressCanceled reads. A factory installed during static initialization
 * hands the presentation to CreateProgressDlg.
 */
#include "print/gui/ProgressForm.h"

#include "print/PrintTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace Bxr {

namespace {

// The status line: a text longer than the line ends in an ellipsis instead of a cut letter;
// text() keeps the whole status.
class TStatusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

}   // namespace

TfrmBxrProcess::TfrmBxrProcess(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmBxrProcess"));
    setModal(false);
    setFixedSize(442, 87);
    // Created first, so the frame lies beneath the siblings made after it and does not cover them.
    bvlFrame = new QFrame(this);
    bvlFrame->setObjectName(QStringLiteral("bvlFrame"));
    bvlFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bvlFrame->setGeometry(0, 0, 442, 87);
    aniProcess = new QProgressBar(this);
    aniProcess->setObjectName(QStringLiteral("aniProcess"));
    aniProcess->setGeometry(8, 4, 427, 45);
    aniProcess->setTextVisible(false);
    StopAnimation();
    lblStatus = new TStatusLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // as tall as the font needs, so that descenders are not cut; the text sits at the top
    lblStatus->setGeometry(8, 56, 339, qMax(13, lblStatus->fontMetrics().height()));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pbProcess = new QProgressBar(this);
    pbProcess->setObjectName(QStringLiteral("pbProcess"));
    pbProcess->setGeometry(10, 70, 337, 10);
    pbProcess->setTextVisible(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(355, 55, 75, 25);
    // Buttons in a dialog are auto-default otherwise, and Enter could then cancel the work.
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmBxrProcess::reject);
    FillStringsFromRes();
}

void TfrmBxrProcess::FillStringsFromRes()
{
    btnCancel->setText(GetString(LanguageShift, sBxrCancel));
}

void TfrmBxrProcess::StartAnimation()
{
    // A range of 0 to 0 puts QProgressBar into its busy state; Animating recognizes it by the
    // maximum of 0, which StopAnimation changes to 1.
    aniProcess->setRange(0, 0);
}

void TfrmBxrProcess::StopAnimation()
{
    aniProcess->setRange(0, 1);
    aniProcess->setValue(0);
}

bool TfrmBxrProcess::Animating() const
{
    return aniProcess->maximum() == 0;
}

// Cancelling only records the request; the form stays until the work ends.
void TfrmBxrProcess::reject()
{
    // The base reject is not called, since it would hide the form while the work goes on. Calling
    // an empty std::function would throw.
    if (OnCancel) {
        OnCancel();
    }
}

void TfrmBxrProcess::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

// ---- presentation ----------------------------------------------------------------------------

static void releaseMouseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
}

TBxrProgressForm::TBxrProgressForm() : m_form(new TfrmBxrProcess)
{
    // The callback captures this, so the form must not outlive the presentation; the destructor
    // deletes it.
    m_form->OnCancel = [this] { Cancel(); };
}

TBxrProgressForm::~TBxrProgressForm()
{
    delete m_form;
}

void TBxrProgressForm::Open(int LanguageShift, const QString& Caption, const QString& Text,
                            const QString& CancelCaption, int Min, int Max, int Position)
{
    releaseMouseCapture();
    m_form->LanguageShift = LanguageShift;
    // Needs the new LanguageShift, and must come before the caller's CancelCaption, which replaces
    // the standard button text.
    m_form->FillStringsFromRes();
    m_form->setWindowTitle(Caption);
    m_form->lblStatus->setText(Text);
    m_form->btnCancel->setText(CancelCaption);
    // The range is set before the value because QProgressBar ignores a value outside its range. A
    // Max below Min is raised to it: 5 and 3 give 5 to 5.
    m_form->pbProcess->setRange(Min, qMax(Min, Max));
    m_form->pbProcess->setValue(Position);
    m_form->pbProcess->setVisible(Min != 0 || Max != 0);
    m_form->StartAnimation();
    QApplication::processEvents();
    if (QScreen* screen = m_form->screen()) {
        m_form->move(screen->availableGeometry().center() - m_form->rect().center());
    }
    m_form->show();
}

void TBxrProgressForm::Update(const QString& Text, int Position)
{
    m_form->lblStatus->setText(Text);
    m_form->pbProcess->setValue(Position);
    // Draws at once instead of waiting for the event loop, which the work may be holding up.
    m_form->repaint();
}

void TBxrProgressForm::Close()
{
    releaseMouseCapture();
    m_form->StopAnimation();
    m_form->hide();
}

void TBxrProgressForm::ShowError(const QString& Message)
{
    QMessageBox::critical(nullptr, QString(), Message, QMessageBox::Ok);
}

// The form is the presentation whenever the process runs a widgets application.
static const bool registered = [] {
    // Static initialization can run before the QApplication exists, so the test is made at each
    // call. A null result makes createView fall back to the console line.
    SetProgressViewFactory([]() -> std::unique_ptr<TBxrProgressView> {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return nullptr;
        }
        return std::make_unique<TBxrProgressForm>();
    });
    return true;
}();

}   // namespace Bxr

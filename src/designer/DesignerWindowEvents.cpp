// Keys, mouse and window events: arrows move and size the selection, the rulers follow the
// mouse, hints show in the status bar, closing asks about unsaved edits.
#include "designer/DesignerWindow.h"

#include "designer/DesignSurface.h"
#include "designer/DesignerTexts.h"
#include "report/Report.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QWheelEvent>
#include <cmath>

namespace Bxr {

// ---- keys and mouse -----------------------------------------------------------------------------

bool TfrmReportDesigner::HandleKey(int key, Qt::KeyboardModifiers mods)
{
    if (!m_report) {
        return false;
    }
    if (key == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        return false;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (shift && ctrl) {
        return true;
    }
    for (TBxrBand* band : m_report->Bands()) {
        const QList<TBxrControl*>& list = band->Elements();
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            TBxrControl* c = list[i];
            if (!c->Selected()) {
                continue;
            }
            if (!shift) {
                if (key == Qt::Key_Left && c->Width() > 1) c->SetWidth(c->Width() - 1);
                if (key == Qt::Key_Up && c->Height() > 1) c->SetHeight(c->Height() - 1);
                if (key == Qt::Key_Right) c->SetWidth(c->Width() + 1);
                if (key == Qt::Key_Down) c->SetHeight(c->Height() + 1);
            } else {
                if (key == Qt::Key_Left) c->SetLeft(c->Left() - 1);
                if (key == Qt::Key_Up) c->SetTop(c->Top() - 1);
                if (key == Qt::Key_Right) c->SetLeft(c->Left() + 1);
                if (key == Qt::Key_Down) c->SetTop(c->Top() + 1);
            }
        }
    }
    Changed();
    WMChangeSelected();
    return true;
}

void TfrmReportDesigner::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event->key(), event->modifiers())) {
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        return;   // closing goes through the close button, which asks about unsaved edits
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return;   // ends an entry in a panel; it presses no button of the docked panels
    }
    QDialog::keyPressEvent(event);
}

void TfrmReportDesigner::SurfaceMouseMoved(QWidget* sender, const QPoint& pos)
{
    // the rulers are drawn at the zoom, the status bar says report pixels
    BxRulerUp->SetPosition(BxRulerUp->OffsetStart() + int(std::lround(pos.x() * m_zoom)));
    for (TBxBandSection* s : m_sections) {
        if (s->View() == sender) {
            s->Ruler()->SetPosition(int(std::lround(pos.y() * m_zoom)));
        } else {
            s->Ruler()->SetPosition(-1);
        }
    }
    pnlMousePos->setText(QString::asprintf("X:%d,Y:%d", pos.x(), pos.y()));
}

bool TfrmReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+wheel beside the page zooms as over it
    if (event->type() == QEvent::Wheel && watched == ScrollBox->viewport()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            WheelZoom(wheel->angleDelta().y(), wheel->globalPosition().toPoint());
            return true;
        }
    }
    if (event->type() == QEvent::Enter) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            lblHint->setText(w->toolTip());
        }
    } else if (event->type() == QEvent::Leave) {
        lblHint->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- window events ------------------------------------------------------------------------------

void TfrmReportDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void TfrmReportDesigner::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FillStringsFromRes();
        if (m_report) {
            m_report->SetState(rsDesign);
        }
    }
    QDialog::changeEvent(event);
}

void TfrmReportDesigner::closeEvent(QCloseEvent* event)
{
    // A report its holder keeps (a form in Qt Designer) takes the edits with it as it is.
    const bool kept = m_report && m_report->KeptByHolder();
    if (!kept && !ConfirmDiscard()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}   // namespace Bxr

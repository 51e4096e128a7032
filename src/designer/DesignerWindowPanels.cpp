// The settings dialogs, the wizard, the groups and the report explorer, opened from the window.
#include "designer/DesignerWindow.h"

#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerOptionsDialog.h"
#include "designer/DesignerTexts.h"
#include "designer/ReportSettingsDialog.h"
#include "platform/component/Resource.h"
#include "report/Report.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QToolButton>

namespace Bxr {

namespace T = BxDesignerText;

void TfrmReportDesigner::ExplorerShown(bool shown)
{
    btnBxrExplorer->setChecked(shown);
}

// ---- dialogs ------------------------------------------------------------------------------------

void TfrmReportDesigner::RunLayoutDialog()
{
    TfrmLayout dlg(LanguageShift(), this);
    dlg.Fill(DesignerOptions(), Measure());
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    TBxMeasure m = Measure();
    dlg.Apply(DesignerOptions(), m);
    UpdateFlat();
    SetMeasure(m);
    for (TBxBandSection* s : m_sections) {
        s->View()->update();
    }
}

void TfrmReportDesigner::RunReportSetDialog()
{
    if (!m_report) {
        return;
    }
    TfrmReportSet dlg(m_report, this);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    bool structural = false;
    DetachBands();   // bands may go away in Apply
    try {
        structural = dlg.Apply();
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    Q_UNUSED(structural);
    ReCreateBands();
    Changed();
    FillStringsFromRes();
}

void TfrmReportDesigner::RunWizard()
{
    if (!m_report || !DesignerDialogs().RunWizard || !ConfirmDiscard()) {
        return;
    }
    // the dialog lets the surface go only when it changes the bands (BandsWillChange)
    const bool made = DesignerDialogs().RunWizard(m_report, this);
    ReCreateBands();
    if (made) {
        Changed();
    }
}

void TfrmReportDesigner::RunGroups()
{
    if (!m_report || !DesignerDialogs().EditGroups) {
        return;
    }
    const bool changed = DesignerDialogs().EditGroups(m_report, this);
    ReCreateBands();
    if (changed) {
        Changed();
    }
}

void TfrmReportDesigner::ToggleExplorer()
{
    if (!m_report || !DesignerDialogs().CreateExplorer) {
        btnBxrExplorer->setChecked(false);
        return;
    }
    if (!m_explorer) {
        m_explorer = DesignerDialogs().CreateExplorer(m_report, this, dkExplorer);
        if (m_explorer) {
            // docked beside the page, no longer a tool window over the palette and the dialogs
            m_explorer->setWindowFlags(Qt::Widget);
            // the floating window's size is too wide for a panel beside the page
            m_explorer->setMinimumSize(200, 200);
            dkExplorer->setWidget(m_explorer);
            m_explorer->show();
            mwWorkspace->resizeDocks({dkExplorer}, {280}, Qt::Horizontal);
        }
    }
    if (!m_explorer) {
        btnBxrExplorer->setChecked(false);
        return;
    }
    dkExplorer->setVisible(btnBxrExplorer->isChecked());
}

void TfrmReportDesigner::RefreshExplorer()
{
    if (m_explorer && DesignerDialogs().RefreshExplorer) {
        DesignerDialogs().RefreshExplorer(m_explorer);
    }
}

void TfrmReportDesigner::ShowError(const QString& message)
{
    if (MessageHook) {
        MessageHook(this, message);
        return;
    }
    QMessageBox::critical(this, GetString(LanguageShift(), T::Error), message);
}

}   // namespace Bxr

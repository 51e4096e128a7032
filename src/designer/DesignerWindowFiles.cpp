// Files: new, open, save and save as (asking before unsaved edits are lost); the report's data
// sets opened from its folder; preview and print.
#include "designer/DesignerWindow.h"

#include "designer/DesignerTexts.h"
#include "platform/component/Resource.h"
#include "print/PrinterSettings.h"
#include "report/Parameter.h"
#include "report/Report.h"
#include "report/gui/ParameterDialog.h"

#include "designer/PropertyGrid.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUndoStack>

namespace Bxr {

namespace T = BxDesignerText;

namespace {

// "Text (*.x)|*.x|Other|*.*" as the file dialog wants it: "Text (*.x);;Other".
QString dialogFilter(const QString& classic)
{
    const QStringList parts = classic.split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        out.append(parts[i]);
    }
    return out.join(QStringLiteral(";;"));
}

}   // namespace

QString TfrmReportDesigner::ReportFolder() const
{
    return m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
}

void TfrmReportDesigner::OpenReportData(bool tell)
{
    if (!m_report) {
        return;
    }
    m_report->FillDSList();
    QStringList failed;
    for (TDataSet* ds : m_report->DataSources()) {
        if (ds->Active()) {
            continue;
        }
        try {
            ds->Open();
        } catch (const std::exception& e) {
            // Named once: a data set's own errors start with its name already.
            const QString why = QString::fromUtf8(e.what());
            failed << (why.startsWith(ds->Name() + QLatin1String(": ")) ? why
                                                                         : QStringLiteral("%1: %2").arg(ds->Name(), why));
        }
    }
    if (tell && !failed.isEmpty()) {
        ShowError(GetString(LanguageShift(), T::DataNotOpened) + QStringLiteral("\n\n") +
                  failed.join(QLatin1Char('\n')));
    }
}

// ---- files --------------------------------------------------------------------------------------

void TfrmReportDesigner::SetFileName(const QString& v)
{
    m_fileName = v;
    UpdateCaption();
}

bool TfrmReportDesigner::ConfirmDiscard()
{
    if (PropertyGrid) PropertyGrid->CommitPendingEdit();
    if (!Modified()) {
        return true;
    }
    const int s = LanguageShift();
    const QString name = m_fileName.isEmpty() ? GetString(s, T::Untitled) : QFileInfo(m_fileName).fileName();
    const QString text = QString(GetString(s, T::Modified)).replace(QLatin1String("%s"), name);
    TSaveAnswer answer = saCancel;
    if (AskSaveHook) {
        answer = AskSaveHook(this, text);
    } else {
        const auto b =
            QMessageBox::question(this, windowTitle(), text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        answer = b == QMessageBox::Save ? saSave : b == QMessageBox::Discard ? saDiscard : saCancel;
    }
    switch (answer) {
    case saSave: return SaveReport();
    case saDiscard: return true;
    case saCancel: break;
    }
    return false;
}

bool TfrmReportDesigner::NewReport()
{
    if (!m_report || !ConfirmDiscard()) {
        return false;
    }
    DetachBands();
    m_report->NewReport();
    SetNewReportDefaults(m_report);
    m_report->SetState(rsDesign);
    m_fileName.clear();
    m_undo->clear();
    m_state = TakeSnapshot();
    m_undo->setClean();
    OpenReportData(false);
    ReCreateBands();
    UpdateCaption();
    return true;
}

void TfrmReportDesigner::SetNewReportDefaults(TBxReport* report)
{
    // 10 mm on every side (the margins count tenths of a millimetre), not the printer's strips
    TBxrPageMargins* m = report->PrinterSetting()->Margins();
    m->SetByDefault(false);
    m->SetLeft(100);
    m->SetTop(100);
    m->SetRight(100);
    m->SetBottom(100);
}

bool TfrmReportDesigner::OpenReport()
{
    if (!m_report || !ConfirmDiscard()) {
        return false;
    }
    const int s = LanguageShift();
    QString name;
    if (FileNameHook) {
        name = FileNameHook(this, GetString(s, T::OpenTitle), false);
    } else {
        name = QFileDialog::getOpenFileName(this, GetString(s, T::OpenTitle),
                                            m_fileName.isEmpty() ? QStringLiteral("Report.bxr") : m_fileName,
                                            dialogFilter(GetString(s, T::ReportFilter) + QLatin1Char('|') +
                                                         GetString(s, T::TextFormFilter) + QLatin1Char('|') +
                                                         TextOr(s, T::AllFiles, T::AllFilesOwn)));
    }
    if (name.isEmpty()) {
        return false;
    }
    return OpenReportFile(name);
}

bool TfrmReportDesigner::OpenReportFile(const QString& fileName)
{
    if (!m_report) {
        return false;
    }
    const TSnapshot before = TakeSnapshot();
    DetachBands();
    try {
        m_report->LoadReport(fileName);
    } catch (const std::exception& e) {
        // a failed load leaves the report as it was
        RestoreSnapshot(before);
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    m_report->SetState(rsDesign);
    m_fileName = fileName;
    m_undo->clear();
    m_state = TakeSnapshot();
    m_undo->setClean();
    ReCreateBands();
    FillStringsFromRes();
    OpenReportData(true);
    AddRecentFile(fileName);
    return true;
}

bool TfrmReportDesigner::SaveReport()
{
    if (m_fileName.isEmpty()) {
        return SaveReportAs();
    }
    return SaveReportTo(m_fileName);
}

bool TfrmReportDesigner::SaveReportAs()
{
    const int s = LanguageShift();
    QString name;
    if (FileNameHook) {
        name = FileNameHook(this, GetString(s, T::SaveTitle), true);
    } else {
        const QString textForm = dialogFilter(GetString(s, T::TextFormFilter));
        QFileDialog dlg(this, GetString(s, T::SaveTitle),
                        m_fileName.isEmpty() ? QStringLiteral("Report.bxr") : m_fileName,
                        dialogFilter(GetString(s, T::ReportFilter) + QLatin1Char('|') +
                                     GetString(s, T::TextFormFilter) + QLatin1Char('|') +
                                     TextOr(s, T::AllFiles, T::AllFilesOwn)));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // A name without an extension gets the one of the chosen kind: the text form is a .txt.
        const bool text = m_fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
        dlg.setDefaultSuffix(text ? QStringLiteral("txt") : QStringLiteral("bxr"));
        if (text) dlg.selectNameFilter(textForm);
        connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, textForm](const QString& filter) {
            dlg.setDefaultSuffix(filter == textForm ? QStringLiteral("txt") : QStringLiteral("bxr"));
        });
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            name = dlg.selectedFiles().first();
        }
    }
    if (name.isEmpty()) {
        return false;
    }
    return SaveReportTo(name);
}

bool TfrmReportDesigner::SaveReportTo(const QString& fileName)
{
    if (!m_report) {
        return false;
    }
    if (PropertyGrid) PropertyGrid->CommitPendingEdit();
    try {
        m_report->SaveReport(fileName);
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    m_fileName = fileName;
    // Saving rebased the data sets' file names on the file's folder: the same report, not an edit.
    m_state = TakeSnapshot();
    m_undo->setClean();
    UpdateCaption();
    AddRecentFile(fileName);
    return true;
}

void TfrmReportDesigner::PreviewReport()
{
    RunReport([this] { m_report->Preview(); });
}

void TfrmReportDesigner::PrintReport()
{
    RunReport([this] { m_report->Print(); });
}

void TfrmReportDesigner::RunReport(const std::function<void()>& run)
{
    if (!m_report) {
        return;
    }
    if (PropertyGrid) PropertyGrid->CommitPendingEdit();
    OpenReportData(false);
    // A report that names no data set runs over the first one it has, as `bxr render` runs it
    // over the first it is given (else its first stored one); the report itself keeps none.
    TDataSet* const chosen = m_report->DataSet();
    if (!chosen) {
        const TDataSetList& sets = m_report->DataSources();
        if (sets.isEmpty()) {
            ShowError(GetString(LanguageShift(), T::NoDataSet));
            return;
        }
        m_report->SetDataSet(sets.first());
    }
    // The report's parameters that nothing has set are asked for first, as bxr preview does,
    // and asked for again on the next run: the values are this run's, not the design's.
    QList<TBxrParameter*> asked;
    for (TBxrParameter* p : m_report->Parameters()) {
        if (!p->IsGiven()) asked.append(p);
    }
    try {
        if (AskReportParameters(m_report, this)) run();
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    for (TBxrParameter* p : asked) p->ClearValue();
    if (!chosen) {
        m_report->SetDataSet(nullptr);
    }
    m_report->SetState(rsDesign);
    ReCreateBands();
}

}   // namespace Bxr

// Undo: every edit records the whole report, so every kind of edit undoes the same way.
#include "designer/DesignerWindow.h"

#include "designer/DesignerTexts.h"
#include "designer/PropertyGrid.h"
#include "platform/component/Filer.h"
#include "platform/component/Resource.h"
#include "platform/data/StoredDataSet.h"
#include "report/Report.h"
#include "report/SubReport.h"

#include <QBuffer>
#include <QUndoStack>

namespace Bxr {

// One recorded edit: the report before and after it. Undo and redo put the whole report back,
// so every kind of edit (surface, commands, dialogs, bands) undoes the same way.
class TBxDesignCommand : public QUndoCommand {
public:
    TBxDesignCommand(TfrmReportDesigner* w, TfrmReportDesigner::TSnapshot before, TfrmReportDesigner::TSnapshot after,
                     const QString& text)
        : QUndoCommand(text), m_window(w), m_before(std::move(before)), m_after(std::move(after))
    {}
    void undo() override { m_window->RestoreSnapshot(m_before); }
    void redo() override
    {
        if (m_first) {
            m_first = false;   // the edit is already in the report
            return;
        }
        m_window->RestoreSnapshot(m_after);
    }

private:
    TfrmReportDesigner* m_window;
    TfrmReportDesigner::TSnapshot m_before;
    TfrmReportDesigner::TSnapshot m_after;
    bool m_first = true;
};

// ---- undo ---------------------------------------------------------------------------------------

TfrmReportDesigner::TSnapshot TfrmReportDesigner::TakeSnapshot() const
{
    TSnapshot s;
    if (!m_report) {
        return s;
    }
    QBuffer buf(&s.Bytes);
    buf.open(QIODevice::WriteOnly);
    WriteReportFile(buf, QByteArrayLiteral("Bxr Report File"), m_report);
    for (TBxrControl* c : SelectedControls()) {
        s.Selected.append(ElementCode(c));
    }
    for (TDataSet* ds : m_report->StoredDataSets()) {
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            s.Bases.insert(ds->Name(), stored->BaseDirectory());
        }
    }
    s.Folder = ReportFolder();
    return s;
}

void TfrmReportDesigner::RestoreSnapshot(const TSnapshot& s)
{
    if (!m_report || s.Bytes.isEmpty()) {
        return;
    }
    m_restoring = true;
    DetachBands();
    TDataSet* data = m_report->DataSet();
    const QString name = m_report->Name();
    // A stream leaves out what is at its default: put the defaults back first, so that an undo
    // to a default value really restores it.
    try {
        TComponent scratch;
        auto* fresh = new TBxReport(&scratch);
        m_report->TPersistent::Assign(fresh);
    } catch (const std::exception&) {}
    m_report->SetName(name);
    QBuffer buf;
    buf.setData(s.Bytes);
    buf.open(QIODevice::ReadOnly);
    try {
        ReadReportFile(buf, m_report);
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    if (!m_report->DataSet() && data) {
        m_report->SetDataSet(data);
    }
    // The data sets read back mean the files they meant when recorded, kept relative to the
    // report's folder of now (a Save As may have moved it since).
    const QString folder = ReportFolder();
    for (TDataSet* ds : m_report->StoredDataSets()) {
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            stored->SetBaseDirectory(s.Bases.value(ds->Name(), folder));
            if (!folder.isEmpty()) {
                stored->RebaseFiles(folder);
            }
        }
    }
    TBxrSubReport::RebaseAll(m_report, s.Folder, folder);
    m_report->SetState(rsDesign);
    for (int code : s.Selected) {
        if (TBxrBand* b = m_report->GetBand(code / 1000)) {
            if (code % 1000 < b->Elements().size()) {
                b->Elements()[code % 1000]->SetSelected(true);
            }
        }
    }
    m_restoring = false;
    m_state = TakeSnapshot();
    OpenReportData(false);
    ReCreateBands();
}

// An edit of the property grid: the property's path, each subject's code with its value before,
// and the value after; with the edits that follow from it (a group band's linked band, a running
// total's reset), each one with its own code, path and values. Undo and redo write the values
// back; the report stays as it is otherwise.
class TBxPropertyCommand : public QUndoCommand {
public:
    TBxPropertyCommand(TfrmReportDesigner* w, const QString& path, QList<QPair<int, QVariant>> before,
                       const QVariant& after, QList<TfrmReportDesigner::TFollowingEdit> following)
        : QUndoCommand(path), m_window(w), m_path(path), m_before(std::move(before)), m_after(after),
          m_following(std::move(following))
    {}
    void undo() override
    {
        for (qsizetype i = m_following.size() - 1; i >= 0; --i) {
            Write(m_following[i].Code, m_following[i].Path, m_following[i].Before);
        }
        for (const auto& [code, value] : m_before) {
            Write(code, m_path, value);
        }
        m_window->PropertyWritten(Bands());
    }
    void redo() override
    {
        if (m_first) {
            m_first = false;   // the edit is already in the report
            return;
        }
        for (const auto& entry : m_before) {
            Write(entry.first, m_path, m_after);
        }
        for (const auto& f : m_following) {
            Write(f.Code, f.Path, f.After);
        }
        m_window->PropertyWritten(Bands());
    }

private:
    bool Bands() const
    {
        if (m_before.value(0).first < 0) {
            return true;
        }
        for (const auto& f : m_following) {
            if (f.Code < 0) {
                return true;
            }
        }
        return false;
    }
    void Write(int code, const QString& path, const QVariant& value)
    {
        if (QObject* c = m_window->ControlOfCode(code)) {
            TBxPropertyGrid::WriteProperty(c, path, value);
        }
    }
    TfrmReportDesigner* m_window;
    QString m_path;
    QList<QPair<int, QVariant>> m_before;
    QVariant m_after;
    QList<TfrmReportDesigner::TFollowingEdit> m_following;
    bool m_first = true;
};

int TfrmReportDesigner::ControlCode(const QObject* c) const
{
    if (c == m_report) {
        return kReportCode;
    }
    if (auto* b = qobject_cast<const TBxrBand*>(c)) {
        return b->Report() ? -1 - int(b->Report()->Bands().indexOf(const_cast<TBxrBand*>(b))) : -1;
    }
    auto* e = qobject_cast<const TBxrControl*>(c);
    return e ? ElementCode(e) : -1;
}

QObject* TfrmReportDesigner::ControlOfCode(int code) const
{
    if (!m_report) {
        return nullptr;
    }
    if (code == kReportCode) {
        return m_report;
    }
    if (code < 0) {
        return m_report->GetBand(-1 - code);
    }
    TBxrBand* b = m_report->GetBand(code / 1000);
    return b && code % 1000 < b->Elements().size() ? b->Elements()[code % 1000] : nullptr;
}

void TfrmReportDesigner::PropertyEdited(const QString& path, const QList<TBxPropertyChange>& changes,
                                        const QVariant& value)
{
    if (!m_report || m_restoring) {
        return;
    }
    QList<QPair<int, QVariant>> before;
    for (const TBxPropertyChange& c : changes) {
        before.append({ControlCode(c.Subject), c.Before});
    }
    QList<TFollowingEdit> following = FollowingEdits(path, changes, value);
    m_state = TakeSnapshot();
    bool bands = before.value(0).first < 0;   // a band or the report
    for (const TFollowingEdit& f : following) {
        bands = bands || f.Code < 0;
    }
    m_undo->push(new TBxPropertyCommand(this, path, std::move(before), value, std::move(following)));
    if (bands) {
        ReCreateBands();   // a band's height or type shapes its section
    }
    UpdateCaption();
    WMChangeSelected();
}

void TfrmReportDesigner::PropertyWritten(bool bands)
{
    m_state = TakeSnapshot();
    if (bands) {
        ReCreateBands();
    }
    UpdateCaption();
    WMChangeSelected();
}

void TfrmReportDesigner::Changed(const QString& what)
{
    if (!m_report || m_restoring) {
        return;
    }
    TSnapshot now = TakeSnapshot();
    if (now.Bytes == m_state.Bytes) {
        m_state.Selected = now.Selected;
        return;
    }
    TSnapshot before = m_state;
    m_state = now;
    m_undo->push(new TBxDesignCommand(this, std::move(before), std::move(now), what));
    UpdateCaption();
    RefreshExplorer();
}

bool TfrmReportDesigner::Modified() const
{
    return !m_undo->isClean();
}

}   // namespace Bxr

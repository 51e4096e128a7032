/*
 * Copies a dataset's display texts and record bookmarks into memory and answers a view's cell
 * requests from that copy. Reload takes the copy inside a model reset; DataSetChanged decides
 * whether a change signal calls for a new copy or only for reporting the current row. Row lookups
 * and jumps go back to the live dataset through bookmarks. m_reading is raised while the model
 * itself walks the dataset, so that the signals this causes are not taken for outside changes.
 */
#include "platform/grids/DataSetModel.h"

namespace Bxr {

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDataSetModel::SetDataSet(TDataSet* dataSet)
{
    if (m_dataSet == dataSet) {
        return;
    }
    if (m_dataSet) {
        // Without this the previous dataset would go on triggering reloads and row reports here.
        disconnect(m_dataSet, nullptr, this, nullptr);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::dataChanged, this, &TDataSetModel::DataSetChanged);
        // The QPointer is already null when destroyed is emitted, so this Reload leaves an empty
        // model.
        connect(m_dataSet, &QObject::destroyed, this, [this] { Reload(); });
    }
    Reload();
}

void TDataSetModel::SetFieldNames(const QStringList& names)
{
    m_fieldNames = names;
    Reload();
}

void TDataSetModel::SetHeaderTexts(const QStringList& titles)
{
    m_titles = titles;
    // With no columns the last section would be -1; qMax holds it at 0.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void TDataSetModel::SetAlignments(const QList<TAlignment>& alignments)
{
    m_alignments = alignments;
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void TDataSetModel::Reload()
{
    beginResetModel();
    // Runs between begin and end of the reset so that views drop their old indexes before the rows
    // change.
    Snapshot();
    endResetModel();
}

// The records are read once per change of the dataset, so that painting the view never
// moves the dataset's current record.
void TDataSetModel::Snapshot()
{
    m_rows.clear();
    m_bookmarks.clear();
    TDataSet* ds = m_dataSet;
    m_active = ds && ds->Active();
    m_recordCount = m_active ? ds->RecordCount() : 0;
    m_fieldCount = m_active ? ds->FieldCount() : 0;
    if (!m_active) {
        return;
    }
    QList<TField*> fields;
    for (const QString& name : m_fieldNames) {
        // A name that is not found still takes a place in the list, which keeps the texts of a row
        // in step with m_fieldNames.
        fields.append(ds->FindField(name));
    }
    // Raised before the first move and lowered only after EnableControls, so that a signal sent on
    // re-enabling is ignored too.
    m_reading = true;
    ds->DisableControls();
    TBookmark here = ds->GetBookmark();
    m_rows.reserve(size_t(m_recordCount));
    m_bookmarks.reserve(size_t(m_recordCount));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList row;
        for (TField* f : fields) {
            row.append(f ? f->Text() : QString());
        }
        m_rows.push_back(row);
        // Pushed together with the row, so the same index in m_rows and m_bookmarks means the same
        // record.
        m_bookmarks.push_back(ds->GetBookmark());
    }
    if (here && ds->BookmarkValid(here)) {
        ds->GotoBookmark(here);
    } else {
        // The loop has left the dataset past its last record; without a usable bookmark it goes to
        // the first one.
        ds->First();
    }
    ds->EnableControls();
    m_reading = false;
}

void TDataSetModel::DataSetChanged()
{
    if (m_reading) {
        return;
    }
    TDataSet* ds = m_dataSet;
    const bool active = ds && ds->Active();
    // Compares with what the last Snapshot saw. Going from 10 to 11 records reloads; a move from
    // record 3 to record 4 leaves all three values equal and only reports row 3.
    if (active != m_active || (active && (ds->RecordCount() != m_recordCount || ds->FieldCount() != m_fieldCount))) {
        Reload();
    }
    emit currentRecordMoved(CurrentRow());
}

TBookmark TDataSetModel::RowBookmark(int row) const
{
    // A row out of range gives an empty bookmark, which GotoRow takes as nothing to do.
    return row >= 0 && size_t(row) < m_bookmarks.size() ? m_bookmarks[size_t(row)] : TBookmark();
}

// Finds the row by moving the dataset to the bookmark, reading its record number and moving back.
// RecNo counts from 1 and rows from 0, so record 5 gives row 4; an empty or invalid bookmark gives
// -1.
int TDataSetModel::RowOfBookmark(const TBookmark& bookmark) const
{
    TDataSet* ds = m_dataSet;
    if (!ds || !ds->Active() || !bookmark) {
        return -1;
    }
    // Bookmarks compare by the record they lead to.
    TDataSet& d = *ds;
    // The method is const for callers, but the guard must be up while the dataset moves, or
    // DataSetChanged would report the detour as a move of the current record.
    const_cast<TDataSetModel*>(this)->m_reading = true;
    d.DisableControls();
    TBookmark here = d.GetBookmark();
    int row = -1;
    if (d.BookmarkValid(bookmark)) {
        d.GotoBookmark(bookmark);
        row = d.RecNo() - 1;
    }
    if (here && d.BookmarkValid(here)) {
        d.GotoBookmark(here);
    }
    d.EnableControls();
    const_cast<TDataSetModel*>(this)->m_reading = false;
    return row;
}

int TDataSetModel::CurrentRow() const
{
    TDataSet* ds = m_dataSet;
    return ds && ds->Active() ? ds->RecNo() - 1 : -1;
}

void TDataSetModel::GotoRow(int row)
{
    TDataSet* ds = m_dataSet;
    const TBookmark b = RowBookmark(row);
    // Skipping the row that is already current avoids a needless move and the signals that come
    // with it.
    if (ds && ds->Active() && b && row != CurrentRow()) {
        ds->GotoBookmark(b);
    }
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fieldNames.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return m_rows[size_t(index.row())].value(index.column());
    }
    // Columns beyond the given alignments fall through to an empty value, which leaves the view's
    // own default.
    if (role == Qt::TextAlignmentRole && index.column() < m_alignments.size()) {
        const TAlignment a = m_alignments.at(index.column());
        const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        return int(h | Qt::AlignVCenter);
    }
    return {};
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Marks the current record's row, asked from the live dataset and not from the copy.
        return section == CurrentRow() ? QStringLiteral("\u25B6") : QString();
    }
    // Sections without a title show the field name.
    return section < m_titles.size() ? m_titles.at(section) : m_fieldNames.value(section);
}

}   // namespace Bxr

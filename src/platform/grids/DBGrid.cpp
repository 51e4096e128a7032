/*
 * Shows a dataset's rows in a Qt table view and keeps view and dataset on the same record. Field
 * data reaches the view through the model, while column objects hold the presentation settings
 * that LayoutChanged pushes into model and headers. Record moves come in through FollowRecord and
 * user picks go out through RowPicked; both, like the bookmark list, raise the shared m_syncing
 * flag so that one side's change does not echo back from the other. Default columns are rebuilt
 * from the visible fields until the program adds its own.
 */
#include "platform/grids/DBGrid.h"

#include "platform/grids/DataSetModel.h"
#include "platform/grids/GridDataSource.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <cmath>

namespace Bxr {

// -- columns --

TColumnTitle::TColumnTitle(TDBGrid* grid) : m_grid(grid), m_font(std::make_unique<TFont>())
{
    // Taken once at construction, so a later change to the grid's title font does not reach
    // existing titles.
    m_font->Assign(grid->TitleFont());
}

QString TColumnTitle::Caption() const
{
    // A caption that was set wins. Otherwise the field's display name is used, or the plain field
    // name while the field cannot be found. m_column is null until the owning column's constructor
    // has linked it.
    if (!m_caption.isEmpty() || !m_column) {
        return m_caption;
    }
    TField* f = m_column->Field();
    return f ? f->DisplayName() : m_column->FieldName();
}

void TColumnTitle::SetCaption(const QString& caption)
{
    m_caption = caption;
    m_grid->LayoutChanged();
}

void TColumnTitle::SetAlignment(TAlignment a)
{
    m_alignment = a;
}

TColumn::TColumn(TDBGrid* grid, int index)
    : m_grid(grid), m_index(index), m_font(std::make_unique<TFont>()), m_title(std::make_unique<TColumnTitle>(grid))
{
    m_font->Assign(grid->Font());
    // The back link lets an unset caption find its field.
    m_title->m_column = this;
}

void TColumn::SetFieldName(const QString& name)
{
    m_fieldName = name;
    m_grid->LayoutChanged();
}

TField* TColumn::Field() const
{
    // Looked up on each call rather than cached, since the dataset can be closed, reopened or
    // replaced between calls.
    TDataSet* ds = m_grid->DataSet();
    return ds && ds->Active() ? ds->FindField(m_fieldName) : nullptr;
}

int TColumn::Width() const
{
    // Negative means unset, so SetWidth(-1) returns to the automatic width. With digits 7 pixels
    // wide and a display width of 10, that is 7 * 10 + 4 = 74.
    if (m_width >= 0) {
        return m_width;
    }
    // As wide as the field's display width in digits of the column font, plus a small margin.
    const TField* f = Field();
    const int chars = f ? f->DisplayWidth() : 10;
    const QFontMetricsF fm(m_font->ToQFont());
    return int(std::lround(fm.horizontalAdvance(QLatin1Char('0')) * chars)) + 4;
}

void TColumn::SetWidth(int width)
{
    m_width = width;
    m_grid->LayoutChanged();
}

void TColumn::SetVisible(bool v)
{
    m_visible = v;
    m_grid->LayoutChanged();
}

TAlignment TColumn::Alignment() const
{
    if (m_alignmentSet) {
        return m_alignment;
    }
    const TField* f = Field();
    return f ? f->Alignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment a)
{
    m_alignment = a;
    m_alignmentSet = true;
    m_grid->LayoutChanged();
}

// The first column added by the program discards all default ones, so pointers to those become
// invalid. The new column has no field name yet; setting one lays the grid out again.
TColumn* TDBGridColumns::Add()
{
    if (m_default) {
        m_items.clear();
        m_default = false;
    }
    m_items.push_back(std::make_unique<TColumn>(m_grid, Count()));
    m_grid->LayoutChanged();
    return m_items.back().get();
}

void TDBGridColumns::Clear()
{
    m_items.clear();
    // Neither early return in DefaultColumns applies with an empty list and this flag off, so the
    // columns are rebuilt and laid out even if the field names are unchanged.
    m_default = false;
    m_grid->DefaultColumns();
}

// -- selected rows --

int TBookmarkList::IndexOfRow(int row) const
{
    return int(m_rows.indexOf(row));
}

bool TBookmarkList::CurrentRowSelected() const
{
    const int row = m_grid->Model()->CurrentRow();
    return row >= 0 && IndexOfRow(row) >= 0;
}

// Does nothing without a current row or when the row is already in the wanted state, which keeps
// duplicates out of the list. m_items and m_rows are parallel, so both change at the same index.
void TBookmarkList::SetCurrentRowSelected(bool on)
{
    const int row = m_grid->Model()->CurrentRow();
    if (row < 0 || on == CurrentRowSelected()) {
        return;
    }
    if (on) {
        m_items.append(m_grid->DataSet()->GetBookmark());
        m_rows.append(row);
    } else {
        const int i = IndexOfRow(row);
        m_items.removeAt(i);
        m_rows.removeAt(i);
    }
    // The list is already up to date; the flag keeps SelectionChanged from rebuilding it in
    // response to this call.
    m_grid->m_syncing = true;
    m_grid->selectionModel()->select(m_grid->Model()->index(row, 0),
                                     (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                         QItemSelectionModel::Rows);
    m_grid->m_syncing = false;
}

void TBookmarkList::Clear()
{
    m_items.clear();
    m_rows.clear();
    m_grid->m_syncing = true;
    m_grid->selectionModel()->clearSelection();
    m_grid->m_syncing = false;
}

// -- grid --

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), m_model(new TDataSetModel(this)), m_columns(std::make_unique<TDBGridColumns>(this)),
      m_font(std::make_unique<TFont>()), m_titleFont(std::make_unique<TFont>()),
      m_selected(std::make_unique<TBookmarkList>(this))
{
    // setModel creates the selection model, so it has to run before the connections to
    // selectionModel() below.
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &TDataSetModel::currentRecordMoved, this, &TDBGrid::FollowRecord);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Stored row numbers mean nothing after a reset, so the lists are emptied before the view
        // returns to the current record.
        m_selected->m_items.clear();
        m_selected->m_rows.clear();
        FollowRecord(m_model->CurrentRow());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RowPicked(current); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
    ApplyOptions();
}

TDBGrid::~TDBGrid() = default;

TDataSet* TDBGrid::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void TDBGrid::SetDataSource(TDataSource* source)
{
    if (m_dataSource) {
        disconnect(m_dataSource, nullptr, this, nullptr);
    }
    m_dataSource = source;
    if (source) {
        connect(source, &TDataSource::dataSetReplaced, this, &TDBGrid::DataSetReplaced);
        // QPointer is already null when destroyed is emitted, so DataSetReplaced then finds no
        // source and detaches the model.
        connect(source, &QObject::destroyed, this, &TDBGrid::DataSetReplaced);
    }
    DataSetReplaced();
}

void TDBGrid::DataSetReplaced()
{
    TDataSet* ds = m_dataSource && m_dataSource->Enabled() ? m_dataSource->DataSet() : nullptr;
    if (ds) {
        // A dataset opened or closed later changes its fields: default columns follow.
        disconnect(ds, &TDataSet::dataChanged, this, nullptr);
        // Dropping any earlier connection first leaves a single one, however often the same
        // dataset is set. Columns added by the program are left alone.
        connect(ds, &TDataSet::dataChanged, this, [this] {
            if (m_columns->IsDefault() || m_columns->Count() == 0) {
                DefaultColumns();
            }
        });
    }
    m_model->SetDataSet(ds);
    DefaultColumns();
}

// Columns added by the program are only laid out again; otherwise one column is made per visible
// field. A closed or absent dataset yields no names and therefore no columns.
void TDBGrid::DefaultColumns()
{
    if (m_columns->Count() > 0 && !m_columns->IsDefault()) {
        LayoutChanged();
        return;
    }
    TDataSet* ds = DataSet();
    QStringList names;
    if (ds && ds->Active()) {
        for (TField* f : ds->Fields()) {
            if (f->Visible()) {
                names.append(f->FieldName());
            }
        }
    }
    QStringList current;
    for (int i = 0; i < m_columns->Count(); ++i) {
        current.append(m_columns->Items(i)->FieldName());
    }
    // Data changes arrive here often. Leaving matching columns in place preserves the widths,
    // titles and fonts set on them, and the pointers callers hold.
    if (names == current && m_columns->IsDefault()) {
        return;
    }
    m_columns->m_items.clear();
    for (const QString& n : names) {
        m_columns->m_items.push_back(std::make_unique<TColumn>(this, m_columns->Count()));
        // Written directly because SetFieldName would lay out the whole grid once per column.
        m_columns->m_items.back()->m_fieldName = n;
    }
    m_columns->m_default = true;
    LayoutChanged();
}

void TDBGrid::LayoutChanged()
{
    QStringList names;
    QStringList titles;
    QList<TAlignment> alignments;
    for (int i = 0; i < m_columns->Count(); ++i) {
        const TColumn* c = m_columns->Items(i);
        names.append(c->FieldName());
        titles.append(c->Title()->Caption());
        alignments.append(c->Alignment());
    }
    // The field names go first, so that the model has its columns before the view hides or sizes
    // them by index.
    if (names != m_model->FieldNames()) {
        m_model->SetFieldNames(names);
    }
    m_model->SetHeaderTexts(titles);
    m_model->SetAlignments(alignments);
    setFont(m_font->ToQFont());
    horizontalHeader()->setFont(m_titleFont->ToQFont());
    for (int i = 0; i < m_columns->Count(); ++i) {
        const TColumn* c = m_columns->Items(i);
        setColumnHidden(i, !c->Visible());
        setColumnWidth(i, c->Width());
    }
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    ApplyOptions();
}

void TDBGrid::SetFrozenCols(int count)
{
    m_frozenCols = qMax(0, count);
}

void TDBGrid::ApplyOptions()
{
    horizontalHeader()->setVisible(m_options.testFlag(dgTitles));
    verticalHeader()->setVisible(m_options.testFlag(dgIndicator));
    // The Qt view has one switch for both directions, so either option turns on all grid lines.
    setShowGrid(m_options.testFlag(dgColLines) || m_options.testFlag(dgRowLines));
    setSelectionMode(m_options.testFlag(dgMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(m_options.testFlag(dgColumnResize) ? QHeaderView::Interactive
                                                                                : QHeaderView::Fixed);
}

// Moves the view to the dataset's current record. An invalid row, such as -1 for no record, only
// repaints the row header.
void TDBGrid::FollowRecord(int row)
{
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    // Keeps the user's column; without a current index the column is -1 and becomes 0.
    const QModelIndex at = m_model->index(row, qMax(0, currentIndex().column()));
    if (at.isValid() && at.row() != currentIndex().row()) {
        // With multiple selection only the current index moves and the selected rows stay;
        // otherwise the selection follows the record.
        selectionModel()->setCurrentIndex(at,
                                          m_options.testFlag(dgMultiSelect)
                                              ? QItemSelectionModel::NoUpdate
                                              : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    }
    verticalHeader()->viewport()->update();
    m_syncing = false;
}

void TDBGrid::RowPicked(const QModelIndex& current)
{
    if (m_syncing || !current.isValid()) {
        return;
    }
    // Moving the dataset can signal back into FollowRecord, which returns at once while the flag
    // is set.
    m_syncing = true;
    m_model->GotoRow(current.row());
    m_syncing = false;
    verticalHeader()->viewport()->update();
}

// Brings the bookmark list in line with the view after a user change. With rows 5, 2, 9 stored and
// 2, 3, 5, 7 now selected, 5 and 2 stay in front with their bookmarks, 9 goes, and 3 and 7 are
// appended.
void TDBGrid::SelectionChanged()
{
    if (m_syncing || !m_options.testFlag(dgMultiSelect)) {
        return;
    }
    // The user's selection replaces the list; rows selected before keep their place.
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        rows.append(i.row());
    }
    QList<TBookmark> items;
    QList<int> kept;
    for (int k = 0; k < m_selected->m_rows.size(); ++k) {
        if (rows.contains(m_selected->m_rows[k])) {
            kept.append(m_selected->m_rows[k]);
            items.append(m_selected->m_items[k]);
        }
    }
    // selectedRows promises no order, so sorting makes newly selected rows join from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        if (!kept.contains(r)) {
            kept.append(r);
            items.append(m_model->RowBookmark(r));
        }
    }
    m_selected->m_rows = kept;
    m_selected->m_items = items;
}

}   // namespace Bxr

/*
 * Groups a dataset's records by their row and column dimension values, counts and sums each group,
 * and shows the result as a table with captions. The cube's setters only store their values;
 * Refresh must follow them to rebuild the tuples and cells, and then emits cubeChanged, on which
 * the grid resets its model. The model keeps no data: it shifts each view index so that captions
 * become negative and asks the grid, which takes captions from the cube's tuples and body texts
 * from its summaries.
 */
#include "platform/grids/DecisionCube.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <algorithm>
#include <map>

namespace Bxr {

namespace {

// Dimension values order as numbers where both are numbers, else as texts.
struct TupleLess {
    // Compares position by position; the first difference decides. As numbers 9 comes before 10,
    // which a text comparison would turn round.
    bool operator()(const QList<Variant>& a, const QList<Variant>& b) const
    {
        for (int i = 0; i < a.size() && i < b.size(); ++i) {
            const Variant& x = a[i];
            const Variant& y = b[i];
            int c;
            if (x.isNumeric() && y.isNumeric()) {
                c = x.toDouble() < y.toDouble() ? -1 : (y.toDouble() < x.toDouble() ? 1 : 0);
            } else {
                c = QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive);
                // Texts that differ only in case stay next to each other but remain separate keys,
                // since the exact comparison breaks the tie.
                if (c == 0) c = QString::compare(x.toString(), y.toString());
            }
            if (c != 0) return c < 0;
        }
        return a.size() < b.size();
    }
};

QList<TField*> FieldsOf(TDataSet* ds, const QStringList& names)
{
    QList<TField*> fields;
    for (const QString& n : names) {
        fields.append(ds->FieldByName(n));
    }
    return fields;
}

}   // namespace

TDecisionCube::TDecisionCube(TComponent* owner) : TComponent(owner) {}

TDecisionCube::~TDecisionCube()
{
    Destroying();
}

void TDecisionCube::SetDataSet(TDataSet* dataSet)
{
    if (m_dataSet) {
        // The dataset is held by a plain pointer, so the cube asks to be told of its end, and
        // withdraws that request before letting go of it.
        m_dataSet->RemoveFreeNotification(this);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_dataSet->FreeNotification(this);
    }
}

void TDecisionCube::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Other components are announced here too; only the cube's own dataset clears the pointer.
    // Cells already computed stay until the next Refresh.
    if (operation == TOperation::opRemove && component == m_dataSet) {
        m_dataSet = nullptr;
    }
}

void TDecisionCube::SetRowDimensions(const QStringList& fieldNames)
{
    m_rowDims = fieldNames;
}
void TDecisionCube::SetColumnDimensions(const QStringList& fieldNames)
{
    m_colDims = fieldNames;
}

void TDecisionCube::SetSummary(TDecisionSummary kind, const QString& fieldName)
{
    m_kind = kind;
    m_summaryField = fieldName;
}

QString TDecisionCube::SummaryName() const
{
    switch (m_kind) {
    case dsSum: return QStringLiteral("Sum of %1").arg(m_summaryField);
    case dsAverage: return QStringLiteral("Average of %1").arg(m_summaryField);
    case dsCount: break;
    }
    return QStringLiteral("Count");
}

// Works in two passes: the first collects the distinct tuples and buffers the records, the second
// adds the records to the cells. A tuple's sorted position is known only after the last record, so
// the cells cannot be filled while reading.
void TDecisionCube::Refresh()
{
    m_rowKeys.clear();
    m_colKeys.clear();
    m_cells.clear();
    TDataSet* ds = m_dataSet;
    if (ds && ds->Active()) {
        // Fields are looked up before DisableControls, so that the error for a missing field
        // leaves with the controls still enabled and the current record unmoved.
        const QList<TField*> rowFields = FieldsOf(ds, m_rowDims);
        const QList<TField*> colFields = FieldsOf(ds, m_colDims);
        // Null for a count: each record then brings the value 1 and is counted whatever its fields
        // hold.
        TField* summed = m_kind == dsCount ? nullptr : ds->FieldByName(m_summaryField);
        struct Acc {
            QList<Variant> row, col;
            double value;
            bool counted;
        };
        // Keyed by the values, which gives sorting and removal of duplicates; the entry holds the
        // tuple's position, 0 until numbered below, and its display texts.
        std::map<QList<Variant>, std::pair<int, QStringList>, TupleLess> rows, cols;
        std::vector<Acc> records;
        ds->DisableControls();
        TBookmark here = ds->GetBookmark();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            Acc a;
            QStringList rowText, colText;
            for (TField* f : rowFields) {
                a.row.append(f->Value());
                rowText.append(f->Text());
            }
            for (TField* f : colFields) {
                a.col.append(f->Value());
                colText.append(f->Text());
            }
            const Variant v = summed ? summed->Value() : Variant(1);
            a.counted = !v.isNullOrEmpty();   // Null values are left out of sums and averages
            a.value = a.counted ? v.toDouble() : 0;
            // emplace leaves an existing key alone, so the texts come from the first record with
            // these values. Records with a null summary value are entered as well, so a caption
            // can appear over cells that are all empty. Without dimensions the key is an empty
            // list, and all records share one tuple.
            rows.emplace(a.row, std::make_pair(0, rowText));
            cols.emplace(a.col, std::make_pair(0, colText));
            records.push_back(std::move(a));
        }
        if (here && ds->BookmarkValid(here)) {
            ds->GotoBookmark(here);
        }
        ds->EnableControls();
        // The map iterates in sorted order, so each entry's number is also its index in m_rowKeys;
        // the columns follow the same scheme.
        for (auto& [key, entry] : rows) {
            entry.first = int(m_rowKeys.size());
            m_rowKeys.push_back(entry.second);
        }
        for (auto& [key, entry] : cols) {
            entry.first = int(m_colKeys.size());
            m_colKeys.push_back(entry.second);
        }
        // One cell for each pair of tuples, starting at zero count and sum, including pairs no
        // record falls into.
        m_cells.assign(m_rowKeys.size(), std::vector<Cell>(m_colKeys.size()));
        for (const Acc& a : records) {
            if (!a.counted) continue;
            // Each buffered key was entered in the maps above, so operator[] only finds and never
            // inserts.
            Cell& c = m_cells[size_t(rows[a.row].first)][size_t(cols[a.col].first)];
            ++c.count;
            c.sum += a.value;
        }
    }
    // Emitted for a closed or absent dataset too, so that a grid clears its old contents.
    emit cubeChanged();
}

QString TDecisionCube::SummaryText(int row, int col) const
{
    double v = 0;
    if (!SummaryValue(row, col, v)) {
        return {};
    }
    // A count is shown as a whole number; sums and averages go through the float formatting.
    return m_kind == dsCount ? QString::number(qint64(v)) : FloatToStr(v);
}

bool TDecisionCube::SummaryValue(int row, int col, double& value) const
{
    // Each row of m_cells is as wide as m_colKeys, so one column check serves all rows.
    if (row < 0 || col < 0 || size_t(row) >= m_cells.size() || size_t(col) >= m_colKeys.size()) {
        return false;
    }
    const Cell& c = m_cells[size_t(row)][size_t(col)];
    // Leaves the cell blank instead of showing 0, and keeps the average from dividing by zero.
    // Values 10, null and 20 give sum 30 and count 2, hence an average of 15.
    if (c.count == 0) {
        return false;
    }
    switch (m_kind) {
    case dsCount: value = c.count; return true;
    case dsSum: value = c.sum; return true;
    case dsAverage: value = c.sum / c.count; return true;
    }
    return false;
}

// -- grid --

class TDecisionGridModel : public QAbstractTableModel {
public:
    explicit TDecisionGridModel(TDecisionGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid->RowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid->ColCount(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // With two caption columns, view column 0 becomes -2 and view column 2 becomes data column
        // 0.
        const int col = index.column() - m_grid->FixedCols();
        const int row = index.row() - m_grid->FixedRows();
        if (role == Qt::DisplayRole) {
            return m_grid->Cells(col, row);
        }
        if (role == Qt::BackgroundRole && (col < 0 || row < 0)) {
            return m_grid->palette().button();
        }
        if (role == Qt::FontRole) {
            // The corner takes the label font, the other captions the caption font, the body the
            // grid's font.
            const TFont* f = col < 0 && row < 0 ? m_grid->LabelFont()
                : (col < 0 || row < 0)          ? m_grid->CaptionFont()
                                                : m_grid->Font();
            return f->ToQFont();
        }
        if (role == Qt::TextAlignmentRole && col >= 0 && row >= 0) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    // Makes the view ask for everything again, sizes included, because the row and column counts
    // come straight from the grid.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TDecisionGrid* m_grid;
};

// The model is a child of the grid, which deletes it. It must exist before FontChanged, which
// resets it; with no cube set yet, it reports no rows or columns.
TDecisionGrid::TDecisionGrid(QWidget* parent)
    : QTableView(parent), m_font(std::make_unique<TFont>()), m_captionFont(std::make_unique<TFont>()),
      m_labelFont(std::make_unique<TFont>()), m_model(new TDecisionGridModel(this))
{
    m_labelFont->SetStyle(fsBold);
    setModel(m_model);
    // The captions are ordinary cells of the model, so Qt's own headers are not needed.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth);
    FontChanged();
}

TDecisionGrid::~TDecisionGrid() = default;

void TDecisionGrid::SetDecisionCube(TDecisionCube* cube)
{
    if (m_cube) {
        disconnect(m_cube, nullptr, this, nullptr);
    }
    m_cube = cube;
    if (cube) {
        connect(cube, &TDecisionCube::cubeChanged, this, &TDecisionGrid::CubeChanged);
        // m_cube is already null when this arrives, so the reset leaves an empty grid.
        connect(cube, &QObject::destroyed, this, &TDecisionGrid::CubeChanged);
    }
    CubeChanged();
}

void TDecisionGrid::CubeChanged()
{
    m_model->Reset();
}

int TDecisionGrid::FixedCols() const
{
    // Without row dimensions one caption column remains; without a cube there is none.
    return m_cube ? qMax(1, int(m_cube->RowDimensions().size())) : 0;
}
int TDecisionGrid::FixedRows() const
{
    return m_cube ? qMax(1, int(m_cube->ColumnDimensions().size())) : 0;
}

int TDecisionGrid::ColCount() const
{
    if (!m_cube) return 0;
    return FixedCols() + m_cube->ColTupleCount();
}

int TDecisionGrid::RowCount() const
{
    if (!m_cube) return 0;
    return FixedRows() + m_cube->RowTupleCount();
}

QString TDecisionGrid::Cells(int col, int row) const
{
    // Cells outside the grid are empty. The check also keeps the indices passed to ColTuple and
    // RowTuple in range, where at() would throw.
    if (!m_cube || col < -FixedCols() || row < -FixedRows() || col >= ColCount() - FixedCols() ||
        row >= RowCount() - FixedRows()) {
        return {};
    }
    const QStringList rowDims = m_cube->RowDimensions();
    const QStringList colDims = m_cube->ColumnDimensions();
    // With two row dimensions, caption column -2 gives dimension 0 and -1 gives dimension 1.
    const int rowDim = col + FixedCols();   // which row dimension a caption column shows
    const int colDim = row + FixedRows();   // which column dimension a caption row shows
    if (col < 0 && row < 0) {
        // The corner: the row dimensions' names above their captions, the column dimensions'
        // names beside theirs.
        if (row == -1) return rowDims.value(rowDim);
        return col == -1 ? colDims.value(colDim) : QString();
    }
    if (row < 0) {
        // Without column dimensions the single caption row names the summary instead.
        if (colDims.isEmpty()) return m_cube->SummaryName();
        return m_cube->ColTuple(col).value(colDim);
    }
    if (col < 0) {
        return m_cube->RowTuple(row).value(rowDim);
    }
    // The cube takes the row first, the grid the column.
    return m_cube->SummaryText(row, col);
}

void TDecisionGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = qMax(0, width);
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth);
}

void TDecisionGrid::SetOptions(TDecisionGridOptions options)
{
    m_options = options;
    setShowGrid(options.testFlag(cgGridLines));
}

void TDecisionGrid::FontChanged()
{
    setFont(m_font->ToQFont());
    // The caption and label fonts reach the view only through the model's font role, so a reset is
    // needed to have them asked for again.
    m_model->Reset();
}

}   // namespace Bxr

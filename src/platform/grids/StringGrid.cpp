/*
 * An editable table widget that owns its cell texts and column widths, with a model that reads and
 * writes them through the grid. Changes of the counts go through Resize, which brings the stored
 * cells, the widths, the fixed counts and the view back into agreement. Edits in the view arrive
 * through setData and take the same path as SetCells calls from code. Texts are stored as
 * [row][col], while Cells and SetCells take the column first.
 */
#include "platform/grids/StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPalette>

namespace Bxr {

class TStringGridModel : public QAbstractTableModel {
public:
    TStringGridModel(TStringGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid->m_rowCount; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid->m_colCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Answering the edit role too lets an editor open with the present text.
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            return m_grid->Cells(index.column(), index.row());
        }
        if (role == Qt::BackgroundRole && (index.row() < m_grid->m_fixedRows || index.column() < m_grid->m_fixedCols)) {
            return m_grid->palette().button();
        }
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole) {
            return false;
        }
        // SetCells emits dataChanged itself, so nothing more is announced here.
        m_grid->SetCells(index.column(), index.row(), value.toString());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Fixed rows and columns keep the base flags and cannot be edited in the view.
        if (index.row() >= m_grid->m_fixedRows && index.column() >= m_grid->m_fixedCols) {
            f |= Qt::ItemIsEditable;
        }
        return f;
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void CellChanged(int col, int row) { emit dataChanged(index(row, col), index(row, col)); }

private:
    TStringGrid* m_grid;
};

// The model must exist and be set before Resize, which resets it and then sets widths on the
// view's columns.
TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), m_font(std::make_unique<TFont>()), m_model(new TStringGridModel(this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    Resize();
    FontChanged();
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::Resize()
{
    // Shrinking drops the texts beyond the new size; growing adds empty ones.
    m_cells.resize(size_t(m_rowCount));
    for (auto& row : m_cells) {
        row.resize(size_t(m_colCount));
    }
    // Only added columns get the default width; the others keep theirs.
    m_colWidths.resize(size_t(m_colCount), m_defaultColWidth);
    // Leaves at least one column that is not fixed: with 3 fixed columns and the count cut to 2,
    // one stays fixed. With one column or none, the result is 0.
    m_fixedCols = qMin(m_fixedCols, qMax(0, m_colCount - 1));
    m_fixedRows = qMin(m_fixedRows, qMax(0, m_rowCount - 1));
    m_model->Reset();
    // Widths are applied after the reset, once the header has sections for the new column count.
    for (int c = 0; c < m_colCount; ++c) {
        setColumnWidth(c, m_colWidths[size_t(c)]);
    }
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
}

void TStringGrid::SetColCount(int count)
{
    m_colCount = qMax(0, count);
    Resize();
}

void TStringGrid::SetRowCount(int count)
{
    m_rowCount = qMax(0, count);
    Resize();
}

void TStringGrid::SetFixedCols(int count)
{
    // Bounded as in Resize; with 4 columns, a request for 9 gives 3.
    m_fixedCols = qBound(0, count, qMax(0, m_colCount - 1));
    m_model->Reset();
}

void TStringGrid::SetFixedRows(int count)
{
    m_fixedRows = qBound(0, count, qMax(0, m_rowCount - 1));
    m_model->Reset();
}

QString TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount) {
        return {};
    }
    return m_cells[size_t(row)][size_t(col)];
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    // Writes outside the grid are ignored, as reads there give an empty text.
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount) {
        return;
    }
    m_cells[size_t(row)][size_t(col)] = text;
    m_model->CellChanged(col, row);
}

int TStringGrid::ColWidths(int col) const
{
    // A column that does not exist reports the default width.
    return col >= 0 && col < m_colCount ? m_colWidths[size_t(col)] : m_defaultColWidth;
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col >= 0 && col < m_colCount) {
        m_colWidths[size_t(col)] = qMax(0, width);
        setColumnWidth(col, m_colWidths[size_t(col)]);
    }
}

void TStringGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = qMax(0, width);
    // Replaces widths set for single columns as well; Resize then passes them to the view.
    std::fill(m_colWidths.begin(), m_colWidths.end(), m_defaultColWidth);
    Resize();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    // A row height is at least 1, whereas a column width may be 0.
    m_defaultRowHeight = qMax(1, height);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
}

void TStringGrid::SetOptions(TGridOptions options)
{
    m_options = options;
    // The view has one switch for both directions, so either flag turns on all grid lines.
    setShowGrid(options.testFlag(goVertLine) || options.testFlag(goHorzLine));
}

void TStringGrid::FontChanged()
{
    setFont(m_font->ToQFont());
}

}   // namespace Bxr

#pragma once
// Prints the cells of a decision grid as a ruled table: its caption rows at the top of every
// page, its caption columns at the left of every bar. One option of the grid (cgGridLines)
// switches all lines; the cells are measured and drawn in the grid's Font (the font of its data
// cells), captions included, so that every row of a bar has one height rule.

#include "autoprint/PrintCellGrid.h"
#include "platform/core/BxrGlobal.h"
#include "platform/grids/DecisionCube.h"

#include <QPointer>

namespace Bxr {

class BXR_EXPORT TBxPrintDecisionGrid : public TBxPrintCellGrid {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxPrintDecisionGrid(TComponent* owner = nullptr);

    // The grid is a widget, not a component: it is forgotten when destroyed.
    TDecisionGrid* DecisionGrid() const { return m_grid; }
    void SetDecisionGrid(TDecisionGrid* grid) { m_grid = grid; }

protected:
    bool HasCells() const override;
    int CellColumnCount() const override { return m_grid->ColCount(); }
    int CellColumnWidth(int) const override { return m_grid->DefaultColWidth(); }
    int FixedColumnCount() const override { return m_grid->FixedCols(); }
    int FirstTitleRow() const override { return -m_grid->FixedRows(); }
    int TitleRowCount() const override { return m_grid->FixedRows(); }
    int FirstBodyRow() const override { return 0; }
    int BodyRowCount() const override { return m_grid->RowCount() - m_grid->FixedRows(); }
    QString CellText(int Column, int Row) const override { return m_grid->Cells(Column - m_grid->FixedCols(), Row); }
    const TFont* CellFont() const override { return m_grid->Font(); }
    bool VerticalLines() const override { return m_grid->Options().testFlag(cgGridLines); }
    bool HorizontalLines() const override { return m_grid->Options().testFlag(cgGridLines); }
    bool TruncateFit() const override { return true; }
    // The summaries are numbers.
    void DescribeCell(int Column, int Row, TCellComment& Cell) const override;

private:
    QPointer<TDecisionGrid> m_grid;
};

}   // namespace Bxr

/*
 * Supplies the cell check and numeric cell values for printing a decision grid.
 */
#include "autoprint/ext/PrintDecisionGrid.h"

#include "platform/component/ClassRegistry.h"

namespace Bxr {

TBxPrintDecisionGrid::TBxPrintDecisionGrid(TComponent* owner) : TBxPrintCellGrid(owner) {}

bool TBxPrintDecisionGrid::HasCells() const
{
    return m_grid && m_grid->RowCount() > 0 && m_grid->ColCount() > 0;
}

void TBxPrintDecisionGrid::DescribeCell(int Column, int Row, TCellComment& Cell) const
{
    double v = 0;
    const TDecisionCube* cube = m_grid ? m_grid->DecisionCube() : nullptr;
    // Caption rows are negative and skipped here. Cube columns start after the fixed ones: with 2
    // fixed, column 5 asks for cube column 3.
    if (cube && Row >= 0 && cube->SummaryValue(Row, Column - m_grid->FixedCols(), v)) {
        Cell.Kind = TCellComment::ckNumber;
        Cell.Raw = v;
    }
}

namespace {
const bool registered = (RegisterClass<TBxPrintDecisionGrid>(), true);
}

}   // namespace Bxr

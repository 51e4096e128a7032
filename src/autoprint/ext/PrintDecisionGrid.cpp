#include "autoprint/ext/PrintDecisionGrid.h"

#include "platform/component/ClassRegistry.h"

namespace Bxr {

TBxPrintDecisionGrid::TBxPrintDecisionGrid(TComponent* owner) : TBxPrintCellGrid(owner) {}

bool TBxPrintDecisionGrid::HasCells() const
{
    return m_grid && m_grid->RowCount() > 0 && m_grid->ColCount() > 0;
}

namespace {
const bool registered = (RegisterClass<TBxPrintDecisionGrid>(), true);
}

}   // namespace Bxr

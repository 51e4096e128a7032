/*
 * Reports cells only while the grid still exists and has rows and columns; the header's other
 * overrides dereference it unchecked.
 */
#include "autoprint/PrintStringGrid.h"

#include "platform/component/ClassRegistry.h"

namespace Bxr {

TBxPrintStringGrid::TBxPrintStringGrid(TComponent* owner) : TBxPrintCellGrid(owner) {}

bool TBxPrintStringGrid::HasCells() const
{
    return m_grid && m_grid->RowCount() > 0 && m_grid->ColCount() > 0;
}

namespace {
const bool registered = (RegisterClass<TBxPrintStringGrid>(), true);
}

}   // namespace Bxr

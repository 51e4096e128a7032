#pragma once
// Prints the cells of a string grid as a ruled table: its fixed rows as column titles on every
// page, its fixed columns at the left of every bar, its line options.

#include "autoprint/PrintCellGrid.h"
#include "platform/core/BxrGlobal.h"
#include "platform/grids/StringGrid.h"

#include <QPointer>

namespace Bxr {

class BXR_EXPORT TBxPrintStringGrid : public TBxPrintCellGrid {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxPrintStringGrid(TComponent* owner = nullptr);

    // The grid is a widget, not a component: it is forgotten when destroyed.
    TStringGrid* StringGrid() const { return m_grid; }
    void SetStringGrid(TStringGrid* grid) { m_grid = grid; }

protected:
    bool HasCells() const override;
    int CellColumnCount() const override { return m_grid->ColCount(); }
    int CellColumnWidth(int Column) const override { return m_grid->ColWidths(Column); }
    int FixedColumnCount() const override { return m_grid->FixedCols(); }
    int FirstTitleRow() const override { return 0; }
    int TitleRowCount() const override { return m_grid->FixedRows(); }
    int FirstBodyRow() const override { return m_grid->FixedRows(); }
    int BodyRowCount() const override { return m_grid->RowCount() - m_grid->FixedRows(); }
    QString CellText(int Column, int Row) const override { return m_grid->Cells(Column, Row); }
    const TFont* CellFont() const override { return m_grid->Font(); }
    bool VerticalLines() const override { return m_grid->Options().testFlag(goVertLine); }
    bool HorizontalLines() const override { return m_grid->Options().testFlag(goHorzLine); }

private:
    QPointer<TStringGrid> m_grid;
};

}   // namespace Bxr

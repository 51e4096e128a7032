#pragma once
// The printing of a grid of texts (string grid, decision grid): the grid's title rows at the
// top of every page, its fixed columns repeated on every bar, optional fitting to the paper.
// Descendants say where the grid's cells, widths and line options are.

#include "autoprint/AutoPrint.h"
#include "autoprint/ColumnInfo.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class BXR_EXPORT TBxPrintCellGrid : public TBxAutoPrint {
    Q_OBJECT
    Q_PROPERTY(int GapHorizontal READ GapHorizontal WRITE SetGapHorizontal)
    Q_PROPERTY(int GapVertical READ GapVertical WRITE SetGapVertical)
    Q_PROPERTY(bool AutoFit READ AutoFit WRITE SetAutoFit)
    Q_CLASSINFO("Default:GapHorizontal", "2")
    Q_CLASSINFO("Default:GapVertical", "2")
    Q_CLASSINFO("Default:AutoFit", "False")

public:
    explicit TBxPrintCellGrid(TComponent* owner = nullptr);

    int GapHorizontal() const { return m_gapHorizontal; }
    void SetGapHorizontal(int v) { m_gapHorizontal = v; }
    int GapVertical() const { return m_gapVertical; }
    void SetGapVertical(int v) { m_gapVertical = v; }
    bool AutoFit() const { return m_autoFit; }
    void SetAutoFit(bool v) { m_autoFit = v; }
    const QList<TColumnInfo>& Columns() const { return m_layout.Columns; }

    void PrepareReport() override;

protected:
    // The grid: whether there is one with rows and columns; its columns (index in the column
    // list), their widths and the fixed ones; its rows as the grid numbers them.
    virtual bool HasCells() const = 0;
    virtual int CellColumnCount() const = 0;
    virtual int CellColumnWidth(int Column) const = 0;
    virtual int FixedColumnCount() const = 0;
    virtual int FirstTitleRow() const = 0;
    virtual int TitleRowCount() const = 0;
    virtual int FirstBodyRow() const = 0;
    virtual int BodyRowCount() const = 0;
    virtual QString CellText(int Column, int Row) const = 0;
    virtual const TFont* CellFont() const = 0;
    virtual bool VerticalLines() const = 0;
    virtual bool HorizontalLines() const = 0;
    // Scaled widths are truncated rather than rounded.
    virtual bool TruncateFit() const { return false; }
    // What a cell holds beyond its text, for the note beside it: text unless told otherwise.
    virtual void DescribeCell(int Column, int Row, TCellComment& Cell) const;

private:
    void FillColumnInfo();
    int RowHeight(int Row);
    // Prints the grid's row Row as the table's row TableRow of Part.
    void PrintRow(int Row, int Height, TCellComment::TPart Part, int TableRow);
    int PrintHeaderGrid();

    int m_gapHorizontal = 2;
    int m_gapVertical = 2;
    bool m_autoFit = false;
    TColumnLayout m_layout;
    QList<TBarColumn> m_bar;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
    int m_barWidth = 0;
};

}   // namespace Bxr

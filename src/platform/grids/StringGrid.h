#pragma once
// The string grid: a table of texts addressed by (column, row), with fixed rows and columns at
// the top and left (shown shaded, used as titles), column widths and line options.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphics.h"

#include <QTableView>
#include <memory>

namespace Bxr {

class TStringGridModel;

enum TGridOption {
    goFixedVertLine = 0x1,
    goFixedHorzLine = 0x2,
    goVertLine = 0x4,
    goHorzLine = 0x8,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

class BXR_EXPORT TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return m_colCount; }
    void SetColCount(int count);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);   // kept below ColCount
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);   // kept below RowCount

    // Cells outside the grid read as empty; writing one is ignored.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);

    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions options);
    // The font of the cells; call FontChanged after changing it.
    TFont* Font() const { return m_font.get(); }
    void FontChanged();

private:
    friend class TStringGridModel;
    void Resize();
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    TGridOptions m_options = TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
    std::vector<std::vector<QString>> m_cells;   // [row][col]
    std::vector<int> m_colWidths;
    std::unique_ptr<TFont> m_font;
    TStringGridModel* m_model;
};

}   // namespace Bxr

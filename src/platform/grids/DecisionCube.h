#pragma once
// A small pivot over a dataset: records grouped by the values of the row and column dimensions
// (fields chosen by name), one summary (count, sum or average of a field) per cell. The
// decision grid shows it with the dimension values as caption rows and columns.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphics.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <memory>
#include <vector>

namespace Bxr {

class TDataSet;
class TDecisionGridModel;

enum TDecisionSummary { dsCount, dsSum, dsAverage };

class BXR_EXPORT TDecisionCube : public TComponent {
    Q_OBJECT
public:
    explicit TDecisionCube(TComponent* owner = nullptr);
    ~TDecisionCube() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    QStringList RowDimensions() const { return m_rowDims; }
    void SetRowDimensions(const QStringList& fieldNames);
    QStringList ColumnDimensions() const { return m_colDims; }
    void SetColumnDimensions(const QStringList& fieldNames);
    // The summed field (ignored for dsCount) and the kind of summary.
    void SetSummary(TDecisionSummary kind, const QString& fieldName = QString());
    TDecisionSummary SummaryKind() const { return m_kind; }
    QString SummaryField() const { return m_summaryField; }
    // "Count", or "Sum of amount", "Average of amount": the caption of a cube without columns.
    QString SummaryName() const;

    // Reads the dataset again; raises EDatabaseError for a dimension or summary field that the
    // dataset lacks. A closed dataset gives an empty cube.
    void Refresh();

    // The distinct dimension values, sorted; one tuple per body row and per body column.
    int RowTupleCount() const { return int(m_rowKeys.size()); }
    int ColTupleCount() const { return int(m_colKeys.size()); }
    QStringList RowTuple(int index) const { return m_rowKeys.at(size_t(index)); }
    QStringList ColTuple(int index) const { return m_colKeys.at(size_t(index)); }
    // The summary's text at (row tuple, column tuple); empty where no record falls.
    QString SummaryText(int row, int col) const;
    // The summary's value there; false where no record falls.
    bool SummaryValue(int row, int col, double& value) const;

    void Notification(TComponent* component, TOperation operation) override;

Q_SIGNALS:
    void cubeChanged();

private:
    struct Cell {
        int count = 0;
        double sum = 0;
    };
    TDataSet* m_dataSet = nullptr;
    QStringList m_rowDims;
    QStringList m_colDims;
    TDecisionSummary m_kind = dsCount;
    QString m_summaryField;
    std::vector<QStringList> m_rowKeys;
    std::vector<QStringList> m_colKeys;
    std::vector<std::vector<Cell>> m_cells;   // [row][col]
};

enum TDecisionGridOption { cgGridLines = 0x1, cgOutliner = 0x2, cgPivotable = 0x4 };
Q_DECLARE_FLAGS(TDecisionGridOptions, TDecisionGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDecisionGridOptions)

// Shows a cube. Cells are addressed with the captions at negative indices: caption rows
// -FixedRows..-1 and data rows 0..RowCount-FixedRows-1; caption columns -FixedCols..-1 and
// data columns 0..ColCount-FixedCols-1. RowCount and ColCount include the captions.
class BXR_EXPORT TDecisionGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDecisionGrid(QWidget* parent = nullptr);
    ~TDecisionGrid() override;

    TDecisionCube* DecisionCube() const { return m_cube; }
    void SetDecisionCube(TDecisionCube* cube);

    // One caption column per row dimension and one caption row per column dimension (at least
    // one of each, for the row labels and the summary's caption).
    int FixedCols() const;
    int FixedRows() const;
    int ColCount() const;
    int RowCount() const;
    QString Cells(int col, int row) const;

    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    TDecisionGridOptions Options() const { return m_options; }
    void SetOptions(TDecisionGridOptions options);
    // The font of the data cells; CaptionFont of the caption rows and columns and LabelFont of
    // the dimension names. Call FontChanged after changing one.
    TFont* Font() const { return m_font.get(); }
    TFont* CaptionFont() const { return m_captionFont.get(); }
    TFont* LabelFont() const { return m_labelFont.get(); }
    void FontChanged();

private:
    friend class TDecisionGridModel;
    void CubeChanged();
    QPointer<TDecisionCube> m_cube;
    int m_defaultColWidth = 80;
    TDecisionGridOptions m_options = TDecisionGridOptions(cgGridLines | cgOutliner | cgPivotable);
    std::unique_ptr<TFont> m_font;
    std::unique_ptr<TFont> m_captionFont;
    std::unique_ptr<TFont> m_labelFont;
    TDecisionGridModel* m_model;
};

}   // namespace Bxr

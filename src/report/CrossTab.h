#pragma once
// The cross-tab element: the records of a data set summed up in a table, one row per value of
// the row fields, one column per value of the column fields, each cell one or more aggregates
// (sum, count, average, lowest, highest) of value expressions, with a total column, a total row
// and subtotals of outer fields. It reads its data set whole when the report starts preparing
// (Source csDataSet), or takes the records of its band's period as the report walks them
// (csBand). Longer than the page, it goes on on the next pages below its column headers; wider
// than the page, on the pages of the next bars, its row headers repeated. Its cells carry what
// they stand for, so the table exports (XLSX, CSV, HTML) keep it a table.

#include "expr/CalcType.h"
#include "platform/component/Collection.h"
#include "platform/core/BxrGlobal.h"
#include "report/Controls.h"
#include "report/CrossTabCube.h"

#include <vector>

namespace Bxr {

// Text ids of the cross-tab (English base ids of the text table).
constexpr int sBxrCrossTabName = 16560;   // "CrossTab"
constexpr int sBxrCrossTabTotal = 16561;   // "Total"
constexpr int sBxrHintAddCrossTab = 16562;   // "Add a cross-tab"

/// Where a cross-tab's records come from. csDataSet: its data set, read whole when the report
/// starts preparing. csBand: the records the report walks, in its band's period as a running
/// total takes them (a group footer's cross-tab shows that group, a page footer's its page, the
/// summary's the whole report).
class BXR_EXPORT BxrCrossTabTypes {
    Q_GADGET
public:
    enum TCrossTabSource { csDataSet, csBand };
    Q_ENUM(TCrossTabSource)
};

/// A row or column field of a cross-tab: an expression whose value names the row or column
/// ("Sales.region", "COPY(Sales.month, 1, 4)"), the caption over its headers, and the display
/// format of its values.
class BXR_EXPORT TBxrCrossTabField : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
public:
    explicit TBxrCrossTabField(TCollection* collection = nullptr);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v) { m_expression = v; }
    /// Empty: the expression itself.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v) { m_caption = v; }
    QString Format() const { return m_format; }
    void SetFormat(const QString& v) { m_format = v; }
    QString ShownCaption() const { return m_caption.isEmpty() ? m_expression : m_caption; }
    void Assign(const TPersistent* source) override;

private:
    QString m_expression;
    QString m_caption;
    QString m_format;
};

/// A value of a cross-tab's cells: an expression, how it is aggregated (Aggregate: ctSum,
/// ctCount, ctAverage, ctLowest, ctHighest), its caption and its display format ("@N @ND2 @NT,").
class BXR_EXPORT TBxrCrossTabValue : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(Bxr::BxrCalcTypes::TCalcType Aggregate READ Aggregate WRITE SetAggregate)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
public:
    explicit TBxrCrossTabValue(TCollection* collection = nullptr);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v) { m_expression = v; }
    /// ctNothing is taken as ctSum: a cell always aggregates.
    TCalcType Aggregate() const { return m_aggregate; }
    void SetAggregate(TCalcType v) { m_aggregate = v == ctNothing ? ctSum : v; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v) { m_caption = v; }
    QString Format() const { return m_format; }
    void SetFormat(const QString& v) { m_format = v; }
    QString ShownCaption() const { return m_caption.isEmpty() ? m_expression : m_caption; }
    void Assign(const TPersistent* source) override;

private:
    QString m_expression;
    TCalcType m_aggregate = ctSum;
    QString m_caption;
    QString m_format;
};

class BXR_EXPORT TBxrCrossTabFields : public TCollection {
    Q_OBJECT
public:
    explicit TBxrCrossTabFields(QObject* owner = nullptr);
    TBxrCrossTabField* Add() { return static_cast<TBxrCrossTabField*>(TCollection::Add()); }
    TBxrCrossTabField* Fields(int index) const { return static_cast<TBxrCrossTabField*>(Items(index)); }
    /// Adds a field of that expression (and caption) and returns it.
    TBxrCrossTabField* Add(const QString& Expression, const QString& Caption = QString());
};

class BXR_EXPORT TBxrCrossTabValues : public TCollection {
    Q_OBJECT
public:
    explicit TBxrCrossTabValues(QObject* owner = nullptr);
    TBxrCrossTabValue* Add() { return static_cast<TBxrCrossTabValue*>(TCollection::Add()); }
    TBxrCrossTabValue* Values(int index) const { return static_cast<TBxrCrossTabValue*>(Items(index)); }
    TBxrCrossTabValue* Add(const QString& Expression, TCalcType Aggregate, const QString& Format = QString(),
                           const QString& Caption = QString());
};

/// The cross-tab element (see the top of this header).
class BXR_EXPORT TBxrCrossTab : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrCrossTabTypes::TCrossTabSource Source READ Source WRITE SetSource)
    Q_PROPERTY(QString DataSetName READ DataSetName WRITE SetDataSetName)
    Q_PROPERTY(TBxrCrossTabFields* RowFields READ RowFields WRITE SetRowFields)
    Q_PROPERTY(TBxrCrossTabFields* ColumnFields READ ColumnFields WRITE SetColumnFields)
    Q_PROPERTY(TBxrCrossTabValues* Values READ Values WRITE SetValues)
    Q_PROPERTY(bool RowTotals READ RowTotals WRITE SetRowTotals)
    Q_PROPERTY(bool ColumnTotals READ ColumnTotals WRITE SetColumnTotals)
    Q_PROPERTY(bool Subtotals READ Subtotals WRITE SetSubtotals)
    Q_PROPERTY(QString TotalCaption READ TotalCaption WRITE SetTotalCaption)
    Q_PROPERTY(TColor HeaderColor READ HeaderColor WRITE SetHeaderColor)
    Q_PROPERTY(TColor LineColor READ LineColor WRITE SetLineColor)
    Q_CLASSINFO("Default:Source", "csDataSet")
public:
    Q_INVOKABLE explicit TBxrCrossTab(TComponent* owner = nullptr);

    BxrCrossTabTypes::TCrossTabSource Source() const { return m_source; }
    void SetSource(BxrCrossTabTypes::TCrossTabSource v);
    /// With csDataSet, the data set whose records it sums up, by name; empty: the report's main
    /// data set.
    QString DataSetName() const { return m_dataSetName; }
    void SetDataSetName(const QString& v);
    TBxrCrossTabFields* RowFields() const { return m_rowFields; }
    void SetRowFields(TBxrCrossTabFields* v);
    TBxrCrossTabFields* ColumnFields() const { return m_columnFields; }
    void SetColumnFields(TBxrCrossTabFields* v);
    TBxrCrossTabValues* Values() const { return m_values; }
    void SetValues(TBxrCrossTabValues* v);
    /// A total column at the right (each row's total) and a total row at the bottom.
    bool RowTotals() const { return m_rowTotals; }
    void SetRowTotals(bool v);
    bool ColumnTotals() const { return m_columnTotals; }
    void SetColumnTotals(bool v);
    /// With two or more row (or column) fields, a total row after each value of the outer ones
    /// (a total column after each).
    bool Subtotals() const { return m_subtotals; }
    void SetSubtotals(bool v);
    /// The caption of the totals; empty: "Total" in the report's language.
    QString TotalCaption() const { return m_totalCaption; }
    void SetTotalCaption(const QString& v);
    TColor HeaderColor() const { return m_headerColor; }
    void SetHeaderColor(TColor v);
    TColor LineColor() const { return m_lineColor; }
    void SetLineColor(TColor v);

    /// Starts the cube over and, with csDataSet, reads the data set into it (the report calls it
    /// when preparing starts). A data set that is not there, an expression that does not parse
    /// or more than a million cells raise EBxrExpressionError naming the element; a record whose
    /// value fails is left out of that value and reported.
    void BuildCube();
    const TCrossTabCube& Cube() const { return m_cube; }
    /// With csBand: folds the report's current record in (the report calls it as it walks),
    /// and starts the period over; when its period ends (rtEndGroup with the group's expression
    /// in Group, rtEndPage, rtEndReport), from its band.
    void UpdateCurValue() override;
    void ResetValues();
    TResetType EffectiveReset(QString* Group = nullptr) const;

    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;

    /// After a piece was painted: moves on to the rows after it; false when none are left.
    bool NextPiece();
    /// Whether the piece last measured or painted holds the table's last row.
    bool PieceEnds() const { return m_pieceEnds; }
    /// The body rows after the piece last painted.
    int RowsAfterPiece() const { return m_grid.Valid ? std::max(0, BodyRows() - m_pieceEnd) : 0; }
    /// How many bars the table takes, from the bar it starts in (0 before it was laid out).
    int BarsNeeded() const;

private:
    // One cell of the laid-out table.
    struct TCell {
        QString Text;
        QString Group;   // header cells beside each other with the same group merge
        bool Header = false;
        bool Number = false;
        bool Centered = false;   // the captions over the data columns
        bool Bold = false;   // headers and totals
        bool Tall = false;   // a total's caption: one cell with those of its group below
        double Raw = 0;
        QString Format;
    };
    // The table laid out: header rows, body rows (the total row last), columns.
    struct TGrid {
        int HeaderRows = 0;
        int KeyColumns = 0;   // the row headers, repeated in every slice
        std::vector<std::vector<TCell>> Rows;   // [row][column], header rows first
        std::vector<int> Widths;
        int RowHeight = 0;
        std::vector<std::pair<int, int>> Slices;   // data columns [first, last) per bar
        bool Valid = false;
    };
    void Layout(TCanvas& Canvas, int Room);
    int RoomBeside(int PageRoom) const;
    void FillGrid();
    void DrawPiece(TCanvas& Canvas, const TRect& Rect, int Slice, int First, int Count);
    void DrawCell(TCanvas& Canvas, const TCell& Cell, const TRect& Box, bool Header);
    void PaintDesign(TCanvas& Canvas, const TRect& Rect);
    QString ShownTotal() const;
    int BodyRows() const { return int(m_grid.Rows.size()) - m_grid.HeaderRows; }

    // The current record's keys and values into the cube (a record whose key fails is left out).
    void FoldRecord();
    void FinishCube();

    BxrCrossTabTypes::TCrossTabSource m_source = BxrCrossTabTypes::csDataSet;
    QString m_dataSetName;
    TBxrCrossTabFields* m_rowFields;
    TBxrCrossTabFields* m_columnFields;
    TBxrCrossTabValues* m_values;
    bool m_rowTotals = true;
    bool m_columnTotals = true;
    bool m_subtotals = true;
    QString m_totalCaption;
    TColor m_headerColor = TColor(0xEEEEEE);
    TColor m_lineColor = TColor(0x808080);

    TCrossTabCube m_cube;
    bool m_cubeOpen = false;   // records folded in since the keys were last sorted
    int m_mostBars = 0;   // of every layout of this preparation
    TGrid m_grid;
    int m_nextRow = 0;   // the first body row of the piece being printed
    int m_pieceEnd = 0;
    bool m_pieceEnds = true;
};

}   // namespace Bxr

#pragma once
// Prints the records of a dataset as a ruled table, with the columns of a data grid or the
// dataset's own fields: fitted to the paper or split into bars (the first columns repeated on
// every bar), record numbers, the grid's selected rows only, and running totals at group
// breaks and at the end.

#include "autoprint/AutoPrint.h"
#include "autoprint/CellValues.h"
#include "autoprint/ColumnInfo.h"
#include "autoprint/TableCalculations.h"
#include "platform/core/BxrGlobal.h"

#include "platform/data/DataSet.h"
#include "platform/grids/DBGrid.h"

#include <QPointer>

namespace Bxr {

/// A group of the totals: the field (named like the group) whose change breaks it, and its
/// value at the current and at the following record.
struct BXR_EXPORT TBxrAGroup {
    QString Name;
    Variant Value;
    Variant NextValue;
};

/// A data set (or a data grid) printed as a ready-made table: a column per field, a header,
/// optional totals, no design needed.
class BXR_EXPORT TBxPrintData : public TBxAutoPrint {
    Q_OBJECT
public:
    enum TColumnSource { csDBGrid, csDataSet };
    Q_ENUM(TColumnSource)
    enum TPrintRecNo { rnNone, rnFirstCol, rnFirstColOnEachBar };
    Q_ENUM(TPrintRecNo)

private:
    Q_PROPERTY(int GapHorizontal READ GapHorizontal WRITE SetGapHorizontal)
    Q_PROPERTY(int GapVertical READ GapVertical WRITE SetGapVertical)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool SelectedRecord READ SelectedRecord WRITE SetSelectedRecord)
    Q_PROPERTY(TPrintRecNo PrintRecNo READ PrintRecNo WRITE SetPrintRecNo)
    Q_PROPERTY(bool AutoFit READ AutoFit WRITE SetAutoFit)
    Q_PROPERTY(TColumnSource ColumnSource READ ColumnSource WRITE SetColumnSource)
    Q_PROPERTY(bool WordWrapHeader READ WordWrapHeader WRITE SetWordWrapHeader)
    Q_PROPERTY(bool BlankIfZero READ BlankIfZero WRITE SetBlankIfZero)
    Q_CLASSINFO("Default:GapHorizontal", "2")
    Q_CLASSINFO("Default:GapVertical", "2")
    Q_CLASSINFO("Default:SelectedRecord", "False")
    Q_CLASSINFO("Default:PrintRecNo", "rnNone")
    Q_CLASSINFO("Default:AutoFit", "False")
    Q_CLASSINFO("Default:ColumnSource", "csDBGrid")
    Q_CLASSINFO("Default:WordWrapHeader", "True")
    Q_CLASSINFO("Default:BlankIfZero", "False")

public:
    Q_INVOKABLE explicit TBxPrintData(TComponent* owner = nullptr);
    ~TBxPrintData() override;

    int GapHorizontal() const { return m_gapHorizontal; }
    void SetGapHorizontal(int v) { m_gapHorizontal = v; }
    int GapVertical() const { return m_gapVertical; }
    void SetGapVertical(int v) { m_gapVertical = v; }
    /// The grid is a widget, not a component: it is forgotten when destroyed.
    TDBGrid* DBGrid() const { return m_dbGrid; }
    void SetDBGrid(TDBGrid* grid) { m_dbGrid = grid; }
    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    bool SelectedRecord() const { return m_selectedRecord; }
    void SetSelectedRecord(bool v) { m_selectedRecord = v; }
    TPrintRecNo PrintRecNo() const { return m_printRecNo; }
    void SetPrintRecNo(TPrintRecNo v) { m_printRecNo = v; }
    bool AutoFit() const { return m_autoFit; }
    void SetAutoFit(bool v) { m_autoFit = v; }
    /// Where the columns come from: the grid's columns (csDBGrid, the default) or the data set's
    /// fields (csDataSet). Without a grid, a data set given with SetDataSet prints either way.
    TColumnSource ColumnSource() const { return m_columnSource; }
    void SetColumnSource(TColumnSource v) { m_columnSource = v; }
    bool WordWrapHeader() const { return m_wordWrapHeader; }
    void SetWordWrapHeader(bool v) { m_wordWrapHeader = v; }
    bool BlankIfZero() const { return m_blankIfZero; }
    void SetBlankIfZero(bool v) { m_blankIfZero = v; }
    TBxrACalculations* Calculations() const { return m_calculations; }
    void SetCalculations(TBxrACalculations* v)
    {
        if (v) m_calculations->Assign(v);
    }

    /// The table's columns as laid out by the last preparation.
    const QList<TColumnInfo>& Columns() const { return m_layout.Columns; }
    /// The cell text of a field: empty for a zero number or date with BlankIfZero, else the
    /// field's display text.
    QString GetFieldStr(const TField* Field) const;
    /// Whether a field can print: it exists, is not binary, and with csDataSet is visible.
    bool PrintableField(const TField* Field) const;

    void PrepareReport() override;
    void NewPage(bool NewBar) override;
    void DefineProperties(TFiler& filer) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TColumnSource Source() const;
    TDataSet* WorkDataSet() const;
    void FillColumnInfo();
    int RowHeight(bool IsData);
    void PrintHeaderGrid();
    void PrintRecord(int RowHeight);
    // Draws a cell's text with the note of what it holds (Cell: part, row, kind and value).
    void DrawCell(int Column, const QString& Text, const TFont* Font, TAlignment Alignment, bool Wrap, int Height,
                  TCellComment& Cell);
    void DrawColumnLines(int Height);
    void FlushColumnLines();
    void DrawRowLine();
    void SelectFont(const TFont* Font);
    int LineHeight(const TFont* Font);
    void ReadRowTexts();

    // Groups and totals.
    void FillGroups();
    bool UpdateGroupValue(bool First);
    bool GroupChanged(const QString& Name) const;
    bool PrintsTotal(const TBxrACalculation* Calc, bool AtEnd) const;
    QString TotalText(const TBxrACalculation* Calc, int Column) const;
    int GetGroupsMaxSize(bool AtEnd);
    void PrintGroups(bool AtEnd, int RowHeight);
    void ResetGroupValue();
    void ResetPrintedValues(TResetType ResetType, const QString& GroupName);

    int m_recordCounter = 0;
    int m_gapHorizontal = 2;
    int m_gapVertical = 2;
    QPointer<TDBGrid> m_dbGrid;
    TDataSet* m_dataSet = nullptr;
    bool m_selectedRecord = false;
    TPrintRecNo m_printRecNo = rnNone;
    bool m_autoFit = false;
    TColumnSource m_columnSource = csDBGrid;
    bool m_wordWrapHeader = true;
    bool m_blankIfZero = false;
    TBxrACalculations* m_calculations;
    QList<TBxrAGroup> m_groups;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
    int m_barWidth = 0;

    // Working state of one preparation.
    TColumnLayout m_layout;
    QList<TBarColumn> m_bar;
    QList<TField*> m_fields;   // per column; null for the record number
    QList<TFieldNote> m_notes;   // per column, of its field's values
    QList<const TFont*> m_cellFonts;   // per column
    QList<const TFont*> m_titleFonts;   // per column
    QStringList m_rowTexts;   // the current record's cell texts
    int m_tableRow = 0;   // the next record or total row of the bar, for the cells' notes
    bool m_titles = true;
    bool m_colLines = true;
    bool m_rowLines = true;
    TDataSet* m_work = nullptr;
    const TFont* m_canvasFont = nullptr;
    QList<QPair<const TFont*, int>> m_lineHeights;
    int m_linesTop = -1;   // the run of rows whose column lines are still to be drawn
    int m_linesBottom = -1;
    QList<int> m_rowLineYs;   // the row lines of that run
};

using TColumnSource = TBxPrintData::TColumnSource;
using TPrintRecNo = TBxPrintData::TPrintRecNo;
constexpr TColumnSource csDBGrid = TBxPrintData::csDBGrid, csDataSet = TBxPrintData::csDataSet;
constexpr TPrintRecNo rnNone = TBxPrintData::rnNone, rnFirstCol = TBxPrintData::rnFirstCol,
                      rnFirstColOnEachBar = TBxPrintData::rnFirstColOnEachBar;

}   // namespace Bxr

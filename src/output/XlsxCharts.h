#pragma once
// The spreadsheet charts of a workbook: each chart the report marked on its pages (ChartComment.h)
// becomes a libxlsxwriter chart of the same kind, title, legend, colours and number format, over
// its values written side by side on a sheet of their own ("Chart data" in the report's language).

#include "output/ExportGrid.h"

#include <QByteArray>
#include <QList>
#include <xlsxwriter.h>

namespace Bxr {

class TXlsxCharts {
public:
    // DataSheet: the name of the values' sheet, in the report's language.
    TXlsxCharts(lxw_workbook* Book, const QList<TGridChart>& Charts, const QString& DataSheet);
    int Count() const { return int(m_charts.size()); }
    const TGridChart& At(int Index) const { return m_charts.at(Index); }
    // The sheet rows a chart covers (rows of the default height).
    static int RowsFor(const TChartComment& Chart);
    // Puts chart Index onto Sheet with its top-left corner in the cell (Row, 0), XOffset pixels
    // to the right.
    lxw_error Insert(int Index, lxw_worksheet* Sheet, lxw_row_t Row, int XOffset);
    // Adds the sheet of the values (after every other sheet); nothing without charts.
    lxw_error WriteData();

private:
    lxw_workbook* m_book;
    QList<TGridChart> m_charts;
    QByteArray m_dataSheet;
    struct TPlace {
        int Row, Column;   // of the first cell of a chart's values on the data sheet
    };
    QList<TPlace> m_place;
    struct TBlockRow {
        int Top;
        QList<int> Charts;   // their values side by side from row Top
    };
    QList<TBlockRow> m_rows;
    QList<QByteArray> m_kept;   // texts handed to the library
    const char* Keep(const QByteArray& s);
};

}   // namespace Bxr

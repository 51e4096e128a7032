/*
 * Rebuilds report charts as native workbook charts that read their values from cells of a separate
 * data sheet. The constructor assigns every chart a block of cells there; Insert creates a chart
 * whose series point at that block, and WriteData later adds the sheet and fills the same cells.
 * The two meet only through the stored places and the sheet's name, so a chart can be inserted
 * before its data sheet exists. Library failures come back as error codes, and the first one ends
 * the call.
 */
#include "output/XlsxCharts.h"

#include "output/SheetFormats.h"

#include <cmath>

namespace Bxr {

namespace {

constexpr int kRowPixels = 20;   // a row of the default height
constexpr double kChartWidth = 480, kChartHeight = 288;   // the library's chart size, pixels

// The colours passed in have red in the lowest byte, the library wants it in the highest: 0x0000FF
// becomes 0xFF0000, while green stays in the middle.
lxw_color_t SheetColour(quint32 bgr)
{
    return lxw_color_t(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

uint8_t SheetKind(TChartComment::TKind k)
{
    switch (k) {
    case TChartComment::ckBar: return LXW_CHART_COLUMN;
    case TChartComment::ckHorizontalBar: return LXW_CHART_BAR;
    case TChartComment::ckStackedBar: return LXW_CHART_COLUMN_STACKED;
    case TChartComment::ckLine: return LXW_CHART_LINE;
    case TChartComment::ckArea: return LXW_CHART_AREA;
    case TChartComment::ckPie: return LXW_CHART_PIE;
    case TChartComment::ckDoughnut: return LXW_CHART_DOUGHNUT;
    case TChartComment::ckScatter: return LXW_CHART_SCATTER;
    }
    return LXW_CHART_COLUMN;
}

bool Scatter(const TChartComment& c)
{
    return c.Kind == TChartComment::ckScatter;
}

bool Pie(const TChartComment& c)
{
    return c.Kind == TChartComment::ckPie || c.Kind == TChartComment::ckDoughnut;
}

// Columns a chart's values take: categories and a column per series, or an x and a y column
// per series of a scatter.
int ColumnsOf(const TChartComment& c)
{
    // Three series take 4 columns, or 6 in a scatter, where each series brings its own x values.
    return Scatter(c) ? 2 * int(c.Series.size()) : 1 + int(c.Series.size());
}

// Row 0 of a block the title, row 1 the series' names, the values from row 2.
constexpr int kFirstValueRow = 2;
constexpr int kMaxColumns = 16384, kMaxSheetRows = 1048576;   // of a worksheet
constexpr int kMaxSeries = 255;   // of a spreadsheet chart

}   // namespace

// Trims its own copy of the charts while placing them, so that Insert and WriteData both work from
// the shortened lists. m_place gets one entry per chart, in the same order.
TXlsxCharts::TXlsxCharts(lxw_workbook* Book, const QList<TGridChart>& Charts, const QString& DataSheet)
    : m_book(Book), m_charts(Charts), m_dataSheet(DataSheet.toUtf8())
{
    // The values' blocks side by side with a blank column between, in rows of blocks as wide as
    // a sheet (a chart per group of a long report makes thousands), each block row below the
    // tallest block of the one before.
    int column = 0;
    int top = 0;
    int tallest = 0;
    for (TGridChart& g : m_charts) {
        TChartComment& c = g.Chart;
        if (c.Series.size() > kMaxSeries) c.Series.resize(kMaxSeries);
        const int width = ColumnsOf(c) + 1;
        // Three bar series are 5 columns wide with the blank one. A block that would cross the
        // sheet's edge starts a new row of blocks; if the tallest block so far has 10 categories,
        // that is 12 + 1 = 13 rows further down.
        if (column > 0 && column + width > kMaxColumns) {
            column = 0;
            top += tallest + 1;
            tallest = 0;
        }
        // What does not fit below is left out.
        const int room = std::max(0, kMaxSheetRows - top - kFirstValueRow);
        // Only the categories are cut. WriteData counts rows by them, so longer value lists in the
        // series are not read past that point.
        if (c.Categories.size() > room) c.Categories.resize(room);
        if (m_rows.isEmpty() || m_rows.last().Top != top) m_rows.append(TBlockRow{top, {}});
        // m_place has not grown yet, so its size is this chart's index.
        m_rows.last().Charts.append(int(m_place.size()));
        m_place.append(TPlace{top, column});
        column += width;
        tallest = std::max(tallest, kFirstValueRow + int(c.Categories.size()));
    }
}

const char* TXlsxCharts::Keep(const QByteArray& s)
{
    // The bytes stay where they are when the list grows, so earlier pointers hold as long as this
    // object lives.
    m_kept.append(s);
    return m_kept.last().constData();
}

int TXlsxCharts::RowsFor(const TChartComment& Chart)
{
    // One row more than the height fills: 288 pixels are 14.4 rows, rounded up to 15, plus one
    // gives 16.
    return std::max(1, int(std::ceil(double(Chart.Box.Height()) / kRowPixels)) + 1);
}

lxw_error TXlsxCharts::Insert(int Index, lxw_worksheet* Sheet, lxw_row_t Row, int XOffset)
{
    const TChartComment& c = m_charts.at(Index).Chart;
    lxw_chart* chart = workbook_add_chart(m_book, SheetKind(c.Kind));
    if (!chart) {
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    const int first = m_place.at(Index).Column;
    const int n = int(c.Categories.size());
    // The range includes both ends: a block at row 13 with 10 categories has its values in rows 15
    // to 24. Without categories it shrinks to row 15 instead of ending before it starts.
    const lxw_row_t top = lxw_row_t(m_place.at(Index).Row + kFirstValueRow), bottom = lxw_row_t(top + std::max(0, n - 1));
    for (int s = 0; s < c.Series.size(); ++s) {
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (!series) {
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        }
        // With first at 5, the second series of a scatter has x in column 7 and y in 8; in the
        // other kinds it has categories in 5 and values in 7. WriteData uses the same arithmetic,
        // so the two must change together.
        const lxw_col_t x = lxw_col_t(Scatter(c) ? first + 2 * s : first);
        const lxw_col_t y = lxw_col_t(Scatter(c) ? first + 2 * s + 1 : first + 1 + s);
        chart_series_set_categories(series, m_dataSheet.constData(), top, x, bottom, x);
        chart_series_set_values(series, m_dataSheet.constData(), top, y, bottom, y);
        chart_series_set_name_range(series, m_dataSheet.constData(), lxw_row_t(m_place.at(Index).Row + 1), y);
        lxw_chart_line line = {};
        lxw_chart_fill fill = {};
        line.color = 0x404040;
        fill.color = SheetColour(c.Series[s].Rgb);
        if (Pie(c)) {
            // A slice each, coloured as the page draws them.
            QList<lxw_chart_fill> fills(n);
            // Each point holds the address of its fill, so the fills get their full size at once
            // and must not grow afterwards. The list of pointers ends in a null, by which the
            // library finds its length.
            QList<lxw_chart_point> points(n);
            QList<lxw_chart_point*> list;
            for (int i = 0; i < n; ++i) {
                fills[i].color = SheetColour(ChartPaletteRgb(i));
                points[i].fill = &fills[i];
                list.append(&points[i]);
            }
            list.append(nullptr);
            chart_series_set_points(series, list.data());
        } else if (c.Kind == TChartComment::ckLine) {
            line.color = fill.color;
            line.width = 2.25;
            chart_series_set_line(series, &line);
            chart_series_set_marker_fill(series, &fill);
        } else if (Scatter(c)) {
            chart_series_set_marker_type(series, LXW_CHART_MARKER_SQUARE);
            chart_series_set_marker_fill(series, &fill);
        } else {
            chart_series_set_fill(series, &fill);
            chart_series_set_line(series, &line);
        }
        if (c.DataLabels) {
            chart_series_set_labels(series);
            const QByteArray format = SheetNumberFormat(c.ValueFormat, TCellComment::ckNumber).toUtf8();
            if (format != "General") chart_series_set_labels_num_format(series, Keep(format));
        }
    }
    if (!c.Title.isEmpty()) {
        chart_title_set_name(chart, Keep(c.Title.toUtf8()));
    } else if (!Pie(c) || c.Series.size() != 1) {
        // A missing title is switched off explicitly, except on a pie or doughnut with one series,
        // which keeps the library's default.
        chart_title_off(chart);
    }
    chart_legend_set_position(chart, c.Legend == 2   ? LXW_CHART_LEGEND_NONE
                                     : c.Legend == 1 ? LXW_CHART_LEGEND_BOTTOM
                                                     : LXW_CHART_LEGEND_RIGHT);
    if (!Pie(c)) {
        const QByteArray format = SheetNumberFormat(c.ValueFormat, TCellComment::ckNumber).toUtf8();
        lxw_chart_axis* values = c.Kind == TChartComment::ckHorizontalBar ? chart->x_axis : chart->y_axis;
        if (format != "General") chart_axis_set_num_format(values, Keep(format));
        // The fixed ends the report drew with (two the wrong way round it left to the values).
        const bool both = std::isfinite(c.AxisMin) && std::isfinite(c.AxisMax);
        // An end that is not finite stays open, so 0 and NaN fix the minimum alone. Two equal or
        // reversed ends, such as 10 and 5, fix neither.
        if (!both || c.AxisMin < c.AxisMax) {
            if (std::isfinite(c.AxisMin)) chart_axis_set_min(values, c.AxisMin);
            if (std::isfinite(c.AxisMax)) chart_axis_set_max(values, c.AxisMax);
        }
    }
    lxw_chart_options options = {};
    options.x_offset = std::max(0, XOffset);
    // Scales are relative to the library's own size: a box of 960 by 144 pixels gives 2.0 and 0.5.
    // An empty box counts as one pixel, which keeps the scale above zero.
    options.x_scale = std::max(1, c.Box.Width()) / kChartWidth;
    options.y_scale = std::max(1, c.Box.Height()) / kChartHeight;
    return worksheet_insert_chart_opt(Sheet, Row, 0, chart, &options);
}

lxw_error TXlsxCharts::WriteData()
{
    if (m_charts.isEmpty()) {
        return LXW_NO_ERROR;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, m_dataSheet.constData());
    if (!sheet) {
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    lxw_format* bold = workbook_add_format(m_book);
    format_set_bold(bold);
    // Runs parallel to m_charts; a null entry means the default cell format, for charts whose
    // codes give "General".
    QList<lxw_format*> number;
    for (const TGridChart& g : m_charts) {
        const QString codes = SheetNumberFormat(g.Chart.ValueFormat, TCellComment::ckNumber);
        lxw_format* f = nullptr;
        if (codes != QLatin1String("General")) {
            f = workbook_add_format(m_book);
            format_set_num_format(f, Keep(codes.toUtf8()));
        }
        number.append(f);
    }
    // Row by row: the workbook writes rows out as the next one starts.
    for (const TBlockRow& blocks : m_rows) {
        int height = 0;
        for (int k : blocks.Charts) height = std::max(height, kFirstValueRow + int(m_charts[k].Chart.Categories.size()));
        // Each pass fills one sheet row across all blocks of this row of blocks; a shorter block
        // writes nothing below its end.
        for (int at = 0; at < height; ++at) {
            const lxw_row_t r = lxw_row_t(blocks.Top + at);
            for (int k : blocks.Charts) {
                const TChartComment& c = m_charts[k].Chart;
                const lxw_col_t first = lxw_col_t(m_place[k].Column);
                lxw_error rc = LXW_NO_ERROR;
                if (at == 0) {
                    if (!c.Title.isEmpty()) rc = worksheet_write_string(sheet, r, first, Keep(c.Title.toUtf8()), bold);
                } else if (at == 1) {
                    for (int s = 0; s < c.Series.size() && rc == LXW_NO_ERROR; ++s) {
                        const lxw_col_t y = lxw_col_t(Scatter(c) ? first + 2 * s + 1 : first + 1 + s);
                        rc = worksheet_write_string(sheet, r, y, Keep(c.Series[s].Title.toUtf8()), bold);
                    }
                } else if (at - kFirstValueRow < c.Categories.size()) {
                    const int i = at - kFirstValueRow;
                    // A scatter skips this because its first column holds the x values of its
                    // first series.
                    if (!Scatter(c)) rc = worksheet_write_string(sheet, r, first, Keep(c.Categories[i].toUtf8()), nullptr);
                    for (int s = 0; s < c.Series.size() && rc == LXW_NO_ERROR; ++s) {
                        const TChartComment::TSeries& one = c.Series[s];
                        // A value that is missing or not finite leaves its cell blank, so later
                        // values keep their rows. The rc tests stop an error from being
                        // overwritten by the next write.
                        if (Scatter(c) && i < one.X.size() && std::isfinite(one.X[i]))
                            rc = worksheet_write_number(sheet, r, lxw_col_t(first + 2 * s), one.X[i], nullptr);
                        const lxw_col_t y = lxw_col_t(Scatter(c) ? first + 2 * s + 1 : first + 1 + s);
                        if (rc == LXW_NO_ERROR && i < one.Values.size() && std::isfinite(one.Values[i]))
                            rc = worksheet_write_number(sheet, r, y, one.Values[i], number[k]);
                    }
                }
                if (rc != LXW_NO_ERROR) return rc;
            }
        }
    }
    return LXW_NO_ERROR;
}

}   // namespace Bxr

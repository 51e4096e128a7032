/*
 * Places table columns side by side and divides them into bars no wider than the paper. Fit has to
 * run first, as it changes the widths that MaxColumn, TableWidth and BarColumns add up;
 * AutoFitCoef works out its factor from the widths before the fit.
 */
#include "autoprint/ColumnInfo.h"

#include <cmath>

namespace Bxr {

int TColumnLayout::TableWidth(int FirstCol, int LastCol) const
{
    int w = 0;
    for (int i = 0; i <= LastCol && i < Count(); ++i) {
        if (Columns[i].RepeatOnBar || i >= FirstCol) {
            w += Columns[i].Width + 2 * GapHorizontal;
        }
    }
    return w;
}

int TColumnLayout::RepeatedWidth(int FirstCol, int LastCol) const
{
    int w = 0;
    for (int i = 0; i <= LastCol && i < Count(); ++i) {
        if (Columns[i].RepeatOnBar && i < FirstCol) {
            w += Columns[i].Width + 2 * GapHorizontal;
        }
    }
    return w;
}

// With boxes of 104 and a MaxWidth of 300 the sum passes the limit at the third column, so column
// 1 ends the bar. A first column too wide by itself is still returned.
int TColumnLayout::MaxColumn(int FirstCol, int MaxWidth) const
{
    int x = 0;
    for (int i = 0; i < Count(); ++i) {
        if (Columns[i].RepeatOnBar || i >= FirstCol) {
            x += Columns[i].Width + 2 * GapHorizontal;
            if (x > MaxWidth) {
                return qMax(i - 1, FirstCol);
            }
        }
    }
    return qMax(Count() - 1, FirstCol);
}

double TColumnLayout::AutoFitCoef(bool AutoFit, int P) const
{
    const int w = TableWidth(0, Count() - 1);
    return AutoFit && w > 0 ? double(P) / w : 1.0;
}

void TColumnLayout::Fit(double k, bool AutoFit, int P, bool Truncate)
{
    int x = 0;
    for (int i = 0; i + 1 < Count(); ++i) {
        TColumnInfo& c = Columns[i];
        const double w = c.Width * k;
        c.Width = Truncate ? int(w) : int(std::lround(w));
        c.Left = x + GapHorizontal;
        x += c.Width + 2 * GapHorizontal;
    }
    if (Count() >= 2) {
        TColumnInfo& last = Columns.last();
        last.Left = x + GapHorizontal;
        // Three columns of 100 with gaps of 2 and P = 624 give k = 2: two columns of 200, then the
        // last starts at 410 and gets 212. It takes up the gaps, which are not scaled, and the
        // rounding.
        if (AutoFit) {
            last.Width = qMax(0, P - last.Left - GapHorizontal);
        }
    } else if (Count() == 1) {
        Columns[0].Left = GapHorizontal;
    }
}

QList<TBarColumn> TColumnLayout::BarColumns(int FirstCol, int LastCol) const
{
    QList<TBarColumn> bar;
    int x = 0;
    for (int i = 0; i <= LastCol && i < Count(); ++i) {
        if (Columns[i].RepeatOnBar || i >= FirstCol) {
            bar.append({i, x});
            x += Columns[i].Width + 2 * GapHorizontal;
        }
    }
    return bar;
}

}   // namespace Bxr

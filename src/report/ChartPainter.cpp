/*
 * Draws a chart into a rectangle of a canvas. PaintChart clips to the rectangle and runs a
 * Painter, which lets the title and then the legend cut their strips off the area and gives what
 * remains to a pie, a scatter or a category chart. The category and scatter charts first find the
 * range of their values, have TChartAxis::Nice round it to readable steps, and then map values to
 * pixels through small lambdas. Painter methods share the canvas's pen, brush and font, so each
 * drawing step sets what it needs, and a method that changes the font puts the normal one back.
 */
#include "report/ChartPainter.h"

#include "expr/FormatCodes.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <QPoint>
#include <algorithm>
#include <cmath>


namespace Bxr {

namespace {

constexpr TColor kAxisColor = 0x404040;
constexpr TColor kGridColor = 0xD9D9D9;
constexpr TColor kOutlineColor = 0x404040;

// Brings x to 1, 2, 5 or 10 times its power of ten, to the near one when round is set, otherwise
// upwards. For 23, e is 1 and f is 2.3: rounding gives 20, going up gives 50. x must be above zero
// because of the logarithm.
double NiceNumber(double x, bool round)
{
    const double e = std::floor(std::log10(x));
    const double f = x / std::pow(10.0, e);
    double nf;
    if (round) {
        nf = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    } else {
        nf = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    }
    return nf * std::pow(10.0, e);
}

bool Pie(TChartKind k)
{
    return k == BxrChartTypes::ckPie || k == BxrChartTypes::ckDoughnut;
}

// Where the values go: the painter's state for one chart.
class Painter {
public:
    Painter(TCanvas& c, const TChartData& d, const TChartLook& look, const TFont* font)
        : m_c(c), m_d(d), m_look(look), m_font(font)
    {
        m_c.SetFont(font);
        // Measured once with the normal font; margins, gaps, swatches and tick spacing are derived
        // from it. It is also a divisor in the tick counts, hence at least 1.
        m_th = std::max(1, m_c.TextHeight(QStringLiteral("Ag")));
    }

    // The order matters: Title and Legend shrink r by what they use, and the chart gets the rest.
    void Run(TRect r)
    {
        const int pad = std::max(2, m_th / 4);
        r = TRect(r.Left + pad, r.Top + pad, r.Right - pad, r.Bottom - pad);
        if (r.Width() < 16 || r.Height() < 16) {
            return;
        }
        Title(r);
        Legend(r);
        // Asked again because a title or a legend of many rows can use up the room, even leaving a
        // negative height.
        if (r.Width() < 16 || r.Height() < 16) {
            return;
        }
        if (Pie(m_look.Kind)) {
            PieChart(r);
        } else if (m_look.Kind == BxrChartTypes::ckScatter) {
            Scatter(r);
        } else {
            Categories(r);
        }
    }

private:
    void Text(int x, int y, const QString& s)
    {
        // Fill leaves a solid brush behind, which would paint a box behind the text.
        m_c.Brush()->SetStyle(bsClear);
        m_c.TextOut(x, y, s);
    }
    // Centred on x, top at y.
    void TextCentered(int x, int y, const QString& s) { Text(x - m_c.TextWidth(s) / 2, y, s); }

    void Line(int x1, int y1, int x2, int y2, TColor colour, int width = 1)
    {
        m_c.Pen()->SetStyle(psSolid);
        m_c.Pen()->SetColor(colour);
        m_c.Pen()->SetWidth(width);
        m_c.MoveTo(x1, y1);
        m_c.LineTo(x2, y2);
    }

    void Fill(TColor colour, TColor outline)
    {
        m_c.Brush()->SetStyle(bsSolid);
        m_c.Brush()->SetColor(colour);
        m_c.Pen()->SetStyle(psSolid);
        m_c.Pen()->SetColor(outline);
        m_c.Pen()->SetWidth(1);
    }

    void Title(TRect& r)
    {
        if (m_look.Title.isEmpty()) {
            return;
        }
        TFont bold;
        // Works on a copy, since m_font belongs to the caller and is const.
        bold.Assign(m_font);
        bold.SetStyle(bold.Style() | TFont::fsBold);
        // Multiplied before dividing, as these are whole numbers: 12 becomes 14, while 6 / 5 taken
        // first would be 1 and change nothing.
        bold.SetHeight(m_font->Height() * 6 / 5);
        m_c.SetFont(&bold);
        const int h = m_c.TextHeight(m_look.Title);
        TextCentered((r.Left + r.Right) / 2, r.Top, m_look.Title);
        // The legend and the chart measure and draw with the normal font, and bold ends with this
        // method.
        m_c.SetFont(m_font);
        r.Top += h + m_th / 3;
    }

    void Swatch(int x, int y, int size, TColor colour)
    {
        Fill(colour, kOutlineColor);
        m_c.Rectangle(x, y, x + size, y + size);
    }

    void Legend(TRect& r)
    {
        if (m_look.Legend == BxrChartTypes::lgNone) {
            return;
        }
        QStringList names;
        QList<TColor> colours;
        // A pie has one entry per category, coloured by its position; PieChart picks its slice
        // colours by the same index, so the two must stay in step.
        if (Pie(m_look.Kind)) {
            names = m_d.Categories;
            for (int i = 0; i < names.size(); ++i) colours.append(ChartPaletteColor(i));
        } else {
            for (int i = 0; i < m_d.Series.size(); ++i) {
                names.append(m_d.Series[i].Title);
                colours.append(ChartSeriesColor(m_d, i));
            }
        }
        if (names.isEmpty()) {
            return;
        }
        const int sw = std::max(4, m_th * 2 / 3);
        const int gap = std::max(2, m_th / 3);
        const int line = m_th + 2;
        if (m_look.Legend == BxrChartTypes::lgRight) {
            int w = 0;
            for (const QString& n : names) w = std::max(w, m_c.TextWidth(n));
            // Long names may not take more than a third of the width; TextRect is given the
            // remaining room for them.
            w = std::min(w + sw + gap, r.Width() / 3);
            int x = r.Right - w;
            if (Pie(m_look.Kind)) {
                // A round chart and its legend side by side in the middle, not a room apart.
                const int d = std::max(0, std::min(r.Width() - w - 2 * gap, r.Height()));
                const int left = r.Left + std::max(0, (r.Width() - (d + 2 * gap + w)) / 2);
                x = left + d + 2 * gap;
                r.Left = left;
            }
            int y = r.Top + std::max(0, (r.Height() - int(names.size()) * line) / 2);
            // Entries that would run past the bottom are left out.
            for (int i = 0; i < names.size() && y + m_th <= r.Bottom; ++i, y += line) {
                Swatch(x, y + (m_th - sw) / 2, sw, colours[i]);
                m_c.Brush()->SetStyle(bsClear);
                m_c.TextRect(TRect(x + sw + gap, y, r.Right, y + line), x + sw + gap, y, names[i]);
            }
            r.Right = x - 2 * gap;
            return;
        }
        // Below: entries in rows, as many to a row as fit.
        QList<QList<int>> rows(1);
        int used = 0;
        for (int i = 0; i < names.size(); ++i) {
            const int w = sw + gap + m_c.TextWidth(names[i]) + 2 * gap;
            // An entry wider than the whole area still gets a row; testing used keeps an empty row
            // from being put before it.
            if (used > 0 && used + w > r.Width()) {
                rows.append(QList<int>());
                used = 0;
            }
            rows.last().append(i);
            used += w;
        }
        int y = r.Bottom - int(rows.size()) * line;
        // The rows are taken off the bottom before they are drawn, so the chart ends a gap above
        // them.
        r.Bottom = y - gap;
        for (const QList<int>& row : rows) {
            int width = 0;
            // Must add up the same widths as the row breaking above and the advance of x below, or
            // the rows would not be centred.
            for (int i : row) width += sw + gap + m_c.TextWidth(names[i]) + 2 * gap;
            int x = r.Left + std::max(0, (r.Width() - width) / 2);
            for (int i : row) {
                Swatch(x, y + (m_th - sw) / 2, sw, colours[i]);
                Text(x + sw + gap, y, names[i]);
                x += sw + gap + m_c.TextWidth(names[i]) + 2 * gap;
            }
            y += line;
        }
    }

    // A series' point marker: square, circle, triangle, diamond in turn, so lines tell apart
    // without colour.
    void Marker(int series, int x, int y, TColor colour)
    {
        // The shapes reach m pixels to either side of the point; the + 1 on the far sides allows
        // for rectangles and ellipses that stop short of their right and bottom edge.
        const int m = std::max(3, m_th / 4);
        Fill(colour, kOutlineColor);
        // The shapes repeat after four, so series 0 and 4 both get squares and differ by colour
        // alone.
        switch (series % 4) {
        case 0: m_c.Rectangle(x - m, y - m, x + m + 1, y + m + 1); break;
        case 1: m_c.Ellipse(x - m, y - m, x + m + 1, y + m + 1); break;
        case 2: m_c.Polygon({QPoint(x, y - m - 1), QPoint(x + m + 1, y + m), QPoint(x - m - 1, y + m)}); break;
        default:
            m_c.Polygon({QPoint(x, y - m - 1), QPoint(x + m + 1, y), QPoint(x, y + m + 1), QPoint(x - m - 1, y)});
            break;
        }
    }

    QString Label(double v) const { return ChartNumberText(v, m_look.ValueFormat); }

    // The value range of what is drawn: stacked bars their sums, bars and areas from zero.
    void ValueRange(double& lo, double& hi) const
    {
        lo = INFINITY;
        hi = -INFINITY;
        const bool stacked = m_look.Kind == BxrChartTypes::ckStackedBar;
        for (int i = 0; i < m_d.Categories.size(); ++i) {
            double pos = 0, neg = 0;
            for (const TChartData::TSeries& s : m_d.Series) {
                // A series may have fewer values than there are categories; the missing ones count
                // as NaN and are skipped.
                const double v = i < s.Values.size() ? s.Values[i] : NAN;
                if (!std::isfinite(v)) continue;
                if (stacked) {
                    (v >= 0 ? pos : neg) += v;
                } else {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            // Positive and negative values pile up separately, as in Bars: 3, -2 and 4 in one
            // category reach from -2 to 7, not to their sum of 5.
            if (stacked) {
                lo = std::min(lo, neg);
                hi = std::max(hi, pos);
            }
        }
        // lo is still infinite when no value was taken in, and an axis needs finite ends.
        if (!std::isfinite(lo)) {
            lo = 0;
            hi = 1;
        }
        // Bars and areas are drawn from zero, so zero must be in the range. A line may have an
        // axis that starts elsewhere, such as 95 to 105.
        if (m_look.Kind != BxrChartTypes::ckLine) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 0.0);
        }
    }

    bool FixedEnds() const { return std::isfinite(m_look.AxisMin) || std::isfinite(m_look.AxisMax); }

    // The value axis over [lo, hi], or between the chart's fixed ends where it has them (two
    // ends the wrong way round are left to the values; bxr check tells of them).
    TChartAxis ValueAxis(double lo, double hi, int ticks) const
    {
        double low = m_look.AxisMin, high = m_look.AxisMax;
        // Setting both to NaN makes the tests below treat the chart as having no fixed ends.
        if (std::isfinite(low) && std::isfinite(high) && low >= high) low = high = NAN;
        if (std::isfinite(low)) lo = low;
        if (std::isfinite(high)) hi = high;
        if (lo >= hi) {
            // One fixed end beyond all the values: a unit's room on the other side.
            if (std::isfinite(low)) hi = lo + std::max(1.0, std::abs(lo));
            else lo = hi - std::max(1.0, std::abs(hi));
        }
        // The format's resolution goes in so that the step is not finer than the tick texts can
        // show.
        TChartAxis axis = TChartAxis::Nice(lo, hi, ticks, ChartFormatResolution(m_look.ValueFormat));
        // Nice widens the range to whole steps, so the ends asked for are put back exactly. Ticks
        // are then counted from the fixed Min rather than from a multiple of the step.
        if (std::isfinite(low)) axis.Min = low;
        if (std::isfinite(high)) axis.Max = high;
        return axis;
    }

    // Every k-th of count labels of width up to widest fits into slots of slot pixels.
    static int LabelStep(int widest, double slot, int count)
    {
        // Without any slot width the step is the whole count, which shows the first label alone.
        if (slot <= 0) return std::max(1, count);
        // The 6 pixels keep neighbours apart: labels 50 wide in slots of 20 need 56 / 20 = 2.8
        // slots, so every third is shown.
        return std::max(1, int(std::ceil((widest + 6) / slot)));
    }

    // Works from the outside in: value range, axis and tick texts first, as their widths decide
    // where the plot begins, then grid and labels, then the values, and the axis lines last.
    void Categories(TRect r)
    {
        const bool horizontal = m_look.Kind == BxrChartTypes::ckHorizontalBar;
        const int n = int(m_d.Categories.size());
        double lo, hi;
        ValueRange(lo, hi);
        int catW = 0;
        for (const QString& s : m_d.Categories) catW = std::max(catW, m_c.TextWidth(s));
        const int gap = std::max(2, m_th / 3);

        // The value axis: ticks for the room it has.
        const int valueRoom = horizontal ? r.Width() - std::min(catW, r.Width() / 3) : r.Height() - m_th;
        // One tick for about two text heights of a vertical axis, or four of a horizontal one, and
        // between 2 and 8 of them. A room of 185 with a text height of 15 gives 185 / 30 = 6.
        const TChartAxis axis =
            ValueAxis(lo, hi, std::clamp(valueRoom / (horizontal ? std::max(m_th * 4, 1) : std::max(m_th * 2, 1)), 2, 8));
        QList<double> ticks;
        // Each tick is multiplied out from Min, so rounding errors do not add up. The half step of
        // slack keeps the last tick when it comes out a hair above Max.
        for (int k = 0; axis.Min + k * axis.Step <= axis.Max + axis.Step / 2; ++k) ticks.append(axis.Min + k * axis.Step);
        QStringList tickTexts;
        int tickW = 0;
        for (double v : ticks) {
            // Passing the step gives all ticks the same number of decimals: 0.0, 0.5, 1.0.
            tickTexts.append(ChartNumberText(v, m_look.ValueFormat, axis.Step));
            tickW = std::max(tickW, m_c.TextWidth(tickTexts.last()));
        }

        // Category labels too wide for their slot are turned by 45 degrees, as long as the
        // turned ones fit side by side; otherwise only every k-th is shown.
        bool turned = false;
        int below = m_th + gap;
        if (!horizontal && n > 0) {
            // The same width the plot gets further down, so the choice made here holds for the
            // slots really drawn.
            const double slotWidth = double(r.Width() - tickW - 2 * gap) / n;
            if (catW + 6 > slotWidth && slotWidth >= m_th) {
                turned = true;
                // A text turned by 45 degrees is (width + height) * 0.7071 tall: 100 by 16 takes
                // 82 pixels. The cap of a third of the height keeps long names from squeezing out
                // the plot.
                below = std::min(r.Height() / 3, int(std::lround(catW * 0.7071 + m_th * 0.7071))) + gap;
            }
        }
        TRect plot;
        if (horizontal) {
            // Half a tick text is left free on the right, because the last tick's text is centred
            // on the plot's edge.
            plot = TRect(r.Left + std::min(catW, r.Width() / 3) + gap, r.Top + m_th / 2,
                         r.Right - tickW / 2 - 1, r.Bottom - below);
        } else {
            plot = TRect(r.Left + tickW + gap, r.Top + m_th / 2, r.Right - gap, r.Bottom - below);
        }
        if (plot.Width() < 4 || plot.Height() < 4) {
            return;
        }
        const double span = axis.Max - axis.Min;
        // The page position of value v along the value axis.
        const auto at = [&](double v) {
            const double f = (v - axis.Min) / span;
            // Pixel rows grow downwards, so the vertical case subtracts from the bottom.
            return horizontal ? int(std::lround(plot.Left + f * plot.Width()))
                              : int(std::lround(plot.Bottom - f * plot.Height()));
        };
        // Zero, or the axis end nearest to it when zero lies outside: on an axis from 50 to 100
        // the bars grow from 50.
        const double base = std::clamp(0.0, axis.Min, axis.Max);

        // Grid lines come before the values, so bars and areas cover them.
        for (int i = 0; i < ticks.size(); ++i) {
            const int p = at(ticks[i]);
            if (horizontal) {
                if (m_look.GridLines) Line(p, plot.Top, p, plot.Bottom, kGridColor);
                TextCentered(p, plot.Bottom + gap, tickTexts[i]);
            } else {
                if (m_look.GridLines) Line(plot.Left, p, plot.Right, p, kGridColor);
                Text(plot.Left - gap - m_c.TextWidth(tickTexts[i]), p - m_th / 2, tickTexts[i]);
            }
        }

        const double slot = n > 0 ? double(horizontal ? plot.Height() : plot.Width()) / n : 0;
        // Labels beside a horizontal chart, and turned ones, take up a text height along the axis;
        // level ones take up their full width.
        const int every = LabelStep(horizontal || turned ? m_th : catW, slot, n);
        TFont turnedFont;
        if (turned) {
            turnedFont.Assign(m_font);
            // In tenths of a degree, counter-clockwise: 450 is 45 degrees.
            turnedFont.SetEscapement(450);
            m_c.SetFont(&turnedFont);
        }
        for (int i = 0; i < n; i += every) {
            const int mid = int(std::lround((horizontal ? plot.Top : plot.Left) + slot * (i + 0.5)));
            if (horizontal) {
                const QString& s = m_d.Categories[i];
                m_c.Brush()->SetStyle(bsClear);
                m_c.TextRect(TRect(r.Left, mid - m_th / 2, plot.Left - gap, mid + m_th), r.Left, mid - m_th / 2, s);
            } else if (turned) {
                // Rising to the right and ending under its slot: the corner the text turns
                // about lies down and left of the slot's middle.
                const double w = m_c.TextWidth(m_d.Categories[i]);
                // 0.7071 is the sine and cosine of 45 degrees, and 0.3536 is half of it, for half
                // the text height. A text 100 wide and 16 high starts 76 pixels left of mid and 65
                // below plot.Bottom + gap.
                Text(int(std::lround(mid - 0.7071 * w - 0.3536 * m_th)),
                     int(std::lround(plot.Bottom + gap + 0.7071 * w - 0.3536 * m_th)), m_d.Categories[i]);
            } else {
                TextCentered(mid, plot.Bottom + gap, m_d.Categories[i]);
            }
        }
        // The data labels drawn next would otherwise be turned as well.
        if (turned) m_c.SetFont(m_font);

        // Values beyond fixed axis ends stop at the plot's edge.
        m_c.SaveDC();
        // Without fixed ends the axis covers the values, and clipping would cut markers and labels
        // that stand out over the plot's edge. The + 1 takes in the last pixel row and column.
        if (FixedEnds()) m_c.IntersectClipRect(TRect(plot.Left, plot.Top, plot.Right + 1, plot.Bottom + 1));
        switch (m_look.Kind) {
        case BxrChartTypes::ckLine:
        case BxrChartTypes::ckArea: Lines(plot, slot, at, base); break;
        default: Bars(plot, slot, at, base, horizontal); break;
        }
        // Lifts the clip before the axis lines are drawn.
        m_c.RestoreDC(-1);

        // The axes over what was drawn: the category axis at zero.
        const int zero = at(base);
        if (horizontal) {
            Line(zero, plot.Top, zero, plot.Bottom + 1, kAxisColor);
            Line(plot.Left, plot.Bottom, plot.Right + 1, plot.Bottom, kAxisColor);
        } else {
            Line(plot.Left, plot.Top, plot.Left, plot.Bottom + 1, kAxisColor);
            Line(plot.Left, zero, plot.Right + 1, zero, kAxisColor);
        }
    }

    template <typename At>
    void Bars(const TRect& plot, double slot, const At& at, double base, bool horizontal)
    {
        const bool stacked = m_look.Kind == BxrChartTypes::ckStackedBar;
        const int ns = std::max<int>(1, int(m_d.Series.size()));
        // The bars take 80 percent of the slot, leaving 10 percent free on either side. A slot of
        // 50 with two series has bars 20 wide, starting at 5 and 25.
        const double group = slot * 0.8;
        const double barW = stacked ? group : group / ns;
        const int gap = std::max(2, m_th / 3);
        for (int i = 0; i < m_d.Categories.size(); ++i) {
            const double start = (horizontal ? plot.Top : plot.Left) + slot * i + slot * 0.1;
            double pos = 0, neg = 0;
            for (int s = 0; s < m_d.Series.size(); ++s) {
                const double v = i < m_d.Series[s].Values.size() ? m_d.Series[s].Values[i] : NAN;
                if (!std::isfinite(v)) continue;
                double from = base, to = v;
                if (stacked) {
                    // Positive bars pile up from zero and negative ones down from it: 3, -2 and 4
                    // are drawn as 0 to 3, 0 to -2 and 3 to 7. ValueRange has to sum the same way,
                    // or the bars would leave the axis.
                    double& run = v >= 0 ? pos : neg;
                    from = run;
                    run += v;
                    to = run;
                }
                const double a = stacked ? start : start + barW * s;
                // Both edges are rounded from the exact position, so neighbouring bars meet
                // without a gap, and a very thin bar still gets one pixel.
                const int s0 = int(std::lround(a)), s1 = std::max(s0 + 1, int(std::lround(a + barW)));
                const int v0 = at(from), v1 = at(to);
                Fill(ChartSeriesColor(m_d, s), kOutlineColor);
                if (horizontal) {
                    // v0 and v1 come in either order, as a negative bar runs the other way. The +
                    // 1 keeps a bar of value zero from having no extent.
                    m_c.Rectangle(std::min(v0, v1), s0, std::max(v0, v1) + 1, s1);
                } else {
                    m_c.Rectangle(s0, std::min(v0, v1), s1, std::max(v0, v1) + 1);
                }
                if (!m_look.DataLabels) continue;
                const QString t = Label(v);
                if (stacked) {
                    const int mid = (v0 + v1) / 2;
                    if (horizontal) TextCentered(mid, (s0 + s1) / 2 - m_th / 2, t);
                    else TextCentered((s0 + s1) / 2, mid - m_th / 2, t);
                } else if (horizontal) {
                    // The label stands beyond the bar's far end: after it for a positive value,
                    // before it for a negative one.
                    Text(v >= 0 ? v1 + gap : v1 - gap - m_c.TextWidth(t), (s0 + s1) / 2 - m_th / 2, t);
                } else {
                    TextCentered((s0 + s1) / 2, v >= 0 ? v1 - m_th - 1 : v1 + 1, t);
                }
            }
        }
    }

    template <typename At>
    void Lines(const TRect& plot, double slot, const At& at, double base)
    {
        const bool area = m_look.Kind == BxrChartTypes::ckArea;
        const int zero = at(base);
        for (int s = 0; s < m_d.Series.size(); ++s) {
            const TChartData::TSeries& one = m_d.Series[s];
            const TColor colour = ChartSeriesColor(m_d, s);
            QList<QPoint> points;
            QList<double> shown;
            // A line breaks where a value is missing; an area takes it as zero.
            const auto flush = [&] {
                if (points.isEmpty()) return;
                if (area && points.size() > 1) {
                    QList<QPoint> shape = points;
                    // Closes the shape along the base line: from the last point straight to it,
                    // back under the first point, and up.
                    shape.append(QPoint(points.last().x(), zero));
                    shape.append(QPoint(points.first().x(), zero));
                    Fill(colour, colour);
                    m_c.Polygon(shape);
                }
                if (points.size() > 1) {
                    m_c.Pen()->SetStyle(psSolid);
                    m_c.Pen()->SetColor(area ? kOutlineColor : colour);
                    m_c.Pen()->SetWidth(area ? 1 : 2);
                    m_c.Polyline(points);
                }
                // A single value between two gaps has no line, but its marker still shows it.
                if (!area) {
                    for (const QPoint& p : points) Marker(s, p.x(), p.y(), colour);
                }
                if (m_look.DataLabels) {
                    for (int k = 0; k < points.size(); ++k)
                        TextCentered(points[k].x(), points[k].y() - m_th - 3, Label(shown[k]));
                }
                points.clear();
                shown.clear();
            };
            for (int i = 0; i < m_d.Categories.size(); ++i) {
                double v = i < one.Values.size() ? one.Values[i] : NAN;
                if (!std::isfinite(v)) {
                    if (!area) {
                        flush();
                        continue;
                    }
                    // The zero is appended to shown as well, so with data labels on a missing
                    // value of an area is labelled 0.
                    v = 0;
                }
                points.append(QPoint(int(std::lround(plot.Left + slot * (i + 0.5))), at(v)));
                shown.append(v);
            }
            // The run that reaches the last category has no gap after it to draw it.
            flush();
        }
    }

    // Both axes carry numbers here. A point needs a finite X and a finite value, and the range and
    // drawing loops skip the same ones.
    void Scatter(TRect r)
    {
        double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
        for (const TChartData::TSeries& s : m_d.Series) {
            for (int i = 0; i < s.Values.size() && i < s.X.size(); ++i) {
                if (!std::isfinite(s.Values[i]) || !std::isfinite(s.X[i])) continue;
                xlo = std::min(xlo, s.X[i]);
                xhi = std::max(xhi, s.X[i]);
                ylo = std::min(ylo, s.Values[i]);
                yhi = std::max(yhi, s.Values[i]);
            }
        }
        // Still infinite when no complete point was found; the chart then shows empty axes from 0
        // to 1.
        if (!std::isfinite(xlo)) {
            xlo = ylo = 0;
            xhi = yhi = 1;
        }
        const int gap = std::max(2, m_th / 3);
        // The fixed ends apply to this axis; the x axis below comes straight from Nice.
        const TChartAxis ya = ValueAxis(ylo, yhi, std::clamp((r.Height() - m_th) / (m_th * 2), 2, 8));
        QStringList yTexts;
        int tickW = 0;
        for (int k = 0; ya.Min + k * ya.Step <= ya.Max + ya.Step / 2; ++k) {
            const double v = ya.Min + k * ya.Step;
            yTexts.append(ChartNumberText(v, m_look.ValueFormat, ya.Step));
            tickW = std::max(tickW, m_c.TextWidth(yTexts.last()));
        }
        const TRect plot(r.Left + tickW + gap, r.Top + m_th / 2, r.Right - m_th, r.Bottom - m_th - gap);
        if (plot.Width() < 4 || plot.Height() < 4) return;
        // Can wait until the plot's width is known, as that sets the number of ticks. When all
        // points share one x, Nice widens the range, so px does not divide by zero.
        const TChartAxis xa = TChartAxis::Nice(xlo, xhi, std::clamp(plot.Width() / (m_th * 5), 2, 10),
                                               ChartFormatResolution(m_look.CategoryFormat));
        const auto px = [&](double x) {
            return int(std::lround(plot.Left + (x - xa.Min) / (xa.Max - xa.Min) * plot.Width()));
        };
        const auto py = [&](double y) {
            return int(std::lround(plot.Bottom - (y - ya.Min) / (ya.Max - ya.Min) * plot.Height()));
        };
        for (int k = 0; k < yTexts.size(); ++k) {
            // Has to repeat the formula used for yTexts, so that text k lands on its own tick.
            const double v = ya.Min + k * ya.Step;
            const int y = py(v);
            if (m_look.GridLines) Line(plot.Left, y, plot.Right, y, kGridColor);
            Text(plot.Left - gap - m_c.TextWidth(yTexts[k]), y - m_th / 2, yTexts[k]);
        }
        for (int k = 0; xa.Min + k * xa.Step <= xa.Max + xa.Step / 2; ++k) {
            const double v = xa.Min + k * xa.Step;
            const int x = px(v);
            if (m_look.GridLines) Line(x, plot.Top, x, plot.Bottom, kGridColor);
            TextCentered(x, plot.Bottom + gap, ChartNumberText(v, m_look.CategoryFormat, xa.Step));
        }
        Line(plot.Left, plot.Top, plot.Left, plot.Bottom + 1, kAxisColor);
        Line(plot.Left, plot.Bottom, plot.Right + 1, plot.Bottom, kAxisColor);
        m_c.SaveDC();
        if (FixedEnds()) m_c.IntersectClipRect(TRect(plot.Left, plot.Top, plot.Right + 1, plot.Bottom + 1));
        for (int s = 0; s < m_d.Series.size(); ++s) {
            const TChartData::TSeries& one = m_d.Series[s];
            for (int i = 0; i < one.Values.size() && i < one.X.size(); ++i) {
                if (!std::isfinite(one.Values[i]) || !std::isfinite(one.X[i])) continue;
                const int x = px(one.X[i]), y = py(one.Values[i]);
                Marker(s, x, y, ChartSeriesColor(m_d, s));
                if (m_look.DataLabels) TextCentered(x, y - m_th - 3, Label(one.Values[i]));
            }
        }
        m_c.RestoreDC(-1);
    }

    void PieChart(const TRect& r)
    {
        const bool ring = m_look.Kind == BxrChartTypes::ckDoughnut;
        // A pixel is kept free all round for the outline.
        const int radius = std::max(2, std::min(r.Width(), r.Height()) / 2 - 1);
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        const int inner = ring ? radius * 11 / 20 : 0;
        // A pie shows the first series alone.
        const QList<double> values = m_d.Series.isEmpty() ? QList<double>() : m_d.Series[0].Values;
        double total = 0;
        for (double v : values) {
            // Negative and zero values have no slice, so they must not count in the total either,
            // or the slices would not close the circle.
            if (std::isfinite(v) && v > 0) total += v;
        }
        // Nothing to divide up: an empty circle is drawn, and the division by total below is
        // avoided.
        if (total <= 0) {
            m_c.Brush()->SetStyle(bsClear);
            m_c.Pen()->SetColor(kAxisColor);
            m_c.Pen()->SetWidth(1);
            m_c.Ellipse(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
            return;
        }
        // Degrees run counter-clockwise from three o'clock; the sine is subtracted because pixel
        // rows grow downwards.
        const auto point = [&](double degrees, int rad) {
            const double a = degrees * 3.14159265358979323846 / 180.0;
            return QPoint(int(std::lround(cx + rad * std::cos(a))), int(std::lround(cy - rad * std::sin(a))));
        };
        // Clockwise from twelve o'clock, arcs in steps of at most one and a half degrees.
        const auto arc = [&](double from, double to, int rad, QList<QPoint>& into) {
            // A quarter circle takes 90 / 1.5 = 60 steps and so 61 points, both ends included.
            const int steps = std::max(1, int(std::ceil(std::abs(to - from) / 1.5)));
            for (int k = 0; k <= steps; ++k) into.append(point(from + (to - from) * k / steps, rad));
        };
        double angle = 90;
        QList<QPair<double, int>> labels;   // mid angle, value index
        for (int i = 0; i < values.size(); ++i) {
            const double v = values[i];
            if (!std::isfinite(v) || v <= 0) continue;
            // Values 1 and 3 get 90 and 270 degrees: the first slice runs from 90 down to 0, the
            // second from 0 to -270, which is twelve o'clock again.
            const double sweep = 360.0 * v / total;
            QList<QPoint> shape;
            if (ring) {
                arc(angle, angle - sweep, radius, shape);
                QList<QPoint> back;
                // Runs back along the inner circle in the opposite direction, so that outer and
                // inner arc form one closed outline.
                arc(angle - sweep, angle, inner, back);
                shape += back;
            } else {
                shape.append(QPoint(cx, cy));
                arc(angle, angle - sweep, radius, shape);
            }
            // Coloured by the value's own index, not by the count of slices drawn, so a skipped
            // value does not shift the colours away from the legend.
            Fill(ChartPaletteColor(i), kOutlineColor);
            m_c.Polygon(shape);
            labels.append({angle - sweep / 2, i});
            angle -= sweep;
        }
        if (!m_look.DataLabels) return;
        // Done after all slices, since a later slice would paint over the label of an earlier one.
        for (const auto& [mid, i] : labels) {
            // Halfway between the two circles of a ring, or at 65 percent of a pie's radius: for a
            // radius of 100 that is 77 or 65.
            const QPoint p = point(mid, ring ? (radius + inner) / 2 : radius * 13 / 20);
            TextCentered(p.x(), p.y() - m_th / 2, Label(values[i]));
        }
    }

    TCanvas& m_c;
    const TChartData& m_d;
    const TChartLook& m_look;
    const TFont* m_font;
    int m_th = 12;
};

}   // namespace

// Low 3, High 87 and 6 ticks: the range 84 goes up to 100, divided by 5 steps gives 20, and the
// ends move outwards to 0 and 100.
TChartAxis TChartAxis::Nice(double Low, double High, int Ticks, double Finest)
{
    if (!std::isfinite(Low) || !std::isfinite(High)) {
        return {};
    }
    if (High < Low) std::swap(Low, High);
    if (High == Low) {
        // A single value gets room around it: 5 becomes 4.5 to 5.5, and 0 becomes 0 to 1.
        const double d = Low == 0 ? 1 : std::abs(Low) * 0.1;
        Low -= Low == 0 ? 0 : d;
        High += d;
    }
    const double range = NiceNumber(High - Low, false);
    TChartAxis a;
    // Ticks marks have one step fewer between them; the lower bound of 1 avoids a division by
    // zero.
    a.Step = NiceNumber(range / std::max(1, Ticks - 1), true);
    // The 1e-9 absorbs rounding: 0.3 / 0.1 comes out just below 3, and a bare floor would start
    // the axis at 0.2.
    a.Min = std::floor(Low / a.Step + 1e-9) * a.Step;
    a.Max = std::ceil(High / a.Step - 1e-9) * a.Step;
    if (Finest > 0 && a.Step < Finest * (1 - 1e-9)) {
        // Ticks the texts cannot tell apart would read 0, 0, 0, 1.
        a.Step = NiceNumber(Finest, false);
        a.Min = std::floor(Low / a.Step + 1e-9) * a.Step;
        a.Max = std::ceil(High / a.Step - 1e-9) * a.Step;
    }
    // Both ends can land on one multiple: with a step of 1, 1 and 1.0000000001 both give 1, and
    // the axis becomes 1 to 2.
    if (a.Max <= a.Min) a.Max = a.Min + a.Step;
    return a;
}

// Tries powers of ten from 1e-10 upwards and returns the first that changes the text of 1 when
// added to it. A format with two decimals shows 1 and 1.001 alike but not 1 and 1.01, giving 0.01.
// Zero means no limit, which is how Nice takes it.
double ChartFormatResolution(const QString& Format)
{
    if (Format.isEmpty()) return 0;
    for (int k = 10; k > -16; --k) {
        const double step = std::pow(10.0, -k);
        if (ChartNumberText(1 + step, Format, step) != ChartNumberText(1, Format, step)) return step;
    }
    return 0;
}

QString ChartNumberText(double Value, const QString& Format, double Step)
{
    if (!std::isfinite(Value)) {
        return QString();
    }
    QString plain;
    if (Step > 0) {
        // A tick that should be zero can come out as a tiny negative number and would read -0.0,
        // which the test for -0 below does not catch.
        if (std::abs(Value) < Step * 1e-9) Value = 0;
        // As many decimals as the step needs: 0.05 gives 2, 20 gives 0. The 1e-9 keeps a logarithm
        // that is a hair too large from adding one more.
        const int decimals = std::clamp(int(std::ceil(-std::log10(Step) - 1e-9)), 0, 10);
        plain = QString::number(Value, 'f', decimals);
    } else {
        plain = QString::number(Value, 'f', 6);
        // Stops once the point is gone, so 1.500000 becomes 1.5 and 100.000000 becomes 100, not 1.
        while (plain.contains(QLatin1Char('.')) && (plain.endsWith(QLatin1Char('0')) || plain.endsWith(QLatin1Char('.'))))
            plain.chop(1);
    }
    // Small negative values lose their digits and keep the sign: -0.0000001 is -0.000000 with six
    // decimals, trimmed to -0.
    if (plain == QLatin1String("-0")) plain = QStringLiteral("0");
    return Format.isEmpty() ? plain : GetTextByFormat(plain, Format);
}

// A series without a colour of its own takes the palette's by position; legend, bars, lines and
// markers ask here, so they agree.
TColor ChartSeriesColor(const TChartData& Data, int Series)
{
    const TColor own = Series >= 0 && Series < Data.Series.size() ? Data.Series[Series].Color : clNone;
    return own == clNone || own == clDefault ? ChartPaletteColor(Series) : own;
}

// Font must be given when the chart has a title, whose height is worked out from it. Painter keeps
// references to its arguments and lives for the one statement.
void PaintChart(TCanvas& Canvas, const TRect& Rect, const TChartData& Data, const TChartLook& Look, const TFont* Font)
{
    Canvas.SaveDC();
    Canvas.IntersectClipRect(Rect);
    Painter(Canvas, Data, Look, Font).Run(Rect);
    // Undoes the clip and the pen, brush and font changes. The painter's early returns come before
    // its own SaveDC, so the state restored here is the one saved above.
    Canvas.RestoreDC(-1);
}

}   // namespace Bxr

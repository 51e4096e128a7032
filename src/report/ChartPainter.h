#pragma once
// Draws a chart's values onto a canvas: title, legend, axes with nicely rounded ranges, grid
// lines and tick labels, and the series as bars, lines, areas, slices or points. Everything is
// canvas primitives (polygons, rectangles, lines, texts), so a page recording keeps vectors.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"
#include "report/Chart.h"
#include "report/ChartData.h"

#include <QString>
#include <cmath>

namespace Bxr {

class TCanvas;
class TFont;

struct BXR_EXPORT TChartLook {
    TChartKind Kind = BxrChartTypes::ckBar;
    QString Title;
    TChartLegend Legend = BxrChartTypes::lgRight;
    bool GridLines = true;
    bool DataLabels = false;
    QString ValueFormat;
    QString CategoryFormat;   // of a scatter's x axis
    // The value axis' ends; NaN: found from the values.
    double AxisMin = NAN;
    double AxisMax = NAN;
};

/// An axis range that reads: Min and Max are multiples of Step, and Step is 1, 2 or 5 times a
/// power of ten, giving about Ticks ticks over [Low, High].
struct BXR_EXPORT TChartAxis {
    double Min = 0;
    double Max = 1;
    double Step = 0.2;
    /// Finest: the smallest step the tick texts tell apart (ChartFormatResolution); a finer
    /// step is widened to it.
    static TChartAxis Nice(double Low, double High, int Ticks, double Finest = 0);
};

/// The smallest difference of values that Format's display codes print apart: 1 for "@N @ND0"
/// (0.1 and 0.2 both print "0"), 0.01 for "@N @ND2", 0 without a format.
BXR_EXPORT double ChartFormatResolution(const QString& Format);

/// A number as an axis or a data label shows it: under Format's display codes, or with as
/// many decimals as Step needs (Step 0: as many as the value has, up to six).
BXR_EXPORT QString ChartNumberText(double Value, const QString& Format, double Step = 0);

/// A series' colour: its own, or the palette's of its place.
BXR_EXPORT TColor ChartSeriesColor(const TChartData& Data, int Series);

/// Paints Data into Rect with Font for the texts (the title one step larger and bold).
BXR_EXPORT void PaintChart(TCanvas& Canvas, const TRect& Rect, const TChartData& Data, const TChartLook& Look,
                           const TFont* Font);

}   // namespace Bxr

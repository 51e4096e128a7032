// The chart element as the pages record it: the values it gathered per period (group footer,
// page footer, summary), the shapes of its series, its axis labels and legend, pie angles, its
// storage and its errors.
#include "ReportTestUtil.h"

#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/graphics/ChartComment.h"
#include "report/Chart.h"
#include "report/ChartPainter.h"
#include "report/ReportCheck.h"

#include <QTemporaryDir>
#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One chart as a page recorded it: its marked values, and the records of its drawing.
struct DrawnChart {
    TChartComment Mark;
    // Counts from zero, as ChartsOf numbers the pages, so page 1 of the report is 0 here.
    int Page = 0;
    QList<QByteArray> Records;
    // Runs in step with Escapements: ChartsOf appends to both for each text record, so index i is
    // the same text in either list. The label test relies on this.
    QStringList Texts;
    QList<int> Escapements;   // of the texts' fonts

    QList<QByteArray> OfType(quint32 type) const
    {
        QList<QByteArray> out;
        for (const QByteArray& b : Records) {
            if (RecordView(b).Type() == type) out.append(b);
        }
        return out;
    }
};

// Walks the metafile of every page and cuts out the records between a chart's opening and closing
// marks. The opening mark starts a new DrawnChart with the values it carries, and what follows
// goes to the last one in the list until the closing mark. The marks themselves are not kept as
// records. Charts come out in page order and, within a page, in the order they were drawn.
QList<DrawnChart> ChartsOf(const TBxPrintBaseComponent* c)
{
    QList<DrawnChart> out;
    for (int page = 0; page < c->Pages().size(); ++page) {
        // Set afresh for each page, so records of a page are taken up only after an opening mark
        // on that same page.
        bool inside = false;
        c->Pages()[page]->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
            bool begin = false;
            TChartComment mark;
            if (TChartComment::Decode(r, begin, &mark)) {
                inside = begin;
                if (begin) out.append({mark, page, {}, {}});
            } else if (inside) {
                out.last().Records.append(r.Bytes());
                if (r.IsText()) {
                    out.last().Texts.append(r.Text().Text);
                    // The font is read while the text record is at hand, because the handle table
                    // tells which font is current at this point of the drawing.
                    out.last().Escapements.append(h.CurrentFont().Escapement);
                }
            }
            return true;
        });
    }
    return out;
}

// The boxes of a chart's rectangle records (bars and legend swatches), as drawn.
QList<QRect> Rectangles(const DrawnChart& chart)
{
    QList<QRect> out;
    for (const QByteArray& b : chart.OfType(EMR_RECTANGLE)) {
        const TMetafileRecord r = RecordView(b);
        // The record holds type and size in its first 8 bytes, then left, top, right and bottom as
        // 32-bit numbers. They are signed, hence the casts from the unsigned read.
        const int l = qint32(r.U32(8)), t = qint32(r.U32(12)), rt = qint32(r.U32(16)), bt = qint32(r.U32(20));
        // The record's right and bottom lie one past the box, while this QRect constructor takes
        // the last pixel inside. With left 10 and right 30 the box ends at 29 and width() is 20,
        // so widths and heights below are the drawn ones.
        out.append(QRect(QPoint(l, t), QPoint(rt - 1, bt - 1)));
    }
    return out;
}

// The points of a chart's polygon or polyline records (16-bit form).
QList<QList<QPoint>> Shapes(const DrawnChart& chart, quint32 type)
{
    QList<QList<QPoint>> out;
    for (const QByteArray& b : chart.OfType(type)) {
        const TMetafileRecord r = RecordView(b);
        QList<QPoint> points;
        // The 8-byte head and the 16 bytes of bounds come first, then the number of points at 24
        // and the points from 28 on, four bytes each.
        for (quint32 i = 0; i < r.U32(24); ++i) {
            const quint32 xy = r.U32(28 + 4 * i);
            // The x is in the low half and the y in the high half. The casts to qint16 bring back
            // the sign: 0xFFFE is -2, not 65534.
            points.append(QPoint(qint16(xy & 0xFFFF), qint16(xy >> 16)));
        }
        out.append(points);
    }
    return out;
}

// Customers C1 (quantities 1, 2, 3), C2 (4, 5, 6), C3 (7, 8, 9).
struct ChartFixture : SalesFixture {
    ChartFixture() : SalesFixture(SalesRows(9, 3)) { RemovePageHeaderAndFooter(); }

    // Adds a chart of the quantity per customer to the band, creating the band if the report lacks
    // it. The tests change what they need on the returned chart before Prepare.
    TBxrChart* chart(TBandType band, TChartKind kind = BxrChartTypes::ckBar, TCalcType aggregate = ctSum)
    {
        band_(band)->SetHeight(230);
        auto* c = add<TBxrChart>(band, QString(), 10, 0, 360, 220);
        c->SetKind(kind);
        c->SetAggregate(aggregate);
        // Legend swatches are rectangles too. Without a legend, Rectangles gives just the bars or
        // square markers, and the tests can count and index them directly.
        c->SetLegend(BxrChartTypes::lgNone);
        c->AddSeries(QStringLiteral("Qty"), QStringLiteral("Orders.Qty"), QStringLiteral("Orders.Customer"));
        return c;
    }
    // The fixture starts without page header and footer, so a band is added at its first use.
    // Asking again gives the same band, which lets a test create the band before its chart.
    TBxrBand* band_(TBandType t)
    {
        if (!band(t)) report->AddBand(t);
        return band(t);
    }
};

QList<double> Values(const TChartComment& m, int series = 0)
{
    // value() gives an empty series for an index out of range, so a missing series shows up as a
    // failed comparison instead of stopping the test program.
    return m.Series.value(series).Values;
}

}   // namespace

TEST(Chart, AGroupFooterShowsItsGroupAPageFooterItsPageAndTheSummaryEverything)
{
    ChartFixture f;
    f.report->AddGroup(QStringLiteral("Orders.Customer"), true);
    f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Qty"));
    f.band_(btPageFooter);
    // One point per record in the footer (numbered within the group), the sum per customer on the page and in the summary.
    f.chart(btGroupFooter, BxrChartTypes::ckLine, ctNothing)->Series()->Series(0)->SetCategory(QString());
    f.chart(btPageFooter);
    f.chart(btReportSummary);
    // One pass fills three charts with different reach: each must collect the records of its own
    // period and start again when that period ends. A footer that kept its values would show C1
    // again beside C2 on the second page.
    f.report->Prepare();
    const QList<DrawnChart> charts = ChartsOf(f.report);

    // The charts are listed in the order ChartsOf finds them: by page, then by drawing order on
    // the page.
    struct Expected {
        int Page;
        QStringList Categories;
        QList<double> Values;
    };
    const QList<Expected> expected = {
        {0, {"1", "2", "3"}, {1, 2, 3}},   // C1's footer: its own records
        {0, {"C1"}, {6}},   // page 1's footer
        {1, {"1", "2", "3"}, {4, 5, 6}},
        {1, {"C2"}, {15}},
        {2, {"1", "2", "3"}, {7, 8, 9}},
        {2, {"C1", "C2", "C3"}, {6, 15, 24}},   // the summary: the whole report
        {2, {"C3"}, {24}},   // the last page's footer comes after the summary
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(charts.size(), expected.size());
    for (int i = 0; i < charts.size(); ++i) {
        EXPECT_EQ(charts[i].Page, expected[i].Page) << i;
        EXPECT_EQ(charts[i].Mark.Categories, expected[i].Categories) << i;
        EXPECT_EQ(Values(charts[i].Mark), expected[i].Values) << i;
    }
}

TEST(Chart, AggregatesFoldEachCategoryAsRunningTotalsDo)
{
    // For C2 with 4, 5 and 6 this means sum 15, count 3, average 5, lowest 4 and highest 6, the
    // middle value of each list.
    const QList<QPair<TCalcType, QList<double>>> cases = {
        {ctSum, {6, 15, 24}}, {ctCount, {3, 3, 3}}, {ctAverage, {2, 5, 8}}, {ctLowest, {1, 4, 7}}, {ctHighest, {3, 6, 9}}};
    for (const auto& [aggregate, values] : cases) {
        ChartFixture f;
        f.chart(btReportSummary, BxrChartTypes::ckBar, aggregate);
        f.report->Prepare();
        const QList<DrawnChart> charts = ChartsOf(f.report);
        ASSERT_EQ(charts.size(), 1);
        EXPECT_EQ(Values(charts[0].Mark), values) << int(aggregate);
    }
    // Sums and averages in decimals, as the running totals keep them: cents add up to cents.
    TChartAccumulator cents(1, ctSum);
    TChartAccumulator mean(1, ctAverage);
    // The exact sum is 51226.71 and a third of it 17075.57. The lists are compared without
    // tolerance, so a result one binary digit away, as adding plain doubles can give, would fail.
    for (double v : {0.1, 0.2, 51226.41}) {
        cents.Add(0, QStringLiteral("a"), NAN, v);
        mean.Add(0, QStringLiteral("a"), NAN, v);
    }
    EXPECT_EQ(cents.Result({}).Series[0].Values, QList<double>({51226.71}));
    EXPECT_EQ(mean.Result({}).Series[0].Values, QList<double>({17075.57}));
}

TEST(Chart, AReportPreparedTwiceShowsTheSameValues)
{
    ChartFixture f;
    f.chart(btReportSummary);
    f.report->Prepare();
    // The second run has to empty what the first one gathered. Values carried over would double
    // the sums to 12, 30 and 48, and pages carried over would show a second chart.
    f.report->Prepare();
    ASSERT_EQ(ChartsOf(f.report).size(), 1);
    EXPECT_EQ(Values(ChartsOf(f.report)[0].Mark), QList<double>({6, 15, 24}));
}

TEST(Chart, BarsStandOnZeroWithHeightsInProportionAndTheirOwnColours)
{
    struct Case {
        TChartKind Kind;
        bool Horizontal;
    };
    for (const Case& c : {Case{BxrChartTypes::ckBar, false}, Case{BxrChartTypes::ckHorizontalBar, true}}) {
        ChartFixture f;
        f.chart(btReportSummary, c.Kind);
        f.report->Prepare();
        const QList<QRect> bars = Rectangles(ChartsOf(f.report)[0]);
        ASSERT_EQ(bars.size(), 3);
        // The expected ratios are 6/6 = 1, 15/6 = 2.5 and 24/6 = 4. The tolerance leaves room for
        // bar ends rounded to whole pixels.
        for (int i = 0; i < 3; ++i) {
            const double length = c.Horizontal ? bars[i].width() : bars[i].height();
            // 6 : 15 : 24 on an axis of 0 to 30 ending where the first bar's 6 ends
            EXPECT_NEAR(length / (c.Horizontal ? bars[0].width() : bars[0].height()), (6.0 + 9 * i) / 6, 0.1) << i;
            // Lying bars share their left edge and follow one another downwards; standing ones
            // share the bottom edge and follow to the right. The first bar has no neighbour and
            // must merely start past 0.
            if (c.Horizontal) {
                EXPECT_EQ(bars[i].left(), bars[0].left());
                EXPECT_GT(bars[i].top(), i ? bars[i - 1].bottom() : 0);
            } else {
                EXPECT_EQ(bars[i].bottom(), bars[0].bottom());
                EXPECT_GT(bars[i].left(), i ? bars[i - 1].right() : 0);
            }
        }
    }
}

TEST(Chart, FixedAxisEndsSetTheScaleAndTheBarsBase)
{
    // 6 : 15 : 24 as above; heights against the automatic axis of 0 to 30.
    const auto bars = [](const QString& low, const QString& high, TChartKind kind = BxrChartTypes::ckBar) {
        // A new report for each call, so no axis end set for one case reaches the next.
        ChartFixture f;
        TBxrChart* chart = f.chart(btReportSummary, kind);
        chart->SetAxisMin(low);
        chart->SetAxisMax(high);
        f.report->Prepare();
        const DrawnChart drawn = ChartsOf(f.report)[0];
        // Kept as doubles so that the ratios taken below are not cut to whole numbers.
        QList<double> heights;
        for (const QRect& r : Rectangles(drawn)) heights << r.height();
        return qMakePair(heights, drawn);
    };
    const auto [automatic, autoDrawn] = bars(QString(), QString());
    ASSERT_EQ(automatic.size(), 3);
    const auto [upTo60, drawn60] = bars(QString(), QStringLiteral("60"));
    ASSERT_EQ(upTo60.size(), 3);
    // The bar of 24 takes 24/30 = 0.8 of the plot on the automatic axis and 24/60 = 0.4 on this
    // one.
    EXPECT_NEAR(upTo60[2] / automatic[2], 0.5, 0.05) << "twice the range, half the height";
    EXPECT_TRUE(drawn60.Texts.contains(QStringLiteral("60"))) << drawn60.Texts.join(',').toStdString();
    EXPECT_EQ(drawn60.Mark.AxisMax, 60.0) << "the recording carries the end for the spreadsheet's chart";
    // From 5: the bars stand on 5, so 6 is a sliver and 15 ten times as tall.
    const auto [from5, drawn5] = bars(QStringLiteral("5"), QStringLiteral("25"));
    ASSERT_EQ(from5.size(), 3);
    // Above the base of 5 the bars measure 15 - 5 = 10 and 6 - 5 = 1. The short one is a twentieth
    // of the axis, where one pixel of rounding shifts the ratio noticeably, hence the wide
    // tolerance.
    EXPECT_NEAR(from5[1] / from5[0], 10.0, 1.5);
    EXPECT_TRUE(drawn5.Texts.contains(QStringLiteral("5")));
    // Ends the wrong way round or no number: the values' own range.
    for (const auto& [low, high] : {qMakePair(QStringLiteral("50"), QStringLiteral("10")),
                                    qMakePair(QStringLiteral("x"), QString())}) {
        // The heights must equal the automatic ones to the pixel: 50 to 10 drops both ends, and an
        // end that is no number counts as not set.
        const auto [heights, drawn] = bars(low, high);
        EXPECT_EQ(heights, automatic) << low.toStdString() << ".." << high.toStdString();
    }
}

TEST(Chart, NegativeValuesHangFromZeroAndNoRecordsLeaveTheAxesAlone)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary, BxrChartTypes::ckBar, ctHighest);
    // The highest of each customer less 5: 3 - 5 = -2, 6 - 5 = 1 and 9 - 5 = 4. That gives one bar
    // below zero and two above.
    chart->Series()->Series(0)->SetValue(QStringLiteral("Orders.Qty - 5"));
    f.report->Prepare();
    const DrawnChart drawn = ChartsOf(f.report)[0];
    EXPECT_EQ(drawn.Mark.Series[0].Values, QList<double>({-2, 1, 4}));
    const QList<QRect> bars = Rectangles(drawn);
    ASSERT_EQ(bars.size(), 3);
    // Both edges are the last pixels inside their boxes, so being equal means that the two bars
    // share the pixel row of the zero line.
    EXPECT_EQ(bars[0].top(), bars[1].bottom());   // the zero line: one ends where the other starts
    EXPECT_NEAR(double(bars[0].height()) / bars[1].height(), 2.0, 0.1);
    EXPECT_TRUE(drawn.Texts.contains(QStringLiteral("-2"))) << drawn.Texts.join(',').toStdString();

    // Built by hand, because ChartFixture always brings its nine records. The chart must still be
    // recorded, with its marks and axis, when no value ever reached it.
    SalesFixture empty({});
    empty.RemovePageHeaderAndFooter();
    empty.report->AddBand(btReportSummary)->SetHeight(230);
    auto* none = empty.add<TBxrChart>(btReportSummary, QString(), 10, 0, 300, 200);
    none->AddSeries(QStringLiteral("Qty"), QStringLiteral("Orders.Qty"), QStringLiteral("Orders.Customer"));
    none->SetLegend(BxrChartTypes::lgNone);
    empty.report->Prepare();
    const QList<DrawnChart> charts = ChartsOf(empty.report);
    ASSERT_EQ(charts.size(), 1);
    EXPECT_TRUE(charts[0].Mark.Categories.isEmpty());
    EXPECT_TRUE(Rectangles(charts[0]).isEmpty());
    // With no values the range is 0 to 0, which the axis widens to 0 to 1. Its step is below 1, so
    // the tick texts carry a decimal and the top one reads 1.0.
    EXPECT_TRUE(charts[0].Texts.contains(QStringLiteral("1.0"))) << charts[0].Texts.join(',').toStdString();   // the axis still reads
    // Whole numbers on that axis: 0 and 1, not ten ticks that read 0, 0, ... 1.
    none->SetValueFormat(QStringLiteral("@N @NT, @ND0"));
    empty.report->Prepare();
    // The whole list can be compared because nothing else writes text here: there are no
    // categories, no title and no legend.
    EXPECT_EQ(ChartsOf(empty.report)[0].Texts, QStringList({QStringLiteral("0"), QStringLiteral("1")}));
}

TEST(Chart, StackedBarsPutEachSeriesOnTheOneBefore)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary, BxrChartTypes::ckStackedBar);
    chart->AddSeries(QStringLiteral("Double"), QStringLiteral("Orders.Qty * 2"), QStringLiteral("Orders.Customer"));
    f.report->Prepare();
    // The bars are recorded category by category: for customer i the first series is at 2 * i and
    // the second, twice as large, at 2 * i + 1.
    const QList<QRect> bars = Rectangles(ChartsOf(f.report)[0]);
    ASSERT_EQ(bars.size(), 6);
    for (int i = 0; i < 3; ++i) {
        const QRect& low = bars[2 * i];
        const QRect& high = bars[2 * i + 1];
        EXPECT_EQ(low.left(), high.left());
        EXPECT_EQ(low.right(), high.right());
        // The bottom is the upper bar's last pixel and the top the lower bar's first, so bars that
        // touch may differ by one.
        EXPECT_NEAR(high.bottom(), low.top(), 1);   // one on the other
        EXPECT_NEAR(double(high.height()) / low.height(), 2.0, 0.1);
    }
}

TEST(Chart, LinesRunThroughTheCategoriesAndTheAxisReadsInRoundSteps)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary, BxrChartTypes::ckLine);
    chart->AddSeries(QStringLiteral("Most"), QStringLiteral("Orders.Qty"), QStringLiteral("Orders.Customer"));
    f.report->Prepare();
    ASSERT_EQ(ChartsOf(f.report).size(), 1);
    const DrawnChart drawn = ChartsOf(f.report)[0];
    const QList<QList<QPoint>> lines = Shapes(drawn, EMR_POLYLINE16);
    ASSERT_EQ(lines.size(), 2);
    for (const QList<QPoint>& line : lines) {
        ASSERT_EQ(line.size(), 3);
        EXPECT_LT(line[0].x(), line[1].x());
        EXPECT_LT(line[1].x(), line[2].x());
        // The y of a metafile grows downwards, so a larger value has the smaller y.
        EXPECT_GT(line[0].y(), line[1].y());   // larger values stand higher
        EXPECT_GT(line[1].y(), line[2].y());
    }
    // Both series share one axis: the same x, the same value gives the same y.
    EXPECT_EQ(lines[0], lines[1]);
    // Ticks of 6 to 24 on a line chart: 5, 10 ... 25 or 0 ... 30, and the categories below.
    for (const char* text : {"C1", "C2", "C3", "10", "20"}) {
        // Checks 10 and 20 alone among the ticks, since they appear whichever of the two axes is
        // chosen.
        EXPECT_TRUE(drawn.Texts.contains(QString::fromLatin1(text))) << text << drawn.Texts.join(',').toStdString();
    }
}

TEST(Chart, CategoryLabelsTooWideForTheirSlotTurnOrThin)
{
    // Nine records of one point each, named by a long text: turned by 45 degrees in a wide
    // chart, every one shown; in a narrow one only some, upright.
    struct Case {
        int Width;
        bool Turned;
    };
    for (const Case& c : {Case{360, true}, Case{120, false}}) {
        ChartFixture f;
        TBxrChart* chart = f.chart(btReportSummary, BxrChartTypes::ckBar, ctNothing);
        chart->SetWidth(c.Width);
        // Each record gets a name of its own from its quantity, and with ctNothing its own point,
        // so there are nine labels to fit.
        chart->Series()->Series(0)->SetCategory(QStringLiteral("'Customer number ' + STR(Orders.Qty)"));
        f.report->Prepare();
        const DrawnChart drawn = ChartsOf(f.report)[0];
        int labels = 0;
        for (int i = 0; i < drawn.Texts.size(); ++i) {
            // Leaves out the axis numbers, which are upright in either case and would spoil both
            // the count and the angle check.
            if (!drawn.Texts[i].startsWith(QLatin1String("Customer number "))) continue;
            ++labels;
            // Escapement counts tenths of a degree, so 450 is the 45 degree turn and 0 is upright.
            EXPECT_EQ(drawn.Escapements[i], c.Turned ? 450 : 0) << drawn.Texts[i].toStdString();
        }
        if (c.Turned) {
            EXPECT_EQ(labels, 9);
        } else {
            EXPECT_GE(labels, 1);
            EXPECT_LT(labels, 9);
        }
    }
}

TEST(Chart, NiceRangesEndOnRoundSteps)
{
    struct Case {
        double Low, High;
        int Ticks;
        double Min, Max, Step;
        // Zero sets no limit on the step. Rows that leave this last value out get it.
        double Finest = 0;   // what the tick texts tell apart
    };
    const QList<Case> cases = {
        {0, 95, 6, 0, 100, 20},   {0, 24, 4, 0, 40, 20},       {-12, 37, 6, -20, 40, 10},
        {0.3, 0.87, 5, 0.2, 1.0, 0.2}, {5, 5, 5, 4.4, 5.6, 0.2}, {0, 0, 5, 0, 1, 0.2},
        {1200, 1950, 4, 1000, 2000, 500},
        // Whole-number texts ("@N @ND0"): no ticks a tenth apart that would all read "0".
        {0, 0, 5, 0, 1, 1, 1}, {0, 0.4, 5, 0, 1, 1, 1}, {0, 3, 8, 0, 3, 1, 1}, {-0.5, 2.5, 8, -1, 3, 1, 1},
        {0, 95, 6, 0, 100, 20, 1}, {0, 0.07, 8, 0, 0.07, 0.01, 0.01},
    };
    for (const Case& c : cases) {
        // Both ends move outwards to multiples of the step: -12 to 37 in steps of 10 becomes -20
        // to 40. A range of no width is opened on both sides, 5 to 5 becoming 4.4 to 5.6, except
        // that 0 to 0 becomes 0 to 1.
        const TChartAxis a = TChartAxis::Nice(c.Low, c.High, c.Ticks, c.Finest);
        EXPECT_NEAR(a.Min, c.Min, 1e-9) << c.Low << ".." << c.High;
        EXPECT_NEAR(a.Max, c.Max, 1e-9) << c.Low << ".." << c.High;
        EXPECT_NEAR(a.Step, c.Step, 1e-9) << c.Low << ".." << c.High;
    }
    // Tick texts take the step's decimals, or the display format codes.
    EXPECT_EQ(ChartNumberText(0.30000000000000004, QString(), 0.1), QStringLiteral("0.3"));
    // A tick meant to be zero can come out as a tiny negative rest of the arithmetic; its text
    // must not show a minus sign.
    EXPECT_EQ(ChartNumberText(-1e-17, QString(), 0.1), QStringLiteral("0.0"));
    EXPECT_EQ(ChartNumberText(2500, QStringLiteral("@N @NT, @ND0"), 500), QStringLiteral("2,500"));
    // The resolution is the smallest difference the format can show: 1 without decimals, 0.01 with
    // two. An empty format gives 0, the value that leaves Nice free in its step.
    EXPECT_DOUBLE_EQ(ChartFormatResolution(QStringLiteral("@N @NT, @ND0")), 1);
    EXPECT_DOUBLE_EQ(ChartFormatResolution(QStringLiteral("@N @ND2 @NT, ")), 0.01);
    EXPECT_DOUBLE_EQ(ChartFormatResolution(QString()), 0);
}

TEST(Chart, PieSlicesTurnClockwiseInProportionAndMakeAWholeTurn)
{
    for (const TChartKind kind : {BxrChartTypes::ckPie, BxrChartTypes::ckDoughnut}) {
        ChartFixture f;
        TBxrChart* chart = f.chart(btReportSummary, kind);
        chart->SetLegend(BxrChartTypes::lgRight);
        chart->SetDataLabels(true);
        f.report->Prepare();
        const DrawnChart drawn = ChartsOf(f.report)[0];
        // The legend is on here, but its swatches are rectangles, so the polygons are the slices
        // alone.
        const QList<QList<QPoint>> slices = Shapes(drawn, EMR_POLYGON16);
        ASSERT_EQ(slices.size(), 3);
        // The centre: a pie's slices start there; a ring's centre is the middle of its bounds.
        QRect all;
        // Uniting with the empty starting rectangle yields the other one, so the first slice needs
        // no special case.
        for (const QList<QPoint>& s : slices) all |= QPolygon(s).boundingRect();
        const QPointF centre = kind == BxrChartTypes::ckPie ? QPointF(slices[0][0]) : QRectF(all).center();
        // The y is negated because it grows downwards. Angles then run anticlockwise from three
        // o'clock, and twelve o'clock is 90.
        const auto angle = [&](QPoint p) { return qRadiansToDegrees(std::atan2(-(p.y() - centre.y()), p.x() - centre.x())); };
        // The values add up to 45, so the slices take 48, 120 and 192 degrees.
        const QList<double> expected = {360.0 * 6 / 45, 360.0 * 15 / 45, 360.0 * 24 / 45};
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            const QList<QPoint>& s = slices[i];
            // A pie slice is the centre followed by its arc, so the arc runs from point 1 to the
            // last. A ring slice has one arc in the first half of its points, so that arc ends at
            // size / 2 - 1.
            const QPoint from = kind == BxrChartTypes::ckPie ? s[1] : s[0];
            const QPoint to = kind == BxrChartTypes::ckPie ? s.last() : s[s.size() / 2 - 1];
            // Going clockwise lowers the angle, so the start comes first in the difference. atan2
            // jumps from -180 to 180, and a slice across that jump comes out negative: the third
            // runs from -78 to 90, which is -168, and a whole turn more makes it 192.
            double sweep = angle(from) - angle(to);   // clockwise
            while (sweep <= 0) sweep += 360;
            EXPECT_NEAR(sweep, expected[i], 1.5) << i;
            total += sweep;
        }
        EXPECT_NEAR(total, 360, 2);
        EXPECT_NEAR(angle(kind == BxrChartTypes::ckPie ? slices[0][1] : slices[0][0]), 90, 1);   // from twelve
        // Legend entries name the slices; data labels show the values.
        for (const char* text : {"C1", "C2", "C3", "6", "15", "24"})
            EXPECT_TRUE(drawn.Texts.contains(QString::fromLatin1(text))) << text;
    }
}

TEST(Chart, ALegendNamesTheSeriesWithTheirColours)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary);
    chart->SetLegend(BxrChartTypes::lgBottom);
    chart->SetTitle(QStringLiteral("Quantities"));
    chart->Series()->Series(0)->SetColor(clRed);
    chart->AddSeries(QStringLiteral("Twice"), QStringLiteral("Orders.Qty * 2"), QStringLiteral("Orders.Customer"));
    f.report->Prepare();
    const DrawnChart drawn = ChartsOf(f.report)[0];
    // The title is drawn before the axis and legend texts, so it leads the list.
    EXPECT_EQ(drawn.Texts.first(), QStringLiteral("Quantities"));
    EXPECT_TRUE(drawn.Texts.contains(QStringLiteral("Qty")));
    EXPECT_TRUE(drawn.Texts.contains(QStringLiteral("Twice")));
    ASSERT_EQ(drawn.Mark.Series.size(), 2);
    EXPECT_EQ(drawn.Mark.Series[0].Rgb, quint32(ColorToRGB(clRed)));
    // The palette goes by the position of the series: the second one takes entry 1 although the
    // first has a colour of its own and uses none.
    EXPECT_EQ(drawn.Mark.Series[1].Rgb, quint32(ColorToRGB(ChartPaletteColor(1))));
    // Two swatches (drawn first) below six bars.
    const QList<QRect> boxes = Rectangles(drawn);
    // Two series of three customers make six bars, and each series adds a swatch.
    ASSERT_EQ(boxes.size(), 8);
    for (int i = 2; i < 8; ++i) EXPECT_GT(boxes[0].top(), boxes[i].bottom()) << i;
}

TEST(Chart, ThePaletteStepsApartInGrey)
{
    QList<double> greys;
    for (int i = 0; i < 8; ++i) {
        const int c = ColorToRGB(ChartPaletteColor(i));
        // The usual weights for brightness, with red in the lowest byte of the colour, then green,
        // then blue.
        greys.append(0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF));
    }
    for (int i = 0; i < 8; ++i) {
        // Compares all pairs, not just neighbours, since any two of the eight colours can meet in
        // one chart. The distance is on a scale of 0 to 255.
        for (int j = i + 1; j < 8; ++j) EXPECT_GT(std::abs(greys[i] - greys[j]), 12) << i << " " << j;
    }
}

TEST(Chart, ScatterPlacesEachRecordAtItsXAndY)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary, BxrChartTypes::ckScatter, ctNothing);
    // In a scatter chart the category expression supplies the x, and it must be a number.
    chart->Series()->Series(0)->SetCategory(QStringLiteral("Orders.Qty"));
    chart->Series()->Series(0)->SetValue(QStringLiteral("Orders.Qty * Orders.Qty"));
    f.report->Prepare();
    const DrawnChart drawn = ChartsOf(f.report)[0];
    EXPECT_EQ(drawn.Mark.Series[0].X, QList<double>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const QList<QRect> marks = Rectangles(drawn);   // the first series' markers are squares
    ASSERT_EQ(marks.size(), 9);
    for (int i = 1; i < 9; ++i) {
        // The x values are one apart, so the markers keep the distance of the first two, give or
        // take a pixel of rounding.
        EXPECT_NEAR(marks[i].center().x() - marks[i - 1].center().x(), marks[1].center().x() - marks[0].center().x(), 1);
        EXPECT_LT(marks[i].center().y(), marks[i - 1].center().y());
    }
}

TEST(Chart, AValueThatDoesNotParseStopsPreparingAndCheckNamesIt)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary);
    chart->SetDisplayName(QStringLiteral("Sales"));
    // Two different mistakes: this expression breaks off after the operator, while the one below
    // is well formed but names a field that does not exist.
    chart->Series()->Series(0)->SetValue(QStringLiteral("Orders.Qty +"));
    chart->AddSeries(QStringLiteral("Typo"), QStringLiteral("Orders.Qtty"), QString());
    try {
        f.report->Prepare();
        FAIL() << "prepared";
    } catch (const EBxrExpressionError& e) {
        // The error has to carry the element's display name, or the user could not tell which
        // chart is meant.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("Sales"))) << e.what();
    }
    QStringList problems;
    // Preparing ends at an error, whereas the check goes through the whole report and must list
    // both series.
    for (const TReportProblem& p : CheckReport(f.report, &f.report->DataSources())) problems << p.Text();
    const QString all = problems.join('\n');
    EXPECT_TRUE(all.contains(QLatin1String("element 'Sales' (band 'ReportSummary'): series 'Qty' value: "))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("series 'Typo' value: "))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Qtty"))) << all.toStdString();
}

TEST(Chart, CheckTellsThatAPieDrawsItsFirstSeriesOnly)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary);
    chart->SetDisplayName(QStringLiteral("Share"));
    // Keeps just the warning under test, so other findings of the check do not matter. An empty
    // text means that it was not given.
    const auto told = [&] {
        QStringList problems;
        for (const TReportProblem& p : CheckReport(f.report, &f.report->DataSources())) problems << p.Text();
        return problems.filter(QStringLiteral("first series only")).join('\n');
    };
    chart->SetKind(BxrChartTypes::ckPie);
    EXPECT_EQ(told(), QString()) << "one series: nothing to tell";
    chart->AddSeries(QStringLiteral("Second"), QStringLiteral("Orders.Qty"), QString());
    // A series without a title is named in the warning by its position counted from one, hence the
    // 3 in the text.
    chart->AddSeries(QString(), QStringLiteral("Orders.Qty"), QString());
    EXPECT_EQ(told(), QStringLiteral("warning: element 'Share' (band 'ReportSummary'): a pie or doughnut shows its "
                                     "first series only; series 'Second', 3 are not drawn"));
    chart->SetKind(BxrChartTypes::ckDoughnut);
    EXPECT_FALSE(told().isEmpty());
    chart->SetKind(BxrChartTypes::ckBar);
    EXPECT_EQ(told(), QString()) << "bars draw every series";
}

TEST(Chart, CheckTellsOfAxisEndsThatAreNoNumbersOrTheWrongWayRound)
{
    struct Case {
        // An empty Told stands for ends that must pass without a warning.
        QString Low, High, Told;
    };
    const QList<Case> cases = {
        {QStringLiteral("0"), QStringLiteral("2.5"), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("1,5"), QString(), QStringLiteral("AxisMin '1,5' is no number (a point for decimals)")},
        {QString(), QStringLiteral("lots"), QStringLiteral("AxisMax 'lots' is no number")},
        {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("AxisMin 10 is not below AxisMax 10")},
    };
    for (const Case& c : cases) {
        ChartFixture f;
        TBxrChart* chart = f.chart(btReportSummary);
        chart->SetAxisMin(c.Low);
        chart->SetAxisMax(c.High);
        QStringList problems;
        for (const TReportProblem& p : CheckReport(f.report, &f.report->DataSources())) problems << p.Text();
        const QString told = problems.filter(QStringLiteral("Axis")).join('\n');
        if (c.Told.isEmpty()) EXPECT_EQ(told, QString()) << c.Low.toStdString() << ".." << c.High.toStdString();
        else EXPECT_TRUE(told.startsWith(QStringLiteral("warning: ")) && told.contains(c.Told)) << told.toStdString();
    }
}

TEST(Chart, IsStoredWithItsSeriesAndReadBack)
{
    ChartFixture f;
    TBxrChart* chart = f.chart(btReportSummary, BxrChartTypes::ckDoughnut, ctAverage);
    chart->SetTitle(QStringLiteral("Average"));
    chart->SetPeriod(BxrChartTypes::cpGroup);
    chart->SetResetGroup(QStringLiteral("Orders.Customer"));
    chart->SetValueFormat(QStringLiteral("@N @ND1"));
    chart->SetDataLabels(true);
    chart->Series()->Series(0)->SetColor(clTeal);
    chart->AddSeries(QStringLiteral("Second"), QStringLiteral("Orders.Qty * 2"), QString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("c.bxr"));
    f.report->SaveReport(file);
    // The report as text before loading, kept to compare with the text of the loaded one at the
    // end.
    const QString text = ObjectBinaryToText(ComponentToStream(f.report));
    EXPECT_TRUE(text.contains(QLatin1String("object TBxrChart"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Kind = ckDoughnut")));

    TComponent owner;
    auto* loaded = new TBxReport(&owner);
    loaded->LoadReport(file);
    // Stays null if the file brought back no chart, which the assertion after the loops catches
    // before the pointer is used.
    TBxrChart* l = nullptr;
    for (TBxrBand* b : loaded->Bands()) {
        for (TBxrControl* e : b->Elements()) {
            if (auto* c = qobject_cast<TBxrChart*>(e)) l = c;
        }
    }
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Kind(), BxrChartTypes::ckDoughnut);
    EXPECT_EQ(l->Aggregate(), ctAverage);
    EXPECT_EQ(l->Period(), BxrChartTypes::cpGroup);
    EXPECT_EQ(l->ResetGroup(), QStringLiteral("Orders.Customer"));
    EXPECT_EQ(l->Title(), QStringLiteral("Average"));
    EXPECT_EQ(l->ValueFormat(), QStringLiteral("@N @ND1"));
    EXPECT_TRUE(l->DataLabels());
    EXPECT_EQ(l->Legend(), BxrChartTypes::lgNone);
    ASSERT_EQ(l->Series()->Count(), 2);
    EXPECT_EQ(l->Series()->Series(0)->Value(), QStringLiteral("Orders.Qty"));
    EXPECT_EQ(l->Series()->Series(0)->Category(), QStringLiteral("Orders.Customer"));
    EXPECT_EQ(l->Series()->Series(0)->Color(), clTeal);
    EXPECT_EQ(l->Series()->Series(1)->Title(), QStringLiteral("Second"));
    // No colour was set for this series, and that must survive as clNone: a palette colour written
    // in its place would fix it for good.
    EXPECT_EQ(l->Series()->Series(1)->Color(), clNone);
    const QString again = ObjectBinaryToText(ComponentToStream(loaded));
    const qsizetype from = text.indexOf(QLatin1String("object TBxrChart"));
    // Compares up to 900 characters from the start of the chart's object, so a property the checks
    // above do not name is caught as well if it falls within that stretch.
    EXPECT_EQ(again.mid(again.indexOf(QLatin1String("object TBxrChart")), 900), text.mid(from, 900));
}

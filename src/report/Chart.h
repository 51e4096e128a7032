#pragma once
// The chart element: one or more series, each a value expression over a category expression,
// drawn as bars (vertical, horizontal, stacked), lines, areas, a pie or doughnut, or a scatter of
// points. While the report is prepared the chart takes each record as its band's values do and
// folds the values per category (sum, count, average, lowest, highest), or keeps one point per
// record; it starts over with its period, so a chart in a group footer shows that group, in a
// page footer its page and in the summary the whole report. Drawing goes through the canvas
// (ChartPainter.h): vectors in every recording, pixels where the canvas paints.

#include "expr/CalcType.h"
#include "platform/component/Collection.h"
#include "platform/core/BxrGlobal.h"
#include "report/ChartData.h"
#include "report/Controls.h"

#include <memory>

namespace Bxr {

class TDataSet;

class BXR_EXPORT BxrChartTypes {
    Q_GADGET
public:
    enum TChartKind { ckBar, ckHorizontalBar, ckStackedBar, ckLine, ckArea, ckPie, ckDoughnut, ckScatter };
    Q_ENUM(TChartKind)
    // When the values start over. cpBand follows the band: a group footer's chart shows its
    // group, a page or column footer's its page, any other band's everything so far.
    enum TChartPeriod { cpBand, cpReport, cpPage, cpGroup };
    Q_ENUM(TChartPeriod)
    enum TChartLegend { lgRight, lgBottom, lgNone };
    Q_ENUM(TChartLegend)
};
using TChartKind = BxrChartTypes::TChartKind;
using TChartPeriod = BxrChartTypes::TChartPeriod;
using TChartLegend = BxrChartTypes::TChartLegend;

/// One series of a chart: Value is the expression of its values, Category of the category (or,
/// in a scatter, of the x value) each value belongs to; Title names it in the legend. Color
/// clNone takes the palette's colour of its place.
class BXR_EXPORT TBxrChartSeries : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Category READ Category WRITE SetCategory)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default:Color", "clNone")
public:
    explicit TBxrChartSeries(TCollection* collection = nullptr);

    QString Title() const { return m_title; }
    void SetTitle(const QString& v) { m_title = v; }
    QString Value() const { return m_value; }
    void SetValue(const QString& v) { m_value = v; }
    QString Category() const { return m_category; }
    void SetCategory(const QString& v) { m_category = v; }
    TColor Color() const { return m_color; }
    void SetColor(TColor v) { m_color = v; }
    void Assign(const TPersistent* source) override;

private:
    QString m_title;
    QString m_value;
    QString m_category;
    TColor m_color = clNone;
};

class BXR_EXPORT TBxrChartSeriesList : public TCollection {
    Q_OBJECT
public:
    explicit TBxrChartSeriesList(QObject* owner = nullptr);
    TBxrChartSeries* Add() { return static_cast<TBxrChartSeries*>(TCollection::Add()); }
    TBxrChartSeries* Series(int index) const { return static_cast<TBxrChartSeries*>(Items(index)); }
};

/// A chart over the report's records (see the file comment). Aggregate ctNothing keeps one
/// point per record; any other folds the values of one category. ValueFormat and
/// CategoryFormat are display format codes ("@N @ND2 @NT, ") of the value axis and data
/// labels, and of the category texts.
class BXR_EXPORT TBxrChart : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrChartTypes::TChartKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(TBxrChartSeriesList* Series READ Series WRITE SetSeries)
    Q_PROPERTY(Bxr::BxrCalcTypes::TCalcType Aggregate READ Aggregate WRITE SetAggregate)
    Q_PROPERTY(Bxr::BxrChartTypes::TChartPeriod Period READ Period WRITE SetPeriod)
    Q_PROPERTY(QString ResetGroup READ ResetGroup WRITE SetResetGroup)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(Bxr::BxrChartTypes::TChartLegend Legend READ Legend WRITE SetLegend)
    Q_PROPERTY(bool GridLines READ GridLines WRITE SetGridLines)
    Q_PROPERTY(bool DataLabels READ DataLabels WRITE SetDataLabels)
    Q_PROPERTY(QString ValueFormat READ ValueFormat WRITE SetValueFormat)
    Q_PROPERTY(QString CategoryFormat READ CategoryFormat WRITE SetCategoryFormat)
    Q_PROPERTY(QString AxisMin READ AxisMin WRITE SetAxisMin)
    Q_PROPERTY(QString AxisMax READ AxisMax WRITE SetAxisMax)
    Q_CLASSINFO("Default:Kind", "ckBar")
    Q_CLASSINFO("Default:Aggregate", "ctSum")
    Q_CLASSINFO("Default:Period", "cpBand")
    Q_CLASSINFO("Default:Legend", "lgRight")
    Q_CLASSINFO("Default:GridLines", "True")
    Q_CLASSINFO("Default:DataLabels", "False")
public:
    Q_INVOKABLE explicit TBxrChart(TComponent* owner = nullptr);
    ~TBxrChart() override;

    TChartKind Kind() const { return m_kind; }
    void SetKind(TChartKind v);
    TBxrChartSeriesList* Series() const { return m_series; }
    void SetSeries(TBxrChartSeriesList* v);
    TCalcType Aggregate() const { return m_aggregate; }
    void SetAggregate(TCalcType v) { m_aggregate = v; }
    TChartPeriod Period() const { return m_period; }
    void SetPeriod(TChartPeriod v) { m_period = v; }
    /// The group of cpGroup, by its expression as the group header's is written.
    QString ResetGroup() const { return m_resetGroup; }
    void SetResetGroup(const QString& v) { m_resetGroup = v; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& v);
    TChartLegend Legend() const { return m_legend; }
    void SetLegend(TChartLegend v);
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool v);
    bool DataLabels() const { return m_dataLabels; }
    void SetDataLabels(bool v);
    QString ValueFormat() const { return m_valueFormat; }
    void SetValueFormat(const QString& v);
    QString CategoryFormat() const { return m_categoryFormat; }
    void SetCategoryFormat(const QString& v);
    /// The value axis' ends, numbers with a point for decimals ("0", "2.5"); empty: found from
    /// the values. Values beyond them are cut off at the plot's edge.
    QString AxisMin() const { return m_axisMin; }
    void SetAxisMin(const QString& v);
    QString AxisMax() const { return m_axisMax; }
    void SetAxisMax(const QString& v);
    /// AxisMin / AxisMax as numbers: NaN when empty or not a number (Ok false for the latter).
    static double AxisValue(const QString& Text, bool* Ok = nullptr);

    /// Adds a series (the convenience of code and tests).
    TBxrChartSeries* AddSeries(const QString& Title, const QString& Value, const QString& Category);

    /// Folds the current record of the report's data into the period's values (the report
    /// calls it as it walks the records). A value or category that fails to evaluate is told
    /// through the report and leaves the record out; one that does not parse raises
    /// EBxrExpressionError naming the element.
    void UpdateCurValue() override;
    /// Starts the period over.
    void ResetValues();
    /// When the values start over, with the band taken into account (cpBand resolved), and for
    /// rtEndGroup the group's expression.
    TResetType EffectiveReset(QString* Group = nullptr) const;

    /// What the chart would show now: the period's values while the report is prepared.
    TChartData CurrentData() const;
    /// The chart over the first MaxRecords records of DataSet, or of the report's own data set
    /// when null (the designer's live sample); the data set is left on its first record. Bad
    /// expressions give no points, never an error.
    TChartData DataOver(TDataSet* DataSet, int MaxRecords = 500) const;
    /// Made-up values in the chart's shape, for the design surface.
    TChartData SampleData() const;

    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;
    /// Draws Data into Rect (no frame, no background): what Draw paints inside the frame.
    void DrawData(TCanvas& Canvas, const TRect& Rect, const TChartData& Data) const;

private:
    struct Collector;
    TChartKind m_kind = BxrChartTypes::ckBar;
    TBxrChartSeriesList* m_series;
    TCalcType m_aggregate = ctSum;
    TChartPeriod m_period = BxrChartTypes::cpBand;
    QString m_resetGroup;
    QString m_title;
    TChartLegend m_legend = BxrChartTypes::lgRight;
    bool m_gridLines = true;
    bool m_dataLabels = false;
    QString m_valueFormat;
    QString m_categoryFormat;
    QString m_axisMin;
    QString m_axisMax;
    std::unique_ptr<Collector> m_collector;
};

}   // namespace Bxr

/*
 * Folds a report's records into chart values, series by series, and paints them. During
 * preparation UpdateCurValue evaluates each series on the current record and adds the result to
 * the collector, ResetValues empties it for a new period, and Draw paints what it holds at that
 * moment. Outside preparation Draw shows made-up values instead. DataOver walks a data set with an
 * accumulator of its own, so it leaves the collector untouched. The collector belongs to one
 * series count and one aggregate, and a change of either discards what was gathered.
 */
#include "report/Chart.h"

#include "expr/ExprParser.h"
#include "expr/FormatCodes.h"
#include "platform/core/SetIfChanged.h"
#include "platform/data/DataSet.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChartComment.h"
#include "platform/graphics/Graphics.h"
#include "report/Band.h"
#include "report/ChartPainter.h"
#include "report/Report.h"
#include "report/ReportTexts.h"
#include "resources/TextTable.h"

#include <cmath>
#include <limits>

namespace Bxr {

// ---- series ---------------------------------------------------------------------------------

TBxrChartSeries::TBxrChartSeries(TCollection* collection) : TCollectionItem(collection) {}

void TBxrChartSeries::Assign(const TPersistent* source)
{
    // The cast gives null for a null source or one of another class, and the base class then deals
    // with it.
    if (const auto* s = qobject_cast<const TBxrChartSeries*>(source)) {
        m_title = s->m_title;
        m_value = s->m_value;
        m_category = s->m_category;
        m_color = s->m_color;
        return;
    }
    TCollectionItem::Assign(source);
}

TBxrChartSeriesList::TBxrChartSeriesList(QObject* owner) : TCollection(TCollection::ItemClass<TBxrChartSeries>(), owner)
{
}

// ---- what a chart gathers while the report is prepared ----------------------------------------

struct TBxrChart::Collector {
    TChartAccumulator Values{0, ctSum};
    // No real count equals -1, so the first call of For builds the accumulator even for a chart
    // without series.
    int SeriesCount = -1;   // the shape Values was made for
    TCalcType Aggregate = ctSum;
    // Records taken since the last reset. The number serves as x, and as the category when nothing
    // is folded, for a series without a category expression.
    qint64 Records = 0;

    TChartAccumulator& For(int series, TCalcType aggregate)
    {
        // Values gathered for another shape cannot be carried over. Going from two series to three
        // in mid-period starts again with no values, and the next record is number 1.
        if (series != SeriesCount || aggregate != Aggregate) {
            Values = TChartAccumulator(series, aggregate);
            SeriesCount = series;
            Aggregate = aggregate;
            Records = 0;
        }
        return Values;
    }
};

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A value as a number: a number or date-time as it is, a text that reads as one, else NaN.
double NumberOf(const Variant& v)
{
    // Null and empty values count as missing, not as 0.
    if (v.isNullOrEmpty()) return kNone;
    if (v.isNumeric() || v.type() == VarType::DateTime) return v.toDouble();
    bool ok = false;
    // QString reads numbers in the C locale: " 12.5 " gives 12.5, while "12,5" and "n/a" give NaN.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : kNone;
}

// The value of Expression on the current record; a failure goes to Error (the value is Null).
// A text that does not parse raises EDatabaseError.
Variant Evaluate(const TDataSetList* dataSets, const QString& expression, const TGetVariableEvent& resolver,
                 QString& error)
{
    Variant value;
    // Callers reuse one error text for several evaluations, so an earlier failure must not be
    // taken for this one.
    error.clear();
    // ctNothing with Null for the earlier values asks for this record's value alone; the folding
    // is left to the accumulator.
    GetCalculatedValue(dataSets, expression, QString(), ctNothing, Variant(), Variant(), resolver, nullptr, &error,
                       &value);
    return value;
}

}   // namespace

// ---- the element ----------------------------------------------------------------------------

TBxrChart::TBxrChart(TComponent* owner)
    : TBxrControl(owner), m_series(new TBxrChartSeriesList(this)), m_collector(std::make_unique<Collector>())
{
    SetBounds(Left(), Top(), 320, 200);
    // The default name is given only when the element already stands on a band.
    if (Band()) {
        SetDisplayName(GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrChartName));
    }
}

// Defined here because unique_ptr needs the complete Collector to delete it, and the header only
// declares that type.
TBxrChart::~TBxrChart() = default;

void TBxrChart::SetKind(TChartKind v)
{
    // The range check relies on ckBar being the first kind and ckScatter the last; a kind added
    // after ckScatter is refused until this bound moves.
    if (v != m_kind && v >= BxrChartTypes::ckBar && v <= BxrChartTypes::ckScatter) {
        m_kind = v;
        Repaint();
    }
}
void TBxrChart::SetSeries(TBxrChartSeriesList* v)
{
    // The chart keeps its own list object and takes over the contents of v. Null and the chart's
    // own list change nothing.
    if (v && v != m_series) {
        m_series->Assign(v);
        Repaint();
    }
}
void TBxrChart::SetAxisMin(const QString& v)
{
    // Trimmed before the comparison, so " 10 " over a stored "10" does not repaint. The text is
    // not checked here; AxisValue does that when it is read.
    if (SetIfChanged(m_axisMin, v.trimmed())) Repaint();
}
void TBxrChart::SetAxisMax(const QString& v)
{
    if (SetIfChanged(m_axisMax, v.trimmed())) Repaint();
}
double TBxrChart::AxisValue(const QString& Text, bool* Ok)
{
    const QString t = Text.trimmed();
    bool ok = true;
    double v = NAN;
    if (!t.isEmpty()) {
        v = t.toDouble(&ok);   // C locale: a point for decimals, as stored
        if (!ok || !std::isfinite(v)) {
            ok = false;
            v = NAN;
        }
    }
    if (Ok) *Ok = ok;
    return v;
}
void TBxrChart::SetTitle(const QString& v)
{
    if (SetIfChanged(m_title, v)) Repaint();
}
void TBxrChart::SetLegend(TChartLegend v)
{
    if (v != m_legend) {
        m_legend = v;
        Repaint();
    }
}
void TBxrChart::SetGridLines(bool v)
{
    if (v != m_gridLines) {
        m_gridLines = v;
        Repaint();
    }
}
void TBxrChart::SetDataLabels(bool v)
{
    if (v != m_dataLabels) {
        m_dataLabels = v;
        Repaint();
    }
}
void TBxrChart::SetValueFormat(const QString& v)
{
    if (SetIfChanged(m_valueFormat, v)) Repaint();
}
void TBxrChart::SetCategoryFormat(const QString& v)
{
    if (SetIfChanged(m_categoryFormat, v)) Repaint();
}

TBxrChartSeries* TBxrChart::AddSeries(const QString& Title, const QString& Value, const QString& Category)
{
    TBxrChartSeries* s = m_series->Add();
    s->SetTitle(Title);
    s->SetValue(Value);
    s->SetCategory(Category);
    // The setters of a series do not repaint the chart, so one repaint follows once all three
    // texts are in place.
    Repaint();
    return s;
}

TResetType TBxrChart::EffectiveReset(QString* Group) const
{
    switch (m_period) {
    case BxrChartTypes::cpReport: return rtEndReport;
    case BxrChartTypes::cpPage: return rtEndPage;
    case BxrChartTypes::cpGroup:
        // For a report or page period Group is left as the caller had it, so it is to be read only
        // when the result is rtEndGroup.
        if (Group) *Group = m_resetGroup;
        return rtEndGroup;
    case BxrChartTypes::cpBand: break;
    }
    return ResetOfBand(Band(), Group);
}

void TBxrChart::ResetValues()
{
    // The accumulator keeps its shape, so For goes on using it. Numbering restarts too: the first
    // record of the new period is 1 again.
    m_collector->Values.Clear();
    m_collector->Records = 0;
}

void TBxrChart::UpdateCurValue()
{
    TBxReport* report = Report();
    // Past the last record there is no current one to take.
    if (!report || !report->DataSet() || report->DataSet()->Eof()) {
        return;
    }
    TChartAccumulator& into = m_collector->For(m_series->Count(), m_aggregate);
    // Counted once per record, before the series loop, so all series share the same number. A
    // record that fails still uses its number up: if the second of three fails, the points are 1
    // and 3.
    const qint64 record = ++m_collector->Records;
    const TDataSetList* dataSets = &report->DataSources();
    for (int i = 0; i < m_series->Count(); ++i) {
        const TBxrChartSeries* s = m_series->Series(i);
        QString error;
        QString category;
        double x = double(record);
        Variant value;
        try {
            if (!s->Category().trimmed().isEmpty()) {
                const Variant c = Evaluate(dataSets, s->Category(), report->VariableResolver(), error);
                if (!error.isEmpty()) {
                    report->ReportEvaluationError({PlaceName(this), PlaceName(Band()), QStringLiteral("category: ") + error});
                    // Skips this series only; the others still take the record.
                    continue;
                }
                // The text is formatted for display, but x comes from the raw value, so a date
                // keeps its numeric place in a scatter however it is written.
                category = GetTextByFormat(GetValueStr(c, m_categoryFormat), m_categoryFormat);
                x = NumberOf(c);
            } else {
                // Without a category expression, unfolded records each get their own category "1",
                // "2" and so on, while folded ones all fall into one category named after the
                // series.
                category = m_aggregate == ctNothing ? QString::number(record) : s->Title();
            }
            // Comes after the category, so a category that fails is told even for a series without
            // a value expression.
            if (s->Value().trimmed().isEmpty()) {
                continue;
            }
            value = Evaluate(dataSets, s->Value(), report->VariableResolver(), error);
        } catch (const EDatabaseError& e) {
            // Unlike a failed evaluation, this ends the loop: series before this one have already
            // taken the record, later ones have not.
            throw EBxrExpressionError(TBxrEvaluationError{PlaceName(this), PlaceName(Band()), e.message()}.Text());
        }
        if (!error.isEmpty()) {
            report->ReportEvaluationError({PlaceName(this), PlaceName(Band()), error});
            continue;
        }
        // A value that is not a number is passed on as NaN, not left out here.
        into.Add(i, category, x, NumberOf(value));
    }
}

TChartData TBxrChart::CurrentData() const
{
    QList<TChartData::TSeries> series;
    // Titles and colours are read at the time of asking, so changing them does not disturb the
    // values gathered.
    for (int i = 0; i < m_series->Count(); ++i) {
        series.append({m_series->Series(i)->Title(), m_series->Series(i)->Color(), {}, {}});
    }
    // Holds before the first record, and after a change of series or aggregate that no record has
    // followed yet. The series then come back with their titles and colours but no points.
    if (m_collector->SeriesCount != m_series->Count() || m_collector->Aggregate != m_aggregate) {
        TChartData empty;
        empty.Series = series;
        return empty;
    }
    return m_collector->Values.Result(series);
}

TChartData TBxrChart::DataOver(TDataSet* DataSet, int MaxRecords) const
{
    TBxReport* report = Report();
    TDataSet* data = DataSet ? DataSet : report ? report->DataSet() : nullptr;
    QList<TChartData::TSeries> series;
    for (int i = 0; i < m_series->Count(); ++i) {
        series.append({m_series->Series(i)->Title(), m_series->Series(i)->Color(), {}, {}});
    }
    // A local accumulator, so a sample can be taken without touching the period's values.
    TChartAccumulator values(m_series->Count(), m_aggregate);
    if (!data || !data->Active()) {
        return values.Result(series);
    }
    TDataSetList dataSets;
    if (report) dataSets = report->DataSources();
    // Expressions look fields up through this list, so a data set the report does not hold is
    // added, in front. The list is a local copy and the report's own stays as it is.
    if (!dataSets.contains(data)) dataSets.prepend(data);
    const TGetVariableEvent resolver = report ? report->VariableResolver() : TGetVariableEvent();
    try {
        data->First();
        // Stops at MaxRecords or at the end of the data, whichever comes first; a MaxRecords of 0
        // reads nothing.
        for (int record = 1; record <= MaxRecords && !data->Eof(); ++record, data->Next()) {
            for (int i = 0; i < m_series->Count(); ++i) {
                const TBxrChartSeries* s = m_series->Series(i);
                // a series that does not parse gives nothing; the others go on over every record
                try {
                    QString error;
                    QString category = m_aggregate == ctNothing ? QString::number(record) : s->Title();
                    double x = record;
                    if (!s->Category().trimmed().isEmpty()) {
                        const Variant c = Evaluate(&dataSets, s->Category(), resolver, error);
                        // Skipped without a word, where UpdateCurValue would tell the report.
                        if (!error.isEmpty()) continue;
                        category = GetTextByFormat(GetValueStr(c, m_categoryFormat), m_categoryFormat);
                        x = NumberOf(c);
                    }
                    if (s->Value().trimmed().isEmpty()) continue;
                    const Variant v = Evaluate(&dataSets, s->Value(), resolver, error);
                    if (error.isEmpty()) values.Add(i, category, x, NumberOf(v));
                } catch (const std::exception&) {
                    continue;
                }
            }
        }
        data->First();
    } catch (const std::exception&) {
        // a sample of what parses: the dialog tells what does not
        data->First();
    }
    // If the walk itself was broken off, the records added before that still count.
    return values.Result(series);
}

TChartData TBxrChart::SampleData() const
{
    static constexpr double shape[] = {4, 7, 3, 6, 5, 8};
    TChartData d;
    const bool pie = m_kind == BxrChartTypes::ckPie || m_kind == BxrChartTypes::ckDoughnut;
    // Pies and doughnuts get categories A to D, the other kinds A to E.
    const int n = pie ? 4 : 5;
    for (int i = 0; i < n; ++i) d.Categories.append(QString(QChar(u'A' + i)));
    // A chart without series still gets one, untitled, so there is something to draw.
    const int count = std::max(1, m_series->Count());
    for (int s = 0; s < count; ++s) {
        TChartData::TSeries one;
        if (s < m_series->Count()) {
            one.Title = m_series->Series(s)->Title();
            one.Color = m_series->Series(s)->Color();
        }
        for (int i = 0; i < n; ++i) {
            // Each series starts two places further on in the shape and wraps round: the first
            // reads 4, 7, 3, 6, 5 and the second 3, 6, 5, 8, 4.
            one.Values.append(shape[(i + 2 * s) % 6]);
            // Each series is shifted by half a unit, so the first has x 1, 2, 3 and the second
            // 1.5, 2.5, 3.5.
            one.X.append(i + 1 + 0.5 * s);
        }
        d.Series.append(one);
    }
    return d;
}

void TBxrChart::DrawData(TCanvas& Canvas, const TRect& Rect, const TChartData& Data) const
{
    TChartLook look;
    look.Kind = m_kind;
    look.Title = m_title;
    look.Legend = m_legend;
    look.GridLines = m_gridLines;
    look.DataLabels = m_dataLabels;
    look.ValueFormat = m_valueFormat;
    look.CategoryFormat = m_categoryFormat;
    // A text that is no number arrives as NaN, just as an empty one does; the painter is not told
    // which it was.
    look.AxisMin = AxisValue(m_axisMin);
    look.AxisMax = AxisValue(m_axisMax);
    PaintChart(Canvas, Rect, Data, look, Font());
}

int TBxrChart::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    const int result = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
    // Measuring needs only the base class's result, so nothing is gathered or painted.
    if (Flags & BXR_MEASURE) {
        return result;
    }
    const bool preparing = ReportPreparing();
    const TChartData data = preparing ? CurrentData() : SampleData();
    if (preparing) {
        // The values beside the drawing, for the exports that build charts of their own.
        TChartComment mark;
        // Cast by number, so both enums must list their kinds in the same order; a kind inserted
        // into one has to go into the other as well.
        mark.Kind = TChartComment::TKind(m_kind);
        mark.Box = Rect;
        mark.Title = m_title;
        mark.ValueFormat = m_valueFormat;
        mark.Legend = quint8(m_legend);
        mark.DataLabels = m_dataLabels;
        mark.AxisMin = AxisValue(m_axisMin);
        mark.AxisMax = AxisValue(m_axisMax);
        mark.Categories = data.Categories;
        for (int i = 0; i < data.Series.size(); ++i) {
            const TChartData::TSeries& s = data.Series[i];
            // The colour goes in as plain RGB, looked up by the series' place in the data rather
            // than copied from its Color.
            mark.Series.append({s.Title, quint32(ColorToRGB(ChartSeriesColor(data, i))), s.Values, s.X});
        }
        // Must come before the drawing, with the end mark after it: the pair encloses exactly the
        // output that shows these values.
        Canvas.Comment(mark.Encode());
    }
    DrawData(Canvas, Rect, data);
    if (preparing) {
        Canvas.Comment(TChartComment::End());
    }
    return result;
}

}   // namespace Bxr

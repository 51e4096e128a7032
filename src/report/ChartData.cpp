/*
 * Gathers chart values record by record and lays them out as a table of series by category. Add
 * either appends a point of its own (ctNothing) or looks up the category's running fold and
 * updates it; ValueOf turns a fold into the number the aggregate asks for. Keys and Folded run in
 * parallel, so entry i of one belongs to entry i of the other, and Index maps a category text to
 * that i. Result merges the categories of the series into one list and leaves NaN where a series
 * has no entry.
 */
#include "report/ChartData.h"

#include "platform/graphics/ChartComment.h"

#include <QString>

#include <cmath>
#include <limits>

namespace Bxr {

namespace {

// A sum as the running totals keep theirs: to 15 significant digits, so that 0.1 + 0.2 is 0.3
// and a column of cents adds up to whole cents (double's binary tail would show in the values
// the XLSX export writes: 51226.51000000001).
double Decimal(double v)
{
    if (!std::isfinite(v) || v == 0) return v;
    return QString::number(v, 'g', 15).toDouble();
}

}   // namespace

TColor ChartPaletteColor(int Index)
{
    return TColor(ChartPaletteRgb(Index));
}

TChartAccumulator::TChartAccumulator(int SeriesCount, TCalcType Aggregate)
    : m_aggregate(Aggregate), m_series(qMax(0, SeriesCount))
{
}

void TChartAccumulator::Add(int Series, const QString& Category, double X, double Value)
{
    // A series number out of range is dropped silently; the list never grows after construction.
    if (Series < 0 || Series >= m_series.size()) {
        return;
    }
    TOne& s = m_series[Series];
    const bool isNull = std::isnan(Value);
    // Index stays empty here, so two records with the same category text remain two points.
    if (m_aggregate == ctNothing) {
        TFolded f;
        f.Sum = f.Low = f.High = isNull ? 0 : Value;
        f.Values = isNull ? 0 : 1;
        f.Records = 1;
        f.X = X;
        s.Keys.append(Category);
        s.Folded.append(f);
        return;
    }
    auto at = s.Index.constFind(Category);
    int i = 0;
    if (at == s.Index.constEnd()) {
        i = int(s.Keys.size());
        s.Index.insert(Category, i);
        s.Keys.append(Category);
        TFolded f;
        // A folded category keeps the X of its first record; later ones are not looked at.
        f.X = X;
        s.Folded.append(f);
    } else {
        i = *at;
    }
    // Taken after the append above, which may move the list's storage and would leave an earlier
    // reference dangling.
    TFolded& f = s.Folded[i];
    // Counted before the Null test: for 3, Null and 5, Records is 3 but Values is 2, so the
    // average is 4.
    ++f.Records;
    if (isNull) {
        return;
    }
    // The first value replaces the initial 0, which would otherwise be the lowest of 5 and 7.
    f.Low = f.Values == 0 ? Value : std::min(f.Low, Value);
    f.High = f.Values == 0 ? Value : std::max(f.High, Value);
    f.Sum = Decimal(f.Sum + Value);
    ++f.Values;
}

void TChartAccumulator::Clear()
{
    for (TOne& s : m_series) {
        s = TOne();
    }
}

bool TChartAccumulator::IsEmpty() const
{
    for (const TOne& s : m_series) {
        if (!s.Keys.isEmpty()) {
            return false;
        }
    }
    return true;
}

double TChartAccumulator::ValueOf(const TFolded& f) const
{
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    switch (m_aggregate) {
    case ctCount: return double(f.Records);
    case ctAverage: return f.Values ? Decimal(f.Sum / double(f.Values)) : none;
    case ctLowest: return f.Values ? f.Low : none;
    case ctHighest: return f.Values ? f.High : none;
    case ctNothing: return f.Values ? f.Sum : none;
    // A category with nothing but Nulls sums to 0, while average, lowest and highest give NaN.
    case ctSum: return f.Sum;
    }
    return f.Sum;
}

TChartData TChartAccumulator::Result(QList<TChartData::TSeries> Series) const
{
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    TChartData out;
    // Missing titles and colours are padded with defaults; surplus entries are ignored by the loop
    // below.
    while (Series.size() < m_series.size()) {
        Series.append(TChartData::TSeries());
    }
    // The categories: one per point with ctNothing (the longest series' count, named by the
    // first series that has the point), else each category text in the order it first came.
    QHash<QString, int> index;
    if (m_aggregate == ctNothing) {
        qsizetype n = 0;
        for (const TOne& s : m_series) n = std::max(n, s.Keys.size());
        for (qsizetype i = 0; i < n; ++i) {
            QString name;
            for (const TOne& s : m_series) {
                if (i < s.Keys.size()) {
                    name = s.Keys[i];
                    break;
                }
            }
            out.Categories.append(name);
        }
    } else {
        for (const TOne& s : m_series) {
            for (const QString& k : s.Keys) {
                if (!index.contains(k)) {
                    index.insert(k, int(out.Categories.size()));
                    out.Categories.append(k);
                }
            }
        }
    }
    for (int si = 0; si < m_series.size(); ++si) {
        const TOne& s = m_series[si];
        TChartData::TSeries one = Series[si];
        one.Values = QList<double>(out.Categories.size(), none);
        one.X = QList<double>(out.Categories.size(), none);
        for (int i = 0; i < s.Keys.size(); ++i) {
            const int at = m_aggregate == ctNothing ? i : index.value(s.Keys[i]);
            one.Values[at] = ValueOf(s.Folded[i]);
            one.X[at] = s.Folded[i].X;
        }
        out.Series.append(std::move(one));
    }
    return out;
}

}   // namespace Bxr

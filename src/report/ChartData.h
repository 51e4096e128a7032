#pragma once
// The values a chart shows, and how they are gathered record by record: per series, one value
// per category folded as the running totals fold theirs, or one point per record.

#include "expr/CalcType.h"
#include "platform/component/Color.h"
#include "platform/core/BxrGlobal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Bxr {

/// A chart's values: the categories in the order they first came, and per series one value per
/// category (NaN where the series has none). X holds each value's numeric category (the x of a
/// scatter; NaN for a category that is no number).
struct BXR_EXPORT TChartData {
    struct TSeries {
        QString Title;
        TColor Color = clNone;
        QList<double> Values;
        QList<double> X;
    };
    QStringList Categories;
    QList<TSeries> Series;
};

/// The default colours of the series (pie: of the slices), in order, repeating after the last.
/// Their brightness steps apart, so neighbours stay apart on a greyscale print too.
BXR_EXPORT TColor ChartPaletteColor(int Index);

/// Gathers a chart's values. With ctNothing every Add is a point of its own (the categories of
/// the first series name them); otherwise the values of one category fold into one: ctSum adds,
/// ctCount counts every record (a Null too), ctAverage, ctLowest and ctHighest take the non-Null
/// values.
class BXR_EXPORT TChartAccumulator {
public:
    TChartAccumulator(int SeriesCount, TCalcType Aggregate);
    /// Value: NaN for Null. X: the category as a number, NaN when it is none.
    void Add(int Series, const QString& Category, double X, double Value);
    void Clear();
    bool IsEmpty() const;
    /// Titles and colours are the caller's; Result fills the values.
    TChartData Result(QList<TChartData::TSeries> Series) const;

private:
    struct TFolded {
        double Sum = 0;
        double Low = 0;
        double High = 0;
        qint64 Values = 0;   // non-Null ones
        qint64 Records = 0;
        double X = 0;
    };
    struct TOne {
        QStringList Keys;
        QHash<QString, int> Index;
        QList<TFolded> Folded;
    };
    double ValueOf(const TFolded& f) const;
    TCalcType m_aggregate;
    QList<TOne> m_series;
};

}   // namespace Bxr

#pragma once
// A chart's values on a page: the report writes an EMR_GDICOMMENT before the chart's drawing
// with what it shows, and one after it, so that the exports that can build a chart of their own
// (the spreadsheet) find its data and leave its drawn texts out; players and the other exports
// skip both.
//
// Layout after the comment's size field: "BXRC", one byte (1 begins, 0 ends the run); a
// beginning goes on with a QDataStream (Qt 6.0 format) of: kind (u8), the box on the page (4 x
// i32, page pixels), title, value format, legend (u8: 0 right, 1 below, 2 none), data labels
// (bool), categories, series count (u32), and per series its title, colour (u32, 0x00BBGGRR),
// values and x values (lists of double, NaN where none).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>

namespace Bxr {

class TMetafileRecord;

/// The default colours of a chart's series (a pie's slices), as 0x00BBGGRR, in order and
/// repeating after the last. Their brightness steps apart, so that neighbours stay apart on a
/// greyscale print too.
BXR_EXPORT quint32 ChartPaletteRgb(int Index);

struct BXR_EXPORT TChartComment {
    // The kinds as the chart element numbers them.
    enum TKind : quint8 { ckBar, ckHorizontalBar, ckStackedBar, ckLine, ckArea, ckPie, ckDoughnut, ckScatter };
    struct TSeries {
        QString Title;
        quint32 Rgb = 0;   // 0x00BBGGRR
        QList<double> Values;
        QList<double> X;
    };
    TKind Kind = ckBar;
    TRect Box;
    QString Title;
    QString ValueFormat;
    quint8 Legend = 0;
    bool DataLabels = false;
    double AxisMin = NAN;   // the value axis' fixed ends; NaN: automatic
    double AxisMax = NAN;
    QStringList Categories;
    QList<TSeries> Series;

    QByteArray Encode() const;
    static QByteArray End();
    // True for a chart mark: Begin tells which; Out is filled for a beginning. False for any
    // other record or a damaged one.
    static bool Decode(const TMetafileRecord& Record, bool& Begin, TChartComment* Out = nullptr);
};

}   // namespace Bxr

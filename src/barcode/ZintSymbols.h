#pragma once
// The symbologies drawn through libzint (QR Code, Data Matrix, PDF417, Code 128, EAN-13, EAN-8,
// UPC-E, GS1-128, Aztec): a code text becomes the symbol's dark rectangles in modules, then the
// rectangles are laid onto the page in whole pixels, so every module has the same size and PDF
// and SVG output stay sharp.

#include "barcode/BarCodeSymbols.h"
#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace Bxr {

// One line of human-readable text under a linear symbol, in modules.
struct BXR_EXPORT TZintText {
    double X = 0;   // anchor: the centre, the left or the right end (Align)
    int Align = 0;   // 0 centre, 1 left, 2 right
    QString Text;
};

struct BXR_EXPORT TZintOptions {
    TBarCodeErrorLevel ErrorLevel = BxBarCodeTypes::elAuto;
    bool QuietZone = true;
    bool ShowText = true;
};

// An encoded symbol; coordinates in modules, y from the top.
struct BXR_EXPORT TZintSymbol {
    QString Error;   // why nothing can be drawn; empty when encoded
    bool Linear = false;   // one row of bars that stretch to the element's height
    double Width = 0;   // the whole symbol with its quiet zones
    double Height = 0;   // for a linear code: the height of its main bars
    QList<QRectF> Bars;
    QList<TZintText> Texts;   // only with ShowText, for linear codes
    bool Valid() const { return Error.isEmpty(); }
};

// Whether libzint draws this kind.
BXR_EXPORT bool IsZintBarCode(TBarCodeType type);
// Encodes Text (UTF-8 as is: no upper-casing) for one of the zint kinds. Texts the symbology
// cannot hold give an Error and no bars.
BXR_EXPORT TZintSymbol EncodeZintSymbol(TBarCodeType type, const QString& text, const TZintOptions& options);

// Where the symbol goes: the inner rectangle, the smallest module in pixels and the direction.
struct BXR_EXPORT TZintPlacement {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int MinModule = 1;
    bool Vertical = false;   // turned a quarter clockwise: the code advances downwards
    int TextHeight = 0;   // pixels kept under the bars for the text line
};

// Pixel size of one module: the largest whole number that fits the symbol into the placement,
// at least MinModule.
BXR_EXPORT int ZintModuleSize(const TZintSymbol& symbol, const TZintPlacement& place);

// Calls fill(left, top, width, height) for every dark rectangle and text(x, top, align, text)
// for every text line (x is the anchor that align names), in page pixels. Texts are left out of
// vertical codes.
template <typename Fill, typename Text>
void LayOutZint(const TZintSymbol& symbol, const TZintPlacement& place, Fill&& fill, Text&& text)
{
    if (!symbol.Valid()) {
        return;
    }
    const int m = ZintModuleSize(symbol, place);
    const int across = place.Vertical ? place.Width : place.Height;
    // A linear code's main bars fill the height left above the text; taller bars (EAN guards)
    // grow in proportion.
    const double barLength = std::max(1, across - (symbol.Texts.isEmpty() ? 0 : place.TextHeight));
    const auto alongPx = [m](double v) { return int(std::lround(v * m)); };
    const auto acrossPx = [&](double v) {
        return symbol.Linear ? int(std::lround(v / symbol.Height * barLength)) : int(std::lround(v * m));
    };
    const int symbolAcross = symbol.Linear ? int(barLength) : acrossPx(symbol.Height);
    for (const QRectF& r : symbol.Bars) {
        const int x = alongPx(r.x()), w = alongPx(r.right()) - x;
        const int y = acrossPx(r.y()), h = acrossPx(r.bottom()) - y;
        if (!place.Vertical) {
            fill(place.Left + x, place.Top + y, w, h);
        } else {
            // A quarter turn clockwise: the symbol's top edge becomes its right edge.
            fill(place.Left + symbolAcross - y - h, place.Top + x, h, w);
        }
    }
    if (!place.Vertical) {
        for (const TZintText& t : symbol.Texts) {
            text(place.Left + alongPx(t.X), place.Top + int(barLength) + 1, t.Align, t.Text);
        }
    }
}

}   // namespace Bxr

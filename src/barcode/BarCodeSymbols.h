#pragma once
// The four symbologies of the barcode element as sequences of bars and spaces.
//
// A symbol is laid out from its code text into elements, each one narrow or wide, a bar (filled)
// or a space, full length or short (POSTNET). Drawing advances by the element's width whether or
// not it is filled. No quiet zone, no human-readable text.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Bxr {

class BXR_EXPORT BxBarCodeTypes {
    Q_GADGET
public:
    // Stored by name; new kinds are only ever appended. From bcQRCode on they are drawn by
    // libzint (ZintSymbols.h).
    enum TBarCodeType {
        bcCode39,
        bcInterleaved2of5,
        bcPostnet,
        bcUPCA,
        bcQRCode,
        bcDataMatrix,
        bcPDF417,
        bcCode128,
        bcEAN13,
        bcEAN8,
        bcUPCE,
        bcGS1_128,
        bcAztec
    };
    Q_ENUM(TBarCodeType)
    // Error correction of QR Code, PDF417 and Aztec; elAuto lets the symbology choose.
    enum TBarCodeErrorLevel { elAuto, elLow, elMedium, elQuartile, elHigh };
    Q_ENUM(TBarCodeErrorLevel)
};
using TBarCodeType = BxBarCodeTypes::TBarCodeType;
using TBarCodeErrorLevel = BxBarCodeTypes::TBarCodeErrorLevel;
constexpr TBarCodeType bcCode39 = BxBarCodeTypes::bcCode39, bcInterleaved2of5 = BxBarCodeTypes::bcInterleaved2of5,
                       bcPostnet = BxBarCodeTypes::bcPostnet, bcUPCA = BxBarCodeTypes::bcUPCA,
                       bcQRCode = BxBarCodeTypes::bcQRCode, bcDataMatrix = BxBarCodeTypes::bcDataMatrix,
                       bcPDF417 = BxBarCodeTypes::bcPDF417, bcCode128 = BxBarCodeTypes::bcCode128,
                       bcEAN13 = BxBarCodeTypes::bcEAN13, bcEAN8 = BxBarCodeTypes::bcEAN8,
                       bcUPCE = BxBarCodeTypes::bcUPCE, bcGS1_128 = BxBarCodeTypes::bcGS1_128,
                       bcAztec = BxBarCodeTypes::bcAztec;
enum TBarType { btNarrow, btWide };

// The names of the kinds as lists offer them, in the order of TBarCodeType.
BXR_EXPORT QStringList BarCodeTypeCaptions();

struct BXR_EXPORT TBarElement {
    TBarType Width = btNarrow;
    bool Filled = false;
    bool Short = false;
    bool operator==(const TBarElement& o) const { return Width == o.Width && Filled == o.Filled && Short == o.Short; }
};
using TBarPattern = QList<TBarElement>;

// Looks Ch up in Chars; returns the matching code byte of Codes and its position there, or 0 and
// position -1 when the character is not in the table.
BXR_EXPORT unsigned FindCode(QChar ch, const QString& chars, const unsigned char* codes, int& position);

// Patterns of "0" narrow bar, "1" narrow space, "2" wide bar, "3" wide space.
BXR_EXPORT void AppendBarString(TBarPattern& out, const QString& pattern);
// Patterns of "0" short narrow bar, "1" full narrow bar, "2" narrow space.
BXR_EXPORT void AppendPostnetString(TBarPattern& out, const QString& pattern);

BXR_EXPORT TBarPattern Code39Pattern(const QString& text);
BXR_EXPORT TBarPattern Interleaved2of5Pattern(const QString& text);
BXR_EXPORT TBarPattern PostnetPattern(const QString& text);
// UPC-A takes 10 digits (number system 0 implied), 11 (check digit computed) or 12 (check digit
// verified); anything else, or a wrong check digit, gives no pattern.
BXR_EXPORT TBarPattern UPCAPattern(const QString& text);
BXR_EXPORT TBarPattern BarCodePattern(TBarCodeType type, const QString& text);

// The UPC-A check digit of the eleven digits (number system digit and ten data digits).
BXR_EXPORT int UPCACheckDigit(const QString& elevenDigits);

// Geometry of one drawn element: the rectangle a bar fills at the current position.
struct BXR_EXPORT TBarGeometry {
    int NarrowWidth = 1;
    int WideWidth = 3;
    bool Vertical = false;
    int Length = 0;   // full bar length: the inner height (horizontal code) or width (vertical)
};

// Walks the pattern from (x, y) and calls fill(left, top, width, height) for every bar.
template <typename Fill>
void LayOutBars(const TBarPattern& pattern, const TBarGeometry& g, int x, int y, Fill&& fill)
{
    for (const TBarElement& e : pattern) {
        const int w = e.Width == btWide ? g.WideWidth : g.NarrowWidth;
        if (e.Filled) {
            if (!g.Vertical) {
                if (e.Short) {
                    const int shortLen = qRound(0.4 * g.Length);
                    fill(x, y + qRound(0.6 * g.Length), w, shortLen);
                } else {
                    fill(x, y, w, g.Length);
                }
            } else {
                fill(x, y, e.Short ? qRound(0.4 * g.Length) : g.Length, w);
            }
        }
        if (g.Vertical) {
            y += w;
        } else {
            x += w;
        }
    }
}

}   // namespace Bxr

#pragma once
// What a recorded text stands for, for the exports that rebuild tables from pages (XLSX, CSV):
// written by the report elements as an EMR_GDICOMMENT just before the text records of their
// value. The comment starts with a private identifier, so players and other readers skip it.
//
// Layout after the comment's size field (little-endian): "BXRC", version 1 (u16), kind (u8),
// alignment (u8), the element's rectangle on the page (4 x i32), the fill colour (u32 RGB, or
// 0xFFFFFFFF for none), the raw value (f64), the format codes (u16 count, UTF-16 units).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"

#include <QByteArray>
#include <QString>

namespace Bxr {

class TMetafileRecord;

struct BXR_EXPORT TCellComment {
    enum TKind : quint8 { ckText, ckNumber, ckDateTime };
    enum TAlign : quint8 { caLeft, caRight, caCenter };
    TKind Kind = ckText;
    TAlign Align = caLeft;
    TRect Box;   // the element's rectangle, page pixels
    quint32 Fill = 0xFFFFFFFF;   // RGB, or none
    double Raw = 0;   // numbers as they are, date-times as day numbers
    QString Format;   // the element's display format codes

    bool HasFill() const { return Fill != 0xFFFFFFFF; }
    // The comment's data (what follows cbData).
    QByteArray Encode() const;
    // Reads an EMR_GDICOMMENT of this kind; false for any other record or a damaged one.
    static bool Decode(const TMetafileRecord& record, TCellComment& out);
};

}   // namespace Bxr

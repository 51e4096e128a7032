#pragma once
// What a recorded text stands for, for the exports that rebuild tables from pages (XLSX, CSV,
// HTML, and the text export's column ranges): written by the report elements and the table
// printouts as an EMR_GDICOMMENT just before the text records of their value. The comment
// starts with a private identifier, so players and other readers skip it.
//
// Layout after the comment's size field (little-endian): "BXRC", version (u16), kind (u8),
// alignment (u8), the element's rectangle on the page (4 x i32), the fill colour (u32 RGB, or
// 0xFFFFFFFF for none), the raw value (f64), the format codes (u16 count, UTF-16 units).
// Version 2, written for the cells of a table printout, goes on with the part (u8), the table
// (u32), the column and the row (i32 each), the picture (u16 count, UTF-16 units) and the
// cell's whole text (u32 count, UTF-16 units). Version 3 is version 2 for a cell of one line
// drawn only as far as the page can show it: its text records hold the start, Text the whole.
// Report elements write version 1.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"

#include <QByteArray>
#include <QString>

namespace Bxr {

class TMetafileRecord;

struct BXR_EXPORT TCellComment {
    enum TKind : quint8 { ckText, ckNumber, ckDateTime };
    enum TAlign : quint8 { caLeft, caRight, caCenter };
    // Where a text of a table printout belongs: the page header and footer lines (on every
    // page), the header and footer lines printed once around the table, the column titles, the
    // records and the totals. Report elements are cpElement.
    enum TPart : quint8 { cpElement, cpPageHeader, cpPageFooter, cpHeader, cpFooter, cpTitle, cpBody, cpTotal };
    TKind Kind = ckText;
    TAlign Align = caLeft;
    TRect Box;   // the element's rectangle, page pixels
    quint32 Fill = 0xFFFFFFFF;   // RGB, or none
    double Raw = 0;   // numbers as they are, date-times as day numbers
    QString Format;   // the element's display format codes
    // Table printouts only.
    TPart Part = cpElement;
    quint32 Table = 0;   // the printout: one number per preparation
    qint32 Column = -1;   // the table's column
    // The title row; the record or total row, counted from 0 on every bar; the line of the
    // header or footer.
    qint32 Row = 0;
    QString Picture;   // a FormatFloat or FormatDateTime picture of the value, when no codes
    QString Text;   // the cell's text, unwrapped and whole; empty when its one text record holds it
    bool Cut = false;   // one line whose text record holds only the part that can show

    bool HasFill() const { return Fill != 0xFFFFFFFF; }
    bool InTable() const { return Part != cpElement; }
    // The comment's data (what follows cbData).
    QByteArray Encode() const;
    // The same into out, whose room is kept (one buffer for many notes).
    void EncodeInto(QByteArray& out) const;
    // Reads an EMR_GDICOMMENT of this kind; false for any other record or a damaged one.
    static bool Decode(const TMetafileRecord& record, TCellComment& out);
};

}   // namespace Bxr

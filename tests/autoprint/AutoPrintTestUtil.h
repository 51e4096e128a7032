/*
 * Sets up a predictable page for the tests and reads back what was drawn by walking the records of
 * a page's metafile. PageTexts() and PageLines() turn records into texts with places and line
 * segments, and the string helpers build on the first. The pages exist only after the component
 * has been prepared, so that has to come first. The callbacks return true so that the walk goes on
 * to the last record.
 */
#pragma once
// Reading back what a table printout drew: texts with their places, and line segments.

#include "autoprint/AutoPrint.h"
#include "platform/graphics/Metafile.h"

#include <QLine>
#include <QStringList>
#include <cstring>

using namespace Bxr;

// A4 portrait with 10 mm margins, no progress dialog.
inline void UsePlainPage(TBxAutoPrint* c)
{
    c->SetAnimatedStatus(false);
    TBxrPrinter* p = c->PrinterSetting();
    p->SetPaperSize(psA4);
    p->SetOrientation(spoPortrait);
    TBxrPageMargins* m = p->Margins();
    // The defaults are switched off before the own margins are set; the values are tenths of a
    // millimetre, so 100 means 10 mm.
    m->SetByDefault(false);
    m->SetLeft(100);
    m->SetTop(100);
    m->SetRight(100);
    m->SetBottom(100);
}

struct PlacedText {
    QString text;
    QPoint at;
    TRect bounds;
};

inline QList<PlacedText> PageTexts(const TPageInfo* p)
{
    QList<PlacedText> out;
    p->Metafile->EnumerateRecords([&out](const TMetafileRecord& r, const TMetafileHandleTable&) {
        if (r.IsText()) {
            const TMetafileText t = r.Text();
            out.append({t.Text, t.Reference, t.Bounds});
        }
        return true;
    });
    return out;
}

inline QStringList PageStrings(const TPageInfo* p)
{
    QStringList out;
    for (const PlacedText& t : PageTexts(p)) out.append(t.text);
    return out;
}

// Every text of the document, pages in order.
inline QStringList DocumentStrings(const TBxPrintBaseComponent* c)
{
    QStringList out;
    for (const TPageInfo* p : c->Pages()) out += PageStrings(p);
    return out;
}

// Gives the first exact match, or nullptr when there is none. The pointer leads into the caller's
// list and is valid only as long as that list lives.
inline const PlacedText* FindText(const QList<PlacedText>& texts, const QString& text)
{
    for (const PlacedText& t : texts) {
        if (t.text == text) return &t;
    }
    return nullptr;
}

// The straight segments drawn with MoveTo / LineTo.
inline QList<QLine> PageLines(const TPageInfo* p)
{
    QList<QLine> out;
    QPoint pos;
    p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        if (r.Type() == EMR_MOVETOEX || r.Type() == EMR_LINETO) {
            const QByteArray b = r.Bytes();
            qint32 xy[2];
            // The point follows the record's type and size, four bytes each, hence the offset of
            // 8.
            std::memcpy(xy, b.constData() + 8, sizeof xy);
            const QPoint to(xy[0], xy[1]);
            if (r.Type() == EMR_LINETO) out.append(QLine(pos, to));
            // Updated by moves and lines alike, so that each segment of a connected path starts
            // where the previous one ended.
            pos = to;
        }
        return true;
    });
    return out;
}

inline int CountRecords(const TPageInfo* p, quint32 type)
{
    int n = 0;
    p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        n += r.Type() == type;
        return true;
    });
    return n;
}

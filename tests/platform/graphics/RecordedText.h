/*
 * Turns a recorded metafile into plain lists that tests can compare: its texts with their fonts,
 * or its bare record types. Both readers walk the records in order and return true from the
 * callback to go on. Record works the other way, setting the size first, then drawing on a canvas
 * that is gone when it returns, so the metafile can be read straight after.
 */
#pragma once
// Reading back what a metafile canvas recorded.

#include "platform/graphics/Metafile.h"

#include <QList>
#include <ostream>

using namespace Bxr;

// googletest finds this overload by argument type and uses it to show strings readably when a
// comparison fails.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

struct RecordedText {
    QPoint at;
    QString text;
    unsigned options;
    TRect rect;
    QList<int> dx;
    TMetafileFont font;
};

inline QList<RecordedText> TextsOf(const TMetafile& mf)
{
    QList<RecordedText> out;
    mf.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
        if (r.IsText()) {
            TMetafileText t = r.Text();
            // The font is not part of the text record; it is whichever one the handle table has
            // selected at this point of the walk.
            out.append({t.Reference, t.Text, t.Options, t.Rect, t.Dx, h.CurrentFont()});
        }
        return true;
    });
    return out;
}

inline QList<quint32> TypesOf(const TMetafile& mf)
{
    QList<quint32> out;
    mf.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        out.append(r.Type());
        return true;
    });
    return out;
}

// Records what draw does on a canvas of the given size.
template <class F>
void Record(TMetafile& mf, F draw, int w = 400, int h = 300)
{
    mf.SetWidth(w);
    mf.SetHeight(h);
    TMetafileCanvas c(&mf);
    draw(c);
}

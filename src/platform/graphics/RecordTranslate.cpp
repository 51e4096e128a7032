#include "platform/graphics/RecordTranslate.h"

#include <cstring>

namespace Bxr {

namespace {

// Holds a reference to the caller's array, so edits land in the record itself. Fields are copied
// with memcpy because their address need not be aligned for an int.
struct Mover {
    QByteArray& rec;
    int dx, dy;
    bool Fits(int off, int bytes) const { return off >= 0 && off + bytes <= rec.size(); }
    void Add32(int off, int d)
    {
        if (!Fits(off, 4)) return;
        qint32 v;
        std::memcpy(&v, rec.constData() + off, 4);
        // Adding as unsigned makes an overflow wrap instead of being undefined: 2147483647 moved
        // by 1 becomes -2147483648.
        v = qint32(quint32(v) + quint32(d));
        // The non-const data() detaches a shared QByteArray first, so other copies of the record
        // keep their old coordinates.
        std::memcpy(rec.data() + off, &v, 4);
    }
    void Add16(int off, int d)
    {
        if (!Fits(off, 2)) return;
        qint16 v;
        std::memcpy(&v, rec.constData() + off, 2);
        v = qint16(v + d);
        std::memcpy(rec.data() + off, &v, 2);
    }
    void Point(int off)
    {
        Add32(off, dx);
        Add32(off + 4, dy);
    }
    void Rect(int off)
    {
        Point(off);
        Point(off + 8);
    }
    // A field outside the record reads as 0, which for a count means no points to move.
    quint32 U32(int off) const
    {
        quint32 v = 0;
        if (Fits(off, 4)) std::memcpy(&v, rec.constData() + off, 4);
        return v;
    }
    void Points16(int countOff, int first)
    {
        quint32 n = U32(countOff);
        // The length check ends the loop when the count claims more than the record holds: with a
        // count of 1000 in a 36-byte record, the points at 28 and 32 move and the loop stops.
        for (quint32 i = 0; i < n && Fits(first + int(i) * 4, 4); ++i) {
            Add16(first + int(i) * 4, dx);
            Add16(first + int(i) * 4 + 2, dy);
        }
    }
    void Points32(int countOff, int first)
    {
        quint32 n = U32(countOff);
        for (quint32 i = 0; i < n && Fits(first + int(i) * 8, 8); ++i) {
            Point(first + int(i) * 8);
        }
    }
};

}   // namespace

bool TranslateRecord(QByteArray& record, int dx, int dy)
{
    if (record.size() < 8) {
        return false;
    }
    Mover m{record, dx, dy};
    const quint32 type = m.U32(0);
    switch (type) {
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT:
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: m.Rect(8); return true;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
        m.Rect(8);
        m.Point(24);
        m.Point(32);
        return true;
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_SETPIXELV: m.Point(8); return true;
    case EMR_POLYLINE16:
    case EMR_POLYGON16:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        m.Rect(8);
        m.Points16(24, 28);
        return true;
    case EMR_POLYLINE:
    case EMR_POLYGON:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        m.Rect(8);
        m.Points32(24, 28);
        return true;
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON: {
        m.Rect(8);
        quint32 polys = m.U32(24);
        // The points follow one 4-byte count per polygon, starting at 32; with two polygons the
        // first point is at 32 + 2 * 4 = 40. The total number of points is read from offset 28.
        int first = 32 + int(polys) * 4;
        quint32 n = m.U32(28);
        bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        for (quint32 i = 0; i < n; ++i) {
            if (small) {
                m.Add16(first + int(i) * 4, dx);
                m.Add16(first + int(i) * 4 + 2, dy);
            } else {
                m.Point(first + int(i) * 8);
            }
        }
        return true;
    }
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA:
        m.Rect(8);
        m.Point(36);
        // The rectangle at 56 is moved only when the option bit leaves it in use; the reference
        // point at 36 moves in either case.
        if (!(m.U32(52) & 0x100)) {   // ETO_NO_RECT
            m.Rect(56);
        }
        return true;
    case EMR_STRETCHDIBITS:
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
        // Only the bounds and the destination corner move. Sizes and source coordinates describe
        // the image, not its place in the drawing.
        m.Rect(8);
        m.Point(24);
        return true;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM:
    case EMR_SETMAPMODE:
    case EMR_EXTSELECTCLIPRGN:
    case EMR_SELECTCLIPPATH:
        // Mapping changes would move the drawing elsewhere; not carried over.
        return false;
    case EMR_HEADER:
    case EMR_EOF: return false;
    case EMR_GDICOMMENT: return true;
    // This is a list of accepted types: a record type not named here or above gives false, so a
    // new one has to be added before it can pass.
    default:
        // Attribute, object and state records carry no coordinates.
        return type == EMR_SETBKMODE || type == EMR_SETBKCOLOR || type == EMR_SETTEXTCOLOR ||
            type == EMR_SETTEXTALIGN || type == EMR_SETROP2 || type == EMR_SETPOLYFILLMODE ||
            type == EMR_SETSTRETCHBLTMODE || type == EMR_SAVEDC || type == EMR_RESTOREDC || type == EMR_SELECTOBJECT ||
            type == EMR_DELETEOBJECT || type == EMR_CREATEPEN || type == EMR_CREATEBRUSHINDIRECT ||
            type == EMR_EXTCREATEFONTINDIRECTW || type == EMR_EXTCREATEPEN || type == EMR_CREATEMONOBRUSH ||
            type == EMR_CREATEDIBPATTERNBRUSHPT || type == EMR_BEGINPATH || type == EMR_ENDPATH ||
            type == EMR_CLOSEFIGURE || type == EMR_FILLPATH || type == EMR_STROKEPATH || type == EMR_STROKEANDFILLPATH;
    }
}

TRect RecordBounds(const TMetafileRecord& rec)
{
    switch (rec.Type()) {
    case EMR_POLYLINE16:
    case EMR_POLYGON16:
    case EMR_POLYLINE:
    case EMR_POLYGON:
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA:
    case EMR_STRETCHDIBITS: {
        TRect b = rec.RectAt(8);
        // The stored bounds include their last column and row, while TRect excludes them: Left 10
        // and Right 19 become 10 and 20, a width of 10.
        return b.Right < b.Left ? TRect() : TRect(b.Left, b.Top, b.Right + 1, b.Bottom + 1);
    }
    // For these shapes the rectangle at 8 is taken without the extra 1, and its corners may come
    // in either order.
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT: return rec.RectAt(8).Normalized();
    // Empty means only that no bounds are read here, not that nothing is drawn; EMR_BITBLT, for
    // example, also ends here.
    default: return TRect();
    }
}

}   // namespace Bxr

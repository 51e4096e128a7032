// EMF → WMF: standard 16-bit records behind a placeable header.

#include "platform/core/CodePage.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Wmf.h"
#include "platform/graphics/WmfRecords.h"

#include <QHash>
#include <QTransform>
#include <cmath>

namespace Bxr {

namespace {

qint16 clamp16(double v)
{
    return qint16(std::clamp(std::lround(v), -32768L, 32767L));
}

// Low byte first, whatever the host's byte order: 0x1234 is appended as 34 12.
void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

// Collects the record stream in body, along with two figures the file header needs later: the
// largest record and the highest number of object slots in use at once. It also numbers objects
// the way a player will, so Alloc has to be called once per create record, in the order those
// records are written.
class WmfOut {
public:
    QByteArray body;
    // Three words is a record without parameters, such as META_EOF, the smallest that Rec can
    // write.
    int maxRecord = 3;
    int maxObjects = 0;

    // The size field counts 16-bit words, including its own two and the function number, hence the
    // 3. Two parameters and a three-byte tail give a tail padded to four bytes and 3 + 2 + 2 = 7
    // words. The padding also keeps body at an even length, which EmfToWmf relies on when it
    // halves it.
    void Rec(quint16 func, const QList<qint16>& params, const QByteArray& tail = QByteArray())
    {
        QByteArray t = tail;
        if (t.size() & 1) t.append('\0');
        quint32 words = 3 + quint32(params.size()) + quint32(t.size() / 2);
        Put32(words);
        put16(body, func);
        for (qint16 p : params) put16(body, quint16(p));
        body.append(t);
        maxRecord = std::max(maxRecord, int(words));
    }
    void Put32(quint32 v)
    {
        put16(body, quint16(v & 0xFFFF));
        put16(body, quint16(v >> 16));
    }
    // Low word first, as in a 32-bit value: 0xC0C0C0 becomes 0xC0C0, then 0x00C0.
    static QList<qint16> Color(quint32 c) { return {qint16(c & 0xFFFF), qint16(c >> 16)}; }

    // WMF objects take the lowest free slot.
    int Alloc()
    {
        // Create records do not carry their slot number, so this search must arrive at the
        // player's own choice. With slots 0 to 2 taken and 1 freed, the next object gets 1 and the
        // one after it 3.
        for (int i = 0; i < m_slots.size(); ++i) {
            if (!m_slots[i]) {
                m_slots[i] = true;
                return i;
            }
        }
        m_slots.append(true);
        maxObjects = std::max(maxObjects, int(m_slots.size()));
        return int(m_slots.size() - 1);
    }
    void Free(int i)
    {
        if (i >= 0 && i < m_slots.size()) m_slots[i] = false;
    }

private:
    QList<bool> m_slots;
};

// Translates one EMF record at a time and keeps the state that later records depend on: world
// transform, handle-to-slot maps and selected font. WMF has no world transform, so coordinates are
// mapped through m_world before they are written. Records must therefore arrive in their original
// order.
class EmfToWmfConverter {
public:
    WmfOut out;

    void Convert(const TMetafileRecord& r)
    {
        // Offsets count from the start of the record, whose type and size fill the first 8 bytes.
        // Types without a case produce no output.
        switch (r.Type()) {
        case EMR_SETBKMODE: out.Rec(META_SETBKMODE, {qint16(r.U32(8))}); break;
        case EMR_SETTEXTALIGN: out.Rec(META_SETTEXTALIGN, {qint16(r.U32(8))}); break;
        case EMR_SETTEXTCOLOR: out.Rec(META_SETTEXTCOLOR, WmfOut::Color(r.U32(8))); break;
        case EMR_SETBKCOLOR: out.Rec(META_SETBKCOLOR, WmfOut::Color(r.U32(8))); break;
        case EMR_SETROP2: out.Rec(META_SETROP2, {qint16(r.U32(8))}); break;
        case EMR_SETPOLYFILLMODE: out.Rec(META_SETPOLYFILLMODE, {qint16(r.U32(8))}); break;
        case EMR_MOVETOEX: out.Rec(META_MOVETO, Pt(r.I32(8), r.I32(12))); break;
        case EMR_LINETO: out.Rec(META_LINETO, Pt(r.I32(8), r.I32(12))); break;
        case EMR_POLYLINE16:
        case EMR_POLYGON16:
        case EMR_POLYLINE:
        case EMR_POLYGON: Poly(r); break;
        case EMR_RECTANGLE: out.Rec(META_RECTANGLE, Box(r.RectAt(8))); break;
        case EMR_ELLIPSE: out.Rec(META_ELLIPSE, Box(r.RectAt(8))); break;
        case EMR_ROUNDRECT: RoundRect(r); break;
        case EMR_ARC: ArcLike(META_ARC, r); break;
        case EMR_PIE: ArcLike(META_PIE, r); break;
        case EMR_CHORD: ArcLike(META_CHORD, r); break;
        case EMR_INTERSECTCLIPRECT: out.Rec(META_INTERSECTCLIPRECT, Box(r.RectAt(8))); break;
        case EMR_EXCLUDECLIPRECT: out.Rec(META_EXCLUDECLIPRECT, Box(r.RectAt(8))); break;
        case EMR_SAVEDC: SaveDC(); break;
        case EMR_RESTOREDC: RestoreDC(r); break;
        case EMR_MODIFYWORLDTRANSFORM:
        case EMR_SETWORLDTRANSFORM: m_world = r.WorldAfter(m_world); break;
        // The pen width is stored as a point, so the colour sits at 24, after a y value at 20 that
        // is not read.
        case EMR_CREATEPEN: Pen(r.U32(8), r.I32(12), r.I32(16), r.U32(24)); break;
        // The low four bits of the style select solid, dashed and so on. Bit 0x10000 marks a
        // geometric pen, the kind whose width is in logical units; other pens are written with
        // width 0, the thinnest line.
        case EMR_EXTCREATEPEN: Pen(r.U32(8), r.I32(28) & 0xF, (r.I32(28) & 0x10000) ? r.I32(32) : 0, r.U32(40)); break;
        case EMR_CREATEBRUSHINDIRECT: Brush(r.U32(8), r.I32(12), r.U32(16), r.I32(20)); break;
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: Brush(r.U32(8), 0, 0x808080, 0); break;   // pattern: grey
        case EMR_EXTCREATEFONTINDIRECTW: Font(r.U32(8), r.Font()); break;
        case EMR_SELECTOBJECT: Select(r.U32(8)); break;
        case EMR_DELETEOBJECT: Delete(r.U32(8)); break;
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA: Text(r); break;
        case EMR_STRETCHDIBITS: Dib(r); break;
        default: break;
        }
    }

private:
    QPointF Map(double x, double y) const { return m_world.map(QPointF(x, y)); }
    // Y comes before X because WMF stores the arguments of most drawing calls last to first.
    QList<qint16> Pt(double x, double y) const
    {
        QPointF p = Map(x, y);
        return {clamp16(p.y()), clamp16(p.x())};
    }
    // Reversed argument order again: bottom, right, top, left. mapRect yields the upright bounding
    // rectangle, so under a rotation the shape fills the box around the turned rectangle.
    QList<qint16> Box(const TRect& r) const
    {
        QRectF b = m_world.mapRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)));
        return {clamp16(b.bottom()), clamp16(b.right()), clamp16(b.top()), clamp16(b.left())};
    }
    // A single factor for pen widths and font sizes, the geometric mean of both axes: scaling by 2
    // and 8 has determinant 16 and gives 4. The absolute value keeps the root defined for
    // mirroring transforms, whose determinant is negative.
    double Scale() const { return std::sqrt(std::abs(m_world.determinant())); }
    void Pen(quint32 h, int style, int width, quint32 color)
    {
        QList<qint16> p = {qint16(style), clamp16(width * Scale()), 0};
        p.append(WmfOut::Color(color));
        out.Rec(META_CREATEPENINDIRECT, p);
        m_objects.insert(h, out.Alloc());
    }
    void Brush(quint32 h, int style, quint32 color, int hatch)
    {
        QList<qint16> p = {qint16(style)};
        p.append(WmfOut::Color(color));
        p.append(qint16(hatch));
        out.Rec(META_CREATEBRUSHINDIRECT, p);
        m_objects.insert(h, out.Alloc());
    }
    // The description is kept next to the slot because Text needs the charset and may have to
    // write a variant of the font.
    void Font(quint32 h, const TMetafileFont& f)
    {
        m_objects.insert(h, WriteFont(f));
        m_fonts.insert(h, f);
    }
    // Writes the font and returns its slot without entering it in m_objects, so the caller has to
    // record the slot or free it.
    int WriteFont(const TMetafileFont& f)
    {
        QList<qint16> p = {clamp16(f.Height * Scale()), clamp16(f.Width * Scale()), qint16(f.Escapement),
                           qint16(f.Orientation), qint16(f.Weight)};
        QByteArray tail;
        tail.append(char(f.Italic)).append(char(f.Underline)).append(char(f.StrikeOut)).append(char(f.Charset));
        tail.append('\0').append('\0').append('\0').append(char(f.PitchAndFamily));
        // The face name field is exactly 32 bytes. Cutting at 31 leaves room for at least one
        // terminating zero.
        QByteArray face = EncodeCharsetText(f.FaceName, 0).left(31);
        face.append(QByteArray(32 - face.size(), '\0'));
        tail.append(face);
        out.Rec(META_CREATEFONTINDIRECT, p, tail);
        return out.Alloc();
    }

    void Select(quint32 h)
    {
        // The high bit marks a stock object; the remaining bits are its index.
        if (h & 0x80000000) {
            SelectStock(h & 0x7FFFFFFF);
        } else if (m_objects.contains(h)) {
            out.Rec(META_SELECTOBJECT, {qint16(m_objects.value(h))});
            // Only fonts are remembered, since Text is the one place that depends on the current
            // selection.
            if (m_fonts.contains(h)) {
                m_font = m_fonts.value(h);
                m_fontSlot = m_objects.value(h);
            }
        }
    }

    // WMF records cannot name stock objects, so the first use creates an ordinary object with the
    // same look and later uses select its slot again.
    void SelectStock(quint32 index)
    {
        if (!m_stock.contains(index)) {
            // Brush, Pen and Font file their slot under a handle, so a temporary one is passed in.
            // Taking it out of m_objects afterwards puts the slot beyond the reach of Delete, and
            // it stays valid to the end of the file.
            const quint32 fake = 0x80000000 | index;
            if (index <= 5) {
                static const int colors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0, 0};
                // Style 1 is the hollow brush, which paints nothing; its colour entry only fills
                // the table.
                Brush(fake, index == 5 ? 1 : 0, quint32(colors[index]), 0);
            } else if (index <= 8) {
                // Style 5 is the invisible pen. Index 6 is the white pen and 7 the black one.
                Pen(fake, index == 8 ? 5 : 0, 0, index == 6 ? 0xFFFFFF : 0);
            } else {
                Font(fake, StockFont(index));
                m_fonts.remove(fake);
            }
            m_stock.insert(index, m_objects.take(fake));
        }
        out.Rec(META_SELECTOBJECT, {qint16(m_stock.value(index))});
        if (index >= 10) {
            m_font = StockFont(index);
            m_fontSlot = m_stock.value(index);
        }
    }

    static TMetafileFont StockFont(quint32 index)
    {
        TMetafileFont f;
        f.Height = -13;
        f.FaceName =
            index == 10 || index == 11 || index == 16 ? QStringLiteral("Courier New") : QStringLiteral("Arial");
        return f;
    }

    // Stock handles are not in m_objects, so deleting one writes nothing, as GDI also leaves stock
    // objects alone.
    void Delete(quint32 h)
    {
        if (m_objects.contains(h)) {
            int slot = m_objects.take(h);
            out.Rec(META_DELETEOBJECT, {qint16(slot)});
            out.Free(slot);
            m_fonts.remove(h);
            // The slot may soon hold another object. Resetting to -1 keeps Text from selecting it
            // as if it were still the font.
            if (slot == m_fontSlot) m_fontSlot = -1;
        }
    }

    void Poly(const TMetafileRecord& r)
    {
        const bool small = r.Type() == EMR_POLYLINE16 || r.Type() == EMR_POLYGON16;
        const bool polygon = r.Type() == EMR_POLYGON16 || r.Type() == EMR_POLYGON;
        const quint32 n = r.U32(24);
        // The points must fit in the record before any is read: three 16-bit points need 28 + 3 *
        // 4 = 40 bytes. The 64-bit product cannot overflow for a huge count.
        if (28 + quint64(n) * (small ? 4 : 8) > r.Size()) return;
        QList<qint16> p = {qint16(n)};
        for (quint32 i = 0; i < n; ++i) {
            QPointF q =
                small ? QPointF(r.I16(28 + i * 4), r.I16(30 + i * 4)) : QPointF(r.I32(28 + i * 8), r.I32(32 + i * 8));
            QPointF m = m_world.map(q);
            // Point arrays keep x before y, unlike the single points from Pt.
            p.append(clamp16(m.x()));
            p.append(clamp16(m.y()));
        }
        out.Rec(polygon ? META_POLYGON : META_POLYLINE, p);
    }

    void RoundRect(const TMetafileRecord& r)
    {
        // The corner size is a width and height, not a position, so it takes the axis factors
        // without the translation. Height goes first.
        QList<qint16> p = {clamp16(r.I32(28) * m_world.m22()), clamp16(r.I32(24) * m_world.m11())};
        p.append(Box(r.RectAt(8)));
        out.Rec(META_ROUNDRECT, p);
    }

    // Reversed argument order: end point, start point, then the box. The EMF record has them the
    // other way round, with the box at 8, the start at 24 and the end at 32.
    void ArcLike(quint16 func, const TMetafileRecord& r)
    {
        QList<qint16> p = Pt(r.I32(32), r.I32(36));
        p.append(Pt(r.I32(24), r.I32(28)));
        p.append(Box(r.RectAt(8)));
        out.Rec(func, p);
    }

    // The player's saved state cannot include the world transform, which is not in the output, so
    // a parallel stack holds it.
    void SaveDC()
    {
        out.Rec(META_SAVEDC, {});
        m_savedWorld.append(m_world);
    }

    void RestoreDC(const TMetafileRecord& r)
    {
        // The record holds a negative relative level: -2 pops two transforms and leaves the older
        // one current. The loop stops early if fewer were saved.
        const int levels = std::max(1, -r.I32(8));
        for (int i = 0; i < levels && !m_savedWorld.isEmpty(); ++i) m_world = m_savedWorld.takeLast();
        out.Rec(META_RESTOREDC, {qint16(-levels)});
    }

    // Writes the string as bytes in the font's code page, with the reference point and advances
    // already transformed. The order matters: a substitute font must be created and selected
    // before the text, and the charset settled before encoding.
    void Text(const TMetafileRecord& r)
    {
        TMetafileText t = r.Text();
        const bool wide = r.Type() == EMR_EXTTEXTOUTW;
        int charset = m_font.Charset;
        // Text the font's code page lacks goes out with a copy of the font in a charset whose
        // code page has all of it; the font is selected again afterwards.
        int stand = -1;
        // Without a known font slot there would be nothing to select again afterwards, so no
        // substitute is made.
        if (wide && m_fontSlot >= 0 && !CodePageCovers(AnsiCodePageOfCharset(charset), t.Text)) {
            const int covering = CharsetCovering(t.Text);
            if (covering >= 0) {
                TMetafileFont f = m_font;
                f.Charset = covering;
                stand = WriteFont(f);
                out.Rec(META_SELECTOBJECT, {qint16(stand)});
                charset = covering;
            }
        }
        const bool withDx = t.Dx.size() == t.Text.size();
        QByteArray bytes;
        QList<int> dx;   // one advance per byte: a double-byte character has its advance on its lead byte
        const int codePage = AnsiCodePageOfCharset(charset);
        if (!wide) {
            bytes = t.Text.toLatin1();
            dx = t.Dx;
        } else if (IsSingleByteCodePage(codePage)) {
            bytes = EncodeCodePage(t.Text, codePage);
            dx = t.Dx;
        } else {
            // Encoding one UTF-16 unit at a time shows how many bytes each yields. Advances 12 and
            // 7 for a double-byte character followed by a single-byte one become 12, 0, 7.
            for (int i = 0; i < t.Text.size(); ++i) {
                const QByteArray ch = EncodeCodePage(QStringView(t.Text).mid(i, 1), codePage);
                bytes.append(ch);
                if (withDx) {
                    dx.append(t.Dx[i]);
                    for (int k = 1; k < ch.size(); ++k) dx.append(0);
                }
            }
        }
        QPointF ref = Map(t.Reference.x(), t.Reference.y());
        unsigned options = t.Options & (ETO_OPAQUE | ETO_CLIPPED);
        QList<qint16> p = {clamp16(ref.y()), clamp16(ref.x()), qint16(bytes.size()), qint16(options)};
        // The rectangle is present only when one of these options is set; a reader decides from
        // the options whether to expect it. Its order is left, top, right, bottom, unlike Box.
        if (options) {
            QRectF b = m_world.mapRect(QRectF(QPointF(t.Rect.Left, t.Rect.Top), QPointF(t.Rect.Right, t.Rect.Bottom)));
            p.append({clamp16(b.left()), clamp16(b.top()), clamp16(b.right()), clamp16(b.bottom())});
        }
        QByteArray tail = bytes;
        // The advances must start on a word boundary, so the pad byte goes between text and
        // advances. The character count written above leaves it out.
        if (tail.size() & 1) tail.append('\0');
        if (withDx) {
            double s = m_world.m11();
            for (int d : dx) put16(tail, quint16(clamp16(d * s)));
        }
        out.Rec(META_EXTTEXTOUT, p, tail);
        if (stand >= 0) {
            // The original font is selected before the substitute is deleted, so the deleted
            // object is no longer in use. Free then lets the next create record take the slot, as
            // the player will.
            out.Rec(META_SELECTOBJECT, {qint16(m_fontSlot)});
            out.Rec(META_DELETEOBJECT, {qint16(stand)});
            out.Free(stand);
        }
    }

    void Dib(const TMetafileRecord& r)
    {
        quint32 offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
        // Both blocks must lie inside the record; adding in 64 bits keeps large offsets from
        // wrapping past the test. A bitmap without a header is skipped.
        if (quint64(offBmi) + cbBmi > r.Size() || quint64(offBits) + cbBits > r.Size() || cbBmi == 0) {
            return;
        }
        QRectF d = m_world.mapRect(QRectF(r.I32(24), r.I32(28), r.I32(72), r.I32(76)));
        QList<qint16> p = WmfOut::Color(r.U32(68));
        p.append({qint16(r.U32(64)), qint16(r.I32(44)), qint16(r.I32(40)), qint16(r.I32(36)), qint16(r.I32(32)),
                  clamp16(d.height()), clamp16(d.width()), clamp16(d.top()), clamp16(d.left())});
        // WMF has no offsets for the two blocks: the pixel data must directly follow the header
        // and colour table.
        QByteArray dib(reinterpret_cast<const char*>(r.Data() + offBmi), int(cbBmi));
        dib.append(reinterpret_cast<const char*>(r.Data() + offBits), int(cbBits));
        out.Rec(META_STRETCHDIB, p, dib);
    }

    QHash<quint32, int> m_objects;   // EMF handle → WMF slot
    QHash<quint32, TMetafileFont> m_fonts;   // EMF font handle → font
    QHash<quint32, int> m_stock;   // stock index → WMF slot
    QTransform m_world;
    QList<QTransform> m_savedWorld;
    TMetafileFont m_font;   // the selected font
    int m_fontSlot = -1;   // and its WMF slot
};

}   // namespace

QByteArray EmfToWmf(const TMetafile& metafile)
{
    EmfToWmfConverter c;
    const int w = metafile.Width(), h = metafile.Height();
    c.out.Rec(META_SETMAPMODE, {8});   // MM_ANISOTROPIC
    c.out.Rec(META_SETWINDOWORG, {0, 0});
    // Extents go height first. Together with the origin at 0, 0 this makes the picture's own size
    // the logical window, which the player stretches to its target.
    c.out.Rec(META_SETWINDOWEXT, {clamp16(h), clamp16(w)});
    metafile.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        // A record that raises this exception is given up on its own, and the picture keeps the
        // others.
        try {
            c.Convert(r);
        } catch (const EInvalidGraphic&) {}
        return true;
    });
    c.out.Rec(META_EOF, {});

    QByteArray file;
    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    QList<quint16> words = {0xCDD7,
                            0x9AC6,
                            0,
                            0,
                            0,
                            quint16(clamp16(w)),
                            quint16(clamp16(h)),
                            quint16(TReferenceDevice::ScreenDevice().PixelsPerInch),
                            0,
                            0};
    // The checksum is the XOR of the ten words before it.
    quint16 sum = 0;
    for (quint16 v : words) {
        put16(file, v);
        sum ^= v;
    }
    put16(file, sum);
    // Counted in words, with the 9-word standard header but not the placeable one. A picture with
    // no converted records has 4 + 5 + 5 + 3 = 17 body words, so total is 26.
    const quint32 total = 9 + quint32(c.out.body.size() / 2);
    QList<quint16> head = {1,
                           9,
                           0x0300,
                           quint16(total & 0xFFFF),
                           quint16(total >> 16),
                           quint16(std::max(1, c.out.maxObjects)),
                           quint16(c.out.maxRecord & 0xFFFF),
                           quint16(quint32(c.out.maxRecord) >> 16),
                           0};
    for (quint16 v : head) put16(file, v);
    file.append(c.out.body);
    return file;
}

}   // namespace Bxr

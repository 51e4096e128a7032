// WMF → EMF: each 16-bit record becomes the EMF records the player draws.

#include "platform/core/CodePage.h"
#include "platform/graphics/EmfWriter.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Wmf.h"
#include "platform/graphics/WmfRecords.h"

#include <QHash>
#include <cmath>
#include <cstring>

namespace Bxr {

namespace {

// Returned rather than thrown, so that each call site shows its own throw.
EInvalidGraphic damaged(const QString& what)
{
    return EInvalidGraphic(QStringLiteral("Invalid metafile: %1").arg(what));
}

// Little-endian reads that raise EInvalidGraphic outside the data.
class WmfBytes {
public:
    // Only a reference is kept: the byte array must outlive this object.
    explicit WmfBytes(const QByteArray& d) : m_d(d) {}

    // Offsets are 64-bit, so sums of a position and a size from the file do not wrap before the
    // check. The check is against the whole data, not the current record; callers compare with the
    // record's end where that matters.
    quint16 U16(qint64 at) const
    {
        if (at < 0 || at + 2 > m_d.size()) throw damaged(QStringLiteral("truncated WMF record"));
        return quint16(quint8(m_d[int(at)]) | (quint8(m_d[int(at + 1)]) << 8));
    }
    qint16 I16(qint64 at) const { return qint16(U16(at)); }
    quint32 U32(qint64 at) const { return U16(at) | (quint32(U16(at + 2)) << 16); }
    qint64 Size() const { return m_d.size(); }
    const QByteArray& Data() const { return m_d; }

private:
    const QByteArray& m_d;
};

// The BITMAPINFO size of a DIB at the start of data (header, masks, colour table).
quint32 dibInfoSize(const WmfBytes& r, qint64 at, qint64 end)
{
    quint32 hdr = r.U32(at);
    if (hdr == 12) {
        int bpp = r.U16(at + 10);
        // This short header has colour entries of 3 bytes: 8 bits per pixel give 12 + 256 * 3 =
        // 780.
        return 12 + (bpp <= 8 ? (1u << bpp) * 3 : 0);
    }
    if (hdr < 40 || at + hdr > end) throw damaged(QStringLiteral("bad bitmap"));
    int bpp = r.U16(at + 14);
    quint32 comp = r.U32(at + 16), used = r.U32(at + 32);
    // A zero count means the full table for depths up to 8 bits, and no table above that. For
    // example, a 40-byte header with 8 bits per pixel takes 40 + 256 * 4 = 1064 bytes.
    quint32 colors = used ? used : (bpp <= 8 ? (1u << bpp) : 0);
    // Separate masks follow only the 40-byte header; longer headers are counted as they stand.
    quint32 masks = (comp == 3 && hdr == 40) ? 12 : 0;
    return hdr + masks + colors * 4;
}

// Walks the WMF records once, in order, and appends matching EMF records to m_w. Convert sets m_p
// and m_end to the current record's parameters, and Record passes them to a handler, which reads
// them mostly through P. Two things carry over between records: the slot table, which keeps WMF
// object indexes and EMF handles in step, and the charset of the font selected last, with which
// text is decoded. An object serves for one conversion, since its position and writer are not
// reset.
class WmfToEmfConverter {
public:
    explicit WmfToEmfConverter(const QByteArray& wmf) : m_r(wmf) {}

    QByteArray Convert(TEmfInfo* info)
    {
        ReadHeader();
        bool eof = false;
        while (m_at + 6 <= m_r.Size()) {
            const quint32 words = m_r.U32(m_at);
            const quint16 func = m_r.U16(m_at + 4);
            // Sizes count 16-bit words and include the 6-byte record header, hence at least 3. A
            // size of 0 would otherwise leave m_at where it is and loop for ever.
            if (words < 3 || m_at + qint64(words) * 2 > m_r.Size()) {
                throw damaged(QStringLiteral("WMF record at offset %1 is damaged").arg(m_at));
            }
            m_p = m_at + 6;
            m_end = m_at + qint64(words) * 2;
            // Whatever follows the end record is ignored.
            if (func == META_EOF) {
                eof = true;
                break;
            }
            Record(func);
            m_at = m_end;
        }
        // Running out of data is an error even when all the records read so far were whole.
        if (!eof) throw damaged(QStringLiteral("truncated WMF (no end record)"));
        return Finish(info);
    }

private:
    void ReadHeader()
    {
        if (m_r.Size() >= 22 && m_r.U32(0) == 0x9AC6CDD7) {
            m_left = m_r.I16(6);
            m_top = m_r.I16(8);
            m_right = m_r.I16(10);
            m_bottom = m_r.I16(12);
            m_inch = m_r.U16(14);
            m_at = 22;
        }
        // The plain header is checked and skipped at m_at, which is 22 behind a placeable header
        // and 0 otherwise.
        if (m_at + 18 > m_r.Size() || m_r.U16(m_at + 2) != 9) throw damaged(QStringLiteral("bad WMF header"));
        m_at += 18;
        // Without a placeable header the window extent gives the picture size (in pixels).
        if (m_inch <= 0) m_inch = m_ppi;
        // A placeable header whose left and right are equal gives no usable size, so the picture
        // is treated as having none and its first window extent decides.
        m_placeable = m_right != m_left;
        if (m_placeable) Mapping();
    }

    // Maps the picture rectangle, in file units, onto a viewport in reference pixels that starts
    // at 0, 0. It is written once: from the header, or at the first window extent when the header
    // has no size.
    void Mapping()
    {
        m_w.Simple(EMR_SETMAPMODE, 8);
        m_w.Point(EMR_SETWINDOWORGEX, m_left, m_top);
        m_w.Point(EMR_SETWINDOWEXTEX, std::max(1, m_right - m_left), std::max(1, m_bottom - m_top));
        m_w.Point(EMR_SETVIEWPORTORGEX, 0, 0);
        m_w.Point(EMR_SETVIEWPORTEXTEX, Pixels(m_right - m_left), Pixels(m_bottom - m_top));
    }
    // With 1440 units to the inch and 96 pixels per inch, 2880 units become 192 pixels. Without a
    // placeable header m_inch equals m_ppi, so one unit is one pixel.
    int Pixels(int units) const { return int(std::lround(units * double(m_ppi) / m_inch)); }

    QByteArray Finish(TEmfInfo* info)
    {
        // The frame is in hundredths of a millimetre, 2540 to the inch: 2880 units at 1440 per
        // inch give 5080.
        const int mmW = int(std::lround((m_right - m_left) * 2540.0 / m_inch));
        const int mmH = int(std::lround((m_bottom - m_top) * 2540.0 / m_inch));
        const TRect bounds(0, 0, Pixels(m_right - m_left), Pixels(m_bottom - m_top));
        // The handle count is one more than the slots, because EMF handle 0 is reserved. The slot
        // list never shrinks, so its size is the largest number of objects alive at once.
        QByteArray emf = m_w.Finish(InclusiveBounds(bounds), TRect(0, 0, mmW, mmH), TReferenceDevice::ScreenDevice(),
                                    int(m_slots.size()) + 1, QString());
        // The result is validated only when the caller asks for its info; a null info skips that.
        if (info) *info = ValidateEmf(emf);
        return emf;
    }

    // The i-th 16-bit parameter of the current record; 0 past its end.
    qint16 P(int i) const { return m_p + i * 2 < m_end ? m_r.I16(m_p + i * 2) : qint16(0); }
    // Widens with the sign, so that a relative level of -1 in RESTOREDC becomes 0xFFFFFFFF and not
    // 65535.
    quint32 Param32(int i) const { return quint32(qint32(P(i))); }

    void Record(quint16 func)
    {
        switch (func) {
        case META_SETWINDOWORG: WindowOrg(); break;
        case META_SETWINDOWEXT: WindowExt(); break;
        case META_SETBKMODE: m_w.Simple(EMR_SETBKMODE, quint16(P(0))); break;
        case META_SETTEXTALIGN: m_w.Simple(EMR_SETTEXTALIGN, quint16(P(0))); break;
        case META_SETTEXTCOLOR: m_w.Simple(EMR_SETTEXTCOLOR, m_r.U32(m_p)); break;
        case META_SETBKCOLOR: m_w.Simple(EMR_SETBKCOLOR, m_r.U32(m_p)); break;
        case META_SETROP2: m_w.Simple(EMR_SETROP2, quint16(P(0))); break;
        case META_SETPOLYFILLMODE: m_w.Simple(EMR_SETPOLYFILLMODE, quint16(P(0))); break;
        // WMF stores parameters last to first, so y comes before x.
        case META_MOVETO: m_w.Point(EMR_MOVETOEX, P(1), P(0)); break;
        case META_LINETO: m_w.Point(EMR_LINETO, P(1), P(0)); break;
        case META_POLYLINE: Poly(EMR_POLYLINE16); break;
        case META_POLYGON: Poly(EMR_POLYGON16); break;
        case META_POLYPOLYGON: PolyPolygon(); break;
        case META_RECTANGLE: Box(EMR_RECTANGLE); break;
        case META_ELLIPSE: Box(EMR_ELLIPSE); break;
        case META_INTERSECTCLIPRECT: Box(EMR_INTERSECTCLIPRECT); break;
        case META_EXCLUDECLIPRECT: Box(EMR_EXCLUDECLIPRECT); break;
        case META_ROUNDRECT: RoundRect(); break;
        case META_ARC: ArcLike(EMR_ARC); break;
        case META_PIE: ArcLike(EMR_PIE); break;
        case META_CHORD: ArcLike(EMR_CHORD); break;
        case META_PATBLT: PatBlt(); break;
        case META_SAVEDC: m_w.Add(EMR_SAVEDC, 8); break;
        case META_RESTOREDC: m_w.Simple(EMR_RESTOREDC, Param32(0)); break;
        case META_CREATEPENINDIRECT: CreatePen(); break;
        case META_CREATEBRUSHINDIRECT: CreateBrush(); break;
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEPATTERNBRUSH: CreatePatternBrush(); break;
        case META_CREATEFONTINDIRECT: CreateFont(); break;
        case META_CREATEPALETTE:
        // Palettes and regions are not converted, but they must still occupy a slot, or the
        // indexes of all objects created later would be off.
        case META_CREATEREGION: Alloc(kPlaceholder); break;
        case META_SELECTOBJECT: SelectObject(); break;
        case META_DELETEOBJECT: DeleteObject(); break;
        case META_TEXTOUT: TextOut(); break;
        case META_EXTTEXTOUT: ExtTextOut(); break;
        case META_STRETCHDIB:
        case META_DIBSTRETCHBLT:
        case META_DIBBITBLT: Bitmap(func); break;
        // A record with no case here is skipped and leaves nothing in the EMF.
        default: break;
        }
    }

    void WindowOrg()
    {
        // Without a size in the header, origins before the first extent fix the picture's corner;
        // later ones only move the window.
        if (!m_placeable && !m_sawExtent) {
            m_left = P(1);
            m_top = P(0);
        }
        m_w.Point(EMR_SETWINDOWORGEX, P(1), P(0));
    }

    void WindowExt()
    {
        if (!m_placeable && !m_sawExtent) {
            m_right = m_left + P(1);
            m_bottom = m_top + P(0);
            m_sawExtent = true;
            // Must come before the record below: Mapping writes an extent of at least 1 each way,
            // and the file's own extent, which may be negative, then replaces it.
            Mapping();
        }
        m_w.Point(EMR_SETWINDOWEXTEX, P(1), P(0));
    }

    void Poly(quint32 type)
    {
        const int n = std::max<int>(0, P(0));
        // Checked before the record is allocated, so a false count cannot make the loop read
        // beyond this record. A negative count has become 0 and gives an empty record.
        if (m_p + 2 + qint64(n) * 4 > m_end) throw damaged(QStringLiteral("bad polygon"));
        uchar* e = m_w.Add(type, 28 + ((quint32(n) * 4 + 3) & ~3u));
        // The bounds are left empty (right and bottom below left and top) instead of being worked
        // out from the points.
        TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
        TEmfWriter::Put32(e + 24, quint32(n));
        for (int i = 0; i < n; ++i) {
            TEmfWriter::Put16(e + 28 + i * 4, quint16(m_r.I16(m_p + 2 + i * 4)));
            TEmfWriter::Put16(e + 30 + i * 4, quint16(m_r.I16(m_p + 4 + i * 4)));
        }
    }

    void PolyPolygon()
    {
        const int polys = std::max<int>(0, P(0));
        const qint64 pts = m_p + 2 + qint64(polys) * 2;
        // Negative counts are read as 0 in both passes, so the total and the counts written agree.
        // At most 32767 counts of at most 32767 points still fit an int.
        auto count = [&](int i) { return std::max<int>(0, m_r.I16(m_p + 2 + i * 2)); };
        int total = 0;
        for (int i = 0; i < polys; ++i) total += count(i);
        if (pts + qint64(total) * 4 > m_end) throw damaged(QStringLiteral("bad polygon"));
        uchar* e = m_w.Add(EMR_POLYPOLYGON16, 32 + quint32(polys) * 4 + ((quint32(total) * 4 + 3) & ~3u));
        TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
        TEmfWriter::Put32(e + 24, quint32(polys));
        TEmfWriter::Put32(e + 28, quint32(total));
        for (int i = 0; i < polys; ++i) TEmfWriter::Put32(e + 32 + i * 4, quint32(count(i)));
        // The points of all polygons follow the counts in one run: with 2 polygons they start at
        // byte 40.
        uchar* q = e + 32 + polys * 4;
        for (int i = 0; i < total; ++i) {
            TEmfWriter::Put16(q + i * 4, quint16(m_r.I16(pts + i * 4)));
            TEmfWriter::Put16(q + i * 4 + 2, quint16(m_r.I16(pts + i * 4 + 2)));
        }
    }

    // The parameters run bottom, right, top, left, so they are taken from the end.
    void Box(quint32 type) { m_w.Box(type, TRect(P(3), P(2), P(1), P(0))); }

    void RoundRect()
    {
        uchar* e = m_w.Add(EMR_ROUNDRECT, 32);
        TEmfWriter::PutRect(e + 8, TRect(P(5), P(4), P(3), P(2)));
        // The corner ellipse's width, then its height; the file has them the other way round.
        TEmfWriter::Put32(e + 24, quint32(P(1)));
        TEmfWriter::Put32(e + 28, quint32(P(0)));
    }

    void ArcLike(quint32 type)
    {
        uchar* e = m_w.Add(type, 40);
        TEmfWriter::PutRect(e + 8, TRect(P(7), P(6), P(5), P(4)));
        // Start x, start y, end x and end y are P(3), P(2), P(1) and P(0).
        for (int i = 0; i < 4; ++i) TEmfWriter::Put32(e + 24 + i * 4, Param32(3 - i));
    }

    // The rectangle filled with the brush.
    void PatBlt()
    {
        uchar* e = m_w.Add(EMR_BITBLT, 100);
        TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
        // Destination x, y, width and height are P(5) down to P(2); the raster operation fills the
        // first two words.
        for (int i = 0; i < 4; ++i) TEmfWriter::Put32(e + 24 + i * 4, Param32(5 - i));
        TEmfWriter::Put32(e + 40, m_r.U32(m_p));
    }

    // WMF objects take the lowest free slot; EMF handles are slot + 1.
    enum SlotKind { kFree = 0, kObject = 1, kPlaceholder = 2 };
    // Slots must be handed out just as the program that plays a WMF does it, since later records
    // name objects by index only. With slots 0 to 2 in use and 1 deleted, the next object gets 1,
    // and so EMF handle 2.
    int Alloc(SlotKind kind)
    {
        for (int i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i] == kFree) {
                m_slots[i] = kind;
                return i;
            }
        }
        m_slots.append(kind);
        return int(m_slots.size() - 1);
    }

    // The width is stored as a point of which only x is used; P(2) is skipped, and the colour
    // starts 6 bytes in.
    void CreatePen() { m_w.Pen(quint32(Alloc(kObject) + 1), quint16(P(0)), P(1), int(m_r.U32(m_p + 6))); }
    void CreateBrush() { m_w.Brush(quint32(Alloc(kObject) + 1), quint16(P(0)), int(m_r.U32(m_p + 2)), quint16(P(3))); }
    // Pattern brushes: a grey brush stands in.
    void CreatePatternBrush() { m_w.Brush(quint32(Alloc(kObject) + 1), 0, 0x808080, 0); }

    void CreateFont()
    {
        TMetafileFont f;
        f.Height = P(0);
        f.Width = P(1);
        f.Escapement = P(2);
        f.Orientation = P(3);
        f.Weight = P(4);
        // Five 16-bit fields come first, then single bytes. The byte reader gives 0 past the
        // record's end, so a shortened font record still works and its face name just ends there.
        const qint64 b = m_p + 10;
        auto byte = [&](int i) { return b + i < m_end ? quint8(m_r.Data()[int(b + i)]) : quint8(0); };
        f.Italic = byte(0);
        f.Underline = byte(1);
        f.StrikeOut = byte(2);
        f.Charset = byte(3);
        f.PitchAndFamily = byte(7);
        QByteArray face;
        for (int i = 8; i < 40 && byte(i); ++i) face.append(char(byte(i)));
        // The face name is decoded with charset 0, whatever charset the font has for its text.
        f.FaceName = DecodeCharsetText(face, 0);
        const int slot = Alloc(kObject);
        m_fontCharset.insert(slot, f.Charset);
        m_w.Font(quint32(slot + 1), f);
    }

    void SelectObject()
    {
        const int slot = quint16(P(0));
        // Placeholders have no EMF object behind them, so selecting one writes nothing; an index
        // outside the table is ignored.
        if (slot < m_slots.size() && m_slots[slot] == kObject) {
            m_w.Simple(EMR_SELECTOBJECT, quint32(slot + 1));
            // Only fonts have an entry here: selecting a pen or brush leaves the text charset as
            // it was.
            if (m_fontCharset.contains(slot)) m_charset = m_fontCharset.value(slot);
        }
    }

    void DeleteObject()
    {
        const int slot = quint16(P(0));
        if (slot < m_slots.size() && m_slots[slot] != kFree) {
            // A placeholder frees its slot without a delete record, as no handle was ever created
            // for it.
            if (m_slots[slot] == kObject) m_w.Simple(EMR_DELETEOBJECT, quint32(slot + 1));
            m_slots[slot] = kFree;
            m_fontCharset.remove(slot);
        }
    }

    void TextOut()
    {
        const int n = std::max<int>(0, P(0));
        const qint64 str = m_p + 2;
        // The string is padded to an even length and y and x follow it: 5 characters take 6 bytes,
        // so y is at m_p + 8 and x at m_p + 10.
        const qint64 after = str + ((n + 1) & ~1);
        Text(m_r.I16(after + 2), m_r.I16(after), 0, TRect(), str, n, false);
    }

    void ExtTextOut()
    {
        const unsigned options = quint16(P(3));
        qint64 str = m_p + 8;
        TRect rect;
        // The rectangle is present only with one of these options, and it moves the string from
        // byte 8 to byte 16 of the parameters.
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
            rect = TRect(P(4), P(5), P(6), P(7));
            str += 8;
        }
        Text(P(1), P(0), options, rect, str, std::max<int>(0, P(2)), true);
    }

    void Text(int x, int y, unsigned options, const TRect& rect, qint64 str, int n, bool withDx)
    {
        if (str + n > m_end) throw damaged(QStringLiteral("bad text record"));
        const QString text = DecodeCharsetText(m_r.Data().mid(int(str), n), m_charset);
        QList<int> dx;
        const qint64 dxAt = str + ((n + 1) & ~1);
        // Double-byte text has an advance per byte: the player measures it instead.
        if (withDx && text.size() == n && dxAt + qint64(n) * 2 <= m_end) {
            for (int i = 0; i < n; ++i) dx.append(m_r.I16(dxAt + i * 2));
        }
        // The writer gets a list as long as the text in either case; the zeros are only filler,
        // and the patch below takes them out of use.
        m_w.Text(QPoint(x, y), options, (options & (ETO_OPAQUE | ETO_CLIPPED)) ? &rect : nullptr, text,
                 dx.size() == text.size() ? dx : QList<int>(text.size(), 0), TRect(0, 0, -1, -1));
        if (dx.size() != text.size()) {
            m_w.PatchLast32(72, 0);   // no advances: the player measures the text itself
        }
    }

    // STRETCHDIB, DIBSTRETCHBLT, DIBBITBLT: parameters, then the DIB. The parameters are stored
    // last to first: destination x, y, w, h, source x, y, w, h (DIBBITBLT has no source size).
    void Bitmap(quint16 func)
    {
        const int first = func == META_STRETCHDIB ? 3 : 2;   // STRETCHDIB adds a usage word
        const bool sized = func != META_DIBBITBLT;
        // Index of the last parameter word, from which the lambda counts back. For STRETCHDIB it
        // is 10, so at(0) is P(10), the destination x, and the DIB starts 22 bytes in.
        const int last = first + (sized ? 7 : 5);
        auto at = [&](int fromLast) { return P(last - fromLast); };
        const int xd = at(0), yd = at(1), wd = at(2), hd = at(3), xs = at(4), ys = at(5);
        // With no source size in the record, the source is as large as the destination.
        const int ws = sized ? at(6) : wd, hs = sized ? at(7) : hd;
        const qint64 dib = m_p + 2 * (last + 1);
        const quint32 rop = m_r.U32(m_p);
        if (dib + 12 > m_end) return;   // no bitmap: nothing to draw
        const quint32 bmi = dibInfoSize(m_r, dib, m_end);
        if (dib + bmi > m_end) throw damaged(QStringLiteral("bad bitmap"));
        // Everything after the header and colours up to the record's end counts as pixel data,
        // including any padding.
        const quint32 bits = quint32(m_end - dib - bmi);
        uchar* e = m_w.Add(EMR_STRETCHDIBITS, 80 + ((bmi + bits + 3) & ~3u));
        TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
        const int fields[] = {xd, yd, xs, ys, ws, hs};
        for (int i = 0; i < 6; ++i) TEmfWriter::Put32(e + 24 + i * 4, quint32(fields[i]));
        TEmfWriter::Put32(e + 48, 80);
        TEmfWriter::Put32(e + 52, bmi);
        // Header and pixels are copied below as one block, so the pixels start right after the bmi
        // bytes at offset 80.
        TEmfWriter::Put32(e + 56, 80 + bmi);
        TEmfWriter::Put32(e + 60, bits);
        // Only STRETCHDIB carries a colour usage word; the others get 0.
        TEmfWriter::Put32(e + 64, func == META_STRETCHDIB ? quint16(P(2)) : 0);
        TEmfWriter::Put32(e + 68, rop);
        TEmfWriter::Put32(e + 72, quint32(wd));
        TEmfWriter::Put32(e + 76, quint32(hd));
        std::memcpy(e + 80, m_r.Data().constData() + dib, bmi + bits);
    }

    WmfBytes m_r;
    TEmfWriter m_w;
    qint64 m_at = 0;
    qint64 m_p = 0;   // the current record's parameters
    qint64 m_end = 0;   // and its end
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0, m_inch = 0;
    const int m_ppi = Screen()->PixelsPerInch();
    bool m_placeable = false;
    bool m_sawExtent = false;
    QList<int> m_slots;   // WMF slot → SlotKind
    QHash<int, int> m_fontCharset;
    // The charset for text that comes before any font is selected.
    int m_charset = 1;
};

}   // namespace

QByteArray WmfToEmf(const QByteArray& wmf, TEmfInfo* info)
{
    // The converter lives only within this statement, while wmf is still there to be read by
    // reference. Damaged data leaves through the exception, so no partial EMF is returned.
    return WmfToEmfConverter(wmf).Convert(info);
}

}   // namespace Bxr

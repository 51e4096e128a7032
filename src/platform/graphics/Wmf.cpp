#include "platform/graphics/Wmf.h"

#include "platform/graphics/EmfWriter.h"
#include "platform/graphics/Screen.h"

#include <QHash>
#include <QTransform>
#include <cmath>
#include <cstring>

namespace {

const ushort kCp1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
const ushort kCp1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457};

ushort AnsiToUnicode(uchar c, int charset)
{
    if (c < 0x80) return c;
    if (charset == 204) return c >= 0xC0 ? ushort(0x0410 + (c - 0xC0)) : kCp1251[c - 0x80];
    return c < 0xA0 ? kCp1252[c - 0x80] : c;
}

} // namespace

QByteArray EncodeAnsi(const QString& text, int charset)
{
    static QHash<ushort, uchar> rev1252, rev1251;
    QHash<ushort, uchar>& rev = charset == 204 ? rev1251 : rev1252;
    if (rev.isEmpty()) {
        for (int c = 0x80; c < 0x100; ++c) {
            rev.insert(AnsiToUnicode(uchar(c), charset), uchar(c));
        }
    }
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        ushort u = ch.unicode();
        out.append(u < 0x80 ? char(u) : char(rev.value(u, '?')));
    }
    return out;
}

QString DecodeAnsi(const QByteArray& bytes, int charset)
{
    QString s;
    s.resize(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        s[i] = QChar(AnsiToUnicode(uchar(bytes[i]), charset));
    }
    return s;
}

bool IsWmfData(const QByteArray& d)
{
    if (d.size() >= 4 && quint8(d[0]) == 0xD7 && quint8(d[1]) == 0xCD && quint8(d[2]) == 0xC6 && quint8(d[3]) == 0x9A) {
        return true;
    }
    return d.size() >= 18 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0 &&
           (quint8(d[5]) == 3 || quint8(d[5]) == 1) && d[4] == 0;
}

// ---- EMF → WMF --------------------------------------------------------------------------------

namespace {

class WmfOut {
public:
    QByteArray body;
    int maxRecord = 3;
    int maxObjects = 0;

    void Rec(quint16 func, const QList<qint16>& params, const QByteArray& tail = QByteArray())
    {
        QByteArray t = tail;
        if (t.size() & 1) t.append('\0');
        quint32 words = 3 + quint32(params.size()) + quint32(t.size() / 2);
        Put32(words);
        Put16(func);
        for (qint16 p : params) Put16(quint16(p));
        body.append(t);
        maxRecord = std::max(maxRecord, int(words));
    }
    void Put16(quint16 v) { body.append(char(v & 0xFF)).append(char(v >> 8)); }
    void Put32(quint32 v) { Put16(quint16(v & 0xFFFF)); Put16(quint16(v >> 16)); }
    static QList<qint16> Color(quint32 c) { return {qint16(c & 0xFFFF), qint16(c >> 16)}; }

    // WMF objects take the lowest free slot.
    QList<bool> objectSlots;
    int Alloc()
    {
        for (int i = 0; i < objectSlots.size(); ++i) {
            if (!objectSlots[i]) { objectSlots[i] = true; return i; }
        }
        objectSlots.append(true);
        maxObjects = std::max(maxObjects, int(objectSlots.size()));
        return int(objectSlots.size() - 1);
    }
    void Free(int i) { if (i >= 0 && i < objectSlots.size()) objectSlots[i] = false; }
};

qint16 Clamp16(double v) { return qint16(std::clamp(std::lround(v), -32768L, 32767L)); }

class EmfToWmfConverter {
public:
    WmfOut out;
    QHash<quint32, int> objects;     // EMF handle → WMF slot
    QHash<quint32, int> charsets;    // EMF font handle → charset
    QHash<quint32, int> stock;       // stock index → WMF slot
    QHash<quint32, QByteArray> fontRecords;
    QTransform world;
    QList<QTransform> savedWorld;
    int charset = 1;

    QPointF Map(double x, double y) const { return world.map(QPointF(x, y)); }
    QList<qint16> Pt(double x, double y) const { QPointF p = Map(x, y); return {Clamp16(p.y()), Clamp16(p.x())}; }
    QList<qint16> Box(const TRect& r) const
    {
        QRectF b = world.mapRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)));
        return {Clamp16(b.bottom()), Clamp16(b.right()), Clamp16(b.top()), Clamp16(b.left())};
    }
    double Scale() const { return std::sqrt(std::abs(world.determinant())); }

    void Pen(quint32 h, int style, int width, quint32 color)
    {
        QList<qint16> p = {qint16(style), Clamp16(width * Scale()), 0};
        p.append(WmfOut::Color(color));
        out.Rec(0x02FA, p);
        objects.insert(h, out.Alloc());
    }
    void Brush(quint32 h, int style, quint32 color, int hatch)
    {
        QList<qint16> p = {qint16(style)};
        p.append(WmfOut::Color(color));
        p.append(qint16(hatch));
        out.Rec(0x02FC, p);
        objects.insert(h, out.Alloc());
    }
    void Font(quint32 h, const TMetafileFont& f)
    {
        QList<qint16> p = {Clamp16(f.Height * Scale()), Clamp16(f.Width * Scale()), qint16(f.Escapement),
                           qint16(f.Orientation), qint16(f.Weight)};
        QByteArray tail;
        tail.append(char(f.Italic)).append(char(f.Underline)).append(char(f.StrikeOut)).append(char(f.Charset));
        tail.append('\0').append('\0').append('\0').append(char(f.PitchAndFamily));
        QByteArray face = EncodeAnsi(f.FaceName, 0).left(31);
        face.append(QByteArray(32 - face.size(), '\0'));
        tail.append(face);
        out.Rec(0x02FB, p, tail);
        objects.insert(h, out.Alloc());
        charsets.insert(h, f.Charset);
    }

    void SelectStock(quint32 index)
    {
        if (!stock.contains(index)) {
            const quint32 fake = 0x80000000 | index;
            if (index <= 5) {
                static const int colors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0, 0};
                Brush(fake, index == 5 ? 1 : 0, quint32(colors[index]), 0);
            } else if (index <= 8) {
                Pen(fake, index == 8 ? 5 : 0, 0, index == 6 ? 0xFFFFFF : 0);
            } else {
                TMetafileFont f;
                f.Height = -13;
                f.FaceName = index == 10 || index == 11 || index == 16 ? QStringLiteral("Courier New") : QStringLiteral("Arial");
                Font(fake, f);
            }
            stock.insert(index, objects.take(fake));
        }
        out.Rec(0x012D, {qint16(stock.value(index))});
        if (index >= 10) charset = 1;
    }

    void Text(const TMetafileRecord& r)
    {
        TMetafileText t = r.Text();
        QPointF ref = Map(t.Reference.x(), t.Reference.y());
        QByteArray bytes = r.Type() == EMR_EXTTEXTOUTW ? EncodeAnsi(t.Text, charset) : t.Text.toLatin1();
        unsigned options = t.Options & (ETO_OPAQUE | ETO_CLIPPED);
        QList<qint16> p = {Clamp16(ref.y()), Clamp16(ref.x()), qint16(bytes.size()), qint16(options)};
        if (options) {
            QRectF b = world.mapRect(QRectF(QPointF(t.Rect.Left, t.Rect.Top), QPointF(t.Rect.Right, t.Rect.Bottom)));
            p.append({Clamp16(b.left()), Clamp16(b.top()), Clamp16(b.right()), Clamp16(b.bottom())});
        }
        QByteArray tail = bytes;
        if (tail.size() & 1) tail.append('\0');
        if (t.Dx.size() == t.Text.size()) {
            double s = world.m11();
            for (int d : t.Dx) {
                qint16 v = Clamp16(d * s);
                tail.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
            }
        }
        out.Rec(0x0A32, p, tail);
    }

    void Dib(const TMetafileRecord& r)
    {
        quint32 offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
        if (quint64(offBmi) + cbBmi > r.Size() || quint64(offBits) + cbBits > r.Size() || cbBmi == 0) {
            return;
        }
        QRectF d = world.mapRect(QRectF(r.I32(24), r.I32(28), r.I32(72), r.I32(76)));
        QList<qint16> p = WmfOut::Color(r.U32(68));
        p.append({qint16(r.U32(64)), qint16(r.I32(44)), qint16(r.I32(40)), qint16(r.I32(36)), qint16(r.I32(32)),
                  Clamp16(d.height()), Clamp16(d.width()), Clamp16(d.top()), Clamp16(d.left())});
        QByteArray dib(reinterpret_cast<const char*>(r.Data() + offBmi), int(cbBmi));
        dib.append(reinterpret_cast<const char*>(r.Data() + offBits), int(cbBits));
        out.Rec(0x0F43, p, dib);
    }

    void Points(quint16 func, const QList<QPointF>& pts)
    {
        QList<qint16> p = {qint16(pts.size())};
        for (const QPointF& q : pts) {
            QPointF m = world.map(q);
            p.append(Clamp16(m.x()));
            p.append(Clamp16(m.y()));
        }
        out.Rec(func, p);
    }

    void Convert(const TMetafileRecord& r)
    {
        switch (r.Type()) {
        case EMR_SETBKMODE: out.Rec(0x0102, {qint16(r.U32(8))}); break;
        case EMR_SETTEXTALIGN: out.Rec(0x012E, {qint16(r.U32(8))}); break;
        case EMR_SETTEXTCOLOR: out.Rec(0x0209, WmfOut::Color(r.U32(8))); break;
        case EMR_SETBKCOLOR: out.Rec(0x0201, WmfOut::Color(r.U32(8))); break;
        case EMR_SETROP2: out.Rec(0x0104, {qint16(r.U32(8))}); break;
        case EMR_SETPOLYFILLMODE: out.Rec(0x0106, {qint16(r.U32(8))}); break;
        case EMR_MOVETOEX: out.Rec(0x0214, Pt(r.I32(8), r.I32(12))); break;
        case EMR_LINETO: out.Rec(0x0213, Pt(r.I32(8), r.I32(12))); break;
        case EMR_POLYLINE16: case EMR_POLYGON16: case EMR_POLYLINE: case EMR_POLYGON: {
            bool small = r.Type() == EMR_POLYLINE16 || r.Type() == EMR_POLYGON16;
            quint32 n = r.U32(24);
            if (28 + quint64(n) * (small ? 4 : 8) > r.Size()) break;
            QList<QPointF> pts;
            for (quint32 i = 0; i < n; ++i) {
                pts.append(small ? QPointF(r.I16(28 + i * 4), r.I16(30 + i * 4)) : QPointF(r.I32(28 + i * 8), r.I32(32 + i * 8)));
            }
            bool polygon = r.Type() == EMR_POLYGON16 || r.Type() == EMR_POLYGON;
            Points(polygon ? 0x0324 : 0x0325, pts);
            break;
        }
        case EMR_RECTANGLE: out.Rec(0x041B, Box(r.RectAt(8))); break;
        case EMR_ELLIPSE: out.Rec(0x0418, Box(r.RectAt(8))); break;
        case EMR_ROUNDRECT: {
            QList<qint16> p = {Clamp16(r.I32(28) * world.m22()), Clamp16(r.I32(24) * world.m11())};
            p.append(Box(r.RectAt(8)));
            out.Rec(0x061C, p);
            break;
        }
        case EMR_ARC: case EMR_PIE: case EMR_CHORD: {
            QList<qint16> p = Pt(r.I32(32), r.I32(36));
            p.append(Pt(r.I32(24), r.I32(28)));
            p.append(Box(r.RectAt(8)));
            out.Rec(r.Type() == EMR_ARC ? 0x0817 : r.Type() == EMR_PIE ? 0x081A : 0x0830, p);
            break;
        }
        case EMR_INTERSECTCLIPRECT: out.Rec(0x0416, Box(r.RectAt(8))); break;
        case EMR_EXCLUDECLIPRECT: out.Rec(0x0415, Box(r.RectAt(8))); break;
        case EMR_SAVEDC: out.Rec(0x001E, {}); savedWorld.append(world); break;
        case EMR_RESTOREDC: {
            int levels = std::max(1, -r.I32(8));
            for (int i = 0; i < levels && !savedWorld.isEmpty(); ++i) world = savedWorld.takeLast();
            out.Rec(0x0127, {qint16(-levels)});
            break;
        }
        case EMR_MODIFYWORLDTRANSFORM: {
            QTransform x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
            switch (r.U32(32)) {
            case 1: world = QTransform(); break;
            case 2: world = x * world; break;
            case 3: world = world * x; break;
            case 4: world = x; break;
            default: break;
            }
            break;
        }
        case EMR_SETWORLDTRANSFORM:
            world = QTransform(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
            break;
        case EMR_CREATEPEN: Pen(r.U32(8), r.I32(12), r.I32(16), r.U32(24)); break;
        case EMR_EXTCREATEPEN: Pen(r.U32(8), r.I32(28) & 0xF, (r.I32(28) & 0x10000) ? r.I32(32) : 0, r.U32(40)); break;
        case EMR_CREATEBRUSHINDIRECT: Brush(r.U32(8), r.I32(12), r.U32(16), r.I32(20)); break;
        case EMR_CREATEMONOBRUSH: case EMR_CREATEDIBPATTERNBRUSHPT: Brush(r.U32(8), 0, 0x808080, 0); break;   // pattern: grey
        case EMR_EXTCREATEFONTINDIRECTW: Font(r.U32(8), r.Font()); break;
        case EMR_SELECTOBJECT: {
            quint32 h = r.U32(8);
            if (h & 0x80000000) {
                SelectStock(h & 0x7FFFFFFF);
            } else if (objects.contains(h)) {
                out.Rec(0x012D, {qint16(objects.value(h))});
                if (charsets.contains(h)) charset = charsets.value(h);
            }
            break;
        }
        case EMR_DELETEOBJECT: {
            quint32 h = r.U32(8);
            if (objects.contains(h)) {
                int slot = objects.take(h);
                out.Rec(0x01F0, {qint16(slot)});
                out.Free(slot);
                charsets.remove(h);
            }
            break;
        }
        case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA: Text(r); break;
        case EMR_STRETCHDIBITS: Dib(r); break;
        default: break;
        }
    }
};

void Put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }

} // namespace

QByteArray EmfToWmf(const TMetafile& metafile)
{
    EmfToWmfConverter c;
    const int w = metafile.Width(), h = metafile.Height();
    c.out.Rec(0x0103, {8});                          // MM_ANISOTROPIC
    c.out.Rec(0x020B, {0, 0});                       // window origin
    c.out.Rec(0x020C, {Clamp16(h), Clamp16(w)});     // window extent
    metafile.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        try {
            c.Convert(r);
        } catch (const EInvalidGraphic&) {
        }
        return true;
    });
    c.out.Rec(0x0000, {});

    QByteArray file;
    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    QList<quint16> words = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(Clamp16(w)), quint16(Clamp16(h)),
                            quint16(TReferenceDevice::ScreenDevice().PixelsPerInch), 0, 0};
    quint16 sum = 0;
    for (quint16 v : words) {
        Put16(file, v);
        sum ^= v;
    }
    Put16(file, sum);
    const quint32 total = 9 + quint32(c.out.body.size() / 2);
    QList<quint16> head = {1, 9, 0x0300, quint16(total & 0xFFFF), quint16(total >> 16),
                           quint16(std::max(1, c.out.maxObjects)), quint16(c.out.maxRecord & 0xFFFF),
                           quint16(quint32(c.out.maxRecord) >> 16), 0};
    for (quint16 v : head) Put16(file, v);
    file.append(c.out.body);
    return file;
}

// ---- WMF → EMF --------------------------------------------------------------------------------

namespace {

class WmfReader {
public:
    WmfReader(const QByteArray& d) : m_d(d) {}

    quint16 U16(qint64 at) const
    {
        if (at < 0 || at + 2 > m_d.size()) throw EInvalidGraphic(QStringLiteral("Invalid metafile: truncated WMF record"));
        return quint16(quint8(m_d[int(at)]) | (quint8(m_d[int(at + 1)]) << 8));
    }
    qint16 I16(qint64 at) const { return qint16(U16(at)); }
    quint32 U32(qint64 at) const { return U16(at) | (quint32(U16(at + 2)) << 16); }

    const QByteArray& m_d;
};

struct WmfState {
    TEmfWriter w;
    QList<int> objectSlots;   // WMF slot → kind (0 free, 1 EMF object, 2 placeholder)
    QHash<int, int> fontCharset;
    int charset = 1;

    int Alloc(int kind)
    {
        for (int i = 0; i < objectSlots.size(); ++i) {
            if (!objectSlots[i]) { objectSlots[i] = kind; return i; }
        }
        objectSlots.append(kind);
        return int(objectSlots.size() - 1);
    }
};

// The BITMAPINFO size of a DIB at the start of data (header, masks, colour table).
quint32 DibInfoSize(const WmfReader& r, qint64 at, qint64 end)
{
    quint32 hdr = r.U32(at);
    if (hdr == 12) {
        int bpp = r.U16(at + 10);
        return 12 + (bpp <= 8 ? (1u << bpp) * 3 : 0);
    }
    if (hdr < 40 || at + hdr > end) throw EInvalidGraphic(QStringLiteral("Invalid metafile: bad bitmap"));
    int bpp = r.U16(at + 14);
    quint32 comp = r.U32(at + 16), used = r.U32(at + 32);
    quint32 colors = used ? used : (bpp <= 8 ? (1u << bpp) : 0);
    quint32 masks = (comp == 3 && hdr == 40) ? 12 : 0;
    return hdr + masks + colors * 4;
}

} // namespace

QByteArray WmfToEmf(const QByteArray& wmf, TEmfInfo* info)
{
    WmfReader r(wmf);
    qint64 at = 0;
    int left = 0, top = 0, right = 0, bottom = 0, inch = 0;
    if (wmf.size() >= 22 && r.U32(0) == 0x9AC6CDD7) {
        left = r.I16(6); top = r.I16(8); right = r.I16(10); bottom = r.I16(12); inch = r.U16(14);
        at = 22;
    }
    if (at + 18 > wmf.size() || r.U16(at + 2) != 9) {
        throw EInvalidGraphic(QStringLiteral("Invalid metafile: bad WMF header"));
    }
    at += 18;
    const int ppi = Screen()->PixelsPerInch();
    WmfState s;
    bool sawExt = false;
    bool eof = false;
    // Without a placeable header the window extent gives the picture size (in pixels).
    if (inch <= 0) {
        inch = ppi;
    }
    auto mapping = [&]() {
        s.w.Simple(EMR_SETMAPMODE, 8);
        s.w.Point(EMR_SETWINDOWORGEX, left, top);
        s.w.Point(EMR_SETWINDOWEXTEX, std::max(1, right - left), std::max(1, bottom - top));
        s.w.Point(EMR_SETVIEWPORTORGEX, 0, 0);
        s.w.Point(EMR_SETVIEWPORTEXTEX, int(std::lround((right - left) * double(ppi) / inch)),
                  int(std::lround((bottom - top) * double(ppi) / inch)));
    };
    const bool placeable = right != left;
    if (placeable) {
        mapping();
    }
    while (at + 6 <= wmf.size()) {
        const quint32 words = r.U32(at);
        const quint16 func = r.U16(at + 4);
        if (words < 3 || at + qint64(words) * 2 > wmf.size()) {
            throw EInvalidGraphic(QStringLiteral("Invalid metafile: WMF record at offset %1 is damaged").arg(at));
        }
        const qint64 p = at + 6;
        const qint64 end = at + qint64(words) * 2;
        auto P = [&](int i) { return p + i * 2 < end ? r.I16(p + i * 2) : qint16(0); };
        switch (func) {
        case 0x0000: eof = true; break;
        case 0x020B:
            if (!placeable && !sawExt) { left = P(1); top = P(0); }
            s.w.Point(EMR_SETWINDOWORGEX, P(1), P(0));
            break;
        case 0x020C:
            if (!placeable && !sawExt) {
                right = left + P(1); bottom = top + P(0); sawExt = true;
                mapping();
            }
            s.w.Point(EMR_SETWINDOWEXTEX, P(1), P(0));
            break;
        case 0x0102: s.w.Simple(EMR_SETBKMODE, quint16(P(0))); break;
        case 0x012E: s.w.Simple(EMR_SETTEXTALIGN, quint16(P(0))); break;
        case 0x0209: s.w.Simple(EMR_SETTEXTCOLOR, r.U32(p)); break;
        case 0x0201: s.w.Simple(EMR_SETBKCOLOR, r.U32(p)); break;
        case 0x0104: s.w.Simple(EMR_SETROP2, quint16(P(0))); break;
        case 0x0106: s.w.Simple(EMR_SETPOLYFILLMODE, quint16(P(0))); break;
        case 0x0214: s.w.Point(EMR_MOVETOEX, P(1), P(0)); break;
        case 0x0213: s.w.Point(EMR_LINETO, P(1), P(0)); break;
        case 0x0325: case 0x0324: {
            int n = std::max<int>(0, P(0));
            if (p + 2 + qint64(n) * 4 > end) throw EInvalidGraphic(QStringLiteral("Invalid metafile: bad polygon"));
            uchar* e = s.w.Add(func == 0x0325 ? EMR_POLYLINE16 : EMR_POLYGON16, 28 + ((quint32(n) * 4 + 3) & ~3u));
            TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
            TEmfWriter::Put32(e + 24, quint32(n));
            for (int i = 0; i < n; ++i) {
                TEmfWriter::Put16(e + 28 + i * 4, quint16(r.I16(p + 2 + i * 4)));
                TEmfWriter::Put16(e + 30 + i * 4, quint16(r.I16(p + 4 + i * 4)));
            }
            break;
        }
        case 0x0538: {   // POLYPOLYGON
            int polys = std::max<int>(0, P(0));
            qint64 pts = p + 2 + qint64(polys) * 2;
            int total = 0;
            for (int i = 0; i < polys; ++i) total += std::max<int>(0, r.I16(p + 2 + i * 2));
            if (pts + qint64(total) * 4 > end) throw EInvalidGraphic(QStringLiteral("Invalid metafile: bad polygon"));
            uchar* e = s.w.Add(EMR_POLYPOLYGON16, 32 + quint32(polys) * 4 + ((quint32(total) * 4 + 3) & ~3u));
            TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
            TEmfWriter::Put32(e + 24, quint32(polys));
            TEmfWriter::Put32(e + 28, quint32(total));
            for (int i = 0; i < polys; ++i) TEmfWriter::Put32(e + 32 + i * 4, quint32(std::max<int>(0, r.I16(p + 2 + i * 2))));
            uchar* q = e + 32 + polys * 4;
            for (int i = 0; i < total; ++i) {
                TEmfWriter::Put16(q + i * 4, quint16(r.I16(pts + i * 4)));
                TEmfWriter::Put16(q + i * 4 + 2, quint16(r.I16(pts + i * 4 + 2)));
            }
            break;
        }
        case 0x041B: case 0x0418: case 0x0416: case 0x0415: {
            quint32 type = func == 0x041B ? EMR_RECTANGLE : func == 0x0418 ? EMR_ELLIPSE
                         : func == 0x0416 ? EMR_INTERSECTCLIPRECT : EMR_EXCLUDECLIPRECT;
            s.w.Box(type, TRect(P(3), P(2), P(1), P(0)));
            break;
        }
        case 0x061C: {
            uchar* e = s.w.Add(EMR_ROUNDRECT, 32);
            TEmfWriter::PutRect(e + 8, TRect(P(5), P(4), P(3), P(2)));
            TEmfWriter::Put32(e + 24, quint32(P(1)));
            TEmfWriter::Put32(e + 28, quint32(P(0)));
            break;
        }
        case 0x0817: case 0x081A: case 0x0830: {   // ARC, PIE, CHORD
            quint32 type = func == 0x0817 ? EMR_ARC : func == 0x081A ? EMR_PIE : EMR_CHORD;
            uchar* e = s.w.Add(type, 40);
            TEmfWriter::PutRect(e + 8, TRect(P(7), P(6), P(5), P(4)));
            TEmfWriter::Put32(e + 24, quint32(qint32(P(3)))); TEmfWriter::Put32(e + 28, quint32(qint32(P(2))));
            TEmfWriter::Put32(e + 32, quint32(qint32(P(1)))); TEmfWriter::Put32(e + 36, quint32(qint32(P(0))));
            break;
        }
        case 0x061D: {   // PATBLT: the rectangle filled with the brush
            uchar* e = s.w.Add(EMR_BITBLT, 100);
            TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
            TEmfWriter::Put32(e + 24, quint32(qint32(P(5)))); TEmfWriter::Put32(e + 28, quint32(qint32(P(4))));
            TEmfWriter::Put32(e + 32, quint32(qint32(P(3)))); TEmfWriter::Put32(e + 36, quint32(qint32(P(2))));
            TEmfWriter::Put32(e + 40, r.U32(p));
            break;
        }
        case 0x001E: s.w.Add(EMR_SAVEDC, 8); break;
        case 0x0127: s.w.Simple(EMR_RESTOREDC, quint32(qint32(P(0)))); break;
        case 0x02FA: {
            int slot = s.Alloc(1);
            s.w.Pen(quint32(slot + 1), quint16(P(0)), P(1), int(r.U32(p + 6)));
            break;
        }
        case 0x02FC: {
            int slot = s.Alloc(1);
            s.w.Brush(quint32(slot + 1), quint16(P(0)), int(r.U32(p + 2)), quint16(P(3)));
            break;
        }
        case 0x0142: case 0x01F9: {   // pattern brushes: stand in a grey brush
            int slot = s.Alloc(1);
            s.w.Brush(quint32(slot + 1), 0, 0x808080, 0);
            break;
        }
        case 0x02FB: {
            TMetafileFont f;
            f.Height = P(0); f.Width = P(1); f.Escapement = P(2); f.Orientation = P(3); f.Weight = P(4);
            qint64 b = p + 10;
            auto byte = [&](int i) { return b + i < end ? quint8(wmf[int(b + i)]) : quint8(0); };
            f.Italic = byte(0); f.Underline = byte(1); f.StrikeOut = byte(2); f.Charset = byte(3);
            f.PitchAndFamily = byte(7);
            QByteArray face;
            for (int i = 8; i < 40 && byte(i); ++i) face.append(char(byte(i)));
            f.FaceName = DecodeAnsi(face, 0);
            int slot = s.Alloc(1);
            s.fontCharset.insert(slot, f.Charset);
            s.w.Font(quint32(slot + 1), f);
            break;
        }
        case 0x00F7: case 0x06FF: s.Alloc(2); break;   // palette, region: hold a slot
        case 0x012D: {
            int slot = quint16(P(0));
            if (slot < s.objectSlots.size() && s.objectSlots[slot] == 1) {
                s.w.Simple(EMR_SELECTOBJECT, quint32(slot + 1));
                if (s.fontCharset.contains(slot)) s.charset = s.fontCharset.value(slot);
            }
            break;
        }
        case 0x01F0: {
            int slot = quint16(P(0));
            if (slot < s.objectSlots.size() && s.objectSlots[slot]) {
                if (s.objectSlots[slot] == 1) s.w.Simple(EMR_DELETEOBJECT, quint32(slot + 1));
                s.objectSlots[slot] = 0;
                s.fontCharset.remove(slot);
            }
            break;
        }
        case 0x0521: case 0x0A32: {
            int x, y, n;
            unsigned options = 0;
            TRect rect;
            qint64 str;
            if (func == 0x0521) {
                n = std::max<int>(0, P(0));
                str = p + 2;
                qint64 after = str + ((n + 1) & ~1);
                y = r.I16(after); x = r.I16(after + 2);
            } else {
                y = P(0); x = P(1); n = std::max<int>(0, P(2)); options = quint16(P(3));
                str = p + 8;
                if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
                    rect = TRect(P(4), P(5), P(6), P(7));
                    str += 8;
                }
            }
            if (str + n > end) throw EInvalidGraphic(QStringLiteral("Invalid metafile: bad text record"));
            QString text = DecodeAnsi(wmf.mid(int(str), n), s.charset);
            QList<int> dx;
            qint64 dxAt = str + ((n + 1) & ~1);
            if (func == 0x0A32 && dxAt + qint64(n) * 2 <= end) {
                for (int i = 0; i < n; ++i) dx.append(r.I16(dxAt + i * 2));
            }
            s.w.Text(QPoint(x, y), options, (options & (ETO_OPAQUE | ETO_CLIPPED)) ? &rect : nullptr, text,
                     dx.size() == n ? dx : QList<int>(n, 0), TRect(0, 0, -1, -1));
            if (dx.size() != n) {
                s.w.PatchLast32(72, 0);   // no advances: the player measures the text itself
            }
            break;
        }
        case 0x0F43: case 0x0B41: case 0x0940: {
            // STRETCHDIB, DIBSTRETCHBLT, DIBBITBLT: params then the DIB.
            int xs, ys, ws, hs, xd, yd, wd, hd;
            qint64 dib;
            quint32 rop = r.U32(p);
            if (func == 0x0F43) {
                hs = P(3); ws = P(4); ys = P(5); xs = P(6); hd = P(7); wd = P(8); yd = P(9); xd = P(10);
                dib = p + 22;
            } else if (func == 0x0B41) {
                hs = P(2); ws = P(3); ys = P(4); xs = P(5); hd = P(6); wd = P(7); yd = P(8); xd = P(9);
                dib = p + 20;
            } else {
                ys = P(2); xs = P(3); hd = P(4); wd = P(5); yd = P(6); xd = P(7);
                hs = hd; ws = wd;
                dib = p + 16;
            }
            if (dib + 12 > end) break;   // no bitmap: nothing to draw
            quint32 bmi = DibInfoSize(r, dib, end);
            if (dib + bmi > end) throw EInvalidGraphic(QStringLiteral("Invalid metafile: bad bitmap"));
            quint32 bits = quint32(end - dib - bmi);
            uchar* e = s.w.Add(EMR_STRETCHDIBITS, 80 + ((bmi + bits + 3) & ~3u));
            TEmfWriter::PutRect(e + 8, TRect(0, 0, -1, -1));
            TEmfWriter::Put32(e + 24, quint32(xd)); TEmfWriter::Put32(e + 28, quint32(yd));
            TEmfWriter::Put32(e + 32, quint32(xs)); TEmfWriter::Put32(e + 36, quint32(ys));
            TEmfWriter::Put32(e + 40, quint32(ws)); TEmfWriter::Put32(e + 44, quint32(hs));
            TEmfWriter::Put32(e + 48, 80); TEmfWriter::Put32(e + 52, bmi);
            TEmfWriter::Put32(e + 56, 80 + bmi); TEmfWriter::Put32(e + 60, bits);
            TEmfWriter::Put32(e + 64, func == 0x0F43 ? quint16(P(2)) : 0);
            TEmfWriter::Put32(e + 68, rop);
            TEmfWriter::Put32(e + 72, quint32(wd)); TEmfWriter::Put32(e + 76, quint32(hd));
            std::memcpy(e + 80, wmf.constData() + dib, bmi + bits);
            break;
        }
        default: break;
        }
        if (eof) break;
        at = end;
    }
    if (!eof) {
        throw EInvalidGraphic(QStringLiteral("Invalid metafile: truncated WMF (no end record)"));
    }
    const int mmW = int(std::lround((right - left) * 2540.0 / inch));
    const int mmH = int(std::lround((bottom - top) * 2540.0 / inch));
    TReferenceDevice dev = TReferenceDevice::ScreenDevice();
    const int pxW = int(std::lround((right - left) * double(ppi) / inch));
    const int pxH = int(std::lround((bottom - top) * double(ppi) / inch));
    QByteArray emf = s.w.Finish(InclusiveBounds(TRect(0, 0, pxW, pxH)), TRect(0, 0, mmW, mmH), dev,
                                int(s.objectSlots.size()) + 1, QString());
    if (info) {
        *info = ValidateEmf(emf);
    }
    return emf;
}

/*
 * Reads, stores and converts enhanced metafiles kept as one block of EMF bytes. Loading either
 * validates EMF or converts WMF to it, so the readers below deal with one format. Enumeration
 * walks the records by their size fields and applies each to a handle table before the callback
 * sees it, so selected pens, brushes and fonts can be looked up at that point. Pixel size and
 * frame size are kept beside the bytes, and a frame value of -1 means it is derived from the
 * pixels. Saving and drawing hand the bytes to the WMF converter, the player or a canvas.
 */
#include "platform/graphics/Metafile.h"

#include "platform/graphics/EmfPlayer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Wmf.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace Bxr {

// ---- TMetafileRecord --------------------------------------------------------------------------

namespace {

// The T at offset of a record of size bytes; 0 when it would read past the end.
template <class T>
T ReadAt(const uchar* data, quint32 size, quint32 offset)
{
    // The sum is done in 64 bits because an offset near the top of the 32-bit range, such as
    // 0xFFFFFFFE plus 4, would wrap to 2 and pass the test.
    if (quint64(offset) + sizeof(T) > size) {
        return 0;
    }
    T v;
    std::memcpy(&v, data + offset, sizeof(T));
    return v;
}

}   // namespace

quint32 TMetafileRecord::U32(quint32 offset) const
{
    return ReadAt<quint32>(m_data, m_size, offset);
}

quint16 TMetafileRecord::U16(quint32 offset) const
{
    return ReadAt<quint16>(m_data, m_size, offset);
}

float TMetafileRecord::F32(quint32 offset) const
{
    // Goes through U32 for its bounds check; a field past the end gives zero bits, which read as
    // 0.0.
    quint32 u = U32(offset);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

TRect TMetafileRecord::RectAt(quint32 o) const
{
    return TRect(I32(o), I32(o + 4), I32(o + 8), I32(o + 12));
}

QPoint TMetafileRecord::PointAt(quint32 o) const
{
    return QPoint(I32(o), I32(o + 4));
}

TMetafileText TMetafileRecord::Text() const
{
    // 76 bytes is the fixed part, up to the end of the advance offset at 72.
    if (!IsText() || m_size < 76) {
        throw EInvalidGraphic(QStringLiteral("Not a text record"));
    }
    TMetafileText t;
    t.Bounds = RectAt(8);
    t.Reference = PointAt(36);
    const quint32 n = U32(44);
    const quint32 offString = U32(48);
    t.Options = U32(52);
    t.Rect = RectAt(56);
    const quint32 offDx = U32(72);
    const bool wide = Type() == EMR_EXTTEXTOUTW;
    const quint64 strBytes = quint64(n) * (wide ? 2 : 1);
    // strBytes is 64-bit, so the sum with offString cannot wrap. For 10 wide characters at offset
    // 76 the record needs at least 96 bytes.
    if (n > m_size || offString + strBytes > m_size) {
        throw EInvalidGraphic(QStringLiteral("Text record out of bounds"));
    }
    if (wide) {
        t.Text.resize(int(n));
        std::memcpy(t.Text.data(), m_data + offString, n * 2);
    } else {
        t.Text = QString::fromLatin1(reinterpret_cast<const char*>(m_data + offString), int(n));
    }
    // An advance array that is absent or leaves the record does not raise; Dx stays empty and the
    // text is still returned.
    if (offDx && offDx + quint64(n) * 4 <= m_size) {
        t.Dx.resize(int(n));
        for (quint32 i = 0; i < n; ++i) {
            t.Dx[int(i)] = I32(offDx + i * 4);
        }
    }
    return t;
}

QTransform TMetafileRecord::XFormAt(quint32 offset) const
{
    return QTransform(F32(offset), F32(offset + 4), F32(offset + 8), F32(offset + 12), F32(offset + 16),
                      F32(offset + 20));
}

QTransform TMetafileRecord::WorldAfter(const QTransform& world) const
{
    // The matrix fills bytes 8 to 31, so the mode of a modify record follows at 32. QTransform
    // multiplies row vectors, so in x * world the record's matrix acts first. An unknown mode
    // leaves the world transform unchanged.
    const QTransform x = XFormAt(8);
    if (Type() == EMR_SETWORLDTRANSFORM) return x;
    switch (U32(32)) {   // MWT_IDENTITY, MWT_LEFTMULTIPLY, MWT_RIGHTMULTIPLY, MWT_SET
    case 1: return QTransform();
    case 2: return x * world;
    case 3: return world * x;
    case 4: return x;
    default: return world;
    }
}

TMetafileFont TMetafileRecord::Font() const
{
    TMetafileFont f;
    // The font data starts at 12, after the handle, and its fields before the face name take 28
    // bytes. A shorter record or another type gives the default TMetafileFont.
    if (Type() != EMR_EXTCREATEFONTINDIRECTW || m_size < 12 + 28) {
        return f;
    }
    const quint32 lf = 12;
    f.Height = I32(lf);
    f.Width = I32(lf + 4);
    f.Escapement = I32(lf + 8);
    f.Orientation = I32(lf + 12);
    f.Weight = I32(lf + 16);
    f.Italic = m_data[lf + 20];
    f.Underline = m_data[lf + 21];
    f.StrikeOut = m_data[lf + 22];
    f.Charset = m_data[lf + 23];
    f.PitchAndFamily = m_data[lf + 27];
    // The name has at most 32 units and need not end in a zero; a record cut short gives a shorter
    // name.
    for (quint32 i = 0; i < 32 && lf + 28 + i * 2 + 2 <= m_size; ++i) {
        ushort c = U16(lf + 28 + i * 2);
        if (c == 0) {
            break;
        }
        f.FaceName.append(QChar(c));
    }
    return f;
}

// ---- TMetafileHandleTable ---------------------------------------------------------------------

const TMetafileHandleTable::Object* TMetafileHandleTable::At(quint32 handle) const
{
    // The high bit marks a stock object, which has no creating record and so gives null, as do
    // free and out-of-range slots.
    if (handle & 0x80000000 || handle >= quint32(m_objects.size()) || m_objects[int(handle)].Type == 0) {
        return nullptr;
    }
    return &m_objects[int(handle)];
}

TMetafileFont TMetafileHandleTable::CurrentFont() const
{
    if (const Object* o = SelectedFont()) {
        // The view borrows the bytes held in the table, which outlive this call.
        TMetafileRecord r(reinterpret_cast<const uchar*>(o->Record.constData()), quint32(o->Record.size()));
        return r.Font();
    }
    TMetafileFont f;
    f.Height = -11;
    f.FaceName = QStringLiteral("Arial");
    return f;
}

void TMetafileHandleTable::Reset(int handles)
{
    m_objects.clear();
    // There is always at least one slot, since EMF reserves handle 0 for the metafile itself; the
    // upper limit bounds what a header can make this allocate.
    m_objects.resize(std::clamp(handles, 1, 65536));
    // A fresh device context has the stock system font, black pen and white brush selected.
    m_font = 0x8000000D;
    m_pen = 0x80000007;
    m_brush = 0x80000000;
}

void TMetafileHandleTable::Apply(const TMetafileRecord& r)
{
    switch (r.Type()) {
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEFONTINDIRECTW: {
        quint32 h = r.U32(8);
        // The limit keeps a damaged handle from growing the list without bound. A handle above the
        // header's count still gets its slot, and creating into a used slot replaces the old
        // object.
        if (h < 65536) {
            if (h >= quint32(m_objects.size())) {
                m_objects.resize(int(h) + 1);
            }
            m_objects[int(h)] = Object{r.Type(), r.Bytes()};
        }
        break;
    }
    case EMR_SELECTOBJECT: {
        quint32 h = r.U32(8);
        quint32 type = 0;
        if (h & 0x80000000) {
            // The low bits are the stock index: 0 to 5 and 18 are brushes, 6 to 8 and 19 pens, and
            // the rest are treated as fonts. 0x80000007 gives 7, a pen.
            quint32 stock = h & 0x7FFFFFFF;
            type = stock <= 5 || stock == 18                ? EMR_CREATEBRUSHINDIRECT
                : (stock >= 6 && stock <= 8) || stock == 19 ? EMR_CREATEPEN
                                                            : EMR_EXTCREATEFONTINDIRECTW;
        } else if (const Object* o = At(h)) {
            type = o->Type;
        }
        // One record selects any kind of object, so the type decides which selection changes. For
        // an unknown handle the type stays 0 and all three selections remain.
        if (type == EMR_EXTCREATEFONTINDIRECTW)
            m_font = h;
        else if (type == EMR_CREATEPEN || type == EMR_EXTCREATEPEN)
            m_pen = h;
        else if (type == EMR_CREATEBRUSHINDIRECT || type == EMR_CREATEMONOBRUSH || type == EMR_CREATEDIBPATTERNBRUSHPT)
            m_brush = h;
        break;
    }
    case EMR_DELETEOBJECT: {
        quint32 h = r.U32(8);
        // Stock handles fail this test and are ignored. The selection members are not touched, so
        // a deleted object that was selected reads as null afterwards.
        if (h < quint32(m_objects.size())) {
            m_objects[int(h)] = Object{};
        }
        break;
    }
    default: break;
    }
}

// ---- TMetafile --------------------------------------------------------------------------------

TMetafile::TMetafile(QObject* parent) : TGraphic(parent) {}

TMetafile::~TMetafile() = default;

void TMetafile::SetWidth(int v)
{
    m_width = std::max(0, v);
    // Drops an explicit frame width, so MMWidth follows the new pixel width.
    m_mmWidth = -1;
}
void TMetafile::SetHeight(int v)
{
    m_height = std::max(0, v);
    m_mmHeight = -1;
}

int TMetafile::MMWidth() const
{
    // An inch is 2540 hundredths of a millimetre: 192 pixels at 96 PPI give 5080.
    return m_mmWidth >= 0 ? m_mmWidth : int(std::lround(m_width * 2540.0 / Screen()->PixelsPerInch()));
}

int TMetafile::MMHeight() const
{
    return m_mmHeight >= 0 ? m_mmHeight : int(std::lround(m_height * 2540.0 / Screen()->PixelsPerInch()));
}

void TMetafile::SetMMWidth(int v)
{
    // The given value is kept as well as the rounded pixel width, so MMWidth returns exactly what
    // was set.
    m_mmWidth = std::max(0, v);
    m_width = int(std::lround(m_mmWidth * Screen()->PixelsPerInch() / 2540.0));
}

void TMetafile::SetMMHeight(int v)
{
    m_mmHeight = std::max(0, v);
    m_height = int(std::lround(m_mmHeight * Screen()->PixelsPerInch() / 2540.0));
}

namespace {
// "creator\0description\0\0" from the header.
QStringList DescriptionParts(const QByteArray& emf)
{
    if (emf.size() < 88) {
        return {};
    }
    // The inner 8-byte view only reads the record's size, which then bounds the header view.
    TMetafileRecord h(reinterpret_cast<const uchar*>(emf.constData()),
                      TMetafileRecord(reinterpret_cast<const uchar*>(emf.constData()), 8).U32(4));
    quint32 n = h.U32(60), off = h.U32(64);
    // The count is in UTF-16 units, hence the doubling; text placed inside the 88-byte basic
    // header is refused.
    if (n == 0 || off < 88 || quint64(off) + quint64(n) * 2 > h.Size()) {
        return {};
    }
    QString s;
    s.resize(int(n));
    std::memcpy(s.data(), emf.constData() + off, n * 2);
    return s.split(QChar(0));
}
}   // namespace

QString TMetafile::Description() const
{
    // Creator is part 0 and description part 1; value() gives an empty string when the part is
    // missing.
    return DescriptionParts(m_data).value(1);
}

QString TMetafile::CreatedBy() const
{
    return DescriptionParts(m_data).value(0);
}

void TMetafile::Clear()
{
    m_data.clear();
    m_width = m_height = 0;
    m_mmWidth = m_mmHeight = -1;
    m_enhanced = true;
}

void TMetafile::Assign(const TPersistent* source)
{
    auto* m = qobject_cast<const TMetafile*>(source);
    if (!m) {
        // Sources of other types are left to the base class.
        TGraphic::Assign(source);
        return;
    }
    m_data = m->m_data;
    m_width = m->m_width;
    m_height = m->m_height;
    m_mmWidth = m->m_mmWidth;
    m_mmHeight = m->m_mmHeight;
    m_enhanced = m->m_enhanced;
}

void TMetafile::TakeRecording(const QByteArray& emf, int width, int height)
{
    // The frame in millimetres is left as it was, and the bytes are not validated, unlike in
    // SetData.
    m_data = emf;
    m_width = width;
    m_height = height;
}

void TMetafile::SetData(const QByteArray& emf)
{
    // Validation comes first, so when it raises, the old drawing and sizes remain.
    TEmfInfo info = ValidateEmf(emf);
    m_data = emf;
    m_width = info.Width;
    m_height = info.Height;
    m_mmWidth = info.MMWidth;
    m_mmHeight = info.MMHeight;
}

int TMetafile::RecordCount() const
{
    // The header holds the record count at offset 52, so 56 bytes are needed to read it.
    return m_data.size() >= 56 ? int(TMetafileRecord(reinterpret_cast<const uchar*>(m_data.constData()), 56).U32(52))
                               : 0;
}

int TMetafile::HandleCount() const
{
    return m_data.size() >= 58 ? TMetafileRecord(reinterpret_cast<const uchar*>(m_data.constData()), 58).U16(56) : 0;
}

void TMetafile::EnumerateRecords(const TMetafileRecordProc& proc) const
{
    TMetafileHandleTable handles;
    handles.Reset(HandleCount());
    const uchar* p = reinterpret_cast<const uchar*>(m_data.constData());
    const quint64 total = quint64(m_data.size());
    quint64 at = 0;
    while (at + 8 <= total) {
        quint32 size = TMetafileRecord(p + at, 8).U32(4);
        // A size below 8 cannot cover the record's own type and size fields, and 0 would keep the
        // loop in place forever. A record running past the end also stops the walk without
        // raising.
        if (size < 8 || at + size > total) {
            break;
        }
        TMetafileRecord rec(p + at, size);
        // Applied before the callback, so for a select record the callback already sees the new
        // object.
        handles.Apply(rec);
        // The EOF record is still passed to the callback; bytes after it are not visited.
        if (!proc(rec, handles) || rec.Type() == EMR_EOF) {
            break;
        }
        at += size;
    }
}

void TMetafile::LoadFromStream(QIODevice& stream)
{
    QByteArray data = stream.readAll();
    if (IsWmfData(data)) {
        TEmfInfo info;
        QByteArray emf = WmfToEmf(data, &info);
        m_data = emf;
        m_width = info.Width;
        m_height = info.Height;
        m_mmWidth = info.MMWidth;
        m_mmHeight = info.MMHeight;
        // Remembers the 16-bit origin, so saving to a stream writes WMF again unless SetEnhanced
        // changes it.
        m_enhanced = false;
        return;
    }
    SetData(data);
    m_enhanced = true;
}

void TMetafile::SaveToStream(QIODevice& stream) const
{
    QByteArray out = m_enhanced ? m_data : ToWMF();
    if (stream.write(out) != out.size()) {
        throw EInvalidGraphic(QStringLiteral("Cannot write metafile: %1").arg(stream.errorString()));
    }
}

void TMetafile::SaveToFile(const QString& fileName) const
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EInvalidGraphic(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, f.errorString()));
    }
    // EMF is written only when Enhanced is set and the name does not end in ".wmf"; with Enhanced
    // off, even "a.emf" gets WMF bytes.
    QByteArray out = (m_enhanced && !fileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive)) ? m_data : ToWMF();
    if (f.write(out) != out.size()) {
        throw EInvalidGraphic(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, f.errorString()));
    }
}

QByteArray TMetafile::ToWMF() const
{
    return EmfToWmf(*this);
}

void TMetafile::Play(QPainter& painter, const QRectF& target) const
{
    if (!m_data.isEmpty()) {
        PlayEmf(m_data, painter, target);
    }
}

void TMetafile::Draw(TCanvas& canvas, const TRect& dest, const TRect& source) const
{
    // Also keeps the divisions by the source size below from meeting zero.
    if (m_width <= 0 || m_height <= 0 || source.IsEmpty()) {
        return;
    }
    if (source == TRect(0, 0, m_width, m_height)) {
        canvas.PlayMetafile(dest, *this);
        return;
    }
    // Only the source part shows: stretch the whole picture so that source lands on dest.
    const double sx = double(dest.Width()) / source.Width();
    // Example: a 40 x 10 picture with source (10, 0, 20, 10) and dest (100, 0, 120, 20) has both
    // scales 2. The whole picture becomes 80 x 20 at left 100 - 10 * 2 = 80, so source column 10
    // lands on 100.
    const double sy = double(dest.Height()) / source.Height();
    TRect whole =
        TRect::Bounds(int(std::lround(dest.Left - source.Left * sx)), int(std::lround(dest.Top - source.Top * sy)),
                      int(std::lround(m_width * sx)), int(std::lround(m_height * sy)));
    // The clip set next would otherwise stay in force for later drawing on the canvas.
    canvas.SaveDC();
    canvas.IntersectClipRect(dest);
    canvas.PlayMetafile(whole, *this);
    canvas.RestoreDC();
}

}   // namespace Bxr

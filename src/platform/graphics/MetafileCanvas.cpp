/*
 * Turns canvas drawing calls into the records of an enhanced metafile. Each drawing method first
 * brings the tracked device context up to date with the canvas pen, brush, font and modes, writing
 * a record just where something differs, then appends its own record and grows the drawn bounds.
 * Records of other metafiles can be copied in as well, with their object handles renumbered into
 * this recording's slots. Finish() closes the open saves, hands the bytes to the target metafile
 * and drops the recorder, after which drawing does nothing. A fork continues from a copy of the
 * state with an empty record buffer, so that SameState() can tell whether two recordings would go
 * on alike.
 */
#include "platform/graphics/EmfWriter.h"
#include "platform/graphics/GlyphCoverage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/PainterDeviceContext.h"
#include "platform/graphics/RecordTranslate.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/TextMeasure.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace Bxr {

namespace {

constexpr quint32 kStock = 0x80000000;
constexpr quint32 kNullBrush = kStock | 5;
constexpr quint32 kBlackPen = kStock | 7;
constexpr quint32 kNullPen = kStock | 8;
constexpr quint32 kWhiteBrush = kStock | 0;
constexpr quint32 kSystemFont = kStock | 13;
// Equals no handle that Alloc() gives out, so the next Select() after Forget() writes its record.
// It carries the stock bit, so Delete() ignores it.
constexpr quint32 kUnknown = 0xFFFFFFFF;

// Compares the values that go into the font record. Text colour is no part of it, since
// DoTextOut() sends that as a record of its own.
bool SameFont(const TMetafileFont& a, const TMetafileFont& b)
{
    return a.Height == b.Height && a.Width == b.Width && a.Escapement == b.Escapement &&
        a.Orientation == b.Orientation && a.Weight == b.Weight && a.Italic == b.Italic && a.Underline == b.Underline &&
        a.StrikeOut == b.StrikeOut && a.Charset == b.Charset && a.PitchAndFamily == b.PitchAndFamily &&
        a.FaceName == b.FaceName;
}

}   // namespace

// Describes a page of 20 by 15 inches at the screen's resolution: 96 pixels per inch give 1920 by
// 1440 pixels.
TReferenceDevice TReferenceDevice::ScreenDevice()
{
    TReferenceDevice d;
    d.PixelsPerInch = Screen()->PixelsPerInch();
    d.SizePixels = QSize(d.PixelsPerInch * 20, d.PixelsPerInch * 15);
    return d;
}

// Holds everything one recording needs: the writer, the state a player would have after the
// records so far, and the handle slots in use. Cur must change together with the records, because
// later calls leave out whatever Cur says is already set.
class TMetafileCanvas::Recorder {
public:
    explicit Recorder(size_t reserve = size_t(1) << 16) : W(reserve) {}
    TEmfWriter W;
    TReferenceDevice Device;
    QString CreatedBy;
    QString Description;
    TRect Bounds;
    bool HasBounds = false;

    // The attributes a player's device context would hold at this point. The initial values are
    // those of a default context, so drawing that needs just these writes no select or set
    // records.
    struct Dc {
        quint32 Pen = kBlackPen, Brush = kWhiteBrush, Font = kSystemFont;
        int TextColor = 0, BkColor = 0xFFFFFF, BkMode = 2, TextAlign = 0, Rop2 = 13;
    };
    Dc Cur;
    QList<Dc> Saved;

    // The objects standing for the canvas attributes.
    struct PenObj {
        quint32 Handle = 0;
        TGdiPen Key;
        // Generation of the canvas attribute at its last use. While it is unchanged the existing
        // object is kept without comparing values.
        quint64 Gen = 0;
    };
    struct BrushObj {
        quint32 Handle = 0;
        TGdiBrush Key;
        quint64 Gen = 0;
    };
    struct FontObj {
        quint32 Handle = 0;
        TMetafileFont Key;
        quint64 Gen = 0;
    };
    // FramePen and SolidBrush are kept apart from Pen and Brush so that a frame or a solid fill
    // between two shapes does not replace the objects made for the canvas's own pen and brush.
    PenObj Pen, FramePen;
    BrushObj Brush, SolidBrush;
    FontObj Font;

    std::vector<bool> Used = {true};   // slot 0 is reserved
    // Highest number of slots ever in use, with reserved slot 0 counted. It does not shrink on
    // deletion, as Finish() passes it on as the size of the handle table.
    int MaxHandles = 1;
    // Handles whose deletion waits, either for the last saved state to be restored or for the
    // object to be deselected. Their slots stay marked in Used, so Alloc() cannot give them out
    // again meanwhile.
    QList<quint32> PendingDelete;
    QHash<quint32, quint32> PlayMap;   // foreign handle → ours (PlayRecord)

    // Takes the lowest free slot and extends the table only when there is none. With slots 1 and 3
    // used and 2 free it returns 2; the first call on a new recorder returns 1 and raises
    // MaxHandles to 2.
    quint32 Alloc()
    {
        for (size_t i = 1; i < Used.size(); ++i) {
            if (!Used[i]) {
                Used[i] = true;
                return quint32(i);
            }
        }
        Used.push_back(true);
        MaxHandles = std::max(MaxHandles, int(Used.size()));
        return quint32(Used.size() - 1);
    }

    // Zero and stock handles are ignored, so callers may pass the old handle of an object that was
    // never created.
    void Delete(quint32 handle)
    {
        if (handle == 0 || (handle & kStock)) {
            return;
        }
        if (!Saved.isEmpty()) {
            PendingDelete.append(handle);   // may still be selected in a saved state
            return;
        }
        W.Simple(EMR_DELETEOBJECT, handle);
        Used[handle] = false;
    }

    // Selects an object unless the slot already holds it. The slot is updated before the waiting
    // object is deleted, so the delete record always follows the select that replaced it.
    void Select(quint32 handle, quint32& slot)
    {
        if (slot != handle) {
            W.Simple(EMR_SELECTOBJECT, handle);
            const quint32 old = slot;
            slot = handle;
            if (Saved.isEmpty() && PendingDelete.removeOne(old)) {
                Delete(old);   // its deletion waited for it to be deselected
            }
        }
    }

    // Makes a new pen only if there is none yet or both the generation and the values differ. A
    // pen that was changed and then set back therefore keeps its object.
    void UsePen(const TGdiPen& key, PenObj& obj, quint64 gen)
    {
        if (obj.Handle == 0 || (gen != obj.Gen && !(key == obj.Key))) {
            quint32 old = obj.Handle;
            obj.Handle = Alloc();
            obj.Key = key;
            W.Pen(obj.Handle, key.Style, key.Width, key.Color);
            // The new pen is selected before the old one is deleted, because an object should not
            // be deleted while it is selected. The Select() at the end then finds nothing to do;
            // it serves the case where the object was kept but something else was selected since.
            Select(obj.Handle, Cur.Pen);
            Delete(old);
        }
        obj.Gen = gen;
        Select(obj.Handle, Cur.Pen);
    }

    void UseBrush(const TGdiBrush& key, BrushObj& obj, quint64 gen)
    {
        bool same = key.Style == obj.Key.Style && key.Color == obj.Key.Color && key.Hatch == obj.Key.Hatch;
        if (obj.Handle == 0 || (gen != obj.Gen && !same)) {
            quint32 old = obj.Handle;
            obj.Handle = Alloc();
            obj.Key = key;
            W.Brush(obj.Handle, key.Style, key.Color, key.Hatch);
            Select(obj.Handle, Cur.Brush);
            Delete(old);
        }
        obj.Gen = gen;
        Select(obj.Handle, Cur.Brush);
    }

    void UseFont(const TFont& font)
    {
        // The font description is built only when the generation has moved. If it then equals the
        // stored one, just the generation is noted and no record is written.
        if (Font.Handle == 0 || font.Generation() != Font.Gen) {
            TMetafileFont key = GdiFontOf(font);
            if (Font.Handle == 0 || !SameFont(key, Font.Key)) {
                quint32 old = Font.Handle;
                Font.Handle = Alloc();
                Font.Key = key;
                W.Font(Font.Handle, key);
                Select(Font.Handle, Cur.Font);
                Delete(old);
            }
            Font.Gen = font.Generation();
        }
        Select(Font.Handle, Cur.Font);
    }

    void Set(quint32 type, int value, int& slot)
    {
        if (slot != value) {
            W.Simple(type, quint32(value));
            slot = value;
        }
    }

    // Background mode and colour follow the brush, as on the classic canvas.
    void UseBackground(const TBrush& brush)
    {
        if (brush.Style() == bsSolid) {
            Set(EMR_SETBKCOLOR, ColorToRGB(brush.Color()), Cur.BkColor);
            Set(EMR_SETBKMODE, 2, Cur.BkMode);
        } else {
            // The background colour is left as it was.
            Set(EMR_SETBKMODE, 1, Cur.BkMode);
        }
    }

    // Grows the drawn area. Empty rectangles are skipped so that they cannot pull the union
    // towards their position, and HasBounds keeps the initial Bounds from counting as something
    // drawn.
    void AddBounds(const TRect& r)
    {
        if (r.IsEmpty()) {
            return;
        }
        Bounds = HasBounds ? Bounds.United(r) : r;
        HasBounds = true;
    }

    void Push()
    {
        W.Add(EMR_SAVEDC, 8);
        Saved.append(Cur);
    }

    // Undoes the given number of Push() calls. The record holds the count as a negative number,
    // relative to the current level, so one level is stored as -1. Cur goes back to the matching
    // saved copy, which keeps it in step with the player.
    void Pop(int levels)
    {
        uchar* p = W.Add(EMR_RESTOREDC, 12);
        TEmfWriter::Put32(p + 8, quint32(-levels));
        for (int i = 0; i < levels && !Saved.isEmpty(); ++i) {
            Cur = Saved.takeLast();
        }
        // With no saved state left, nothing can bring a waiting object back into selection, so
        // those not selected now can be deleted.
        if (Saved.isEmpty()) {
            // Objects still selected after the restore go when they are deselected.
            QList<quint32> waiting;
            for (quint32 h : std::as_const(PendingDelete)) {
                if (h != Cur.Pen && h != Cur.Brush && h != Cur.Font) {
                    W.Simple(EMR_DELETEOBJECT, h);
                    Used[h] = false;
                } else {
                    waiting.append(h);
                }
            }
            PendingDelete = waiting;
        }
    }

    void CopyRemapped(const TMetafileRecord& rec, QHash<quint32, quint32>& map);
    // Deletes the handles a map gave out, lowest first: the hash's own order changes from run to
    // run, and the same pages must make the same file.
    void DeleteAll(const QHash<quint32, quint32>& map)
    {
        QList<quint32> handles = map.values();
        std::sort(handles.begin(), handles.end());
        for (quint32 h : std::as_const(handles)) Delete(h);
    }

    // After foreign records the selection and attributes are unknown.
    void Forget()
    {
        Cur.Pen = Cur.Brush = Cur.Font = kUnknown;
        Cur.TextColor = Cur.BkColor = Cur.BkMode = Cur.TextAlign = Cur.Rop2 = -1;
    }
};

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, const TReferenceDevice& device, const QString& createdBy,
                                 const QString& description)
    : m_metafile(metafile), m_rec(std::make_unique<Recorder>())
{
    m_rec->Device = device;
    // Hundredths of a millimetre per pixel, about 26.46 at 96 pixels per inch. The resolution must
    // not be zero.
    m_rec->W.SetTextScale(float(2540.0 / device.PixelsPerInch));
    m_rec->CreatedBy = createdBy;
    m_rec->Description = description;
}

// Delivers the recording if Finish() was not called before, so the target metafile must still
// exist at this point.
TMetafileCanvas::~TMetafileCanvas()
{
    Finish();
}

int TMetafileCanvas::RecordCount() const
{
    return m_rec ? m_rec->W.Records() + 1 : 0;
}

// Does nothing on a second call, or on a canvas without a target metafile such as a fork, whose
// recorder then stays as it is.
void TMetafileCanvas::Finish()
{
    if (!m_rec || !m_metafile) {
        return;
    }
    Recorder& r = *m_rec;
    // Each open save gets its restore record, and the last one also releases the deletions that
    // were waiting.
    while (!r.Saved.isEmpty()) {
        r.Pop(1);
    }
    const int ppi = r.Device.PixelsPerInch;
    int width = m_metafile->Width();
    int height = m_metafile->Height();
    // Without a size set on the metafile, the picture reaches from the origin to the right and
    // bottom edges of what was drawn; space left of or above the drawing stays part of it.
    if (width <= 0 || height <= 0) {
        width = r.HasBounds ? r.Bounds.Right : 0;
        height = r.HasBounds ? r.Bounds.Bottom : 0;
    }
    // A negative size means none was given, so it is derived in hundredths of a millimetre: 192
    // pixels at 96 per inch give 5080.
    int mmW = m_metafile->m_mmWidth >= 0 ? m_metafile->m_mmWidth : int(std::lround(width * 2540.0 / ppi));
    int mmH = m_metafile->m_mmHeight >= 0 ? m_metafile->m_mmHeight : int(std::lround(height * 2540.0 / ppi));
    QString desc;
    if (!r.CreatedBy.isEmpty() || !r.Description.isEmpty()) {
        // The two texts are each ended by a null character, and one more null closes the pair.
        desc = r.CreatedBy + QChar(0) + r.Description + QChar(0) + QChar(0);
    }
    // The record bounds include their last pixel, so right and bottom at -1 describe an empty
    // area.
    TRect bounds = r.HasBounds ? InclusiveBounds(r.Bounds) : TRect(0, 0, -1, -1);
    QByteArray emf = r.W.Finish(bounds, TRect(0, 0, mmW, mmH), r.Device, r.MaxHandles, desc);
    m_metafile->TakeRecording(emf, width, height);
    m_rec.reset();
}

// ---- drawing again later ----------------------------------------------------------------------

std::unique_ptr<TMetafileCanvas> TMetafileCanvas::Fork() const
{
    auto fork = std::make_unique<TMetafileCanvas>(nullptr, TReferenceDevice());
    fork->CopyCanvasState(*this);
    if (!m_rec) {
        fork->m_rec.reset();
        return fork;
    }
    const Recorder& r = *m_rec;
    auto c = std::make_unique<Recorder>(4096);
    c->W.SetTextScale(r.W.TextScale());
    c->Device = r.Device;
    c->Cur = r.Cur;
    c->Saved = r.Saved;
    c->Pen = r.Pen;
    c->FramePen = r.FramePen;
    c->Brush = r.Brush;
    c->SolidBrush = r.SolidBrush;
    c->Font = r.Font;
    // The fork's attribute objects are its own, with generations of their own: each use compares
    // the values (which is what decides the records; a generation only saves the comparison).
    c->Pen.Gen = c->FramePen.Gen = c->Brush.Gen = c->SolidBrush.Gen = c->Font.Gen = ~quint64(0);
    // Slots, waiting deletions and the map of foreign handles decide which handle numbers come
    // next, so the fork needs all of them to write the records this canvas would have written.
    c->Used = r.Used;
    c->MaxHandles = r.MaxHandles;
    c->PendingDelete = r.PendingDelete;
    c->PlayMap = r.PlayMap;
    fork->m_rec = std::move(c);
    return fork;
}

// Tells whether the same drawing would produce the same records on both canvases. Bytes already
// recorded, drawn bounds and generations are left out because they do not affect that. Two
// finished canvases are equal; a finished and an open one are not.
bool TMetafileCanvas::SameState(const TMetafileCanvas& other) const
{
    if (!m_rec || !other.m_rec) {
        return !m_rec && !other.m_rec;
    }
    const Recorder& a = *m_rec;
    const Recorder& b = *other.m_rec;
    auto sameDc = [](const Recorder::Dc& x, const Recorder::Dc& y) {
        return x.Pen == y.Pen && x.Brush == y.Brush && x.Font == y.Font && x.TextColor == y.TextColor &&
            x.BkColor == y.BkColor && x.BkMode == y.BkMode && x.TextAlign == y.TextAlign && x.Rop2 == y.Rop2;
    };
    auto samePen = [](const Recorder::PenObj& x, const Recorder::PenObj& y) {
        return x.Handle == y.Handle && x.Key == y.Key;
    };
    auto sameBrush = [](const Recorder::BrushObj& x, const Recorder::BrushObj& y) {
        return x.Handle == y.Handle && x.Key.Style == y.Key.Style && x.Key.Color == y.Key.Color &&
            x.Key.Hatch == y.Key.Hatch && x.Key.Pattern == y.Key.Pattern;
    };
    if (!sameDc(a.Cur, b.Cur) || a.Saved.size() != b.Saved.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.Saved.size(); ++i) {
        if (!sameDc(a.Saved[i], b.Saved[i])) {
            return false;
        }
    }
    // Equal slots matter even where the selected objects match, since Alloc() takes the lowest
    // free one and a difference would show in later handle numbers.
    return samePen(a.Pen, b.Pen) && samePen(a.FramePen, b.FramePen) && sameBrush(a.Brush, b.Brush) &&
        sameBrush(a.SolidBrush, b.SolidBrush) && a.Font.Handle == b.Font.Handle && SameFont(a.Font.Key, b.Font.Key) &&
        a.Used == b.Used && a.MaxHandles == b.MaxHandles && a.PendingDelete == b.PendingDelete &&
        a.PlayMap == b.PlayMap && a.W.TextScale() == b.W.TextScale() && SameCanvasState(other);
}

// Leaves out the first 108 bytes of the writer's buffer. RecordsFrom() counts its offsets from the
// same place, so a value returned here can later serve as the start of what was added since.
qint64 TMetafileCanvas::RecordedBytes() const
{
    return m_rec ? qint64(m_rec->W.Size()) - 108 : 0;
}

int TMetafileCanvas::RecordedRecords() const
{
    return m_rec ? m_rec->W.Records() - 1 : 0;
}

QByteArray TMetafileCanvas::RecordsFrom(qint64 offset) const
{
    // An offset equal to the recorded size is valid and gives an empty array.
    if (!m_rec || offset < 0 || offset > RecordedBytes()) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(m_rec->W.Bytes()) + 108 + offset, RecordedBytes() - offset);
}

TRect TMetafileCanvas::DrawnBounds() const
{
    return m_rec && m_rec->HasBounds ? m_rec->Bounds : TRect();
}

// Replaces the drawn area instead of growing it; an empty rectangle resets it to nothing drawn.
void TMetafileCanvas::SetDrawnBounds(const TRect& bounds)
{
    if (m_rec) {
        m_rec->HasBounds = !bounds.IsEmpty();
        m_rec->Bounds = m_rec->HasBounds ? bounds : TRect();
    }
}

// ---- shapes -----------------------------------------------------------------------------------

namespace {
// Gives the area touched by a stroke through the points, with right and bottom exclusive. Points
// (10,20) and (30,40) with a pen 3 wide give a margin of 1 and the box 9, 19, 32, 42. The list
// must hold at least one point.
TRect PointsBounds(const QList<QPoint>& pts, int penWidth)
{
    int l = pts[0].x(), t = pts[0].y(), r = l, b = t;
    for (const QPoint& p : pts) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    int h = std::max(1, penWidth) / 2;
    return TRect(l - h, t - h, r + h + 1, b + h + 1);
}

bool Fits16(const QList<QPoint>& pts)
{
    for (const QPoint& p : pts) {
        if (p.x() < -32768 || p.x() > 32767 || p.y() < -32768 || p.y() > 32767) {
            return false;
        }
    }
    return true;
}
}   // namespace

// Leaves the method when the recording is finished, else names the recorder r. It expands to two
// statements with a return, so it fits only at the start of a void method's body.
#define BXR_REC                                                                                                        \
    if (!m_rec) return;                                                                                                \
    Recorder& r = *m_rec

void TMetafileCanvas::DoMoveTo(const QPoint& p)
{
    BXR_REC;
    r.W.Point(EMR_MOVETOEX, p.x(), p.y());
}

void TMetafileCanvas::DoLineTo(const QPoint& p)
{
    BXR_REC;
    r.UsePen(GdiPenOf(*Pen()), r.Pen, Pen()->Generation());
    r.Set(EMR_SETROP2, Rop2Of(Pen()->Mode()), r.Cur.Rop2);
    r.W.Point(EMR_LINETO, p.x(), p.y());
    // The line starts at PenPos(), which must still be the old position here, or the bounds would
    // miss the stroke.
    r.AddBounds(PointsBounds({PenPos(), p}, Pen()->Width()));
}

// A poly record of points: the 16-bit form when every point fits, else the 32-bit one.
template <typename Rec>
void WritePoints(Rec& r, quint32 type16, quint32 type32, const QList<QPoint>& points, int penWidth)
{
    const TRect b = PointsBounds(points, penWidth);
    const bool small = Fits16(points);
    const quint32 n = quint32(points.size());
    // The points start at byte 28, after type and size, the bounds and the count. Three points
    // take 40 bytes in the 16-bit form and 52 in the 32-bit one.
    uchar* p = r.W.Add(small ? type16 : type32, small ? (28 + ((n * 4 + 3) & ~3u)) : 28 + n * 8);
    TEmfWriter::PutRect(p + 8, InclusiveBounds(b));
    TEmfWriter::Put32(p + 24, n);
    for (quint32 i = 0; i < n; ++i) {
        if (small) {
            TEmfWriter::Put16(p + 28 + i * 4, quint16(points[int(i)].x()));
            TEmfWriter::Put16(p + 30 + i * 4, quint16(points[int(i)].y()));
        } else {
            TEmfWriter::Put32(p + 28 + i * 8, quint32(points[int(i)].x()));
            TEmfWriter::Put32(p + 32 + i * 8, quint32(points[int(i)].y()));
        }
    }
    r.AddBounds(b);
}

void TMetafileCanvas::DoPolyline(const QList<QPoint>& points)
{
    BXR_REC;
    r.UsePen(GdiPenOf(*Pen()), r.Pen, Pen()->Generation());
    r.Set(EMR_SETROP2, Rop2Of(Pen()->Mode()), r.Cur.Rop2);
    WritePoints(r, EMR_POLYLINE16, EMR_POLYLINE, points, Pen()->Width());
}

void TMetafileCanvas::DoPolygon(const QList<QPoint>& points)
{
    BXR_REC;
    r.UsePen(GdiPenOf(*Pen()), r.Pen, Pen()->Generation());
    r.UseBrush(GdiBrushOf(*Brush()), r.Brush, Brush()->Generation());
    r.UseBackground(*Brush());
    r.Set(EMR_SETROP2, Rop2Of(Pen()->Mode()), r.Cur.Rop2);
    WritePoints(r, EMR_POLYGON16, EMR_POLYGON, points, Pen()->Width());
}

void TMetafileCanvas::DoRectangle(const TRect& box)
{
    BXR_REC;
    r.UsePen(GdiPenOf(*Pen()), r.Pen, Pen()->Generation());
    r.UseBrush(GdiBrushOf(*Brush()), r.Brush, Brush()->Generation());
    r.UseBackground(*Brush());
    r.Set(EMR_SETROP2, Rop2Of(Pen()->Mode()), r.Cur.Rop2);
    r.W.Box(EMR_RECTANGLE, box);
    r.AddBounds(box);
}

void TMetafileCanvas::DoRoundRect(const TRect& box, const QSize& corner)
{
    BXR_REC;
    r.UsePen(GdiPenOf(*Pen()), r.Pen, Pen()->Generation());
    r.UseBrush(GdiBrushOf(*Brush()), r.Brush, Brush()->Generation());
    r.UseBackground(*Brush());
    r.Set(EMR_SETROP2, Rop2Of(Pen()->Mode()), r.Cur.Rop2);
    uchar* p = r.W.Add(EMR_ROUNDRECT, 32);
    TEmfWriter::PutRect(p + 8, box);
    TEmfWriter::Put32(p + 24, quint32(corner.width()));
    TEmfWriter::Put32(p + 28, quint32(corner.height()));
    r.AddBounds(box);
}

void TMetafileCanvas::DoEllipse(const TRect& box)
{
    BXR_REC;
    r.UsePen(GdiPenOf(*Pen()), r.Pen, Pen()->Generation());
    r.UseBrush(GdiBrushOf(*Brush()), r.Brush, Brush()->Generation());
    r.UseBackground(*Brush());
    r.Set(EMR_SETROP2, Rop2Of(Pen()->Mode()), r.Cur.Rop2);
    r.W.Box(EMR_ELLIPSE, box);
    r.AddBounds(box);
}

void TMetafileCanvas::DoFillRect(const TRect& box)
{
    BXR_REC;
    // A pen-less rectangle fills one pixel less, hence the larger box.
    r.Select(kNullPen, r.Cur.Pen);
    r.UseBrush(GdiBrushOf(*Brush()), r.Brush, Brush()->Generation());
    r.UseBackground(*Brush());
    // The fixed mode 13 keeps the pen's mode, which the other shapes follow, from affecting the
    // fill.
    r.Set(EMR_SETROP2, 13, r.Cur.Rop2);
    r.W.Box(EMR_RECTANGLE, TRect(box.Left, box.Top, TRect::Sum(box.Right, 1), TRect::Sum(box.Bottom, 1)));
    r.AddBounds(box);
}

void TMetafileCanvas::DoFrameRect(const TRect& box)
{
    BXR_REC;
    TGdiPen key{0, 1, ColorToRGB(Brush()->Color())};
    r.UsePen(key, r.FramePen, 0);
    // The stock null brush leaves the inside of the box untouched and needs neither a slot nor a
    // create record.
    r.Select(kNullBrush, r.Cur.Brush);
    r.Set(EMR_SETROP2, 13, r.Cur.Rop2);
    r.W.Box(EMR_RECTANGLE, box);
    r.AddBounds(box);
}

void TMetafileCanvas::DoFillSolid(const TRect& box, TColor color)
{
    BXR_REC;
    TGdiBrush key;
    key.Style = 0;
    key.Color = ColorToRGB(color);
    r.Select(kNullPen, r.Cur.Pen);
    r.UseBrush(key, r.SolidBrush, 0);
    r.Set(EMR_SETROP2, 13, r.Cur.Rop2);
    r.W.Box(EMR_RECTANGLE, TRect(box.Left, box.Top, TRect::Sum(box.Right, 1), TRect::Sum(box.Bottom, 1)));
    r.AddBounds(box);
}

// ---- text and images --------------------------------------------------------------------------

void TMetafileCanvas::DoTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text,
                                const QList<int>& dx)
{
    BXR_REC;
    NoteGlyphCoverage(*Font(), text);
    r.UseFont(*Font());
    r.Set(EMR_SETTEXTCOLOR, ColorToRGB(Font()->Color()), r.Cur.TextColor);
    if (options & ETO_OPAQUE) {
        // UseBackground() sets the colour only for a solid brush, but an opaque text box is filled
        // with the brush's colour in either case.
        r.Set(EMR_SETBKCOLOR, ColorToRGB(Brush()->Color()), r.Cur.BkColor);
    }
    r.UseBackground(*Brush());
    r.Set(EMR_SETTEXTALIGN, 0, r.Cur.TextAlign);

    // The advances in dx add up to the width of the text.
    int width = 0;
    for (int d : dx) {
        width += d;
    }
    const int height = Measured().Height();
    TRect box;
    const int esc = Font()->Escapement();
    if (esc == 0) {
        box = TRect(x, y, x + width, y + height);
    } else {
        // The escapement is in tenths of a degree, so 900 is a quarter turn. Text 50 wide and 10
        // high at (100,100) then runs upwards and covers 100 to 110 across and 50 to 100 down. The
        // box encloses all four turned corners and is rounded outwards.
        const double a = esc * M_PI / 1800.0;
        const double c = std::cos(a), s = std::sin(a);
        // Counter-clockwise on a y-down page.
        auto px = [&](double u, double v) { return QPointF(x + u * c + v * s, y - u * s + v * c); };
        QPointF pts[] = {px(0, 0), px(width, 0), px(0, height), px(width, height)};
        double l = pts[0].x(), t = pts[0].y(), rr = l, b = t;
        for (const QPointF& p : pts) {
            l = std::min(l, p.x());
            rr = std::max(rr, p.x());
            t = std::min(t, p.y());
            b = std::max(b, p.y());
        }
        box = TRect(int(std::floor(l)), int(std::floor(t)), int(std::ceil(rr)), int(std::ceil(b)));
    }
    if (clip && (options & ETO_CLIPPED)) {
        box = box.Intersected(*clip);
    }
    // An opaque background fills the whole clip rectangle, even where no text reaches, so this
    // union must come after the intersection above.
    if (clip && (options & ETO_OPAQUE)) {
        box = box.United(*clip);
    }
    r.W.Text(QPoint(x, y), options, clip, text, dx, InclusiveBounds(box));
    r.AddBounds(box);
}

void TMetafileCanvas::DoStretchImage(const TRect& dest, const QImage& image, const QRect& source)
{
    BXR_REC;
    QImage part = source == image.rect() ? image : image.copy(source);
    TRect d = dest.Normalized();
    // The destination goes in as given, so a reversed one keeps its direction; only the bounds
    // need ordered edges.
    r.W.Dib(dest, part, InclusiveBounds(d));
    r.AddBounds(d);
}

void TMetafileCanvas::DoPlayMetafile(const TRect& dest, const TMetafile& metafile)
{
    BXR_REC;
    // Also guards the divisions below.
    if (metafile.Width() <= 0 || metafile.Height() <= 0) {
        return;
    }
    // The save confines the transform and whatever the played records change; the matching Pop()
    // brings back the context and Cur together.
    r.Push();
    // Source pixels onto dest through the world transform (MWT_LEFTMULTIPLY).
    float xf[6] = {float(dest.Width()) / metafile.Width(),
                   0,
                   0,
                   float(dest.Height()) / metafile.Height(),
                   float(dest.Left),
                   float(dest.Top)};
    uchar* p = r.W.Add(EMR_MODIFYWORLDTRANSFORM, 36);
    std::memcpy(p + 8, xf, 24);
    TEmfWriter::Put32(p + 32, 2);
    r.Forget();
    QHash<quint32, quint32> map;
    metafile.EnumerateRecords([&](const TMetafileRecord& rec, const TMetafileHandleTable&) {
        r.CopyRemapped(rec, map);
        return true;
    });
    r.Pop(1);
    // Comes after the restore, which deselects the source's objects. Inside an outer save the
    // deletions wait in PendingDelete.
    r.DeleteAll(map);
    r.AddBounds(dest.Normalized());
}

// Copies one record of another metafile, shifted by dx and dy. As records arrive one call at a
// time, the handle map lives in the recorder and lasts until the next header record.
void TMetafileCanvas::PlayRecord(const TMetafileRecord& record, const TMetafileHandleTable&, int dx, int dy)
{
    BXR_REC;
    if (record.Type() == EMR_HEADER) {
        // A new source metafile: its handles start afresh.
        r.DeleteAll(r.PlayMap);
        r.PlayMap.clear();
        // The source was recorded from a default device context; start it from one.
        r.Select(kBlackPen, r.Cur.Pen);
        r.Select(kWhiteBrush, r.Cur.Brush);
        r.Select(kSystemFont, r.Cur.Font);
        r.Set(EMR_SETTEXTCOLOR, 0, r.Cur.TextColor);
        r.Set(EMR_SETBKCOLOR, 0xFFFFFF, r.Cur.BkColor);
        r.Set(EMR_SETBKMODE, 2, r.Cur.BkMode);
        r.Set(EMR_SETTEXTALIGN, 0, r.Cur.TextAlign);
        r.Set(EMR_SETROP2, 13, r.Cur.Rop2);
        return;
    }
    QByteArray moved = record.Bytes();
    // A record that TranslateRecord() refuses is dropped as a whole.
    if (!TranslateRecord(moved, dx, dy)) {
        return;
    }
    // Refers to the bytes of moved, which must stay alive and unchanged while rec is in use.
    TMetafileRecord rec(reinterpret_cast<const uchar*>(moved.constData()), quint32(moved.size()));
    r.CopyRemapped(rec, r.PlayMap);
    TRect b = RecordBounds(rec);
    if (!b.IsEmpty()) {
        r.AddBounds(b);
    }
}

void TMetafileCanvas::Recorder::CopyRemapped(const TMetafileRecord& rec, QHash<quint32, quint32>& map)
{
    Recorder& r = *this;
    const quint32 type = rec.Type();
    // The recording gets a header and an end of its own.
    if (type == EMR_HEADER || type == EMR_EOF) {
        return;
    }
    switch (type) {
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEPEN: {
        quint32 src = rec.U32(8);
        // The source reuses a handle number, so the object known under it is given up first. This
        // must happen before the copy, because the patch below has to hit the create record.
        if (map.contains(src)) {
            r.Delete(map.take(src));
        }
        quint32 ours = r.Alloc();
        map.insert(src, ours);
        r.W.Copy(rec.Data(), rec.Size());
        // Byte 8, right after type and size, holds the object's handle.
        r.W.PatchLast32(8, ours);
        return;
    }
    case EMR_SELECTOBJECT: {
        quint32 src = rec.U32(8);
        // Stock handles mean the same in every metafile and pass unchanged. A handle with no
        // mapping gives 0, and its select is left out.
        quint32 ours = (src & kStock) ? src : map.value(src, 0);
        if (ours) {
            r.W.Simple(EMR_SELECTOBJECT, ours);
        }
        // The handle does not tell whether a pen, a brush or a font was selected, so all of the
        // tracked state is dropped.
        r.Forget();
        return;
    }
    case EMR_DELETEOBJECT: {
        quint32 src = rec.U32(8);
        if (map.contains(src)) {
            r.Delete(map.take(src));
        }
        return;
    }
    default:
        r.W.Copy(rec.Data(), rec.Size());
        r.Forget();
        return;
    }
}

void TMetafileCanvas::DoIntersectClipRect(const TRect& box)
{
    BXR_REC;
    r.W.Box(EMR_INTERSECTCLIPRECT, box);
}

void TMetafileCanvas::DoSaveDC()
{
    BXR_REC;
    r.Push();
}

void TMetafileCanvas::DoRestoreDC(int relative)
{
    BXR_REC;
    // The argument is negative, counted from the current level: -1 undoes the last save.
    r.Pop(-relative);
}

void TMetafileCanvas::DoComment(const QByteArray& data)
{
    BXR_REC;
    const quint32 n = quint32(data.size());
    // The record is padded to a multiple of four while the count keeps the true length: 5 bytes of
    // data make a record of 20 bytes.
    uchar* p = r.W.Add(EMR_GDICOMMENT, 12 + ((n + 3) & ~3u));
    TEmfWriter::Put32(p + 8, n);
    std::memcpy(p + 12, data.constData(), n);
}

}   // namespace Bxr

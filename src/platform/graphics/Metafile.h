#pragma once
// Enhanced metafiles in the published EMF record layout, held in memory as EMF bytes.
// Recording: TMetafileCanvas. Reading: EnumerateRecords with TMetafileRecord views and the
// object handle table. Playback: Play onto any QPainter rectangle. Files: .emf as is, .wmf as
// standard 16-bit records behind a placeable header (converted both ways).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>

class QIODevice;
class QPainter;

namespace Bxr {

// Record types used here (values of the published EMF record layout).
enum : quint32 {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_GDICOMMENT = 70,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

// The logical font of a font object (EMR_EXTCREATEFONTINDIRECTW).
struct BXR_EXPORT TMetafileFont {
    int Height = 0;
    int Width = 0;
    int Escapement = 0;   // tenths of a degree
    int Orientation = 0;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Charset = 1;
    int PitchAndFamily = 0;
    QString FaceName;
};

// Decoded EMR_EXTTEXTOUTW / EMR_EXTTEXTOUTA.
struct BXR_EXPORT TMetafileText {
    TRect Bounds;   // record bounds (inclusive-inclusive as stored)
    QPoint Reference;   // reference point
    unsigned Options = 0;   // ETO_ flags
    TRect Rect;   // clipping/opaquing rectangle
    QString Text;
    QList<int> Dx;   // one advance per character (empty when absent)
};

// A view of one record inside a metafile's bytes; valid while the metafile is unchanged.
class BXR_EXPORT TMetafileRecord {
public:
    TMetafileRecord(const uchar* data, quint32 size) : m_data(data), m_size(size) {}
    quint32 Type() const { return U32(0); }
    quint32 Size() const { return m_size; }
    const uchar* Data() const { return m_data; }
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(m_data), int(m_size)); }
    // Little-endian fields at a byte offset; 0 beyond the record.
    quint32 U32(quint32 offset) const;
    qint32 I32(quint32 offset) const { return qint32(U32(offset)); }
    quint16 U16(quint32 offset) const;
    qint16 I16(quint32 offset) const { return qint16(U16(offset)); }
    float F32(quint32 offset) const;
    TRect RectAt(quint32 offset) const;   // four int32 as stored
    QPoint PointAt(quint32 offset) const;
    QTransform XFormAt(quint32 offset) const;   // six floats as stored
    // The world transform after an EMR_SETWORLDTRANSFORM or EMR_MODIFYWORLDTRANSFORM record.
    QTransform WorldAfter(const QTransform& world) const;
    bool IsText() const { return Type() == EMR_EXTTEXTOUTW || Type() == EMR_EXTTEXTOUTA; }
    // Raises EInvalidGraphic for a record that is not text or whose offsets leave the record.
    TMetafileText Text() const;
    // For EMR_EXTCREATEFONTINDIRECTW.
    TMetafileFont Font() const;

private:
    const uchar* m_data;
    quint32 m_size;
};

// Objects created and selected so far during an enumeration.
class BXR_EXPORT TMetafileHandleTable {
public:
    struct Object {
        quint32 Type = 0;   // the creating record's type, 0 for a free slot
        QByteArray Record;   // the creating record
    };
    int Count() const { return int(m_objects.size()); }
    const Object* At(quint32 handle) const;   // null for a free or unknown slot
    // The creating records of the selected objects; null while a stock object is selected.
    const Object* SelectedFont() const { return At(m_font); }
    const Object* SelectedPen() const { return At(m_pen); }
    const Object* SelectedBrush() const { return At(m_brush); }
    // The selected font decoded; the default GUI font when a stock font is selected.
    TMetafileFont CurrentFont() const;
    void Apply(const TMetafileRecord& record);   // tracks create / select / delete records
    void Reset(int handles);

private:
    QList<Object> m_objects;
    quint32 m_font = 0x8000000D;
    quint32 m_pen = 0x80000007;
    quint32 m_brush = 0x80000000;
};

// Enumeration callback: return false to stop.
using TMetafileRecordProc = std::function<bool(const TMetafileRecord& record, const TMetafileHandleTable& handles)>;

class BXR_EXPORT TMetafile : public TGraphic {
    Q_OBJECT
public:
    explicit TMetafile(QObject* parent = nullptr);
    ~TMetafile() override;

    // Size in pixels of the reference device; MMWidth/MMHeight in 0.01 mm (the frame).
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetWidth(int v);
    void SetHeight(int v);
    int MMWidth() const;
    int MMHeight() const;
    void SetMMWidth(int v);
    void SetMMHeight(int v);
    // False makes SaveToStream/SaveToFile write the 16-bit format.
    bool Enhanced() const { return m_enhanced; }
    void SetEnhanced(bool v) { m_enhanced = v; }
    QString Description() const;
    QString CreatedBy() const;
    bool Empty() const override { return m_data.isEmpty(); }
    void Clear();
    void Assign(const TPersistent* source) override;

    // Complete EMF bytes (EMR_HEADER .. EMR_EOF); empty for an empty metafile.
    const QByteArray& Data() const { return m_data; }
    // Takes EMF bytes after validating the record chain; raises EInvalidGraphic otherwise.
    void SetData(const QByteArray& emf);
    // For a store that moves recorded pages out of memory and back: bytes recorded or checked
    // before, taken without a new check; empty bytes drop the drawing and keep the frame.
    void SetStoredData(const QByteArray& emf) { m_data = emf; }
    int RecordCount() const;
    int HandleCount() const;
    void EnumerateRecords(const TMetafileRecordProc& proc) const;

    // .emf data, or .wmf (placeable or not) converted to EMF; raises EInvalidGraphic.
    void LoadFromStream(QIODevice& stream) override;
    // EMF bytes when Enhanced, else the WMF conversion with a placeable header.
    void SaveToStream(QIODevice& stream) const override;
    // Saving to a name ending in ".wmf" writes WMF whatever Enhanced says.
    void SaveToFile(const QString& fileName) const override;
    QByteArray ToWMF() const;

    // Plays the records stretched so that the frame fills target (painter coordinates).
    void Play(QPainter& painter, const QRectF& target) const;
    void Draw(TCanvas& canvas, const TRect& dest, const TRect& source) const override;
    TGraphic* CreateEmpty(QObject* parent) const override { return new TMetafile(parent); }

private:
    friend class TMetafileCanvas;
    void TakeRecording(const QByteArray& emf, int width, int height);
    QByteArray m_data;
    int m_width = 0;
    int m_height = 0;
    int m_mmWidth = -1;   // -1: derived from the pixel size at the screen PPI
    int m_mmHeight = -1;
    bool m_enhanced = true;
};

// The device a metafile is recorded for: its resolution and size.
struct BXR_EXPORT TReferenceDevice {
    int PixelsPerInch = 96;
    QSize SizePixels = QSize(1920, 1440);
    static TReferenceDevice ScreenDevice();   // the screen at Screen()->PixelsPerInch()
};

// Records into metafile; the recording replaces the metafile's content when Finish is called
// or the canvas is destroyed (drawing after Finish is ignored). The metafile's Width/Height
// (if set) give the frame; otherwise the bounds of what was drawn. Equal drawings give equal
// bytes.
class BXR_EXPORT TMetafileCanvas : public TCanvas {
public:
    TMetafileCanvas(TMetafile* metafile, const TReferenceDevice& device = TReferenceDevice::ScreenDevice(),
                    const QString& createdBy = QString(), const QString& description = QString());
    ~TMetafileCanvas() override;
    void Finish();
    // Copies a record of another metafile (e.g. from EnumerateRecords) into this recording,
    // moved by (dx, dy), remapping its object handles. Records it cannot move are dropped.
    void PlayRecord(const TMetafileRecord& record, const TMetafileHandleTable& handles, int dx, int dy);
    int RecordCount() const;

    // Drawing something again later exactly as it would have been recorded here (a count that
    // is known only when the document is complete). Fork: a canvas without metafile that records
    // as this one would from here on (the same attributes, objects, selections and saved levels;
    // no records yet). SameState: whether two canvases record the same from here on.
    std::unique_ptr<TMetafileCanvas> Fork() const;
    bool SameState(const TMetafileCanvas& other) const;
    // The records so far, without the header: their bytes and count.
    qint64 RecordedBytes() const;
    int RecordedRecords() const;
    QByteArray RecordsFrom(qint64 offset) const;
    // The union of what was drawn (empty when nothing was); setting it leaves what was drawn
    // meanwhile out of the header's bounds.
    TRect DrawnBounds() const;
    void SetDrawnBounds(const TRect& bounds);

protected:
    void DoMoveTo(const QPoint& p) override;
    void DoLineTo(const QPoint& p) override;
    void DoPolyline(const QList<QPoint>& points) override;
    void DoPolygon(const QList<QPoint>& points) override;
    void DoRectangle(const TRect& r) override;
    void DoRoundRect(const TRect& r, const QSize& corner) override;
    void DoEllipse(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoFrameRect(const TRect& r) override;
    void DoFillSolid(const TRect& r, TColor color) override;
    void DoTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text,
                   const QList<int>& dx) override;
    void DoStretchImage(const TRect& dest, const QImage& image, const QRect& source) override;
    void DoPlayMetafile(const TRect& dest, const TMetafile& metafile) override;
    void DoIntersectClipRect(const TRect& r) override;
    void DoSaveDC() override;
    void DoRestoreDC(int relative) override;
    void DoComment(const QByteArray& data) override;

private:
    class Recorder;
    TMetafile* m_metafile;
    std::unique_ptr<Recorder> m_rec;
};

}   // namespace Bxr

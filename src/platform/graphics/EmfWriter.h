#pragma once
// Appends EMF records to a byte buffer; shared by the metafile canvas and the WMF reader.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Metafile.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <vector>

namespace Bxr {

class BXR_EXPORT TEmfWriter {
public:
    // Reserve: the bytes to make room for at once (a page's worth by default).
    explicit TEmfWriter(size_t reserve = size_t(1) << 16)
    {
        m_data.reserve(reserve);
        Add(EMR_HEADER, 108);
    }

    // A new record of size bytes (a multiple of 4), zero-filled; returns its start.
    uchar* Add(quint32 type, quint32 size)
    {
        size_t at = m_data.size();
        m_data.resize(at + size);
        uchar* p = m_data.data() + at;
        m_last = at;
        std::memset(p, 0, size);
        Put32(p, type);
        Put32(p + 4, size);
        ++m_records;
        return p;
    }
    void PatchLast32(quint32 offset, quint32 v) { Put32(m_data.data() + m_last + offset, v); }
    static void Put32(uchar* p, quint32 v) { std::memcpy(p, &v, 4); }
    static void Put16(uchar* p, quint16 v) { std::memcpy(p, &v, 2); }
    static void PutRect(uchar* p, const TRect& r)
    {
        Put32(p, quint32(r.Left));
        Put32(p + 4, quint32(r.Top));
        Put32(p + 8, quint32(r.Right));
        Put32(p + 12, quint32(r.Bottom));
    }

    void Simple(quint32 type, quint32 value) { Put32(Add(type, 12) + 8, value); }
    void Point(quint32 type, int x, int y)
    {
        uchar* p = Add(type, 16);
        Put32(p + 8, quint32(x));
        Put32(p + 12, quint32(y));
    }
    void Box(quint32 type, const TRect& r) { PutRect(Add(type, 24) + 8, r); }
    void Pen(quint32 handle, int style, int width, int color);
    void Brush(quint32 handle, int style, int color, int hatch);
    void Font(quint32 handle, const TMetafileFont& font);
    void Text(const QPoint& ref, unsigned options, const TRect* rect, const QString& text, const QList<int>& dx,
              const TRect& bounds);
    void Dib(const TRect& dest, const QImage& image, const TRect& bounds);
    void Copy(const uchar* record, quint32 size);

    // Writes the header and EOF; the writer is empty afterwards.
    QByteArray Finish(const TRect& bounds, const TRect& frame, const TReferenceDevice& device, int handles,
                      const QString& description);
    int Records() const { return m_records; }
    // The bytes written so far, beginning with the 108 bytes that stand for the header.
    size_t Size() const { return m_data.size(); }
    const uchar* Bytes() const { return m_data.data(); }
    float TextScale() const { return m_textScale; }
    // 0.01 mm per logical unit, written with each text record.
    void SetTextScale(float scale) { m_textScale = scale; }

private:
    std::vector<uchar> m_data;
    int m_records = 0;
    size_t m_last = 0;
    float m_textScale = 0;
};

// Inclusive device bounds of a rectangle (an empty one gives (0, 0, -1, -1)).
BXR_EXPORT inline TRect InclusiveBounds(const TRect& r)
{
    return r.IsEmpty() ? TRect(0, 0, -1, -1) : TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

}   // namespace Bxr

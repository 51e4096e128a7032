/*
 * Lays out the larger EMF records field by field and assembles the finished metafile. Each method
 * gets a zero-filled record from Add and writes at the fixed offsets of the EMF format, so a field
 * not written here is zero. Add may move the buffer, so a record pointer holds only until the next
 * Add. Finish comes last: it appends the end record, builds the real header from the totals known
 * by then, and puts it in place of the 108 bytes reserved by the constructor.
 */
#include "platform/graphics/EmfWriter.h"

#include "platform/graphics/Dib.h"
#include <QImage>

#include <QPainter>
#include <cmath>

namespace Bxr {

void TEmfWriter::Pen(quint32 handle, int style, int width, int color)
{
    // CREATEPEN covers thin pens; only the extended record can carry the geometric flag.
    if (width > 1) {
        // A wide pen is geometric with round ends and joins; its dashes draw solid.
        uchar* p = Add(EMR_EXTCREATEPEN, 52);
        Put32(p + 8, handle);
        // Styles other than 5 and 6 collapse to 0: style 2 with width 3 stores 0x10000, style 6
        // stores 0x10006. Round ends and joins are the zero bits.
        Put32(p + 28, quint32(0x10000 | (style == 5 || style == 6 ? style : 0)));
        Put32(p + 32, quint32(width));
        Put32(p + 36, style == 5 ? 1 : 0);   // BS_NULL for the null style, else BS_SOLID
        Put32(p + 40, quint32(color));
        return;
    }
    uchar* p = Add(EMR_CREATEPEN, 28);
    Put32(p + 8, handle);
    Put32(p + 12, quint32(style));
    Put32(p + 16, quint32(width));
    // Offset 20 is the y part of the width point, which pens do not use.
    Put32(p + 24, quint32(color));
}

void TEmfWriter::Brush(quint32 handle, int style, int color, int hatch)
{
    uchar* p = Add(EMR_CREATEBRUSHINDIRECT, 24);
    Put32(p + 8, handle);
    Put32(p + 12, quint32(style));
    Put32(p + 16, quint32(color));
    Put32(p + 20, quint32(hatch));
}

void TEmfWriter::Font(quint32 handle, const TMetafileFont& f)
{
    // The LOGFONTW form of the record (92 bytes of logical font).
    uchar* p = Add(EMR_EXTCREATEFONTINDIRECTW, 104);
    Put32(p + 8, handle);
    uchar* lf = p + 12;
    Put32(lf, quint32(f.Height));
    Put32(lf + 4, quint32(f.Width));
    Put32(lf + 8, quint32(f.Escapement));
    Put32(lf + 12, quint32(f.Orientation));
    Put32(lf + 16, quint32(f.Weight));
    lf[20] = f.Italic;
    lf[21] = f.Underline;
    lf[22] = f.StrikeOut;
    lf[23] = uchar(f.Charset);
    lf[27] = uchar(f.PitchAndFamily);
    // The face name field holds 32 UTF-16 units; stopping at 31 leaves the last one zero as the
    // terminator.
    int n = std::min(31, int(f.FaceName.size()));
    std::memcpy(lf + 28, f.FaceName.utf16(), size_t(n) * 2);
}

void TEmfWriter::Text(const QPoint& ref, unsigned options, const TRect* rect, const QString& text, const QList<int>& dx,
                      const TRect& bounds)
{
    const quint32 n = quint32(text.size());
    // The characters are padded to a multiple of 4 so that the spacing array after them is
    // aligned. For 3 characters: 6 bytes become 8, and the record takes 76 + 8 + 12 = 96 bytes.
    const quint32 strBytes = (n * 2 + 3) & ~3u;
    const quint32 size = 76 + strBytes + n * 4;
    uchar* p = Add(EMR_EXTTEXTOUTW, size);
    PutRect(p + 8, bounds);
    Put32(p + 24, 1);   // GM_COMPATIBLE
    std::memcpy(p + 28, &m_textScale, 4);
    std::memcpy(p + 32, &m_textScale, 4);
    Put32(p + 36, quint32(ref.x()));
    Put32(p + 40, quint32(ref.y()));
    Put32(p + 44, n);
    // Offsets to the string and to the spacing array count from the start of the record.
    Put32(p + 48, 76);
    Put32(p + 52, options);
    if (rect) {
        PutRect(p + 56, *rect);
    }
    Put32(p + 72, 76 + strBytes);
    std::memcpy(p + 76, text.utf16(), size_t(n) * 2);
    uchar* d = p + 76 + strBytes;
    for (quint32 i = 0; i < n; ++i) {
        // One advance per UTF-16 unit, so dx needs at least as many entries as text has units.
        Put32(d + i * 4, quint32(dx[int(i)]));
    }
}

void TEmfWriter::Dib(const TRect& dest, const QImage& source, const TRect& bounds)
{
    const QByteArray dib = ImageToDib(source);
    // The DIB is taken as a 40-byte header with the pixels right behind it; hence the pixel offset
    // 80 + 40 = 120 below.
    const quint32 bits = quint32(dib.size()) - 40;
    uchar* p = Add(EMR_STRETCHDIBITS, 80 + quint32(dib.size()));
    PutRect(p + 8, bounds);
    Put32(p + 24, quint32(dest.Left));
    Put32(p + 28, quint32(dest.Top));
    // The source origin at offsets 32 and 36 stays zero: the whole image is stretched over dest.
    Put32(p + 40, quint32(source.width()));
    Put32(p + 44, quint32(source.height()));
    Put32(p + 48, 80);
    Put32(p + 52, 40);
    Put32(p + 56, 120);
    Put32(p + 60, bits);
    Put32(p + 64, 0);   // DIB_RGB_COLORS
    Put32(p + 68, 0x00CC0020);   // SRCCOPY
    Put32(p + 72, quint32(dest.Width()));
    Put32(p + 76, quint32(dest.Height()));
    std::memcpy(p + 80, dib.constData(), size_t(dib.size()));
}

// The type and size that Add stores are overwritten by the record's own, so the record must be
// complete and its size field must equal size. It must not lie in this writer's buffer, which Add
// may reallocate.
void TEmfWriter::Copy(const uchar* record, quint32 size)
{
    uchar* p = Add(0, size);
    std::memcpy(p, record, size);
}

QByteArray TEmfWriter::Finish(const TRect& bounds, const TRect& frame, const TReferenceDevice& device, int handles,
                              const QString& description)
{
    // EMR_EOF: nPalEntries 0, offPalEntries 16, nSizeLast 20.
    uchar* eof = Add(EMR_EOF, 20);
    Put32(eof + 12, 16);
    Put32(eof + 16, 20);

    const quint32 descChars = description.isEmpty() ? 0 : quint32(description.size());
    // A description of 5 characters takes 10 bytes, padded to 12, which makes the header 120 bytes
    // long.
    const quint32 descBytes = (descChars * 2 + 3) & ~3u;
    const quint32 headerSize = 108 + descBytes;
    std::vector<uchar> head(headerSize, 0);
    uchar* h = head.data();
    Put32(h, EMR_HEADER);
    Put32(h + 4, headerSize);
    PutRect(h + 8, bounds);
    PutRect(h + 24, frame);
    Put32(h + 40, 0x464D4520);
    Put32(h + 44, 0x10000);
    // Counts the header, through the constructor's Add, and the end record added above.
    Put32(h + 52, quint32(m_records));
    // Entry 0 of the handle table stands for the metafile itself, so the count is at least 1.
    Put16(h + 56, quint16(std::max(1, handles)));
    Put32(h + 60, descChars);
    Put32(h + 64, descChars ? 108 : 0);
    // Whole millimetres here, micrometres further down for precision: 816 pixels at 96 per inch
    // give 216 mm and 215900 micrometres.
    const int mmX = int(std::lround(device.SizePixels.width() * 25.4 / device.PixelsPerInch));
    const int mmY = int(std::lround(device.SizePixels.height() * 25.4 / device.PixelsPerInch));
    Put32(h + 72, quint32(device.SizePixels.width()));
    Put32(h + 76, quint32(device.SizePixels.height()));
    Put32(h + 80, quint32(mmX));
    Put32(h + 84, quint32(mmY));
    Put32(h + 100, quint32(std::lround(device.SizePixels.width() * 25400.0 / device.PixelsPerInch)));
    Put32(h + 104, quint32(std::lround(device.SizePixels.height() * 25400.0 / device.PixelsPerInch)));
    if (descChars) {
        std::memcpy(h + 108, description.utf16(), descChars * 2);
    }
    // Swaps the 108 reserved bytes for the real header size; with no drawing records and no
    // description this is 128 - 108 + 108 = 128.
    const quint32 total = quint32(m_data.size()) - 108 + headerSize;
    Put32(h + 48, total);

    QByteArray out;
    out.reserve(int(total));
    out.append(reinterpret_cast<const char*>(h), int(headerSize));
    out.append(reinterpret_cast<const char*>(m_data.data()) + 108, int(m_data.size() - 108));
    // Back to the state after construction, with room for a header that already counts as one
    // record. The text scale is kept.
    m_data.clear();
    m_data.resize(108);
    m_records = 1;
    return out;
}

}   // namespace Bxr

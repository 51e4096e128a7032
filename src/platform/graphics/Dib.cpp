/*
 * Converts between device-independent bitmaps and QImage. Decoding reads the header, in its
 * 12-byte or its longer form, then takes the channel masks or the palette, checks that all rows
 * fit in the bits, and only then fills a 32-bit image pixel by pixel. Encoding uses one fixed
 * layout, 24 bits without a palette.
 */
#include "platform/graphics/Dib.h"

#include <QPainter>
#include <cstring>

namespace Bxr {

namespace {
// Copied with memcpy because the fields may lie at unaligned addresses.
quint32 Get32(const uchar* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return v;
}
quint16 Get16(const uchar* p)
{
    quint16 v;
    std::memcpy(&v, p, 2);
    return v;
}

// Counts the zero bits below the mask's lowest set bit: 0x03E0 gives 5. The test for a zero mask
// ends the loop.
int Shift(quint32 mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}
// Stretches a channel to 0..255: under mask 0x7C00 a field of 16 gives 16 * 255 / 31 = 131. A zero
// mask would divide by zero, so it yields 0.
int Scale(quint32 v, quint32 mask)
{
    if (!mask) return 0;
    quint32 m = mask >> Shift(mask);
    return int((v & mask) >> Shift(mask)) * 255 / int(m);
}
}   // namespace

QImage DibToImage(const uchar* bmi, quint32 bmiSize, const uchar* bits, quint32 bitsSize)
{
    if (!bmi || bmiSize < 12) {
        return QImage();
    }
    quint32 hdr = Get32(bmi);
    qint64 w, h;
    int bpp;
    quint32 compression = 0, used = 0;
    int palEntrySize = 4;
    // The 12-byte header has 16-bit sizes, and its palette entries take three bytes instead of
    // four.
    if (hdr == 12) {
        w = Get16(bmi + 4);
        h = qint16(Get16(bmi + 6));
        bpp = Get16(bmi + 10);
        palEntrySize = 3;
    } else if (hdr >= 40 && hdr <= bmiSize) {
        w = qint32(Get32(bmi + 4));
        h = qint32(Get32(bmi + 8));
        bpp = Get16(bmi + 14);
        compression = Get32(bmi + 16);
        used = Get32(bmi + 32);
    } else {
        return QImage();
    }
    if (compression == 4 || compression == 5) {   // BI_JPEG, BI_PNG
        return bits ? QImage::fromData(bits, int(bitsSize)) : QImage();
    }
    // A negative height means that the first stored row is the top one.
    const bool topDown = h < 0;
    h = std::abs(h);
    if (w <= 0 || h <= 0 || w > 30000 || h > 30000 || !bits) {
        return QImage();
    }
    quint32 masks[3] = {0, 0, 0};
    if (compression == 3 && (bpp == 16 || bpp == 32)) {   // BI_BITFIELDS
        // Headers from 52 bytes up contain the masks; after a shorter one they follow as three
        // extra values.
        if (hdr >= 52) {
            masks[0] = Get32(bmi + 40);
            masks[1] = Get32(bmi + 44);
            masks[2] = Get32(bmi + 48);
        } else if (bmiSize >= hdr + 12) {
            masks[0] = Get32(bmi + hdr);
            masks[1] = Get32(bmi + hdr + 4);
            masks[2] = Get32(bmi + hdr + 8);
        } else {
            return QImage();
        }
    } else if (compression != 0) {
        return QImage();   // run-length encodings are not supported
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    QList<QRgb> palette;
    if (bpp <= 8) {
        // A count of 0 means the full table, 256 entries at 8 bits. The loop also ends where the
        // given bytes do, so the palette can come out shorter.
        quint32 n = used ? used : (1u << bpp);
        quint32 off = hdr;
        for (quint32 i = 0; i < n && off + 3 <= bmiSize; ++i, off += palEntrySize) {
            palette.append(qRgb(bmi[off + 2], bmi[off + 1], bmi[off]));
        }
        if (palette.isEmpty()) {
            return QImage();
        }
    } else if (bpp != 16 && bpp != 24 && bpp != 32) {
        return QImage();
    }
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which gives 12 bytes.
    const quint64 stride = ((quint64(w) * bpp + 31) / 32) * 4;
    if (stride * quint64(h) > bitsSize) {
        return QImage();
    }
    QImage img(int(w), int(h), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const uchar* row = bits + stride * quint64(topDown ? y : h - 1 - y);
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                int bit = x * bpp;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                int idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                out[x] = idx < palette.size() ? palette[idx] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                quint32 v = Get16(row + x * 2);
                out[x] = qRgb(Scale(v, masks[0]), Scale(v, masks[1]), Scale(v, masks[2]));
                break;
            }
            // The bytes are stored blue, green, red.
            case 24: out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: {
                quint32 v = Get32(row + x * 4);
                out[x] = qRgb(Scale(v, masks[0]), Scale(v, masks[1]), Scale(v, masks[2]));
                break;
            }
            }
        }
    }
    return img;
}

QByteArray ImageToDib(const QImage& source)
{
    QImage img(source.size(), QImage::Format_RGB888);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.drawImage(0, 0, source);
    }
    const int w = img.width();
    const int h = img.height();
    const int stride = (w * 3 + 3) & ~3;
    // The zero fill also sets the header fields not written below, such as compression and palette
    // count, and the padding at the row ends.
    QByteArray out(40 + stride * h, '\0');
    uchar* d = reinterpret_cast<uchar*>(out.data());
    quint32 v32;
    quint16 v16;
    v32 = 40;
    std::memcpy(d, &v32, 4);
    v32 = quint32(w);
    std::memcpy(d + 4, &v32, 4);
    v32 = quint32(h);
    std::memcpy(d + 8, &v32, 4);
    v16 = 1;
    std::memcpy(d + 12, &v16, 2);
    v16 = 24;
    std::memcpy(d + 14, &v16, 2);
    v32 = quint32(stride * h);
    std::memcpy(d + 20, &v32, 4);
    for (int y = 0; y < h; ++y) {
        // The height is written as positive, so the image's last row has to come first.
        const uchar* line = img.constScanLine(h - 1 - y);
        uchar* row = d + 40 + y * stride;
        for (int x = 0; x < w; ++x) {
            row[x * 3] = line[x * 3 + 2];
            row[x * 3 + 1] = line[x * 3 + 1];
            row[x * 3 + 2] = line[x * 3];
        }
    }
    return out;
}

}   // namespace Bxr

#include "platform/graphics/Wmf.h"

#include <QHash>

namespace {

const ushort kCp1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
const ushort kCp1251[64] = {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
                            0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
                            0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
                            0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
                            0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

ushort AnsiToUnicode(uchar c, int charset)
{
    if (c < 0x80) return c;
    if (charset == 204) return c >= 0xC0 ? ushort(0x0410 + (c - 0xC0)) : kCp1251[c - 0x80];
    return c < 0xA0 ? kCp1252[c - 0x80] : c;
}

}   // namespace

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

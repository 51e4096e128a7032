/*
 * Picks series colours, and writes and reads the marks that describe a chart in a recording.
 * Encode makes an opening mark with the chart's data, End a closing one without; Decode tells the
 * two apart by the byte after the identifier. The data goes through QDataStream, so Encode and
 * Decode must keep the same field order and stream version.
 */
#include "platform/graphics/ChartComment.h"

#include "platform/graphics/Metafile.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

namespace Bxr {

namespace {
constexpr char kIdentifier[4] = {'B', 'X', 'R', 'C'};
constexpr quint32 kMaxItems = 1u << 20;   // of one list: more means a damaged mark
}   // namespace

quint32 ChartPaletteRgb(int Index)
{
    // Navy, amber, green, pale blue, brick, lavender, dark grey, sand: greys of 21%, 67%, 45%,
    // 85%, 36%, 59%, 29%, 76%.
    static constexpr quint32 colours[] = {0x6B3A1B, 0x3DA3E8, 0x3A8C5B, 0xF0DCC9, 0x2E3AB0, 0xC28C9A, 0x4A4A4A, 0x9CC8E0};
    constexpr int n = int(sizeof colours / sizeof colours[0]);
    // The second remainder brings negative indexes into range: -1 gives -1 + 8 = 7, the last
    // colour, and 9 gives 1.
    return colours[((Index % n) + n) % n];
}

QByteArray TChartComment::Encode() const
{
    QByteArray out(kIdentifier, 4);
    out.append(char(1));
    QByteArray body;
    QDataStream s(&body, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    // The series count goes ahead of the series, since Decode needs it to know how many to read.
    s << quint8(Kind) << qint32(Box.Left) << qint32(Box.Top) << qint32(Box.Right) << qint32(Box.Bottom) << Title
      << ValueFormat << Legend << DataLabels << Categories << quint32(Series.size());
    for (const TSeries& one : Series) {
        s << one.Title << one.Rgb << one.Values << one.X;
    }
    s << AxisMin << AxisMax;   // after the series: recordings from before them end there
    return out + body;
}

QByteArray TChartComment::End()
{
    QByteArray out(kIdentifier, 4);
    out.append(char(0));
    return out;
}

bool TChartComment::Decode(const TMetafileRecord& Record, bool& Begin, TChartComment* Out)
{
    if (Record.Type() != EMR_GDICOMMENT || Record.Size() < 12) {
        return false;
    }
    const quint32 size = Record.U32(8);
    if (size < 5 || size > Record.Size() - 12) {
        return false;
    }
    const uchar* p = Record.Data() + 12;
    if (std::memcmp(p, kIdentifier, 4) != 0 || p[4] > 1) {
        return false;
    }
    // Set before the data is read, so it can change even when false is returned further down. With
    // a null Out the data is not looked at.
    Begin = p[4] == 1;
    if (!Begin || !Out) {
        return true;
    }
    // No copy is made: body points into Record, which must stay alive while the stream reads.
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(p + 5), int(size - 5));
    QDataStream s(body);
    s.setVersion(QDataStream::Qt_6_0);
    TChartComment c;
    quint8 kind = 0;
    qint32 l = 0, t = 0, r = 0, b = 0;
    quint32 count = 0;
    s >> kind >> l >> t >> r >> b >> c.Title >> c.ValueFormat >> c.Legend >> c.DataLabels >> c.Categories >> count;
    if (s.status() != QDataStream::Ok || kind > ckScatter || count > kMaxItems) {
        return false;
    }
    c.Kind = TKind(kind);
    c.Box = TRect(l, t, r, b);
    for (quint32 i = 0; i < count; ++i) {
        TSeries one;
        s >> one.Title >> one.Rgb >> one.Values >> one.X;
        // Checked inside the loop so that a wrong count ends at the first failed read.
        if (s.status() != QDataStream::Ok) {
            return false;
        }
        c.Series.append(std::move(one));
    }
    if (!s.atEnd()) {
        s >> c.AxisMin >> c.AxisMax;
        if (s.status() != QDataStream::Ok) {
            return false;
        }
    }
    *Out = std::move(c);
    return true;
}

}   // namespace Bxr

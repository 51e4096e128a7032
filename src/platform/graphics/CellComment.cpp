#include "platform/graphics/CellComment.h"

#include "platform/graphics/Metafile.h"

#include <cstring>

namespace Bxr {

namespace {
constexpr char kIdentifier[4] = {'B', 'X', 'R', 'C'};
constexpr quint16 kVersion = 1;
constexpr int kFixed = 4 + 2 + 1 + 1 + 16 + 4 + 8 + 2;   // up to the format's count

template <typename T>
void Put(QByteArray& out, T v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T Get(const uchar* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}   // namespace

QByteArray TCellComment::Encode() const
{
    QByteArray out;
    out.reserve(kFixed + 2 * int(Format.size()));
    out.append(kIdentifier, 4);
    Put<quint16>(out, kVersion);
    Put<quint8>(out, Kind);
    Put<quint8>(out, Align);
    Put<qint32>(out, Box.Left);
    Put<qint32>(out, Box.Top);
    Put<qint32>(out, Box.Right);
    Put<qint32>(out, Box.Bottom);
    Put<quint32>(out, Fill);
    Put<double>(out, Raw);
    const int n = int(std::min<qsizetype>(Format.size(), 0xFFFF));
    Put<quint16>(out, quint16(n));
    out.append(reinterpret_cast<const char*>(Format.utf16()), 2 * n);
    return out;
}

bool TCellComment::Decode(const TMetafileRecord& record, TCellComment& out)
{
    if (record.Type() != EMR_GDICOMMENT || record.Size() < 12) {
        return false;
    }
    const quint32 size = record.U32(8);
    if (size < quint32(kFixed) || size > record.Size() - 12) {
        return false;
    }
    const uchar* p = record.Data() + 12;
    if (std::memcmp(p, kIdentifier, 4) != 0 || Get<quint16>(p + 4) != kVersion) {
        return false;
    }
    const quint8 kind = p[6], align = p[7];
    if (kind > ckDateTime || align > caCenter) {
        return false;
    }
    out.Kind = TKind(kind);
    out.Align = TAlign(align);
    out.Box = TRect(Get<qint32>(p + 8), Get<qint32>(p + 12), Get<qint32>(p + 16), Get<qint32>(p + 20));
    out.Fill = Get<quint32>(p + 24);
    out.Raw = Get<double>(p + 28);
    const quint16 n = Get<quint16>(p + 36);
    if (kFixed + 2u * n > size) {
        return false;
    }
    out.Format.resize(n);
    std::memcpy(out.Format.data(), p + kFixed, 2u * n);
    return true;
}

}   // namespace Bxr

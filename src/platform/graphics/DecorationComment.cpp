/*
 * Builds and recognises the five-byte mark, identifier plus begin/end flag, that brackets a page
 * decoration's records.
 */
#include "platform/graphics/DecorationComment.h"

#include "platform/graphics/Metafile.h"

#include <cstring>

namespace Bxr {

namespace {
constexpr char kIdentifier[4] = {'B', 'X', 'R', 'W'};
}

QByteArray DecorationComment(bool Begin)
{
    QByteArray out(kIdentifier, 4);
    out.append(char(Begin ? 1 : 0));
    return out;
}

bool DecodeDecorationComment(const TMetafileRecord& Record, bool& Begin)
{
    if (Record.Type() != EMR_GDICOMMENT || Record.Size() < 12) {
        return false;
    }
    const quint32 size = Record.U32(8);
    // The count has to cover the identifier and the flag, and end inside the record, whose first
    // 12 bytes are type, size and this count.
    if (size < 5 || size > Record.Size() - 12) {
        return false;
    }
    const uchar* p = Record.Data() + 12;
    if (std::memcmp(p, kIdentifier, 4) != 0 || p[4] > 1) {
        return false;
    }
    Begin = p[4] == 1;
    return true;
}

}   // namespace Bxr

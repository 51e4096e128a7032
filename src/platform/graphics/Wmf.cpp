/*
 * Recognises 16-bit metafile data from its leading bytes alone: the placeable key, or the fixed
 * fields of a plain header.
 */
#include "platform/graphics/Wmf.h"

namespace Bxr {

bool IsWmfData(const QByteArray& d)
{
    if (d.size() >= 4 && quint8(d[0]) == 0xD7 && quint8(d[1]) == 0xCD && quint8(d[2]) == 0xC6 && quint8(d[3]) == 0x9A) {
        return true;
    }
    return d.size() >= 18 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0 &&
        (quint8(d[5]) == 3 || quint8(d[5]) == 1) && d[4] == 0;
}

}   // namespace Bxr

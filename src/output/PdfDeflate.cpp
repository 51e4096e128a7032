#include "output/PdfDeflate.h"

#include <zlib.h>

namespace Bxr {

namespace {
thread_local int t_defaultLevel = Z_DEFAULT_COMPRESSION;
}

TPdfDeflateScope::TPdfDeflateScope() : m_previous(t_defaultLevel)
{
    t_defaultLevel = PdfStreamLevel;
}
TPdfDeflateScope::~TPdfDeflateScope()
{
    t_defaultLevel = m_previous;
}

// Takes the place of zlib's own deflateInit_ for the whole process (Qt's PDF engine calls it):
// the same initialisation, with the scope's level where the caller asks for the default. Outside
// a scope it is exactly zlib's.
extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp strm, int level, const char* version,
                                                                   int stream_size)
{
    if (level == Z_DEFAULT_COMPRESSION) {
        level = t_defaultLevel;
    }
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}

}   // namespace Bxr

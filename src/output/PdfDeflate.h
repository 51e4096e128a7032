#pragma once

#include "platform/core/BxrGlobal.h"

namespace Bxr {

// The zlib level of the PDF writer's streams. Qt compresses every PDF stream at zlib's default
// level (6) and offers no setting; measured on a 100,000-row table (1,786 pages), level 1 takes
// a fifth off the single-thread export for files about 30 % larger (8.9 MB against 6.8 MB).

// While an object lives, streams that the calling thread starts at the default level are
// compressed at PdfStreamLevel instead.
class BXR_EXPORT TPdfDeflateScope {
public:
    TPdfDeflateScope();
    ~TPdfDeflateScope();
    TPdfDeflateScope(const TPdfDeflateScope&) = delete;
    TPdfDeflateScope& operator=(const TPdfDeflateScope&) = delete;

private:
    int m_previous;
};

constexpr int PdfStreamLevel = 1;

}   // namespace Bxr

#pragma once
// Rich text content that cannot be read at all: a missing file, or data that is neither RTF,
// HTML nor text.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QString>

namespace Bxr {

class BXR_EXPORT ERichTextError : public Exception {
public:
    using Exception::Exception;
};

}   // namespace Bxr

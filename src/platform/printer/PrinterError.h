#pragma once
// The error every printer operation raises.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QString>

namespace Bxr {

class BXR_EXPORT EPrinter : public Exception {
public:
    using Exception::Exception;
};

}   // namespace Bxr

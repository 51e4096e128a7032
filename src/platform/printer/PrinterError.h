#pragma once
// The error every printer operation raises.

#include "platform/core/Exception.h"

#include <QString>

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

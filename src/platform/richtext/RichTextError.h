#pragma once
// Rich text content that cannot be read at all: a missing file, or data that is neither RTF,
// HTML nor text.

#include "platform/core/Exception.h"

#include <QString>

class ERichTextError : public Exception {
public:
    using Exception::Exception;
};

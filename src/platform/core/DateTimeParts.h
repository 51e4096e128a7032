#pragma once

#include "platform/core/BxrGlobal.h"

namespace Bxr {

// A day number taken apart once, for the formatting and decoding routines.

struct BXR_EXPORT TDateTimeParts {
    int year = 0, month = 0, day = 0;
    int dayOfWeek = 0;   // 1 = Sunday
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Raises EConvertError outside the years 1..9999. The time is rounded to the millisecond;
// a time that rounds to midnight moves to the next day.
BXR_EXPORT TDateTimeParts SplitDateTime(double dt);

}   // namespace Bxr

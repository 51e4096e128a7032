#pragma once

#include "platform/core/BxrGlobal.h"

namespace Bxr {

// Text table ids of the table printing components.

constexpr int sBxrPageNoLabel = 13608;   // "page #"
constexpr int sBxrBarNoLabel = 13609;   // "bar #"
constexpr int sBxrAllFilesFilter = 15506;   // "All files (*.*)|*.*"
constexpr int sBxrSelectTextFile = 15508;   // "Select a text file"
constexpr int sBxrTotalCaption = 16900;   // "Total: "

}   // namespace Bxr

#pragma once
// Assign for persistent classes with enumeration or set properties.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

// TPersistent::Assign followed by a copy of every enumeration and set property that source
// and dest share. The generic copy takes an enumeration declared inside a persistent class for
// an owned sub-object and skips it.
BXR_EXPORT void AssignWithEnums(TPersistent* dest, const TPersistent* source);

}   // namespace Bxr

#pragma once
// Running the independent pages of an export on several threads.

#include "platform/core/BxrGlobal.h"

#include <functional>

namespace Bxr {

// The worker threads for Jobs: Jobs itself when positive, else one per processor.
BXR_EXPORT int ExportThreadCount(int Jobs);

// Calls Work(0) .. Work(Count - 1), on up to Threads threads (the calling one included), each
// index once. After the first failure no further index starts; once all have stopped, the
// failure of the lowest index is raised again here.
BXR_EXPORT void RunParallel(int Count, int Threads, const std::function<void(int Index)>& Work);

}   // namespace Bxr

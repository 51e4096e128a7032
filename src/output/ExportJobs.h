#pragma once
// Running the independent pages of an export on several threads.

#include <functional>

// The worker threads for Jobs: Jobs itself when positive, else one per processor.
int ExportThreadCount(int Jobs);

// Calls Work(0) .. Work(Count - 1), on up to Threads threads (the calling one included), each
// index once. After the first failure no further index starts; once all have stopped, the
// failure of the lowest index is raised again here.
void RunParallel(int Count, int Threads, const std::function<void(int Index)>& Work);

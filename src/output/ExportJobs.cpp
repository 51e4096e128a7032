/*
 * Hands out indexed work to several threads. The calling thread and the workers run the same loop,
 * drawing indices from one shared atomic counter, so a slow index delays only its own thread. A
 * caught exception sets a flag that stops further draws, and the caller rethrows it after joining.
 */
#include "output/ExportJobs.h"

#include "output/OutputFile.h"

#include <QThread>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Bxr {

int ExportThreadCount(int Jobs)
{
    return Jobs > 0 ? Jobs : qMax(1, QThread::idealThreadCount());
}

void RunParallel(int Count, int Threads, const std::function<void(int Index)>& Work)
{
    // Asking for 8 threads with 3 items gives 3: two workers and the caller. A Count of 0 still
    // gives 1.
    Threads = qBound(1, Threads, qMax(1, Count));
    if (Threads == 1) {
        for (int i = 0; i < Count; ++i) {
            Work(i);
        }
        return;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    int failedIndex = Count;
    std::exception_ptr failure;
    // The workers' output files join the caller's set.
    TOutputFileSet* const files = TOutputFileSet::Current();
    auto run = [&] {
        TOutputFileSet* const previous = TOutputFileSet::SetCurrent(files);
        for (int i = next++; i < Count && !failed; i = next++) {
            try {
                Work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(lock);
                // If 5 fails first and 3, already running, fails later, 3 replaces it.
                if (i < failedIndex) {
                    failedIndex = i;
                    failure = std::current_exception();
                }
                failed = true;
            }
        }
        TOutputFileSet::SetCurrent(previous);
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < Threads; ++t) {
        workers.emplace_back(run);
    }
    run();
    for (std::thread& w : workers) {
        w.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}   // namespace Bxr

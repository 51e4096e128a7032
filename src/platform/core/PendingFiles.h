#pragma once
// The temporary files of unfinished outputs, kept where a signal handler can reach them: a run
// stopped by Ctrl+C, a kill or a closed terminal leaves none of its hidden files behind.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

// Registers a temporary file, or a folder holding the one file Inner, for removal by
// RemovePendingFiles; returns the slot for UnregisterPendingFile, -1 when every slot is taken
// (the file is then only removed by its owner).
BXR_EXPORT int RegisterPendingFile(const QString& Path, const QString& Inner = QString());
// Held from before a temporary file is made until it is registered: a signal that comes in
// between waits for the registration (briefly) before it removes the files.
class BXR_EXPORT TMakingPendingFile {
public:
    TMakingPendingFile();
    ~TMakingPendingFile();
    TMakingPendingFile(const TMakingPendingFile&) = delete;
    TMakingPendingFile& operator=(const TMakingPendingFile&) = delete;
};

// The file is complete or gone: it is no longer removed on a signal.
BXR_EXPORT void UnregisterPendingFile(int Slot) noexcept;
// Removes every registered file (and folder); async-signal-safe, for a handler that then ends
// the process.
BXR_EXPORT void RemovePendingFiles() noexcept;

// Handles SIGINT, SIGTERM and SIGHUP by removing the pending files and ending the process with
// the shell's status for the signal (130, 143, 129). For programs that have no handler of their own.
BXR_EXPORT void RemovePendingFilesOnSignals();

}   // namespace Bxr

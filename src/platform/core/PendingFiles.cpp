#include "platform/core/PendingFiles.h"

#include <QFile>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Bxr {

namespace {

// A parallel export of page images holds a file per page until the last is done.
constexpr int kSlots = 4096;
// Each slot: "PATH\0INNER\0", or null. Written with malloc'd buffers, read by the handler.
std::atomic<char*> pendingEntries[kSlots];

void onSignal(int sig)
{
    RemovePendingFiles();
    ::_exit(128 + sig);
}

}   // namespace

int RegisterPendingFile(const QString& Path, const QString& Inner)
{
    const QByteArray path = QFile::encodeName(Path), inner = QFile::encodeName(Inner);
    char* entry = static_cast<char*>(std::malloc(size_t(path.size() + inner.size() + 2)));
    if (!entry) {
        return -1;
    }
    std::memcpy(entry, path.constData(), size_t(path.size()) + 1);
    std::memcpy(entry + path.size() + 1, inner.constData(), size_t(inner.size()) + 1);
    for (int i = 0; i < kSlots; ++i) {
        char* expected = nullptr;
        if (pendingEntries[i].compare_exchange_strong(expected, entry)) {
            return i;
        }
    }
    std::free(entry);
    return -1;
}

void UnregisterPendingFile(int Slot) noexcept
{
    if (Slot >= 0 && Slot < kSlots) {
        std::free(pendingEntries[Slot].exchange(nullptr));
    }
}

void RemovePendingFiles() noexcept
{
    for (auto& slot : pendingEntries) {
        const char* entry = slot.load();
        if (!entry) {
            continue;
        }
        const char* inner = entry + std::strlen(entry) + 1;
        if (*inner) {
            ::unlink(inner);
            ::rmdir(entry);
        } else {
            ::unlink(entry);
        }
    }
}

void RemovePendingFilesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(sig, &action, nullptr);
    }
}

}   // namespace Bxr

#include "platform/core/PendingFiles.h"

#include <QFile>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace Bxr {

namespace {

// A parallel export of page images holds a file per page until the last is done.
constexpr int kSlots = 4096;
// Each slot: "PATH\0INNER\0", or null. Written with malloc'd buffers, read by the handler.
std::atomic<char*> pendingEntries[kSlots];

// Temporary files being made and not yet registered, on any thread, and on this one.
std::atomic<int> making{0};
thread_local int makingHere = 0;

void onSignal(int sig)
{
    // Another thread may have made a file and be about to register it: wait for that (up to
    // half a second; not when the signal interrupted this very thread in between).
    for (int waited = 0; making.load() > makingHere && waited < 500; ++waited) {
        const timespec ms{0, 1000000};
        ::nanosleep(&ms, nullptr);
    }
    RemovePendingFiles();
    ::_exit(128 + sig);
}

}   // namespace

// The signals that remove the pending files wait on this thread while it makes and registers
// one: a handler that ran on the thread in between could not wait for it, and the new file would
// stay behind.
thread_local sigset_t maskBeforeMaking;

TMakingPendingFile::TMakingPendingFile()
{
    if (makingHere == 0) {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&held, sig);
        }
        pthread_sigmask(SIG_BLOCK, &held, &maskBeforeMaking);
    }
    ++makingHere;
    ++making;
}

TMakingPendingFile::~TMakingPendingFile()
{
    --making;
    if (--makingHere == 0) {
        pthread_sigmask(SIG_SETMASK, &maskBeforeMaking, nullptr);
    }
}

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

/*
 * Keeps bytes in a temporary file that has no name, made by Open on the first Write and held
 * through one descriptor until the object is destroyed. Each pwrite and pread carries its own
 * position, so calls share no file offset that one could move under another. Read opens nothing
 * itself, so data has to be written first.
 */
#include "platform/core/SpillFile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace Bxr {

TSpillFile::~TSpillFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int TSpillFile::Open()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // Without O_TMPFILE (some file systems): a named file, unlinked at once.
        QByteArray pattern = folder + "/bxr-spill.XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0) {
            ::unlink(pattern.constData());
        }
    }
    return m_fd < 0 ? errno : 0;
}

int TSpillFile::Write(const char* Data, qint64 Size, qint64 Offset)
{
    if (m_fd < 0) {
        if (const int error = Open()) {
            return error;
        }
    }
    qint64 done = 0;
    while (done < Size) {
        const ssize_t n = ::pwrite(m_fd, Data + done, size_t(Size - done), Offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A zero return sets no errno and would loop forever without progress, so it is
            // reported as a full disk.
            return n < 0 ? errno : ENOSPC;
        }
        done += n;
    }
    // The maximum keeps the size when an earlier range is rewritten; a failed write never gets
    // here.
    m_size = qMax(m_size, Offset + Size);
    return 0;
}

int TSpillFile::Read(char* Data, qint64 Size, qint64 Offset) const
{
    qint64 done = 0;
    while (done < Size) {
        const ssize_t n = ::pread(m_fd, Data + done, size_t(Size - done), Offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        done += n;
    }
    return 0;
}

}   // namespace Bxr

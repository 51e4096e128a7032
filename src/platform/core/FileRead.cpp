#include "platform/core/FileRead.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bxr {

bool ReadRegularFile(const QString& FileName, qint64 Limit, QByteArray& Data, QString& Why)
{
    Data.clear();
    // Non-blocking, so that opening a FIFO does not wait for a writer; checked on the open
    // descriptor, so that the file cannot be swapped between the check and the read.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Why = errno == ENOENT ? QStringLiteral("no such file") : qt_error_string(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Why = qt_error_string(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        Why = QStringLiteral("it is a folder");
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Why = QStringLiteral("not a regular file");
        ::close(fd);
        return false;
    }
    if (st.st_size > Limit) {
        Why = QStringLiteral("it is larger than %1 MiB").arg(Limit >> 20);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size can grow while it is read: the limit holds for what is read, not what was seen.
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Why = qt_error_string(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        if (Data.size() + n > Limit) {
            Why = QStringLiteral("it is larger than %1 MiB").arg(Limit >> 20);
            Data.clear();
            ::close(fd);
            return false;
        }
        Data.append(chunk, int(n));
    }
    ::close(fd);
    return true;
}

}   // namespace Bxr

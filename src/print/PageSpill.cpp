#include "print/PageSpill.h"

#include "print/PrintBx.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

TPageSpill::~TPageSpill()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void TPageSpill::Open()
{
    // Unlinked at once: the pages vanish with the process, however it ends.
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        QByteArray pattern = folder + "/bxr-pages.XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0) {
            ::unlink(pattern.constData());
        }
    }
    if (m_fd < 0) {
        throw EBxPrintError(QStringLiteral("Cannot keep the pages in \"%1\": %2")
                                .arg(QDir::tempPath(), qt_error_string(errno)));
    }
}

qint64 TPageSpill::Append(const QByteArray& Data)
{
    if (m_fd < 0) {
        Open();
    }
    const qint64 offset = m_size;
    qint64 done = 0;
    while (done < Data.size()) {
        const ssize_t n = ::pwrite(m_fd, Data.constData() + done, size_t(Data.size() - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw EBxPrintError(QStringLiteral("Cannot keep the pages in \"%1\": %2")
                                    .arg(QDir::tempPath(), qt_error_string(n < 0 ? errno : ENOSPC)));
        }
        done += n;
    }
    m_size += Data.size();
    return offset;
}

QByteArray TPageSpill::Read(qint64 Offset, qint64 Size) const
{
    QByteArray data(Size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < Size) {
        const ssize_t n = ::pread(m_fd, data.data() + done, size_t(Size - done), Offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw EBxPrintError(QStringLiteral("Cannot read a stored page back: %1")
                                    .arg(qt_error_string(n < 0 ? errno : EIO)));
        }
        done += n;
    }
    return data;
}

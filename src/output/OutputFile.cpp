#include "output/OutputFile.h"

#include "output/ExportFilters.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Bxr {

// Writes straight to the descriptor through its own buffer, keeping the errno of a failed
// write: Qt's file classes may report it as "Unknown error".
class TOutputFile::Stream : public QIODevice {
public:
    explicit Stream(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    bool Flush()
    {
        const char* p = m_buffer.constData();
        qint64 left = m_buffer.size();
        while (left > 0 && m_errno == 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                m_errno = n < 0 ? errno : ENOSPC;
                setErrorString(qt_error_string(m_errno));
                break;
            }
            p += n;
            left -= n;
        }
        m_buffer.clear();
        return m_errno == 0;
    }
    int Errno() const { return m_errno; }
    qint64 Written() const { return m_written; }
    QByteArray Tail() const { return m_tail.right(kTailSize); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (m_errno != 0) {
            return -1;
        }
        m_written += len;
        const qint64 keep = qMin<qint64>(len, kTailSize);
        m_tail.append(data + len - keep, int(keep));
        if (m_tail.size() > 4 * kTailSize) {
            m_tail = m_tail.right(kTailSize);
        }
        if (m_buffer.size() + len > kBufferSize && !Flush()) {
            return -1;
        }
        if (len >= kBufferSize) {
            m_buffer = QByteArray::fromRawData(data, int(len));
            const bool ok = Flush();
            m_buffer = QByteArray();
            m_buffer.reserve(kBufferSize);
            return ok ? len : -1;
        }
        m_buffer.append(data, int(len));
        return len;
    }

private:
    static constexpr int kBufferSize = 256 * 1024;
    static constexpr int kTailSize = 16 * 1024;
    int m_fd;
    int m_errno = 0;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QByteArray m_tail;
};

TOutputFile::TOutputFile(const QString& FileName) : m_fileName(FileName)
{
    const QFileInfo info(FileName);
    if (info.isDir()) {
        throw EInOutError(QStringLiteral("Cannot create file \"%1\": it is a folder").arg(FileName));
    }
    // Beside the target, so that the rename stays on one file system.
    QByteArray pattern =
        QFile::encodeName(QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName())) + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        throw EInOutError(QStringLiteral("Cannot create file \"%1\": %2").arg(FileName, qt_error_string(errno)));
    }
    m_tempName = QFile::decodeName(pattern);
    // The new file gets the old one's permissions, or the usual ones for a new file.
    struct stat st {};
    mode_t mode;
    if (::stat(QFile::encodeName(FileName).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(m_fd, mode);
    m_device = std::make_unique<Stream>(m_fd);
    m_device->open(QIODevice::WriteOnly);
}

TOutputFile::~TOutputFile()
{
    m_device.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_committed && !m_tempName.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempName).constData());
    }
}

QIODevice* TOutputFile::Device()
{
    return m_device.get();
}
qint64 TOutputFile::Written() const
{
    return m_device->Written();
}
QByteArray TOutputFile::Tail() const
{
    return m_device->Tail();
}

void TOutputFile::Fail(const QString& Cause)
{
    throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(m_fileName, Cause));
}

void TOutputFile::Write(const QByteArray& Data)
{
    if (m_device->write(Data) != Data.size()) {
        Fail(m_device->errorString());
    }
}

void TOutputFile::Commit()
{
    if (m_committed) {
        return;
    }
    if (!m_device->Flush()) {
        Fail(m_device->errorString());
    }
    // The data must be on disk before the name points at it.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL) {
        Fail(qt_error_string(errno));
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(qt_error_string(errno));
    }
    if (::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        Fail(qt_error_string(errno));
    }
    m_committed = true;
}

void WriteExportFile(const QString& FileName, const QByteArray& Data)
{
    TOutputFile file(FileName);
    file.Write(Data);
    file.Commit();
}

}   // namespace Bxr

#include "output/OutputFile.h"

#include "output/ExportFilters.h"
#include "platform/core/PendingFiles.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Bxr {

// Writes straight to the descriptor through its own buffer, keeping the errno of a failed
// write: Qt's file classes may report it as "Unknown error".
class TOutputFile::Stream : public QIODevice {
public:
    explicit Stream(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    // Loops because write may take just part of the data. A call interrupted by a signal is
    // repeated, and a result of zero is treated as a full disk so that the loop cannot spin. After
    // a failure the remaining bytes are dropped and later calls return false at once.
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
        // Keeps the end of the output for Tail. The store may grow to 64 KiB before it is cut back
        // to 16, which spares small writes a move each time; a write of 100 KiB adds just its last
        // 16.
        const qint64 keep = qMin<qint64>(len, kTailSize);
        m_tail.append(data + len - keep, int(keep));
        if (m_tail.size() > 4 * kTailSize) {
            m_tail = m_tail.right(kTailSize);
        }
        // With 200 KiB waiting, 100 more would exceed 256, so the waiting bytes go out first.
        if (m_buffer.size() + len > kBufferSize && !Flush()) {
            return -1;
        }
        // A block this large is not copied: m_buffer borrows the caller's memory for the Flush and
        // is replaced before returning. No older bytes can be waiting here, since they would have
        // pushed the sum over the limit and been flushed above; this keeps the output in order.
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

namespace {

// Name with its symbolic links followed to the last one's target, which need not exist yet.
QString FollowLinks(const QString& Name)
{
    QString path = QFileInfo(Name).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QByteArray encoded = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(encoded.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) {
            break;
        }
        target.truncate(int(n));
        path = QDir::cleanPath(QDir(QFileInfo(path).absolutePath()).absoluteFilePath(QFile::decodeName(target)));
    }
    return path;   // a loop of links: creating the file reports it
}

thread_local TOutputFileSet* currentSet = nullptr;

}   // namespace

TOutputFile::TOutputFile(const QString& FileName) : m_fileName(FileName)
{
    const QByteArray given = QFile::encodeName(FileName);
    struct stat st {};
    const bool exists = ::stat(given.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        throw EInOutError(QStringLiteral("Cannot create file \"%1\": it is a folder").arg(FileName));
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO is written as it is: replacing it would turn /dev/null into a file.
        m_fd = ::open(given.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            throw EInOutError(
                QStringLiteral("Cannot open \"%1\" for writing: %2").arg(FileName, qt_error_string(errno)));
        }
        m_targetName = FileName;
        m_device = std::make_unique<Stream>(m_fd);
        m_device->open(QIODevice::WriteOnly);
        return;
    }
    // Through a link the link's target is replaced, and the link stays.
    m_targetName = FollowLinks(FileName);
    const QFileInfo info(m_targetName);
    // Beside the target, so that the rename stays on one file system.
    QByteArray pattern =
        QFile::encodeName(QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName())) + ".XXXXXX";
    {
        const TMakingPendingFile making;
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0) {
            throw EInOutError(QStringLiteral("Cannot create file \"%1\": %2").arg(FileName, qt_error_string(errno)));
        }
        m_tempName = QFile::decodeName(pattern);
        m_slot = RegisterPendingFile(m_tempName);
    }
    // The new file gets the old one's permissions, or the usual ones for a new file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it: for that moment it is none, and another
        // thread making a file would make it open to all. The files of this process are made
        // one at a time around it.
        static std::mutex maskLock;
        std::lock_guard<std::mutex> hold(maskLock);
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
        UnregisterPendingFile(m_slot);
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
    // The data must be on disk before the name points at it (devices and FIFOs cannot sync);
    // under a TDeferredSync the file system is synced once at its end instead.
    if (TDeferredSync::Active()) {
        TDeferredSync::Note(m_fd);
    } else if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(qt_error_string(errno));
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(qt_error_string(errno));
    }
    if (m_tempName.isEmpty()) {
        m_committed = true;
        return;
    }
    if (TOutputFileSet* set = TOutputFileSet::Current()) {
        set->Add(m_tempName, m_targetName, m_fileName, m_slot);
        m_committed = true;
        return;
    }
    if (::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_targetName).constData()) != 0) {
        Fail(qt_error_string(errno));
    }
    UnregisterPendingFile(m_slot);
    m_committed = true;
}

// ---- deferred syncing -------------------------------------------------------------------------

namespace {
std::atomic<int> deferredScopes{0};
std::mutex deferredLock;
// One open folder per file system written to while a scope lasts; syncfs needs a descriptor.
std::vector<std::pair<dev_t, int>>& deferredFileSystems()
{
    static std::vector<std::pair<dev_t, int>> fileSystems;
    return fileSystems;
}
}   // namespace

TDeferredSync::TDeferredSync()
{
    ++deferredScopes;
}

TDeferredSync::~TDeferredSync()
{
    try {
        Sync();
    } catch (...) {
    }
    --deferredScopes;
}

bool TDeferredSync::Active()
{
    return deferredScopes.load() > 0;
}

void TDeferredSync::Note(int Fd)
{
    struct stat st {};
    if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    std::lock_guard<std::mutex> g(deferredLock);
    for (const auto& fs : deferredFileSystems()) {
        if (fs.first == st.st_dev) {
            return;
        }
    }
    const int keep = ::fcntl(Fd, F_DUPFD_CLOEXEC, 0);
    if (keep >= 0) {
        deferredFileSystems().emplace_back(st.st_dev, keep);
    }
}

void TDeferredSync::Sync()
{
    std::vector<std::pair<dev_t, int>> fileSystems;
    {
        std::lock_guard<std::mutex> g(deferredLock);
        fileSystems.swap(deferredFileSystems());
    }
    int failed = 0;
    for (const auto& fs : fileSystems) {
        if (::syncfs(fs.second) != 0 && failed == 0) {
            failed = errno;
        }
        ::close(fs.second);
    }
    if (failed != 0) {
        throw EInOutError(QStringLiteral("Cannot write the files to disk: %1").arg(qt_error_string(failed)));
    }
}

// ---- sets of files ----------------------------------------------------------------------------

struct TOutputFileSet::Pending {
    struct File {
        QString Temp, Target, Name;
        int Slot;
    };
    std::mutex Lock;
    std::vector<File> Files;
};

TOutputFileSet::TOutputFileSet()
{
    if (currentSet) {
        return;   // joins the outer set
    }
    d = std::make_unique<Pending>();
    currentSet = this;
    m_owner = true;
}

TOutputFileSet::~TOutputFileSet()
{
    if (!m_owner) {
        return;
    }
    currentSet = nullptr;
    for (const Pending::File& f : d->Files) {
        ::unlink(QFile::encodeName(f.Temp).constData());
        UnregisterPendingFile(f.Slot);
    }
}

TOutputFileSet* TOutputFileSet::Current()
{
    return currentSet;
}

TOutputFileSet* TOutputFileSet::SetCurrent(TOutputFileSet* Set)
{
    return std::exchange(currentSet, Set);
}

void TOutputFileSet::Add(const QString& TempName, const QString& TargetName, const QString& FileName, int Slot)
{
    const std::lock_guard<std::mutex> guard(d->Lock);
    d->Files.push_back({TempName, TargetName, FileName, Slot});
}

void TOutputFileSet::Commit()
{
    if (!m_owner) {
        return;
    }
    const std::lock_guard<std::mutex> guard(d->Lock);
    // In the order they were finished; every file is complete and on disk by now, so a rename
    // fails only for a reason of the folder (gone, read-only).
    while (!d->Files.empty()) {
        const Pending::File f = d->Files.front();
        if (::rename(QFile::encodeName(f.Temp).constData(), QFile::encodeName(f.Target).constData()) != 0) {
            throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(f.Name, qt_error_string(errno)));
        }
        UnregisterPendingFile(f.Slot);
        d->Files.erase(d->Files.begin());
    }
}

void WriteExportFile(const QString& FileName, const QByteArray& Data)
{
    TOutputFile file(FileName);
    file.Write(Data);
    file.Commit();
}

}   // namespace Bxr

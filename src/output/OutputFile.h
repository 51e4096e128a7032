#pragma once
// Output files are written beside their target under a temporary name and take the target's
// place only when complete: a full disk, a failed page or a killed run leaves the previous file
// as it was. Errors name the system's cause ("No space left on device").

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

namespace Bxr {

class BXR_EXPORT TOutputFile {
public:
    // Creates the temporary file in the target's folder; raises EInOutError.
    explicit TOutputFile(const QString& FileName);
    // Removes the temporary file unless Commit succeeded.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // The temporary file, open for writing (buffered); valid until Commit or destruction. A
    // failed write sets its error string and makes Commit raise.
    QIODevice* Device();
    // Raises EInOutError when the data cannot be written.
    void Write(const QByteArray& Data);
    // Flushes the data to disk and renames the temporary file over the target; raises
    // EInOutError naming the cause, leaving the target untouched.
    void Commit();

    const QString& FileName() const { return m_fileName; }
    // Bytes written so far, and the last few KiB of them (for appending an update to a PDF).
    qint64 Written() const;
    QByteArray Tail() const;

private:
    class Stream;
    [[noreturn]] void Fail(const QString& Cause);
    QString m_fileName;
    QString m_tempName;
    int m_fd = -1;
    std::unique_ptr<Stream> m_device;
    bool m_committed = false;
};

// Writes Data to FileName through a TOutputFile.
BXR_EXPORT void WriteExportFile(const QString& FileName, const QByteArray& Data);

}   // namespace Bxr

#pragma once
// Output files are written beside their target under a temporary name and take the target's
// place only when complete: a full disk, a failed page or a killed run leaves the previous file
// as it was. Errors name the system's cause ("No space left on device").
//
// A target that is a character device, a FIFO or a socket is written directly (a device is not
// a file to replace: "-o /dev/null" must stay the null device); a symbolic link is followed and
// its final target replaced, so the link stays a link. Several files written under one
// TOutputFileSet take their places together, after the last of them is complete.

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
    QString m_targetName;   // m_fileName with its symbolic links followed
    QString m_tempName;   // empty when writing to the target directly
    int m_fd = -1;
    int m_slot = -1;   // of the temporary file among the pending files
    std::unique_ptr<Stream> m_device;
    bool m_committed = false;
};

// The output files written on this thread (and by RunParallel's workers for it) while the set
// exists take their targets' places only at the set's Commit, all together: a failure before
// leaves every old file of those names as it was. Sets do not nest: an inner one joins the outer.
class BXR_EXPORT TOutputFileSet {
public:
    TOutputFileSet();
    // Removes the complete files that have not taken their places yet.
    ~TOutputFileSet();
    TOutputFileSet(const TOutputFileSet&) = delete;
    TOutputFileSet& operator=(const TOutputFileSet&) = delete;
    // Renames every complete file over its target; raises EInOutError naming the first that
    // cannot be moved (the files not yet moved are removed).
    void Commit();

    // The set the current thread's output files join, or null.
    static TOutputFileSet* Current();
    // Makes Set the current thread's set (for worker threads); returns the previous one.
    static TOutputFileSet* SetCurrent(TOutputFileSet* Set);

private:
    friend class TOutputFile;
    struct Pending;
    void Add(const QString& TempName, const QString& TargetName, const QString& FileName, int Slot);
    std::unique_ptr<Pending> d;
    TOutputFileSet* m_previous = nullptr;
    bool m_owner = false;
};

// While one lives (on any thread), committed output files are not synced one by one: the file
// systems they lie on are synced once, by Sync or at the end of the scope. A run that writes
// thousands of small files (one document per customer) spends most of its time waiting for each
// file's sync otherwise. A crashed process still leaves every file whole or as it was; only a
// power loss before the final sync can lose the newest files.
class BXR_EXPORT TDeferredSync {
public:
    TDeferredSync();
    // Syncs what is left; errors are swallowed here (call Sync to hear of them).
    ~TDeferredSync();
    TDeferredSync(const TDeferredSync&) = delete;
    TDeferredSync& operator=(const TDeferredSync&) = delete;
    // Syncs the file systems written so far; raises EInOutError naming the cause.
    static void Sync();
    static bool Active();
    // Records the file system of a committed file (called by TOutputFile).
    static void Note(int Fd);
};

// Writes Data to FileName through a TOutputFile.
BXR_EXPORT void WriteExportFile(const QString& FileName, const QByteArray& Data);

}   // namespace Bxr

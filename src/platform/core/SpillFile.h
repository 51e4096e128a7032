#pragma once
// An anonymous temporary file for data that waits outside memory: unlinked as soon as it is
// made, written and read at offsets, gone with the process however it ends. Failures come
// back as an errno value, for the caller's own error. Reads may come from several threads.

#include "platform/core/BxrGlobal.h"

#include <QtGlobal>

namespace Bxr {

class BXR_EXPORT TSpillFile {
public:
    TSpillFile() = default;
    ~TSpillFile();
    TSpillFile(const TSpillFile&) = delete;
    TSpillFile& operator=(const TSpillFile&) = delete;

    // Writes Size bytes at Offset, making the file on first use; 0 or the errno value.
    int Write(const char* Data, qint64 Size, qint64 Offset);
    // Reads Size bytes at Offset; 0 or the errno value (EIO past the end).
    int Read(char* Data, qint64 Size, qint64 Offset) const;
    // The end of what was written.
    qint64 Size() const { return m_size; }

private:
    int Open();
    int m_fd = -1;
    qint64 m_size = 0;
};

}   // namespace Bxr

#pragma once
// Where finished pages of a large document wait while they are not needed: one anonymous
// temporary file per document, appended to and read at offsets. Reads may come from several
// threads at once.

#include "platform/core/BxrGlobal.h"
#include "platform/core/SpillFile.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace Bxr {

class TMetafile;

class BXR_EXPORT TPageSpill {
public:
    // Appends Data and returns its offset; raises EBxPrintError when the file cannot be
    // created or written (the message names the cause).
    qint64 Append(const QByteArray& Data);
    // The Size bytes at Offset; raises EBxPrintError.
    QByteArray Read(qint64 Offset, qint64 Size) const;
    qint64 Size() const { return m_file.Size(); }
    // An empty drawing with the frame of Drawing (size, physical size, format), shared by the
    // spilled pages of that frame; lives as long as the spill.
    TMetafile* EmptyFrame(const TMetafile& Drawing);

private:
    TSpillFile m_file;
    std::vector<std::unique_ptr<TMetafile>> m_frames;
};

}   // namespace Bxr

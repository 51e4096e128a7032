/*
 * Keeps page bytes in an append-only file and hands out data-free drawings to stand in for pages
 * whose bytes are there. The caller must keep each block's offset and size, as nothing here
 * records them.
 */
#include "print/PageSpill.h"

#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"

#include <QDir>

namespace Bxr {

qint64 TPageSpill::Append(const QByteArray& Data)
{
    // The old end of the file is the new block's offset: after blocks of 100 and 50 bytes it is
    // 150.
    const qint64 offset = m_file.Size();
    if (const int error = m_file.Write(Data.constData(), Data.size(), offset)) {
        throw EBxPrintError(
            QStringLiteral("Cannot keep the pages in \"%1\": %2").arg(QDir::tempPath(), qt_error_string(error)));
    }
    return offset;
}

QByteArray TPageSpill::Read(qint64 Offset, qint64 Size) const
{
    QByteArray data(Size, Qt::Uninitialized);
    if (const int error = m_file.Read(data.data(), Size, Offset)) {
        throw EBxPrintError(QStringLiteral("Cannot read a stored page back: %1").arg(qt_error_string(error)));
    }
    return data;
}

TMetafile* TPageSpill::EmptyFrame(const TMetafile& Drawing)
{
    for (const auto& f : m_frames) {
        if (f->Width() == Drawing.Width() && f->Height() == Drawing.Height() && f->MMWidth() == Drawing.MMWidth() &&
            f->MMHeight() == Drawing.MMHeight() && f->Enhanced() == Drawing.Enhanced()) {
            return f.get();
        }
    }
    auto frame = std::make_unique<TMetafile>();
    frame->Assign(&Drawing);
    // Only the measures and format are shared, so any bytes taken over by Assign go.
    frame->SetStoredData(QByteArray());
    m_frames.push_back(std::move(frame));
    return m_frames.back().get();
}

}   // namespace Bxr

#pragma once
// Joining PDF files page by page into one, with the document information of the whole.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

namespace Bxr {

class TOutputFile;

struct BXR_EXPORT TPdfDocumentInfo {
    QList<QPair<QByteArray, QString>> Entries;   // Info keys without the slash, and their texts
    QByteArray CreationDate;   // "D:YYYYMMDDHHmmSSZ"
    QByteArray Xmp;   // the metadata stream of the catalog
};

// Writes the pages of Parts, in order, to Out; raises EInOutError.
BXR_EXPORT void JoinPdfParts(const QStringList& Parts, const TPdfDocumentInfo& Info, TOutputFile& Out);

}   // namespace Bxr

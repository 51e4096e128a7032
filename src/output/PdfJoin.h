#pragma once
// Joining PDF files page by page into one, with the document information of the whole.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

namespace Bxr {

class TBxProperty;
class TOutputFile;

struct BXR_EXPORT TPdfDocumentInfo {
    QList<QPair<QByteArray, QString>> Entries;   // Info keys without the slash, and their texts
    QByteArray CreationDate;   // "D:YYYYMMDDHHmmSSZ"
    QByteArray Xmp;   // the metadata stream of the catalog
};

// A report's document properties as a PDF's Info entries, creation date (now) and XMP packet.
BXR_EXPORT TPdfDocumentInfo PdfDocumentInfoOf(const TBxProperty* Props);

// The Info dictionary itself, "<<" to ">>", its texts in UTF-16 so that no character ends them.
BXR_EXPORT QByteArray PdfInfoDictionary(const TPdfDocumentInfo& Info);

// Writes the pages of Parts, in order, to Out; raises EInOutError. The parts are files as
// QPdfWriter writes them (one cross-reference table, a flat page tree); their objects are
// copied through one at a time under new numbers. Memory holds one part's object offsets (the
// earlier parts' wait in a spill file) and the page list, whatever the page count.
BXR_EXPORT void JoinPdfParts(const QStringList& Parts, const TPdfDocumentInfo& Info, TOutputFile& Out);

}   // namespace Bxr

#pragma once
// Many small PDFs at the cost of one: the pages of a run of prepared documents are painted
// through one PDF writer, so that its fonts are set up and subset once instead of once a
// document (which is nearly all the cost of a one-page PDF), and that file is then split by
// libqpdf into a file per document, each with its own document information and metadata.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace Bxr {

class TBxPrintBaseComponent;

// What Finish wrote for one document: its size and SHA-256 (hex), known without reading the file
// back when no finishing rewrote it (Sha256 is empty then, and when the digest is not asked for).
struct BXR_EXPORT TPdfBurstFile {
    qint64 Bytes = 0;
    QByteArray Sha256;
};

class BXR_EXPORT TPdfBurst {
public:
    // Properties are the PDF filter's published properties (its finishing options), as
    // ExportPagesTo takes them; raises EBxPrintError for one the filter does not have or
    // refuses, EInOutError for finishing options that cannot be met.
    explicit TPdfBurst(const QVariantMap& Properties = {});
    ~TPdfBurst();
    TPdfBurst(const TPdfBurst&) = delete;
    TPdfBurst& operator=(const TPdfBurst&) = delete;

    // Paints the listed 1-based pages (every bar of each; those the document does not have are
    // left out) of the prepared Component as the next document, to be written to FileName. The
    // pages are read from the component's store here: it may be prepared anew once this returns.
    // Raises EInOutError (no page chosen, the shared file cannot be written).
    void AddDocument(TBxPrintBaseComponent* Component, const QList<int>& Pages, const QString& FileName);
    // Whether Finish takes each document's SHA-256 (on unless turned off).
    void SetDigest(bool On);
    int Count() const;
    // Ends the shared file and writes each document's own file (finished as the options ask),
    // in the order they were added; raises EInOutError. The documents before a failed one stay
    // written.
    QList<TPdfBurstFile> Finish();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

}   // namespace Bxr

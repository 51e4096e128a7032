#pragma once
// Splitting a PDF that QPdfWriter wrote for a run of documents into a PDF per document, without
// a PDF object model: each document gets the objects its pages reach (the shared fonts copied
// into each), under new numbers, with its own page tree, catalog, Info and metadata. Memory
// holds the shared file and, for each object, the objects it refers to.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace Bxr {

struct TPdfDocumentInfo;

class BXR_EXPORT TPdfSplit {
public:
    // Reads FileName (one cross-reference table, a flat page tree, as QPdfWriter writes);
    // raises EInOutError for a file that is not laid out so.
    explicit TPdfSplit(const QString& FileName);
    ~TPdfSplit();
    TPdfSplit(const TPdfSplit&) = delete;
    TPdfSplit& operator=(const TPdfSplit&) = delete;

    int PageCount() const;
    // Pages First .. First + Count - 1 (0-based) as a file of their own, described by Info;
    // raises EInOutError when they reach a page outside that range (a link into another
    // document) or an object the file lacks.
    QByteArray Document(int First, int Count, const TPdfDocumentInfo& Info) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

}   // namespace Bxr

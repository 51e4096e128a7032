#pragma once
// Batch runs: one document per distinct value of an expression over the report's main data set
// (an invoice per order, a statement per customer), each prepared on its own — its own page
// numbers and "Page n of m", title and summary, totals started afresh — and exported to a file
// named for its value. A shard of the run renders only the documents whose key falls to it, so
// that several processes on several machines make together exactly the documents of one run.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace Bxr {

class TBxReport;
class TComponent;

// One document of a batch run.
struct BXR_EXPORT TBurstDocument {
    QString Key;   // the split value as text; empty for Null
    bool NullKey = false;
    QString FileName;   // the name made from the pattern
    QStringList Files;   // what was written: FileName, or its page files (PNG, SVG, one file a page)
    int Pages = 0;
    qint64 Bytes = 0;   // of all its files
    QByteArray Sha256;   // hex; of the file, or of its page files one after another (if asked for)
};

// Makes another copy of the report with its data, owned by Owner, for a worker thread.
using TReportMaker = std::function<TBxReport*(TComponent* Owner)>;

struct BXR_EXPORT TBurstOptions {
    QString SplitBy;   // an expression over the report's data sets
    QString FileNamePattern;   // holds "{key}"
    const QMetaObject* Filter = nullptr;   // the export filter class
    QVariantMap Properties;   // the filter's published properties
    QList<int> Pages;   // 1-based pages of each document; empty: all
    bool SeparateFiles = false;
    int ShardIndex = 0;   // this process's shard, 0 .. ShardCount - 1
    int ShardCount = 1;
    // Documents rendered side by side: 0 follows the machine, 1 renders one at a time. More than
    // one needs MakeReport (a report is used by one thread at a time).
    int Jobs = 1;
    TReportMaker MakeReport;
    // Whether each document's SHA-256 is taken (a manifest lists it); off spares hashing every byte.
    bool Digest = true;
    // Told of file names that had to change (unsafe characters, two keys with one name).
    std::function<void(const QString& Warning)> Warn;
};

// The file name part of a key: no folder separators, no "..", no control characters, not empty,
// at most 120 characters.
BXR_EXPORT QString SafeKeyName(const QString& Key, bool NullKey);
// The shard of a key: a stable hash of its text (FNV-1a over UTF-8), the same on every machine and
// in every data order.
BXR_EXPORT int ShardOfKey(const QString& Key, int ShardCount);

// Renders and exports the documents of this shard, in the data order of their keys, calling
// OnDocument on the calling thread for each, in that order, once its files are complete (PDFs
// are written a run of up to 256 documents at a time, so they come in bursts). Raises
// EBxPrintError (no main data set, a split expression that cannot be evaluated, no "{key}"),
// EInOutError (a file cannot be written; the documents before it stay written).
BXR_EXPORT QList<TBurstDocument> BurstReport(TBxReport* Report, const TBurstOptions& Options,
                                             const std::function<void(const TBurstDocument&)>& OnDocument = {});

}   // namespace Bxr

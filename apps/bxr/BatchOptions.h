#pragma once
// `bxr render --split-by EXPR -o 'out/invoice-{key}.pdf'`: one document per key, a shard of the
// run (--shard K/N, or the index from the batch engine's environment), and a manifest of what was
// written (--manifest FILE, one JSON line per document).

#include <QString>
#include <QStringList>
#include <functional>

namespace Bxr {

class TBxReport;
class TComponent;
struct TBurstOptions;

struct BatchOptions {
    QString splitBy;
    QString shard;   // as given: "K/N" or "N"
    QString manifest;
    bool active() const { return !splitBy.isEmpty(); }
};

QStringList BatchSingleValueOptions();
// Reads args[i] and its value when it is a batch option; false when it is not one.
bool ReadBatchOption(const QStringList& args, int& i, BatchOptions& o);
// Refuses batch options that cannot go together with the output named; EUsageError.
void CheckBatchOptions(const BatchOptions& o, const QString& out);
// The shard of this process: K/N as given, or N with K from JOB_COMPLETION_INDEX (Kubernetes
// Indexed Jobs) or SLURM_ARRAY_TASK_ID (less SLURM_ARRAY_TASK_MIN); EUsageError when K is missing
// or out of range.
void ResolveShard(const QString& shard, int& index, int& count);
// Renders the documents of the run, lists each file on standard output and writes the manifest.
void RunBatch(TBxReport* report, const BatchOptions& batch, TBurstOptions& options);

}   // namespace Bxr

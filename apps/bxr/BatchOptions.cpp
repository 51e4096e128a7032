/*
 * Turns the batch options of a command line into a sharded burst run. ReadBatchOption collects the
 * raw texts, CheckBatchOptions refuses combinations that cannot work, and RunBatch fills the burst
 * options and renders. The shard stays text until ResolveShard parses it, which both the check and
 * the run call, so they apply the same rules. Mistakes in the options are thrown as EUsageError.
 * While rendering, a callback lists each document's files and adds its manifest line; the manifest
 * is committed last.
 */
#include "BatchOptions.h"

#include "Command.h"
#include "batch/BurstExport.h"
#include "output/OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace Bxr {

namespace {

// Moves i onto the value, so the caller's loop continues after it: with "--shard", "2/8" and i = 0
// it returns "2/8" and leaves i = 1. A value that starts with a dash is accepted as it is.
QString needValue(const QStringList& args, int& i)
{
    if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(args[i]));
    return args[++i];
}

// Spaces around the number are allowed; empty text, "3x" or a number too large for int is refused.
// The range is left to ResolveShard.
int shardNumber(const QString& text, const QString& what)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) throw EUsageError(QStringLiteral("--shard: %1 '%2' is not a whole number").arg(what, text));
    return n;
}

}   // namespace

// Keep in step with the options ReadBatchOption handles.
QStringList BatchSingleValueOptions()
{
    return {QStringLiteral("--split-by"), QStringLiteral("--shard"), QStringLiteral("--manifest")};
}

bool ReadBatchOption(const QStringList& args, int& i, BatchOptions& o)
{
    const QString& a = args[i];
    if (a == QLatin1String("--split-by")) {
        o.splitBy = needValue(args, i);
        // An empty expression would otherwise look like no --split-by at all, because active()
        // only tests for empty text.
        if (o.splitBy.trimmed().isEmpty()) throw EUsageError(QStringLiteral("--split-by needs an expression"));
    } else if (a == QLatin1String("--shard")) {
        o.shard = needValue(args, i);
    } else if (a == QLatin1String("--manifest")) {
        o.manifest = needValue(args, i);
    } else {
        return false;
    }
    return true;
}

void CheckBatchOptions(const BatchOptions& o, const QString& out)
{
    if (!o.active()) {
        if (!o.shard.isEmpty() || !o.manifest.isEmpty())
            throw EUsageError(QStringLiteral("--shard and --manifest need --split-by"));
        return;
    }
    // Tested before {key}, which "-" lacks too, so that the user gets the more fitting message.
    if (out == QLatin1String("-")) throw EUsageError(QStringLiteral("--split-by writes a file per document, not -o -"));
    if (!out.contains(QLatin1String("{key}")))
        throw EUsageError(QStringLiteral("--split-by needs {key} in the output name (-o 'out/invoice-{key}.pdf')"));
    // The numbers are dropped; the call is made for its exceptions, so a bad shard is refused here
    // already.
    int index = 0, count = 1;
    ResolveShard(o.shard, index, count);
}

void ResolveShard(const QString& shard, int& index, int& count)
{
    // No shard given means shard 0 of 1, the whole run.
    index = 0;
    count = 1;
    if (shard.isEmpty()) return;
    const int slash = shard.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // "2/8" gives index 2 and count 8. "/8" fails, as its index is empty.
        index = shardNumber(shard.left(slash), QStringLiteral("the shard index"));
        count = shardNumber(shard.mid(slash + 1), QStringLiteral("the shard count"));
    } else {
        count = shardNumber(shard, QStringLiteral("the shard count"));
        if (qEnvironmentVariableIsSet("JOB_COMPLETION_INDEX")) {
            index = shardNumber(qEnvironmentVariable("JOB_COMPLETION_INDEX"), QStringLiteral("JOB_COMPLETION_INDEX"));
        } else if (qEnvironmentVariableIsSet("SLURM_ARRAY_TASK_ID")) {
            index = shardNumber(qEnvironmentVariable("SLURM_ARRAY_TASK_ID"), QStringLiteral("SLURM_ARRAY_TASK_ID"));
            // An array numbered from 5 still needs shards from 0: task 7 with a minimum of 5
            // becomes index 2.
            if (qEnvironmentVariableIsSet("SLURM_ARRAY_TASK_MIN"))
                index -= shardNumber(qEnvironmentVariable("SLURM_ARRAY_TASK_MIN"), QStringLiteral("SLURM_ARRAY_TASK_MIN"));
        } else {
            // Falling back to index 0 would make every process of the run render the same shard.
            throw EUsageError(QStringLiteral("--shard %1 takes the shard index from JOB_COMPLETION_INDEX or "
                                             "SLURM_ARRAY_TASK_ID, and neither is set: give --shard K/%1")
                                  .arg(count));
        }
    }
    // Checked before the index, whose message would otherwise offer shards "0 to -1". Indexes
    // start at 0, so 8/8 is refused and 7/8 is the last.
    if (count < 1) throw EUsageError(QStringLiteral("--shard: the shard count must be at least 1"));
    if (index < 0 || index >= count)
        throw EUsageError(QStringLiteral("--shard: shard %1 does not exist; shards of %2 run 0 to %3")
                              .arg(index)
                              .arg(count)
                              .arg(count - 1));
}

// Overwrites the shard, SplitBy and Digest in options; the other settings stay as the caller made
// them. An exception on the way skips the Commit at the end.
void RunBatch(TBxReport* report, const BatchOptions& batch, TBurstOptions& options)
{
    ResolveShard(batch.shard, options.ShardIndex, options.ShardCount);
    options.SplitBy = batch.splitBy;
    std::unique_ptr<TOutputFile> manifest;
    if (!batch.manifest.isEmpty()) {
        // its folder made as the documents' folder is
        QDir().mkpath(QFileInfo(batch.manifest).path());
        manifest = std::make_unique<TOutputFile>(batch.manifest);
    }
    options.Digest = manifest != nullptr;   // only the manifest shows it
    // The documents are synced to disk once at the end, before the manifest names them.
    TDeferredSync deferred;
    BurstReport(report, options, [&](const TBurstDocument& d) {
        for (const QString& f : d.Files) Out() << f << '\n';
        // Flushed per document, so a program reading the output sees the files as they are
        // finished.
        Out().flush();
        if (!manifest) return;
        // A null key is written as JSON null, which keeps it apart from a key that is an empty
        // string.
        QJsonObject line{{QStringLiteral("key"), d.NullKey ? QJsonValue() : QJsonValue(d.Key)},
                         {QStringLiteral("file"), d.FileName},
                         {QStringLiteral("pages"), d.Pages},
                         {QStringLiteral("bytes"), double(d.Bytes)},
                         {QStringLiteral("sha256"), QString::fromLatin1(d.Sha256)}};
        // "files" is added only when it tells more than "file": when the document has several
        // files, none, or one under another name.
        if (d.Files.size() != 1 || d.Files.first() != d.FileName) {
            QJsonArray files;
            for (const QString& f : d.Files) files.append(f);
            line.insert(QStringLiteral("files"), files);
        }
        // Compact JSON has no line breaks, so each document takes exactly one line.
        manifest->Write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    });
    TDeferredSync::Sync();
    if (manifest) manifest->Commit();
}

}   // namespace Bxr

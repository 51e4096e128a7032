#include "batch/BurstExport.h"

#include "expr/ExprParser.h"
#include "output/ExportFilters.h"
#include "output/ExportJobs.h"
#include "output/PdfBurst.h"
#include "platform/data/DataSet.h"
#include "print/PrintComponent.h"
#include "report/Report.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Bxr {

namespace {

constexpr int kMaxKeyName = 120;
const QString kKeyPlaceholder = QStringLiteral("{key}");

struct TPlannedDocument {
    TBurstDocument Doc;
    std::vector<int> Rows;   // source indices of its records, in data order
    int Bars = 1;   // of its prepared pages
};

// What tells keys apart: their text, and Null apart from every text (the empty one too).
QString keyIdentity(const QString& Text, bool NullKey)
{
    return NullKey ? QStringLiteral("\x01null") : Text;
}

[[noreturn]] void fail(const QString& Text)
{
    throw EBxPrintError(Text);
}

// The documents of the whole run in the data order of their keys, each with its records and
// file name; names made safe and made unique across the whole run, so that every shard names
// a document alike.
std::vector<TPlannedDocument> planDocuments(TBxReport* Report, const TBurstOptions& Options)
{
    Report->OpenStoredDataSets();
    Report->FillDSList();
    TDataSet* main = Report->DataSet();
    if (!main) {
        fail(QStringLiteral("Splitting by '%1' needs the report's main data set").arg(Options.SplitBy));
    }
    if (!main->Active()) {
        main->Open();
    }
    main->SetRowSubset(std::nullopt);
    std::vector<TPlannedDocument> docs;
    QHash<QString, int> byKey;   // key text (Null apart) -> document
    const Variant none = Variant::null();
    for (main->First(); !main->Eof(); main->Next()) {
        QString error;
        Variant raw = Variant::null();   // before the text conversion that makes Null empty
        const Variant v = GetCalculatedValue(&Report->DataSources(), Options.SplitBy, QString(), ctNothing, none, none,
                                             {}, nullptr, &error, &raw);
        if (!error.isEmpty()) {
            fail(QStringLiteral("Cannot split by '%1' (record %2): %3").arg(Options.SplitBy).arg(main->RecNo()).arg(error));
        }
        const bool isNull = v.isNull() || raw.isNull();
        const QString text = isNull ? QString() : v.toString();
        const QString lookup = keyIdentity(text, isNull);
        auto it = byKey.constFind(lookup);
        int at;
        if (it == byKey.cend()) {
            at = int(docs.size());
            byKey.insert(lookup, at);
            docs.emplace_back();
            docs.back().Doc.Key = text;
            docs.back().Doc.NullKey = isNull;
        } else {
            at = it.value();
        }
        docs[size_t(at)].Rows.push_back(main->SourceRecord());
    }
    QHash<QString, int> used;
    int renamed = 0;
    for (auto& d : docs) {
        QString name = SafeKeyName(d.Doc.Key, d.Doc.NullKey);
        if (name != d.Doc.Key && !d.Doc.NullKey && !renamed++ && Options.Warn) {
            Options.Warn(QStringLiteral("keys with characters that file names cannot hold are written with '_' in "
                                        "their place (the first: '%1' as '%2')")
                             .arg(d.Doc.Key, name));
        }
        const int seen = used.value(name, 0);
        used.insert(name, seen + 1);
        if (seen > 0) {
            QString unique;
            for (int n = seen + 1;; ++n) {
                unique = QStringLiteral("%1-%2").arg(name).arg(n);
                if (!used.contains(unique)) {
                    break;
                }
            }
            if (Options.Warn) {
                Options.Warn(QStringLiteral("two keys are named '%1' in file names: the key '%2' is written as '%3'")
                                 .arg(name, d.Doc.Key, unique));
            }
            used.insert(unique, 1);
            name = unique;
        }
        d.Doc.FileName = QString(Options.FileNamePattern).replace(kKeyPlaceholder, name);
    }
    return docs;
}

QStringList writtenFiles(const TBurstOptions& Options, const QString& FileName, int Pages, int Bars)
{
    if (!Options.SeparateFiles && QFileInfo(FileName).isFile()) {
        return {FileName};
    }
    QStringList files;
    for (int p = 0; p < Pages; ++p) {
        for (int b = 0; b < Bars; ++b) {
            const QString f = ExportPageFileName(FileName, p, b);
            if (QFileInfo(f).isFile()) {
                files << f;
            }
        }
    }
    return files;
}

// Prepares Report over the document's records; the pages of it to export.
QList<int> prepareDocument(TBxReport* Report, TPlannedDocument& Planned, const TBurstOptions& Options)
{
    TBurstDocument& doc = Planned.Doc;
    Report->DataSet()->SetRowSubset(Planned.Rows);
    Report->Prepare();
    doc.Pages = Report->GetNumPages();
    if (doc.Pages == 0) {
        fail(QStringLiteral("The document for '%1' has no pages").arg(doc.Key));
    }
    Planned.Bars = Report->GetNumBars();
    QList<int> pages = Options.Pages;
    if (pages.isEmpty()) {
        for (int p = 1; p <= doc.Pages; ++p) {
            pages.append(p);
        }
    }
    return pages;
}

// Lists and hashes what was written for the document (unless Known says already).
void recordFiles(TPlannedDocument& Planned, const TBurstOptions& Options, const TPdfBurstFile* Known = nullptr)
{
    TBurstDocument& doc = Planned.Doc;
    if (Known && (!Known->Sha256.isEmpty() || !Options.Digest)) {
        doc.Files = QStringList{doc.FileName};
        doc.Bytes = Known->Bytes;
        doc.Sha256 = Known->Sha256;
        Planned.Rows.clear();
        Planned.Rows.shrink_to_fit();
        return;
    }
    doc.Files = writtenFiles(Options, doc.FileName, doc.Pages, Planned.Bars);
    QCryptographicHash sha(QCryptographicHash::Sha256);
    doc.Bytes = 0;
    for (const QString& f : doc.Files) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly)) {
            throw EInOutError(QStringLiteral("Cannot read \"%1\": %2").arg(f, in.errorString()));
        }
        doc.Bytes += in.size();
        if (Options.Digest) {
            sha.addData(&in);
        }
    }
    doc.Sha256 = Options.Digest ? sha.result().toHex() : QByteArray();
    Planned.Rows.clear();
    Planned.Rows.shrink_to_fit();
}

// One PDF a document, no page files: the documents of a run share one PDF writer.
bool sharedPdfWriter(const TBurstOptions& Options)
{
    return Options.Filter == &TBxrExportToPDF::staticMetaObject && !Options.SeparateFiles;
}

// Renders and exports Docs[First .. First + Count) over Report, counting in Written the
// documents complete (those before a failure stay written). PDFs are painted through one writer
// and split (a PDF writer's font set-up costs ten times the preparing of an invoice); every other
// format is exported a document at a time.
void renderRun(TBxReport* Report, std::vector<TPlannedDocument>& Docs, int First, int Count,
               const TBurstOptions& Options, int ExportJobs, int& Written)
{
    Written = 0;
    if (sharedPdfWriter(Options)) {
        TPdfBurst burst(Options.Properties);
        burst.SetDigest(Options.Digest);
        // Writes the documents painted so far.
        auto finish = [&] {
            const int painted = burst.Count();
            const QList<TPdfBurstFile> written = burst.Finish();
            for (int i = First; i < First + painted; ++i) {
                recordFiles(Docs[size_t(i)], Options, &written[i - First]);
            }
            Written = painted;
        };
        int added = 0;
        try {
            for (; added < Count; ++added) {
                TPlannedDocument& d = Docs[size_t(First + added)];
                burst.AddDocument(Report, prepareDocument(Report, d, Options), d.Doc.FileName);
            }
        } catch (...) {
            try {
                finish();
            } catch (...) {
                // the first failure is the one to report
            }
            throw;
        }
        finish();
        return;
    }
    for (int i = First; i < First + Count; ++i) {
        TPlannedDocument& d = Docs[size_t(i)];
        const QList<int> pages = prepareDocument(Report, d, Options);
        ExportPagesTo(Report, d.Doc.FileName, Options.SeparateFiles, pages, Options.Filter, ExportJobs,
                      Options.Properties);
        recordFiles(d, Options);
        ++Written;
    }
}

// The documents a worker renders at a time: a run shares a PDF writer, up to kMaxRun documents
// (the writer keeps every page's index and each font's glyph list to the end); smaller runs when
// there are few documents for the threads, so that each thread has several runs to take.
constexpr int kMaxRun = 256;

int runLength(const TBurstOptions& Options, int Documents, int Threads)
{
    if (!sharedPdfWriter(Options)) {
        return 1;
    }
    return Threads <= 1 ? kMaxRun : qBound(1, Documents / (Threads * 4), kMaxRun);
}

}   // namespace

QString SafeKeyName(const QString& Key, bool NullKey)
{
    if (NullKey) {
        return QStringLiteral("null");
    }
    QString name;
    name.reserve(Key.size());
    for (const QChar c : Key) {
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        name += unsafe ? QLatin1Char('_') : c;
    }
    name = name.trimmed();
    // No hidden files and no way up: leading dots go, and ".." never stands alone.
    while (name.startsWith(QLatin1Char('.'))) {
        name.replace(0, 1, QLatin1Char('_'));
    }
    if (name.size() > kMaxKeyName) {
        name.truncate(kMaxKeyName);
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

int ShardOfKey(const QString& Key, int ShardCount)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : Key.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return ShardCount <= 1 ? 0 : int(h % quint64(ShardCount));
}

QList<TBurstDocument> BurstReport(TBxReport* Report, const TBurstOptions& Options,
                                  const std::function<void(const TBurstDocument&)>& OnDocument)
{
    if (!Options.FileNamePattern.contains(kKeyPlaceholder)) {
        fail(QStringLiteral("The file name \"%1\" of a split run needs {key}").arg(Options.FileNamePattern));
    }
    if (Options.ShardCount < 1 || Options.ShardIndex < 0 || Options.ShardIndex >= Options.ShardCount) {
        fail(QStringLiteral("Shard %1 of %2 does not exist").arg(Options.ShardIndex).arg(Options.ShardCount));
    }
    if (!Options.Filter) {
        fail(QStringLiteral("A split run needs an export filter"));
    }
    std::vector<TPlannedDocument> all = planDocuments(Report, Options);
    std::vector<TPlannedDocument> docs;
    for (auto& d : all) {
        if (ShardOfKey(keyIdentity(d.Doc.Key, d.Doc.NullKey), Options.ShardCount) ==
            Options.ShardIndex) {
            docs.push_back(std::move(d));
        }
    }
    all.clear();
    const QString folder = QFileInfo(Options.FileNamePattern).path();
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        throw EInOutError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    }

    QList<TBurstDocument> done;
    const int threads =
        Options.MakeReport ? qMin<int>(int(docs.size()), Options.Jobs > 0 ? Options.Jobs : ExportThreadCount(0)) : 1;
    const int total = int(docs.size());
    const int run = runLength(Options, total, qMax(1, threads));
    if (threads <= 1) {
        for (int first = 0; first < total; first += run) {
            const int count = qMin(run, total - first);
            int written = 0;
            std::exception_ptr failure;
            try {
                renderRun(Report, docs, first, count, Options, Options.Jobs, written);
            } catch (...) {
                failure = std::current_exception();
            }
            for (int i = first; i < first + written; ++i) {
                done.append(docs[size_t(i)].Doc);
                if (OnDocument) {
                    OnDocument(docs[size_t(i)].Doc);
                }
            }
            if (failure) {
                Report->DataSet()->SetRowSubset(std::nullopt);
                std::rethrow_exception(failure);
            }
        }
        Report->DataSet()->SetRowSubset(std::nullopt);
        return done;
    }

    // Workers take the next document in turn, each with a report of its own; the calling thread
    // hands the documents on in their order as they complete.
    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable ready;
    std::vector<char> finished(docs.size(), 0);
    std::exception_ptr failure;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&] {
            try {
                TComponent owner;
                TBxReport* report = Options.MakeReport(&owner);
                report->SetAnimatedStatus(false);
                for (int first; !stop && (first = next.fetch_add(run)) < total;) {
                    const int count = qMin(run, total - first);
                    int written = 0;
                    auto markWritten = [&] {
                        std::lock_guard<std::mutex> g(lock);
                        for (int i = first; i < first + written; ++i) {
                            finished[size_t(i)] = 1;
                        }
                        ready.notify_all();
                    };
                    try {
                        renderRun(report, docs, first, count, Options, 1, written);
                    } catch (...) {
                        markWritten();
                        throw;
                    }
                    markWritten();
                }
            } catch (...) {
                std::lock_guard<std::mutex> g(lock);
                if (!failure) {
                    failure = std::current_exception();
                }
                stop = true;
                ready.notify_all();
            }
        });
    }
    std::exception_ptr callbackFailure;
    for (size_t i = 0; i < docs.size(); ++i) {
        {
            std::unique_lock<std::mutex> g(lock);
            ready.wait(g, [&] { return finished[i] || failure; });
            if (!finished[i]) {
                break;
            }
        }
        done.append(docs[i].Doc);
        if (OnDocument && !callbackFailure) {
            try {
                OnDocument(docs[i].Doc);
            } catch (...) {
                callbackFailure = std::current_exception();
                stop = true;
            }
        }
    }
    for (auto& t : workers) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (callbackFailure) {
        std::rethrow_exception(callbackFailure);
    }
    return done;
}

}   // namespace Bxr

// bxr render REPORT.bxr -o OUT: prepares a report file over the data sets it stores, or over
// datasets named on the command line (which replace stored ones of the same name), and exports
// its pages (pdf, png, svg, txt, emf, wmf).
#include "Command.h"
#include "BatchOptions.h"
#include "PdfOptions.h"
#include "ReportForms.h"

#include "expr/TextHelpers.h"
#include "batch/BurstExport.h"
#include "output/ExportFilters.h"
#include "output/ExportTables.h"
#include "platform/core/ControlChars.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/RowStore.h"
#include "report/Report.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Bxr;

namespace {

// Filled during static initialization and used to check --format and the suffix of the output name
// alike.
const QStringList formats = ExportFormatNames();
// Consulted when output goes to "-". ListWrittenFiles names the same two formats itself, so
// another format of this kind has to be added in both places.
const QStringList pageFileFormats = {"png", "svg"};   // one file per page
// The index becomes the TBxrLangID by a cast in runRender ("de" is 3), so reordering the list
// would select wrong languages without any error.
const QStringList languages = {"en", "ru", "uk", "de", "fr"};   // in TBxrLangID order

struct RenderOptions {
    QString report;
    QString out;
    QString format;
    QString pages;
    QList<int> pageNumbers;   // empty: all pages
    bool separate = false;
    QList<QPair<QString, QString>> sources;   // name, source
    QList<TReportParam> params;
    int dpi = 0;   // PNG resolution; 0: the filter's own
    bool raw = false;   // CSV: values as recorded
    QString separator;   // CSV; null: the filter's own
    QString encoding;   // CSV; null: UTF-8
    bool sheetPerPage = false;   // XLSX
    int language = -1;
    bool twoPass = false;
    int jobs = 0;   // 0: one worker per processor
    QVariantMap pdf;   // the PDF filter's finishing properties
    BatchOptions batch;   // one document per key
    TDataLimits limits;   // --only-data, --data-root
};

// Returns the argument after the option and moves i onto it; the loop in ParseArgs then steps
// past. For "-o out.pdf" at i = 0 it returns "out.pdf" with i = 1, and reading goes on at 2.
QString NeedValue(const QStringList& args, int& i)
{
    if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(args[i]));
    return args[++i];
}

void UseLocale(const QString& name)
{
    try {
        SetDefaultFormatSettings(TFormatSettings::fromName(name));
    } catch (const EConvertError& e) {
        throw EUsageError(e.message());
    }
}

QList<int> PageNumbers(const QString& list)
{
    QList<int> numbers;
    try {
        numbers = GetValidPageNumbers(list);
    } catch (const EConvertError& e) {
        throw EUsageError(e.message());
    }
    // An empty list has to be refused here, because an empty pageNumbers means all pages further
    // on.
    if (numbers.isEmpty()) throw EUsageError(QStringLiteral("no page numbers in '%1'").arg(list));
    return numbers;
}

void ReadOption(const QStringList& args, int& i, RenderOptions& o)
{
    const QString& a = args[i];
    if (ReadDataLimitOption(args, i, o.limits)) {
        // read
    } else if (a == QLatin1String("--separate")) {
        o.separate = true;
    } else if (a == QLatin1String("--two-pass")) {
        o.twoPass = true;
    } else if (a == QLatin1String("--jobs")) {
        bool ok = false;
        o.jobs = NeedValue(args, i).toInt(&ok);
        if (!ok || o.jobs < 1 || o.jobs > 256)
            throw EUsageError(QStringLiteral("--jobs expects a number of threads from 1 to 256"));
    } else if (a == QLatin1String("-o")) {
        o.out = NeedValue(args, i);
    } else if (a == QLatin1String("--format")) {
        o.format = NeedValue(args, i).toLower();
        if (!formats.contains(o.format)) throw EUsageError(QStringLiteral("unknown format '%1'").arg(o.format));
    } else if (a == QLatin1String("--pages")) {
        o.pages = NeedValue(args, i);
        o.pageNumbers = PageNumbers(o.pages);
    } else if (a == QLatin1String("--dpi")) {
        bool ok = false;
        o.dpi = NeedValue(args, i).toInt(&ok);
        if (!ok || o.dpi < 1 || o.dpi > 2400)
            throw EUsageError(QStringLiteral("--dpi expects a resolution from 1 to 2400"));
    } else if (a == QLatin1String("--raw")) {
        o.raw = true;
    } else if (a == QLatin1String("--sep")) {
        o.separator = NeedValue(args, i);
    } else if (a == QLatin1String("--encoding")) {
        o.encoding = NeedValue(args, i);
    } else if (a == QLatin1String("--sheet-per-page")) {
        o.sheetPerPage = true;
    } else if (a == QLatin1String("--param")) {
        o.params.append(ParseReportParam(NeedValue(args, i)));
    } else if (a == QLatin1String("--data")) {
        o.sources.append(ParseDataArg(NeedValue(args, i)));
    } else if (a == QLatin1String("--lang")) {
        const QString lang = NeedValue(args, i);
        o.language = int(languages.indexOf(lang));
        if (o.language < 0) throw EUsageError(QStringLiteral("unknown language '%1'").arg(lang));
    } else if (a == QLatin1String("--locale")) {
        UseLocale(NeedValue(args, i));
    } else if (!ReadBatchOption(args, i, o.batch) && !ReadPdfOption(args, i, o.pdf)) {
        throw EUsageError(QStringLiteral("unknown option '%1'").arg(a));
    }
}

RenderOptions ParseArgs(const QStringList& args)
{
    RenderOptions o;
    RefuseRepeatedOptions(args,
                          QStringList{"-o", "--format", "--pages", "--dpi", "--sep", "--encoding", "--lang", "--locale",
                                      "--jobs", "--data-root"} +
                              PdfSingleValueOptions() + BatchSingleValueOptions(),
                          {"--data", "--param", "--attach"});
    for (int i = 0; i < args.size(); ++i) {
        if (args[i].startsWith('-') && args[i] != QLatin1String("-")) {
            ReadOption(args, i, o);
        } else if (o.report.isEmpty()) {
            o.report = args[i];
        } else {
            throw EUsageError(QStringLiteral("one report file expected"));
        }
    }
    if (o.report.isEmpty()) throw EUsageError(QStringLiteral("a report file expected"));
    if (o.out.isEmpty()) throw EUsageError(QStringLiteral("an output file expected (-o OUT)"));
    const QString named = o.out == QLatin1String("-") ? QString() : QFileInfo(o.out).suffix().toLower();
    if (o.format.isEmpty()) {
        o.format = named;
        if (!formats.contains(o.format))
            throw EUsageError(QStringLiteral("cannot tell the format from '%1'; use --format").arg(o.out));
    } else if (formats.contains(named) && named != o.format) {
        throw EUsageError(QStringLiteral("'%1' names a %2 file but --format is %3").arg(o.out, named, o.format));
    }
    if ((o.raw || !o.separator.isNull() || !o.encoding.isNull()) && o.format != QLatin1String("csv"))
        throw EUsageError(QStringLiteral("--raw, --sep and --encoding apply to CSV output only"));
    if (o.sheetPerPage && o.format != QLatin1String("xlsx"))
        throw EUsageError(QStringLiteral("--sheet-per-page applies to XLSX output only"));
    CheckPdfOptions(o.format, o.pdf);
    CheckBatchOptions(o.batch, o.out);
    QStringList inputs{o.report};
    for (const auto& source : o.sources) inputs << source.second;
    RefuseWritingOverInput(o.out, inputs);
    try {
        TBxrExportToCSV probe;
        if (!o.separator.isNull()) probe.SetSeparator(o.separator);
        if (!o.encoding.isNull()) probe.SetEncoding(o.encoding);
    } catch (const std::invalid_argument& e) {
        throw EUsageError(QString::fromUtf8(e.what()));
    }
    if (o.out == QLatin1String("-") && (o.separate || pageFileFormats.contains(o.format)))
        throw EUsageError(QStringLiteral("-o - writes one file; %1 writes a file per page")
                              .arg(o.separate ? QStringLiteral("--separate") : o.format));
    return o;
}

// For failures while the command runs, as against EUsageError for a wrong command line. It does
// not return, so code after a call may rely on the tested condition.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The 1-based pages to export, in order: all, or those of the list that the document has.
QList<int> ChosenPages(const RenderOptions& o, int pageCount)
{
    QList<int> pages;
    if (o.pageNumbers.isEmpty()) {
        for (int p = 1; p <= pageCount; ++p) pages.append(p);
    } else {
        for (int p : o.pageNumbers) {
            if (p >= 1 && p <= pageCount) pages.append(p);
        }
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    }
    if (pages.isEmpty())
        Fail(QStringLiteral("the document has %1 page(s); none of \"%2\" exists").arg(pageCount).arg(o.pages));
    return pages;
}

// "-o -": the export goes to a private temporary file that is then copied to standard output.
void WriteToStdout(TBxReport* report, const QList<int>& pages, const QMetaObject* filter, const QString& format,
                   int jobs, const QVariantMap& settings)
{
    QTemporaryDir dir;
    if (!dir.isValid()) Fail(QStringLiteral("Cannot create a temporary folder: %1").arg(dir.errorString()));
    const QString file = dir.filePath(QStringLiteral("out.") + format);
    ExportPagesTo(report, file, false, pages, filter, jobs, settings);
    QFile in(file);
    QFile out;
    if (!in.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        Fail(QStringLiteral("Cannot write to standard output"));
    Out().flush();
    char chunk[65536];
    for (qint64 n; (n = in.read(chunk, sizeof chunk)) > 0;) {
        if (out.write(chunk, n) != n)
            Fail(QStringLiteral("Cannot write to standard output: %1").arg(out.errorString()));
    }
    if (!out.flush()) Fail(QStringLiteral("Cannot write to standard output: %1").arg(out.errorString()));
}

// Page images and --separate write a file per page and bar: say which, one per line.
void ListWrittenFiles(const RenderOptions& o, const QList<int>& pages, int bars)
{
    if (!o.separate && o.format != QLatin1String("png") && o.format != QLatin1String("svg")) return;
    QStringList files;
    for (int p : pages) {
        for (int b = 0; b < bars; ++b) files << ExportPageFileName(o.out, p - 1, b);
    }
    if (files.size() < 2) return;
    for (const QString& f : files) Out() << f << '\n';
    Out().flush();
}

// The export filter's published properties that the options set.
QVariantMap FilterSettings(const RenderOptions& o)
{
    QVariantMap settings;
    if (o.dpi > 0) {
        if (o.format != QLatin1String("png"))
            throw EUsageError(QStringLiteral("--dpi sets the resolution of PNG pages only"));
        settings.insert(QStringLiteral("Resolution"), o.dpi);
    }
    if (o.raw) settings.insert(QStringLiteral("Raw"), true);
    if (!o.separator.isNull()) settings.insert(QStringLiteral("Separator"), o.separator);
    if (!o.encoding.isNull()) settings.insert(QStringLiteral("Encoding"), o.encoding);
    if (o.sheetPerPage) settings.insert(QStringLiteral("SheetPerPage"), true);
    settings.insert(o.pdf);
    return settings;
}

// --split-by: each worker thread reads the report and its data for itself.
int runBatch(const RenderOptions& o, TBxReport* report)
{
    TBurstOptions burst;
    burst.FileNamePattern = o.out;
    burst.Filter = ExportClassForExtension(o.format);
    if (!burst.Filter) Fail(QStringLiteral("no export filter for %1").arg(o.format));
    burst.Properties = FilterSettings(o);
    burst.Pages = o.pageNumbers;
    burst.SeparateFiles = o.separate;
    burst.Jobs = o.jobs;
    burst.Warn = [](const QString& w) { WarnOnce(w); };
    burst.MakeReport = [&o](TComponent* owner) {
        TBxReport* copy = LoadReportWithData(o.report, o.sources, o.params, owner, o.limits);
        UseLanguage(copy->Language(), o.language);
        if (o.twoPass) copy->SetTwoPass(true);
        copy->SetPageCacheBytes(qint64(1) << 20);
        QObject::connect(copy, &TBxReport::EvaluationFailed,
                         [](const TBxrEvaluationError& e) { WarnOnce(EscapeControlChars(e.Text())); });
        return copy;
    };
#ifdef __GLIBC__
    // Each document is prepared and exported in turn: the export's buffers (two of 16 MB for
    // each PDF page, zlib's state for each stream) are taken again for every one of them, and
    // mapping each would cost more than preparing a one-page invoice. The documents are short,
    // so the fragmentation the 64 KiB threshold keeps from a long one does not arise. Nor is the
    // heap's top given back after each (only the pages touched take memory).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
    RunBatch(report, o.batch, burst);
    return 0;
}

int runRender(const QStringList& args)
{
    const RenderOptions o = ParseArgs(args);
#ifdef __GLIBC__
    // Preparing a long document makes and drops a buffer for each page's drawing among
    // allocations that stay (a few per page): mapped above 64 KiB and given back at once, such
    // buffers no longer leave the heap fragmented (10,000,000 rows: 104 MB peak, now 96).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    // One document walks its rows forward (a group or a total steps back a little): a small row
    // cache serves it as well as the default, which is sized for a preview paging about. A batch
    // keeps the default: its documents each go back to their own rows.
    if (!o.batch.active()) TRowStore::SetDefaultCacheBytes(qint64(1) << 20);
    TComponent owner;
    TBxReport* report = LoadReportWithData(o.report, o.sources, o.params, &owner, o.limits);
    WarnOfMissingGlyphs();

    UseLanguage(report->Language(), o.language);
    if (o.twoPass) report->SetTwoPass(true);
    report->SetAnimatedStatus(true);
    // The export reads each page once, from the spill file as well as from memory: a small page
    // cache is enough (the default 8 MiB serves a preview paging back and forth).
    report->SetPageCacheBytes(qint64(1) << 20);
    QObject::connect(report, &TBxReport::EvaluationFailed,
                     [](const TBxrEvaluationError& e) { WarnOnce(EscapeControlChars(e.Text())); });
    if (o.batch.active()) return runBatch(o, report);
    report->Prepare();
#ifdef __GLIBC__
    // The export's threads take such buffers from their own heaps again: mapping each one would
    // make them wait on each other (the 100,000-row table to PDF took 30 % longer).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
    if (report->Pages().isEmpty()) Fail(QStringLiteral("the report made no pages"));

    const QList<int> pages = ChosenPages(o, report->GetNumPages());
    const QMetaObject* filter = ExportClassForExtension(o.format);
    if (!filter) Fail(QStringLiteral("no export filter for %1").arg(o.format));
    const QVariantMap settings = FilterSettings(o);
    if (o.out == QLatin1String("-")) {
        WriteToStdout(report, pages, filter, o.format, o.jobs, settings);
        return 0;
    }
    ExportPagesTo(report, o.out, o.separate, pages, filter, o.jobs, settings);
    ListWrittenFiles(o, pages, report->GetNumBars());
    return 0;
}

BxrCommandRegistrar reg(
    {QStringLiteral("render"),
     QStringLiteral("render REPORT.bxr -o OUT [--format %1] [--pages LIST] "
                    "[--separate] [--data NAME=SOURCE]... [--param NAME[:TYPE]=VALUE]... [--lang en|ru|uk|de|fr] "
                    "[--locale NAME] [--two-pass] [--jobs N] [--dpi N] [--raw] [--sep C] [--encoding NAME] "
                    "[--sheet-per-page] [--only-data] [--data-root DIR] "
                    "[--split-by EXPR [--shard K/N] [--manifest FILE]] %2")
         .arg(ExportFormatNames().join(QLatin1Char('|')), QLatin1String(kPdfOptionsUsage)),
     QStringLiteral("prepare a report over the given data and export its pages"), BxrAppKind::Gui, false, &runRender});

}   // namespace

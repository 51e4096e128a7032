// bxr print REPORT.bxr: prepares a report and prints it on a CUPS queue or the "PDF file"
// printer, with copies, collation and a page selection.
#include "Command.h"
#include "ReportForms.h"

#include "expr/TextHelpers.h"
#include "output/PrintDocument.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSource.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"

using namespace Bxr;

namespace {

struct PrintArgs {
    QString report;
    TBxPrintOptions options;
    QList<QPair<QString, QString>> sources;   // name, source
    QList<TReportParam> params;
    int language = -1;   // TBxrLangID, -1: the report's own setting
    TDataLimits limits;   // --only-data, --data-root
};

int ParseCopies(const QString& text)
{
    // toInt clears ok for text that is not wholly a number, such as "2x", and for one too large
    // for an int. "0" converts, so it needs the lower bound.
    bool ok = false;
    const int copies = text.toInt(&ok);
    if (!ok || copies < 1)
        throw EUsageError(QStringLiteral("--copies expects a whole number of at least 1, not '%1'").arg(text));
    return copies;
}

// The three page selections share the one Range field, so the last would silently win. The flag
// belongs to ParseArgs and records that a choice was made, which Range alone could not show. It
// also refuses a second --even or --odd.
void SetRange(PrintArgs& a, TBxPrintRange range, bool& rangeSet)
{
    if (rangeSet) throw EUsageError(QStringLiteral("--pages, --even and --odd exclude each other"));
    rangeSet = true;
    a.options.Range = range;
}

void ParsePageList(PrintArgs& a, const QString& list)
{
    try {
        // Called only for the exception a malformed list raises; the numbers are dropped. The
        // options carry the list as text.
        GetValidPageNumbers(list);
    } catch (const EConvertError& e) {
        throw EUsageError(QStringLiteral("--pages: %1").arg(e.message()));
    }
    // Reached only if the text parsed, so PageList never holds a list that GetValidPageNumbers
    // rejects.
    a.options.PageList = list;
}

PrintArgs ParseArgs(const QStringList& args)
{
    PrintArgs a;
    RefuseRepeatedOptions(args, {"--printer", "--copies", "--pages", "--lang", "--locale", "--data-root"},
                          {"--data", "--param"});
    // Shared by all the SetRange calls of this one parse.
    bool rangeSet = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (ReadDataLimitOption(args, i, a.limits)) {
            // read
        } else if (arg == QLatin1String("--collate")) {
            a.options.Collate = true;
        } else if (arg == QLatin1String("--even")) {
            SetRange(a, prEvenPages, rangeSet);
        } else if (arg == QLatin1String("--odd")) {
            SetRange(a, prOddPages, rangeSet);
        } else if (arg == QLatin1String("--printer") || arg == QLatin1String("--copies") ||
                   arg == QLatin1String("--pages") || arg == QLatin1String("--data") ||
                   arg == QLatin1String("--param") || arg == QLatin1String("--lang") ||
                   arg == QLatin1String("--locale")) {
            // One check and one step of i serve all the options that take a value. The value is
            // taken as it stands, even if it begins with a dash.
            if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(arg));
            const QString value = args[++i];
            if (arg == QLatin1String("--printer")) {
                a.options.PrinterName = value;
            } else if (arg == QLatin1String("--copies")) {
                a.options.Copies = ParseCopies(value);
            } else if (arg == QLatin1String("--pages")) {
                // Claims the range before the list is parsed, so after --even the message is about
                // the conflict and not about a fault in the list.
                SetRange(a, prPages, rangeSet);
                ParsePageList(a, value);
            } else if (arg == QLatin1String("--param")) {
                a.params.append(ParseReportParam(value));
            } else if (arg == QLatin1String("--lang")) {
                a.language = ParseLanguage(value);
            } else if (arg == QLatin1String("--locale")) {
                UseLocaleNamed(value);
            } else {
                // What remains here is --data. An option added to the outer condition needs its
                // own branch above, or its value would be read as a data source.
                a.sources.append(ParseDataArg(value));
            }
        } else {
            // Neither a known option nor a value: handed on as the report file, with the name
            // found so far.
            TakeReportFile(a.report, arg);
        }
    }
    if (a.report.isEmpty()) throw EUsageError(QStringLiteral("a report file expected"));
    return a;
}

void TellWhere(const TBxPrintResult& r)
{
    // Reads the output file or job number from the shared printer object, so it has to run after
    // PrintDocument and before anything else is printed.
    TPrinter& p = *Printer();
    if (p.IsPdfPrinter())
        Out() << QStringLiteral("printed %1 sheet(s) to %2\n").arg(r.SheetsPrinted).arg(p.LastOutputFile());
    else
        Out() << QStringLiteral("printed %1 sheet(s) on %2, job %3\n")
                     .arg(r.SheetsPrinted)
                     .arg(p.PrinterName())
                     .arg(p.LastJobId());
    Out().flush();
}

int runPrint(const QStringList& args)
{
    // Usage errors are raised here, before a report is loaded or a printer is touched.
    const PrintArgs a = ParseArgs(args);
    TComponent owner;
    // As render reads it: the --data sets replace stored ones of their names, and a report
    // that keeps its own data prints over it.
    TBxReport* report = LoadReportWithData(a.report, a.sources, a.params, &owner, a.limits);
    UseLanguage(report->Language(), a.language);
    WarnOfMissingGlyphs();
    report->SetAnimatedStatus(true);   // the progress line; silent unless asked for or on a terminal
    // Connected before PrintDocument, since the report has not been prepared yet at this point and
    // expressions can fail while its pages are made.
    QObject::connect(report, &TBxReport::EvaluationFailed, [](const TBxrEvaluationError& e) { WarnOnce(e.Text()); });
    const TBxPrintResult r = PrintDocument(report, a.options);
    // The outcomes are told apart in this order: a printer error, a report without a document, a
    // selection without pages. The later tests would otherwise describe a failed job wrongly, as
    // each of these can leave no sheet printed.
    if (!r.Ok()) throw std::runtime_error(r.PrinterError.toStdString());
    // A report without an open dataset stops before its first page: not "nothing selected".
    if (!report->DocumentReady())
        throw std::runtime_error("The report produced no document; give its data with --data NAME=SOURCE");
    // For example --pages 7 on a document of three pages. The user is told on the error stream,
    // but the command still succeeds with exit code 0.
    if (r.SheetsPrinted == 0) {
        Err() << "bxr print: the selection holds no page of the document; nothing printed\n";
        Err().flush();
        return 0;
    }
    TellWhere(r);
    // Only when no printer was named: someone who chose the PDF printer with --printer expects a
    // file and gets just the line from TellWhere.
    if (a.options.PrinterName.isEmpty() && Printer()->IsPdfPrinter()) {
        // No queue was asked for and none is there: the pages went to a file, not to paper.
        Err() << QStringLiteral("bxr print: no print queue; the pages went to the PDF file %1\n")
                     .arg(Printer()->LastOutputFile());
        Err().flush();
    }
    return 0;
}

// The registrar is a static object, so its constructor hands over the name, the help texts and
// runPrint at program start; nothing else here refers to runPrint. The usage text is written by
// hand and must be kept in step with the options ParseArgs accepts.
BxrCommandRegistrar
    reg({QStringLiteral("print"),
         QStringLiteral("print REPORT.bxr [--printer NAME] [--copies N] [--collate] "
                        "[--pages LIST|--even|--odd] [--data NAME=SOURCE]... [--param NAME[:TYPE]=VALUE]... "
                        "[--lang en|ru|uk|de|fr] [--locale NAME] [--only-data] [--data-root DIR]"),
         QStringLiteral("prepare a report and print it on a CUPS queue or the \"PDF file\" printer"), BxrAppKind::Gui,
         false, &runPrint});

}   // namespace

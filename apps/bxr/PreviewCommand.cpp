// bxr preview REPORT.bxr: prepares a report over the datasets named on the command line and
// opens the preview window on it, from which the user pages, zooms, prints and saves.
#include "Command.h"
#include "ReportForms.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "report/Report.h"

#include <QGuiApplication>

using namespace Bxr;

namespace {

struct PreviewArgs {
    QString report;
    QList<QPair<QString, QString>> sources;   // name, source
    QList<TReportParam> params;
    // -1 means that no --lang was given.
    int language = -1;
    bool twoPass = false;
    TDataLimits limits;   // --only-data, --data-root
};

PreviewArgs ParseArgs(const QStringList& args)
{
    PreviewArgs a;
    RefuseRepeatedOptions(args, {"--lang", "--locale", "--data-root"}, {"--data", "--param"});
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Called only in the branches that need a value. It moves i onto that value, while arg
        // stays bound to the option's own word for the error message.
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(arg));
            return args[++i];
        };
        // Tried first; when it returns true the word has been dealt with, and the rest of the
        // chain is skipped.
        if (ReadDataLimitOption(args, i, a.limits)) {
            // read
        } else if (arg == QLatin1String("--two-pass")) {
            a.twoPass = true;
        } else if (arg == QLatin1String("--data")) {
            a.sources.append(ParseDataArg(value()));
        } else if (arg == QLatin1String("--param")) {
            a.params.append(ParseReportParam(value()));
        } else if (arg == QLatin1String("--lang")) {
            a.language = ParseLanguage(value());
        } else if (arg == QLatin1String("--locale")) {
            UseLocaleNamed(value());
        } else {
            // Whatever matched no option above is handed on as the report file, together with the
            // name found so far.
            TakeReportFile(a.report, arg);
        }
    }
    if (a.report.isEmpty()) throw EUsageError(QStringLiteral("a report file expected"));
    return a;
}

// Windows need a display; the offscreen platform shows nothing anyone could close.
bool HaveDisplay()
{
    // Only these two platform names count as having no display; any other is taken to have one.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int runPreview(const QStringList& args)
{
    // Arguments are checked before the display, so a mistyped command gets its usage error even on
    // a machine without one. The display is checked before the report and its data are loaded, so
    // that work is not done in vain.
    const PreviewArgs a = ParseArgs(args);
    if (!HaveDisplay())
        throw std::runtime_error("the preview window needs a display; run it in a desktop session (DISPLAY or "
                                 "WAYLAND_DISPLAY), or use bxr render for files");
    TComponent owner;
    TBxReport* report = LoadReportWithData(a.report, a.sources, a.params, &owner, a.limits, false);
    // Set before the parameter dialog and the preview, so both come after the language has been
    // chosen.
    UseLanguage(report->Language(), a.language);
    // Cancelling is the user's choice and not a failure, hence exit code 0.
    if (!AskForReportParams(report)) return 0;   // the parameter dialog was cancelled
    // The option can only switch the second pass on; without it the report keeps its own setting.
    if (a.twoPass) report->SetTwoPass(true);
    report->Preview();
    // Can be asked only after Preview() has returned. A report that ended up without a document
    // makes the command fail.
    if (!report->DocumentReady()) throw std::runtime_error("the report made no pages");
    return 0;
}

BxrCommandRegistrar
    reg({QStringLiteral("preview"),
         QStringLiteral("preview REPORT.bxr [--data NAME=SOURCE]... [--param NAME[:type]=VALUE]... "
                        "[--lang en|ru|uk|de|fr] [--locale NAME] [--two-pass] [--only-data] [--data-root DIR]"),
         QStringLiteral("prepare a report and show it in the preview window (needs a display)"), BxrAppKind::Widgets,
         false, &runPreview});

}   // namespace

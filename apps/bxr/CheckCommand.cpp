// bxr check REPORT [--data NAME=SOURCE]...: what would go wrong when the report is prepared, one
// line each with its element and band; exit status 1 when there are errors.
#include "Command.h"
#include "ReportForms.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "report/Report.h"
#include "report/ReportCheck.h"

using namespace Bxr;

namespace {

int runCheck(const QStringList& args)
{
    QString reportFile;
    QList<QPair<QString, QString>> sources;
    QList<TReportParam> params;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--param")) {
            if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("--param needs a value"));
            params.append(ParseReportParam(args[++i]));
        } else if (args[i] == QLatin1String("--data")) {
            if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("--data needs a value"));
            sources.append(ParseDataArg(args[++i]));
        } else {
            TakeReportFile(reportFile, args[i]);
        }
    }
    if (reportFile.isEmpty()) throw EUsageError(QStringLiteral("a report file expected"));

    // Data sets first, beside the report, so that its stored references resolve by name.
    TComponent owner;
    const TDataSetList dataSets = CreateDataSources(sources, &owner);
    auto* report = new TBxReport(&owner);
    report->LoadReport(reportFile);
    if (!report->DataSet() && !dataSets.isEmpty()) report->SetDataSet(dataSets.first());
    InstallReportParams(report, params);

    const QList<TReportProblem> problems = CheckReport(report, sources.isEmpty() ? nullptr : &dataSets);
    bool errors = false;
    for (const TReportProblem& p : problems) {
        Out() << p.Text() << '\n';
        errors = errors || p.Error;
    }
    Out().flush();
    return errors ? 1 : 0;
}

BxrCommandRegistrar reg({QStringLiteral("check"),
                         QStringLiteral("check REPORT [--data NAME=SOURCE]... [--param NAME[:TYPE]=VALUE]..."),
                         QStringLiteral("list what would go wrong when the report is prepared; exit 1 on errors"),
                         BxrAppKind::Core, false, &runCheck});

}   // namespace

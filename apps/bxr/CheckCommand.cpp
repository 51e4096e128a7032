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
    TDataLimits limits;
    RefuseRepeatedOptions(args, {"--data-root"}, {"--data", "--param"});
    for (int i = 0; i < args.size(); ++i) {
        if (ReadDataLimitOption(args, i, limits)) {
            // read
        } else if (args[i] == QLatin1String("--param")) {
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
    ApplyDataLimits(report, limits);
    report->LoadReport(reportFile);
    ReplaceStoredDataSets(report, dataSets);
    InstallReportParams(report, params);
    report->BindParameters();   // the stored queries run with the values (or Null) as a run would

    // The report's own data sources are opened (read-only) as preparing would open them: a
    // missing file, SQL that fails and the fields the data lacks show here, not in the run.
    QList<TReportProblem> problems;
    TDataSetList all = dataSets;
    bool allOpen = true;
    for (TDataSet* stored : report->StoredDataSets()) {
        try {
            if (!stored->Active()) stored->Open();
            all.append(stored);
        } catch (const std::exception& e) {
            allOpen = false;
            problems.append({true, QString(), QString(),
                             QStringLiteral("data set '%1' cannot be opened: %2")
                                 .arg(stored->Name(), QString::fromUtf8(e.what()))});
        }
    }
    if (!report->DataSet() && !all.isEmpty()) report->SetDataSet(all.first());
    // With a data set that did not open, its fields are unknown: only the syntax is checked.
    problems += CheckReport(report, !all.isEmpty() && allOpen ? &all : nullptr);
    bool errors = false;
    for (const TReportProblem& p : problems) {
        Out() << p.Text() << '\n';
        errors = errors || p.Error;
    }
    Out().flush();
    return errors ? 1 : 0;
}

BxrCommandRegistrar
    reg({QStringLiteral("check"),
         QStringLiteral("check REPORT [--data NAME=SOURCE]... [--param NAME[:TYPE]=VALUE]... [--only-data] "
                        "[--data-root DIR]"),
         QStringLiteral("list what would go wrong when the report is prepared; exit 1 on errors"), BxrAppKind::Core,
         false, &runCheck});

}   // namespace

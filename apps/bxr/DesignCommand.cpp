// bxr design [REPORT] [--data NAME=SOURCE]...: the report designer on a report file, or on a new
// report; Preview and Print inside it use the datasets given here.
#include "Command.h"

#include "ReportForms.h"
#include "designer/DesignerWindow.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlDataSet.h"
#include "report/Report.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

using namespace Bxr;

namespace {

const QStringList languages = {"en", "ru", "uk", "de", "fr"};   // in TBxrLangID order

struct DesignOptions {
    QString report;
    QList<QPair<QString, QString>> sources;
    int language = -1;
};

DesignOptions ParseArgs(const QStringList& args)
{
    DesignOptions o;
    RefuseRepeatedOptions(args, {"--lang"}, {"--data"});
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--data")) {
            if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("--data needs a value"));
            o.sources.append(ParseDataArg(args[++i]));
        } else if (a == QLatin1String("--lang")) {
            if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("--lang needs a value"));
            o.language = int(languages.indexOf(args[++i]));
            if (o.language < 0) throw EUsageError(QStringLiteral("unknown language '%1'").arg(args[i]));
        } else {
            TakeReportFile(o.report, a);
        }
    }
    return o;
}

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

int runDesign(const QStringList& args)
{
    const DesignOptions o = ParseArgs(args);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("BXR_SCREENSHOT"))
        Fail(QStringLiteral("bxr design needs a display (DISPLAY or WAYLAND_DISPLAY)"));

    // The designer keeps its data sets open for the whole session: PostgreSQL queries read
    // all their rows at Open, so that no read transaction stays open on the server meanwhile.
    const TSqlReadWholeScope readWhole;
    // Datasets first, beside the report, so that a stored DataSet reference resolves by name
    // and the designer offers them all.
    TComponent owner;
    const TDataSetList dataSets = CreateDataSources(o.sources, &owner);
    auto* report = new TBxReport(&owner);
    // The report's own loader for both forms, as render reads them: the text form's mistakes
    // with their line and column, the stored data found beside the report wherever bxr runs.
    if (!o.report.isEmpty() && QFileInfo::exists(o.report))
        report->LoadReport(o.report);
    else if (!o.report.isEmpty() &&
             QFileInfo(o.report).suffix().compare(QLatin1String("bxr"), Qt::CaseInsensitive) != 0)
        Fail(QStringLiteral("Cannot open file \"%1\"").arg(o.report));
    else
        TfrmReportDesigner::SetNewReportDefaults(report);   // a report made from scratch
    if (!report->DataSet() && !dataSets.isEmpty()) report->SetDataSet(dataSets.first());
    UseLanguage(report->Language(), o.language);

    TfrmReportDesigner window;
    window.SetReport(report);
    // Save writes back where the report came from (the text form as text), or to a new .bxr
    // file name that does not exist yet.
    const QString kind = QFileInfo(o.report).suffix().toLower();
    if (!o.report.isEmpty() &&
        (kind == QLatin1String("bxr") || (kind == QLatin1String("txt") && QFileInfo::exists(o.report))))
        window.SetFileName(o.report);
    report->SetState(rsDesign);
    report->FillDSList();
    const QString shot = qEnvironmentVariable("BXR_SCREENSHOT");
    if (!shot.isEmpty()) {
        // the screenshot script: show, paint, grab the window into the file, quit
        window.resize(1280, 860);
        window.show();
        if (TBxrBand* b = report->GetBand(0); b && !b->Elements().isEmpty()) b->Elements().last()->SetSelected(true);
        QTimer::singleShot(1200, &window, [&window, shot] {
            window.grab().save(shot);
            window.done(0);
        });
        window.exec();
    } else {
        window.showMaximized();
        window.exec();
    }
    window.SetReport(nullptr);
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("design"),
                         QStringLiteral("design [REPORT] [--data NAME=SOURCE]... [--lang en|ru|uk|de|fr]"),
                         QStringLiteral("open the report designer on a report file, or on a new report"),
                         BxrAppKind::Widgets, false, &runDesign});

}   // namespace

// bxr preview REPORT.bxr: prepares a report over the datasets named on the command line and
// opens the preview window on it, from which the user pages, zooms, prints and saves.
#include "Command.h"
#include "ReportForms.h"

#include "platform/component/ObjectText.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "report/Report.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

const QStringList languages = {"en", "ru", "uk", "de", "fr"};   // in TBxrLangID order

struct PreviewArgs {
    QString report;
    QList<QPair<QString, QString>> sources;   // name, source
    int language = -1;
    bool twoPass = false;
};

PreviewArgs ParseArgs(const QStringList& args)
{
    PreviewArgs a;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw EUsageError(QStringLiteral("%1 needs a value").arg(arg));
            return args[++i];
        };
        if (arg == QLatin1String("--two-pass")) {
            a.twoPass = true;
        } else if (arg == QLatin1String("--data")) {
            const QString v = value();
            const int eq = v.indexOf('=');
            if (eq <= 0)
                throw EUsageError(QStringLiteral("--data expects NAME=SOURCE"));
            a.sources.append({v.left(eq), v.mid(eq + 1)});
        } else if (arg == QLatin1String("--lang")) {
            const QString lang = value();
            a.language = int(languages.indexOf(lang));
            if (a.language < 0)
                throw EUsageError(QStringLiteral("unknown language '%1'").arg(lang));
        } else if (arg == QLatin1String("--locale")) {
            try {
                SetDefaultFormatSettings(TFormatSettings::fromName(value()));
            } catch (const EConvertError& e) {
                throw EUsageError(e.message());
            }
        } else if (arg.startsWith('-')) {
            throw EUsageError(QStringLiteral("unknown option '%1'").arg(arg));
        } else if (!a.report.isEmpty()) {
            throw EUsageError(QStringLiteral("one report file expected"));
        } else {
            a.report = arg;
        }
    }
    if (a.report.isEmpty())
        throw EUsageError(QStringLiteral("a report file expected"));
    return a;
}

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// The dataset name stored with the report's root, empty when it names none (a reference that
// does not resolve is dropped while loading).
QString StoredDataSetName(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QString text = ObjectBinaryToText(ReportStream(fileName, file.readAll()));
    const QString root = text.left(text.indexOf(QLatin1String("\n  object ")));
    static const QRegularExpression dataSet(QStringLiteral("^  DataSet = (\\S+)$"), QRegularExpression::MultilineOption);
    return dataSet.match(root).captured(1);
}

// Windows need a display; the offscreen platform shows nothing anyone could close.
bool HaveDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int runPreview(const QStringList& args)
{
    const PreviewArgs a = ParseArgs(args);
    if (!HaveDisplay())
        Fail(QStringLiteral("the preview window needs a display; run it in a desktop session (DISPLAY or "
                            "WAYLAND_DISPLAY), or use bxr render for files"));
    const QString storedName = StoredDataSetName(a.report);
    TComponent owner;
    TDataSetList dataSets;
    for (const auto& s : a.sources)
        dataSets.append(CreateDataSource(s.second, s.first, &owner));
    auto* report = new TBxReport(&owner);
    report->LoadReport(a.report);
    if (!storedName.isEmpty() && !report->DataSet())
        Fail(QStringLiteral("the report's dataset \"%1\" is not given (--data %1=SOURCE)").arg(storedName));
    if (!report->DataSet()) {
        if (dataSets.isEmpty())
            Fail(QStringLiteral("the report names no dataset; give one with --data NAME=SOURCE"));
        report->SetDataSet(dataSets.first());
    }
    CheckBeforePreparing(report, dataSets.isEmpty() ? nullptr : &dataSets);
    if (a.language >= 0) {
        report->Language()->SetAutoDetect(false);
        report->Language()->SetLanguageID(TBxrLanguage::TBxrLangID(a.language));
    }
    report->SetTwoPass(a.twoPass);
    report->Preview();
    if (!report->DocumentReady())
        Fail(QStringLiteral("the report made no pages"));
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("preview"),
                         QStringLiteral("preview REPORT.bxr [--data NAME=SOURCE]... [--lang en|ru|uk|de|fr] "
                                        "[--locale NAME] [--two-pass]"),
                         QStringLiteral("prepare a report and show it in the preview window (needs a display)"),
                         BxrAppKind::Widgets, false, &runPreview});

}  // namespace

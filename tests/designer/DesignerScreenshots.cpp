// Screenshots of the designer's own settings dialogs, every tab of each:
// designer_screenshots OUT LANG REPORT writes OUT/designer-<dialog>-<tab>-<LANG>.png, the report
// settings filled from the report.
#include "ScreenshotUtil.h"
#include "designer/DesignerOptionsDialog.h"
#include "designer/ReportSettingsDialog.h"
#include "designer/DesignerOptions.h"
#include "report/Report.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

using namespace Bxr;

namespace {

QString outDir;
QString lang;

void shoot(QWidget* w, const QString& name)
{
    Settle(150);
    Save(w, QDir(outDir).filePath(QStringLiteral("designer-%1-%2.png").arg(name, lang)));
}

// Every page of the tab widget in turn, the dialog shown at the size its layout asks for.
void shootTabs(QDialog* d, QTabWidget* tabs, const QString& name, const std::function<void(int)>& inner = {})
{
    d->adjustSize();
    d->show();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        if (inner)
            inner(i);
        else
            shoot(d, QStringLiteral("%1-%2").arg(name).arg(i + 1));
    }
    d->hide();
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        QTextStream(stderr) << "usage: designer_screenshots OUT LANG REPORT\n";
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    lang = QString::fromLocal8Bit(argv[2]);
    const int shift = LanguageIndex(lang);
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(QString::fromLocal8Bit(argv[3]));
    report->Language()->SetAutoDetect(false);
    report->Language()->SetLanguageID(TBxrLangID(shift));

    {
        TfrmReportSet d(report);
        shootTabs(&d, d.pcReportSet, QStringLiteral("reportset"), [&](int i) {
            // the page setup tab holds its own tabs: paper size and paper source
            if (d.pcReportSet->currentWidget()->isAncestorOf(d.pcPageSetup)) {
                for (int j = 0; j < d.pcPageSetup->count(); ++j) {
                    d.pcPageSetup->setCurrentIndex(j);
                    shoot(&d, QStringLiteral("reportset-%1-%2").arg(i + 1).arg(j + 1));
                }
            } else {
                shoot(&d, QStringLiteral("reportset-%1").arg(i + 1));
            }
        });
    }
    {
        TfrmLayout d(shift);
        d.Fill(DesignerOptions(), bxmCentimetre);
        shootTabs(&d, d.pcLayout, QStringLiteral("layout"));
    }
    return 0;
}

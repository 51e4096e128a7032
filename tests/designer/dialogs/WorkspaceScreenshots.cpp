// Screenshots of the designer's workspace on a report: workspace_screenshots OUT LANG REPORT
// [SUFFIX] writes OUT/workspace-<LANG><SUFFIX>.png (the window with its docked explorer and the
// property grid showing two selected elements) and OUT/workspace-grid-<LANG><SUFFIX>.png (the
// property grid alone), then OUT/workspace-zoom50-<LANG><SUFFIX>.png and -zoom200- with the
// page at 50 % and 200 %.
#include "ScreenshotUtil.h"
#include "designer/DesignerWindow.h"
#include "designer/PropertyGrid.h"
#include "designer/dialogs/Wizard.h"
#include "report/Report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QRadioButton>
#include <QMainWindow>
#include <QDockWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

using namespace Bxr;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // the panels as a first run places them, whatever the user's settings hold
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    if (argc < 4) {
        QTextStream(stderr) << "usage: workspace_screenshots OUT LANG REPORT [SUFFIX]\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString lang = QString::fromLocal8Bit(argv[2]);
    const QString suffix = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    TComponent owner;
    auto* report = new TBxReport(&owner);
    TfrmReportDesigner w;
    w.SetReport(report);
    if (!w.OpenReportFile(QString::fromLocal8Bit(argv[3]))) return 1;
    report->Language()->SetAutoDetect(false);
    report->Language()->SetLanguageID(TBxrLangID(LanguageIndex(lang)));
    w.FillStringsFromRes();
    w.resize(1500, 950);
    w.show();
    w.btnBxrExplorer->click();
    // two captions of the page header, edited together in the grid
    for (TBxrBand* b : report->Bands()) {
        if (b->BandType() != btPageHeader || b->Elements().size() < 2) continue;
        b->Elements()[0]->SetSelected(true);
        b->Elements()[1]->SetSelected(true);
        break;
    }
    w.WMChangeSelected();
    Settle(400);
    Save(&w, QDir(out).filePath(QStringLiteral("workspace-%1%2.png").arg(lang, suffix)));
    Save(w.dkProperties, QDir(out).filePath(QStringLiteral("workspace-grid-%1%2.png").arg(lang, suffix)));
    // the grid's dock made narrow, as a narrow dock comes back from the settings
    if (auto* workspace = qobject_cast<QMainWindow*>(w.dkProperties->parentWidget())) {
        const int wide = w.dkProperties->width();
        workspace->resizeDocks({w.dkProperties}, {190}, Qt::Horizontal);
        Settle(300);
        Save(w.dkProperties, QDir(out).filePath(QStringLiteral("workspace-grid-narrow-%1%2.png").arg(lang, suffix)));
        workspace->resizeDocks({w.dkProperties}, {wide}, Qt::Horizontal);
        Settle(200);
    }
    for (int percent : {50, 200}) {
        w.SetZoom(percent / 100.0);
        Settle(200);
        Save(&w, QDir(out).filePath(QStringLiteral("workspace-zoom%1-%2%3.png").arg(percent).arg(lang, suffix)));
    }
    w.SetZoom(1.0);
    // A new report laid out by the wizard over the invoice's database: orders with their lines
    // under each (workspace-wizard-<LANG>.png).
    TComponent freshOwner;
    auto* fresh = new TBxReport(&freshOwner);
    fresh->Language()->SetAutoDetect(false);
    fresh->Language()->SetLanguageID(TBxrLangID(LanguageIndex(lang)));
    w.SetReport(fresh);
    {
        TfrmBxrWizard wizard(fresh, &w);
        wizard.rbTypes[1]->setChecked(true);
        wizard.Next();
        wizard.ChooseSource(QFileInfo(QString::fromLocal8Bit(argv[3])).dir().filePath(QStringLiteral("../data/sales.db")));
        wizard.cbTable->setCurrentIndex(wizard.cbTable->findText(QStringLiteral("orders")));
        wizard.cbDetailTable->setCurrentIndex(wizard.cbDetailTable->findText(QStringLiteral("order_lines")));
        wizard.Next();
        wizard.Next();
        wizard.Next();
        wizard.SetCalculation(1, QStringLiteral("order_lines.quantity"), 2, wizard.ResetEntries().value(0));
        wizard.Generate(WizardPrintableWidth(fresh));
    }
    w.ReCreateBands();
    Settle(300);
    Save(&w, QDir(out).filePath(QStringLiteral("workspace-wizard-%1%2.png").arg(lang, suffix)));
    w.SetReport(nullptr);
    return 0;
}

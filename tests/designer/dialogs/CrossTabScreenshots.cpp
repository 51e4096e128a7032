// Screenshots of the cross-tab in the designer: crosstab_screenshots OUT LANG REPORT writes
// OUT/crosstab-dialog-<LANG>.png (the dialog on the report's first cross-tab) and
// OUT/crosstab-designer-<LANG>.png (the designer window on the report, the cross-tab selected).
#include "ScreenshotUtil.h"
#include "designer/DesignerWindow.h"
#include "designer/dialogs/CrossTabDialog.h"
#include "report/CrossTab.h"
#include "report/Report.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Bxr;

// Loads the report, switches it and the window to the language asked for, and photographs first
// the window, then the dialog opened over it. The exit code is 2 for missing arguments and 1 for a
// report that does not open or has no cross-tab.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The settings path is redirected before the designer window is built, so the pictures do not
    // depend on the user's own settings, nor change them.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    if (argc < 4) {
        QTextStream(stderr) << "usage: crosstab_screenshots OUT LANG REPORT\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString lang = QString::fromLocal8Bit(argv[2]);
    TComponent owner;
    auto* report = new TBxReport(&owner);
    TfrmReportDesigner w;
    w.SetReport(report);
    if (!w.OpenReportFile(QString::fromLocal8Bit(argv[3]))) return 1;
    report->Language()->SetAutoDetect(false);
    report->Language()->SetLanguageID(TBxrLangID(LanguageIndex(lang)));
    w.FillStringsFromRes();
    TBxrCrossTab* table = nullptr;
    // The loops run through to the end, but only the first match is kept.
    for (TBxrBand* b : report->Bands())
        for (TBxrControl* e : b->Elements())
            if (auto* t = qobject_cast<TBxrCrossTab*>(e); t && !table) table = t;
    if (!table) {
        QTextStream(stderr) << "the report has no cross-tab\n";
        return 1;
    }
    w.resize(1400, 950);
    w.show();
    table->SetSelected(true);
    w.WMChangeSelected();
    Settle(400);
    Save(&w, QDir(out).filePath(QStringLiteral("crosstab-designer-%1.png").arg(lang)));
    {
        report->OpenStoredDataSets();
        report->FillDSList();
        TfrmCrossTab d(table, report->GetLanguageShift(), &w);
        d.show();
        Settle(300);
        Save(&d, QDir(out).filePath(QStringLiteral("crosstab-dialog-%1.png").arg(lang)));
    }
    // The window lets go of the report before both are destroyed, the window first and then the
    // owner.
    w.SetReport(nullptr);
    return 0;
}

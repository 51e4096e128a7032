// Takes the screenshots of the preview window, its lens, the setup dialog in both modes and the
// progress form for one language, on the invoice sample (run by scripts/screenshots.d/preview.sh under Xvfb).
//
//     preview_screenshots OUT LANG REPORT DATA      DATA as NAME=SOURCE
#include "ScreenshotUtil.h"
#include "output/gui/PdfOptionsDialog.h"
#include "output/gui/PrintExportDialog.h"
#include "output/gui/PageView.h"
#include "output/gui/Preview.h"
#include "platform/data/DataSource.h"
#include "print/PrintTexts.h"
#include "print/gui/ProgressForm.h"
#include "report/Band.h"
#include "report/Chart.h"
#include "report/Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

using namespace Bxr;

// Pictures the windows by driving them through their shown hooks and saves each state as a PNG in
// OUT, with LANG in its name. The progress form comes first, on its own. Then Preview() opens the
// report, and the preview hook clicks through zoom, ruler, lens, print and export; the last two
// open the setup dialog, whose own hook pictures and rejects it, so both hooks must be set before
// Preview() is called. A second report, built in code on the same data set, gives the chart
// picture. The exit code is 2 for a wrong argument count and 1 for an exception.
int main(int argc, char** argv)
{
    // Made before argc is checked because QApplication takes Qt's own options, such as -platform,
    // out of argc and argv. What is left is the program name and the four arguments.
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: preview_screenshots OUT LANG REPORT NAME=SOURCE\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString lang = QString::fromLocal8Bit(argv[2]);
    const QString data = QString::fromLocal8Bit(argv[4]);
    try {
        TComponent owner;
        // Only the first equals sign splits the argument, so a source may hold more of them:
        // Lines=/data/a=b.csv gives the name Lines and the source /data/a=b.csv.
        const int eq = data.indexOf('=');
        TDataSet* ds = CreateDataSource(data.mid(eq + 1), data.left(eq), &owner);
        auto* report = new TBxReport(&owner);
        report->LoadReport(QString::fromLocal8Bit(argv[3]));
        // A report that has a data set after loading keeps it. The source from the command line is
        // still used then, by the chart report further down.
        if (!report->DataSet()) report->SetDataSet(ds);
        report->Language()->SetAutoDetect(false);
        report->Language()->SetLanguageID(TBxrLanguage::TBxrLangID(LanguageIndex(lang)));
        {
            // the progress form as the second pass of a two-pass report shows it
            const int shift = report->GetLanguageShift();
            TBxrProgressForm progress;
            progress.Open(shift, report->BxProperty()->Title(), GetString(shift, sBxrPreparing),
                          GetString(shift, sBxrCancel), 0, 27, 0);
            // The text is joined from two pieces, the second pass prefix and the page text into
            // which FormatInts puts 12 and 1.
            progress.Update(GetString(shift, sBxrSecondPass) + FormatInts(GetString(shift, sBxrPreparingPage), {12, 1}),
                            12);
            Settle();
            Save(progress.Form(), QStringLiteral("%1/progress-%2.png").arg(out, lang));
            progress.Close();
        }
        report->SetAnimatedStatus(false);

        // Runs twice, once for each of the buttons clicked in the preview hook, and tells the two
        // modes apart by the printer panel.
        TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
            Settle();
            // isHidden() looks at the panel's own state, whereas isVisible() would also depend on
            // the dialog around it.
            const bool exporting = d->pnlPrinter->isHidden();
            if (exporting) {
                // the PDF export, and its options with encryption and a signature chosen
                d->cbExportType->setCurrentIndex(d->cbExportType->findData(QStringLiteral("TBxrExportToPDF")));
                Settle();
                // Opened with show() and not exec(), so the code goes on to fill in and picture
                // the dialog instead of waiting for an answer. It is a child of d on the stack and
                // is gone before d is rejected.
                TfrmPdfOptions options(report->GetLanguageShift(), d);
                // A checkable group box disables its contents while unchecked, so it is ticked for
                // its fields to appear enabled in the picture.
                options.gbEncryption->setChecked(true);
                options.edUserPassword->setText(QStringLiteral("secret"));
                options.gbSignature->setChecked(true);
                options.edKeyFile->setText(QStringLiteral("/home/anna/keys/anna.p12"));
                options.edKeyPassword->setText(QStringLiteral("secret"));
                options.edReason->setText(QStringLiteral("Invoice approved"));
                options.cbVisible->setChecked(true);
                options.show();
                Settle();
                Save(&options, QStringLiteral("%1/pdf-options-%2.png").arg(out, lang));
                options.close();
            }
            Save(d, QStringLiteral("%1/setup-%2-%3.png").arg(out, exporting ? "export" : "print", lang));
            // Ends the dialog without printing or exporting, which lets the click in the preview
            // hook return.
            d->reject();
        });
        TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
            // Xvfb has no window manager to maximise the window.
            f->setGeometry(f->screen()->availableGeometry().adjusted(0, 0, -320, -100));
            Settle(600);
            Save(f, QStringLiteral("%1/preview-fit-%2.png").arg(out, lang));
            f->btnRuler->click();
            f->btnGrid->click();
            // The list is set and the choice applied in two steps, since a combo box does not emit
            // activated() for an index set in code. Entry 2 is 200%.
            f->cbScale->setCurrentIndex(2);
            f->ScaleChosen(2);
            Settle();
            Save(f, QStringLiteral("%1/preview-200-%2.png").arg(out, lang));
            // the last page whole, with the grand total and the page footer
            f->btnRuler->click();
            f->btnGrid->click();
            f->cbScale->setCurrentIndex(10);   // fit to whole page
            f->ScaleChosen(10);
            f->btnLastPage->click();
            Settle();
            Save(f, QStringLiteral("%1/preview-last-%2.png").arg(out, lang));
            f->btnLens->click();
            Settle();
            f->Lens()->cbFactor->setCurrentIndex(1);
            // No mouse moves here, so the lens is given its point by hand, in coordinates of the
            // view's paint area.
            f->UpdateLens(140, 100);   // over the title
            Settle();
            Save(f->Lens(), QStringLiteral("%1/lens-%2.png").arg(out, lang));
            f->btnLens->click();
            // Each click returns once the setup dialog it opened has been rejected, so the print
            // picture is done before the export one starts. A cancelled dialog leaves the view as
            // it was.
            f->btnPrint->click();
            f->btnSaveToFile->click();
            // The window is modal: Preview() comes back only when it is closed.
            f->close();
        });
        report->Preview();

        // A page of charts over the same order lines: the amount per country as bars with a
        // line of the largest order line, and the quantity per product as a doughnut.
        auto* charts = new TBxReport(&owner);
        charts->SetDataSet(ds);
        charts->SetAnimatedStatus(false);
        charts->Language()->SetAutoDetect(false);
        charts->Language()->SetLanguageID(TBxrLanguage::TBxrLangID(LanguageIndex(lang)));
        for (const TBandType t : {btDetail, btPageHeader, btPageFooter}) {
            // The index is looked up afresh for each type, so none from before a deletion is used;
            // a negative one means there is no such band.
            if (charts->GetIndexBand(t) >= 0) charts->DeleteBand(charts->GetIndexBand(t));
        }
        TBxrBand* summary = charts->AddBand(btReportSummary);
        // Room for both charts: the first takes 0 to 330, the second 350 to 680, with a gap of 20
        // between them and 20 left below.
        summary->SetHeight(700);
        auto* bars = summary->AddElement<TBxrChart>();
        bars->SetBounds(0, 0, 680, 330);
        bars->SetTitle(QStringLiteral("Amount per country"));
        bars->SetValueFormat(QStringLiteral("@N @NT, @ND0"));
        bars->SetLegend(BxrChartTypes::lgBottom);
        bars->AddSeries(QStringLiteral("Amount"), QStringLiteral("Lines.amount"), QStringLiteral("Lines.country"));
        // A series takes an expression as well as a plain field: an amount of 200 at a discount of
        // 0.05 counts as 200 * 0.05 * 10 = 100.
        bars->AddSeries(QStringLiteral("Ten times the discount"), QStringLiteral("Lines.amount * Lines.discount * 10"),
                        QStringLiteral("Lines.country"));
        auto* ring = summary->AddElement<TBxrChart>();
        ring->SetBounds(0, 350, 680, 330);
        ring->SetKind(BxrChartTypes::ckDoughnut);
        ring->SetTitle(QStringLiteral("Quantity per country"));
        ring->SetDataLabels(true);
        ring->AddSeries(QStringLiteral("Quantity"), QStringLiteral("Lines.quantity"), QStringLiteral("Lines.country"));
        // Takes the place of the first hook, which would otherwise click the chart preview through
        // the whole series again and overwrite its pictures.
        TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
            // Keeps the top left corner and takes 320 off the width and 100 off the height: a
            // screen area of 1600 by 1200 gives a window of 1280 by 1100.
            f->setGeometry(f->screen()->availableGeometry().adjusted(0, 0, -320, -100));
            Settle(600);
            f->cbScale->setCurrentIndex(10);   // fit to whole page
            f->ScaleChosen(10);
            Settle();
            Save(f, QStringLiteral("%1/preview-chart-%2.png").arg(out, lang));
            f->close();
        });
        charts->Preview();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

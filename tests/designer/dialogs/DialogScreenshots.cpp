// Screenshots of every designer dialog: dialog_screenshots OUT LANG REPORT writes
// OUT/dialogs-<name>-<LANG>.png for each dialog, filled from the report (which brings its data).
#include "ScreenshotUtil.h"
#include "designer/dialogs/CalculationDialog.h"
#include "designer/dialogs/ChartDialog.h"
#include "designer/dialogs/ControlDialog.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/Explorer.h"
#include "designer/dialogs/ExpressionBuilder.h"
#include "designer/dialogs/FormatDialog.h"
#include "designer/dialogs/GroupsDialog.h"
#include "designer/dialogs/ParametersDialog.h"
#include "designer/dialogs/PenStyleDialog.h"
#include "designer/dialogs/PrintWhenDialog.h"
#include "designer/dialogs/SizesDialog.h"
#include "designer/dialogs/SubDetailDialog.h"
#include "designer/dialogs/SubReportDialog.h"
#include "designer/dialogs/Wizard.h"
#include "platform/data/SqlDataSet.h"
#include "report/BarCode.h"
#include "report/Chart.h"
#include "report/Report.h"
#include "report/RichText.h"
#include "report/SubReport.h"
#include "report/gui/ParameterDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>

using namespace Bxr;

namespace {

// Opens the designer's dialogs one after another, brings each into a telling state and saves a
// picture of it. main() loads one report and sets its language and data, then works through blocks
// that each build their dialogs, fill them and pass them to shoot(). The blocks share that report:
// elements added to its detail band stay there for the later ones, so their order matters. Two
// blocks at the end of the run and one for the parameters use reports of their own. Both variables
// here must be set before the first shoot().
QString outDir;
QString lang;

// The name is the only part of the file name that changes within a run: "chart" in language "en"
// gives dialogs-chart-en.png. The pause lets the window finish painting before it is saved. Hiding
// it at the end lets a caller change the same dialog and shoot it again under another name.
void shoot(QWidget* w, const QString& name)
{
    w->adjustSize();
    w->show();
    Settle(150);
    Save(w, QDir(outDir).filePath(QStringLiteral("dialogs-%1-%2.png").arg(name, lang)));
    w->hide();
}

// Searches the bands in order and the elements of each in order, and returns the first match,
// which may also be of a class derived from T. It returns nullptr if there is none. The callers
// pass the result straight on, so the report given has to hold a label, an expression and a system
// data element.
template <typename T>
T* first(TBxReport* report)
{
    for (TBxrBand* b : report->Bands())
        for (TBxrControl* c : b->Elements())
            if (auto* t = qobject_cast<T*>(c)) return t;
    return nullptr;
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        QTextStream(stderr) << "usage: dialog_screenshots OUT LANG REPORT\n";
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    lang = QString::fromLocal8Bit(argv[2]);
    // An unknown language that gives a negative index falls back to index 0 through qMax below,
    // while the file names still carry the language as typed.
    const int shift = LanguageIndex(lang);
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(QString::fromLocal8Bit(argv[3]));
    // Detection is switched off first, so that the language given on the command line decides and
    // not the machine's.
    report->Language()->SetAutoDetect(false);
    report->Language()->SetLanguageID(TBxrLangID(qMax(0, shift)));
    // The stored data sets are opened before the list is filled, and both come before the first
    // dialog, since several of them offer fields or gather data.
    report->OpenStoredDataSets();
    report->FillDSList();
    const int s = qMax(0, shift);
    TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));

    {
        TfrmControl d(tcNone, s);
        d.FillFrom(detail->Elements().first());
        shoot(&d, QStringLiteral("control"));
    }
    {
        TfrmLabel d(tcLabel, s);
        d.FillFrom(first<TBxrLabel>(report));
        shoot(&d, QStringLiteral("label"));
    }
    {
        TfrmExpression d(tcExpression, s);
        d.FillFrom(first<TBxrExpression>(report));
        shoot(&d, QStringLiteral("expression"));
    }
    {
        TfrmExpression d(tcSysData, s);
        d.FillFrom(first<TBxrSysData>(report));
        shoot(&d, QStringLiteral("sysdata"));
    }
    {
        // The rectangle and the line are new elements, so the report need not contain any. They
        // remain in the detail band for the rest of the run, but this report is never saved.
        auto* shape = detail->AddElement<TBxrRectangle>();
        TfrmShape d(s);
        d.FillFrom(shape);
        shoot(&d, QStringLiteral("shape"));
        auto* line = detail->AddElement<TBxrLine>();
        TfrmShape l(s);
        l.FillFrom(line);
        shoot(&l, QStringLiteral("shape-line"));
    }
    {
        // One dialog class serves images, rich text and bar codes; the kind passed to the
        // constructor decides which, so each picture takes an instance of its own.
        TfrmImage d(tcImage, s);
        d.FillFrom(detail->AddElement<TBxrImage>());
        shoot(&d, QStringLiteral("image"));
        TfrmImage r(tcRichText, s);
        r.FillFrom(detail->AddElement<TBxRichText>());
        shoot(&r, QStringLiteral("richtext"));
        auto* bar = detail->AddElement<TBxBarCode>();
        bar->SetValue(QStringLiteral("0123456789"));
        TfrmImage b(tcBarCode, s);
        b.FillFrom(bar);
        shoot(&b, QStringLiteral("barcode"));
    }
    {
        // A sub-report beside the invoice: the customer's orders, bound to the invoice's customer.
        auto* sub = detail->AddElement<TBxrSubReport>();
        sub->SetDisplayName(QStringLiteral("Orders"));
        sub->SetFileName(QStringLiteral("customer-orders"));
        // An entry is the parameter's name, an equals sign and the expression that feeds it.
        sub->Parameters()->Add(QStringLiteral("Customer=Lines.order_id"));
        TfrmSubReport d(s);
        d.FillFrom(sub);
        d.tblParameters->selectRow(0);
        shoot(&d, QStringLiteral("subreport"));
        d.EmbedFile();   // the same report, kept inside
        shoot(&d, QStringLiteral("subreport-embedded"));
    }
    {
        // The amount per customer over the sample's order lines, as the summary would show it.
        auto* chart = detail->AddElement<TBxrChart>();
        chart->SetTitle(QStringLiteral("Amount per customer"));
        chart->SetValueFormat(QStringLiteral("@N @NT, @ND0"));
        chart->AddSeries(QStringLiteral("Amount"), QStringLiteral("Lines.amount"), QStringLiteral("Lines.country"));
        // A second series over the same categories. A line with amount 200 and discount 0.05 adds
        // 200 * 0.05 * 10 = 100 to it.
        chart->AddSeries(QStringLiteral("Discount"), QStringLiteral("Lines.amount * Lines.discount * 10"),
                         QStringLiteral("Lines.country"));
        TfrmChart d(report, s);
        d.FillFrom(chart);
        shoot(&d, QStringLiteral("chart"));
        // The change is made on the chart and not in the open dialog, so a second dialog is filled
        // from it. The chart keeps both series, the case in which a pie draws only the first.
        chart->SetKind(BxrChartTypes::ckPie);
        chart->SetDataLabels(true);
        TfrmChart p(report, s);
        p.FillFrom(chart);
        shoot(&p, QStringLiteral("chart-pie"));
    }
    {
        TfrmPrintWhen d(s);
        // The group names are gathered once and given to both dialogs that offer them.
        QStringList groups;
        report->AssignGroups(true, groups);
        d.SetGroups(groups);
        shoot(&d, QStringLiteral("printwhen"));
        TfrmCalculation c(s);
        c.SetGroups(groups);
        shoot(&c, QStringLiteral("calculation"));
        TfrmControlSizes z(s);
        z.SetFrom(detail->Elements().first());
        shoot(&z, QStringLiteral("sizes"));
        TfrmPenStyle p(s);
        p.SetThickness(2);
        p.SetPenStyle(1);
        shoot(&p, QStringLiteral("penstyle"));
    }
    {
        // Three dialogs, each filled from one format string of another kind: number, date with
        // time, text.
        TfrmFormat d(s);
        d.SetFormat(QStringLiteral("@N @ND2 @NN1 @NS. @NT, @NR0.01 @CT "));
        shoot(&d, QStringLiteral("format-number"));
        TfrmFormat t(s);
        t.SetFormat(
            QStringLiteral("@D @DR. @DO0 @DD1 @DM3 @DY1 @DW1 @DV, @T @T24 @TD: @TAAM @TPPM @TI1 @TH1 @TM1 @TS1 "));
        shoot(&t, QStringLiteral("format-datetime"));
        // The same dialog again, turned to its second page, as one format holds both date and
        // time.
        t.pcFormat->setCurrentIndex(1);
        shoot(&t, QStringLiteral("format-time"));
        TfrmFormat c(s);
        c.SetFormat(QStringLiteral("@C @P @T "));
        shoot(&c, QStringLiteral("format-string"));
    }
    {
        TfrmExpBuilder d(s, report->DataSources(), report);
        d.SetExpression(QStringLiteral("Lines.quantity * Lines.unit_price"));
        // The type is chosen before the subtype, because the second list depends on the first.
        d.lbType->setCurrentRow(4);
        d.lbSubType->setCurrentRow(5);
        shoot(&d, QStringLiteral("builder"));
        d.SetExpression(QStringLiteral("'Page ' + STR(PageNo) + ' of ' + STR(PageCount)"));
        // The type row from above still holds; only the subtype moves, to its first entry.
        d.lbSubType->setCurrentRow(0);
        shoot(&d, QStringLiteral("builder-conversion"));
        // The open parenthesis is left unfinished on purpose, to bring the dialog into its error
        // state.
        d.SetExpression(QStringLiteral("Lines.quantity * ("));
        d.lbType->setCurrentRow(0);
        shoot(&d, QStringLiteral("builder-error"));
    }
    {
        TfrmGroups d(report);
        shoot(&d, QStringLiteral("groups"));
    }
    {
        // One explorer for three pictures, a page each. The elements added by the blocks above are
        // part of the report by now.
        TfrmBxrExplorer e(report, nullptr, nullptr);
        e.resize(340, 480);
        shoot(&e, QStringLiteral("explorer"));
        e.pcExplorer->setCurrentIndex(1);
        shoot(&e, QStringLiteral("explorer-data"));
        e.pcExplorer->setCurrentIndex(2);
        shoot(&e, QStringLiteral("explorer-variables"));
    }
    {
        // value(0) gives a null pointer when the report stores no data set, and the dialog then
        // gets the same argument as the new data sources below.
        TfrmEditDS d(report, report->StoredDataSets().value(0));
        shoot(&d, QStringLiteral("datasource-query"));
        TfrmEditDS t(report, nullptr);
        t.edName->setText(QStringLiteral("Customers"));
        // The database path is built from the report's folder, and only if the first stored data
        // set is an SQL one. For /x/reports/a.bxr the joined path is /x/reports/../data/sales.db,
        // which the replacement turns into /x/data/sales.db. That step relies on the folder being
        // called reports; under another name the ".." stays in the path.
        t.cbDatabaseName->setEditText(qobject_cast<TSqlDataSet*>(report->StoredDataSets().value(0))
                                          ? QDir(QFileInfo(QString::fromLocal8Bit(argv[3])).absolutePath())
                                                .absoluteFilePath(QStringLiteral("../data/sales.db"))
                                                .replace(QStringLiteral("/reports/../"), QStringLiteral("/"))
                                          : QString());
        // Called after the database is filled in, since the tables are listed from it.
        t.ListTables();
        shoot(&t, QStringLiteral("datasource-table"));
        TfrmEditDS j(report, nullptr);
        j.edName->setText(QStringLiteral("Orders"));
        j.rbJson->setChecked(true);
        j.cbDatabaseName->setEditText(QStringLiteral("web-orders.json"));
        j.edPath->setText(QStringLiteral("$.orders[*]"));
        shoot(&j, QStringLiteral("datasource-json"));
    }
    {
        // The dialog a preview asks the report's parameters in: one editor of each kind.
        TBxReport asked;
        asked.Language()->SetAutoDetect(false);
        asked.Language()->SetLanguageID(report->Language()->LanguageID());
        // Defaults are given as text whatever the type, the date and the number included.
        const struct {
            const char* name;
            const char* caption;
            TBxrParamType type;
            const char* value;
        } params[] = {{"Customer", "Customer", ptText, "Alpine Outfitters"},
                      {"Since", "Orders since", ptDate, "2024-01-01"},
                      {"MinAmount", "Smallest amount", ptFloat, "100"},
                      {"OnlyOpen", "Unpaid orders only", ptBoolean, "True"}};
        for (const auto& p : params) {
            auto* d = new TBxrParameter(&asked);
            d->SetName(QLatin1String(p.name));
            d->SetCaption(QLatin1String(p.caption));
            d->SetParamType(p.type);
            d->SetDefaultValue(QLatin1String(p.value));
        }
        TfrmBxrParameters dialog(&asked);
        shoot(&dialog, QStringLiteral("parameters"));
        TfrmBxrParameterList list(&asked);
        // Row 1 is the second parameter, the date.
        list.lbParameters->setCurrentRow(1);
        shoot(&list, QStringLiteral("parameter-list"));
    }
    {
        // The sub-detail band of the master-detail invoice beside the report shown.
        TComponent mdOwner;
        // This second report is looked up in the folder of the one given on the command line. It
        // belongs to an owner local to the block, which goes after the dialogs built on it.
        auto* md = new TBxReport(&mdOwner);
        md->LoadReport(QFileInfo(QString::fromLocal8Bit(argv[3])).dir().filePath(QStringLiteral("invoice-master-detail.bxr")));
        md->Language()->SetAutoDetect(false);
        md->Language()->SetLanguageID(report->Language()->LanguageID());
        md->OpenStoredDataSets();
        md->FillDSList();
        for (TBxrBand* b : md->Bands()) {
            // The other bands are passed over; the picture's name is the same for each sub-detail
            // band.
            if (b->BandType() != btSubDetail) continue;
            TfrmBxrSubDetail d(b);
            shoot(&d, QStringLiteral("subdetail"));
        }
        TfrmBxrExplorer e(md, nullptr, nullptr);
        e.resize(340, 520);
        e.pcExplorer->setCurrentIndex(1);
        shoot(&e, QStringLiteral("explorer-data-master-detail"));
    }
    {
        // One wizard is walked forward through its four pages, with a picture of each, and then
        // back to the first.
        TfrmBxrWizard w(report);
        w.rbTypes[2]->setChecked(true);
        w.rbStyles[2]->setChecked(true);
        shoot(&w, QStringLiteral("wizard-1"));
        w.Next();
        shoot(&w, QStringLiteral("wizard-2"));
        w.Next();
        // click() also sends the clicked signal, which setChecked() would not. The first group has
        // to be on here, because the calculation on the next page takes its group from this row.
        w.cbGroup[0]->click();
        shoot(&w, QStringLiteral("wizard-3"));
        w.Next();
        // value(7) asks for the eighth expression and yields an empty one if there are fewer.
        w.SetCalculation(1, w.Expressions().value(7), 2, w.cbGroupBy[0]->currentText());
        shoot(&w, QStringLiteral("wizard-4"));
        // Type and style are changed while the fourth page is up; three steps back then lead to
        // the first page, where the new choice shows.
        w.rbTypes[1]->setChecked(true);
        w.rbStyles[1]->setChecked(true);
        w.Back();
        w.Back();
        w.Back();
        shoot(&w, QStringLiteral("wizard-1-columnar"));
    }
    {
        // A report without data: the wizard's data step, over the invoice's database and the
        // web orders file; then the report it makes, saved beside the pictures (wizard-made-LANG.bxr).
        TComponent emptyOwner;
        auto* empty = new TBxReport(&emptyOwner);
        empty->Language()->SetAutoDetect(false);
        empty->Language()->SetLanguageID(TBxrLangID(s));
        TfrmBxrWizard w(empty);
        const QDir data(QFileInfo(QString::fromLocal8Bit(argv[3])).dir().filePath(QStringLiteral("../data")));
        // Both sources are chosen on the first page, before Next(), so the data page has them to
        // offer.
        w.ChooseSource(data.filePath(QStringLiteral("web-orders.json")));
        w.ChooseSource(data.filePath(QStringLiteral("sales.db")));
        w.rbTypes[1]->setChecked(true);
        w.rbStyles[2]->setChecked(true);
        w.Next();
        // findText() gives -1 for a table that is not there, which would leave the box with
        // nothing chosen. The master table is set before its detail table.
        w.cbTable->setCurrentIndex(w.cbTable->findText(QStringLiteral("orders")));
        w.cbDetailTable->setCurrentIndex(w.cbDetailTable->findText(QStringLiteral("order_lines")));
        shoot(&w, QStringLiteral("wizard-data"));
        w.Next();
        shoot(&w, QStringLiteral("wizard-master-detail"));
        w.Next();
        w.cbGroup[0]->click();
        // The group is switched on first and its field chosen after, before the calculations below
        // read the field's name from the same box.
        w.cbGroupBy[0]->setCurrentIndex(w.cbGroupBy[0]->findText(QStringLiteral("orders.customer_id")));
        w.Next();
        w.SetCalculation(1, QStringLiteral("orders.id"), 1, w.cbGroupBy[0]->currentText());
        w.SetCalculation(2, QStringLiteral("orders.freight"), 2, w.cbGroupBy[0]->currentText());
        // The first two calculations go with the group's field; this one takes the first of the
        // wizard's reset entries instead.
        w.SetCalculation(3, QStringLiteral("order_lines.quantity"), 2, w.ResetEntries().value(0));
        // The width comes from the same empty report that the wizard fills. Generating must come
        // before saving, or the file would hold the report without its bands.
        w.Generate(WizardPrintableWidth(empty));
        empty->SaveReport(QDir(outDir).filePath(QStringLiteral("wizard-made-%1.bxr").arg(lang)));
    }
    return 0;
}

// A report built in code: a title, a detail band bound to a data set, a group per customer with
// the sum of its amounts, "Page n of m" in the page footer, exported to PDF.
//
//     in-code OUT.pdf
#include <bxr/output/ExportFilters.h>
#include <bxr/platform/data/MemDataSet.h>
#include <bxr/report/Report.h>

#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace Bxr;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);   // a program without a display runs with QT_QPA_PLATFORM=offscreen
    if (argc != 2) {
        std::fprintf(stderr, "usage: in-code OUT.pdf\n");
        return 2;
    }
    try {
        TComponent owner;   // owns the data set and the report

        // The data: order lines, sorted by customer (a group starts anew where its value changes).
        auto* lines = new TMemDataSet(&owner);
        lines->SetName(QStringLiteral("Lines"));
        lines->AddFieldDef(QStringLiteral("customer"), ftString, 30);
        lines->AddFieldDef(QStringLiteral("product"), ftString, 30);
        lines->AddFieldDef(QStringLiteral("amount"), ftFloat);
        const char* customers[] = {"Alfreds", "Berglunds", "Chop-suey"};
        for (int c = 0; c < 3; ++c) {
            for (int i = 1; i <= 40; ++i) {
                lines->AppendRecord({Variant(QString::fromLatin1(customers[c])),
                                     Variant(QStringLiteral("Product %1").arg(i)), Variant(c * 100 + i * 1.5)});
            }
        }
        lines->Open();

        auto* report = new TBxReport(&owner);
        report->SetAnimatedStatus(false);   // no progress window
        report->SetDataSet(lines);          // the detail band prints once per record

        // A new report already has a page header, a detail and a page footer band.
        TBxrBand* detail = report->FindBand(btDetail);
        TBxrBand* footer = report->FindBand(btPageFooter);

        // The title, once at the top of the first page.
        TBxrBand* title = report->AddBand(btReportTitle);
        title->SetHeight(40);
        auto* heading = title->AddElement<TBxrLabel>();
        heading->SetDisplayName(QStringLiteral("Sales by customer"));
        heading->SetBounds(0, 5, 400, 30);
        heading->Font()->SetSize(16);

        // Detail: the product and its amount (expressions name the data set and the field).
        detail->SetHeight(20);
        auto* product = detail->AddElement<TBxrExpression>();
        product->SetExpression(QStringLiteral("Lines.product"));
        product->SetBounds(20, 0, 300, 20);
        auto* amount = detail->AddElement<TBxrExpression>();
        amount->SetExpression(QStringLiteral("Lines.amount"));
        amount->SetFormat(QStringLiteral("@N @ND2 @NT, "));
        amount->SetBounds(340, 0, 120, 20);

        // A group per customer: its name above its lines, the sum of its amounts below them.
        const TBxReport::TGroupBands group = report->AddGroup(QStringLiteral("Lines.customer"));
        group.Header->SetHeight(24);
        auto* name = group.Header->AddElement<TBxrExpression>();
        name->SetExpression(QStringLiteral("Lines.customer"));
        name->SetBounds(0, 2, 300, 20);
        group.Footer->SetHeight(24);
        auto* sum = group.Footer->AddElement<TBxrExpression>();
        sum->SetExpression(QStringLiteral("Lines.amount"));
        sum->SetFormat(QStringLiteral("@N @ND2 @NT, "));
        sum->Calculation()->SetCalcType(ctSum);
        sum->Calculation()->SetResetType(rtEndGroup);
        sum->Calculation()->SetResetGroup(QStringLiteral("Lines.customer"));   // the group's expression
        sum->SetBounds(340, 2, 120, 20);

        // "Page n of m": the report prepares twice by itself when it prints the page count.
        footer->SetHeight(24);
        auto* pageOf = footer->AddElement<TBxrExpression>();
        pageOf->SetExpression(QStringLiteral("'Page ' + STR(PageNo) + ' of ' + STR(PageCount)"));
        pageOf->SetBounds(0, 2, 300, 20);

        report->Prepare();
        const int pages = report->GetNumPages();
        // The pages as `bxr render --pages` takes them: here all of them.
        ExportTo(report, QString::fromLocal8Bit(argv[1]), false, {QStringLiteral("1-%1").arg(pages)},
                 &TBxrExportToPDF::staticMetaObject);
        std::printf("%d pages\n", pages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "in-code: %s\n", e.what());
        return 1;
    }
    return 0;
}

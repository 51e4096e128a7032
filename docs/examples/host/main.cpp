// A complete host program: loads a report file, gives it a data set from an SQLite database,
// prepares it and exports the pages to PDF and PNG.
//
//     host REPORT.bxr DATABASE.db OUTDIR
#include <bxr/output/ExportFilters.h>
#include <bxr/platform/data/DataSource.h>
#include <bxr/report/Report.h>

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

// Every class and function of the library lives in namespace Bxr.
using namespace Bxr;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);   // fonts and painters need a GUI application object
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: host REPORT.bxr DATABASE.db OUTDIR\n");
        return 2;
    }
    try {
        TComponent owner;   // owns the data set and the report; frees both at the end

        // The order lines the invoice report walks, as the data set named "Lines".
        const QString sql =
            QStringLiteral("SELECT o.id AS order_id, 'Order ' || o.id AS order_title, o.order_date, c.name AS customer,"
                           " c.city, c.country, p.name AS product, l.quantity, l.unit_price, l.discount,"
                           " round(l.quantity * l.unit_price * (1 - l.discount), 2) AS amount"
                           " FROM order_lines l JOIN orders o ON o.id = l.order_id"
                           " JOIN customers c ON c.id = o.customer_id JOIN products p ON p.id = l.product_id"
                           " ORDER BY o.id, l.line_no");
        TDataSet* lines =
            CreateDataSource(QStringLiteral("sqlite:%1?sql=%2").arg(args[2], sql), QStringLiteral("Lines"), &owner);

        auto* report = new TBxReport(&owner);
        report->LoadReport(args[1]);
        report->SetDataSet(lines);
        report->Prepare();

        QStringList pages;
        for (int p = 1; p <= report->GetNumPages(); ++p) pages << QString::number(p);
        ExportTo(report, args[3] + QStringLiteral("/report.pdf"), false, pages, &TBxrExportToPDF::staticMetaObject);
        ExportTo(report, args[3] + QStringLiteral("/report.png"), true, pages, &TBxrExportToPNG::staticMetaObject);
        std::printf("%d pages\n", report->GetNumPages());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "host: %s\n", e.what());
        return 1;
    }
    return 0;
}

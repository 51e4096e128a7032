// Master and detail against the joined query: an invoice of ORDERS orders with LINES lines in
// all, over an SQLite file made for the run, prepared three ways, and the time each takes
// (opening its queries included; the fastest of RUNS runs):
//   joined  one query of lines joined with their orders, a group per order;
//   merge   a query of orders and one of lines, both sorted by order, a sub-detail band
//           linked by MasterLink (one read of each, walked side by side);
//   query   the lines' query with WHERE order_id = :Orders.id, run again per order.
// Usage: bench_subdetail [orders] [lines] [runs]
#include "platform/data/SqlDataSet.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace Bxr;

namespace {

// Fills a new SQLite file with both tables and returns false if it cannot be opened or the final
// commit fails. The connection has its own name, so it does not become Qt's default connection.
bool MakeDatabase(const QString& file, int orders, int lines)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_make"));
    db.setDatabaseName(file);
    if (!db.open()) return false;
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer VARCHAR(40), order_date DATE)"));
    q.exec(QStringLiteral("CREATE TABLE order_lines (order_id INTEGER, line_no INTEGER, product VARCHAR(30), "
                          "quantity INTEGER, unit_price DOUBLE, PRIMARY KEY (order_id, line_no))"));
    // All inserts share one transaction. Without it SQLite would commit each row separately, and
    // making the default 110000 rows would take far longer.
    db.transaction();
    QSqlQuery o(db);
    o.prepare(QStringLiteral("INSERT INTO orders VALUES (?, ?, ?)"));
    for (int i = 1; i <= orders; ++i) {
        o.addBindValue(i);
        o.addBindValue(QStringLiteral("Customer %1").arg(i % 997));
        // Months run from 1 to 12 and days from 1 to 28, so each date exists in whichever month it
        // falls. Both are padded to two digits: order 13 gets 2024-02-14.
        o.addBindValue(QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10,
                                                                                                   QLatin1Char('0')));
        o.exec();
    }
    QSqlQuery l(db);
    l.prepare(QStringLiteral("INSERT INTO order_lines VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < lines; ++i) {
        // Spread evenly: order k gets lines k*lines/orders .. ; every order has some at 10 a piece.
        const int order = int(qint64(i) * orders / lines) + 1;
        l.addBindValue(order);
        // The line number runs on through the whole table instead of restarting for each order. It
        // still rises within an order, which is what the ORDER BY line_no clauses need, and it
        // keeps the primary key unique.
        l.addBindValue(i);
        l.addBindValue(QStringLiteral("Product %1").arg(i % 301));
        l.addBindValue(i % 17 + 1);
        l.addBindValue(1.25 * (i % 101));
        l.exec();
    }
    const bool ok = db.commit();
    db.close();
    return ok;
}

// Places an expression at the top of the band, 150 wide and 16 high, the height the callers give
// their bands. They pass left edges of 0, 160 and 320, which leaves a gap of 10 between columns.
TBxrExpression* Text(TBxrBand* band, const QString& expression, int left, TCalcType calc = ctNothing)
{
    auto* e = band->AddElement<TBxrExpression>();
    e->SetDisplayName(expression);
    e->SetBounds(left, 0, 150, 16);
    e->Calculation()->SetCalcType(calc);
    return e;
}

// Creates a query under the report, which is why callers may ignore the returned pointer. The name
// matters: expressions such as Lines.product and the sub-detail bands refer to the query by it.
TSqlQuery* Query(TBxReport& report, const QString& name, const QString& file, const QString& sql)
{
    auto* q = new TSqlQuery(&report);
    q->SetName(name);
    q->SetDatabaseName(file);
    q->SetSQL(sql);
    return q;
}

enum class Form { Joined, Merge, Query };

// Lays out the same columns and a total per order for each form, so that the timings compare like
// with like. Joined returns early; Merge and Query share the rest and differ only in the SQL of
// Lines and the link of the sub-detail band.
void Build(TBxReport& report, Form form, const QString& file)
{
    report.SetAnimatedStatus(false);
    report.PrinterSetting()->SetPaperSize(psA4);
    TBxrBand* detail = report.FindBand(btDetail);
    detail->SetHeight(16);
    if (form == Form::Joined) {
        // Sorting by o.id keeps the lines of an order next to each other. The group below is keyed
        // on that value, so unsorted rows would break one order into several groups.
        report.SetDataSet(Query(report, QStringLiteral("Lines"), file,
                                QStringLiteral("SELECT o.id, o.customer, o.order_date, l.product, l.quantity, "
                                               "l.unit_price FROM order_lines l JOIN orders o ON o.id = l.order_id "
                                               "ORDER BY o.id, l.line_no")));
        const auto group = report.AddGroup(QStringLiteral("Lines.id"));
        group.Header->SetHeight(16);
        Text(group.Header, QStringLiteral("Lines.id"), 0);
        Text(group.Header, QStringLiteral("Lines.customer"), 160);
        Text(group.Header, QStringLiteral("Lines.order_date"), 320);
        Text(detail, QStringLiteral("Lines.product"), 0);
        Text(detail, QStringLiteral("Lines.quantity"), 160);
        Text(detail, QStringLiteral("Lines.quantity * Lines.unit_price"), 320);
        group.Footer->SetHeight(16);
        TBxrExpression* total = Text(group.Footer, QStringLiteral("Lines.quantity * Lines.unit_price"), 320, ctSum);
        // Restarts the sum when the Lines.id group ends; otherwise each footer would also carry
        // the amounts of the orders before it.
        total->Calculation()->SetResetType(rtEndGroup);
        total->Calculation()->SetResetGroup(QStringLiteral("Lines.id"));
        return;
    }
    // Orders drives the detail band, one row per order. The sort by id matches the sort of Lines
    // by order_id, which the merge form needs to walk both side by side.
    report.SetDataSet(Query(report, QStringLiteral("Orders"), file,
                            QStringLiteral("SELECT id, customer, order_date FROM orders ORDER BY id")));
    Query(report, QStringLiteral("Lines"), file,
          form == Form::Merge ? QStringLiteral("SELECT order_id, product, quantity, unit_price FROM order_lines "
                                               "ORDER BY order_id, line_no")
                              : QStringLiteral("SELECT order_id, product, quantity, unit_price FROM order_lines "
                                               "WHERE order_id = :Orders.id ORDER BY line_no"));
    Text(detail, QStringLiteral("Orders.id"), 0);
    Text(detail, QStringLiteral("Orders.customer"), 160);
    Text(detail, QStringLiteral("Orders.order_date"), 320);
    // Only Merge passes a link condition, since its Lines query returns the rows of all orders. In
    // the Query form the WHERE clause has already limited the rows to the current order.
    TBxrBand* sub = report.AddSubDetailBand(btSubDetail, QStringLiteral("Lines"),
                                            form == Form::Merge ? QStringLiteral("order_id = Orders.id") : QString());
    sub->SetHeight(16);
    Text(sub, QStringLiteral("Lines.product"), 0);
    Text(sub, QStringLiteral("Lines.quantity"), 160);
    Text(sub, QStringLiteral("Lines.quantity * Lines.unit_price"), 320);
    TBxrBand* footer = report.AddSubDetailBand(btSubDetailFooter, QStringLiteral("Lines"));
    footer->SetHeight(16);
    Text(footer, QStringLiteral("Lines.quantity * Lines.unit_price"), 320, ctSum);
}

// The best time starts at a huge value, so the first run always replaces it.
struct Timing {
    double best = 1e30;
    int pages = 0;
};

// Builds a fresh report for each run, so no open query or finished page carries over to the next.
// Keeps the shortest time, and the page count of the last run.
Timing Measure(Form form, const QString& file, int runs)
{
    Timing t;
    for (int r = 0; r < runs; ++r) {
        TComponent owner;
        // Never deleted here: the report belongs to the local owner, which destroys it at the end
        // of each pass.
        auto* report = new TBxReport(&owner);
        Build(*report, form, file);
        // Started after Build, so that laying out the bands is left out and only Prepare is
        // measured.
        QElapsedTimer timer;
        timer.start();
        report->Prepare();
        t.best = std::min(t.best, timer.nsecsElapsed() / 1e9);
        t.pages = report->GetNumPages();
    }
    return t;
}

}   // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Selects the PDF printer by name, so all three forms are prepared for the same device
    // whatever printers the machine has.
    Printer()->SetPrinterIndex(int(Printer()->Printers().indexOf(TPrinter::PdfPrinterName())));
    // atoi gives 0 for text that is not a number, and the lower limit turns that into 1. This
    // keeps lines from being a zero divisor in MakeDatabase and makes Measure run at least once.
    const int orders = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int lines = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    // The directory and the database in it are removed when this object goes out of scope, so it
    // must outlive all the Measure calls.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("invoice.db"));
    if (!MakeDatabase(file, orders, lines)) {
        std::fprintf(stderr, "bench_subdetail: cannot make the database\n");
        return 1;
    }
    // The joined time is the base of both ratios printed below: 0.5 s joined and 0.6 s merged show
    // as 1.20x, so a figure above 1 means slower than the joined query.
    const Timing joined = Measure(Form::Joined, file, runs);
    const Timing merge = Measure(Form::Merge, file, runs);
    const Timing query = Measure(Form::Query, file, runs);
    std::printf("orders: %d\nlines: %d\nruns: %d (fastest shown)\n", orders, lines, runs);
    std::printf("joined query:         %.3f s, %d pages\n", joined.best, joined.pages);
    std::printf("merge walk:           %.3f s, %d pages (%.2fx the joined query)\n", merge.best, merge.pages,
                merge.best / joined.best);
    std::printf("query per master:     %.3f s, %d pages (%.2fx the joined query)\n", query.best, query.pages,
                query.best / joined.best);
    std::fflush(stdout);
    return 0;
}

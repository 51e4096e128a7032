// Sub-reports: an inner report printed per outer record with parameters from that record, its
// data found beside its own file, its totals per outer record, its bands flowing on the outer
// pages; loops and missing files refused by name; both kept in the report files.
#include "ReportTestUtil.h"

#include "output/ExportFilters.h"
#include "platform/data/SqlDataSet.h"
#include "report/Controls.h"
#include "report/CrossTab.h"
#include "report/ReportCheck.h"
#include "report/SubReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// The sample database in the build tree. Tests compare against it directly through ordersOf, while
// the inner reports read copies of it placed in each test's temporary folder.
const QString sampleDb = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");

// Creates missing folders and replaces whatever the file held, so a test can rewrite the inner
// report between two runs. The return type must stay void because ASSERT_TRUE returns from the
// function it stands in; a failure here therefore ends only this helper, and the calling test goes
// on.
void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The orders of one customer (the parameter Customer) from a database named relative to the
// report's own file, with a page header and footer of its own that must not print inside
// another report, and a count and a sum in its summary.
QString innerReport(const QString& database, const QString& extra = QString())
{
    // %1 is the database name and %2 further bands. The second marker follows the last band's
    // "end" on the same line, so extra has to begin with a line break. Both are filled by one arg
    // call, which does not look for markers again inside the inserted text.
    return QStringLiteral(R"(object Inner: TBxReport
  DataSet = Orders
  object Orders: TSqlQuery
    DatabaseName = '%1'
    SQL = 'SELECT id, round(freight, 2) AS freight FROM orders WHERE customer_id = :Customer ORDER BY id'
  end
  object Customer: TBxrParameter
    ParamType = ptInteger
  end
  object TBxrBand
    Height = 20
    BandType = btPageHeader
    NewPage = True
    object TBxrLabel
      Left = 0
      Top = 0
      Width = 200
      Height = 18
      DisplayName = 'INNER PAGE HEADER'
    end
  end
  object TBxrBand
    Height = 18
    BandType = btDetail
    object TBxrExpression
      Left = 0
      Top = 0
      Width = 200
      Height = 18
      DisplayName = '''order '' + STR(Orders.id)'
      Expression = '''order '' + STR(Orders.id)'
    end
  end
  object TBxrBand
    Height = 18
    BandType = btReportSummary
    object TBxrExpression
      Left = 0
      Top = 0
      Width = 100
      Height = 18
      DisplayName = 'Orders.id'
      Calculation.CalcType = ctCount
    end
    object TBxrExpression
      Left = 200
      Top = 0
      Width = 100
      Height = 18
      DisplayName = 'Orders.freight'
      Format = '@N @ND2 '
      Calculation.CalcType = ctSum
    end
  end
  object TBxrBand
    Height = 20
    BandType = btPageFooter
    NewPage = True
    object TBxrLabel
      Left = 0
      Top = 0
      Width = 200
      Height = 18
      DisplayName = 'INNER PAGE FOOTER'
    end
  end%2
end
)")
        .arg(database, extra);
}

// Customers (id, name) in memory; the detail band prints the name and, below it, the
// sub-report. The report's file (never written) places it in dir.
struct Outer {
    // Declared before owner and so destroyed after it: the folder is removed only once the owner
    // is gone.
    QTemporaryDir dir;
    TComponent owner;
    TMemDataSet* customers = new TMemDataSet(&owner);
    TBxReport* report = new TBxReport(&owner);
    TBxrSubReport* sub = nullptr;

    // Builds a page header, a page footer and a detail band holding two elements. Each row becomes
    // one outer record. The inner report file is not written here, so a test that prints from it
    // calls WriteInner first.
    explicit Outer(const QList<QPair<int, QString>>& rows)
    {
        customers->SetName(QStringLiteral("Customers"));
        customers->AddFieldDef(QStringLiteral("id"), ftInteger);
        customers->AddFieldDef(QStringLiteral("name"), ftString, 40);
        for (const auto& [id, name] : rows) customers->AppendRecord({Variant(id), Variant(name)});
        customers->Open();
        report->SetName(QStringLiteral("Outer"));
        report->SetAnimatedStatus(false);
        report->SetDataSet(customers);
        report->SetFileName(dir.filePath(QStringLiteral("outer.bxr")));
        // The page header, page footer and detail bands are looked up, not added, because a new
        // report already has them. Title and summary bands are added with AddBand where a test
        // needs them.
        TBxrBand* header = report->GetBand(report->GetIndexBand(btPageHeader));
        header->SetHeight(20);
        header->SetNewPage(true);   // on the first page too
        auto* title = header->AddElement<TBxrLabel>();
        title->SetDisplayName(QStringLiteral("OUTER HEADER"));
        title->SetBounds(0, 0, 200, 18);
        TBxrBand* footer = report->GetBand(report->GetIndexBand(btPageFooter));
        footer->SetHeight(20);
        auto* pageNo = footer->AddElement<TBxrExpression>();
        // The display name itself carries the expression, with the literal text in single quotes,
        // so the page number is worked out while printing.
        pageNo->SetDisplayName(QStringLiteral("'outer page ' + STR(PageNo)"));
        pageNo->SetBounds(0, 0, 200, 18);
        TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
        detail->SetHeight(40);
        auto* name = detail->AddElement<TBxrExpression>();
        name->SetDisplayName(QStringLiteral("'customer ' + Customers.name"));
        name->SetBounds(0, 0, 300, 18);
        // Added after the name, which makes it element 1 of the detail band. The tests that reload
        // a saved report fetch it by that index, so an element inserted before it would break
        // them.
        sub = detail->AddElement<TBxrSubReport>();
        sub->SetName(QStringLiteral("Orders"));
        sub->SetDisplayName(QStringLiteral("Orders"));
        // Starts at 20, below the name that ends at 18, and fits in the band height of 40.
        sub->SetBounds(20, 20, 400, 18);
        // Relative to the folder of the report's own file name set above, hence inside dir.
        sub->SetFileName(QStringLiteral("inner/orders.txt"));
        // Left of the equals sign stands the parameter the inner report declares, right of it an
        // expression over the outer data. For the row (5, Ebro) the inner query runs with Customer
        // = 5.
        sub->Parameters()->Add(QStringLiteral("Customer=Customers.id"));
    }
    // The inner report's database lies beside it, not beside the outer report nor in the
    // working folder.
    void WriteInner(const QString& extra = QString())
    {
        QDir(dir.path()).mkpath(QStringLiteral("inner"));
        // QFile::copy does not overwrite, so calling this again in the same folder keeps the
        // database and rewrites only the report text.
        QFile::copy(sampleDb, dir.filePath(QStringLiteral("inner/sales.db")));
        writeFile(dir.filePath(QStringLiteral("inner/orders.txt")), innerReport(QStringLiteral("sales.db"), extra));
    }
    // The text export of the prepared report, its lines trimmed, blank ones left out.
    QStringList Text()
    {
        // Prepares on every call, so a test can call Text twice to compare a second run with the
        // first. It must come before the export, whose page range is built from the number of
        // pages.
        report->Prepare();
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        ExportTo(report, file, false, {QStringLiteral("1-%1").arg(report->GetNumPages())},
                 &TBxrExportToText::staticMetaObject);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
            // simplified() also shrinks runs of spaces inside a line to one. The count and the sum
            // of the inner summary, printed in separate columns, thus become "count total" with a
            // single space, the form the expected lists use.
            if (!line.trimmed().isEmpty()) lines << line.simplified();
        }
        return lines;
    }
};

// Orders and freight totals of the sample customers 1 and 5, from the database itself.
QPair<QStringList, QString> ordersOf(int customer)
{
    // The expected values come from a query of their own, not from the report engine. Freight is
    // rounded per order before it is summed, as in the inner report's query, so both totals agree
    // to the cent. The total repeats in every row; without orders the list and the total both stay
    // empty.
    TSqlQuery q;
    q.SetDatabaseName(sampleDb);
    // The single arg call fills both %1 markers. The '%.2f' is no numbered marker and reaches the
    // database unchanged.
    q.SetSQL(QStringLiteral("SELECT id, (SELECT printf('%.2f', sum(round(freight, 2))) FROM orders WHERE customer_id "
                            "= %1) FROM orders WHERE customer_id = %1 ORDER BY id")
                 .arg(customer));
    q.Open();
    QStringList ids;
    QString total;
    for (q.First(); !q.Eof(); q.Next()) {
        ids << QStringLiteral("order %1").arg(q.Fields().at(0)->AsInteger());
        total = q.Fields().at(1)->AsString();
    }
    return {ids, total};
}

}   // namespace

// The whole text is compared line by line, which also proves that the inner page header and footer
// are absent and that everything fits on one outer page.
TEST(SubReport, PrintsTheInnerReportForEachOuterRecordWithItsParametersAndTotals)
{
    // Customer 99 has no orders and stands between two that do, so a count or sum carried over
    // from Alpine would show up in its summary instead of "0 0.00".
    Outer o({{1, QStringLiteral("Alpine")}, {99, QStringLiteral("Nobody")}, {5, QStringLiteral("Ebro")}});
    o.WriteInner();
    const QStringList text = o.Text();
    const auto [alpine, alpineTotal] = ordersOf(1);
    const auto [ebro, ebroTotal] = ordersOf(5);
    ASSERT_FALSE(alpine.isEmpty());
    ASSERT_FALSE(ebro.isEmpty());

    // The outer header prints once, then each customer's name, that customer's orders and their
    // summary.
    QStringList expected{QStringLiteral("OUTER HEADER"), QStringLiteral("customer Alpine")};
    expected << alpine << QStringLiteral("%1 %2").arg(alpine.size()).arg(alpineTotal);
    // A customer without orders still gets the inner report's summary, of nothing.
    expected << QStringLiteral("customer Nobody") << QStringLiteral("0 0.00");
    expected << QStringLiteral("customer Ebro") << ebro << QStringLiteral("%1 %2").arg(ebro.size()).arg(ebroTotal);
    expected << QStringLiteral("outer page 1");
    EXPECT_EQ(text.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(o.report->EvaluationErrors().isEmpty());

    // Printed again, the same (the inner report is read once and its query re-bound).
    EXPECT_EQ(o.Text().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// Prints the same orders looked up by customer name, once with a real name and once with a text
// that would change the query if it were pasted into it.
TEST(SubReport, ABoundValueIsAValueNeverPartOfTheStatement)
{
    // The customer's name as a text parameter: a quote in it is a character, not SQL.
    Outer o({{1, QStringLiteral("Alpine Outfitters")}, {2, QStringLiteral("x' OR '1'='1")}});
    // Called for the database copy; the report text it writes is replaced below.
    o.WriteInner();
    QString inner = innerReport(QStringLiteral("sales.db"));
    // The parameter now selects the customer by name. Were the second name inserted as SQL, its OR
    // '1'='1' would be true for every customer and orders could be found; bound as a value it
    // matches none.
    inner.replace(QStringLiteral("WHERE customer_id = :Customer"),
                  QStringLiteral("WHERE customer_id = (SELECT id FROM customers WHERE name = :Customer)"));
    // Drops the integer type from the parameter's declaration, since it now receives text.
    inner.replace(QStringLiteral("    ParamType = ptInteger\n"), QString());
    writeFile(o.dir.filePath(QStringLiteral("inner/orders.txt")), inner);
    // SetText replaces the binding to Customers.id that the constructor added; Add would leave
    // both in the list.
    o.sub->Parameters()->SetText(QStringLiteral("Customer=Customers.name"));
    const QStringList text = o.Text();
    const int second = int(text.indexOf(QStringLiteral("customer x' OR '1'='1")));
    ASSERT_GT(second, 0) << text.join('|').toStdString();
    // mid returns at most one line and an empty list past the end, so a missing summary fails the
    // comparison instead of reading out of range. The line right after the name must already be
    // the summary, with no order between them.
    EXPECT_EQ(text.mid(second + 1, 1), QStringList{QStringLiteral("0 0.00")}) << text.join('|').toStdString();
    // The ordinary name has to find its orders, otherwise the empty result for the second one
    // would prove nothing.
    EXPECT_TRUE(text.mid(0, second).contains(ordersOf(1).first.first()));
}

// Looks at the prepared pages one by one, not at the exported text, to see what begins and ends
// each page.
TEST(SubReport, ItsBandsFlowOnTheOuterPagesUnderTheOuterHeaderAndFooter)
{
    QList<QPair<int, QString>> rows;
    // Customers 1 to 12 together own all 150 orders of the sample, which the count below relies
    // on.
    for (int id = 1; id <= 12; ++id) rows.append({id, QStringLiteral("C%1").arg(id)});
    Outer o(rows);
    o.WriteInner();
    o.report->Prepare();
    const QList<QStringList> pages = PageTexts(o.report);
    // The order lines alone take 150 * 18 = 2700 pixels, so page breaks must fall inside the inner
    // reports.
    ASSERT_GT(pages.size(), 2) << "150 orders of 18 pixels do not fit on two pages";
    int orders = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList& page = pages[i];
        // With fewer than two texts, first and last could be the same element or not exist.
        ASSERT_GE(page.size(), 2);
        EXPECT_EQ(page.first(), QStringLiteral("OUTER HEADER")) << "page " << i + 1;
        EXPECT_EQ(page.last(), QStringLiteral("outer page %1").arg(i + 1));
        EXPECT_FALSE(page.contains(QStringLiteral("INNER PAGE HEADER")));
        EXPECT_FALSE(page.contains(QStringLiteral("INNER PAGE FOOTER")));
        for (const QString& t : page) orders += t.startsWith(QStringLiteral("order ")) ? 1 : 0;
    }
    // A band dropped at a page break would make this smaller, one printed on both pages larger.
    EXPECT_EQ(orders, 150) << "every order of the sample, once";
    // The rows stay in order across the page breaks, each below the last.
    QStringList all;
    for (const QStringList& page : pages) all += page;
    EXPECT_LT(all.indexOf(QStringLiteral("customer C1")), all.indexOf(ordersOf(1).first.first()));
    EXPECT_LT(all.indexOf(ordersOf(1).first.last()), all.indexOf(QStringLiteral("customer C2")));
}

// Covers bands that print once, outside the run of outer records: first with short inner reports
// on one page, then with long ones over several.
TEST(SubReport, InTheTitleAndTheSummaryItPrintsAtTheStartAndTheEnd)
{
    Outer o({{1, QStringLiteral("Alpine")}, {5, QStringLiteral("Ebro")}});
    o.WriteInner();
    // Takes the sub-report out of the detail band, so the orders can come only from the title and
    // the summary. o.sub must not be used in this test afterwards.
    delete o.sub;
    // Gives a band a caption and, 20 below it, a sub-report for a fixed customer.
    const auto place = [&](TBxrBand* band, const QString& caption, const QString& customer) {
        band->SetHeight(40);
        auto* label = band->AddElement<TBxrLabel>();
        label->SetDisplayName(caption);
        label->SetBounds(0, 0, 200, 18);
        auto* sub = band->AddElement<TBxrSubReport>();
        // The caption's first letter keeps the names apart: TOrders and SOrders.
        sub->SetName(caption.at(0) + QStringLiteral("Orders"));
        sub->SetBounds(20, 20, 400, 18);
        sub->SetFileName(QStringLiteral("inner/orders.txt"));
        // The right side of the binding is an expression, so a plain number works and needs no
        // current outer record.
        sub->Parameters()->Add(QStringLiteral("Customer=") + customer);
        return sub;
    };
    place(o.report->AddBand(btReportTitle), QStringLiteral("TITLE"), QStringLiteral("1"));
    place(o.report->AddBand(btReportSummary), QStringLiteral("SUMMARY"), QStringLiteral("5"));
    const auto [alpine, alpineTotal] = ordersOf(1);
    const auto [ebro, ebroTotal] = ordersOf(5);
    // The page header prints after the title on the first page: the title's report below both.
    QStringList expected{QStringLiteral("TITLE"), QStringLiteral("OUTER HEADER")};
    expected << alpine << QStringLiteral("%1 %2").arg(alpine.size()).arg(alpineTotal);
    expected << QStringLiteral("customer Alpine") << QStringLiteral("customer Ebro") << QStringLiteral("SUMMARY");
    expected << ebro << QStringLiteral("%1 %2").arg(ebro.size()).arg(ebroTotal) << QStringLiteral("outer page 1");
    EXPECT_EQ(o.Text().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(o.report->EvaluationErrors().isEmpty());
    // The check may report other things; only the claim that these sub-reports print nothing would
    // be wrong here.
    for (const TReportProblem& p : CheckReport(o.report, &o.report->DataSources()))
        EXPECT_FALSE(p.Text().contains(QStringLiteral("prints nothing"))) << p.Text().toStdString();

    // A title's report longer than a page flows over the pages under the outer header and
    // footer; the outer records follow it.
    writeFile(o.dir.filePath(QStringLiteral("inner/orders.txt")),
              innerReport(QStringLiteral("sales.db")).replace(QStringLiteral("customer_id = :Customer"),
                                                              QStringLiteral("customer_id >= :Customer")));
    // The same report object must pick up the rewritten inner file. The title now lists the orders
    // of customers 1 and up, the summary those of 5 and up; with the earlier contents everything
    // would still fit on one page.
    o.report->Prepare();
    const QList<QStringList> pages = PageTexts(o.report);
    ASSERT_GT(pages.size(), 2);
    QStringList all;
    for (int i = 0; i < pages.size(); ++i) {
        // On the first page the title's caption comes before the outer header, which is therefore
        // at index 1; on later pages it is at index 0. value() yields an empty string if the page
        // is too short.
        EXPECT_EQ(pages[i].value(i == 0 ? 1 : 0), QStringLiteral("OUTER HEADER")) << "page " << i + 1;
        EXPECT_EQ(pages[i].last(), QStringLiteral("outer page %1").arg(i + 1));
        all += pages[i];
    }
    // Order 150 matches both conditions, customer_id >= 1 and customer_id >= 5, so it appears once
    // per sub-report.
    EXPECT_EQ(all.count(QStringLiteral("order 150")), 2) << "the title's report and the summary's each end with it";
    EXPECT_EQ(all.count(QStringLiteral("OUTER HEADER")), pages.size());
    EXPECT_LT(all.indexOf(QStringLiteral("order 150")), all.indexOf(QStringLiteral("customer Alpine")));
    EXPECT_LT(all.indexOf(QStringLiteral("customer Ebro")), all.indexOf(QStringLiteral("SUMMARY")));
}

// The sub-report is designed just under the cross tab, so its printed position has to follow the
// table's real height and not the designed one.
TEST(SubReport, BelowACrossTabThatGrowsItStartsAfterTheTable)
{
    Outer o({{1, QStringLiteral("Alpine")}, {5, QStringLiteral("Ebro")}});
    o.WriteInner();
    TBxrBand* detail = o.sub->Band();
    // The table is designed from 20 to 44 and the sub-report starts at 46, which leaves a gap of 2
    // pixels. Any growth of the table would make them overlap if the sub-report kept its place.
    detail->SetHeight(70);
    o.sub->SetTop(46);
    // Designed 24 high, the table of both customers takes four rows or more.
    auto* table = detail->AddElement<TBxrCrossTab>();
    table->SetBounds(0, 20, 300, 24);
    table->RowFields()->Add(QStringLiteral("Customers.name"), QStringLiteral("Who"));
    table->Values()->Add(QStringLiteral("Customers.id"), ctCount);
    o.report->Prepare();
    const QList<QPair<QString, QPoint>> placed = PlacedTexts(o.report->Pages().first());
    // Position of the lowest "Total" of the latest table, or -1 while none has been seen. The
    // table prints once per customer, so the value has to start afresh for each.
    int tableEnd = -1;
    bool seenOrder = false;
    for (const auto& [text, at] : placed) {
        if (text == QStringLiteral("Who")) tableEnd = -1;   // a new table: its end is still to come
        if (text == QStringLiteral("Total")) tableEnd = std::max(tableEnd, at.y());
        // Orders are compared only once a table's total is known.
        if (text.startsWith(QStringLiteral("order ")) && tableEnd >= 0) {
            EXPECT_GT(at.y(), tableEnd) << text.toStdString() << " printed over the table";
            seenOrder = true;
        }
    }
    // Without this the test would pass when no order was compared at all.
    EXPECT_TRUE(seenOrder);
}

// The inner report prints PageNo in a title band of its own. A page count kept by the inner report
// would give 1 for both customers.
TEST(SubReport, PageNumbersInsideAreTheOuterOnes)
{
    Outer o({{5, QStringLiteral("Ebro")}, {1, QStringLiteral("Alpine")}});
    o.WriteInner(QStringLiteral(R"(
  object TBxrBand
    Height = 18
    BandType = btReportTitle
    object TBxrExpression
      Left = 0
      Top = 0
      Width = 200
      Height = 18
      DisplayName = '''inner on page '' + STR(PageNo)'
      Expression = '''inner on page '' + STR(PageNo)'
    end
  end)"));
    // Each customer on a page of its own: the detail band is taller than half the page.
    o.report->GetBand(o.report->GetIndexBand(btDetail))->SetHeight(600);
    // The second customer starts on outer page 2, and its inner title has to say so.
    const QStringList text = o.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("inner on page 1"))) << text.join('|').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("inner on page 2"))) << text.join('|').toStdString();
}

// The outer report prints orders.txt, which prints lines.txt. Both lie in the inner folder and
// name files and database relative to it, so a path resolved from the outer report's folder would
// not be found.
TEST(SubReport, NestedThreeDeepEachFindsItsFileBesideTheReportItStandsIn)
{
    Outer o({{1, QStringLiteral("Alpine")}});
    // The orders report prints, under each order, the lines report that lies beside it.
    o.WriteInner();
    QString orders = innerReport(QStringLiteral("sales.db"));
    // Adds the sub-report to the detail band right after the order's text. Its file is named
    // 'lines' without an extension, yet has to find lines.txt, and OrderNo is bound to the record
    // of the orders report, not of the outermost one.
    orders.replace(QStringLiteral("      DisplayName = '''order '' + STR(Orders.id)'\n"
                                  "      Expression = '''order '' + STR(Orders.id)'\n    end\n"),
                   QStringLiteral("      DisplayName = '''order '' + STR(Orders.id)'\n"
                                  "      Expression = '''order '' + STR(Orders.id)'\n    end\n"
                                  "    object Lines: TBxrSubReport\n      Left = 10\n      Top = 18\n"
                                  "      Width = 300\n      Height = 1\n      DisplayName = 'Lines'\n"
                                  "      FileName = 'lines'\n      Parameters.Strings = (\n"
                                  "        'OrderNo=Orders.id')\n    end\n"));
    // replace() changes nothing when its pattern does not match, so a change to the text in
    // innerReport would otherwise go unnoticed here.
    ASSERT_TRUE(orders.contains(QStringLiteral("TBxrSubReport")));
    writeFile(o.dir.filePath(QStringLiteral("inner/orders.txt")), orders);
    writeFile(o.dir.filePath(QStringLiteral("inner/lines.txt")), QStringLiteral(R"(object Lines: TBxReport
  DataSet = L
  object L: TSqlQuery
    DatabaseName = 'sales.db'
    SQL = 'SELECT line_no FROM order_lines WHERE order_id = :OrderNo ORDER BY line_no'
  end
  object OrderNo: TBxrParameter
    ParamType = ptInteger
  end
  object TBxrBand
    Height = 16
    BandType = btDetail
    object TBxrExpression
      Left = 0
      Top = 0
      Width = 200
      Height = 16
      DisplayName = '''line '' + STR(L.line_no)'
    end
  end
end
)"));
    // Reads orders and their lines in one joined query, in the order in which the nested reports
    // print them.
    TSqlQuery q;
    q.SetDatabaseName(sampleDb);
    q.SetSQL(QStringLiteral("SELECT o.id, l.line_no FROM orders o JOIN order_lines l ON l.order_id = o.id "
                            "WHERE o.customer_id = 1 ORDER BY o.id, l.line_no"));
    q.Open();
    QStringList expected{QStringLiteral("OUTER HEADER"), QStringLiteral("customer Alpine")};
    int last = -1;
    for (q.First(); !q.Eof(); q.Next()) {
        const int order = q.Fields().at(0)->AsInteger();
        // The joined rows repeat the order id for each of its lines; the order's own text is
        // expected only when the id changes.
        if (order != last) expected << QStringLiteral("order %1").arg(order);
        last = order;
        expected << QStringLiteral("line %1").arg(q.Fields().at(1)->AsInteger());
    }
    // The summary belongs to the orders report and counts its 9 orders, not the lines printed
    // beneath them.
    expected << QStringLiteral("9 %1").arg(ordersOf(1).second) << QStringLiteral("outer page 1");
    EXPECT_EQ(o.Text().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// Each case spoils a working report in one way. Both printing and checking must then report it.
TEST(SubReport, FailuresNameTheElementAndTheFile)
{
    struct Case {
        const char* what;
        // Changes the fresh report after its inner files have been written, so a case may
        // overwrite or redirect them.
        std::function<void(Outer&)> arrange;
        QStringList expected;   // parts of the message
    };
    const QList<Case> cases = {
        {"a missing file",
         [](Outer& o) { o.sub->SetFileName(QStringLiteral("inner/none.bxr")); },
         {QStringLiteral("sub-report 'Orders' (band 'Detail')"), QStringLiteral("inner/none.bxr"),
          QStringLiteral("does not exist")}},
        {"a parameter the inner report does not declare",
         [](Outer& o) { o.sub->Parameters()->Add(QStringLiteral("Client=Customers.name")); },
         {QStringLiteral("sub-report 'Orders'"), QStringLiteral("'Client'"), QStringLiteral("declares Customer")}},
        {"a binding that is no binding",
         [](Outer& o) { o.sub->Parameters()->Add(QStringLiteral("Customers.id")); },
         {QStringLiteral("sub-report 'Orders'"), QStringLiteral("Name=Expression")}},
        {"a report that prints itself",
         [](Outer& o) {
             o.report->SaveReport(o.dir.filePath(QStringLiteral("outer.bxr")));
             o.sub->SetFileName(QStringLiteral("outer.bxr"));
         },
         {QStringLiteral("prints itself again"), QStringLiteral("outer.bxr -> outer.bxr")}},
        {"a loop through another report",
         [](Outer& o) {
             // The chain runs through two files: '../outer.bxr' is resolved from the inner folder
             // and leads back to the saved outer report.
             o.report->SaveReport(o.dir.filePath(QStringLiteral("outer.bxr")));
             // The inner report prints the outer one in its summary.
             writeFile(o.dir.filePath(QStringLiteral("inner/orders.txt")),
                       innerReport(QStringLiteral("sales.db"), QStringLiteral(R"(
  object TBxrBand
    Height = 18
    BandType = btReportTitle
    object Back: TBxrSubReport
      Left = 0
      Top = 0
      Width = 200
      Height = 18
      DisplayName = 'Back'
      FileName = '../outer.bxr'
    end
  end)")));
         },
         {QStringLiteral("sub-report 'Back'"), QStringLiteral("outer.bxr -> orders.txt -> outer.bxr")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outer o({{1, QStringLiteral("Alpine")}});
        o.WriteInner();
        c.arrange(o);
        // Stays empty if Prepare throws nothing, and then every expected part is reported as not
        // found.
        QString message;
        try {
            o.report->Prepare();
        } catch (const EBxPrintError& e) {
            message = e.message();
        }
        for (const QString& part : c.expected) EXPECT_TRUE(message.contains(part)) << message.toStdString();
        // bxr check finds the same before anything is printed.
        const QList<TReportProblem> problems = CheckReport(o.report, nullptr);
        bool found = false;
        // Only errors count, not milder problems. The element is the outer report's own sub-report
        // even where the message names 'Back', as in the loop through another report.
        for (const TReportProblem& p : problems) found = found || (p.Error && p.Element == QStringLiteral("Orders"));
        EXPECT_TRUE(found) << "check finds it";
    }
}

// Runs four combinations: inner report from a file or embedded, each saved in binary and in text
// form, then loaded and printed again.
TEST(SubReport, KeptInTheReportFileInBothFormsFromAFileOrEmbedded)
{
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "from a file");
        Outer o({{1, QStringLiteral("Alpine")}, {5, QStringLiteral("Ebro")}});
        o.WriteInner();
        if (embedded) {
            // Kept inside, its database is found beside the outer report's file.
            QFile::copy(sampleDb, o.dir.filePath(QStringLiteral("sales.db")));
            o.sub->EmbeddedReport()->SetText(innerReport(QStringLiteral("sales.db")));
            o.sub->SetFileName(QString());
            // With the file gone and its name cleared, the orders can come only from the embedded
            // text.
            QFile::remove(o.dir.filePath(QStringLiteral("inner/orders.txt")));
        }
        const QStringList before = o.Text();
        ASSERT_TRUE(before.contains(ordersOf(5).first.first())) << before.join('|').toStdString();
        const QString binary = o.dir.filePath(QStringLiteral("saved.bxr"));
        o.report->SaveReport(binary);
        // The text form is derived from the binary file just saved, so both describe the same
        // report.
        writeFile(o.dir.filePath(QStringLiteral("saved.txt")), TBxrSubReport::ReportFileText(binary));
        for (const char* name : {"saved.bxr", "saved.txt"}) {
            SCOPED_TRACE(name);
            const QString file = o.dir.filePath(QLatin1String(name));
            TComponent owner;
            auto* copy = new TBxReport(&owner);
            copy->LoadReport(file);
            copy->SetAnimatedStatus(false);
            // The customers exist only in memory, so the loaded copy has to be given them before
            // it can print.
            copy->SetDataSet(o.customers);
            // Element 1 is the sub-report, after the name. value() and the cast give null if it is
            // missing or of another type, which the assertion below catches.
            auto* again =
                qobject_cast<TBxrSubReport*>(copy->GetBand(copy->GetIndexBand(btDetail))->Elements().value(1));
            ASSERT_TRUE(again);
            EXPECT_EQ(again->FileName(), o.sub->FileName());
            EXPECT_EQ(again->Parameters()->List(), QStringList{QStringLiteral("Customer=Customers.id")});
            EXPECT_EQ(again->IsEmbedded(), embedded);
            copy->Prepare();
            // Compared with the pages o.report still holds from the Text() call above.
            EXPECT_EQ(Flat(PageTexts(copy)), Flat(PageTexts(o.report)));
        }
    }
}

// Relative paths are stored from the report's own folder, so saving elsewhere has to rewrite them
// or the copy would look in the wrong place.
TEST(SubReport, SaveAsInAnotherFolderKeepsFindingTheInnerReportAndItsData)
{
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "from a file");
        Outer o({{1, QStringLiteral("Alpine")}, {5, QStringLiteral("Ebro")}});
        o.WriteInner();
        // Unlike the previous test, the file name is kept beside the embedded text, so both must
        // be adjusted.
        if (embedded) {
            QFile::copy(sampleDb, o.dir.filePath(QStringLiteral("sales.db")));
            o.sub->EmbeddedReport()->SetText(innerReport(QStringLiteral("sales.db")));
        }
        o.report->SaveReport(o.dir.filePath(QStringLiteral("outer.bxr")));
        // The comma expression prepares the report first and then hands it to PageTexts.
        const QStringList before = Flat(PageTexts((o.report->Prepare(), o.report)));
        ASSERT_TRUE(before.join('|').contains(ordersOf(5).first.first())) << before.join('|').toStdString();
        // Two folders below dir, so a path that was relative to dir needs "../../" in front.
        const QString moved = o.dir.filePath(QStringLiteral("elsewhere/deeper/moved.bxr"));
        QDir().mkpath(QFileInfo(moved).absolutePath());
        o.report->SaveReport(moved);
        TComponent owner;
        auto* copy = new TBxReport(&owner);
        copy->LoadReport(moved);
        copy->SetAnimatedStatus(false);
        copy->SetDataSet(o.customers);
        auto* again = qobject_cast<TBxrSubReport*>(copy->GetBand(copy->GetIndexBand(btDetail))->Elements().value(1));
        ASSERT_TRUE(again);
        // the file stays found beside an embedded copy too, for choosing it again
        EXPECT_EQ(again->FileName(), QStringLiteral("../../inner/orders.txt"));
        // Embedded text has no file of its own and its database is found from the outer report's
        // folder, so 'sales.db' inside it must become '../../sales.db'. An inner report in its own
        // file stays where it was, beside its database.
        if (embedded) EXPECT_TRUE(again->EmbeddedReport()->Text().contains(QStringLiteral("'../../sales.db'")));
        copy->Prepare();
        // The moved copy must print just what the report printed before the move.
        EXPECT_EQ(Flat(PageTexts(copy)), before);
    }
}

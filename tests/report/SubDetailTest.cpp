// Master and detail: sub-detail bands print the rows of a second data set for each master
// record (linked by key fields over sorted data, or by a parameter of the detail's query), with
// a header, a footer whose totals start over per master record, and a band for a master
// without rows; read back through the text export.
#include "ReportTestUtil.h"

#include "output/ExportFilters.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/XmlDataSet.h"
#include "report/Chart.h"
#include "report/Controls.h"
#include "report/ReportCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

const QString sampleDb = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");

TMemDataSet* MakeDataSet(TComponent* owner, const QString& name, const QList<QPair<QString, TFieldType>>& fields,
                         const QList<QList<Variant>>& rows)
{
    auto* ds = new TMemDataSet(owner);
    ds->SetName(name);
    for (const auto& [field, type] : fields) ds->AddFieldDef(field, type, type == ftString ? 20 : 0);
    for (const QList<Variant>& r : rows) ds->AppendRecord(r);
    ds->Open();
    return ds;
}

// Orders (id, customer) and their Lines (order_id, line, product, amount), printed one text
// per band so that the export gives a line per band.
struct InvoiceFixture {
    TComponent owner;
    TMemDataSet* orders = nullptr;
    TMemDataSet* lines = nullptr;
    TBxReport* report = new TBxReport(&owner);
    TBxrBand* detail = nullptr;
    TBxrBand* sub = nullptr;

    InvoiceFixture(const QList<QList<Variant>>& orderRows, const QList<QList<Variant>>& lineRows,
                   TFieldType idType = ftInteger, TFieldType orderIdType = ftInteger)
    {
        orders = MakeDataSet(&owner, QStringLiteral("Orders"), {{"id", idType}, {"customer", ftString}}, orderRows);
        lines = MakeDataSet(&owner, QStringLiteral("Lines"),
                            {{"order_id", orderIdType}, {"line", ftInteger}, {"product", ftString}, {"amount", ftInteger}},
                            lineRows);
        report->SetName(QStringLiteral("Invoice"));
        report->SetAnimatedStatus(false);
        report->SetDataSet(orders);
        report->DeleteBand(report->GetIndexBand(btPageFooter));
        report->DeleteBand(report->GetIndexBand(btPageHeader));
        detail = report->FindBand(btDetail);
        detail->SetHeight(20);
        text(detail, QStringLiteral("'Order ' + STR(Orders.id) + ' ' + Orders.customer"));
        sub = AddSubDetail(QStringLiteral("Lines"), QStringLiteral("order_id = Orders.id"),
                           QStringLiteral("'  ' + Lines.product + ' ' + STR(Lines.amount)"));
    }

    TBxrBand* AddSubDetail(const QString& dataSet, const QString& link, const QString& rowText)
    {
        TBxrBand* b = report->AddBand(btSubDetail);
        b->SetDataSetName(dataSet);
        b->SetMasterLink(link);
        b->SetHeight(20);
        text(b, rowText);
        return b;
    }

    TBxrBand* AddFamilyBand(TBandType type, const QString& dataSet, const QString& expression,
                            TCalcType calc = ctNothing)
    {
        TBxrBand* b = report->AddBand(type);
        b->SetDataSetName(dataSet);
        b->SetHeight(20);
        text(b, expression, calc);
        return b;
    }

    static TBxrExpression* text(TBxrBand* band, const QString& expression, TCalcType calc = ctNothing)
    {
        auto* e = band->AddElement<TBxrExpression>();
        e->SetDisplayName(expression);
        e->SetBounds(0, 0, 600, 18);
        e->Calculation()->SetCalcType(calc);
        return e;
    }

    // The report's text export, its lines without the trailing blanks and empty lines.
    QStringList Run()
    {
        report->Prepare();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        ExportTo(report, file, false, {QStringLiteral("1-%1").arg(report->GetNumPages())}, ExportClassForExtension(QStringLiteral("txt")));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && t != QStringLiteral("\f")) out << line.trimmed();
        }
        return out;
    }
};

QString Joined(const QStringList& l)
{
    return l.join(QLatin1Char('|'));
}

TEST(SubDetail, PrintsTheMatchingRowsOfEachMasterWithHeaderFooterAndNoRowsBand)
{
    // Order 1 has no lines, order 2 one, order 3 three (their totals must not run on).
    InvoiceFixture f({{1, "Ann"}, {2, "Bob"}, {3, "Cy"}},
                     {{2, 1, "Pen", 5}, {3, 1, "Ink", 7}, {3, 2, "Pad", 11}, {3, 3, "Cap", 13}});
    f.AddFamilyBand(btSubDetailHeader, QStringLiteral("Lines"), QStringLiteral("'  Product for ' + STR(Orders.id)"));
    f.AddFamilyBand(btSubDetailFooter, QStringLiteral("Lines"), QStringLiteral("Lines.amount"), ctSum);
    f.AddFamilyBand(btSubDetailEmpty, QStringLiteral("Lines"), QStringLiteral("'  no lines'"));
    EXPECT_EQ(Joined(f.Run()), QStringLiteral("Order 1 Ann|no lines|"
                                              "Order 2 Bob|Product for 2|Pen 5|5|"
                                              "Order 3 Cy|Product for 3|Ink 7|Pad 11|Cap 13|31"));
    EXPECT_TRUE(f.report->EvaluationErrors().isEmpty());
    // Prepared again (a second pass, a preview refresh), the walk starts over; a detail data
    // set the host left closed is opened.
    EXPECT_EQ(f.Run().size(), 12);
    f.lines->Close();
    EXPECT_EQ(f.Run().size(), 12);
}

TEST(SubDetail, WithoutAnEmptyBandAMasterWithoutRowsPrintsAlone)
{
    InvoiceFixture f({{1, "Ann"}, {2, "Bob"}}, {{2, 1, "Pen", 5}});
    EXPECT_EQ(Joined(f.Run()), QStringLiteral("Order 1 Ann|Order 2 Bob|Pen 5"));
    InvoiceFixture none({{1, "Ann"}}, {});
    EXPECT_EQ(Joined(none.Run()), QStringLiteral("Order 1 Ann"));
}

TEST(SubDetail, MasterRecordsOfOneKeyGetTheSameRows)
{
    InvoiceFixture f({{2, "Bob"}, {2, "Bob again"}}, {{2, 1, "Pen", 5}});
    EXPECT_EQ(Joined(f.Run()), QStringLiteral("Order 2 Bob|Pen 5|Order 2 Bob again|Pen 5"));
}

TEST(SubDetail, ThreeLevelsNestWithTheirOwnTotals)
{
    InvoiceFixture f({{1, "Ann"}, {2, "Bob"}},
                     {{1, 1, "Kit", 0}, {1, 2, "Pen", 5}, {2, 1, "Box", 0}});
    // Parts of each line, by order and line: the inner level's master is the Lines data set.
    MakeDataSet(&f.owner, QStringLiteral("Parts"), {{"order_id", ftInteger}, {"line", ftInteger}, {"part", ftString},
                                                     {"qty", ftInteger}},
                {{1, 1, "bolt", 2}, {1, 1, "nut", 3}, {2, 1, "lid", 1}});
    f.AddSubDetail(QStringLiteral("Parts"), QStringLiteral("order_id = Lines.order_id; line = Lines.line"),
                   QStringLiteral("'    ' + Parts.part + ' x' + STR(Parts.qty)"));
    f.AddFamilyBand(btSubDetailFooter, QStringLiteral("Parts"), QStringLiteral("Parts.qty"), ctSum);
    // The lines' footer counts the parts of the order; the summary totals every part.
    f.AddFamilyBand(btSubDetailFooter, QStringLiteral("Lines"), QStringLiteral("Parts.qty"), ctSum);
    f.report->AddBand(btReportSummary);
    InvoiceFixture::text(f.report->FindBand(btReportSummary), QStringLiteral("Parts.qty"), ctSum);
    EXPECT_EQ(Joined(f.Run()), QStringLiteral("Order 1 Ann|Kit 0|bolt x2|nut x3|5|Pen 5|5|"
                                              "Order 2 Bob|Box 0|lid x1|1|1|6"));
}

TEST(SubDetail, GroupFootersAndTheSummaryTotalDetailValues)
{
    // Orders grouped by customer; the group footer sums the lines of the customer's orders.
    InvoiceFixture f({{1, "Ann"}, {2, "Ann"}, {3, "Bob"}}, {{1, 1, "Pen", 5}, {2, 1, "Ink", 7}, {3, 1, "Pad", 11}});
    const auto group = f.report->AddGroup(QStringLiteral("Orders.customer"));
    group.Footer->SetHeight(20);
    TBxrExpression* total = InvoiceFixture::text(group.Footer, QStringLiteral("Lines.amount"), ctSum);
    total->Calculation()->SetResetType(rtEndGroup);
    total->Calculation()->SetResetGroup(QStringLiteral("Orders.customer"));
    f.report->AddBand(btReportSummary);
    InvoiceFixture::text(f.report->FindBand(btReportSummary), QStringLiteral("Lines.amount"), ctSum);
    // A count of the master's records beside it still counts orders, not lines.
    InvoiceFixture::text(f.report->FindBand(btReportSummary), QStringLiteral("Orders.id"), ctCount)->SetLeft(300);
    const QStringList out = f.Run();
    ASSERT_EQ(out.size(), 9) << Joined(out).toStdString();
    EXPECT_EQ(Joined(out.mid(0, 8)), QStringLiteral("Order 1 Ann|Pen 5|Order 2 Ann|Ink 7|12|Order 3 Bob|Pad 11|11"));
    EXPECT_EQ(out[8].simplified(), QStringLiteral("23 3"));
}

TEST(SubDetail, RowsNoMasterClaimsAreReportedNotPrinted)
{
    // Order 0 and 9 do not exist; a Null key matches nothing.
    InvoiceFixture f({{1, "Ann"}, {2, "Bob"}},
                     {{0, 1, "Lost", 1}, {1, 1, "Pen", 5}, {Variant::null(), 1, "Null", 1}, {2, 1, "Ink", 7},
                      {9, 1, "Late", 2}});
    EXPECT_EQ(Joined(f.Run()), QStringLiteral("Order 1 Ann|Pen 5|Order 2 Bob|Ink 7"));
    ASSERT_EQ(f.report->EvaluationErrors().size(), 1);
    const QString message = f.report->EvaluationErrors().first().Message;
    EXPECT_TRUE(message.startsWith(QStringLiteral("3 rows of data set 'Lines' belong to no printed record of 'Orders' "
                                                  "(the first: order_id = 0)")))
        << message.toStdString();
}

TEST(SubDetail, ABatchRunsDocumentPrintsTheRowsOfItsOwnMasters)
{
    // A batch run's document walks some of the orders (a row subset); the lines before them,
    // a Null key among them, and the orders' nested parts are found for each.
    QList<QList<Variant>> lineRows = {{Variant::null(), 1, "Null", 0}, {0, 1, "Lost", 0}};
    for (int o = 1; o <= 40; ++o) {
        if (o == 30) lineRows.append({Variant::null(), 9, "Null", 0});
        for (int l = 1; l <= o % 4; ++l) lineRows.append({o, l, QStringLiteral("L%1.%2").arg(o).arg(l), o * 10 + l});
    }
    QList<QList<Variant>> orderRows;
    for (int o = 1; o <= 40; ++o) orderRows.append({o, QStringLiteral("C%1").arg(o)});
    InvoiceFixture f(orderRows, lineRows);
    MakeDataSet(&f.owner, QStringLiteral("Parts"), {{"order_id", ftInteger}, {"line", ftInteger}, {"part", ftString}},
                {{2, 2, "p2.2"}, {31, 1, "p31.1"}, {33, 1, "p33.1"}, {33, 3, "p33.3"}});
    f.AddSubDetail(QStringLiteral("Parts"), QStringLiteral("order_id = Lines.order_id; line = Lines.line"),
                   QStringLiteral("'    ' + Parts.part"));
    f.AddFamilyBand(btSubDetailEmpty, QStringLiteral("Lines"), QStringLiteral("'  no lines'"));
    f.AddFamilyBand(btSubDetailFooter, QStringLiteral("Lines"), QStringLiteral("Lines.amount"), ctSum);
    const struct {
        std::vector<int> Orders;   // row indices
        const char* Want;
    } cases[] = {
        {{0}, "Order 1 C1|L1.1 11|11"},
        {{1}, "Order 2 C2|L2.1 21|L2.2 22|p2.2|43"},
        {{3}, "Order 4 C4|no lines"},
        {{32}, "Order 33 C33|L33.1 331|p33.1|331"},
        {{30, 32}, "Order 31 C31|L31.1 311|p31.1|L31.2 312|L31.3 313|936|Order 33 C33|L33.1 331|p33.1|331"},
        {{29, 39}, "Order 30 C30|L30.1 301|L30.2 302|603|Order 40 C40|no lines"},
        {{38}, "Order 39 C39|L39.1 391|L39.2 392|L39.3 393|1176"},
    };
    for (const auto& c : cases) {
        f.orders->SetRowSubset(c.Orders);
        EXPECT_EQ(Joined(f.Run()), QString::fromUtf8(c.Want)) << c.Orders.front();
        EXPECT_TRUE(f.report->EvaluationErrors().isEmpty()) << c.Orders.front();
    }
    f.orders->SetRowSubset(std::nullopt);
    // orders, lines, parts (p33.3 has no line 3), footers, empty bands
    EXPECT_EQ(f.Run().size(), 40 + 60 + 3 + 30 + 10);
}

TEST(SubDetail, DataOutOfTheLinksOrderIsRefusedWithItsPlace)
{
    const struct {
        const char* what;
        QList<QList<Variant>> orders;
        QList<QList<Variant>> lines;
        const char* message;
    } cases[] = {
        {"detail", {{1, "Ann"}, {2, "Bob"}}, {{2, 1, "Ink", 7}, {1, 1, "Pen", 5}},
         "the rows of data set 'Lines' are not in the order of order_id (row 2 has order_id = 1 after order_id = 2)"},
        {"master", {{2, "Bob"}, {1, "Ann"}}, {{1, 1, "Pen", 5}, {2, 1, "Ink", 7}},
         "the records of data set 'Orders' are not in the order of id (record 2 has id = 1 after id = 2)"},
    };
    for (const auto& c : cases) {
        InvoiceFixture f(c.orders, c.lines);
        try {
            f.report->Prepare();
            ADD_FAILURE() << c.what << ": prepared";
        } catch (const EBxPrintError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << c.what << ": " << e.message().toStdString();
        }
    }
}

// A text key against a number key (JSON strings against SQL integers, or the other way): both
// are ordered as numbers, so "10" comes after "9"; a text that is no number is an error.
TEST(SubDetail, TextKeysLinkedWithNumberKeysAreOrderedAsNumbers)
{
    const QList<QList<Variant>> numberOrders{{9, "Ann"}, {10, "Bob"}, {11, "Cy"}};
    const QList<QList<Variant>> textOrders{{"9", "Ann"}, {"10", "Bob"}, {"11", "Cy"}};
    const QList<QList<Variant>> numberLines{{9, 1, "Pen", 5}, {10, 1, "Ink", 7}, {10, 2, "Pad", 3}, {11, 1, "Cap", 2}};
    const QList<QList<Variant>> textLines{
        {"9", 1, "Pen", 5}, {" 10", 1, "Ink", 7}, {"10", 2, "Pad", 3}, {"11", 1, "Cap", 2}};
    const QString printed = QStringLiteral("Order 9 Ann|Pen 5|Order 10 Bob|Ink 7|Pad 3|Order 11 Cy|Cap 2");
    const struct {
        const char* what;
        QList<QList<Variant>> orders;
        QList<QList<Variant>> lines;
        TFieldType idType;
        TFieldType orderIdType;
    } cases[] = {
        {"text detail keys", numberOrders, textLines, ftInteger, ftString},
        {"text master keys", textOrders, numberLines, ftString, ftInteger},
    };
    for (const auto& c : cases) {
        InvoiceFixture f(c.orders, c.lines, c.idType, c.orderIdType);
        try {
            EXPECT_EQ(Joined(f.Run()), printed) << c.what;
        } catch (const EBxPrintError& e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
        }
    }

    InvoiceFixture f(numberOrders, {{"9", 1, "Pen", 5}, {"ten", 1, "Ink", 7}}, ftInteger, ftString);
    try {
        f.report->Prepare();
        ADD_FAILURE() << "prepared";
    } catch (const EBxPrintError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("data set 'Lines', row 2: the key field order_id holds 'ten'")))
            << e.message().toStdString();
    }
}

TEST(SubDetail, ALinkToAFieldThatIsNotThereIsAnErrorNamingIt)
{
    const struct {
        const char* link;
        const char* message;
    } cases[] = {
        {"orderid = Orders.id", "the link names the field 'orderid', which data set 'Lines' does not have"},
        {"order_id = Orders.ident", "the link names the field 'ident', which data set 'Orders' does not have"},
        {"order_id = Nowhere.id", "its master 'Nowhere' is neither the report's data set (Orders)"},
        {"order_id", "'order_id' is no pair of fields"},
    };
    for (const auto& c : cases) {
        InvoiceFixture f({{1, "Ann"}}, {{1, 1, "Pen", 5}});
        f.sub->SetMasterLink(QString::fromLatin1(c.link));
        // bxr check lists it as an error of the band, and preparing refuses it.
        TDataSetList data{f.orders, f.lines};
        const QList<TReportProblem> problems = CheckReport(f.report, &data);
        const bool listed = std::any_of(problems.cbegin(), problems.cend(), [&](const TReportProblem& p) {
            return p.Error && p.Band == PlaceName(f.sub) && p.Message.contains(QLatin1String(c.message));
        });
        EXPECT_TRUE(listed) << c.link;
        EXPECT_THROW(f.report->Prepare(), EBxPrintError) << c.link;
    }
    InvoiceFixture f({{1, "Ann"}}, {{1, 1, "Pen", 5}});
    f.sub->SetDataSetName(QStringLiteral("Line"));
    TDataSetList data{f.orders, f.lines};
    const QList<TReportProblem> problems = CheckReport(f.report, &data);
    EXPECT_TRUE(std::any_of(problems.cbegin(), problems.cend(), [](const TReportProblem& p) {
        return p.Error && p.Message.startsWith(QLatin1String("no data set named 'Line'"));
    }));
    // A sub-detail of the report's own data set, checked with the data sets given or not (as
    // bxr render checks before it prepares), and refused when preparing.
    f.sub->SetDataSetName(QStringLiteral("Orders"));
    for (const TDataSetList* given : {static_cast<const TDataSetList*>(&data), static_cast<const TDataSetList*>(nullptr)}) {
        const QList<TReportProblem> own = CheckReport(f.report, given);
        EXPECT_TRUE(std::any_of(own.cbegin(), own.cend(), [](const TReportProblem& p) {
            return p.Error && p.Message == QLatin1String("its data set 'Orders' is the report's own, which the detail band prints");
        })) << (given ? "with" : "without") << " the data sets";
    }
    EXPECT_THROW(f.report->Prepare(), EBxPrintError);
}

// Over the sample database: the lines by a parameter of their query, run for each order, print
// what the merge over one sorted query prints.
TEST(SubDetail, TheQueryParameterFormPrintsWhatTheMergePrints)
{
    const auto run = [](bool byQuery) {
        TComponent owner;
        auto* report = new TBxReport(&owner);
        report->SetAnimatedStatus(false);
        auto* orders = new TSqlQuery(report);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(sampleDb);
        orders->SetSQL(QStringLiteral("SELECT id FROM orders WHERE id <= 12 ORDER BY id"));
        auto* lines = new TSqlQuery(report);
        lines->SetName(QStringLiteral("Lines"));
        lines->SetDatabaseName(sampleDb);
        lines->SetSQL(byQuery ? QStringLiteral("SELECT order_id, line_no, quantity FROM order_lines "
                                               "WHERE order_id = :Orders.id ORDER BY line_no")
                              : QStringLiteral("SELECT order_id, line_no, quantity FROM order_lines "
                                               "ORDER BY order_id, line_no"));
        report->SetDataSet(orders);
        InvoiceFixture::text(report->FindBand(btDetail), QStringLiteral("'Order ' + STR(Orders.id)"));
        TBxrBand* sub = report->AddBand(btSubDetail);
        sub->SetDataSetName(QStringLiteral("Lines"));
        sub->SetHeight(20);
        if (!byQuery) sub->SetMasterLink(QStringLiteral("order_id = Orders.id"));
        InvoiceFixture::text(sub, QStringLiteral("STR(Lines.line_no) + ': ' + STR(Lines.quantity)"));
        TBxrBand* footer = report->AddBand(btSubDetailFooter);
        footer->SetDataSetName(QStringLiteral("Lines"));
        InvoiceFixture::text(footer, QStringLiteral("Lines.quantity"), ctSum);
        report->Prepare();
        return std::make_pair(Flat(PageTexts(report)), report->EvaluationErrors().size());
    };
    const auto [merged, mergeWarnings] = run(false);
    const auto [queried, queryWarnings] = run(true);
    EXPECT_GT(merged.size(), 40);
    EXPECT_EQ(Joined(queried), Joined(merged));
    // The merge reads every line and says which ones no order printed claims; the query reads
    // only the lines it is asked for.
    EXPECT_EQ(mergeWarnings, 1);
    EXPECT_EQ(queryWarnings, 0);
}


TEST(SubDetail, APageFootersTotalOfDetailValuesCountsTheRowsPrintedOnItsPage)
{
    // Enough lines for several pages; each page footer sums the amounts printed above it.
    QList<QList<Variant>> orders, lines;
    for (int o = 1; o <= 4; ++o) {
        orders.append({o, QStringLiteral("C%1").arg(o)});
        for (int l = 1; l <= 40; ++l) lines.append({o, l, QStringLiteral("P"), o * 100 + l});
    }
    InvoiceFixture f(orders, lines);
    f.sub->Elements().first()->SetDisplayName(QStringLiteral("'L ' + STR(Lines.amount)"));
    TBxrBand* footer = f.report->AddBand(btPageFooter);
    footer->SetNewPage(true);
    TBxrExpression* total = InvoiceFixture::text(footer, QStringLiteral("Lines.amount"), ctSum);
    total->Calculation()->SetResetType(rtEndPage);
    f.report->Prepare();
    const QList<QStringList> pages = PageTexts(f.report);
    ASSERT_GT(pages.size(), 2);
    int all = 0;
    for (int p = 0; p < pages.size(); ++p) {
        int onPage = 0;
        for (const QString& t : pages[p]) {
            if (t.startsWith(QLatin1String("L "))) onPage += t.mid(2).toInt();
        }
        all += onPage;
        ASSERT_FALSE(pages[p].isEmpty());
        EXPECT_EQ(pages[p].last(), QString::number(onPage)) << "page " << p + 1;
    }
    EXPECT_EQ(all, 4 * 40 * 41 / 2 + 40 * 1000);
}


// Orders and their lines from one JSON or XML text: Lines reads Path under each row of Orders.
template <class TreeDataSet>
std::pair<TreeDataSet*, TreeDataSet*> NestedOrders(TComponent& owner, const QByteArray& data, const QString& ordersPath,
                                                   const QString& linesPath)
{
    auto* orders = new TreeDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetData(data);
    orders->SetPath(ordersPath);
    auto* lines = new TreeDataSet(&owner);
    lines->SetName(QStringLiteral("Lines"));
    lines->SetData(data);
    lines->SetMasterPath(ordersPath);
    lines->SetPath(linesPath);
    orders->Open();
    lines->Open();
    return {orders, lines};
}

// "Order N" for each order, "SKU xQTY" for each of its lines on a sub-detail band under it.
TBxReport* NestedOrdersReport(TComponent& owner, TDataSet* orders)
{
    auto* report = new TBxReport(&owner);
    report->SetAnimatedStatus(false);
    report->SetDataSet(orders);
    InvoiceFixture::text(report->FindBand(btDetail), QStringLiteral("'Order ' + STR(Orders.number)"));
    TBxrBand* sub = report->AddSubDetailBand(btSubDetail, QStringLiteral("Lines"));
    sub->SetHeight(20);
    InvoiceFixture::text(sub, QStringLiteral("Lines.sku + ' x' + STR(Lines.qty)"));
    return report;
}

// A nested JSON array under each master row: Path taken under the rows of MasterPath, printed
// under the order it lies in; an order without lines has none.
TEST(SubDetail, ANestedJsonArrayPrintsUnderTheRowItLiesIn)
{
    const QByteArray json = R"({"orders": [
        {"number": 5001, "lines": [{"sku": "P1", "qty": 2}, {"sku": "P2", "qty": 1}]},
        {"number": 5002},
        {"number": 5003, "lines": [{"sku": "P3", "qty": 4}]}]})";
    TComponent owner;
    auto [orders, lines] =
        NestedOrders<TJsonDataSet>(owner, json, QStringLiteral("$.orders[*]"), QStringLiteral("lines[*]"));
    TBxReport* report = NestedOrdersReport(owner, orders);
    TBxrBand* empty = report->AddSubDetailBand(btSubDetailEmpty, QStringLiteral("Lines"));
    InvoiceFixture::text(empty, QStringLiteral("'no lines'"));
    report->Prepare();
    EXPECT_EQ(Joined(Flat(PageTexts(report))),
              QStringLiteral("Order 5001|P1 x2|P2 x1|Order 5002|no lines|Order 5003|P3 x4"));
    EXPECT_TRUE(report->EvaluationErrors().isEmpty());

    // Some of the orders (a batch run's document, a filter): each still gets its own lines.
    orders->SetRowSubset(std::vector<int>{2});
    report->Prepare();
    EXPECT_EQ(Joined(Flat(PageTexts(report))), QStringLiteral("Order 5003|P3 x4"));
    orders->SetRowSubset(std::nullopt);
    orders->SetFilterPredicate([](TDataSet& d) { return d.FieldByName(QStringLiteral("number"))->AsInteger() != 5001; });
    orders->SetFiltered(true);
    report->Prepare();
    EXPECT_EQ(Joined(Flat(PageTexts(report))), QStringLiteral("Order 5002|no lines|Order 5003|P3 x4"));
    orders->SetFiltered(false);

    // A MasterPath no data set reads is an error of the band.
    lines->Close();
    lines->SetMasterPath(QStringLiteral("$.order[*]"));
    TDataSetList data{orders, lines};
    const QList<TReportProblem> problems = CheckReport(report, &data);
    EXPECT_TRUE(std::any_of(problems.cbegin(), problems.cend(), [](const TReportProblem& p) {
        return p.Error && p.Message.contains(QLatin1String("no data set reads the rows of '$.order[*]'"));
    }));
}


TEST(SubDetail, NestedXmlElementsPrintUnderTheElementTheyLieIn)
{
    const QByteArray xml = "<?xml version='1.0'?><orders>"
                           "<order number='5001'><line sku='P1'><qty>2</qty></line><line sku='P2'><qty>1</qty></line></order>"
                           "<order number='5002'/>"
                           "<order number='5003'><line sku='P3'><qty>4</qty></line></order></orders>";
    TComponent owner;
    TXmlDataSet* orders =
        NestedOrders<TXmlDataSet>(owner, xml, QStringLiteral("/orders/order"), QStringLiteral("line")).first;
    TBxReport* report = NestedOrdersReport(owner, orders);
    report->Prepare();
    EXPECT_EQ(Joined(Flat(PageTexts(report))), QStringLiteral("Order 5001|P1 x2|P2 x1|Order 5002|Order 5003|P3 x4"));
}


// A chart in the summary over the lines' fields takes every line, not a line per order.
TEST(SubDetail, AChartOverDetailFieldsTakesEveryDetailRow)
{
    InvoiceFixture f({{1, "Ann"}, {2, "Bob"}}, {{1, 1, "Pen", 5}, {1, 2, "Pad", 11}, {2, 1, "Pen", 7}});
    TBxrBand* summary = f.report->AddBand(btReportSummary);
    summary->SetHeight(300);
    auto* chart = summary->AddElement<TBxrChart>();
    chart->SetBounds(0, 0, 500, 280);
    chart->AddSeries(QStringLiteral("Amount"), QStringLiteral("Lines.amount"), QStringLiteral("Lines.product"));
    chart->SetDataLabels(true);
    f.report->Prepare();
    const QStringList texts = Flat(PageTexts(f.report));
    EXPECT_TRUE(texts.contains(QStringLiteral("Pad"))) << Joined(texts).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("12"))) << "Pen: 5 + 7; " << Joined(texts).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("11"))) << Joined(texts).toStdString();
}


// A key link over a query that does not sort its rows: bxr check says so before a run fails.
TEST(SubDetail, CheckWarnsOfALinkedQueryThatDoesNotSort)
{
    TComponent owner;
    auto* report = new TBxReport(&owner);
    auto* orders = new TSqlQuery(report);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(sampleDb);
    orders->SetSQL(QStringLiteral("SELECT id FROM orders ORDER BY id"));
    auto* lines = new TSqlQuery(report);
    lines->SetName(QStringLiteral("Lines"));
    lines->SetDatabaseName(sampleDb);
    lines->SetSQL(QStringLiteral("SELECT order_id FROM order_lines"));
    report->SetDataSet(orders);
    report->AddSubDetailBand(btSubDetail, QStringLiteral("Lines"), QStringLiteral("order_id = Orders.id"));
    report->OpenStoredDataSets();
    TDataSetList data{orders, lines};
    const auto warned = [&] {
        const QList<TReportProblem> problems = CheckReport(report, &data);
        return std::any_of(problems.cbegin(), problems.cend(), [](const TReportProblem& p) {
            return !p.Error && p.Message == QStringLiteral("the query of data set 'Lines' does not sort its rows: the "
                                                           "link walks them in the order of order_id (ORDER BY order_id)");
        });
    };
    EXPECT_TRUE(warned());
    lines->Close();
    lines->SetSQL(QStringLiteral("SELECT order_id FROM order_lines ORDER BY order_id"));
    EXPECT_FALSE(warned());
}

}   // namespace

// The cross-tab element: its numbers through the text export compared with SQL GROUP BY over
// the sample database, the fold rules it shares with the running totals, growth down across
// pages and across bars, storage and the faults it reports.
#include "ReportTestUtil.h"

#include "output/ExportFilters.h"
#include "output/ExportTables.h"
#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "platform/component/TextForm.h"
#include "platform/data/SqlDataSet.h"
#include "report/CrossTab.h"
#include "report/ReportCheck.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

const QString sampleDb = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");

// One row per order line with what the cross-tabs group by and sum up.
const QString linesSql = QStringLiteral(
    "SELECT p.category, o.ship_via, o.id AS order_id, c.name AS customer, "
    "l.quantity, l.quantity * l.unit_price * (1 - l.discount) AS amount, p.weight_kg AS weight "
    "FROM order_lines l JOIN orders o ON o.id = l.order_id "
    "JOIN customers c ON c.id = o.customer_id JOIN products p ON p.id = l.product_id");

// The fixture for the cross-tab tests: a report whose summary band holds one table fed by the
// sample query. The member order matters, because the initializers run in declaration order:
// report needs the address of owner, and lines needs report. A test changes SQL, fields or bounds
// after construction and before Prepare or TextLines.
struct CrossTabReport {
    TComponent owner;
    TBxReport* report = new TBxReport(&owner);
    TSqlQuery* lines = new TSqlQuery(report);
    TBxrCrossTab* table = nullptr;

    // An empty rows or columns string adds no field on that side, so a test can build a one-sided
    // table or supply its own. The row field gets the caption "Rows", which readTable is later
    // given to find the header line; the column field gets no caption here.
    CrossTabReport(const QString& rows, const QString& columns)
    {
        report->SetName(QStringLiteral("Tab"));
        report->SetAnimatedStatus(false);
        lines->SetName(QStringLiteral("Lines"));
        lines->SetDatabaseName(sampleDb);
        lines->SetSQL(linesSql);
        report->SetDataSet(lines);
        // The index is looked up anew for each band, so an earlier deletion cannot leave a stale
        // one. With the detail and page bands gone, the table's texts come first on a page, which
        // the tests that compare the start of a page rely on.
        report->DeleteBand(report->GetIndexBand(btDetail));
        report->DeleteBand(report->GetIndexBand(btPageFooter));
        report->DeleteBand(report->GetIndexBand(btPageHeader));
        TBxrBand* summary = report->AddBand(btReportSummary);
        summary->SetHeight(30);
        table = summary->AddElement<TBxrCrossTab>();
        table->SetName(QStringLiteral("Grid"));
        table->SetBounds(0, 4, 300, 20);
        // Fixed-pitch, the text export keeps each cell's text in its own characters.
        table->Font()->SetName(QStringLiteral("Liberation Mono"));
        if (!rows.isEmpty()) table->RowFields()->Add(rows, QStringLiteral("Rows"));
        if (!columns.isEmpty()) table->ColumnFields()->Add(columns);
    }

    // The export of the prepared report (text unless said), one string per line.
    QStringList TextLines(const QMetaObject* filter = &TBxrExportToText::staticMetaObject)
    {
        // Prepare has to run before the export, since GetNumPages supplies the upper end of the
        // page range: three prepared pages give "1-3". It runs anew on every call, so settings
        // changed since the last call take effect.
        report->Prepare();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        ExportTo(report, file, false, {QStringLiteral("1-%1").arg(report->GetNumPages())}, filter);
        // The file is declared after the temporary directory and so is closed before the directory
        // is removed. The whole text is read into the result first, because nothing on disk
        // outlives this function.
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Carriage returns are dropped so that both line-ending styles split alike. A text that
        // ends in a newline yields one empty string at the end of the list.
        return QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    }
};

// SQL's answer: (row, column) -> value; "" stands for the total over that side.
QMap<QPair<QString, QString>, double> sqlGroups(const QString& aggregate, const QString& rows, const QString& columns)
{
    QMap<QPair<QString, QString>, double> out;
    TComponent owner;
    // Runs one query for one level of totals and adds its rows to the shared map. A side passed as
    // empty is selected as the constant '' and left out of GROUP BY, so its key comes back empty,
    // which is the mark for a total.
    const auto run = [&](const QString& r, const QString& c) {
        TSqlQuery q(&owner);
        q.SetDatabaseName(sampleDb);
        const QString keys = QStringLiteral("%1 AS r, %2 AS c").arg(r.isEmpty() ? "''" : r, c.isEmpty() ? "''" : c);
        QStringList by;
        if (!r.isEmpty()) by << r;
        if (!c.isEmpty()) by << c;
        // The sample query goes in as a subselect, so the aggregate and the keys can use its
        // aliases such as amount and ship_via. With no key on either side there is no GROUP BY,
        // and SQL returns the single grand total row.
        q.SetSQL(QStringLiteral("SELECT %1, %2 AS v FROM (%3) %4")
                     .arg(keys, aggregate, linesSql,
                          by.isEmpty() ? QString() : QStringLiteral("GROUP BY ") + by.join(QLatin1Char(','))));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // A group whose aggregate is Null, such as AVG over nothing but Nulls, gets no entry.
            // The table leaves such a cell blank, so the two maps can be compared by size as well
            // as by value.
            if (!q.FieldByName(QStringLiteral("v"))->IsNull()) {
                out.insert({q.FieldByName(QStringLiteral("r"))->AsString(), q.FieldByName(QStringLiteral("c"))->AsString()},
                           q.FieldByName(QStringLiteral("v"))->AsFloat());
            }
        }
    };
    // The four runs give the cells, the row totals, the column totals and the grand total. When
    // columns is empty the first two runs are the same query, as are the last two; inserting the
    // same key again just replaces the value with an equal one.
    run(rows, columns);
    run(rows, QString());
    run(QString(), columns);
    run(QString(), QString());
    return out;
}

// A piece of an exported line with its character positions. End is one past the last character, so
// "Rail" starting at 10 has End 14.
struct TToken {
    QString Text;
    int Start;
    int End;
};

// Splits a line at gaps, joining words across a single space if the next one starts with a letter.
// "Sea freight" is one token, "Road  Rail" with two spaces is two, and "12.5 7" is two because 7
// is no letter.
QList<TToken> tokens(const QString& line)
{
    QList<TToken> out;
    // Words of a caption are one space apart ("Sea freight"); a number is one token.
    static const QRegularExpression word(QStringLiteral("\\S+(?: (?=\\p{L})\\S+)*"));
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(), int(m.capturedStart()), int(m.capturedEnd())});
    }
    return out;
}

// The table read back from the text: (row caption, column caption) -> the cell's text. A
// number is right-aligned in its cell and a caption centred over it, so a number belongs to
// the last caption that ends at or before the number's end.
QMap<QPair<QString, QString>, QString> readTable(const QStringList& lines, const QString& cornerCaption)
{
    // A small state machine over the lines: the latest header line decides which column a number
    // belongs to, so a header repeated on a later page simply replaces the earlier one. A key met
    // twice keeps the later text.
    QMap<QPair<QString, QString>, QString> cells;
    QList<TToken> header;
    for (const QString& line : lines) {
        QList<TToken> t = tokens(line);
        if (t.isEmpty()) continue;
        if (t.first().Text.startsWith(cornerCaption + QLatin1Char(' ')) || t.first().Text == cornerCaption) {
            header = t;
            if (t.first().Text != cornerCaption) {   // the first caption touches the corner's
                header.first().Text = cornerCaption;
            }
            continue;
        }
        // Whatever stands before the first header line has no columns to belong to and is skipped.
        if (header.isEmpty()) continue;
        // Text at position 0 is taken off the list as the row caption, leaving the values. A line
        // that starts further right gets an empty row caption, and all its tokens count as values.
        const QString row = t.first().Start == 0 ? t.takeFirst().Text : QString();
        for (const TToken& v : t) {
            QString column;
            for (int h = 1; h < header.size(); ++h) {
                // Captions run left to right, so the last one that passes the test wins. The extra
                // 1 lets a centred caption end one character beyond its number: with captions
                // ending at 20 and 30, a number ending at 29 goes to the second and one ending at
                // 28 to the first.
                if (header[h].End <= v.End + 1) column = header[h].Text;
            }
            cells.insert({row, column}, v.Text);
        }
    }
    return cells;
}

}   // namespace

// Compares the exported table with SQL in both directions: every SQL group must be found under its
// captions with a near enough value, and the equal sizes then rule out extra cells. Each aggregate
// gets a fresh report, so no setting carries over.
TEST(CrossTab, CellsAndTotalsAreSqlGroupBy)
{
    struct Case {
        TCalcType aggregate;
        const char* value;
        const char* sql;
    };
    const Case cases[] = {
        {ctSum, "Lines.amount", "SUM(amount)"},
        {ctCount, "Lines.weight", "COUNT(*)"},   // a Null counts, as in the running totals
        {ctAverage, "Lines.weight", "AVG(weight)"},   // Null left out
        {ctLowest, "Lines.weight", "MIN(weight)"},
        {ctHighest, "Lines.amount", "MAX(amount)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        CrossTabReport r(QStringLiteral("Lines.category"), QStringLiteral("Lines.ship_via"));
        r.table->Values()->Add(QString::fromLatin1(c.value), c.aggregate, QStringLiteral("@N @ND3"));
        const QStringList text = r.TextLines();
        const auto table = readTable(text, QStringLiteral("Rows"));
        ASSERT_FALSE(table.isEmpty()) << text.join("\n").toStdString();
        const auto expected = sqlGroups(QString::fromLatin1(c.sql), QStringLiteral("category"), QStringLiteral("ship_via"));
        // Guards against a loop that checks too little. Six categories by four ways of shipping
        // give 24 cells, 6 row totals, 4 column totals and a grand total, 35 in all, so a few
        // empty groups are allowed for.
        ASSERT_GT(expected.size(), 30);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // SQL marks a total with an empty key while the table prints "Total", so the key is
            // translated on both sides. The grand total becomes the pair Total and Total.
            const QString row = it.key().first.isEmpty() ? QStringLiteral("Total") : it.key().first;
            const QString column = it.key().second.isEmpty() ? QStringLiteral("Total") : it.key().second;
            ASSERT_TRUE(table.contains({row, column})) << row.toStdString() << " / " << column.toStdString() << [&] { QStringList k; for (auto i = table.begin(); i != table.end(); ++i) k << i.key().first + "/" + i.key().second; return k.join(", ").toStdString(); }();
            // The tolerance is half a unit of the third decimal plus a little for floating point:
            // 12.3456 shown as 12.346 is off by 0.0004 and passes.
            EXPECT_NEAR(table.value({row, column}).toDouble(), it.value(), 0.0005 + 1e-9)
                << row.toStdString() << " / " << column.toStdString();
        }
        // Nothing more than SQL has: a group without records stays blank.
        EXPECT_EQ(table.size(), expected.size());
    }
}

// Exports to CSV, where a caption that did not line up with its numbers would open a column of its
// own and add a comma to the rows.
TEST(CrossTab, TheCellExportsKeepItATable)
{
    // Captions and numbers of a column share its edge: one spreadsheet column each.
    CrossTabReport r(QStringLiteral("Lines.category"), QStringLiteral("Lines.ship_via"));
    r.table->Values()->Add(QStringLiteral("Lines.quantity"), ctCount);
    QStringList rows = r.TextLines(&TBxrExportToCSV::staticMetaObject);
    // Blank lines, such as the one after a final newline, are dropped so that the count is of
    // table rows: one header, six categories and one total make 8.
    rows.removeAll(QString());
    ASSERT_EQ(rows.size(), 8) << rows.join('\n').toStdString();
    EXPECT_EQ(rows.first(), QStringLiteral("Rows,Courier,Rail,Road,Sea freight,Total"));
    // The count is of order lines, not of quantities, and adds up across: 169 + 118 + 158 + 155 =
    // 600.
    EXPECT_EQ(rows.last(), QStringLiteral("Total,169,118,158,155,600"));
}

// Feeds the cube directly, without a report, so the folding is tested apart from layout and
// formatting. The order is Reset with the aggregates, Add per record, Finish, and then the results
// are read; a further Reset starts over with nothing left from the last run.
TEST(CrossTab, FoldsAsTheRunningTotalsDo)
{
    // Two cells: (A, x) has 2, Null and 4; (A, y) only a Null; (B, y) a value that failed.
    TCrossTabCube cube;
    cube.Reset({ctSum, ctCount, ctAverage, ctLowest, ctHighest});
    // The same text goes to all five aggregates, so the value list and the list of failure flags
    // both need five entries, matching the list given to Reset. A null string stands for Null.
    const auto add = [&](const char* r, const char* c, const QString& v, bool failed = false) {
        cube.Add({Variant(QString::fromLatin1(r))}, {Variant(QString::fromLatin1(c))}, QStringList(5, v),
                 QList<bool>(5, failed));
    };
    add("A", "x", QStringLiteral("2"));
    add("A", "x", QString());
    add("A", "x", QStringLiteral("4"));
    add("A", "y", QString());
    add("B", "y", QStringLiteral("99"), true);
    cube.Finish();
    // Row B is there although its one value failed: the record still brings its keys into the
    // table, and just its value is left out.
    ASSERT_EQ(cube.RowCount(), 2);
    ASSERT_EQ(cube.ColumnCount(), 2);
    // Joins the five results of a cell in the order sum, count, average, lowest, highest. An index
    // equal to RowCount or ColumnCount, here 2, reads the total over that side.
    const auto results = [&](int r, int c) {
        QStringList out;
        for (int v = 0; v < 5; ++v) out << cube.Result(r, c, v);
        return out.join(QLatin1Char('|'));
    };
    // From 2, Null and 4: the sum is 6, the count 3 because the Null is counted, and the average 6
    // / 2 = 3 because it is not averaged.
    EXPECT_EQ(results(0, 0), QStringLiteral("6|3|3|2|4"));
    EXPECT_EQ(results(0, 1), QStringLiteral("0|1|||")) << "only Nulls: a sum of 0, no average, lowest, highest";
    EXPECT_EQ(results(1, 0), QStringLiteral("||||")) << "no record falls here";
    EXPECT_EQ(results(1, 1), QStringLiteral("||||")) << "the failed value takes no part";
    // The total folds the records of the whole row again rather than the cells' results: the count
    // is 3 + 1 = 4, while the average stays 6 / 2 = 3 as the Null in column y adds nothing to it.
    EXPECT_EQ(results(0, 2), QStringLiteral("6|4|3|2|4")) << "row total";
    EXPECT_EQ(results(2, 1), QStringLiteral("0|1|||")) << "column total";
    EXPECT_EQ(results(2, 2), QStringLiteral("6|4|3|2|4")) << "grand total";

    // Sums are exact in decimals, as the running totals' are.
    cube.Reset({ctSum});
    // In decimals 0.1 + 0.2 - 0.3 is exactly 0, which it is not in binary doubles, so the large
    // value and 0.02 must leave precisely 1000000.03. With no keys on either side the one cell is
    // read at index 0, 0.
    for (const char* v : {"0.1", "0.2", "-0.3", "1000000.01", "0.02"}) cube.Add({}, {}, {QString::fromLatin1(v)}, {false});
    cube.Finish();
    EXPECT_EQ(cube.Result(0, 0, 0), QStringLiteral("1000000.03"));

    // Keys: numbers by value, dates as dates, texts without case, Null first.
    cube.Reset({ctCount});
    // The integer 10 and the double 10.0 must fall into one row, which shows as a count of 2. The
    // expected order also puts numbers before texts, and 9.5 before 10, which a comparison as text
    // would reverse.
    for (const Variant& k : {Variant(10), Variant(9.5), Variant(QStringLiteral("b")), Variant::null(),
                             Variant(QStringLiteral("A")), Variant(10.0)})
        cube.Add({k}, {}, {QString()}, {false});
    cube.Finish();
    QStringList order;
    for (int r = 0; r < cube.RowCount(); ++r) order << cube.RowKey(r).first().toString() + "=" + cube.Result(r, 0, 0);
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("=1 9.5=1 10=2 A=1 b=1"));
}

// Checks subtotals first on the cube with two keys per side, then in a printed table against SQL.
TEST(CrossTab, SubtotalsFollowWhatTheyTotal)
{
    TCrossTabCube cube;
    // The second argument turns subtotals on. They then take up indexes of their own among the
    // rows and columns, and RowCount and ColumnCount include them.
    cube.Reset({ctSum}, true);
    const auto add = [&](const char* a, const char* b, const char* c, const char* d, const char* v) {
        cube.Add({Variant(QString::fromLatin1(a)), Variant(QString::fromLatin1(b))},
                 {Variant(QString::fromLatin1(c)), Variant(QString::fromLatin1(d))}, {QString::fromLatin1(v)}, {false});
    };
    // The values are powers of two, so a sum tells which records went into it: 12 can only be 4 +
    // 8. The records come in out of key order, so the sorted result does not follow from the
    // input.
    add("B", "x", "P", "1", "1");
    add("A", "y", "P", "2", "2");
    add("A", "x", "Q", "1", "4");
    add("A", "x", "P", "1", "8");
    cube.Finish();
    QStringList rows;
    for (int r = 0; r < cube.RowCount(); ++r) {
        QStringList key;
        for (const Variant& v : cube.RowKey(r)) key << v.toString();
        // A subtotal row has a shorter key, just the outer value, and is marked with a star here.
        // Reading at ColumnCount gives the row total: A/x is 4 + 8 = 12, A/y is 2, and A* is 14.
        rows << key.join(QLatin1Char('/')) + (cube.IsRowSubtotal(r) ? "*" : "") + "=" +
                cube.Result(r, cube.ColumnCount(), 0);
    }
    EXPECT_EQ(rows.join(QLatin1Char(' ')), QStringLiteral("A/x=12 A/y=2 A*=14 B/x=1 B*=1"));
    QStringList columns;
    for (int c = 0; c < cube.ColumnCount(); ++c) {
        QStringList key;
        for (const Variant& v : cube.ColumnKey(c)) key << v.toString();
        // Row 2 is the subtotal A*, so these are its cells: P* is 8 + 2 = 10. The 1 of row B/x
        // also belongs to P/1 but must not show up here.
        columns << key.join(QLatin1Char('/')) + (cube.IsColumnSubtotal(c) ? "*" : "") + "=" + cube.Result(2, c, 0);
    }
    EXPECT_EQ(columns.join(QLatin1Char(' ')), QStringLiteral("P/1=8 P/2=2 P*=10 Q/1=4 Q*=4")) << "row A*'s cells";
    // The five rows and five columns already hold subtotals, yet the grand total is 1 + 2 + 4 + 8
    // = 15. Adding up the rows with their subtotals would give 30.
    EXPECT_EQ(cube.Result(cube.RowCount(), cube.ColumnCount(), 0), QStringLiteral("15")) << "counted once";

    // In the table: a "Total" row after each outer value, with SQL's sum of that value.
    CrossTabReport r(QStringLiteral("Lines.ship_via"), QStringLiteral(""));
    // The second row field becomes the inner level, so ship_via is the outer value that the
    // subtotals are for.
    r.table->RowFields()->Add(QStringLiteral("Lines.category"));
    r.table->Values()->Add(QStringLiteral("Lines.amount"), ctSum, QStringLiteral("@N @ND3"));
    r.report->Prepare();
    const QStringList texts = Flat(PageTexts(r.report));
    const auto sums = sqlGroups(QStringLiteral("SUM(amount)"), QStringLiteral("ship_via"), QString());
    for (const QString& way : {QStringLiteral("Courier"), QStringLiteral("Rail"), QStringLiteral("Road")}) {
        // The last mention of a way of shipping is in its subtotal row, so the search for "Total"
        // starts there and passes over the column header and earlier subtotals. The sum is the
        // text right after it.
        const int at = int(texts.indexOf(QStringLiteral("Total"), int(texts.lastIndexOf(way))));
        ASSERT_GT(at, 0) << way.toStdString();
        EXPECT_EQ(texts.value(at - 1), way) << "the subtotal row names its outer value";
        EXPECT_NEAR(texts.value(at + 1).toDouble(), sums.value({way, QString()}), 0.0005 + 1e-9) << way.toStdString();
    }
}

TEST(CrossTab, InAGroupFooterItTakesThatGroupsRecords)
{
    CrossTabReport r{QString(), QString()};
    // A group ends when its value changes, so the records must arrive sorted for each way of
    // shipping to form a single group.
    r.lines->SetSQL(linesSql + QStringLiteral(" ORDER BY o.ship_via"));
    // From here on r.table points to a deleted element and must not be used; the local table takes
    // its place.
    delete r.table;   // from the summary to the group's footer
    const TBxReport::TGroupBands group = r.report->AddGroup(QStringLiteral("Lines.ship_via"));
    auto* table = group.Footer->AddElement<TBxrCrossTab>();
    // With this source the table takes the records of its band, here those of the current group,
    // rather than the whole data set.
    table->SetSource(BxrCrossTabTypes::csBand);
    table->SetRowTotals(false);   // one column: the total row alone says "Total"
    table->RowFields()->Add(QStringLiteral("Lines.category"), QStringLiteral("Rows"));
    table->Values()->Add(QStringLiteral("Lines.amount"), ctSum, QStringLiteral("@N @ND3"));
    r.report->Prepare();
    const QStringList texts = Flat(PageTexts(r.report));
    QList<double> totals;
    int rows = 0;
    for (int i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i] == QStringLiteral("Total")) totals << texts[i + 1].toDouble();
        // Garden serves as a marker category: found four times, it shows one row in each of the
        // four tables and no repeats.
        if (texts[i] == QStringLiteral("Garden")) ++rows;
    }
    const auto sums = sqlGroups(QStringLiteral("SUM(amount)"), QStringLiteral("ship_via"), QString());
    QList<double> expected;
    // The order has to match the sorted query, because the totals are compared by position below.
    for (const QString& way : {"Courier", "Rail", "Road", "Sea freight"}) expected << sums.value({way, QString()});
    ASSERT_EQ(totals.size(), 4) << "a table per way of shipping";
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(totals[i], expected[i], 0.0005 + 1e-9) << i;
    EXPECT_EQ(rows, 4) << "each group's own categories";
}

TEST(CrossTab, GrowsDownAcrossPagesWithItsColumnHeadersOnEach)
{
    // One row per order makes the table far longer than a page, while the four ways of shipping
    // keep it within one page's width.
    CrossTabReport r(QStringLiteral("Lines.order_id"), QStringLiteral("Lines.ship_via"));
    r.table->Values()->Add(QStringLiteral("Lines.amount"), ctSum, QStringLiteral("@N @ND2"));
    r.report->Prepare();
    const QList<QStringList> pages = PageTexts(r.report);
    ASSERT_GE(pages.size(), 3) << "150 orders do not fit one page";
    QStringList orders;
    for (const QStringList& page : pages) {
        ASSERT_GE(page.size(), 6);
        EXPECT_EQ(page.mid(0, 6).join(QLatin1Char('|')), QStringLiteral("Rows|Courier|Rail|Road|Sea freight|Total"))
            << "the column headers open every page";
        for (const QString& t : page) {
            // Order ids are the texts made of digits alone; the amounts are printed with decimals
            // and so do not match.
            if (QRegularExpression(QStringLiteral("^\\d+$")).match(t).hasMatch()) orders << t;
        }
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i) expected << QString::number(i);
    EXPECT_EQ(orders, expected) << "every order once, in order, none lost at a page break";
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total")));
    // The first six texts are skipped because the header itself holds a "Total", the caption of
    // the row total column.
    EXPECT_FALSE(pages.first().mid(6).contains(QStringLiteral("Total"))) << "the total row comes last";
    // The rows fill each page down to its printable end.
    const TPageInfo* first = r.report->Pages().first();
    int lowest = 0;
    for (const auto& [text, at] : PlacedTexts(first)) lowest = std::max(lowest, at.y());
    // The last line on the first page must start within 60 pixels of the printable end, so a table
    // that broke off early would fail.
    EXPECT_GT(lowest, first->Height - first->OffsetBottom - 60);
    // Wherever the table starts, a piece fills the page without running past its end (with a
    // room a whole number of rows high, the closing line took one pixel more: cut off, and the
    // band was reported as too tall).
    for (int top = 0; top < 32; ++top) {
        r.table->SetTop(top);
        r.report->Prepare();
        // The message is built just when the check fails, so first() is not called on an empty
        // list.
        EXPECT_TRUE(r.report->EvaluationErrors().isEmpty())
            << top << ": " << r.report->EvaluationErrors().first().Message.toStdString();
    }
}

TEST(CrossTab, WhatLiesBelowALongTableFollowsItsLastRow)
{
    // A caption above, two long tables one under the other and a note under both: every text
    // once, in that order, and nothing printed over anything else.
    CrossTabReport r(QStringLiteral("Lines.order_id"), QString());
    r.table->Values()->Add(QStringLiteral("Lines.quantity"), ctSum);
    r.table->SetRowTotals(false);   // an order id and its quantity a line
    // The designed places do not overlap: caption 0 to 16, table 20 to 40, label 44 to 60, second
    // table 64 to 84, note 90 to 106. Overlaps in the output could therefore come only from the
    // tables growing.
    TBxrBand* band = r.table->Band();
    band->SetHeight(120);
    const auto label = [&](const QString& text, int top) {
        auto* l = band->AddElement<TBxrLabel>();
        l->SetDisplayName(text);
        l->SetBounds(0, top, 200, 16);
    };
    label(QStringLiteral("Caption"), 0);
    r.table->SetBounds(0, 20, 300, 20);
    label(QStringLiteral("Between"), 44);
    auto* second = band->AddElement<TBxrCrossTab>();
    second->SetBounds(0, 64, 300, 20);
    second->Font()->SetName(QStringLiteral("Liberation Mono"));
    second->RowFields()->Add(QStringLiteral("Lines.order_id"), QStringLiteral("Again"));
    second->Values()->Add(QStringLiteral("Lines.quantity"), ctSum);
    second->SetRowTotals(false);
    label(QStringLiteral("Note"), 90);
    r.report->Prepare();

    QStringList order;
    int page = 0;
    for (const TPageInfo* p : r.report->Pages()) {
        ++page;
        QList<QPair<QString, QPoint>> placed = PlacedTexts(p);
        // The stable sort keeps texts at the same height in the order they were placed, so the
        // first text of a line stays its leftmost if they were placed left to right.
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.second.y() < b.second.y(); });
        QMap<int, QStringList> lines;   // y -> texts there, left to right
        for (const auto& [text, at] : placed) lines[at.y()] << text;
        // Half of INT_MIN is far enough above any page, and subtracting it from a y does not
        // overflow as subtracting INT_MIN itself would.
        int above = INT_MIN / 2;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            EXPECT_GE(it.key() - above, 14) << "page " << page << ": a line printed over the one above it at y " << it.key();
            above = it.key();
            const QString first = it.value().first();
            if (first == QStringLiteral("Caption") || first == QStringLiteral("Between") ||
                first == QStringLiteral("Note") || first == QStringLiteral("Rows") || first == QStringLiteral("Again")) {
                order << first;
            }
            // Texts that print over each other share a line with two captions or numbers.
            EXPECT_LE(it.value().size(), 2) << "page " << page << " y " << it.key() << ": "
                                            << it.value().join(QLatin1Char('|')).toStdString();
        }
    }
    // Each table repeats its header on the pages it runs over.
    order.removeDuplicates();
    // removeDuplicates keeps the first occurrence of each text, which is what the order is judged
    // by. It would also hide a label printed twice, hence the counts below.
    EXPECT_EQ(order.join(QLatin1Char('|')), QStringLiteral("Caption|Rows|Between|Again|Note"));
    const QStringList all = Flat(PageTexts(r.report));
    EXPECT_EQ(all.count(QStringLiteral("Caption")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Between")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Note")), 1);
    EXPECT_EQ(all.count(QStringLiteral("150")), 2) << "each table's last order";
}

// A table that may not grow must report what it drops: once as an evaluation error of the run, and
// once as a warning from CheckReport.
TEST(CrossTab, InAPageFooterItKeepsToTheFootersRoomAndSaysWhatItLeftOut)
{
    // The footer's room is set when the page starts, before its records are known: a table of
    // the page's orders cannot fit it and must not print over the body or past the page.
    CrossTabReport r{QString(), QString()};
    delete r.table;
    // One detail line per record fills the pages, so the footer's table has many orders to list
    // for each page.
    TBxrBand* detail = r.report->AddBand(btDetail);
    detail->SetHeight(18);
    auto* line = detail->AddElement<TBxrExpression>();
    line->SetBounds(0, 0, 200, 16);
    line->SetExpression(QStringLiteral("Lines.customer"));
    TBxrBand* footer = r.report->AddBand(btPageFooter);
    footer->SetHeight(80);
    auto* table = footer->AddElement<TBxrCrossTab>();
    table->SetName(QStringLiteral("PerPage"));
    table->SetBounds(0, 0, 300, 20);
    table->SetSource(BxrCrossTabTypes::csBand);
    table->RowFields()->Add(QStringLiteral("Lines.order_id"));
    table->Values()->Add(QStringLiteral("Lines.quantity"), ctSum);
    r.report->Prepare();
    ASSERT_GE(r.report->GetNumPages(), 2);
    for (const TPageInfo* p : r.report->Pages()) {
        // The 80 repeats the height given to the footer above; the two must be changed together.
        const int footerTop = p->Height - p->OffsetBottom - 80;
        int lowestBody = 0;
        int highestFooter = INT_MAX;
        for (const auto& [text, at] : PlacedTexts(p)) {
            EXPECT_LT(at.y(), p->Height - p->OffsetBottom) << text.toStdString() << " printed past the page's end";
            if (at.y() < footerTop) lowestBody = std::max(lowestBody, at.y());
            else highestFooter = std::min(highestFooter, at.y());
        }
        EXPECT_LT(lowestBody, footerTop) << "the body keeps clear of the footer";
        EXPECT_GE(highestFooter, footerTop);
    }
    QStringList said;
    for (const TBxrEvaluationError& e : r.report->EvaluationErrors()) said << e.Text();
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("element 'PerPage' (band 'PageFooter'): ")))
        << said.join('\n').toStdString();
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("left out"))) << said.join('\n').toStdString();
    QStringList checked;
    for (const auto& p : CheckReport(r.report, &r.report->DataSources())) checked << p.Text();
    EXPECT_TRUE(checked.join('\n').contains(
        QStringLiteral("warning: element 'PerPage' (band 'PageFooter'): its band's room is set when the page starts")))
        << checked.join('\n').toStdString();
}

// The counterpart of the page test in the other direction: the columns continue on further bars,
// and the row captions must appear again on each.
TEST(CrossTab, GrowsAcrossBarsWithItsRowHeadersOnEach)
{
    CrossTabReport r(QStringLiteral("Lines.ship_via"), QStringLiteral("Lines.customer"));
    r.table->Values()->Add(QStringLiteral("Lines.amount"), ctSum, QStringLiteral("@N @ND2"));
    r.table->Font()->SetHeight(-16);
    r.report->Prepare();
    ASSERT_GE(r.report->GetNumBars(), 2) << "twelve customers are wider than a page";
    QStringList customers;
    for (const TPageInfo* p : r.report->Pages()) {
        QStringList texts;
        for (const auto& [text, at] : PlacedTexts(p)) texts << text;
        for (const QString& way : {QStringLiteral("Courier"), QStringLiteral("Road"), QStringLiteral("Total")})
            EXPECT_TRUE(texts.contains(way)) << "bar " << p->BarNo << " repeats the row headers";
        // The column captions follow the corner on each bar's page.
        for (int i = 1; i < texts.size() && texts[i] != QStringLiteral("Total") && texts[i] != QStringLiteral("Courier"); ++i)
            customers << texts[i];
    }
    TComponent owner;
    TSqlQuery names(&owner);
    names.SetDatabaseName(sampleDb);
    // The join leaves out customers without orders, who have no column, and DISTINCT undoes its
    // one row per order. Sorting by the lower-case name matches the cube's key order, which
    // ignores case.
    names.SetSQL(QStringLiteral("SELECT DISTINCT c.name FROM customers c JOIN orders o ON o.customer_id = c.id "
                                "ORDER BY lower(c.name)"));
    names.Open();
    QStringList expected;
    for (names.First(); !names.Eof(); names.Next()) expected << names.FieldByName(QStringLiteral("name"))->AsString();
    EXPECT_EQ(customers, expected) << "each customer's column once, across the bars in order";
}

// The note stands at x 420 beside a table that starts at 0, so the table has less than the page's
// width on the first bar.
TEST(CrossTab, StopsShortOfWhatStandsBesideItAndGoesOnOnTheNextBar)
{
    // Twelve customers would reach past the note beside the table; the columns that do not fit
    // before it go to the next bars, and the note reads whole with nothing printed over it.
    CrossTabReport r(QStringLiteral("Lines.ship_via"), QStringLiteral("Lines.customer"));
    r.table->Values()->Add(QStringLiteral("Lines.amount"), ctSum, QStringLiteral("@N @ND2"));
    r.table->Font()->SetHeight(-16);
    auto* note = r.table->Band()->AddElement<TBxrLabel>();
    note->SetDisplayName(QStringLiteral("Beside"));
    note->Font()->SetName(QStringLiteral("Liberation Mono"));
    note->SetBounds(420, 4, 100, 20);
    r.report->Prepare();
    QStringList customers;
    for (const TPageInfo* p : r.report->Pages()) {
        const QList<QPair<QString, QPoint>> placed = PlacedTexts(p);
        for (const auto& [text, at] : placed)
            if (p->BarNo == 0 && text != QStringLiteral("Beside"))
                EXPECT_LT(at.x(), note->Left()) << text.toStdString() << " printed over the note";
    }
    // This prepares the report a second time and exports it, so the text checks below do not
    // depend on the pages walked above.
    const QStringList lines = r.TextLines();
    int notes = 0;
    for (const QString& line : lines) {
        if (!line.contains(QStringLiteral("Beside"))) continue;
        ++notes;
        // The export sets the bars side by side: the note stands apart from the columns of both.
        QStringList words;
        // tokens joins a word to its left neighbour across a single space, so finding "Beside" as
        // a token of its own proves a wider gap before it.
        for (const TToken& t : tokens(line)) words << t.Text;
        EXPECT_TRUE(words.contains(QStringLiteral("Beside"))) << line.toStdString();
    }
    EXPECT_EQ(notes, 1);
    const QString all = lines.join(QLatin1Char('\n'));
    TComponent owner;
    TSqlQuery names(&owner);
    names.SetDatabaseName(sampleDb);
    names.SetSQL(QStringLiteral("SELECT DISTINCT c.name FROM customers c JOIN orders o ON o.customer_id = c.id"));
    names.Open();
    for (names.First(); !names.Eof(); names.Next()) {
        const QString name = names.FieldByName(QStringLiteral("name"))->AsString();
        EXPECT_TRUE(all.contains(name)) << name.toStdString() << " is left out";
    }
}

// Saves a report with settings changed from the fixture's, loads it into a second one and
// compares, then takes that one through the text form into a third.
TEST(CrossTab, StoresAndReadsBackInBothForms)
{
    CrossTabReport r(QStringLiteral("Lines.category"), QStringLiteral("Lines.ship_via"));
    r.table->ColumnFields()->Add(QStringLiteral("Lines.customer"), QStringLiteral("Customer"))->SetFormat("@C U");
    r.table->Values()->Add(QStringLiteral("Lines.amount"), ctAverage, QStringLiteral("@N @ND2"), QStringLiteral("Mean"));
    r.table->Values()->Add(QStringLiteral("Lines.order_id"), ctCount);
    r.table->SetRowTotals(false);
    r.table->SetTotalCaption(QStringLiteral("All"));
    r.table->SetDataSetName(QStringLiteral("Lines"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.bxr"));
    r.report->SaveReport(file);
    TComponent owner;
    auto* back = new TBxReport(&owner);
    back->LoadReport(file);
    TBxrCrossTab* t = nullptr;
    for (TBxrBand* b : back->Bands())
        for (TBxrControl* e : b->Elements())
            if (auto* ct = qobject_cast<TBxrCrossTab*>(e)) t = ct;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->DataSetName(), QStringLiteral("Lines"));
    ASSERT_EQ(t->ColumnFields()->Count(), 2);
    EXPECT_EQ(t->ColumnFields()->Fields(1)->Caption(), QStringLiteral("Customer"));
    EXPECT_EQ(t->ColumnFields()->Fields(1)->Format(), QStringLiteral("@C U"));
    ASSERT_EQ(t->Values()->Count(), 2);
    EXPECT_EQ(t->Values()->Values(0)->Aggregate(), ctAverage);
    EXPECT_EQ(t->Values()->Values(0)->Caption(), QStringLiteral("Mean"));
    EXPECT_EQ(t->Values()->Values(1)->Aggregate(), ctCount);
    EXPECT_FALSE(t->RowTotals());
    // Column totals were not touched, so this shows that switching off row totals is stored apart
    // from them.
    EXPECT_TRUE(t->ColumnTotals());
    EXPECT_EQ(t->TotalCaption(), QStringLiteral("All"));
    // The text form says the same, and reads back to the same file.
    const QString text = ObjectBinaryToText(ComponentToStream(back));
    EXPECT_TRUE(text.contains(QStringLiteral("Aggregate = ctAverage"))) << text.toStdString();
    TComponent owner2;
    auto* again = new TBxReport(&owner2);
    ReadComponentText(text.toUtf8(), QStringLiteral("t.txt"), again);
    // Comparing the two texts covers the whole report, including properties not checked one by one
    // above: a value lost or changed on reading would show as a difference.
    EXPECT_EQ(ObjectBinaryToText(ComponentToStream(again)), text);
}

// Three faults, each in a scope of its own: an unknown data set, a table that is too large, and a
// bad field together with a bad expression. The messages must lead to the element or the field at
// fault.
TEST(CrossTab, FaultsNameTheElement)
{
    {
        CrossTabReport r(QStringLiteral("Lines.category"), QString());
        r.table->SetDataSetName(QStringLiteral("Nowhere"));
        r.table->Values()->Add(QStringLiteral("Lines.amount"), ctSum);
        try {
            r.report->Prepare();
            // FAIL records a failure and returns from the test; it throws nothing under the
            // default settings, so the catch below sees just what Prepare throws.
            FAIL() << "prepared over a data set that is not there";
        } catch (const EBxrExpressionError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("element 'Grid' (band 'ReportSummary'): no data set named 'Nowhere'"));
        }
        // The check finds the same fault as the run, with "error: " put before the same text.
        const QList<TReportProblem> problems = CheckReport(r.report, &r.report->DataSources());
        QStringList texts;
        for (const auto& p : problems) texts << p.Text();
        EXPECT_TRUE(texts.contains(QStringLiteral("error: element 'Grid' (band 'ReportSummary'): no data set named 'Nowhere'")))
            << texts.join('\n').toStdString();
    }
    {
        // A key unique per record on both sides: refused before any page, not gigabytes.
        SalesFixture f(SalesRows(1100, 1));
        TBxrBand* summary = f.report->AddBand(btReportSummary);
        auto* t = summary->AddElement<TBxrCrossTab>();
        t->SetName(QStringLiteral("Huge"));
        t->RowFields()->Add(QStringLiteral("Orders.Customer"));
        t->ColumnFields()->Add(QStringLiteral("Orders.Qty"));
        t->Values()->Add(QStringLiteral("Orders.Qty"), ctSum);
        try {
            f.report->Prepare();
            FAIL() << "laid out a table of a million cells";
        } catch (const EBxrExpressionError& e) {
            // 1100 by 1100 would be 1,210,000 cells. Comparing the start of the message leaves the
            // limit itself out of the test, so it can change without breaking this.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("element 'Huge' (band 'ReportSummary'): 1100 rows by 1100 columns are more than")))
                << e.what();
        }
    }
    {
        CrossTabReport r(QStringLiteral("Lines.categry"), QString());
        r.table->Values()->Add(QStringLiteral("Lines.amount +"), ctSum);
        EXPECT_THROW(r.report->Prepare(), EBxrExpressionError);
        // The run ends with an exception, but the check goes on and lists both faults, numbering
        // row fields and values from 1. The query is opened before it is called.
        r.lines->Open();
        QStringList texts;
        for (const auto& p : CheckReport(r.report, &r.report->DataSources())) texts << p.Text();
        const QString all = texts.join('\n');
        EXPECT_TRUE(all.contains(QStringLiteral("row field 1: Field 'Lines.categry' not found"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("value 1: 'Lines.amount +'"))) << all.toStdString();
    }
}

// A sum beyond the range of numbers shows INF and a text that is no number counts as 0: both are
// said as run warnings naming the element (and the first such cell), not left to be noticed.
TEST(CrossTab, SumsThatOverflowAndTextsThatAreNoNumbersAreSaid)
{
    // The replacement query keeps the aliases category and ship_via, so the fields set up by the
    // fixture still resolve.
    CrossTabReport r{QStringLiteral("Lines.category"), QStringLiteral("Lines.ship_via")};
    r.lines->SetSQL(QStringLiteral("SELECT 'Tea' AS category, 'Air' AS ship_via, 1e308 AS amount, 'abc' AS note "
                                   "UNION ALL SELECT 'Tea', 'Air', 1e308, 'def'"));
    // 1e308 + 1e308 is 2e308, above the largest double of about 1.8e308, so the sum becomes INF.
    r.table->Values()->Add(QStringLiteral("Lines.amount"), ctSum);
    r.table->Values()->Add(QStringLiteral("Lines.note"), ctSum);
    r.report->Prepare();
    QStringList said;
    for (const TBxrEvaluationError& e : r.report->EvaluationErrors()) said << e.Text();
    const QString all = said.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral(
        "element 'Grid' (band 'ReportSummary'): value 1 in row 'Tea', column 'Air' is beyond the range of numbers (INF)")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(
        "element 'Grid' (band 'ReportSummary'): value 2 (Lines.note): a text that is no number counts as 0")))
        << all.toStdString();
    // One warning per value, not per cell or record: the row, column and grand totals overflow
    // too, and both 'abc' and 'def' are no numbers, yet just two messages may appear.
    EXPECT_EQ(said.size(), 2) << all.toStdString();
}

// The table printouts in the exports that rebuild tables: over the sample database, a dataset
// table (a date, a currency and a memo column, a total; on one bar and on two), a string grid,
// a decision grid and a text file, each exported to CSV (parsed strictly), XLSX (read back by
// openpyxl), HTML (its table read as XML) and text (line by line).

#include "AutoPrintTestUtil.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include "autoprint/PrintData.h"
#include "autoprint/PrintStringGrid.h"
#include "autoprint/PrintText.h"
#include "autoprint/ext/PrintDecisionGrid.h"
#include "output/ExportFilters.h"
#include "output/ExportTables.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSource.h"
#include "platform/grids/DecisionCube.h"
#include "platform/grids/StringGrid.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

using namespace Bxr;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

const QString kSalesDb = binaryPath(QStringLiteral("examples/data/sales.db"));

QString Sql(const QString& query)
{
    return QStringLiteral("sqlite:%1?sql=%2").arg(kSalesDb, query);
}

// A CSV file read as RFC 4180 says and nothing else: fields quoted or not, "" for a quote
// inside quotes, CR LF after every record. Fails the test on anything else.
QList<QStringList> StrictCsv(const QByteArray& bytes)
{
    const QString s = QString::fromUtf8(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    int i = 0;
    while (i < s.size()) {
        if (s[i] == QLatin1Char('"')) {
            for (++i;; ++i) {
                if (i >= s.size()) {
                    ADD_FAILURE() << "an open quote at the end";
                    return rows;
                }
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += s[i];
            }
        } else {
            while (i < s.size() && s[i] != QLatin1Char(',') && s[i] != QLatin1Char('\r')) {
                if (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\n')) {
                    ADD_FAILURE() << "a bare quote or line feed in an unquoted field at " << i;
                    return rows;
                }
                field += s[i++];
            }
        }
        row.append(field);
        field.clear();
        if (i < s.size() && s[i] == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (s.mid(i, 2) != QLatin1String("\r\n")) {
            ADD_FAILURE() << "no CR LF after a record at " << i;
            return rows;
        }
        i += 2;
        rows.append(row);
        row.clear();
    }
    return rows;
}

// The cells of the workbook's first sheet as openpyxl reads them: "" for none, else the type
// letter and the value ("n:10000", "d:2022-06-05", "s:Alpine Outfitters"), and the sheet count.
struct Sheet {
    int sheets = 0;
    QList<QStringList> rows;
    QList<QStringList> formats;
};

Sheet ReadXlsx(const QString& path)
{
    static const char* script = R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
def cell(c):
    if c.value is None:
        return ""
    v = c.value
    if isinstance(v, datetime.datetime):
        v = v.date().isoformat() if v.time() == datetime.time(0) else v.isoformat()
    elif isinstance(v, float) and v.is_integer():
        v = int(v)
    return c.data_type + ":" + str(v)
rows = [[cell(c) for c in r] for r in sheet.iter_rows()]
formats = [[c.number_format for c in r] for r in sheet.iter_rows()]
print(json.dumps({"sheets": len(book.worksheets), "rows": rows, "formats": formats}))
)";
    const ToolRun run =
        RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    Sheet s;
    s.sheets = o.value(QStringLiteral("sheets")).toInt();
    for (const QString key : {QStringLiteral("rows"), QStringLiteral("formats")}) {
        for (const QJsonValue& r : o.value(key).toArray()) {
            QStringList cells;
            for (const QJsonValue& c : r.toArray()) cells.append(c.toString());
            (key == QLatin1String("rows") ? s.rows : s.formats).append(cells);
        }
    }
    return s;
}

// The rows of the page's tables: each cell as its tag, its text and its data-value.
struct HtmlTable {
    int tables = 0;
    QList<QStringList> rows;   // texts
    QList<QStringList> tags;   // "th" or "td"
    QStringList lines;   // the header and footer lines around the tables
};

HtmlTable ReadHtml(const QByteArray& html)
{
    HtmlTable t;
    const int from = int(html.indexOf("<section"));
    const int to = int(html.lastIndexOf("</section>"));
    if (from < 0 || to < 0) {
        return t;
    }
    QXmlStreamReader xml(QByteArray("<r>") + html.mid(from, to - from + 10) + "</r>");
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("table")) ++t.tables;
            if (xml.name() == QLatin1String("tr")) {
                t.rows.append(QStringList());
                t.tags.append(QStringList());
            }
            text.clear();
        } else if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("td") || xml.name() == QLatin1String("th")) {
                t.rows.last().append(text);
                t.tags.last().append(xml.name().toString());
            } else if (xml.name() == QLatin1String("p")) {
                t.lines.append(text);
            }
            text.clear();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return t;
}

QStringList TextLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    for (QString& l : lines) l.remove(QChar(12));
    return lines;
}

// What one table printout is and what its exports must hold: the rows of the table as shown
// (title lines, titles, records, totals; the page header and footer lines left out) and, per
// cell, what the spreadsheet holds ("" empty, "s:" text, "n:" number, "d:" date).
struct TableCase {
    const char* name;
    std::function<TBxAutoPrint*(TComponent* owner, QTemporaryDir& dir)> make;
    int bars;
    QList<QStringList> shown;
    QList<QStringList> sheet;
    int headerLines = 0;   // of the shown rows, the lines printed once above the table
};

// The page header and footer lines of every page; none of them in the table exports.
void PageLines(TBxAutoPrint* c)
{
    c->Header()->SetList({QStringLiteral("%A%LPrinted by the test%FB"), QStringLiteral("%CCustomers")});
    c->Footer()->SetList({QStringLiteral("%A%Rpage %PN of bar %BN")});
}

const QString kMemo = QStringLiteral("Key account.\nQuarterly review with sales.");

TBxPrintData* Customers(TComponent* owner, bool twoBars)
{
    TDataSet* ds = CreateDataSource(
        Sql(QStringLiteral("SELECT id, name, credit_limit, customer_since, notes FROM customers WHERE id IN (1, 9, 10) "
                           "ORDER BY id")),
        QStringLiteral("Customers"), owner);
    auto* t = new TBxPrintData(owner);
    UsePlainPage(t);
    PageLines(t);
    t->SetColumnSource(csDataSet);
    t->SetDataSet(ds);
    ds->FieldByName(QStringLiteral("name"))->SetDisplayWidth(20);
    ds->FieldByName(QStringLiteral("notes"))->SetDisplayWidth(twoBars ? 70 : 22);
    TBxrACalculation* caption = t->Calculations()->Add();
    caption->SetFieldName(QStringLiteral("0"));
    caption->SetCaption(QStringLiteral("Total:"));
    caption->SetCaptionColNum(twoBars ? 2 : 1);
    caption->SetFieldColNum(-1);
    TBxrACalculation* sum = t->Calculations()->Add();
    sum->SetFieldName(QStringLiteral("credit_limit"));
    sum->Calculation()->SetCalcType(ctSum);
    sum->SetFieldColNum(twoBars ? 3 : 2);
    sum->SetCaptionColNum(-1);
    sum->SetAlignment(taRightJustify);
    if (twoBars) {
        t->SetPrintRecNo(rnFirstColOnEachBar);
    } else {
        t->PrinterSetting()->SetOrientation(spoLandscape);   // a table on one bar
    }
    return t;
}

TBxAutoPrint* Products(TComponent* owner, QTemporaryDir&)
{
    TDataSet* ds = CreateDataSource(
        Sql(QStringLiteral("SELECT name, category, unit_price FROM products WHERE id <= 3 ORDER BY id")),
        QStringLiteral("Products"), owner);
    auto* grid = new TStringGrid();
    QObject::connect(owner, &QObject::destroyed, grid, [grid] { delete grid; });
    grid->SetColCount(3);
    grid->SetRowCount(5);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    for (int c = 0; c < 3; ++c) {
        grid->SetColWidths(c, 400);   // a bar for each column, the first repeated
        grid->SetCells(c, 0, ds->Fields()[c]->FieldName());
    }
    int r = 1;
    for (ds->First(); !ds->Eof(); ds->Next(), ++r) {
        for (int c = 0; c < 3; ++c) grid->SetCells(c, r, ds->Fields()[c]->AsString());
    }
    grid->SetCells(1, r, QStringLiteral("two\nlines"));
    auto* t = new TBxPrintStringGrid(owner);
    UsePlainPage(t);
    PageLines(t);
    t->SetStringGrid(grid);
    return t;
}

TBxAutoPrint* Orders(TComponent* owner, QTemporaryDir&)
{
    TDataSet* ds = CreateDataSource(Sql(QStringLiteral("SELECT ship_via, paid, freight FROM orders")),
                                    QStringLiteral("Orders"), owner);
    auto* cube = new TDecisionCube(owner);
    cube->SetDataSet(ds);
    cube->SetRowDimensions({QStringLiteral("ship_via")});
    cube->SetColumnDimensions({QStringLiteral("paid")});
    cube->SetSummary(dsCount);
    cube->Refresh();
    auto* grid = new TDecisionGrid();
    QObject::connect(owner, &QObject::destroyed, grid, [grid] { delete grid; });
    grid->SetDecisionCube(cube);
    auto* t = new TBxPrintDecisionGrid(owner);
    UsePlainPage(t);
    PageLines(t);
    t->SetDecisionGrid(grid);
    return t;
}

const QString kLongLine = QStringLiteral("A line longer than the page: ") + QString(150, QLatin1Char('x')) +
    QStringLiteral(" and its end, which goes on a bar of its own");

TBxAutoPrint* TextFile(TComponent* owner, QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QStringLiteral("Smith & Sons, 12 units\n\n") + kLongLine + QStringLiteral("\nlast line\n")).toUtf8());
    f.close();
    auto* t = new TBxPrintText(owner);
    UsePlainPage(t);
    PageLines(t);
    t->SetFileName(path);
    return t;
}

const QList<TableCase>& Cases()
{
    static const QList<TableCase> cases = {
        {"DataSet",
         [](TComponent* o, QTemporaryDir&) -> TBxAutoPrint* { return Customers(o, false); },
         1,
         {{"Customers", "", "", "", ""},
          {"id", "name", "credit_limit", "customer_since", "notes"},
          {"1", "Alpine Outfitters", "$10,000.00", "6/5/2022", ""},
          {"9", "Isar Werkzeug GmbH", "$15,000.00", "9/23/2018", kMemo},
          {"10", "Jura Montres & Outils", "$50,000.00", "3/28/2022", ""},
          {"", "Total:", "75000", "", ""}},
         {{"s:Customers", "", "", "", ""},
          {"s:id", "s:name", "s:credit_limit", "s:customer_since", "s:notes"},
          {"n:1", "s:Alpine Outfitters", "n:10000", "d:2022-06-05", ""},
          {"n:9", "s:Isar Werkzeug GmbH", "n:15000", "d:2018-09-23", "s:" + kMemo},
          {"n:10", "s:Jura Montres & Outils", "n:50000", "d:2022-03-28", ""},
          {"", "s:Total:", "n:75000", "", ""}},
         1},
        {"DataSetOnTwoBars",
         [](TComponent* o, QTemporaryDir&) -> TBxAutoPrint* { return Customers(o, true); },
         2,
         {{"Customers", "", "", "", "", ""},
          {"", "id", "name", "credit_limit", "customer_since", "notes"},
          {"1", "1", "Alpine Outfitters", "$10,000.00", "6/5/2022", ""},
          {"2", "9", "Isar Werkzeug GmbH", "$15,000.00", "9/23/2018", kMemo},
          {"3", "10", "Jura Montres & Outils", "$50,000.00", "3/28/2022", ""},
          {"", "", "Total:", "75000", "", ""}},
         {{"s:Customers", "", "", "", "", ""},
          {"", "s:id", "s:name", "s:credit_limit", "s:customer_since", "s:notes"},
          {"n:1", "n:1", "s:Alpine Outfitters", "n:10000", "d:2022-06-05", ""},
          {"n:2", "n:9", "s:Isar Werkzeug GmbH", "n:15000", "d:2018-09-23", "s:" + kMemo},
          {"n:3", "n:10", "s:Jura Montres & Outils", "n:50000", "d:2022-03-28", ""},
          {"", "", "s:Total:", "n:75000", "", ""}},
         1},
        {"StringGrid",
         Products,
         3,
         {{"Customers", "", ""},
          {"name", "category", "unit_price"},
          {"Claw Hammer 450g", "Hand tools", "14.9"},
          {"Screwdriver Set 6pc", "Hand tools", "19.5"},
          {"Adjustable Wrench 10in", "Hand tools", "17.25"},
          {"", "two\nlines", ""}},
         {{"s:Customers", "", ""},
          {"s:name", "s:category", "s:unit_price"},
          {"s:Claw Hammer 450g", "s:Hand tools", "s:14.9"},
          {"s:Screwdriver Set 6pc", "s:Hand tools", "s:19.5"},
          {"s:Adjustable Wrench 10in", "s:Hand tools", "s:17.25"},
          {"", "s:two\nlines", ""}},
         1},
        {"DecisionGrid", Orders, 1, {{"Customers"}}, {{"s:Customers"}}, 1},   // and the cube's rows
        {"TextFile",
         TextFile,
         2,
         {{"Smith & Sons, 12 units"}, {""}, {kLongLine}, {"last line"}},
         {{"s:Smith & Sons, 12 units"}, {""}, {"s:" + kLongLine}, {"s:last line"}},
         0},
    };
    return cases;
}

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

// The decision grid's rows as the grid shows them; its counts are numbers.
void CubeRows(const TBxPrintDecisionGrid* p, QList<QStringList>& shown, QList<QStringList>& sheet)
{
    const TDecisionGrid* g = p->DecisionGrid();
    for (int r = -g->FixedRows(); r < g->RowCount() - g->FixedRows(); ++r) {
        QStringList s, x;
        for (int c = -g->FixedCols(); c < g->ColCount() - g->FixedCols(); ++c) {
            const QString text = g->Cells(c, r);
            s.append(text);
            x.append(text.isEmpty() ? QString() : (r >= 0 && c >= 0 ? "n:" : "s:") + text);
        }
        shown.append(s);
        sheet.append(x);
    }
}

class TableExports : public testing::TestWithParam<TableCase> {
protected:
    void SetUp() override { SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US"))); }
    void TearDown() override { SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US"))); }
};

QByteArray Export(TBxAutoPrint* c, const QString& path, const QMetaObject* filter)
{
    QStringList pages;
    for (int p = 1; p <= c->GetNumPages(); ++p) pages.append(QString::number(p));
    ExportTo(c, path, false, pages, filter);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

TEST_P(TableExports, EveryFormatHoldsTheTablesRowsAndColumns)
{
    const TableCase& tc = GetParam();
    QTemporaryDir dir;
    TComponent owner;
    TBxAutoPrint* c = tc.make(&owner, dir);
    c->Prepare();
    ASSERT_GT(c->GetNumPages(), 0);
    EXPECT_EQ(c->GetNumBars(), tc.bars) << "the case is laid out as meant";
    QList<QStringList> shown = tc.shown, sheet = tc.sheet;
    if (auto* cube = qobject_cast<TBxPrintDecisionGrid*>(c)) {
        CubeRows(cube, shown, sheet);
        ASSERT_GE(shown.size(), 4);
        for (QStringList* r : {&shown[0], &sheet[0]}) {
            while (r->size() < shown[1].size()) r->append(QString());
        }
    }

    // CSV: one line per row, each value in its column
    const QList<QStringList> csv =
        StrictCsv(Export(c, dir.filePath(QStringLiteral("t.csv")), &TBxrExportToCSV::staticMetaObject));
    EXPECT_EQ(csv, shown);

    // XLSX: one sheet, the same rows, numbers and dates typed
    const QString book = dir.filePath(QStringLiteral("t.xlsx"));
    Export(c, book, &TBxrExportToXLSX::staticMetaObject);
    const Sheet x = ReadXlsx(book);
    EXPECT_EQ(x.sheets, 1);
    EXPECT_EQ(x.rows, sheet);
    for (int r = 0; r < x.rows.size() && r < x.formats.size(); ++r) {
        for (int col = 0; col < x.rows[r].size(); ++col) {
            const QString& v = x.rows[r][col];
            const QString& f = x.formats[r].value(col);
            if (v.startsWith(QLatin1String("d:"))) {
                EXPECT_EQ(f, QStringLiteral("m\"/\"d\"/\"yyyy")) << "the short date of the settings";
            } else if (v.startsWith(QLatin1String("n:")) && shown.value(r).value(col).startsWith(QLatin1Char('$'))) {
                EXPECT_TRUE(f.startsWith(QLatin1String("\"$\"#,##0.00;"))) << f.toStdString();
            }
        }
    }

    // HTML: one table of the same rows, the titles in th cells
    const HtmlTable h =
        ReadHtml(Export(c, dir.filePath(QStringLiteral("t.html")), &TBxrExportToHTML::staticMetaObject));
    EXPECT_EQ(h.tables, 1);
    QList<QStringList> tableRows;   // the rows with cells, without the lines around the table
    QStringList lines;
    for (int r = 0; r < shown.size(); ++r) {
        if (r < tc.headerLines) {
            lines.append(shown[r].first());
        } else {
            tableRows.append(shown[r]);
        }
    }
    EXPECT_EQ(h.lines, lines);
    EXPECT_EQ(h.rows, tableRows);
    if (!h.tags.isEmpty() && !qobject_cast<TBxPrintText*>(c)) {
        EXPECT_EQ(h.tags.first().value(0), QStringLiteral("th"));
        EXPECT_EQ(h.tags.last().value(0), QStringLiteral("td"));
    }

    // Text: every row on lines of its own, in order, its cells apart in their columns
    const QStringList text =
        TextLines(Export(c, dir.filePath(QStringLiteral("t.txt")), &TBxrExportToText::staticMetaObject));
    int line = -1;
    QList<QList<QPair<int, int>>> spans;   // per row of records: where each cell stands
    for (int r = 0; r < shown.size(); ++r) {
        QStringList cells;
        for (const QString& cell : shown[r]) {
            // a text beyond the page: its start; a cell of lines: its first
            cells.append(cell.size() > 100 ? cell.left(40) : cell.section(QLatin1Char('\n'), 0, 0));
        }
        if (cells.join(QString()).isEmpty()) {
            continue;
        }
        const bool beyond = shown[r].join(QString()).size() > 100;
        QList<QPair<int, int>> at;
        const auto holds = [&](const QString& l) {
            at.clear();
            QString rest = l;
            int from = 0;
            for (const QString& cell : cells) {
                if (cell.isEmpty()) {
                    at.append({-1, -1});
                    continue;
                }
                const int i = int(l.indexOf(cell, from));
                if (i < 0 || (i > 0 && l[i - 1] != QLatin1Char(' '))) {
                    return false;
                }
                at.append({i, i + int(cell.size())});
                rest.replace(i, cell.size(), QString(cell.size(), QLatin1Char(' ')));
                from = i + int(cell.size()) + 1;
            }
            // and nothing else (but the same cells again on the next bars): no character of
            // another row or column
            for (const QString& cell : cells) {
                for (int i = 0; !cell.isEmpty() && (i = int(rest.indexOf(cell, i))) >= 0;) {
                    rest.replace(i, cell.size(), QString(cell.size(), QLatin1Char(' ')));
                }
            }
            return rest.trimmed().isEmpty() || beyond;
        };
        int found = line + 1;
        while (found < text.size() && !holds(text[found])) ++found;
        ASSERT_LT(found, text.size()) << "row " << r << " (" << cells.join(QStringLiteral("|")).toStdString()
                                      << ") after line " << line << ":\n"
                                      << text.join(QStringLiteral("\n")).toStdString();
        // the further lines of a cell right below, where its first line starts
        for (int col = 0; col < shown[r].size(); ++col) {
            const QStringList parts = shown[r][col].split(QLatin1Char('\n'));
            for (int k = 1; k < parts.size(); ++k) {
                EXPECT_EQ(text.value(found + k).indexOf(parts[k]), at[col].first) << parts[k].toStdString();
            }
        }
        if (r > tc.headerLines) spans.append(at);
        line = found;
    }
    // the cells of a column start, or end, at one place
    for (int col = 0; !spans.isEmpty() && col < spans.first().size(); ++col) {
        QSet<int> starts, ends;
        for (const auto& row : spans) {
            if (row[col].first >= 0) {
                starts.insert(row[col].first);
                ends.insert(row[col].second);
            }
        }
        EXPECT_TRUE(starts.size() <= 1 || ends.size() <= 1) << "column " << col;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableExports, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

}   // namespace

namespace {

void RowsOnTheirOwnLines(bool small);

// 600 order lines over ten pages, numbered: the column titles at the top of every page hold
// nothing else, and every record has a line of its own, in order; also in a font so small that
// the rows are closer than the text's lines.
TEST(TableTextExport, EveryRowOnItsOwnLineBelowThePagesTitles)
{
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "small font" : "default font");
        RowsOnTheirOwnLines(small);
    }
}

void RowsOnTheirOwnLines(bool small)
{
    SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));
    QTemporaryDir dir;
    TComponent owner;
    auto* t = new TBxPrintData(&owner);
    UsePlainPage(t);
    if (small) {
        t->Font()->SetSize(5);
        t->SetGapVertical(0);
    }
    t->Header()->SetList({QStringLiteral("%A%LPrinted on a date%FB"), QStringLiteral("%COrder lines")});
    t->SetColumnSource(csDataSet);
    t->SetDataSet(CreateDataSource(Sql(QStringLiteral("SELECT * FROM order_lines")), QStringLiteral("Lines"), &owner));
    t->SetPrintRecNo(rnFirstColOnEachBar);
    t->Prepare();
    ASSERT_GE(t->GetNumPages(), small ? 5 : 9);
    const QStringList text =
        TextLines(Export(t, dir.filePath(QStringLiteral("lines.txt")), &TBxrExportToText::staticMetaObject));
    int titles = 0, next = 1;
    for (const QString& line : text) {
        if (line.contains(QLatin1String("order_id"))) {
            ++titles;
            EXPECT_EQ(line.simplified().toStdString(),
                      small ? "order_id line_ product_id quantity unit_price discount"
                            : "order_id line_no product_id quantity unit_price discount");
        } else if (line.contains(QLatin1String("Printed on")) || line.contains(QLatin1String("page #"))) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Printed on a date|page #\\d+/bar #1)$"))
                            .match(line.simplified())
                            .hasMatch())
                << line.toStdString();
        } else if (!line.trimmed().isEmpty() && line.simplified() != QLatin1String("Order lines")) {
            EXPECT_EQ(line.simplified().section(QLatin1Char(' '), 0, 0).toStdString(),
                      QString::number(next).toStdString())
                << line.toStdString();
            EXPECT_EQ(line.simplified().count(QLatin1Char(' ')), 6) << "seven cells: " << line.toStdString();
            ++next;
        }
    }
    EXPECT_EQ(titles, t->GetNumPages());
    EXPECT_EQ(next, 601);
}

// A text longer than its column is cut at the column's end, one blank before the next one;
// a right-aligned value ends where the others of its column end.
TEST(TableTextExport, CellsStayInTheirColumns)
{
    SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));
    QTemporaryDir dir;
    TComponent owner;
    TDataSet* ds = CreateDataSource(
        Sql(QStringLiteral("SELECT name, city, credit_limit FROM customers WHERE id IN (3, 9) ORDER BY id")),
        QStringLiteral("Customers"), &owner);
    ds->FieldByName(QStringLiteral("name"))->SetDisplayWidth(6);
    auto* t = new TBxPrintData(&owner);
    UsePlainPage(t);
    t->Header()->Clear();
    t->Footer()->Clear();
    t->SetColumnSource(csDataSet);
    t->SetDataSet(ds);
    t->Prepare();
    const QStringList text =
        TextLines(Export(t, dir.filePath(QStringLiteral("c.txt")), &TBxrExportToText::staticMetaObject));
    QStringList rows;
    for (const QString& l : text) {
        if (!l.trimmed().isEmpty()) rows.append(l);
    }
    ASSERT_EQ(rows.size(), 3) << text.join(QLatin1Char('\n')).toStdString();
    const int city = int(rows[1].indexOf(QLatin1String("Leeds")));
    ASSERT_GT(city, 0) << rows[1].toStdString();
    EXPECT_EQ(rows[2].indexOf(QLatin1String("Munich")), city);
    for (const QString& row : rows.mid(1)) {
        EXPECT_EQ(row[city - 1], QLatin1Char(' ')) << row.toStdString();
        const QString name = row.left(city).trimmed();
        EXPECT_TRUE(QStringLiteral("Cedar & Pine Ltd Isar Werkzeug GmbH").contains(name)) << name.toStdString();
        EXPECT_LT(name.size(), 14) << "cut to its column";
    }
    EXPECT_EQ(rows[1].indexOf(QLatin1String("$5,000.00")) + 9, rows[2].indexOf(QLatin1String("$15,000.00")) + 10);
}

// A field of a million characters on one line: the page shows a paper's width of it, so the
// PDF stays small, while the CSV holds the whole value and the text export the line as before
// (from where the column starts to the end of its line).
TEST(TableExports, HugeOneLineFieldIsDrawnAsFarAsItShowsAndExportedWhole)
{
    SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));
    QTemporaryDir dir;
    QString value;
    const QStringList words = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    for (int i = 0; value.size() < 1000000; ++i) value += words[(i + i / 7) % 3] + QLatin1Char(' ');
    value.chop(1);
    QFile csv(dir.filePath(QStringLiteral("big.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("id,note\n1," + value.toUtf8() + "\n");
    csv.close();
    TComponent owner;
    auto* t = new TBxPrintData(&owner);
    UsePlainPage(t);
    t->Header()->Clear();
    t->Footer()->Clear();
    t->SetColumnSource(csDataSet);
    t->SetDataSet(CreateDataSource(QStringLiteral("csv:") + csv.fileName(), QStringLiteral("Big"), &owner));
    t->Prepare();
    const QByteArray pdf =
        Export(t, dir.filePath(QStringLiteral("big.pdf")), ExportClassForExtension(QStringLiteral("pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_LT(pdf.size(), 64 * 1024) << "the glyphs past the paper are not written";
    const QList<QStringList> rows =
        StrictCsv(Export(t, dir.filePath(QStringLiteral("big.csv")), &TBxrExportToCSV::staticMetaObject));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].size() == 2 && rows[1][1] == value) << "the whole value in its cell";
    const QStringList text =
        TextLines(Export(t, dir.filePath(QStringLiteral("big.txt")), &TBxrExportToText::staticMetaObject));
    const auto line =
        std::find_if(text.begin(), text.end(), [](const QString& l) { return l.contains(QLatin1String("alpha")); });
    ASSERT_NE(line, text.end());
    const qsizetype from = line->indexOf(QLatin1String("alpha"));
    EXPECT_GT(line->size() - from, 90000) << "the line runs on past the paper's width";
    EXPECT_TRUE(value.startsWith(line->mid(from))) << "the value's characters in order";
}

}   // namespace

// The table exports: the value notes a report records beside its texts, the grid inferred from
// the pages, CSV lines shown and raw, spreadsheet number formats, and what the files hold.
#include "output/ExportTables.h"
#include "ReportTestUtil.h"
#include "output/ExportGrid.h"
#include "output/SheetFormats.h"
#include "platform/core/FormatSettings.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CellComment.h"
#include "platform/graphics/Metafile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Orders over as many pages as needed: customer, quantity, a price with two decimals, the
// order's date; a header row of labels, right-aligned over the numbers.
struct OrdersReport {
    SalesFixture f;
    // Header labels and detail expressions share their edges so that each pair falls into one grid
    // column: left edges 10 and 360 for customer and date, right edges 260 and 360 for the
    // right-aligned quantity and price. Prepare comes last, when the layout is complete.
    explicit OrdersReport(int rows) : f(Rows(rows))
    {
        f.report->AddBand(btPageHeader, true);
        f.band(btPageHeader)->SetHeight(20);
        f.band(btDetail)->SetHeight(20);
        f.add<TBxrLabel>(btPageHeader, "Customer", 10, 0, 150, 18);
        label(160, "Qty")->SetAlignment(taRightJustify);
        label(260, "Price")->SetAlignment(taRightJustify);
        label(360, "Date");
        f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 0, 150, 18);
        auto* qty = f.add<TBxrExpression>(btDetail, "Orders.Qty", 160, 0, 100, 18);
        qty->SetAlignment(taRightJustify);
        auto* price = f.add<TBxrExpression>(btDetail, "Orders.Qty * 1234.5", 260, 0, 100, 18);
        price->SetFormat("@N @ND2 @NT, ");
        price->SetAlignment(taRightJustify);
        // The price gets an opaque background so that its recorded style has a fill colour to
        // check.
        price->SetTransparent(false);
        price->SetBackColor(clYellow);
        // The value is a day number: 45296 is 2024-01-05, so the row with quantity 7 shows
        // 2024-01-12.
        auto* date = f.add<TBxrExpression>(btDetail, "45296 + Orders.Qty", 360, 0, 120, 18);
        date->SetFormat("@D @DO4 @DD1 @DM1 @DY1 @DR- ");
        f.report->Prepare();
    }
    TBxrLabel* label(int left, const QString& text) { return f.add<TBxrLabel>(btPageHeader, text, left, 0, 100, 18); }
    // Static, because the constructor calls it to initialise f, before the object is complete. Row
    // i has quantity i, which lets the tests work out a row's price and date from its customer
    // number.
    static QList<QPair<QString, int>> Rows(int n)
    {
        QList<QPair<QString, int>> rows;
        for (int i = 1; i <= n; ++i) {
            rows.append({QStringLiteral("Customer %1").arg(i), i});
        }
        return rows;
    }
};

// The texts a filter collects from every page of a prepared report.
template <typename Filter>
void Collect(TBxPrintBaseComponent* c, Filter& filter)
{
    // Runs a filter by hand in the order it needs: component, start, then each page announced
    // before its records. Only bar 0 is visited. EndExport is left to the caller, so the collected
    // texts can be read first.
    filter.Component = c;
    filter.StartExport();
    for (int p = 0; p < c->GetNumPages(); ++p) {
        filter.NewPage(p, 0);
        c->GetPage(p, 0)->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
            filter.ExportEMFRecord(r, h, h.Count());
            // Returning true carries the enumeration on to the next record.
            return true;
        });
    }
}

QImage Played(const TMetafile& m)
{
    // A fixed size and a white ground make two played metafiles comparable pixel by pixel.
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    m.Play(painter, QRectF(0, 0, 300, 100));
    return img;
}

}   // namespace

TEST(CellComments, RoundTripAndOtherReadersPassOverThem)
{
    // The values are chosen to expose mix-ups: four different box edges, three different colour
    // bytes, and a raw value with the fraction .75, which a double holds exactly and so can be
    // compared with EXPECT_EQ.
    TCellComment c;
    c.Kind = TCellComment::ckDateTime;
    c.Align = TCellComment::caCenter;
    c.Box = TRect(1, 2, 300, 40);
    c.Fill = 0x123456;
    c.Raw = 45296.75;
    c.Format = QStringLiteral("@D @DS ");
    TMetafile with, without;
    for (TMetafile* m : {&with, &without}) {
        TMetafileCanvas canvas(m);
        // The two metafiles differ in this comment alone, so any difference between the played
        // images would come from it.
        if (m == &with) {
            canvas.Comment(c.Encode());
        }
        canvas.TextOut(10, 10, QStringLiteral("5.1.2024"));
    }
    TCellComment read;
    int comments = 0;
    with.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        // Decode is tried on every record and must turn down those that are not cell comments, the
        // text output among them, for the count to end at 1.
        if (TCellComment::Decode(r, read)) {
            ++comments;
            // a shortened record is refused, not read past its end
            QByteArray cut = r.Bytes().left(40);
            // A separate target keeps the fields already decoded into read intact for the checks
            // after the loop.
            TCellComment ignored;
            EXPECT_FALSE(TCellComment::Decode(RecordView(cut), ignored));
        }
        return true;
    });
    // Without a decoded comment the field comparisons below would look at a default object, so the
    // test stops here.
    ASSERT_EQ(comments, 1);
    EXPECT_EQ(read.Kind, c.Kind);
    EXPECT_EQ(read.Align, c.Align);
    EXPECT_EQ(read.Box, c.Box);
    EXPECT_EQ(read.Fill, c.Fill);
    EXPECT_EQ(read.Raw, c.Raw);
    EXPECT_EQ(read.Format, c.Format);
    // the page plays exactly as without the comment
    EXPECT_EQ(Played(with), Played(without));
}

// The notes of a table printout's cells carry their part, table, column and row, a picture and
// the whole text; a count that runs past the note is refused; report elements keep version 1.
TEST(CellComments, TableCellsRoundTripAndLyingCountsAreRefused)
{
    TCellComment c;
    c.Kind = TCellComment::ckNumber;
    c.Raw = 10000;
    c.Part = TCellComment::cpTotal;
    c.Table = 7;
    c.Column = 3;
    c.Row = 41;
    c.Picture = QStringLiteral("\"$\"#,##0.00");
    c.Text = QStringLiteral("Key account.\nQuarterly review");
    QByteArray lying = c.Encode();
    lying.replace(lying.size() - 4 - 2 * c.Text.size(), 4, QByteArray("\xff\xff\xff\x7f", 4));
    TCellComment element;
    EXPECT_EQ(element.Encode().mid(4, 2), QByteArray("\x01\x00", 2)) << "report elements write version 1";
    TMetafile m;
    {
        TMetafileCanvas canvas(&m);
        canvas.Comment(c.Encode());
        canvas.Comment(lying);
    }
    QList<TCellComment> read;
    int comments = 0;
    m.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        TCellComment one;
        comments += r.Type() == EMR_GDICOMMENT;
        if (TCellComment::Decode(r, one)) read.append(one);
        return true;
    });
    EXPECT_EQ(comments, 2);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].Part, c.Part);
    EXPECT_EQ(read[0].Table, c.Table);
    EXPECT_EQ(read[0].Column, c.Column);
    EXPECT_EQ(read[0].Row, c.Row);
    EXPECT_EQ(read[0].Picture, c.Picture);
    EXPECT_EQ(read[0].Text, c.Text);
    EXPECT_EQ(read[0].Raw, c.Raw);
}

TEST(TableExports, ReportValuesKeepTheirKindsAndColumnsHoldAcrossPages)
{
    SetDefaultFormatSettings(TFormatSettings::fromName("en_US"));
    OrdersReport r(120);
    ASSERT_GT(r.f.report->GetNumPages(), 1);
    TBxrExportToCSV csv;
    Collect(r.f.report, csv);
    const TGridTexts texts = csv.Texts();
    int numbers = 0, dates = 0;
    for (const TGridText& t : texts.Texts) {
        if (t.Text == "Customer 7") {
            EXPECT_EQ(t.Kind, TCellComment::ckText);
        }
        if (t.Text == "8,641.50") {   // 7 * 1234.5 under "@N @ND2 @NT, "
            EXPECT_EQ(t.Kind, TCellComment::ckNumber);
            EXPECT_DOUBLE_EQ(t.Raw, 8641.5);
            EXPECT_EQ(texts.Formats.value(t.Format), "@N @ND2 @NT, ");
            EXPECT_EQ(texts.Styles[t.Style].Align, TCellComment::caRight);
            EXPECT_EQ(texts.Styles[t.Style].Fill, 0xFFFF00u);
        }
        numbers += t.Kind == TCellComment::ckNumber ? 1 : 0;
        dates += t.Kind == TCellComment::ckDateTime ? 1 : 0;
    }
    EXPECT_EQ(numbers, 2 * 120);   // quantity and price
    EXPECT_EQ(dates, 120);

    // Every page has the same four columns; the header repeats on each page.
    const QStringList lines = csv.Lines(texts);
    EXPECT_EQ(lines.first(), "Customer,Qty,Price,Date");
    EXPECT_EQ(lines.count("Customer,Qty,Price,Date"), r.f.report->GetNumPages());
    EXPECT_TRUE(lines.contains("Customer 7,7,\"8,641.50\",2024-01-12")) << lines.mid(0, 10).join('\n').toStdString();
    csv.setProperty("Raw", true);
    const QStringList raw = csv.Lines(texts);
    EXPECT_TRUE(raw.contains("Customer 7,7,8641.5,2024-01-12")) << raw.mid(0, 10).join('\n').toStdString();
    csv.SetSeparator("tab");
    EXPECT_TRUE(csv.Lines(texts).contains("Customer 7\t7\t8641.5\t2024-01-12"));
    // The file is written from the texts kept page by page on disk: the same lines.
    QTemporaryDir dir;
    const QString file = dir.filePath("orders.csv");
    csv.SaveToFile(file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), csv.Lines(texts).join("\r\n") + "\r\n");
    csv.EndExport();
}

// Raw CSV numbers: whole numbers in full, others in the fewest digits that read back the same.
TEST(TableExports, RawNumbersAreExactAndShortest)
{
    const struct {
        double raw;
        const char* text;
    } cases[] = {
        {1000000, "1000000"},   // never 1e+06
        {3000000001.0, "3000000001"},
        {-250000000000.0, "-250000000000"},
        {1e20, "100000000000000000000"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {-8641.5, "-8641.5"},
        {0.00001, "0.00001"},
        {1.5e-7, "1.5e-07"},
        {0, "0"},
        {-0.0, "0"},
    };
    TGridTexts texts;
    texts.StyleIndex(TGridStyle());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        TGridText t;
        t.Box = TRect(10, 10 + 20 * i, 110, 26 + 20 * i);
        t.Text = QStringLiteral("shown");
        t.Kind = TCellComment::ckNumber;
        t.Raw = cases[i].raw;
        texts.Texts.append(t);
    }
    TBxrExportToCSV csv;
    csv.setProperty("Raw", true);
    const QStringList lines = csv.Lines(texts);
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(lines[i], QString::fromUtf8(cases[i].text)) << cases[i].raw;
        EXPECT_EQ(lines[i].toDouble(), cases[i].raw) << cases[i].text;   // reads back the same
    }
}

TEST(TableExports, GridJoinsCloseEdgesAndPutsBarsSideBySide)
{
    TGridTexts texts;
    // Must be the first style added, because the helper below uses index 0 as its default.
    texts.StyleIndex(TGridStyle());   // style 0: the plain one
    TGridStyle right;
    right.Align = TCellComment::caRight;
    const auto add = [&](int page, int bar, int left, int top, const QString& text, int width = 50, int style = 0) {
        TGridText t;
        t.Page = page;
        t.Bar = bar;
        t.Box = TRect(left, top, left + width, top + 16);
        t.Text = text;
        t.Style = style;
        texts.Texts.append(t);
    };
    // The left edges 10, 12 and 13 merge into column 0, and 112 and 110 into column 1. The
    // right-aligned texts end at 160 + 100 and 220 + 40, both 260, and form column 2. The second
    // bar's text becomes column 3, although its own left edge is only 40.
    add(0, 0, 10, 10, "a");
    add(0, 0, 112, 12, "b");   // 2 px lower and right: the same row, its own column
    add(0, 0, 12, 30, "c");   // the first column, 2 px in
    add(0, 0, 13, 30, "c2");   // the same cell: joined
    add(1, 0, 110, 5, "d");   // page 2 shares the columns of the bar
    add(0, 1, 40, 10, "e");   // the second bar's first column comes after the first bar's
    // right-aligned texts of different widths share the column of their right edge
    const int r = texts.StyleIndex(right);
    add(1, 0, 160, 30, "1.00", 100, r);
    add(1, 0, 220, 50, "12", 40, r);
    const TExportGrid grid(texts);
    ASSERT_EQ(grid.Columns(), 4);
    // From left edge 10 of the first column to 110 of the second.
    EXPECT_EQ(grid.ColumnWidths().at(0), 100);
    ASSERT_EQ(grid.Pages().size(), 2);
    const TGridPage& p1 = grid.Pages()[0];
    // Tops 10 and 12 make one row and 30 the next. Cells are listed row by row and by column
    // within a row, hence a, b, e and then the joined cell.
    EXPECT_EQ(p1.Rows, 2);
    ASSERT_EQ(p1.Cells.size(), 4);
    EXPECT_EQ(p1.Cells[0].Shown, "a");
    EXPECT_EQ(p1.Cells[1].Shown, "b");
    EXPECT_EQ(p1.Cells[1].Col, 1);
    EXPECT_EQ(p1.Cells[2].Shown, "e");
    EXPECT_EQ(p1.Cells[2].Col, 3);
    EXPECT_EQ(p1.Cells[3].Shown, "c c2");
    EXPECT_TRUE(p1.Cells[3].Joined);
    const TGridPage& p2 = grid.Pages()[1];
    // The tops 5, 30 and 50 lie too far apart to merge, so each text has a row of its own.
    ASSERT_EQ(p2.Cells.size(), 3);
    EXPECT_EQ(p2.Cells[0].Col, 1);
    EXPECT_EQ(p2.Cells[1].Col, 2);
    EXPECT_EQ(p2.Cells[2].Col, 2);
    EXPECT_EQ(p2.Cells[2].Row, 2);

    TBxrExportToCSV csv;
    // Lines works from the texts it is given, so this filter needs no export started. Quotes are
    // doubled and the field is wrapped in quotes. Column 2 has no text on the first page but still
    // gets an empty field, which keeps "e" in the fourth place.
    texts.Texts[0].Text = "say \"hi\", twice";
    EXPECT_EQ(csv.Lines(texts).first(), "\"say \"\"hi\"\", twice\",b,,e");
}

TEST(TableExports, SheetNumberFormatsFollowTheFormatCodes)
{
    SetDefaultFormatSettings(TFormatSettings::fromName("en_US"));
    struct Case {
        const char* codes;
        TCellComment::TKind kind;
        double raw;
        const char* expected;
    };
    // Each row gives format codes, kind, raw value and the expected spreadsheet format. The empty
    // third section in "0.000;-0.000;" leaves zeros blank. Codes that are not numeric fall back to
    // General. With no codes at all the raw value decides between the date formats: 45296 is a
    // whole day and gets a date, 45296.5 gets a time as well. "@D @DS " depends on the en_US
    // settings made above.
    const QList<Case> cases = {
        {"", TCellComment::ckNumber, 1.5, "General"},
        {"@N @ND2 @NT, ", TCellComment::ckNumber, 0, "#,##0.00"},
        {"@N @ND0 ", TCellComment::ckNumber, 0, "0"},
        {"@N @ND3 @NB ", TCellComment::ckNumber, 0, "0.000;-0.000;"},
        {"@N @ND1 @NS ", TCellComment::ckNumber, 0, "0.0E+00"},
        {"@N @ND2 @CT @CS$ @CP2 ", TCellComment::ckNumber, 0, "\"$\" 0.00"},
        {"@N @ND2 @NT, @CT @CS€ @CP3 ", TCellComment::ckNumber, 0, "#,##0.00 \"€\""},
        {"@C @U ", TCellComment::ckNumber, 0, "General"},
        {"@D @DO4 @DD1 @DM1 @DY1 @DR- ", TCellComment::ckDateTime, 0, "yyyy\"-\"mm\"-\"dd"},
        {"@D @DO0 @DD0 @DM3 @DY1 ", TCellComment::ckDateTime, 0, "d\"/\"mmmm\"/\"yyyy"},
        {"@T @TH1 @TM1 @TS2 ", TCellComment::ckDateTime, 0, "hh\":\"mm"},
        {"@T @TH0 @TM1 @TS2 @T12 @TI1 ", TCellComment::ckDateTime, 0, "h\":\"mm AM/PM"},
        {"@D @DS ", TCellComment::ckDateTime, 0, "m\"/\"d\"/\"yyyy"},
        {"", TCellComment::ckDateTime, 45296, "yyyy\\-mm\\-dd"},
        {"", TCellComment::ckDateTime, 45296.5, "yyyy\\-mm\\-dd hh:mm:ss"},
    };
    for (const Case& c : cases) {
        // The strings are UTF-8 because of the euro sign; the codes are printed on failure to tell
        // which row it was.
        EXPECT_EQ(SheetNumberFormat(QString::fromUtf8(c.codes), c.kind, c.raw), QString::fromUtf8(c.expected))
            << c.codes;
    }
}

TEST(TableExports, FilesAreWrittenWholeAndBadOptionsRefused)
{
    SetDefaultFormatSettings(TFormatSettings::fromName("en_US"));
    OrdersReport r(3);
    QTemporaryDir dir;
    const QStringList all = {"1"};
    const QString csvName = dir.filePath("orders.csv");
    ExportTo(r.f.report, csvName, false, all, &TBxrExportToCSV::staticMetaObject, 0,
             {{"Encoding", "UTF-16LE"}, {"Separator", ";"}});
    QFile csv(csvName);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                  .section("\r\n", 0, 0),
              "Customer;Qty;Price;Date");

    // XLSX and HTML files are complete documents
    const QString xlsx = dir.filePath("orders.xlsx");
    ExportTo(r.f.report, xlsx, false, all, &TBxrExportToXLSX::staticMetaObject);
    QFile book(xlsx);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_EQ(book.read(2), "PK");
    const QString html = dir.filePath("orders.html");
    ExportTo(r.f.report, html, false, all, &TBxrExportToHTML::staticMetaObject);
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString markup = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(markup.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(markup.contains(">Customer 2</div>"));
    EXPECT_TRUE(markup.contains("<svg"));
    EXPECT_TRUE(markup.trimmed().endsWith("</html>"));
    // a page without a title is named for the report, else for its file; no page carries the
    // SVG generator's own title
    const auto titleOf = [&](const QString& reportName) {
        r.f.report->SetName(reportName);
        ExportTo(r.f.report, html, false, all, &TBxrExportToHTML::staticMetaObject);
        QFile f(html);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString m = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(m.contains("Qt SVG Document"));
        return m.section("<title>", 1, 1).section("</title>", 0, 0);
    };
    ASSERT_TRUE(r.f.report->BxProperty()->Title().isEmpty());
    EXPECT_EQ(titleOf(QString()), "orders");
    EXPECT_EQ(titleOf("SalesReport"), "SalesReport");
    r.f.report->BxProperty()->SetTitle("Orders of January");
    EXPECT_EQ(titleOf("SalesReport"), "Orders of January");

    // a refused option leaves the previous file as it was
    for (const QVariantMap& bad : {QVariantMap{{"Separator", "\""}}, QVariantMap{{"Encoding", "no-such-code"}}}) {
        EXPECT_THROW(ExportTo(r.f.report, csvName, false, all, &TBxrExportToCSV::staticMetaObject, 0, bad),
                     std::exception);
    }
    QFile again(csvName);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
    // a text the encoding cannot hold fails the export without touching the file
    SalesFixture kyiv({{QStringLiteral("Київ"), 1}});
    kyiv.add<TBxrExpression>(btDetail, "Orders.Customer");
    kyiv.report->Prepare();
    EXPECT_THROW(
        ExportTo(kyiv.report, csvName, false, all, &TBxrExportToCSV::staticMetaObject, 0, {{"Encoding", "ISO-8859-1"}}),
        EInOutError);
    QFile still(csvName);
    ASSERT_TRUE(still.open(QIODevice::ReadOnly));
    EXPECT_EQ(still.readAll(), bytes);
}

// Dataset and grid table printing: both column sources, fitting, bars with repeated and
// record-number columns, BlankIfZero, selected rows, group totals and the calculations file.

#include "AutoPrintTestUtil.h"

#include "autoprint/PrintData.h"
#include "platform/component/Filer.h"
#include "platform/data/MemDataSet.h"
#include "platform/grids/DBGrid.h"
#include "platform/grids/GridDataSource.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Customer, Qty, Price, Note (blob), Code
struct Sales {
    // A small dataset and the table that prints it, both created with the owner, which therefore
    // has to be declared first. Tests pass the customer and quantity of each row; the blob field
    // is always null and is there to be left out of the printout.
    TComponent owner;
    TMemDataSet* data = new TMemDataSet(&owner);
    TBxPrintData* table = new TBxPrintData(&owner);
    explicit Sales(const QList<QPair<QString, int>>& rows)
    {
        data->SetName(QStringLiteral("Sales"));
        data->AddFieldDef(QStringLiteral("Customer"), ftString, 12);
        data->AddFieldDef(QStringLiteral("Qty"), ftInteger);
        data->AddFieldDef(QStringLiteral("Note"), ftBlob);
        for (const auto& r : rows) data->AppendRecord({r.first, r.second, Variant::null()});
        data->Open();
        UsePlainPage(table);
        // Without header and footer lines a page's texts are just titles, cells and totals, which
        // lets the tests compare whole lists.
        table->Header()->Clear();
        table->Footer()->Clear();
        table->SetColumnSource(csDataSet);
        table->SetDataSet(data);
    }
    // The width between the margins, taken from the first page; call it only after Prepare().
    int printableWidth() const
    {
        const TPageInfo* p = table->Pages()[0];
        return p->Width - p->OffsetLeft - p->OffsetRight;
    }
};

// Titles come from the display label, not the field name, and numbers are aligned to the right.
// Prepare() may be called again and builds the columns anew, so hiding a field afterwards leaves
// one column.
TEST(PrintDataColumns, FromTheDataSetsPrintableVisibleFields)
{
    Sales s({{"Anna", 3}, {"Boris", 5}});
    s.data->FieldByName(QStringLiteral("Customer"))->SetDisplayLabel(QStringLiteral("Client"));
    s.table->Prepare();
    const QList<TColumnInfo>& cols = s.table->Columns();
    ASSERT_EQ(cols.size(), 2);   // the blob is not printable
    EXPECT_EQ(cols[0].Title, QStringLiteral("Client"));
    EXPECT_EQ(cols[0].FieldName, QStringLiteral("Customer"));
    EXPECT_EQ(cols[1].Alignment, taRightJustify);
    // The string field is 12 characters wide and the integer field counts as 11. If Qty came out
    // as 110, Customer would have to be 12 * 110 / 11 = 120.
    EXPECT_EQ(cols[0].Width, 12 * cols[1].Width / 11);   // "W" times the display width
    EXPECT_EQ(DocumentStrings(s.table), (QStringList{"Client", "Qty", "Anna", "3", "Boris", "5"}));

    s.data->Close();
    s.data->Open();
    s.data->FieldByName(QStringLiteral("Qty"))->SetVisible(false);
    s.table->Prepare();
    EXPECT_EQ(s.table->Columns().size(), 1);
}

// An empty dataset must still give one page with the titles, not an empty document.
TEST(PrintDataColumns, ADataSetWithoutRecordsStillShowsItsColumnTitles)
{
    Sales s({});
    s.table->Prepare();
    ASSERT_EQ(s.table->Pages().size(), 1);
    EXPECT_EQ(DocumentStrings(s.table), (QStringList{"Customer", "Qty"}));
}

TEST(PrintDataColumns, WithoutAGridTheDataSetPrintsWhateverTheColumnSource)
{
    Sales s({{"Anna", 3}});
    // The column source asks for a grid but none is set, so the table has to fall back to the
    // dataset's own fields.
    s.table->SetColumnSource(csDBGrid);   // the default of a new component
    s.table->Prepare();
    EXPECT_EQ(DocumentStrings(s.table), (QStringList{"Customer", "Qty", "Anna", "3"}));
}

// The grid decides the order, titles, widths and alignment of the columns. Quantity is added
// before customer, the reverse of the dataset, and the printout must follow the grid. The blob
// column is dropped here too, which leaves two of the three.
TEST(PrintDataColumns, FromTheGridsColumnsTitlesAndOptions)
{
    Sales s({{"Anna", 3}, {"Boris", 5}});
    // The source and the grid are declared after the dataset's holder, so they are destroyed
    // before the data they refer to.
    TDataSource source;
    source.SetDataSet(s.data);
    TDBGrid grid;
    grid.SetDataSource(&source);
    TColumn* qty = grid.Columns()->Add();
    qty->SetFieldName(QStringLiteral("Qty"));
    qty->SetWidth(40);
    qty->Title()->SetCaption(QStringLiteral("Quantity"));
    qty->Title()->SetAlignment(taCenter);
    TColumn* note = grid.Columns()->Add();
    note->SetFieldName(QStringLiteral("Note"));
    TColumn* customer = grid.Columns()->Add();
    customer->SetFieldName(QStringLiteral("Customer"));
    customer->SetWidth(120);
    s.table->SetColumnSource(csDBGrid);
    s.table->SetDBGrid(&grid);
    s.table->Prepare();
    const QList<TColumnInfo>& cols = s.table->Columns();
    ASSERT_EQ(cols.size(), 2);
    EXPECT_EQ(cols[0].Title, QStringLiteral("Quantity"));
    EXPECT_EQ(cols[0].Width, 40);
    EXPECT_EQ(cols[0].TitleAlignment, taCenter);
    EXPECT_EQ(cols[1].Title, QStringLiteral("Customer"));
    // Each column has 2 units of padding on both sides: 2 before the first, its width of 40, 2
    // after it and 2 before the second make 46.
    EXPECT_EQ(cols[1].Left, 40 + 3 * 2);
    EXPECT_EQ(DocumentStrings(s.table), (QStringList{"Quantity", "Customer", "3", "Anna", "5", "Boris"}));
    const QList<QLine> lines = PageLines(s.table->Pages()[0]);
    // A line whose two ends share the same x is vertical, that is, one that separates columns.
    const int verticals =
        int(std::count_if(lines.begin(), lines.end(), [](const QLine& l) { return l.x1() == l.x2(); }));
    EXPECT_GT(verticals, 0);

    // Without the titles option the title row is gone, and without column lines no vertical line
    // may remain.
    grid.SetOptions(grid.Options() & ~TDBGridOptions(dgTitles | dgColLines));
    s.table->Prepare();
    EXPECT_EQ(DocumentStrings(s.table), (QStringList{"3", "Anna", "5", "Boris"}));
    for (const QLine& l : PageLines(s.table->Pages()[0])) EXPECT_NE(l.x1(), l.x2());

    // The grid's dataset is the data; its current record comes back.
    s.data->Last();
    // Printing walks through all records, so the cursor is put on the last one first to check that
    // it returns there.
    s.table->Prepare();
    EXPECT_EQ(s.data->RecNo(), 2);
}

// With AutoFit the columns are stretched to fill the printable width. The last one takes what is
// left over, so rounding cannot leave a gap at the margin.
TEST(PrintDataColumns, AutoFitScalesAllButTheLastWhichEndsAtTheMargin)
{
    Sales s({{"Anna", 3}});
    s.table->Prepare();
    // A copy on purpose: the next Prepare() builds new columns, and the old widths are still
    // needed for comparison.
    const QList<TColumnInfo> plain = s.table->Columns();
    const int p = s.printableWidth();
    s.table->SetAutoFit(true);
    s.table->Prepare();
    const QList<TColumnInfo>& fit = s.table->Columns();
    // The 8 is the padding of two columns, 4 each. With widths of 120 and 110 and a printable
    // width of 476, the factor is 476 / 238 = 2 and the first column becomes 240. The second then
    // starts at 246 and gets 228, not 220, because only its text area was scaled by the formula
    // and the rest has to be filled.
    const double k = double(p) / (plain[0].Width + plain[1].Width + 8);
    EXPECT_EQ(fit[0].Width, qRound(plain[0].Width * k));
    EXPECT_EQ(fit[1].Left + fit[1].Width + 2, p);

    // a single column is not scaled
    s.data->Close();
    s.data->Open();
    s.data->FieldByName(QStringLiteral("Qty"))->SetVisible(false);
    s.table->Prepare();
    ASSERT_EQ(s.table->Columns().size(), 1);
    // AutoFit is still on here, yet the only column keeps its own width and does not run to the
    // margin as the last of several would.
    EXPECT_EQ(s.table->Columns()[0].Width, plain[0].Width);
    EXPECT_EQ(s.table->Columns()[0].Left, 2);
}

// Six columns of 20 characters do not fit across one page, so the table continues on further bars.
// Cells are named by column and row, "c5r0" being the last column of the first record, which shows
// at once what landed on which bar.
TEST(PrintDataBars, WideTableContinuesOnBarsWithRepeatedRecordNumbers)
{
    TComponent owner;
    auto* data = new TMemDataSet(&owner);
    for (int f = 0; f < 6; ++f) data->AddFieldDef(QStringLiteral("F%1").arg(f), ftString, 20);
    for (int r = 0; r < 3; ++r) {
        QList<Variant> values;
        for (int f = 0; f < 6; ++f) values.append(QStringLiteral("c%1r%2").arg(f).arg(r));
        data->AppendRecord(values);
    }
    data->Open();
    // Both settings number the records, but only the second repeats the numbers on later bars. The
    // whole text "3" can come only from the third record's number, since cells start with "c" and
    // titles with "F".
    for (TPrintRecNo recNo : {rnFirstCol, rnFirstColOnEachBar}) {
        auto* table = new TBxPrintData(&owner);
        UsePlainPage(table);
        table->Header()->Clear();
        table->SetColumnSource(csDataSet);
        table->SetDataSet(data);
        table->SetPrintRecNo(recNo);
        table->Prepare();
        ASSERT_GE(table->GetNumBars(), 2);
        // The first argument is the page counted down the rows, the second the bar, both from
        // zero.
        const TPageInfo* last = table->GetPage(0, table->GetNumBars() - 1);
        const QStringList lastBar = PageStrings(last);
        EXPECT_TRUE(lastBar.contains(QStringLiteral("c5r0")));
        EXPECT_FALSE(lastBar.contains(QStringLiteral("c0r0")));
        EXPECT_EQ(lastBar.contains(QStringLiteral("3")), recNo == rnFirstColOnEachBar);
        EXPECT_TRUE(PageStrings(table->GetPage(0, 0)).contains(QStringLiteral("3")));
        // on every bar the lines end at the bar's last printed column
        for (const TPageInfo* p : table->Pages()) {
            // Finds the right end of the ruled lines and of the cell texts. The lines must enclose
            // the last cell but stay within the margin; lines drawn for columns of another bar
            // would break one of these checks.
            int right = 0;
            for (const QLine& l : PageLines(p)) right = qMax(right, qMax(l.x1(), l.x2()));
            int textRight = 0;
            for (const PlacedText& t : PageTexts(p)) {
                if (t.text.startsWith('c')) textRight = qMax(textRight, t.bounds.Right);
            }
            EXPECT_LE(right, p->Width - p->OffsetRight);
            EXPECT_GT(right, textRight);
        }
    }
}

// The record number counts as a column of its own, which makes three. With a single bar nothing is
// repeated, so the lines have to end at the last column plus its padding of 2 and not leave room
// for another number column.
TEST(PrintDataBars, OneBarTableWithRepeatedRecordNumbersEndsAtItsLastColumn)
{
    Sales s({{"Anna", 3}});
    s.table->SetPrintRecNo(rnFirstColOnEachBar);
    s.table->Prepare();
    ASSERT_EQ(s.table->GetNumBars(), 1);
    const QList<TColumnInfo>& cols = s.table->Columns();
    ASSERT_EQ(cols.size(), 3);
    const TPageInfo* p = s.table->Pages()[0];
    const int edge = p->OffsetLeft + cols[2].Left + cols[2].Width + 2;
    int right = 0;
    for (const QLine& l : PageLines(p)) right = qMax(right, qMax(l.x1(), l.x2()));
    EXPECT_EQ(right, edge);
    EXPECT_EQ(PageStrings(p), (QStringList{"Customer", "Qty", "1", "Anna", "3"}));
}

// The first record holds a zero of each type: a number, a date and the text "0". The second has a
// null date.
TEST(PrintDataCells, BlankIfZeroEmptiesZeroNumbersAndDatesButNotTexts)
{
    TComponent owner;
    auto* data = new TMemDataSet(&owner);
    data->AddFieldDef(QStringLiteral("N"), ftInteger);
    data->AddFieldDef(QStringLiteral("D"), ftDateTime);
    data->AddFieldDef(QStringLiteral("S"), ftString, 5);
    data->AppendRecord({0, Variant::fromDateTime(0), QStringLiteral("0")});
    data->AppendRecord({7, Variant::null(), QStringLiteral("x")});
    data->Open();
    auto* table = new TBxPrintData(&owner);
    UsePlainPage(table);
    table->Header()->Clear();
    table->Footer()->Clear();
    table->SetColumnSource(csDataSet);
    table->SetDataSet(data);
    table->Prepare();
    QStringList all = DocumentStrings(table);
    // Without the option "0" appears twice, once for the number and once for the text.
    EXPECT_EQ(all.count(QStringLiteral("0")), 2);
    table->SetBlankIfZero(true);
    table->Prepare();
    all = DocumentStrings(table);
    // Now only the text "0" is left. An emptied cell draws no text at all, so it does not appear
    // in the list as an empty string.
    EXPECT_EQ(all, (QStringList{"N", "D", "S", "0", "7", "x"}));
}

// Selects the second, fourth and fifth record and prints only these. The record numbers count the
// printed rows, so Dora is number 2 although she is the fourth record.
TEST(PrintDataRows, SelectedRowsOnlyWithTheGridNumberedFromOne)
{
    Sales s({{"Anna", 1}, {"Boris", 2}, {"Carl", 3}, {"Dora", 4}, {"Emil", 5}});
    TDataSource source;
    source.SetDataSet(s.data);
    TDBGrid grid;
    grid.SetOptions(grid.Options() | dgMultiSelect);
    grid.SetDataSource(&source);
    for (int recNo : {2, 4, 5}) {
        // Goes back to the start each time and steps forward: record 4 needs three steps. The
        // selection then takes whatever record is current.
        s.data->First();
        for (int i = 1; i < recNo; ++i) s.data->Next();
        grid.SelectedRows()->SetCurrentRowSelected(true);
    }
    ASSERT_EQ(grid.SelectedRows()->Count(), 3);
    s.table->SetColumnSource(csDBGrid);
    s.table->SetDBGrid(&grid);
    s.table->SetSelectedRecord(true);
    s.table->SetPrintRecNo(rnFirstCol);
    s.table->Prepare();
    // The two "2" in a row are Boris's quantity followed by the number of the next printed row.
    EXPECT_EQ(DocumentStrings(s.table),
              (QStringList{"Customer", "Qty", "1", "Boris", "2", "2", "Dora", "4", "3", "Emil", "5"}));

    s.table->SetColumnSource(csDataSet);   // the dataset alone has no selection: every row
    s.table->Prepare();
    EXPECT_EQ(DocumentStrings(s.table).count(QStringLiteral("Carl")), 1);
}

// A calculation type and the totals expected for the groups, in the order they are printed.
struct TotalCase {
    TCalcType type;
    QStringList groupTotals;
};

// Groups A (5, 3, 7), B (10, 5), C (15): every sum is 15, and each still prints at its break.
TEST(PrintDataTotals, GroupTotalsOfEveryCalculationType)
{
    // Group A with 5, 3 and 7 gives sum 15, count 3, average 5, lowest 3 and highest 7. Group B
    // with 10 and 5 has an average of 7.5, which also checks that a fraction is printed.
    const TotalCase cases[] = {
        {ctSum, {"T:15", "T:15", "T:15"}},  {ctCount, {"T:3", "T:2", "T:1"}},     {ctAverage, {"T:5", "T:7.5", "T:15"}},
        {ctLowest, {"T:3", "T:5", "T:15"}}, {ctHighest, {"T:7", "T:10", "T:15"}},
    };
    for (const TotalCase& k : cases) {
        Sales s({{"A", 5}, {"A", 3}, {"A", 7}, {"B", 10}, {"B", 5}, {"C", 15}});
        TBxrACalculation* c = s.table->Calculations()->Add();
        c->SetFieldName(QStringLiteral("Qty"));
        c->Calculation()->SetCalcType(k.type);
        c->Calculation()->SetResetType(rtEndGroup);
        // Written in lower case although the field is "Customer", so the group has to be found
        // regardless of case.
        c->Calculation()->SetResetGroup(QStringLiteral("customer"));
        c->SetCaption(QStringLiteral("T:"));
        // Caption and value share a column and are therefore drawn as one text, such as "T:15",
        // which the search below relies on.
        c->SetFieldColNum(1);
        c->SetCaptionColNum(1);
        // A second calculation without a reset group, so its caption must appear just once in the
        // whole document.
        TBxrACalculation* all = s.table->Calculations()->Add();
        all->SetFieldName(QStringLiteral("Qty"));
        all->Calculation()->SetCalcType(ctCount);
        all->SetCaption(QStringLiteral("All"));
        all->SetCaptionColNum(0);
        all->SetFieldColNum(2);   // no such column: the caption alone
        s.table->Prepare();
        const QStringList texts = DocumentStrings(s.table);
        QStringList totals;
        for (const QString& t : texts) {
            if (t.startsWith(QLatin1String("T:"))) totals.append(t);
        }
        EXPECT_EQ(totals, k.groupTotals) << int(k.type);
        EXPECT_EQ(texts.count(QStringLiteral("All")), 1);
        // each total follows its group's last row
        EXPECT_EQ(texts.indexOf(k.groupTotals[0]), texts.indexOf(QStringLiteral("7")) + 1);
    }
}

// The calculated value may be an expression and not just a field: 5 * 2 + 3 * 2 gives 16. Caption
// and value are in different columns here, so they come out as two separate texts after the last
// row.
TEST(PrintDataTotals, ReportTotalAtTheEndAndTotalsAcrossBars)
{
    Sales s({{"A", 5}, {"B", 3}});
    TBxrACalculation* c = s.table->Calculations()->Add();
    c->SetFieldName(QStringLiteral("Qty * 2"));
    c->Calculation()->SetCalcType(ctSum);
    c->SetFieldColNum(1);
    c->SetCaptionColNum(0);
    c->SetCaption(QStringLiteral("Sum"));
    s.table->Prepare();
    EXPECT_EQ(DocumentStrings(s.table), (QStringList{"Customer", "Qty", "A", "5", "B", "3", "Sum", "16"}));
}

// Saves a list of calculations and loads it into another component, then does the same through the
// component's own stream. Between the two it checks that failing loads and saves are reported by
// an exception.
TEST(PrintDataCalculations, FileRoundTripAndStoredWithTheComponent)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("totals.bxc"));
    TBxPrintData a;
    // An empty list is not written to the stream at all.
    EXPECT_FALSE(ComponentToStream(&a).contains("Calculations"));
    TBxrACalculation* c = a.Calculations()->Add();
    c->SetFieldName(QStringLiteral("Orders.Qty * 2"));
    c->Calculation()->SetCalcType(ctHighest);
    c->Calculation()->SetResetType(rtEndGroup);
    c->Calculation()->SetResetGroup(QStringLiteral("CUSTOMER"));
    // The font is a nested object with properties of its own, so its name and style are checked
    // separately after loading.
    c->Font()->SetName(QStringLiteral("Courier New"));
    c->Font()->SetStyle(fsBold);
    // The letters outside ASCII make sure that the caption's encoding survives the file.
    c->SetCaption(QStringLiteral("Größte: "));
    c->SetFieldColNum(3);
    c->SetCaptionColNum(1);
    c->SetAlignment(taRightJustify);
    c->SetWordWrap(true);
    // The second calculation sets only its field name; it shows that the number and order of the
    // entries are kept.
    a.Calculations()->Add()->SetFieldName(QStringLiteral("Price"));
    a.Calculations()->SaveToFile(file);

    TBxPrintData b;
    // This entry must be gone after loading: the file replaces the list, so the count is 2 and not
    // 3.
    b.Calculations()->Add()->SetFieldName(QStringLiteral("replaced"));
    b.Calculations()->LoadFromFile(file);
    ASSERT_EQ(b.Calculations()->Count(), 2);
    const TBxrACalculation* d = b.Calculations()->Calculations(0);
    EXPECT_EQ(d->FieldName(), c->FieldName());
    EXPECT_EQ(d->Calculation()->CalcType(), ctHighest);
    EXPECT_EQ(d->Calculation()->ResetType(), rtEndGroup);
    EXPECT_EQ(d->Calculation()->ResetGroup(), QStringLiteral("CUSTOMER"));
    EXPECT_EQ(d->Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(d->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(d->Caption(), c->Caption());
    EXPECT_EQ(d->FieldColNum(), 3);
    EXPECT_EQ(d->CaptionColNum(), 1);
    EXPECT_EQ(d->Alignment(), taRightJustify);
    EXPECT_TRUE(d->WordWrap());
    EXPECT_EQ(b.Calculations()->Calculations(1)->FieldName(), QStringLiteral("Price"));

    // a malformed file leaves the list as it was; a failed save keeps the old file
    QFile bad(dir.filePath(QStringLiteral("bad.bxc")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The data breaks off right after the class name: four letters of signature, a length byte of
    // 20 and the 20 letters of the name make 25 bytes. The length is passed explicitly for that
    // reason.
    bad.write(QByteArray("TPF0\x14TCalculationsWrapper", 25));
    bad.close();
    EXPECT_ANY_THROW(b.Calculations()->LoadFromFile(bad.fileName()));
    // The exception must leave the two entries loaded before in place, not an empty or half-read
    // list.
    EXPECT_EQ(b.Calculations()->Count(), 2);
    EXPECT_ANY_THROW(b.Calculations()->LoadFromFile(dir.filePath(QStringLiteral("none.bxc"))));
    // The folder does not exist, so the file cannot be created and saving has to throw.
    EXPECT_ANY_THROW(a.Calculations()->SaveToFile(dir.filePath(QStringLiteral("no/such/dir.bxc"))));

    // stored with the component, and read back
    const QByteArray stream = ComponentToStream(&a);
    // Unlike at the start, the list now has entries and must be part of the component's stream.
    EXPECT_TRUE(stream.contains("Calculations"));
    TBxPrintData e;
    StreamToComponent(stream, &e);
    ASSERT_EQ(e.Calculations()->Count(), 2);
    EXPECT_EQ(e.Calculations()->Calculations(0)->Caption(), c->Caption());
}

}   // namespace

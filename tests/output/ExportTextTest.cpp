/*
 * Checks the plain-text export by writing a file and comparing its bytes with the text expected.
 * One group of tests feeds EMF text records straight to a TBxrExportToText, in the order
 * StartExport, ExportEMFRecord for each record, SaveToFile, and reads the file back. The other
 * prepares a document or a report and sends chosen pages through ExportTo, so page choice, form
 * feeds, file names and the progress dialog are covered too. Both rely on one grid: a row for
 * every 16 pixels, counted from 0, and a column for every 6.5 pixels, counted from 1.
 */
#include "ExportTestDoc.h"

#include "ReportTestUtil.h"
#include "print/Progress.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// TextRecord uses this corner twice, for the record's bounds and for its reference point, so these
// cases cannot tell which of the two the filter places by; ClippedRecord sets them apart.
struct TRawText {
    int Left;
    int Top;
    QString Text;
};

// The cases fill this by position, so the order of the fields is part of every table row.
struct TTextCase {
    const char* Name;
    int OffsetX;
    int OffsetY;
    QList<TRawText> Records;
    QByteArray Expected;   // the file's bytes
};

// Feeds raw text records to the filter and returns what it writes.
QByteArray ExportRecords(const TTextCase& c, const QString& file)
{
    // The offsets are set after NewPage and before the first record, as the long-document test
    // does too; they are added to each record's position before it is put on the grid.
    TBxrExportToText f;
    f.StartExport();
    f.NewPage(0, 0);
    f.OffsetX = c.OffsetX;
    f.OffsetY = c.OffsetY;
    TMetafileHandleTable handles;
    for (const TRawText& r : c.Records) {
        // TMetafileRecord is given a pointer into these bytes, so the array is a named local that
        // lives until the record has been exported.
        const QByteArray rec = TextRecord(r.Left, r.Top, r.Text);
        f.ExportEMFRecord(TMetafileRecord(reinterpret_cast<const uchar*>(rec.constData()), quint32(rec.size())),
                          handles, 0);
    }
    f.SaveToFile(file);
    f.EndExport();
    return ReadAll(file);
}

}   // namespace

TEST(TextExport, PlacesTextRecordsOnTheCharacterGrid)
{
    // The row is the nearest integer to (Top + OffsetY - 1) / 16 and at least 0, the column the
    // nearest to (Left + OffsetX - 1) / 6.5 and at least 1. With offsets 13 and 32, a text at (1,
    // 1) gives 13 / 6.5 = 2 and 32 / 16 = 2: two empty lines, then one space before the "o". In
    // the quarter-line case top 12 alone would round to row 1 (11 / 16 = 0.69), but it is 4 pixels
    // below top 8 and joins its row; top 13 is 5 below and does not.
    const QList<TTextCase> cases = {
        // (32 - 1) / 16 = 1.94 -> row 2; (64 - 1) / 6.5 = 9.7 -> column 10 (1-based)
        {"row2col10", 0, 0, {{64, 32, "X"}}, "\r\n\r\n         X\r\n"},
        // "XY" at column 4 replaces "lo"; "Z" at column 14 pads the line with spaces first
        {"later text overwrites and pads",
         0,
         0,
         {{1, 1, "Hello world"}, {27, 1, "XY"}, {92, 1, "Z"}},
         "HelXY world  Z\r\n"},
        // (9 - 1) / 16 = 0.5 -> row 0; (25 - 1) / 16 = 1.5 -> row 2: halves go to the even row
        {"halves to even", 0, 0, {{1, 9, "a"}, {1, 25, "b"}}, "a\r\n\r\nb\r\n"},
        // (8 - 1) / 16 = 0.44 and (10 - 1) / 16 = 0.56: two pixels apart, one printed line
        {"tops a pixel or two apart share a row", 0, 0, {{1, 8, "Total"}, {53, 10, "12.50"}}, "Total  12.50\r\n"},
        // a quarter line apart is still one line; further down is the next
        {"a quarter line apart", 0, 0, {{1, 8, "a"}, {20, 12, "b"}, {27, 13, "c"}}, "a b\r\n   c\r\n"},
        {"above the page goes to row 0", 0, 0, {{1, -50, "up"}}, "up\r\n"},
        {"left of the page goes to column 1", 0, 0, {{-40, 1, "left"}}, "left\r\n"},
        // bounds at the very edge of the integer range must not wrap round to the far side
        {"most negative top goes to row 0", 0, 0, {{1, INT_MIN, "top"}}, "top\r\n"},
        {"most negative left goes to column 1", 0, 0, {{INT_MIN, 1, "far"}}, "far\r\n"},
        {"offsets shift rows and columns", 13, 32, {{1, 1, "o"}}, "\r\n\r\n o\r\n"},
        {"UTF-8 text", 0, 0, {{1, 1, QString::fromUtf8("Сумма €")}}, QByteArray("Сумма €\r\n")},
        {"no text: empty file", 0, 0, {}, ""},
        {"blank text lines dropped at the end", 0, 0, {{1, 1, "x"}, {1, 33, "   "}}, "x\r\n"},
    };
    // Each case writes over the file of the case before. The case without texts therefore also
    // shows that the old content goes: the UTF-8 line would still be there otherwise.
    QTemporaryDir dir;
    for (const TTextCase& c : cases) {
        EXPECT_EQ(ExportRecords(c, dir.filePath("t.txt")), c.Expected) << c.Name;
    }
}

// A record that is not text, or whose length fields do not add up, must add nothing and must not
// stop the records after it. Neither NewPage nor EndExport is called, so the kept text has to
// reach the file through SaveToFile alone.
TEST(TextExport, IgnoresOtherAndDamagedRecords)
{
    QTemporaryDir dir;
    TBxrExportToText f;
    f.StartExport();
    TMetafileHandleTable handles;
    // Four characters make a record of 76 + 8 = 84 bytes, while the count patched in below claims
    // 1,000,000 characters, about 2 MB of text.
    QByteArray damaged = TextRecord(1, 1, "lost");
    qToLittleEndian<quint32>(1000000, damaged.data() + 44);   // character count beyond the record
    // 24 bytes are a complete rectangle record: type and size, 4 bytes each, and four 4-byte
    // bounds.
    QByteArray rect(24, '\0');
    qToLittleEndian<quint32>(EMR_RECTANGLE, rect.data());
    qToLittleEndian<quint32>(24, rect.data() + 4);
    const QByteArray good = TextRecord(1, 1, "kept");
    // The good record comes last, so it is reached after both others; the list holds pointers, and
    // the arrays must stay alive through the loop.
    for (const QByteArray* r : std::initializer_list<const QByteArray*>{&damaged, &rect, &good}) {
        f.ExportEMFRecord(TMetafileRecord(reinterpret_cast<const uchar*>(r->constData()), quint32(r->size())), handles,
                          0);
    }
    f.SaveToFile(dir.filePath("t.txt"));
    EXPECT_EQ(ReadAll(dir.filePath("t.txt")), "kept\r\n");
}

// A form feed goes at the end of the last line written before the new page, not on a line of its
// own, so the checks look at how each text line ends.
TEST(TextExport, SingleFileSeparatesPagesWithFormFeeds)
{
    // Texts at x = 10 land in column 1, at y = 10 in row 1 (row 0 stays empty).
    TExportDoc doc(OneBar({{{{10, 10}, "p1 a"}, {{10, 40}, "p1 b"}}, {{{10, 10}, "p2"}}, {}, {{{10, 10}, "p4"}}}));
    // The third page has no text but still counts, which the double form feed after "p2" depends
    // on.
    ASSERT_EQ(doc.GetNumPages(), 4);
    QTemporaryDir dir;
    const QString file = dir.filePath("out.txt");
    // The false asks for one file for the whole document, the strings are page numbers from 1, and
    // the meta-object picks the text filter.
    ExportTo(&doc, file, false, {"1", "2", "3", "4"}, &TBxrExportToText::staticMetaObject);
    const QList<QByteArray> lines = ReadAll(file).split('\n');
    QList<QByteArray> texts;
    for (const QByteArray& l : lines) {
        // Splitting at '\n' leaves the '\r' on each line. Trimming takes off '\r' and '\f' as well
        // as spaces, so the empty rows between the texts drop out here, while the lines kept are
        // stored untrimmed for the checks on their endings.
        if (!l.trimmed().isEmpty()) {
            texts.append(l);
        }
    }
    ASSERT_EQ(texts.size(), 4) << ReadAll(file).toStdString();
    EXPECT_EQ(texts[0].trimmed(), "p1 a");
    EXPECT_EQ(texts[1], "p1 b\f\r");
    // page 3 is empty: page 2's line ends with the form feeds of pages 3 and 4
    EXPECT_EQ(texts[2], "p2\f\f\r");
    EXPECT_EQ(texts[3], "p4\r");
    EXPECT_TRUE(ReadAll(file).endsWith("p4\r\n"));
}

// The exception to the form feed rule: when all that stands before the second page is a single
// line in row 0, no feed is added. Page 2 of the test above also has one text, yet gets its feeds,
// because it is not the first line of the file.
TEST(TextExport, FirstPageWithOneLineGetsNoFormFeed)
{
    // y = 1 puts the only text of page 1 in row 0: a single line
    TExportDoc doc(OneBar({{{{10, 1}, "one"}}, {{{10, 1}, "two"}}}));
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("out.txt"), false, {"1", "2"}, &TBxrExportToText::staticMetaObject);
    const QByteArray out = ReadAll(dir.filePath("out.txt"));
    EXPECT_FALSE(out.contains('\f')) << out.toStdString();
    EXPECT_TRUE(out.startsWith("one\r\n"));
    // The blank lines between the two texts depend on the page height, so the start and the end
    // are checked instead of the whole file.
    EXPECT_TRUE(out.endsWith("\r\ntwo\r\n"));
}

// Pages left out take up no rows: page 3 exported alone begins at the top of the file, without the
// height of pages 1 and 2 before it.
TEST(TextExport, ChosenPagesStackWithoutGapsForLeftOutPages)
{
    TExportDoc doc(OneBar({{{{10, 1}, "p1"}}, {{{10, 1}, "p2"}}, {{{10, 1}, "p3"}}}));
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("out.txt"), false, {"3"}, &TBxrExportToText::staticMetaObject);
    EXPECT_EQ(ReadAll(dir.filePath("out.txt")), "p3\r\n");
    // Entries name a page by its number as written: padded by spaces, not by zeros or signs;
    // a page named twice is there once, numbers beyond the document name nothing.
    const QList<QPair<QStringList, QList<int>>> cases = {
        {{" 3 ", "03", "+1", "3", "4", "0", "-2", "x"}, {0, 0, 1}},
        {{"2", "1", "2"}, {1, 1, 0}},
        {{"99999999999"}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ExportTo(&doc, dir.filePath("out.txt"), false, c.first, &TBxrExportToText::staticMetaObject);
        const QByteArray out = ReadAll(dir.filePath("out.txt"));
        for (int p = 0; p < 3; ++p) {
            // Counting, rather than looking for the text, is what catches a page written twice.
            EXPECT_EQ(out.count("p" + QByteArray::number(p + 1)), c.second[p]) << c.first.join(',').toStdString();
        }
    }
}

TEST(TextExport, LongDocumentKeepsEveryLineInPlace)
{
    // 3,000 pages of ten lines, more text than stays in memory: each page's line in row 1 of
    // the page, some pages also drawing onto the page before, the last ones only blanks.
    constexpr int pages = 3000, rowsPerPage = 10, pageHeight = 160;
    // The letter run changes from page to page (x, y, z by p % 3), so a line that lands on a
    // neighbouring page differs almost everywhere. With about 400 characters a line, the 3,000
    // lines hold some 1.2 million characters.
    auto line = [](int p) { return QStringLiteral("page %1 ").arg(p) + QString(390, QChar('x' + p % 3)); };
    TBxrExportToText f;
    f.StartExport();
    f.Width = 800;
    f.Height = pages * pageHeight;
    TMetafileHandleTable handles;
    auto draw = [&](int Left, int Top, const QString& Text) {
        const QByteArray rec = TextRecord(Left, Top, Text);
        f.ExportEMFRecord(TMetafileRecord(reinterpret_cast<const uchar*>(rec.constData()), quint32(rec.size())),
                          handles, 0);
    };
    for (int p = 0; p < pages; ++p) {
        f.NewPage(p, 0);
        // 160 pixels are exactly ten rows, so row 1 of page p is row 10 * p + 1 of the file, with
        // no rounding drift over the pages.
        f.OffsetY = p * pageHeight;
        draw(1, 17, p < pages - 3 ? line(p) : QStringLiteral("   "));   // (17 - 1) / 16 -> row 1
        // This reaches back to a row above one already written. For p = 3 the top is -100 + 480 =
        // 380, and (380 - 1) / 16 = 23.7 gives row 24, which is row 4 of page 2. The first such p
        // is 3, so there is a page before it.
        if (p % 7 == 3) {
            draw(1, -100, QStringLiteral("up %1").arg(p));   // row 4 of the page before
        }
    }
    QTemporaryDir dir;
    f.SaveToFile(dir.filePath("long.txt"));
    f.EndExport();

    QStringList rows(pages * rowsPerPage);
    for (int p = 0; p < pages; ++p) {
        // The form feed belongs to row 1 even where "up" later fills row 4 of the same page: it is
        // added when the next page begins, and "up" is drawn after that.
        rows[p * rowsPerPage + 1] = (p < pages - 3 ? line(p) : QStringLiteral("   ")) + QChar(12);
        if (p % 7 == 3) {
            rows[(p - 1) * rowsPerPage + 4] = QStringLiteral("up %1").arg(p);
        }
    }
    // Trimming removes form feeds too, so a row of blanks with a feed counts as empty. Page 2999
    // draws "up 2999" into row 29984, so the loop stops there: the blank row 29991 is cut off,
    // while the blank rows 29971 and 29981 stay, with their feeds.
    while (rows.last().trimmed().isEmpty()) {
        rows.removeLast();
    }
    QByteArray expected;
    for (const QString& r : rows) {
        expected += r.toUtf8() + "\r\n";
    }
    const QByteArray out = ReadAll(dir.filePath("long.txt"));
    EXPECT_EQ(out.size(), expected.size());
    // A plain comparison inside EXPECT_TRUE keeps a failure short: it reports the first differing
    // byte instead of printing two texts of over a million characters.
    EXPECT_TRUE(out == expected) << "first difference at byte "
                                 << std::mismatch(out.begin(), out.end(), expected.begin(), expected.end()).first -
            out.begin();
}

// With separate files the page index and then the bar index, both from 0, go between the base name
// and the extension. The texts name the bar first, so REPORT0_1.TXT, page 0 of bar 1, holds
// "b1p0".
TEST(TextExport, SeparateFilesNamedByPageAndBar)
{
    TExportDoc doc({{{{{10, 1}, "b0p0"}}, {}}, {{{{10, 1}, "b1p0"}}, {{{{10, 1}, "b1p1"}}}}});
    ASSERT_EQ(doc.GetNumBars(), 2);
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("REPORT.TXT"), true, {"1", "2"}, &TBxrExportToText::staticMetaObject);
    EXPECT_EQ(ReadAll(dir.filePath("REPORT0_0.TXT")), "b0p0\r\n");
    EXPECT_EQ(ReadAll(dir.filePath("REPORT0_1.TXT")), "b1p0\r\n");
    // ReadAll gives an empty array for an absent file as well, so the check for empty content
    // needs this one beside it.
    EXPECT_TRUE(QFile::exists(dir.filePath("REPORT1_0.TXT")));
    EXPECT_EQ(ReadAll(dir.filePath("REPORT1_0.TXT")), "");   // an empty page gives an empty file
    EXPECT_EQ(ReadAll(dir.filePath("REPORT1_1.TXT")), "b1p1\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("REPORT.TXT")));
}

TEST(TextExport, BarsOfOnePageSitSideBySide)
{
    TExportDoc doc({{{{{10, 1}, "left"}}}, {{{{10, 1}, "right"}}}});
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("out.txt"), false, {"1"}, &TBxrExportToText::staticMetaObject);
    const QByteArray out = ReadAll(dir.filePath("out.txt"));
    // The second bar is shifted right by the width of the first page, so its text at x = 10 lies
    // at width + 10, and the grid takes off 1. "left" fills columns 1 to 4, which leaves col - 5
    // spaces before column col. With a width of 650, 659 / 6.5 = 101.4 gives column 101 and 96
    // spaces.
    const int col = int(std::nearbyint((doc.GetPage(0, 1)->Metafile->Width() + 9) / 6.5));
    // "right" starts at its 1-based column of the doubled frame
    EXPECT_EQ(out, "left" + QByteArray(col - 5, ' ') + "right\r\n");
}

TEST(TextExport, EmptyPageListWritesAnEmptyFile)
{
    TExportDoc doc(OneBar({{{{10, 10}, "p1"}}}));
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("out.txt"), false, {}, &TBxrExportToText::staticMetaObject);
    EXPECT_TRUE(QFile::exists(dir.filePath("out.txt")));
    EXPECT_EQ(ReadAll(dir.filePath("out.txt")), "");
}

TEST(TextExport, UnwritableFileRaisesAndClosesTheProgressDialog)
{
    TExportDoc doc(OneBar({{{{10, 10}, "p1"}}}));
    // The constructor has already prepared the document with the status off, so the log holds the
    // steps of the export alone.
    doc.SetAnimatedStatus(true);
    QStringList log;
    // Stands in for the dialog and notes each call as a line of text, so that both the calls and
    // their order can be compared at once.
    class TLog : public TBxrProgressView {
    public:
        explicit TLog(QStringList* l) : m_log(l) {}
        void Open(int, const QString& Caption, const QString& Text, const QString&, int, int Max, int) override
        {
            *m_log << QStringLiteral("open %1|%2|%3").arg(Caption, Text).arg(Max);
        }
        void Update(const QString& Text, int Position) override
        {
            *m_log << QStringLiteral("%1|%2").arg(Text).arg(Position);
        }
        void Close() override { *m_log << "close"; }
        void ShowError(const QString&) override {}

    private:
        QStringList* m_log;
    };
    // The factory captures the local log by reference, so the previous one has to be put back
    // before the test ends. That is why the checks in between are EXPECT and not ASSERT, which
    // would return early.
    auto previous = SetProgressViewFactory([&log] { return std::make_unique<TLog>(&log); });
    doc.BxProperty()->SetTitle("Sales");
    EXPECT_THROW(ExportTo(&doc, "/nonexistent-dir/out.txt", false, {"1"}, &TBxrExportToText::staticMetaObject),
                 EInOutError);
    // The page is announced before the write fails, and "close" must still follow although the
    // exception leaves ExportTo.
    EXPECT_EQ(log, (QStringList{"open Sales|Exporting...|1", "Exporting 1 page on the 1st bar...|0", "close"}));
    EXPECT_EQ(ProgressDlg(), nullptr);
    SetProgressViewFactory(previous);
}

TEST(TextExport, PreparedInvoiceReadsInOrderWithItsAmounts)
{
    SalesFixture f({{"Acme", 3}, {"Acme", 4}, {"Globex", 10}, {"Globex", 20}, {"Initech", 7}});
    f.report->AddBand(btReportTitle, true);   // before the group: adding bands moves the indices
    // AddGroup returns the indices of the group's header and footer bands through these two.
    int h, ft;
    f.report->AddGroup(h, ft, false, false, 0, QStringLiteral("Orders.Customer"));
    f.report->GetBand(h)->SetHeight(20);
    f.report->GetBand(ft)->SetHeight(20);
    f.band(btDetail)->SetHeight(20);
    f.band(btReportTitle)->SetHeight(30);
    f.add<TBxrLabel>(btReportTitle, "INVOICE", 10, 0, 200, 18);
    auto* head = f.report->GetBand(h)->AddElement<TBxrExpression>();
    head->SetDisplayName("'Customer: ' + Orders.Customer");
    head->SetBounds(10, 0, 250, 18);
    f.add<TBxrLabel>(btDetail, "Item", 40, 0, 60, 18);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 300, 0, 80, 18);
    auto* total = f.report->GetBand(ft)->AddElement<TBxrExpression>();
    total->SetDisplayName("Orders.Qty");
    total->SetBounds(300, 0, 80, 18);
    // The sum starts again after each group: 3 + 4 = 7 for Acme, 10 + 20 = 30 for Globex and 7 for
    // Initech. Without the reset the later totals would run on to 37 and 44.
    total->Calculation()->SetCalcType(ctSum);
    total->Calculation()->SetResetType(rtEndGroup);
    total->Calculation()->SetResetGroup("Orders.Customer");
    f.report->GetBand(ft)->AddElement<TBxrLabel>()->SetDisplayName("Total");
    // The last element is the label added on the line before; its left edge at 200 puts "Total"
    // ahead of the amount at 300.
    f.report->GetBand(ft)->Elements().last()->SetBounds(200, 0, 60, 18);
    f.report->Prepare();
    ASSERT_TRUE(f.report->DocumentReady());

    QTemporaryDir dir;
    QStringList all;
    for (int p = 1; p <= f.report->GetNumPages(); ++p) {
        all << QString::number(p);
    }
    ExportTo(f.report, dir.filePath("invoice.txt"), false, all, &TBxrExportToText::staticMetaObject);
    QStringList lines;
    for (const QString& l : QString::fromUtf8(ReadAll(dir.filePath("invoice.txt"))).split("\r\n")) {
        // simplified() turns each run of blanks into one space and drops form feeds at the ends,
        // so the comparison covers words and their order, not columns or page breaks.
        const QString s = l.simplified();
        if (!s.isEmpty()) {
            lines << s;
        }
    }
    EXPECT_EQ(lines,
              (QStringList{"INVOICE", "Customer: Acme", "Item 3", "Item 4", "Total 7", "Customer: Globex", "Item 10",
                           "Item 20", "Total 30", "Customer: Initech", "Item 7", "Total 7"}));
}

namespace {

// A text record as the page canvas writes it: drawn at (X, Y), each character Advance wide
// and 15 high, clipped to Clip; the bounds are the clipped extent.
QByteArray ClippedRecord(int X, int Y, const QString& Text, const TRect& Clip, int Advance = 10)
{
    const int n = int(Text.size());
    // The advances follow the text, which is padded to a multiple of 4 bytes. "Hello" takes 10
    // bytes, padded to 12, so they start at 88 and the record is 108 bytes long.
    const int dxAt = 76 + ((n * 2 + 3) & ~3);
    QByteArray rec(dxAt + 4 * n, '\0');
    auto put = [&rec](int at, qint32 v) { qToLittleEndian<qint32>(v, rec.data() + at); };
    const TRect box = TRect(X, Y, X + Advance * n, Y + 15).Intersected(Clip);
    // The box has exclusive right and bottom edges, the record's bounds inclusive ones, hence the
    // - 1. "Hello" at (1, 1) in a clip of (1, 1, 61, 19) gives the box (1, 1, 51, 16) and the
    // bounds (1, 1, 50, 15). A text wholly clipped away gets the bounds (0, 0, -1, -1), which
    // would look like the page corner to a reader that used them for placing.
    const TRect bounds = box.IsEmpty() ? TRect(0, 0, -1, -1) : TRect(box.Left, box.Top, box.Right - 1, box.Bottom - 1);
    put(0, EMR_EXTTEXTOUTW);
    put(4, rec.size());
    put(8, bounds.Left);
    put(12, bounds.Top);
    put(16, bounds.Right);
    put(20, bounds.Bottom);
    // The reference point stays unclipped and may lie outside the bounds, or off the page.
    put(36, X);
    put(40, Y);
    put(44, n);
    put(48, 76);
    put(52, ETO_CLIPPED);
    put(56, Clip.Left);
    put(60, Clip.Top);
    put(64, Clip.Right);
    put(68, Clip.Bottom);
    put(72, dxAt);
    std::memcpy(rec.data() + 76, Text.utf16(), size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        put(dxAt + 4 * i, Advance);
    }
    return rec;
}

// Takes finished records, so that a test can set the clip and the character widths, which
// TextRecord leaves at zero.
QByteArray ExportRaw(const QList<QByteArray>& records, const QString& file)
{
    TBxrExportToText f;
    f.StartExport();
    f.NewPage(0, 0);
    TMetafileHandleTable handles;
    for (const QByteArray& rec : records) {
        f.ExportEMFRecord(TMetafileRecord(reinterpret_cast<const uchar*>(rec.constData()), quint32(rec.size())),
                          handles, 0);
    }
    f.SaveToFile(file);
    f.EndExport();
    return ReadAll(file);
}

}   // namespace

// Only what the clip lets through reaches the file, placed by the reference point.
TEST(TextExport, LeavesOutWhatTheClipHides)
{
    // At 10 pixels a character, six fit between 1 and 61, so "Hello world" keeps "Hello " with its
    // space. With the right edge at 57, "f" spans 51 to 61 and shows 6 of 10 pixels, so it stays,
    // while "g" starts beyond the edge. "two" spans 16 to 31 and shows 3 of its 15 pixels, so it
    // goes. From -19, "a" and "b" end at or before 1, and "c" becomes the first character.
    const TRect clip(1, 1, 61, 19);   // an element 60 x 18 at the corner
    const struct {
        const char* name;
        QList<QByteArray> records;
        QByteArray expected;
    } cases[] = {
        {"inside", {ClippedRecord(1, 1, "Hello", clip)}, "Hello\r\n"},
        {"a word cut at the right", {ClippedRecord(1, 1, "Hello world", clip)}, "Hello \r\n"},
        {"a character more than half shown stays", {ClippedRecord(1, 1, "abcdefg", TRect(1, 1, 57, 19))}, "abcdef\r\n"},
        {"a second line below the element",
         {ClippedRecord(1, 1, "one", clip), ClippedRecord(1, 16, "two", clip)},
         "one\r\n"},
        {"a line wholly outside, its bounds empty, is not put at the corner",
         {ClippedRecord(33, 97, "gone", clip), ClippedRecord(66, 33, "X", TRect(0, 0, 200, 200))},
         "\r\n\r\n         X\r\n"},
        {"cut at the left", {ClippedRecord(-19, 1, "abcdef", clip)}, "cdef\r\n"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ExportRaw(c.records, dir.filePath("t.txt")), c.expected) << c.name;
    }
}

// Bands closer together than a text line: each keeps its own line, in page order.
TEST(TextExport, BandsCloserThanALineNeverOverwriteEachOther)
{
    // At height 8 the five bands cover 40 pixels, two and a half rows of the grid, so rounding
    // each top by itself would put several bands on one row.
    for (const int height : {8, 10, 12, 14}) {
        SalesFixture f({{"alpha", 1}, {"beta", 2}, {"gamma", 3}, {"delta", 4}, {"epsilon", 5}});
        f.band(btDetail)->SetHeight(height);
        f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 0, 100, height);
        f.add<TBxrExpression>(btDetail, "Orders.Qty", 300, 0, 40, height);
        f.report->Prepare();
        QTemporaryDir dir;
        ExportTo(f.report, dir.filePath("t.txt"), false, {"1"}, &TBxrExportToText::staticMetaObject);
        QStringList lines;
        for (const QString& l : QString::fromUtf8(ReadAll(dir.filePath("t.txt"))).split("\r\n")) {
            if (!l.simplified().isEmpty()) {
                lines << l.simplified();
            }
        }
        // The name and the quantity of a band must also stay together on one line.
        EXPECT_EQ(lines, (QStringList{"alpha 1", "beta 2", "gamma 3", "delta 4", "epsilon 5"})) << height;
    }
}

// A prepared page: an unwrapped second line and a clipped word stay out of the file.
TEST(TextExport, APreparedPageGivesOnlyWhatItShows)
{
    // The band is 40 high but the element 18, so the second line would have room on the page and
    // is held back by the element's edge alone.
    SalesFixture f({{"first line\nsecond line", 1}});
    f.band(btDetail)->SetHeight(40);
    auto* e = f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 0, 300, 18);
    // With wrapping and stretching off, the element neither breaks its text anew nor grows to take
    // in the second line.
    e->SetWordWrap(false);
    e->SetStretch(false);
    f.report->Prepare();
    QTemporaryDir dir;
    ExportTo(f.report, dir.filePath("t.txt"), false, {"1"}, &TBxrExportToText::staticMetaObject);
    const QString text = QString::fromUtf8(ReadAll(dir.filePath("t.txt")));
    EXPECT_TRUE(text.contains("first line"));
    EXPECT_FALSE(text.contains("second"));
}

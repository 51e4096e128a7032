// String grid, text file and decision grid printing.

#include "AutoPrintTestUtil.h"

#include "autoprint/PrintData.h"
#include "autoprint/PrintStringGrid.h"
#include "autoprint/PrintText.h"
#include "autoprint/ext/PrintDecisionGrid.h"
#include "autoprint/gui/TextFileDialog.h"
#include "output/gui/Preview.h"
#include "platform/data/MemDataSet.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Prints string grids, text files and a decision grid and checks the pages that result. Tests fill
// a source, hand it to a print component, call Prepare and read the placed texts and lines back
// from its pages, so a changed source shows only after another Prepare. A table wider than the
// paper is split into bars, and GetPage takes the page and then the bar, both from 0. The last
// test goes through Preview instead and closes each window from a hook. Sources are declared
// before the components that print them and so outlive them.
template <class T>
void PlainPage(T& c)
{
    UsePlainPage(&c);
    // With header and footer empty, a page holds nothing but the printed content, so the tests can
    // compare whole lists of texts and take the first text as the first cell.
    c.Header()->Clear();
    c.Footer()->Clear();
}

// rows x cols cells "rNcM", the first row and the first column fixed.
void FillGrid(TStringGrid& g, int cols, int rows, int width)
{
    // Only sizes, widths and texts are set here; the fixed row and column come from the grid's own
    // defaults.
    g.SetColCount(cols);
    g.SetRowCount(rows);
    for (int c = 0; c < cols; ++c) {
        g.SetColWidths(c, width);
        for (int r = 0; r < rows; ++r) g.SetCells(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
}

TEST(PrintStringGrid, FixedRowsTopEveryPageFixedColumnsLeftOfEveryBar)
{
    TStringGrid grid;
    FillGrid(grid, 3, 120, 300);   // 3 x 304 pixels: two bars on A4 portrait
    TBxPrintStringGrid print;
    PlainPage(print);
    print.SetStringGrid(&grid);
    print.Prepare();
    // Bar 0 takes columns 0 and 1; bar 1 repeats the fixed column 0 and goes on with column 2.
    ASSERT_EQ(print.GetNumBars(), 2);
    ASSERT_GE(print.GetNumPages(), 2);
    for (const TPageInfo* p : print.Pages()) {
        const QList<PlacedText> texts = PageTexts(p);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts[0].text, QStringLiteral("r0c0")) << p->PageNo << "/" << p->BarNo;   // the title row first
        // The corner cell belongs to both the fixed row and the fixed column, yet it may be drawn
        // only once.
        EXPECT_EQ(PageStrings(p).count(QStringLiteral("r0c0")), 1);
        if (p->BarNo == 1) {
            EXPECT_TRUE(PageStrings(p).contains(QStringLiteral("r0c2")));
            EXPECT_FALSE(PageStrings(p).contains(QStringLiteral("r0c1")));
        }
    }
    // every body row once
    const QStringList all = DocumentStrings(&print);
    // Column 2 stands on bar 1 alone, so each of its body cells must occur once in the document.
    // Column 0 would be counted once per bar, and row 0 once per page, which is why the loop
    // starts at 1.
    for (int r = 1; r < 120; ++r) EXPECT_EQ(all.count(QStringLiteral("r%1c2").arg(r)), 1) << r;

    // without fixed rows no title row repeats; without line options no lines
    grid.SetFixedRows(0);
    grid.SetOptions(TGridOptions());
    print.Prepare();
    // Row 0 is now an ordinary body row, and column 1 stands on a single bar, so one copy is left
    // in the whole document.
    EXPECT_EQ(DocumentStrings(&print).count(QStringLiteral("r0c1")), 1);
    EXPECT_NE(PageStrings(print.GetPage(1, 0)).first(), QStringLiteral("r0c0"));
    for (const TPageInfo* p : print.Pages()) EXPECT_TRUE(PageLines(p).isEmpty());
}

TEST(PrintStringGrid, AutoFitAndNothingWithoutAGrid)
{
    TBxPrintStringGrid print;
    PlainPage(print);
    print.Prepare();
    EXPECT_TRUE(print.Pages().isEmpty());
    TStringGrid grid;
    FillGrid(grid, 3, 3, 50);
    print.SetStringGrid(&grid);
    print.SetAutoFit(true);
    print.Prepare();
    const TPageInfo* p = print.Pages()[0];
    const QList<TColumnInfo>& cols = print.Columns();
    // The right edge of the last column plus a gap of 2 must meet the printable width exactly,
    // with no rounding remainder left over.
    EXPECT_EQ(cols[2].Left + cols[2].Width + 2, p->Width - p->OffsetLeft - p->OffsetRight);
    EXPECT_EQ(cols[0].Width, cols[1].Width);
    EXPECT_GT(cols[0].Width, 50);
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    // WriteOnly truncates, so a name can be used again in the same directory. The file is flushed
    // and closed when f goes out of scope, before the caller uses the returned path.
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

TEST(PrintText, LongLinesContinueOnABarOrWrap)
{
    QTemporaryDir dir;
    TBxPrintText text;
    PlainPage(text);
    // The printable width in characters of "x", and a line of 1.5 widths.
    text.SetFileName(WriteFile(dir, QStringLiteral("probe.txt"), "x\n"));
    text.Prepare();
    const TPageInfo* p = text.Pages()[0];
    const int width = p->Width - p->OffsetLeft - p->OffsetRight;
    // One "x" stands for every character here, which holds only for a font of fixed pitch.
    const int perLine = width / PageTexts(p)[0].bounds.Width();
    QByteArray longLine;
    // Builds words of five digits with a blank after each, "01234 67890 23456 ...", so that
    // wrapping finds places to break. If 80 characters fit, the line gets 80 * 3 / 2 = 120.
    for (int i = 0; longLine.size() < perLine * 3 / 2; ++i) longLine += i % 6 == 5 ? ' ' : char('0' + i % 10);
    text.SetFileName(WriteFile(dir, QStringLiteral("long.txt"), "short\n\n" + longLine + "\nA & B\ttab\n"));
    text.Prepare();
    ASSERT_EQ(text.GetNumBars(), 2);
    const QStringList first = PageStrings(text.GetPage(0, 0));
    // Bar 0 carries the full text of the long line, not just the part that fits. An empty line is
    // placed as one blank, "&" stays as it is, and the tab after the five characters of "A & B"
    // fills up to column 8 with three blanks.
    EXPECT_EQ(first, (QStringList{"short", " ", QString::fromLatin1(longLine), "A & B   tab"}));
    const QStringList second = PageStrings(text.GetPage(0, 1));
    ASSERT_EQ(second.size(), 4);
    EXPECT_TRUE(QString::fromLatin1(longLine).endsWith(second[2]));
    EXPECT_GT(second[2].size(), 0);
    // With 120 characters and 80 to a bar, about 40 are left for the second bar, a third of the
    // line.
    EXPECT_LT(second[2].size(), longLine.size() / 2);
    // an empty line advances by one line height
    const QList<PlacedText> placed = PageTexts(text.GetPage(0, 0));
    EXPECT_EQ(placed[2].at.y() - placed[1].at.y(), placed[1].at.y() - placed[0].at.y());

    text.SetWordWrap(true);
    text.Prepare();
    EXPECT_EQ(text.GetNumBars(), 1);
    EXPECT_GT(PageStrings(text.Pages()[0]).size(), 4);   // the long line in two pieces

    // A word wider than the page breaks where it reaches the margin; none of it is cut off.
    const QByteArray word(perLine * 5 / 2, 'x');
    // For 80 characters a line the word has 200, which makes pieces of 80, 80 and 40 below the
    // "a".
    text.SetFileName(WriteFile(dir, QStringLiteral("word.txt"), "a " + word + "\n"));
    text.Prepare();
    const QStringList pieces = PageStrings(text.Pages()[0]);
    ASSERT_GE(pieces.size(), 4) << pieces.join('|').toStdString();   // "a", then three lines of it
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces.mid(1).join(QString()), QString::fromLatin1(word));
    for (const PlacedText& t : PageTexts(text.Pages()[0])) EXPECT_LE(t.bounds.Width(), width) << t.text.toStdString();
}

TEST(PrintText, LinesMoveWholeAboveTheFooter)
{
    QTemporaryDir dir;
    TBxPrintText text;
    UsePlainPage(&text);
    text.SetWordWrap(true);
    text.Footer()->SetList({QStringLiteral("%AFOOTER")});
    QByteArray body;
    // Every seventh line, 28 of the 200, is long enough to wrap. The tail never contains "word",
    // so a continuation line cannot be mistaken for the start of a paragraph in the count below.
    for (int i = 0; i < 200; ++i)
        body += "word" + QByteArray::number(i) +
            (i % 7 == 6 ? " tail of a long paragraph that wraps over several lines of the page because it goes on and "
                          "on and on and on and on and on and on\n"
                        : "\n");
    text.SetFileName(WriteFile(dir, QStringLiteral("body.txt"), body));
    text.Prepare();
    ASSERT_GE(text.Pages().size(), 2);
    int words = 0;
    for (const TPageInfo* p : text.Pages()) {
        const QList<PlacedText> texts = PageTexts(p);
        const PlacedText* footer = FindText(texts, QStringLiteral("FOOTER"));
        ASSERT_NE(footer, nullptr);
        for (const PlacedText& t : texts) {
            // The footer is recognised by its address, so t must stay a reference into the same
            // list that FindText searched.
            if (&t != footer) {
                EXPECT_LE(t.bounds.Bottom, footer->bounds.Top) << t.text.toStdString();
            }
            words += t.text.startsWith(QLatin1String("word"));
        }
    }
    EXPECT_EQ(words, 200);
}

TEST(PrintText, CodePages)
{
    QTemporaryDir dir;
    struct Case {
        // An "e" after a hex escape is written \x65, because the escape would otherwise take the
        // letter in as a further hex digit.
        QByteArray bytes;
        TCodePage codePage;
        TBxrLangID language;
        QString text;
    } cases[] = {
        {"Gr\xc3\xbc\xc3\x9f\x65 \xd0\x96", cpANSI, lnEnglish, QStringLiteral("Grüße Ж")},   // valid UTF-8
        {"Gr\xfc\xdf\x65", cpANSI, lnGerman, QStringLiteral("Grüße")},   // Windows-1252
        {"\xcf\xf0\xe8\xe2\xe5\xf2", cpANSI, lnRussian, QStringLiteral("Привет")},   // Windows-1251
        {"\x8f\xe0\xa8\xa2\xa5\xe2 \xda\xc4\xbf", cpASCII, lnRussian, QStringLiteral("Привет ┌─┐")},   // CP866
        {"\x81\x84\x94 \xc9\xcd\xbb", cpASCII, lnEnglish, QStringLiteral("üäö ╔═╗")},   // CP437
        {"\x82\x8a \xc9\xcd\xbb", cpASCII, lnFrench, QStringLiteral("éè ╔═╗")},   // CP850
    };
    for (const Case& k : cases) {
        TBxPrintText text;
        PlainPage(text);
        // Detection is off so that the language of the case picks the code page; the same cpASCII
        // setting has to give CP866, CP437 or CP850.
        text.Language()->SetAutoDetect(false);
        text.Language()->SetLanguageID(k.language);
        text.SetCodePage(k.codePage);
        text.SetFileName(WriteFile(dir, QStringLiteral("cp.txt"), k.bytes + "\r\n"));
        text.Prepare();
        EXPECT_EQ(PageStrings(text.Pages()[0]), QStringList{k.text}) << k.text.toStdString();
    }
}

TEST(PrintText, EmptyFileNameAsksTheDialog)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, QStringLiteral("asked.txt"), "asked\n");
    TBxPrintText text;
    PlainPage(text);
    // the installed dialog, answered by the test
    QTimer::singleShot(0, [&file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgOpenTextFile"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a text file"));
        dialog->selectFile(file);
        // QFileDialog::accept is protected, so it is called by name through the meta-object. The
        // timer has to be set before Prepare, which blocks in the dialog's event loop, where this
        // code then runs.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    text.Prepare();
    // The chosen name is kept in the component, so it must be cleared before the dialog will
    // appear again.
    EXPECT_EQ(text.FileName(), file);
    EXPECT_EQ(PageStrings(text.Pages()[0]), QStringList{"asked"});

    // cancelled: no document
    text.SetFileName(QString());
    // Closing a QDialog counts as rejecting it. The pages of the previous run must be gone
    // afterwards as well.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    text.Prepare();
    EXPECT_TRUE(text.Pages().isEmpty());

    // a missing file is an error
    text.SetFileName(dir.filePath(QStringLiteral("none.txt")));
    // No timer is set here: a name is given, so Prepare has to throw without asking.
    EXPECT_ANY_THROW(text.Prepare());
}

// The member order matters: owner must exist before the initialisers of data and cube use it, and
// grid, declared last, is destroyed while its cube still exists.
struct Cube {
    TComponent owner;
    TMemDataSet* data = new TMemDataSet(&owner);
    TDecisionCube* cube = new TDecisionCube(&owner);
    TDecisionGrid grid;
    Cube()
    {
        data->AddFieldDef(QStringLiteral("Region"), ftString, 10);
        data->AddFieldDef(QStringLiteral("Year"), ftInteger);
        data->AddFieldDef(QStringLiteral("Amount"), ftFloat);
        // 30 regions and 12 years repeat together only after 60 records, so each record has a cell
        // of its own. Record 30 is again R00, but in 2026 with 46.5, which leaves 1.5 alone in R00
        // x 2020.
        for (int i = 0; i < 60; ++i)
            data->AppendRecord({QStringLiteral("R%1").arg(i % 30, 2, 10, QChar('0')), 2020 + i % 12, 1.5 * (i + 1)});
        data->Open();
        cube->SetDataSet(data);
        cube->SetRowDimensions({QStringLiteral("Region")});
        cube->SetColumnDimensions({QStringLiteral("Year")});
        cube->SetSummary(dsSum, QStringLiteral("Amount"));
        cube->Refresh();
        grid.SetDecisionCube(cube);
        // Twelve years at 90 pixels make 1080, more than the 912 that already need two bars in the
        // string grid test.
        grid.SetDefaultColWidth(90);
    }
};

TEST(PrintDecisionGrid, CaptionRowOnEveryPageCaptionColumnOnEveryBar)
{
    Cube c;
    ASSERT_EQ(c.grid.FixedRows(), 1);
    ASSERT_EQ(c.grid.FixedCols(), 1);
    // Index -1 addresses the captions; the body cells count from 0.
    EXPECT_EQ(c.grid.Cells(-1, -1), QStringLiteral("Region"));
    EXPECT_EQ(c.grid.Cells(0, -1), QStringLiteral("2020"));
    EXPECT_EQ(c.grid.Cells(-1, 0), QStringLiteral("R00"));
    EXPECT_EQ(c.grid.Cells(0, 0), QStringLiteral("1.5"));   // record 0 only: 2020 x R00
    TBxPrintDecisionGrid print;
    PlainPage(print);
    print.SetDecisionGrid(&c.grid);
    print.Prepare();
    ASSERT_GE(print.GetNumBars(), 2);
    for (const TPageInfo* p : print.Pages()) {
        const QStringList texts = PageStrings(p);
        EXPECT_EQ(texts.first(), QStringLiteral("Region"));
        // Page 0 must show the first region and a later page the last one, which fits rows on one
        // or two pages; a third page would need another check.
        EXPECT_GT(texts.count(QStringLiteral("R%1").arg(p->PageNo == 0 ? "00" : "29")), 0) << p->PageNo;
        EXPECT_FALSE(PageLines(p).isEmpty());
    }
    EXPECT_TRUE(PageStrings(print.GetPage(0, 1)).contains(QStringLiteral("2031")));

    c.grid.SetOptions(TDecisionGridOptions());
    print.Prepare();
    for (const TPageInfo* p : print.Pages()) EXPECT_TRUE(PageLines(p).isEmpty());
}

}   // namespace

namespace {

// Every table component previews through the preview window.
TEST(TablePreview, EveryComponentOpensThePreviewWindow)
{
    QTemporaryDir dir;
    Cube cube;
    TStringGrid grid;
    FillGrid(grid, 2, 3, 60);
    TMemDataSet data;
    data.AddFieldDef(QStringLiteral("A"), ftInteger);
    data.AppendRecord({1});
    data.Open();
    TBxPrintData table;
    table.SetColumnSource(csDataSet);
    table.SetDataSet(&data);
    TBxPrintStringGrid strings;
    strings.SetStringGrid(&grid);
    TBxPrintText text;
    text.SetFileName(WriteFile(dir, QStringLiteral("t.txt"), "text\n"));
    TBxPrintDecisionGrid decision;
    decision.SetDecisionGrid(&cube.grid);
    int shown = 0;
    // The hook runs while the window is being shown, so the rejection is queued and takes effect
    // in the dialog's own event loop, letting Preview return.
    TfrmBxPreview::SetShownHook([&shown](TfrmBxPreview* form) {
        ++shown;
        QTimer::singleShot(0, form, &QDialog::reject);
    });
    for (TBxAutoPrint* c : std::initializer_list<TBxAutoPrint*>{&table, &strings, &text, &decision}) {
        UsePlainPage(c);
        c->Preview();
        EXPECT_FALSE(c->Pages().isEmpty()) << c->metaObject()->className();
    }
    // The hook is static and refers to the local counter, so it must be removed before this test
    // ends.
    TfrmBxPreview::SetShownHook(nullptr);
    EXPECT_EQ(shown, 4);
}

}   // namespace

/*
 * Runs a test report through its whole life: preparing in one or two passes, page and bar counts,
 * events, page lookup, paper and margins, streaming, preview and printing. Most tests set
 * PagesPerBar, call Prepare and then inspect the stored pages, while the AfterPage callback looks
 * at the report in the middle of a run. Printer settings and the preview, print and save hooks are
 * shared beyond a single report, so the tests also check or control what is left in them.
 */
#include "PrintTestSupport.h"

#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "platform/graphics/Screen.h"
#include "platform/printer/Printer.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

class PrintComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseFilePrinter();
        // Off for the ordinary tests; the failing-pass test turns it on again to see the progress
        // display closed.
        report.SetAnimatedStatus(false);
    }
    TTestReport report;
};

// "pass:pages/bars" seen after each NewPage.
QStringList CountsPerPage(TTestReport& report)
{
    QStringList seen;
    report.AfterPage = [&seen](TTestReport* r) {
        seen << QStringLiteral("%1:%2/%3").arg(r->PassNumber()).arg(r->GetNumPages()).arg(r->GetNumBars());
    };
    report.Prepare();
    // The callback refers to the local list, so it must not stay on the report after this function
    // returns.
    report.AfterPage = nullptr;
    return seen;
}

TEST_F(PrintComponentTest, OnePassCountsGrowWithThePages)
{
    report.PagesPerBar = {3, 2};
    // Three pages in bar 0, then two in bar 1. The page count is that of the longest bar, so it
    // stays at 3 while bar 1 fills, although five pages are stored in the end.
    EXPECT_EQ(CountsPerPage(report), QStringList({"1:1/1", "1:2/1", "1:3/1", "1:3/2", "1:3/2"}));
    EXPECT_EQ(report.GetNumPages(), 3);
    EXPECT_EQ(report.GetNumBars(), 2);
    EXPECT_EQ(report.Pages().size(), 5);
}

TEST_F(PrintComponentTest, SecondPassKnowsTheFinalCountsAndKeepsThemAfterwards)
{
    report.SetTwoPass(true);
    report.PagesPerBar = {2, 1};
    // The first pass can only report what it has made so far, from 1/1 up to 2/2. The second pass
    // reports 2/2 from its very first page.
    EXPECT_EQ(CountsPerPage(report), QStringList({"1:1/1", "1:2/1", "1:2/2", "2:2/2", "2:2/2", "2:2/2"}));
    EXPECT_EQ(report.PassNumber(), 2);
    EXPECT_EQ(report.FirstPassPageCount(), 2);
    EXPECT_EQ(report.FirstPassBarCount(), 2);
    EXPECT_EQ(report.Pages().size(), 3);   // the first pass's pages are gone
    // A shorter one-pass run on the same report must not inherit the counts of the earlier first
    // pass: one bar now, not two.
    report.PagesPerBar = {1};
    report.SetTwoPass(false);
    report.Prepare();
    EXPECT_EQ(report.PassNumber(), 1);
    EXPECT_EQ(report.GetNumBars(), 1);
}

TEST_F(PrintComponentTest, EventsComeInOrderAndTheLastPageGetsNoEndPage)
{
    QStringList log;
    report.OnBeginDoc = [&](TComponent* s) {
        log << QStringLiteral("BeginDoc");
        EXPECT_EQ(s, &report);
    };
    report.OnEndDoc = [&](TComponent*) { log << QStringLiteral("EndDoc"); };
    report.OnBeginPage = [&](TComponent*, int p) { log << QStringLiteral("BeginPage %1").arg(p); };
    report.OnEndPage = [&](TComponent*, int p) { log << QStringLiteral("EndPage %1").arg(p); };
    report.PagesPerBar = {2, 1};
    report.Prepare();
    // Page numbers restart with each bar, so the second "BeginPage 0" belongs to bar 1. Pages 0
    // and 1 of bar 0 are ended before their successor begins; the final page has no successor and
    // is followed directly by EndDoc.
    EXPECT_EQ(
        log,
        QStringList({"BeginDoc", "BeginPage 0", "EndPage 0", "BeginPage 1", "EndPage 1", "BeginPage 0", "EndDoc"}));
}

TEST_F(PrintComponentTest, StatusAndDocumentReadyFollowTheDocument)
{
    EXPECT_EQ(report.Status(), stIdle);
    EXPECT_FALSE(report.DocumentReady());
    // These checks run while the document is still open, the only time in this test when the page
    // canvas exists.
    report.AfterPage = [](TTestReport* r) {
        EXPECT_EQ(r->Status(), stPrinting);
        EXPECT_FALSE(r->DocumentReady());
        EXPECT_NE(r->PageCanvas(), nullptr);
    };
    report.Prepare();
    EXPECT_EQ(report.Status(), stPrinted);
    EXPECT_TRUE(report.DocumentReady());
    EXPECT_EQ(report.PageCanvas(), nullptr);
}

TEST_F(PrintComponentTest, NewBarOnANewDocumentStartsBarOne)
{
    report.PrepareReport();   // counters reset; no document yet
    report.BeginDoc();
    // Asking for a new bar before any page exists still advances the bar, so bar 0 stays empty.
    // The bar count is 2 although only one page is stored.
    report.NewPage(true);
    report.EndDoc();
    ASSERT_EQ(report.Pages().size(), 1);
    EXPECT_EQ(report.Pages()[0]->PageNo, 0);
    EXPECT_EQ(report.Pages()[0]->BarNo, 1);
    EXPECT_EQ(report.GetNumBars(), 2);
}

TEST_F(PrintComponentTest, EmptyStoreHasNoBarsOnePageAndNoPageToGet)
{
    report.BeginDoc();
    report.EndDoc();
    EXPECT_EQ(report.GetNumBars(), 0);
    EXPECT_EQ(report.GetNumPages(), 1);
    try {
        report.GetPage(0, 0);
        ADD_FAILURE() << "no error";
    } catch (const EBxPrintError& e) {
        // On an empty store the fallback to the last page lands on index 0 - 1 = -1, the index
        // named in the message.
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (-1)"));
    }
}

TEST_F(PrintComponentTest, GetPageFindsPageAndBarOrFallsBackToTheLastPage)
{
    report.PagesPerBar = {2, 2};
    report.Prepare();
    // Pages are stored bar by bar: page 0 and 1 of bar 0, then page 0 and 1 of bar 1. GetPage
    // takes the page first and the bar second, so (0, 1) is pages[2], while (5, 0) and (0, 7)
    // match nothing and give pages[3].
    const QList<TPageInfo*>& pages = report.Pages();
    EXPECT_EQ(report.GetPage(1, 0), pages[1]);
    EXPECT_EQ(report.GetPage(0, 1), pages[2]);
    EXPECT_EQ(report.GetPage(5, 0), pages[3]);
    EXPECT_EQ(report.GetPage(0, 7), pages[3]);
    report.SetCurPage(1);
    report.SetCurBar(1);
    EXPECT_EQ(report.CurrentPage(), pages[3]);
}

TEST_F(PrintComponentTest, PagesAreFramedMetafilesOfTheConfiguredPaper)
{
    report.PrinterSetting()->SetPaperSize(psLetter);
    report.PrinterSetting()->SetOrientation(spoLandscape);
    report.PrinterSetting()->Margins()->SetByDefault(false);
    // Margins are in tenths of a millimetre and pages in pixels at 96 per inch, with fractions
    // dropped: 254 is one inch or 96 pixels, 127 gives 48, 100 gives 37.8 and so 37, 200 gives
    // 75.6 and so 75.
    report.PrinterSetting()->Margins()->SetLeft(254);
    report.PrinterSetting()->Margins()->SetTop(127);
    report.PrinterSetting()->Margins()->SetRight(100);
    report.PrinterSetting()->Margins()->SetBottom(200);
    report.Frame()->SetFrameType(ftTop | ftRight);
    std::vector<std::pair<int, int>> layout;
    report.AfterPage = [&layout](TTestReport* r) { layout.push_back({r->LayoutCurY(), r->LayoutBottomY()}); };
    report.PagesPerBar = {2};
    report.Prepare();

    for (const TPageInfo* page : report.Pages()) {
        EXPECT_EQ(page->Width, 1056);   // 11 x 8.5 in at 96 per inch
        EXPECT_EQ(page->Height, 816);
        EXPECT_EQ(page->OffsetLeft, 96);
        EXPECT_EQ(page->OffsetTop, 48);
        EXPECT_EQ(page->OffsetRight, 37);
        EXPECT_EQ(page->OffsetBottom, 75);
        EXPECT_EQ(page->Metafile->Width(), 1056);
        EXPECT_EQ(page->Metafile->Height(), 816);
        const QList<TRec> recs = Records(*page->Metafile);
        ASSERT_FALSE(recs.isEmpty());
        EXPECT_EQ(recs.first().Type, EMR_HEADER);
        EXPECT_EQ(recs.last().Type, EMR_EOF);
        // The frame follows the margins, not the paper edge: its right side is at 1056 - 37 = 1019
        // and its bottom at 816 - 75 = 741.
        EXPECT_EQ(Segments(*page->Metafile), QStringList({"96,48-1019,48", "1019,48-1019,741"}));
    }
    // On both pages the layout starts at the top margin, 48, and may run down to 741.
    EXPECT_EQ(layout, (std::vector<std::pair<int, int>>{{48, 741}, {48, 741}}));
}

TEST_F(PrintComponentTest, PrepareAppliesThePaperAndPutsThePrinterBack)
{
    // Puts the shared printer on A5 first, so that it differs from the report's A3 and a missing
    // restore would show.
    TBxrPrinter a5;
    a5.SetPaperSize(psA5);
    a5.SetOrientation(spoPortrait);
    a5.SetPrinterSettings(Printer());
    const TDevMode before = Printer()->DevMode();

    report.PrinterSetting()->SetPaperSize(psA3);
    report.PrinterSetting()->SetOrientation(spoLandscape);
    report.SetTwoPass(true);
    QList<qint16> papers;
    report.AfterPage = [&papers](TTestReport*) { papers << Printer()->DevMode().dmPaperSize; };
    report.Prepare();
    // One entry for each pass, so the report's paper was in force in both of them.
    EXPECT_EQ(papers, QList<qint16>({DMPAPER_A3, DMPAPER_A3}));
    EXPECT_TRUE(Printer()->DevMode() == before);
}

TEST_F(PrintComponentTest, AFailingPassPropagatesAfterPuttingThePrinterBack)
{
    TProgressRecorder progress;
    report.SetAnimatedStatus(true);
    const TDevMode before = Printer()->DevMode();
    report.PrinterSetting()->SetPaperSize(psLegal);
    report.PagesPerBar = {3};
    report.AfterPage = [](TTestReport* r) {
        // Pages count from 0, so this throws on the second of three, with a page open. The type is
        // not one of the library's own, which shows that foreign exceptions pass through
        // unchanged.
        if (r->CurPage() == 1) throw std::runtime_error("layout failed");
    };
    EXPECT_THROW(report.Prepare(), std::runtime_error);
    EXPECT_FALSE(report.DocumentReady());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_TRUE(Printer()->DevMode() == before);
    EXPECT_EQ(ProgressDlg(), nullptr);
    EXPECT_EQ(progress.Log.last(), QStringLiteral("close"));
    // The next run starts clean although the failed one left its page canvas open.
    report.AfterPage = nullptr;
    report.Prepare();
    EXPECT_EQ(report.Pages().size(), 3);
}

TEST_F(PrintComponentTest, SettersCopyIntoTheOwnedObjects)
{
    TBxrFrame frame;
    frame.SetFrameType(ftLeft);
    TBxProperty props;
    props.SetTitle(QStringLiteral("Sales"));
    props.Comments()->Add(QStringLiteral("first"));
    TBxrPrinter printer;
    printer.SetPaperSize(psB5);
    // The addresses are taken before the setters run, to show that the contents are copied and the
    // owned objects stay in place. The sources are locals, so the report must not hold on to them.
    TBxrFrame* ownFrame = report.Frame();
    TBxProperty* ownProps = report.BxProperty();
    TBxrPrinter* ownPrinter = report.PrinterSetting();
    report.SetFrame(&frame);
    report.SetBxProperty(&props);
    report.SetPrinterSettings(&printer);
    EXPECT_EQ(report.Frame(), ownFrame);
    EXPECT_EQ(report.BxProperty(), ownProps);
    EXPECT_EQ(report.PrinterSetting(), ownPrinter);
    EXPECT_EQ(report.Frame()->FrameType(), ftLeft);
    EXPECT_EQ(report.BxProperty()->Title(), QStringLiteral("Sales"));
    EXPECT_EQ(report.BxProperty()->Comments()->List(), QStringList{"first"});
    EXPECT_NE(report.BxProperty()->Comments(), props.Comments());
    EXPECT_EQ(report.PrinterSetting()->PaperSize(), psB5);
    EXPECT_EQ(report.PrinterSetting()->PaperSizeWidth(), 1820);
}

TEST_F(PrintComponentTest, PublishedSettingsStreamAndReadBack)
{
    report.SetName(QStringLiteral("Report1"));
    report.SetTwoPass(true);
    report.Font()->SetName(QStringLiteral("Courier New"));
    report.BxProperty()->SetAuthor(QStringLiteral("Ann"));
    report.BxProperty()->Comments()->Add(QStringLiteral("line"));
    report.Language()->SetLanguageID(lnGerman);
    report.Frame()->SetFrameType(ftTop | ftLeft);
    report.Frame()->SetStyle(psDash);
    report.PrinterSetting()->SetPaperSize(psCustom);
    report.PrinterSetting()->SetPaperSizeWidth(1234);
    report.PrinterSetting()->SetDuplex(sdVertical);
    const QByteArray stream = ComponentToStream(&report);
    // The binary stream is turned into text only to check how properties are written; loading
    // below uses the binary form.
    const QString text = ObjectBinaryToText(stream);
    EXPECT_TRUE(text.contains(QStringLiteral("Frame.FrameType = [ftTop, ftLeft]"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("PrinterSetting.PaperSize = psCustom"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Language.LanguageID = lnGerman"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Frame.Width"))) << qPrintable(text);   // the default

    // A fresh report, so the values checked below can only come from the stream or from its own
    // defaults.
    TTestReport loaded;
    StreamToComponent(stream, &loaded);
    EXPECT_TRUE(loaded.TwoPass());
    EXPECT_EQ(loaded.Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(loaded.BxProperty()->Author(), QStringLiteral("Ann"));
    EXPECT_EQ(loaded.BxProperty()->Comments()->List(), QStringList{"line"});
    EXPECT_EQ(loaded.Language()->LanguageID(), lnGerman);
    EXPECT_EQ(loaded.Frame()->FrameType(), ftTop | ftLeft);
    EXPECT_EQ(loaded.Frame()->Style(), psDash);
    EXPECT_EQ(loaded.PrinterSetting()->PaperSize(), psCustom);
    EXPECT_EQ(loaded.PrinterSetting()->PaperSizeWidth(), 1234);
    EXPECT_EQ(loaded.PrinterSetting()->Duplex(), sdVertical);
}

TEST_F(PrintComponentTest, PreviewRaisesOnPreviewOrTheWindowOrSaysThereIsNone)
{
    int events = 0, windows = 0;
    report.OnPreview = [&](TComponent*) { ++events; };
    report.Preview();
    EXPECT_EQ(events, 1);
    // Prepare was never called here, so Preview must have made the document itself.
    EXPECT_TRUE(report.DocumentReady());

    // While designing, Preview goes to the window hook instead of OnPreview, which is why the
    // event count stays at 1 to the end.
    report.SetDesigning(true);
    SetPreviewWindowProc(nullptr);   // the library's own window is installed when it loads
    try {
        report.Preview();
        ADD_FAILURE() << "no error";
    } catch (const EBxPrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No preview window is available"));
    }
    SetPreviewWindowProc([&](TBxPrintBaseComponent* r) {
        ++windows;
        EXPECT_EQ(r, &report);
        return orDone;
    });
    report.Preview();
    // The hook is global and its callback refers to locals of this test, so it is removed before
    // they go out of scope.
    SetPreviewWindowProc(nullptr);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(windows, 1);
}

TEST_F(PrintComponentTest, PrintAndExportSayTheyAreNotAvailableWithoutTheirHooks)
{
    // The library installs the dialogs when it loads; a host or test may take them away.
    SetPrintProc(nullptr);
    SetSavePageToFileProc(nullptr);
    // With a document ready, the errors below can be put down to the missing hooks alone.
    report.Prepare();
    try {
        report.Print();
        ADD_FAILURE() << "no error";
    } catch (const EBxPrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Printing is not available"));
    }
    EXPECT_THROW(report.SavePageToFile(), EBxPrintError);
}

}   // namespace

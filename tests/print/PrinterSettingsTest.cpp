/*
 * Checks how printer settings are held, copied, applied to the global printer and read back, and
 * how page geometry follows from them. The fixture selects the file printer, and tests that depend
 * on a paper first push it into the global printer through a temporary settings object. A fresh
 * object is then queried, so its answers come from the printer and not from values it was given.
 * The global printer outlives a single test, so a new test should apply the paper it relies on.
 */
#include "PrintTestSupport.h"

#include "platform/printer/Printer.h"
#include "print/PrinterSettings.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Screen pixels (96 per inch in tests) of a length in tenths of a millimetre.
double ScreenPx(int tenthMM)
{
    // One inch is 254 tenths of a millimetre: at 96 pixels per inch, 254 gives 96 and the A4 width
    // of 2100 gives about 793.7.
    return tenthMM / 254.0 * TBxrPrinter::GetScreenPPI();
}

class PrinterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { UseFilePrinter(); }

    // Applies paper and orientation to the global printer.
    static void Apply(TBxrPaperSize size, TBxrPrinterOrientation orientation, int width = 0, int height = 0)
    {
        TBxrPrinter s;
        s.SetPaperSize(size);
        // Width and height are ignored for named papers, so callers may pass the expected printed
        // size for those as well.
        if (size == psCustom) {
            s.SetPaperSizeWidth(width);
            s.SetPaperSizeHeight(height);
        }
        s.SetOrientation(orientation);
        s.SetPrinterSettings(Printer());
    }
};

TEST_F(PrinterSettingsTest, NewObjectLeavesEverythingToThePrinter)
{
    TBxrPrinter s;
    EXPECT_EQ(s.PrinterIndex(), -1);
    EXPECT_TRUE(s.Margins()->ByDefault());
    // The OR of the four margins is 0 only if all of them are 0.
    EXPECT_EQ(s.Margins()->Left() | s.Margins()->Top() | s.Margins()->Right() | s.Margins()->Bottom(), 0);
    EXPECT_EQ(s.PaperSize(), psDefault);
    EXPECT_EQ(s.PaperSizeWidth(), 0);
    EXPECT_EQ(s.PaperSizeHeight(), 0);
    EXPECT_EQ(s.Orientation(), spoDefault);
    EXPECT_EQ(s.OutputBin(), sbDefault);
    EXPECT_EQ(s.Duplex(), sdDefault);
}

TEST_F(PrinterSettingsTest, PaperSizeTakesTheTableSizeOnlyWhenItChanges)
{
    TBxrPrinter s;
    s.SetPaperSize(psA4);
    EXPECT_EQ(s.PaperSizeWidth(), 2100);
    EXPECT_EQ(s.PaperSizeHeight(), 2970);
    s.SetPaperSizeWidth(2000);
    // Setting the size it already has is no change, so the edited width of 2000 stays instead of
    // going back to 2100.
    s.SetPaperSize(psA4);
    EXPECT_EQ(s.PaperSizeWidth(), 2000);
    // Switching to custom keeps the current numbers: 2000 from the edit and 2970 from A4.
    s.SetPaperSize(psCustom);
    EXPECT_EQ(s.PaperSizeWidth(), 2000);
    EXPECT_EQ(s.PaperSizeHeight(), 2970);
    s.SetPaperSize(psNote);   // the binding table values, odd ones included
    EXPECT_EQ(s.PaperSizeHeight(), 2790);
    s.SetPaperSize(psDSheet);
    EXPECT_EQ(s.PaperSizeWidth(), 1000);
    EXPECT_EQ(s.PaperSizeHeight(), 1000);
}

TEST_F(PrinterSettingsTest, AssignCopiesEverySettingSoACustomOrEditedSizeSurvives)
{
    // The A4 case has a width that differs from its table value of 2100. A copy that set the paper
    // size after the width would lose the 2000.
    const QList<std::pair<TBxrPaperSize, int>> cases = {{psCustom, 1234}, {psA4, 2000}};
    for (const auto& [size, width] : cases) {
        TBxrPrinter source;
        // The paper size goes first, because changing it to A4 loads the table dimensions over any
        // set earlier.
        source.SetPaperSize(size);
        source.SetPaperSizeWidth(width);
        source.SetPaperSizeHeight(2345);
        source.SetDuplex(sdVertical);
        source.SetOutputBin(sbCassette);
        source.Margins()->SetByDefault(false);
        source.Margins()->SetBottom(77);
        TBxrPrinter dest;
        // Remembered to show that Assign copies values into the margins object dest already has
        // and does not replace it, so pointers to it stay valid.
        TBxrPageMargins* margins = dest.Margins();
        dest.Assign(&source);
        EXPECT_EQ(dest.PaperSize(), size);
        EXPECT_EQ(dest.PaperSizeWidth(), width);
        EXPECT_EQ(dest.PaperSizeHeight(), 2345);
        EXPECT_EQ(dest.Duplex(), sdVertical);
        EXPECT_EQ(dest.OutputBin(), sbCassette);
        EXPECT_EQ(dest.Margins(), margins);
        EXPECT_FALSE(dest.Margins()->ByDefault());
        EXPECT_EQ(dest.Margins()->Bottom(), 77);
    }
}

TEST_F(PrinterSettingsTest, DefaultSettingsHandTheDeviceModeBackUnchanged)
{
    // Starts from A5 landscape so that settings left at their defaults have a specific state to
    // preserve.
    Apply(psA5, spoLandscape);
    const TDevMode before = Printer()->DevMode();
    TBxrPrinter s;
    s.SetPrinterSettings(Printer());
    EXPECT_TRUE(Printer()->DevMode() == before);
    EXPECT_EQ(s.DeviceName(), TPrinter::PdfPrinterName());
}

struct GeometryCase {
    TBxrPaperSize size;
    TBxrPrinterOrientation orientation;
    int width, height;   // tenths of a millimetre, as printed
};

TEST_F(PrinterSettingsTest, PageSizeFollowsTheAppliedPaperInScreenPixels)
{
    const QList<GeometryCase> cases = {
        {psA4, spoPortrait, 2100, 2970},
        {psLetter, spoLandscape, 2794, 2159},
        {psCustom, spoPortrait, 1500, 2000},
    };
    for (const GeometryCase& c : cases) {
        Apply(c.size, c.orientation, c.width, c.height);
        // This object keeps its default paper size, so the dimensions it reports follow the
        // printer. The tolerance of one pixel leaves room for rounding to whole pixels.
        TBxrPrinter s;
        EXPECT_NEAR(s.GetPageWidth(), ScreenPx(c.width), 1.0) << int(c.size);
        EXPECT_NEAR(s.GetPageHeight(), ScreenPx(c.height), 1.0) << int(c.size);
        // The file printer prints to the paper's edge.
        EXPECT_EQ(s.GetPageOffsetLeft(), 0);
        EXPECT_EQ(s.GetPageOffsetTop(), 0);
        EXPECT_EQ(s.GetPageOffsetRight(), 0);
        EXPECT_EQ(s.GetPageOffsetBottom(), 0);
    }
    // The custom case runs last, so the printer still holds its 1500 by 2000 sheet here.
    EXPECT_EQ(Printer()->DevMode().dmPaperWidth, 1500);
    EXPECT_EQ(Printer()->DevMode().dmPaperLength, 2000);
}

TEST_F(PrinterSettingsTest, UserMarginsAreTenthsOfAMillimetreAndNeverNarrowerThanThePrinterStrip)
{
    Apply(psA4, spoPortrait);
    TBxrPrinter s;
    s.Margins()->SetByDefault(false);
    s.Margins()->SetLeft(254);   // one inch
    s.Margins()->SetTop(127);
    s.Margins()->SetRight(100);
    s.Margins()->SetBottom(-40);   // narrower than the (empty) strip
    // 254 becomes 96 pixels and 127 becomes 48. The right margin of 100 works out at about 37.8
    // and is expected as 37, so the fraction is dropped.
    EXPECT_EQ(s.GetPageOffsetLeft(), 96);
    EXPECT_EQ(s.GetPageOffsetTop(), 48);
    EXPECT_EQ(s.GetPageOffsetRight(), 37);
    EXPECT_EQ(s.GetPageOffsetBottom(), 0);
    s.Margins()->SetLeft(-10);
    EXPECT_EQ(s.GetPageOffsetLeft(), 0);
}

TEST_F(PrinterSettingsTest, CaptureReadsThePrinterAndApplyingItPutsThePrinterBack)
{
    Apply(psA5, spoLandscape);
    const TDevMode before = Printer()->DevMode();
    TBxrPrinter saved;
    // Set before the capture to show what happens to duplex: a device mode without that field
    // leaves sdHorizontal in place, otherwise the printer's value replaces it.
    saved.SetDuplex(sdHorizontal);
    saved.GetPrinterSettings();
    EXPECT_EQ(saved.PaperSize(), psA5);
    EXPECT_EQ(saved.Orientation(), spoLandscape);
    // Width and height are not swapped for landscape here, unlike the page size in pixels, which
    // follows the orientation.
    EXPECT_EQ(saved.PaperSizeWidth(), 1480);   // the sheet as fed, tenths of a millimetre
    EXPECT_EQ(saved.PaperSizeHeight(), 2100);
    EXPECT_EQ(saved.OutputBin(), sbFirst);   // no trays listed
    EXPECT_EQ(saved.Duplex(), before.Has(DM_DUPLEX) ? TBxrDuplex(before.dmDuplex) : sdHorizontal);

    // Moves the printer to another paper and orientation, so the comparison below can succeed only
    // if applying the saved settings restores them.
    Apply(psCustom, spoPortrait, 1000, 1500);
    saved.SetPrinterSettings(Printer());
    const TDevMode after = Printer()->DevMode();
    EXPECT_EQ(after.dmPaperSize, before.dmPaperSize);
    EXPECT_EQ(after.dmOrientation, before.dmOrientation);
    EXPECT_EQ(after.dmPaperWidth, before.dmPaperWidth);
    EXPECT_EQ(after.dmPaperLength, before.dmPaperLength);
}

}   // namespace

/*
 * Checks the conversions between device mode codes and Qt's page sizes, orientations and duplex
 * modes, and between tray codes and tray names. They are called as plain functions, with no
 * printer or spooler involved. Most are run in both directions, so a code has to survive the round
 * trip, and codes or names without a counterpart must give the agreed empty result.
 */
#include "platform/printer/DevMode.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// readBack differs from code where a second code gives a sheet that already has one:
// DMPAPER_A3_TRANSVERSE reads back as DMPAPER_A3. Size alone does not decide it, since
// DMPAPER_LETTER, DMPAPER_LETTERSMALL and DMPAPER_NOTE share 215.9 x 279.4 and each reads back as
// itself.
struct PaperCase {
    int code;
    double width, height;   // millimetres of the sheet the code stands for
    int readBack;   // the code the sheet reads back as
};

// Every code the report settings write, with the sheet it must give.
const PaperCase paperCases[] = {
    {DMPAPER_LETTER, 215.9, 279.4, DMPAPER_LETTER},
    {DMPAPER_LETTERSMALL, 215.9, 279.4, DMPAPER_LETTERSMALL},
    {DMPAPER_TABLOID, 279.4, 431.8, DMPAPER_TABLOID},
    {DMPAPER_LEDGER, 431.8, 279.4, DMPAPER_LEDGER},
    {DMPAPER_LEGAL, 215.9, 355.6, DMPAPER_LEGAL},
    {DMPAPER_STATEMENT, 139.7, 215.9, DMPAPER_STATEMENT},
    {DMPAPER_EXECUTIVE, 184.2, 266.7, DMPAPER_EXECUTIVE},
    {DMPAPER_A2, 420, 594, DMPAPER_A2},
    {DMPAPER_A3, 297, 420, DMPAPER_A3},
    {DMPAPER_A3_TRANSVERSE, 297, 420, DMPAPER_A3},
    {DMPAPER_A4, 210, 297, DMPAPER_A4},
    {DMPAPER_A4SMALL, 210, 297, DMPAPER_A4SMALL},
    {DMPAPER_A4_TRANSVERSE, 210, 297, DMPAPER_A4},
    {DMPAPER_A5, 148, 210, DMPAPER_A5},
    {DMPAPER_B4, 250, 353, DMPAPER_B4},
    {DMPAPER_B5, 182, 257, DMPAPER_B5},
    {DMPAPER_FOLIO, 215.9, 330.2, DMPAPER_FOLIO},
    {DMPAPER_QUARTO, 215.9, 275.1, DMPAPER_QUARTO},
    {DMPAPER_10X14, 254, 355.6, DMPAPER_10X14},
    {DMPAPER_11X17, 279.4, 431.8, DMPAPER_TABLOID},
    {DMPAPER_NOTE, 215.9, 279.4, DMPAPER_NOTE},
    {DMPAPER_ENV_9, 98.4, 225.4, DMPAPER_ENV_9},
    {DMPAPER_ENV_10, 104.8, 241.3, DMPAPER_ENV_10},
    {DMPAPER_ENV_11, 114.3, 263.5, DMPAPER_ENV_11},
    {DMPAPER_ENV_12, 120.7, 279.4, DMPAPER_ENV_12},
    {DMPAPER_ENV_14, 127, 292.1, DMPAPER_ENV_14},
    {DMPAPER_CSHEET, 431.8, 558.8, DMPAPER_CSHEET},
    {DMPAPER_DSHEET, 558.8, 863.6, DMPAPER_DSHEET},
    {DMPAPER_ESHEET, 863.6, 1117.6, DMPAPER_ESHEET},
};

TEST(DevModePaper, EveryCodeGivesItsSheetAndReadsBack)
{
    for (const PaperCase& c : paperCases) {
        SCOPED_TRACE(c.code);
        const QPageSize size = DevModePageSize(c.code);
        ASSERT_TRUE(size.isValid());
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // The tolerance absorbs rounding in the table, such as 184.2 for 7.25 inches (184.15 mm).
        // Width and height are checked apart because DMPAPER_TABLOID and DMPAPER_LEDGER differ
        // only in which side comes first.
        EXPECT_NEAR(mm.width(), c.width, 0.6);
        EXPECT_NEAR(mm.height(), c.height, 0.6);
        EXPECT_EQ(DevModePaperCode(size), c.readBack);
    }
}

TEST(DevModePaper, UserAndUnknownCodesHaveNoSheet)
{
    EXPECT_FALSE(DevModePageSize(DMPAPER_USER).isValid());
    EXPECT_FALSE(DevModePageSize(0).isValid());
    EXPECT_FALSE(DevModePageSize(9999).isValid());
    EXPECT_FALSE(DevModePageSize(-3).isValid());
    // An invalid size gives the same code as a genuine custom sheet, so the code alone does not
    // tell a caller that a sheet exists.
    EXPECT_EQ(DevModePaperCode(QPageSize()), DMPAPER_USER);
}

TEST(DevModePaper, CustomSheetsAreMillimetresAndStandardOnesAreRecognised)
{
    // The arguments are tenths of a millimetre: 1000 by 1500 is a sheet of 100 x 150 mm.
    const QPageSize custom = DevModeCustomPageSize(1000, 1500);
    ASSERT_TRUE(custom.isValid());
    EXPECT_EQ(custom.size(QPageSize::Millimeter), QSizeF(100, 150));
    EXPECT_EQ(DevModePaperCode(custom), DMPAPER_USER);
    // A "custom" sheet that is exactly A4 is A4.
    EXPECT_EQ(DevModePaperCode(DevModeCustomPageSize(2100, 2970)), DMPAPER_A4);
    // One side that is zero or negative is enough to make the sheet invalid.
    EXPECT_FALSE(DevModeCustomPageSize(0, 1500).isValid());
    EXPECT_FALSE(DevModeCustomPageSize(1000, -1).isValid());
}

TEST(DevModeCodes, OrientationAndDuplexMapBothWays)
{
    EXPECT_EQ(DevModeOrientation(DMORIENT_LANDSCAPE), QPageLayout::Landscape);
    EXPECT_EQ(DevModeOrientation(DMORIENT_PORTRAIT), QPageLayout::Portrait);
    EXPECT_EQ(DevModeOrientationCode(QPageLayout::Landscape), DMORIENT_LANDSCAPE);

    const struct {
        int code;
        QPrinter::DuplexMode mode;
    } duplex[] = {{DMDUP_SIMPLEX, QPrinter::DuplexNone},
                  {DMDUP_VERTICAL, QPrinter::DuplexLongSide},
                  {DMDUP_HORIZONTAL, QPrinter::DuplexShortSide}};
    for (const auto& d : duplex) {
        // ok starts as the opposite of the expected answer, here and in the unknown-code check
        // below, so the call itself must set it.
        bool ok = false;
        EXPECT_EQ(DevModeDuplex(d.code, &ok), d.mode);
        EXPECT_TRUE(ok);
        EXPECT_EQ(DevModeDuplexCode(d.mode, QPageLayout::Portrait), d.code);
    }
    bool ok = true;
    DevModeDuplex(7, &ok);
    EXPECT_FALSE(ok);
    // DuplexAuto has no code of its own and is settled by the orientation: portrait turns on the
    // long side, landscape on the short one.
    EXPECT_EQ(DevModeDuplexCode(QPrinter::DuplexAuto, QPageLayout::Portrait), DMDUP_VERTICAL);
    EXPECT_EQ(DevModeDuplexCode(QPrinter::DuplexAuto, QPageLayout::Landscape), DMDUP_HORIZONTAL);
}

TEST(DevModeCodes, TraysMapToTheQueuesNames)
{
    EXPECT_EQ(DevModeBinCode("Upper"), DMBIN_UPPER);
    EXPECT_EQ(DevModeBinCode("onlyone"), DMBIN_ONLYONE);
    EXPECT_EQ(DevModeBinCode("AutoSelect"), DMBIN_AUTO);
    EXPECT_EQ(DevModeBinCode("Cassette"), DMBIN_CASSETTE);
    // An unknown tray name gives 0, which callers have to treat as no tray.
    EXPECT_EQ(DevModeBinCode("Tray7"), 0);
    for (int bin : {DMBIN_UPPER, DMBIN_LOWER, DMBIN_MANUAL, DMBIN_ENVMANUAL, DMBIN_AUTO, DMBIN_LARGECAPACITY,
                    DMBIN_CASSETTE, DMBIN_FORMSOURCE})
        EXPECT_EQ(DevModeBinCode(DevModeInputSlot(bin)), bin) << bin;
    // The opposite direction reports a code without a tray name as an empty name.
    EXPECT_TRUE(DevModeInputSlot(12).isEmpty());
}

}   // namespace

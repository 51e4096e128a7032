/*
 * Checks the table of user-visible texts that printing and exporting draw on. One helper gathers
 * the text ids, and the first test walks them through every language, comparing placeholders with
 * the English text. The other tests pin exact wordings, the fallback for unknown languages and
 * ids, the filling of number placeholders, and the format strings kept per kind of system data.
 */
#include "print/PrinterSettings.h"
#include "print/PrintTexts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

QList<int> PrintTextIds()
{
    QList<int> ids = {sBxrCancel,        sBxrPreparing,    sBxrPrinting,  sBxrCantCreateProcessDlg,
                      sBxrPreparingPage, sBxrPrintingPage, sBxrFirstPass, sBxrSecondPass,
                      sBxrExporting,     sBxrExportingPage};
    // Names are stored as a base id plus the enum value, so each loop must cover its whole enum;
    // the paper and bin loops include their last value.
    for (int i = 0; i < BxrSysDataTypeCount; ++i) ids << sBxrSysDataNameBase + i;
    for (int i = 0; i < 10; ++i) ids << sBxrBandTypeNameBase + i;
    for (int i = psDefault; i <= psCustom; ++i) ids << sBxrPaperSizeNameBase + i;
    for (int i = sbDefault; i <= sbLast; ++i) ids << sBxrBinNameBase + i;
    return ids;
}

TEST(TextsTest, EveryTextExistsInAllFiveLanguagesWithTheSamePlaceholders)
{
    static const QRegularExpression placeholder(QStringLiteral("%d"));
    for (int id : PrintTextIds()) {
        const QString english = GetString(0, id);
        ASSERT_FALSE(english.isEmpty()) << id;
        // A translation sits at the English id plus 10000 per language. HasString is asked first
        // because GetString falls back to English, which would hide a missing translation.
        for (int shift = 1; shift <= 4; ++shift) {
            ASSERT_TRUE(HasString(id + 10000 * shift)) << id << " shift " << shift;
            EXPECT_EQ(GetString(shift, id).count(placeholder), english.count(placeholder)) << id << " shift " << shift;
        }
    }
}

TEST(TextsTest, ProgressAndNameTextsReadAsTheSystemUsesThem)
{
    EXPECT_EQ(GetString(0, sBxrPreparingPage), QStringLiteral("Preparing %d page on the %dst bar..."));
    EXPECT_EQ(GetString(0, sBxrFirstPass), QStringLiteral("First pass: "));
    EXPECT_EQ(GetString(3, sBxrCancel), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(GetSysDataName(0, sdPageCount), QStringLiteral("PageCount"));
    EXPECT_EQ(GetSysDataName(0, sdColumnCount), QStringLiteral("ColumnCount"));
    EXPECT_EQ(GetPaperSizeName(0, psA4), QStringLiteral("A4 210 x 297 mm"));
    EXPECT_EQ(GetPaperSizeName(0, psCustom), QStringLiteral("Custom Size"));
    EXPECT_EQ(GetBinName(0, sbDefault), QStringLiteral("By Default"));
    EXPECT_EQ(GetBinName(0, sbLast), QStringLiteral("Last"));
    EXPECT_NE(GetPaperSizeName(0, psEnv14), GetPaperSizeName(0, psEnv12));
}

TEST(TextsTest, MissingTextsFallBackToEnglishOrEmpty)
{
    EXPECT_EQ(GetString(7, sBxrPreparing), QStringLiteral("Preparing..."));   // no such language
    EXPECT_EQ(GetString(0, 16998), QString());
    EXPECT_EQ(GetString(3, 16998), QString());
}

TEST(TextsTest, FormatIntsFillsPlaceholdersInOrder)
{
    EXPECT_EQ(FormatInts(GetString(0, sBxrPrintingPage), {3, 2, 1}),
              QStringLiteral("Printing 3 page on the 2st bar (copy #1)..."));
    // A doubled percent sign becomes one and uses up no number.
    EXPECT_EQ(FormatInts(QStringLiteral("%d%% of %d"), {50, 7}), QStringLiteral("50% of 7"));
    // With too few numbers, the placeholders left over stay as they are.
    EXPECT_EQ(FormatInts(QStringLiteral("%d and %d"), {1}), QStringLiteral("1 and %d"));
}

TEST(TextsTest, SystemDataFormatsFollowTheKinds)
{
    EXPECT_STREQ(arrSysDataFormat[sdDateTime], "@D @DS @T @TS ");
    EXPECT_STREQ(arrSysDataFormat[sdKeywords], "@C ");
    EXPECT_STREQ(arrSysDataFormat[sdColumnCount], "@N ");
}

}   // namespace

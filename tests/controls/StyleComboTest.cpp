/*
 * Checks the combos for colours, font names and sizes, and pen and brush styles: which rows each
 * option lists, and how value, current row and change callback stay in step. Values are set
 * through the setters and with the Down key, which must report a change like any other pick. The
 * font test depends on the installed fonts and needs Liberation Sans among them.
 */
#include "controls/StyleCombos.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QTest>
#include <gtest/gtest.h>

using namespace Bxr;

TEST(ColorsCombo, ListsTheChosenPartsAndSelectsByColour)
{
    TBxColorsCombo c;
    // By default both groups are listed, 16 standard and 25 system colours.
    EXPECT_EQ(c.count(), 16 + 25);
    int changes = 0;
    c.OnChange = [&] { ++changes; };
    c.SetColorValue(clRed);
    EXPECT_EQ(c.ColorValue(), clRed);
    EXPECT_EQ(c.currentText(), QStringLiteral("Red"));
    EXPECT_EQ(changes, 1);
    c.SetColorValue(clRed);   // unchanged: nothing runs
    EXPECT_EQ(changes, 1);
    c.SetColorValue(0x123456);   // not listed: nothing changes
    EXPECT_EQ(c.ColorValue(), clRed);
    EXPECT_EQ(changes, 1);

    c.SetColorMode(cmColor | cmName | cmStandardColors);
    EXPECT_EQ(c.count(), 16);
    EXPECT_EQ(c.ColorValue(), clRed);   // the value survives the rebuild
    // A name list may be shorter than the colour list: one name renames row 0, and row 1 keeps its
    // built-in name.
    c.SetColorNames({QStringLiteral("Schwarz")});
    EXPECT_EQ(c.itemText(0), QStringLiteral("Schwarz"));
    EXPECT_EQ(c.itemText(1), QStringLiteral("Maroon"));
    c.SetColorMode(cmColor | cmName | cmSystemColors);
    EXPECT_EQ(c.count(), 25);
    EXPECT_EQ(c.itemData(0).toInt(), clScrollBar);
    EXPECT_EQ(c.itemText(24), QStringLiteral("InfoBk"));
}

TEST(ColorsCombo, PickingWithTheKeyboardChangesTheValue)
{
    TBxColorsCombo c;
    c.show();
    // Black is the first row, so Down lands on maroon. It is set before the callback is installed,
    // so that only the key press is counted.
    c.SetColorValue(clBlack);
    int changes = 0;
    c.OnChange = [&] { ++changes; };
    c.setFocus();
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(c.ColorValue(), clMaroon);
    EXPECT_EQ(changes, 1);
}

TEST(FontCombos, SizesOfAScalableFontAndTheLinkedNameCombo)
{
    TBxFontNamesCombo names;
    TBxFontSizesCombo sizes;
    names.SetFontSizesCombo(&sizes);
    ASSERT_GT(names.count(), 0);
    for (int i = 1; i < names.count(); ++i) {
        // Equal neighbours are allowed; only a descending pair fails.
        EXPECT_LE(names.itemText(i - 1).compare(names.itemText(i), Qt::CaseInsensitive), 0);
    }
    names.SetFontName(QStringLiteral("Liberation Sans"));
    EXPECT_EQ(names.FontName(), QStringLiteral("Liberation Sans"));
    // Only the name combo was set; the size combo got the font through the link and refilled its
    // list.
    EXPECT_EQ(sizes.FontName(), QStringLiteral("Liberation Sans"));
    ASSERT_EQ(sizes.count(), 16);
    EXPECT_EQ(sizes.itemText(0), QStringLiteral("8"));
    EXPECT_EQ(sizes.itemText(15), QStringLiteral("72"));

    sizes.setEditText(QStringLiteral("abc"));
    // Text that is no number reads as size 8.
    EXPECT_EQ(sizes.FontSize(), 8);
    sizes.SetFontSize(14);
    EXPECT_EQ(sizes.FontSize(), 14);

    names.SetOptions(foFixedPitchOnly);
    for (int i = 0; i < names.count(); ++i) {
        EXPECT_TRUE(QFontDatabase::isFixedPitch(names.itemText(i))) << names.itemText(i).toStdString();
    }
    names.SetOptions(foOEMFontsOnly);   // no font here uses an OEM character set
    EXPECT_EQ(names.count(), 0);
}

TEST(StyleCombo, PenAndBrushModesListTheirStylesAndReportThePick)
{
    TBxBrushPenStyleCombo c;
    c.SetBrushPenMode(bpmPen);
    EXPECT_EQ(c.count(), 6);
    EXPECT_EQ(c.itemData(5, Qt::ToolTipRole).toString(), QStringLiteral("Clear"));
    // Dot is row 2, so the Down key below moves to row 3, dash-dot.
    c.SetPenStyle(psDot);
    EXPECT_EQ(c.currentIndex(), 2);
    c.show();
    int changes = 0;
    c.OnChange = [&] { ++changes; };
    c.setFocus();
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(c.PenStyle(), psDashDot);
    EXPECT_EQ(changes, 1);

    // The same combo is refilled for brushes: eight rows replace the six pen styles.
    c.SetBrushPenMode(bpmBrush);
    c.SetShowNames(true);
    EXPECT_EQ(c.count(), 8);
    EXPECT_EQ(c.itemText(7), QStringLiteral("DiagCross"));
    c.SetBrushNames({QStringLiteral("Voll")});
    EXPECT_EQ(c.itemText(0), QStringLiteral("Voll"));
    c.SetBrushStyle(bsCross);
    // Cross sits at row 6, just before DiagCross at 7; renaming row 0 has not shifted the styles.
    EXPECT_EQ(c.currentIndex(), 6);
}

/*
 * Clicks a colour button and its drop-down palette with simulated mouse events and checks the
 * colour, the palette's visibility, the change callback and the clicked signal. The button tells
 * its arrow from its colour part by where the click lands, so the tests aim at fixed points in a
 * 33 by 24 button.
 */
#include "controls/ColorPickers.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Bxr;

TEST(ColorButton, PaletteDropsDownAndPicksTheClickedColour)
{
    QWidget host;
    auto* btn = new TColorButton(&host);
    btn->setGeometry(10, 10, 33, 24);
    host.resize(200, 200);
    host.show();
    int changes = 0;
    btn->OnChange = [&] { ++changes; };
    QSignalSpy clicks(btn, &TBxCustomColorBtn::clicked);

    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(30, 12));   // the arrow part
    ASSERT_NE(btn->ColorWin(), nullptr);
    EXPECT_TRUE(btn->ColorWin()->isVisible());
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_EQ(btn->ColorWin()->Swatches().size(), 16);
    EXPECT_TRUE(btn->ColorWin()->Swatches()[0]->Selected());   // black, the start colour

    // Palette order matters here: index 0 is black and index 9 is red.
    TDropColorBtn* red = btn->ColorWin()->Swatches()[9];
    EXPECT_EQ(red->Color(), clRed);
    QTest::mouseClick(red, Qt::LeftButton);
    EXPECT_EQ(btn->Color(), clRed);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(btn->ColorWin()->isVisible());
    EXPECT_EQ(btn->toolTip(), QStringLiteral("Red"));
    EXPECT_EQ(btn->DownButton(), dbNone);

    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(8, 12));   // the colour part applies
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(btn->ColorWin()->isVisible());
}

TEST(ColorButton, DropClickHandlerReplacesThePalette)
{
    TColorButton btn;
    btn.resize(33, 24);
    btn.show();
    int drops = 0;
    btn.OnDropClick = [&] { ++drops; };
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(drops, 1);
    // With a handler set the palette is not even created, so the pointer stays null.
    EXPECT_EQ(btn.ColorWin(), nullptr);
}

TEST(ColorButton, SettingTheSameColourFiresNothing)
{
    TBxCustomColorBtn b;
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    // The button starts out black, so this is no change; 0x123456 differs and fires once.
    b.SetColor(clBlack);
    EXPECT_EQ(changes, 0);
    b.SetColor(0x123456);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(BxColorName(clNavy), QStringLiteral("Navy"));
}

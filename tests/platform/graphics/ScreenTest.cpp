// Screen resolution and cursors, and the application object.

#include "platform/graphics/Screen.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>

using namespace Bxr;

TEST(TScreen, ResolutionComesFromTheEnvironmentWithinSaneBounds)
{
    // The variable belongs to the whole process, so its value is kept and put back after the
    // cases. If it was unset it comes back empty, which the second case shows to give 96 as well.
    const QByteArray saved = qgetenv("BXR_SCREEN_PPI");
    struct Case {
        const char* value;
        int ppi;
    };
    // Empty, non-numeric, too small and too large values all fall back to 96; only 120 is taken as
    // given.
    for (Case c : {Case{"120", 120}, Case{"", 96}, Case{"abc", 96}, Case{"5", 96}, Case{"100000", 96}}) {
        qputenv("BXR_SCREEN_PPI", c.value);
        EXPECT_EQ(TScreen().PixelsPerInch(), c.ppi) << c.value;
    }
    qputenv("BXR_SCREEN_PPI", saved);
    EXPECT_EQ(Screen()->PixelsPerInch(), 96);
}

TEST(TScreen, CursorOverridesTheApplicationCursorUntilReset)
{
    TScreen s;
    s.SetCursors(5, QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(s.Cursors(5).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(s.Cursors(crHourGlass).shape(), Qt::WaitCursor);
    EXPECT_EQ(s.Cursors(crSizeWE).shape(), Qt::SizeHorCursor);

    // The checks below compare with no override at all, so none may be left over from elsewhere.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    s.SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors, so this must replace the first one: a single reset to crDefault
    // below has to leave none.
    s.SetCursor(5);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    s.SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    {
        // The busy cursor lasts as long as this object; leaving the block restores the default.
        TBusyCursor busy;
        EXPECT_EQ(Screen()->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TApplication, PumpsEventsAndForgetsAFreedMainForm)
{
    bool ran = false;
    // A zero timer fires only when events are processed, so ran shows that ProcessMessages really
    // runs the queue.
    QTimer::singleShot(0, [&] { ran = true; });
    Application()->ProcessMessages();
    EXPECT_TRUE(ran);

    auto* form = new TComponent(Application());
    Application()->SetMainForm(form);
    EXPECT_EQ(Application()->MainForm(), form);
    // Deleting the form directly must clear the application's pointer to it, or MainForm() would
    // dangle.
    delete form;
    EXPECT_EQ(Application()->MainForm(), nullptr);
}

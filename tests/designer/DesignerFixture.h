/*
 * Each test starts from cleared settings, an empty clipboard and a new report, and goes on once
 * the window is exposed and active. The helpers find a band's view through the window at the
 * moment of the call and send it Qt test events in that view's coordinates. Questions about saving
 * and file names go to static hooks, which answer from the fixture's fields and record what was
 * asked.
 */
#pragma once
// A designer window on a fresh report, shown offscreen, with helpers that drive it by mouse
// and keys.

#include "DesignerTestUtil.h"

#include "controls/StyleCombos.h"
#include "designer/DesignerWindow.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace Bxr;

class DesignerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: QSettings takes its path when constructed, so without this the clear()
        // below would wipe the user's real settings.
        IsolatedSettingsDir();
        QSettings(QSettings::UserScope, QLatin1String(kBxSettingsOrganization), QLatin1String(kBxSettingsApplication))
            .clear();
        lstClipboard().clear();
        report = new TBxReport(&owner);
        w = std::make_unique<TfrmReportDesigner>();
        w->SetReport(report);
        w->resize(1200, 800);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // the window's shortcuts (Ctrl+S, Ctrl+Z) need it active
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        TfrmReportDesigner::AskSaveHook = [this](QWidget*, const QString& text) {
            ++asked;
            lastQuestion = text;
            return answer;
        };
        TfrmReportDesigner::FileNameHook = [this](QWidget*, const QString&, bool) { return nextFileName; };
    }
    void TearDown() override
    {
        // The hooks are static and capture this fixture, so they must not outlive it.
        TfrmReportDesigner::AskSaveHook = nullptr;
        TfrmReportDesigner::FileNameHook = nullptr;
        // The window goes first, while owner and the report it shows still exist.
        w.reset();
    }

    TBxrBand* band(TBandType t) const { return report->GetBand(report->GetIndexBand(t)); }
    TBxBandView* view(TBxrBand* b) const { return w->SectionOf(b)->View(); }
    TBxBandView* view(TBandType t) const { return view(band(t)); }
    // An element placed in code, then shown on the surface.
    TBxrControl* add(TBandType t, int l, int top, int width = 50, int height = 20)
    {
        auto* c = band(t)->AddElement<TBxrLabel>();
        c->SetBounds(l, top, width, height);
        w->ReCreateBands();
        return c;
    }
    void click(QWidget* target, const QPoint& p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(target, Qt::LeftButton, mods, p);
    }
    void click(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    // Passes through the midpoint, so the target sees movement before the end point: (8, 6) to
    // (620, 44) goes by way of (314, 25). The modifiers go with the press and the release, not
    // with the moves.
    void drag(QWidget* target, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(target, Qt::LeftButton, mods, from);
        const QPoint mid = (from + to) / 2;
        QTest::mouseMove(target, mid);
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, mods, to);
    }
    // Selects an element by clicking it (its centre), alone.
    void select(TBxrControl* c)
    {
        report->SelectElements(1);
        // The element's bounds serve as view coordinates: one at (10, 20) sized 50 by 20 is
        // clicked at (35, 30).
        click(view(c->Band()), QPoint(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2));
    }
    // A font size typed into the tool bar's size box, for the selected elements.
    void typeFontSize(int size)
    {
        QLineEdit* e = w->cbFontSize->lineEdit();
        QTest::mouseClick(e, Qt::LeftButton);
        // Selects the old size so that the typed digits replace it; Return then enters the value.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::number(size));
        QTest::keyClick(e, Qt::Key_Return);
    }
    void selectAlso(TBxrControl* c)
    {
        click(view(c->Band()), QPoint(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2), Qt::ShiftModifier);
    }

    TComponent owner;
    TBxReport* report = nullptr;
    std::unique_ptr<TfrmReportDesigner> w;
    TfrmReportDesigner::TSaveAnswer answer = TfrmReportDesigner::saCancel;
    int asked = 0;
    QString lastQuestion;
    QString nextFileName;
};

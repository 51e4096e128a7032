/*
 * Exercises the progress window through the same global calls that printing code uses, then looks
 * at the widgets behind them. Creating a dialog makes a form the current presentation, updates
 * change its label and bar, and destroying the dialog deletes the form. A cancel request sets a
 * flag and leaves the window open, so the running work decides when to stop. The last test follows
 * the same path from a report being prepared.
 */
#include "PrintTestSupport.h"

#include "print/gui/ProgressForm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Returns null both when no dialog is open and when the current presentation is not the form,
// since dynamic_cast passes a null pointer through.
TfrmBxrProcess* OpenForm()
{
    auto* view = dynamic_cast<TBxrProgressForm*>(ProgressDlg());
    return view ? view->Form() : nullptr;
}

class ProgressFormTest : public ::testing::Test {
protected:
    void SetUp() override { UseFilePrinter(); }
    // Runs after a failed ASSERT too, so a dialog left open by one test does not reach the next.
    void TearDown() override { DestroyProgressDlg(); }
};

TEST_F(ProgressFormTest, TheFormIsThePresentationOfAWidgetsApplication)
{
    ASSERT_TRUE(CreateProgressDlg(1, QStringLiteral("Sales"), QStringLiteral("Печать..."), QStringLiteral("&Отмена"), 0,
                                  0, 100));
    TfrmBxrProcess* form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->size(), QSize(442, 87));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sales"));
    EXPECT_EQ(form->LanguageShift, 1);
    EXPECT_EQ(form->lblStatus->text(), QStringLiteral("Печать..."));
    EXPECT_EQ(form->btnCancel->text(), QStringLiteral("&Отмена"));
    EXPECT_FALSE(form->pbProcess->isVisible());   // no range: the bar stays hidden
    EXPECT_TRUE(form->Animating());

    // The label's height depends on the font, with 13 as its minimum; the other rectangles are
    // fixed.
    const QList<std::pair<QWidget*, QRect>> geometry = {
        {form->aniProcess, {8, 4, 427, 45}},
        {form->lblStatus, {8, 56, 339, qMax(13, form->lblStatus->fontMetrics().height())}},
        {form->pbProcess, {10, 70, 337, 10}},
        {form->btnCancel, {355, 55, 75, 25}}};
    for (const auto& [widget, rect] : geometry) {
        EXPECT_EQ(widget->geometry(), rect) << qPrintable(widget->objectName());
        // Finding the same widget by its object name shows that the name is set and leads to no
        // other child.
        EXPECT_EQ(form->findChild<QWidget*>(widget->objectName()), widget);
    }
    EXPECT_EQ(form->findChild<QFrame*>(QStringLiteral("bvlFrame"))->geometry(), form->rect());
}

TEST_F(ProgressFormTest, UpdatesShowTextAndPositionAndTheBarWhenThereIsARange)
{
    // A range of 0 to 6 makes the bar visible, whereas 0 to 0 keeps it hidden.
    ASSERT_TRUE(CreateProgressDlg(0, "Sales", "Printing...", "&Cancel", 0, 6, 0));
    TfrmBxrProcess* form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->pbProcess->isVisible());
    EXPECT_EQ(form->pbProcess->maximum(), 6);
    ASSERT_TRUE(UpdateProgressDlg(QStringLiteral("Printing 3 page"), 4));
    EXPECT_EQ(form->lblStatus->text(), QStringLiteral("Printing 3 page"));
    EXPECT_EQ(form->pbProcess->value(), 4);
}

TEST_F(ProgressFormTest, CancelButtonEscapeAndCloseOnlyRecordTheRequest)
{
    const QList<std::function<void(TfrmBxrProcess*)>> ways = {
        [](TfrmBxrProcess* f) { QTest::mouseClick(f->btnCancel, Qt::LeftButton); },
        [](TfrmBxrProcess* f) { QTest::keyClick(f, Qt::Key_Escape); },
        [](TfrmBxrProcess* f) { f->close(); },
    };
    for (int i = 0; i < ways.size(); ++i) {
        // Replaces the dialog of the previous round, which also resets the cancel flag that round
        // had set.
        ASSERT_TRUE(CreateProgressDlg(0, "Sales", "Preparing...", "&Cancel", 0, 0, 100));
        TfrmBxrProcess* form = OpenForm();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(ProgressCanceled());
        ways[i](form);
        EXPECT_TRUE(ProgressCanceled()) << i;
        // Holds for close() as well: the form refuses to close and just records the request.
        EXPECT_TRUE(form->isVisible()) << i;
    }
    // QPointer turns null once its object is deleted, so the check below requires the form to be
    // gone when DestroyProgressDlg returns, not at some later event loop pass.
    QPointer<TfrmBxrProcess> form = OpenForm();
    EXPECT_TRUE(DestroyProgressDlg());
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(ProgressCanceled());
}

TEST_F(ProgressFormTest, PreparingAComponentShowsItsProgressInTheForm)
{
    TTestReport report;
    report.PagesPerBar = {2};
    QStringList seen;
    // Runs after NewPage, when the label already names the page just started.
    report.AfterPage = [&seen](TTestReport*) {
        TfrmBxrProcess* form = OpenForm();
        seen << (form ? form->lblStatus->text() : QStringLiteral("no form"));
    };
    report.Prepare();
    EXPECT_EQ(seen, QStringList({"Preparing 1 page on the 1st bar...", "Preparing 2 page on the 1st bar..."}));
    EXPECT_EQ(ProgressDlg(), nullptr);
    // Looks for a leftover form among all top-level widgets, hidden ones included, which a null
    // ProgressDlg alone would not reveal.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TfrmBxrProcess*>(w), nullptr);
    }
}

}   // namespace

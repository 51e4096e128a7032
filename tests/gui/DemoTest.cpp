// bxr-demo's form: its grids show the sample data, and its buttons reach the components.
#include "DemoWindow.h"

#include "platform/grids/DBGrid.h"
#include "platform/grids/StringGrid.h"
#include "print/Language.h"
#include "report/Report.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Bxr;

TEST(Demo, ShowsTheSampleDataAndPreviewsTheGridsAndTheReport)
{
    TDemoWindow w(QStringLiteral(BXR_BINARY_DIR "/examples"));
    w.show();
    ASSERT_TRUE(w.Grid()->model());
    EXPECT_EQ(w.Grid()->model()->rowCount(), 12);   // the twelve sample customers
    // Cells takes the column first, then the row: this is the heading of the first quarter, beside
    // the corner cell.
    EXPECT_EQ(w.StringGrid()->Cells(1, 0), QStringLiteral("Q1"));
    EXPECT_FALSE(w.Report()->Bands().isEmpty());
    for (const char* button : {"btnPrintGrid", "btnPrintStringGrid", "btnPreview"}) {
        QString opened;
        // A modal window holds up the click until it closes, so the timer must already be running.
        // It ticks in the window's own event loop, notes the class name and closes the window;
        // without it the test would hang.
        auto* timer = new QTimer(&w);
        QObject::connect(timer, &QTimer::timeout, [&opened, timer] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                opened = ClassicName(m->metaObject());
                m->close();
                timer->stop();
            }
        });
        timer->start(20);
        QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        // When no window appeared the timer is still active, and a later tick would write to
        // opened after this pass of the loop has destroyed it.
        timer->stop();
        // With no modal window opened stays empty, so a dead button fails here under its own name.
        EXPECT_EQ(opened, QStringLiteral("TfrmBxPreview")) << button;
    }
}

// The window, its print headings and the grid's row names follow the components' language.
TEST(Demo, SpeaksTheLanguageOfItsComponents)
{
    struct Case {
        TBxrLangID language;
        const char* previewButton;
        const char* firstRow;
        const char* firstQuarter;
    };
    // Nord is both German and French, and Q1 both English and German, so only the button text
    // tells all four languages apart.
    const Case cases[] = {
        {lnEnglish, "Preview invoice", "North", "Q1"},
        {lnGerman, "Rechnungsvorschau", "Nord", "Q1"},
        {lnRussian, "Просмотр счёта", "Север", "1 кв."},
        {lnFrench, "Aperçu de la facture", "Nord", "T1"},
    };
    for (const Case& c : cases) {
        TDemoWindow w(QStringLiteral(BXR_BINARY_DIR "/examples"), int(c.language));
        EXPECT_EQ(w.Report()->Language()->GetLangID(), c.language);
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("btnPreview"))->text(), QString::fromUtf8(c.previewButton));
        EXPECT_EQ(w.StringGrid()->Cells(0, 1), QString::fromUtf8(c.firstRow));
        EXPECT_EQ(w.StringGrid()->Cells(1, 0), QString::fromUtf8(c.firstQuarter));
        EXPECT_FALSE(w.windowTitle().isEmpty());
    }
}

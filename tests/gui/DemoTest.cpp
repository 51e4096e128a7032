// bxr-demo's form: its grids show the sample data, and its buttons reach the components.
#include "DemoWindow.h"

#include "platform/grids/DBGrid.h"
#include "platform/grids/StringGrid.h"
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
    EXPECT_EQ(w.StringGrid()->Cells(1, 0), QStringLiteral("Q1"));
    EXPECT_FALSE(w.Report()->Bands().isEmpty());
    for (const char* button : {"btnPrintGrid", "btnPrintStringGrid", "btnPreview"}) {
        QString opened;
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
        timer->stop();
        EXPECT_EQ(opened, QStringLiteral("TfrmBxPreview")) << button;
    }
}

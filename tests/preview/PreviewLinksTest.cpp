// Links on the previewed page: a click on one opens its URL, or shows the page of the bookmark
// it names; a click elsewhere does neither.
#include "ReportTestUtil.h"

#include "output/gui/PageView.h"
#include "report/Controls.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

TEST(PreviewLinks, AClickOnALinkOpensItsUrlOrShowsThePageOfItsBookmark)
{
    SalesFixture f(SalesRows(6, 3));   // C1 and C2, each on a page of its own
    f.RemovePageHeaderAndFooter();
    const TBxReport::TGroupBands g = f.report->AddGroup(QStringLiteral("Orders.Customer"), true);
    g.Header->SetHeight(20);
    g.Header->SetBookmark(QStringLiteral("Orders.Customer"));
    auto* site = g.Header->AddElement<TBxrLabel>();
    site->SetDisplayName(QStringLiteral("Site"));
    site->SetBounds(10, 0, 100, 18);
    site->SetHyperlink(QStringLiteral("'https://example.com/' + Orders.Customer"));
    auto* jump = f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Qty"), 200, 0, 100, 18);
    jump->SetHyperlink(QStringLiteral("'#C2'"));
    f.report->Prepare();
    ASSERT_EQ(f.report->Pages().size(), 2);

    TBxrPreview v;
    v.resize(700, 900);
    v.show();
    v.SetReport(f.report);
    QApplication::processEvents();
    QStringList opened;
    const auto keep = TBxrPreview::UrlOpener();
    TBxrPreview::UrlOpener() = [&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    };
    const TPageInfo* page = f.report->Pages()[0];
    QWidget* area = v.GetPaintCanvas();
    // The middle of a box of page pixels, in the page area's pixels.
    const auto at = [&](int x, int y) {
        return QPoint(x * area->width() / page->Width, y * area->height() / page->Height);
    };
    const int top = page->OffsetTop, left = page->OffsetLeft;

    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, at(left + 60, top + 9));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.com/C1")});
    EXPECT_EQ(v.PageNumber(), 1);

    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, at(left + 400, top + 9));   // on no link
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, at(left + 250, top + 20 + 9));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(v.PageNumber(), 2);
    TBxrPreview::UrlOpener() = keep;
}

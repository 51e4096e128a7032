// The report's watermark as the pages record it: which pages get it, its text per page, where
// and how it is drawn (behind or over the content), and how it is stored.
#include "ReportTestUtil.h"

#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/graphics/DecorationComment.h"
#include "platform/graphics/Graphic.h"
#include "report/Controls.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One text record of a page: its text, whether it lies between decoration marks, its font's
// escapement, its colour and its reference point.
struct PageText {
    // Text as recorded on the page, so an expression appears here as its evaluated result.
    QString Text;
    bool Decoration = false;
    // Tenths of a degree, counter-clockwise, as in a Windows font: a turn of 30 degrees is 300.
    int Escapement = 0;
    quint32 Color = 0;
    QPoint At;
};

// Walks the page's records in drawing order. Marks and colours arrive in records of their own, so
// both are carried forward and copied into each text that follows; the font is the one selected
// when the text is reached. The order of the result is therefore the painting order, which the
// tests on position depend on.
QList<PageText> TextsOf(const TPageInfo* p)
{
    QList<PageText> out;
    bool inside = false;
    quint32 color = 0;
    p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
        bool begin = false;
        if (DecodeDecorationComment(r, begin)) {
            // A begin mark sets the flag and an end mark clears it. It is a flag and not a depth,
            // so nested marks would not be told apart.
            inside = begin;
        } else if (r.Type() == EMR_SETTEXTCOLOR) {
            // The colour follows the record's type and size, four bytes each, hence offset 8.
            color = r.U32(8);
        } else if (r.IsText()) {
            const TMetafileText t = r.Text();
            out.append({t.Text, inside, h.CurrentFont().Escapement, color, t.Reference});
        }
        return true;
    });
    return out;
}

// Customers C1, C2, C3 of three orders each, every customer on a page of its own.
struct WatermarkFixture : SalesFixture {
    WatermarkFixture() : SalesFixture(SalesRows(9, 3))
    {
        // Grouping by customer with a new page for each gives the three pages that the tests
        // index.
        report->AddGroup(QStringLiteral("Orders.Customer"), true);
        add<TBxrExpression>(btDetail, QStringLiteral("Orders.Qty"));
    }
};

}   // namespace

TEST(Watermark, EachListedPageGetsTheTextOfItsFirstRecordTurnedAndFaded)
{
    WatermarkFixture f;
    TBxrWatermark* w = f.report->Watermark();
    // The text is an expression: the literal needs its own single quotes, and the field is read
    // anew for each page.
    w->SetText(QStringLiteral("'Copy for ' + Orders.Customer"));
    // Page 1, then page 3 and all after it, which leaves page 2 without a mark.
    w->SetPages(QStringLiteral("1, 3-"));
    w->SetAngle(30);
    w->SetOpacity(50);
    w->SetColor(clBlue);
    f.report->Prepare();
    ASSERT_EQ(f.report->Pages().size(), 3);

    // The empty string stands for a page that must have no watermark.
    const QStringList expected = {QStringLiteral("Copy for C1"), QString(), QStringLiteral("Copy for C3")};
    for (int page = 0; page < 3; ++page) {
        const TPageInfo* p = f.report->Pages()[page];
        QList<PageText> marked;
        for (const PageText& t : TextsOf(p)) {
            if (t.Decoration) marked.append(t);
        }
        if (expected[page].isEmpty()) {
            EXPECT_TRUE(marked.isEmpty()) << "page " << page + 1;
            continue;
        }
        ASSERT_EQ(marked.size(), 1) << "page " << page + 1;
        const PageText& t = marked[0];
        EXPECT_EQ(t.Text, expected[page]);
        EXPECT_EQ(t.Escapement, 300);
        // At 50 percent, red and green rise from 0 to 128 (0x80) and blue stays at 255. A COLORREF
        // keeps blue in the high byte, giving 00FF8080.
        EXPECT_EQ(t.Color, 0x00FF8080u);   // blue half way to white, as a COLORREF
        // Turned about its top-left corner, which lies left of and below the page's middle.
        const int cx = (p->OffsetLeft + p->Width - p->OffsetRight) / 2;
        // Half the sum of the two printable edges, so unequal margins move the middle away from
        // that of the sheet.
        const int cy = (p->OffsetTop + p->Height - p->OffsetBottom) / 2;
        EXPECT_LT(t.At.x(), cx);
        // Page coordinates grow downwards, so a greater y is lower on the page.
        EXPECT_GT(t.At.y(), cy);
    }
}

TEST(Watermark, BehindComesBeforeTheContentAndOverAfterThePageFooter)
{
    for (const auto position : {wpBehind, wpOver}) {
        WatermarkFixture f;
        // Gives wpOver something printed after the detail rows to be compared with.
        f.add<TBxrLabel>(btPageFooter, QStringLiteral("Footer"));
        f.report->Watermark()->SetText(QStringLiteral("'DRAFT'"));
        f.report->Watermark()->SetPosition(position);
        f.report->Prepare();
        for (const TPageInfo* p : f.report->Pages()) {
            const QList<PageText> texts = TextsOf(p);
            // The mark, the footer and at least one detail value; this also keeps first() and
            // last() valid.
            ASSERT_GE(texts.size(), 3);
            const PageText& mark = position == wpBehind ? texts.first() : texts.last();
            EXPECT_TRUE(mark.Decoration);
            EXPECT_EQ(mark.Text, QStringLiteral("DRAFT"));
            // Looking at one end alone would miss a second copy drawn elsewhere on the page.
            EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const PageText& t) { return t.Decoration; }), 1);
        }
    }
}

TEST(Watermark, AFittedTextStaysInsideThePrintableArea)
{
    // The larger of the two texts gets the smaller font: both fit the same area.
    QList<int> heights;
    for (const QString& text : {QStringLiteral("'OK'"), QStringLiteral("'A much longer watermark text'")}) {
        WatermarkFixture f;
        f.report->Watermark()->SetText(text);
        // Without a turn, the left and right bounds are the plain extent of the text line.
        f.report->Watermark()->SetAngle(0);
        f.report->Prepare();
        const TPageInfo* p = f.report->Pages()[0];
        int height = 0;
        p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
            // Only the first text of the page is measured; a height of 0 means none has been met
            // yet.
            if (r.IsText() && height == 0) {
                const TMetafileText t = r.Text();
                EXPECT_GE(t.Bounds.Left, p->OffsetLeft);
                EXPECT_LE(t.Bounds.Right, p->Width - p->OffsetRight);
                // A font height may be negative, which denotes character height, so only its size
                // is compared.
                height = std::abs(h.CurrentFont().Height);
            }
            return true;
        });
        heights.append(height);
    }
    ASSERT_EQ(heights.size(), 2);
    EXPECT_GT(heights[0], heights[1]);
    // Also fails if no text was found, since the height would still be 0.
    EXPECT_GT(heights[1], 10);
}

TEST(Watermark, APictureIsDrawnBetweenTheMarksWhenThereIsNoText)
{
    WatermarkFixture f;
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    TBitmap bitmap;
    bitmap.SetImage(img);
    f.report->Watermark()->Picture()->SetGraphic(&bitmap);
    f.report->Watermark()->SetOpacity(25);
    f.report->Watermark()->SetAngle(0);
    f.report->Prepare();
    const TPageInfo* p = f.report->Pages()[0];
    const QList<QByteArray> images = RecordsOfType(p->Metafile, EMR_STRETCHDIBITS);
    // The report has no other picture, so the single bitmap record must be the watermark.
    ASSERT_EQ(images.size(), 1);
    // Played, the picture's middle is black faded to a quarter: light grey.
    const QImage page = PagePicture(p, 1);
    const QColor mid = page.pixelColor(p->OffsetLeft + (p->Width - p->OffsetLeft - p->OffsetRight) / 2,
                                       p->OffsetTop + (p->Height - p->OffsetTop - p->OffsetBottom) / 2);
    // Black at 25 percent over white is 255 * 0.75 = 191.25; the tolerance allows for rounding.
    // Red alone is enough for a grey.
    EXPECT_NEAR(mid.red(), 191, 3);
}

TEST(Watermark, AWrongPageListOrExpressionFailsThePreparationWithItsPlace)
{
    // In turn: a page below 1, a range running backwards, no number, a range with a bad end, and a
    // range without a start.
    for (const char* pages : {"0", "3-1", "x", "1-a", "2,-4"}) {
        WatermarkFixture f;
        f.report->Watermark()->SetText(QStringLiteral("'DRAFT'"));
        f.report->Watermark()->SetPages(QString::fromLatin1(pages));
        try {
            f.report->Prepare();
            // Reached only when Prepare returns without throwing.
            ADD_FAILURE() << pages << " was taken";
        } catch (const EBxPrintError& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QLatin1String("watermark pages")), -1) << e.what();
        }
    }
    WatermarkFixture f;
    // The operator lacks its right operand. The page list is still untouched, so only the
    // expression can cause the failure.
    f.report->Watermark()->SetText(QStringLiteral("'Copy for ' +"));
    EXPECT_THROW(f.report->Prepare(), EBxrExpressionError);
    f.report->Watermark()->SetText(QStringLiteral("'DRAFT'"));
    // The same report is prepared again after the failure, so an exception must leave it usable.
    // Blanks around the entries are accepted.
    f.report->Watermark()->SetPages(QStringLiteral(" 2 , 5- "));
    f.report->Prepare();
    EXPECT_TRUE(f.report->Watermark()->OnPage(2));
    EXPECT_FALSE(f.report->Watermark()->OnPage(3));
    // OnPage answers from the list alone: 500 lies in "5-" although the report has only three
    // pages.
    EXPECT_TRUE(f.report->Watermark()->OnPage(500));
}

TEST(Watermark, IsStoredWithTheReportAndAbsentFromReportsWithout)
{
    WatermarkFixture f;
    // Taken before any setting is touched: an unused watermark must leave no trace in the stream.
    const QString plain = ObjectBinaryToText(ComponentToStream(f.report));
    EXPECT_EQ(plain.indexOf(QLatin1String("Watermark")), -1);

    TBxrWatermark* w = f.report->Watermark();
    w->SetText(QStringLiteral("'Copy for ' + Orders.Customer"));
    w->SetAngle(-20);
    w->SetOpacity(35);
    w->SetPosition(wpOver);
    w->SetPages(QStringLiteral("2-"));
    w->SetFontName(QStringLiteral("DejaVu Serif"));
    w->SetFontSize(48);
    w->SetBold(false);
    w->SetColor(clRed);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w.bxr"));
    f.report->SaveReport(file);
    TComponent owner;
    auto* loaded = new TBxReport(&owner);
    loaded->LoadReport(file);
    const TBxrWatermark* l = loaded->Watermark();
    // The expression itself is stored, not a text evaluated for some page; the report is never
    // prepared here.
    EXPECT_EQ(l->Text(), w->Text());
    EXPECT_EQ(l->Angle(), -20);
    EXPECT_EQ(l->Opacity(), 35);
    EXPECT_EQ(l->Position(), wpOver);
    EXPECT_EQ(l->Pages(), QStringLiteral("2-"));
    EXPECT_EQ(l->FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(l->FontSize(), 48);
    EXPECT_FALSE(l->Bold());
    EXPECT_EQ(l->Color(), clRed);
}

// Bookmarks and links as the pages record them: where a band or element prints, its outline
// level, the evaluated title or target, and the targets that are refused.
#include "ReportTestUtil.h"

#include "platform/graphics/LinkComment.h"
#include "report/Controls.h"

#include <gtest/gtest.h>

namespace {

// Prepares small reports and reads the link comments back out of the page metafiles, page by page
// in record order. MarksOf is the shared reader: it tries TLinkComment::Decode on each record and
// keeps only what decodes, so ordinary drawing records drop out. The first test checks kind,
// level, text and box of the marks, the second prepares a fresh report per target, and the last
// writes comments to a bare metafile with no report at all.
QList<TLinkComment> MarksOf(const TBxPrintBaseComponent* c)
{
    QList<TLinkComment> out;
    for (const TPageInfo* p : c->Pages()) {
        p->Metafile->EnumerateRecords([&out](const TMetafileRecord& r, const TMetafileHandleTable&) {
            TLinkComment m;
            if (TLinkComment::Decode(r, m)) out.append(m);
            return true;
        });
    }
    return out;
}

}   // namespace

TEST(LinkMarks, GroupsAndRecordsMarkTheirPlacesNestedByGroupLevel)
{
    SalesFixture f(SalesRows(4, 2));   // C1: 1, 2; C2: 3, 4
    // With no page header the first group header starts at OffsetTop, which the box checks at the
    // end rely on.
    f.RemovePageHeaderAndFooter();
    const TBxReport::TGroupBands g = f.report->AddGroup(QStringLiteral("Orders.Customer"));
    g.Header->SetHeight(20);
    g.Header->SetBookmark(QStringLiteral("'Customer ' + Orders.Customer"));
    auto* qty = f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Qty"), 30, 2, 80, 16);
    qty->SetBookmark(QStringLiteral("STR(Orders.Qty)"));
    qty->SetHyperlink(QStringLiteral("'https://example.com/q?' + STR(Orders.Qty)"));
    f.report->Prepare();
    ASSERT_TRUE(f.report->HasLinkMarks());

    const QList<TLinkComment> marks = MarksOf(f.report);
    struct Expected {
        TLinkComment::TKind Kind;
        int Level;
        const char* Text;
    };
    // Ten marks: two group headers, and a bookmark and a link for each of the four records. The
    // header is at level 1 and elements within the group at level 2; an element's bookmark comes
    // before its link.
    const QList<Expected> expected = {
        {TLinkComment::lkBookmark, 1, "Customer C1"}, {TLinkComment::lkBookmark, 2, "1"},
        {TLinkComment::lkLink, 2, "https://example.com/q?1"}, {TLinkComment::lkBookmark, 2, "2"},
        {TLinkComment::lkLink, 2, "https://example.com/q?2"}, {TLinkComment::lkBookmark, 1, "Customer C2"},
        {TLinkComment::lkBookmark, 2, "3"}, {TLinkComment::lkLink, 2, "https://example.com/q?3"},
        {TLinkComment::lkBookmark, 2, "4"}, {TLinkComment::lkLink, 2, "https://example.com/q?4"}};
    // Stops here on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(marks.size(), expected.size());
    for (int i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].Kind, expected[i].Kind) << i;
        EXPECT_EQ(marks[i].Level, expected[i].Level) << i;
        EXPECT_EQ(marks[i].Text, QString::fromUtf8(expected[i].Text)) << i;
    }
    // The band's mark spans its column; the element's is its box.
    const TPageInfo* p = f.report->Pages()[0];
    EXPECT_EQ(marks[0].Box, TRect(p->OffsetLeft, p->OffsetTop, p->Width - p->OffsetRight, p->OffsetTop + 20));
    EXPECT_EQ(marks[1].Box.Left, p->OffsetLeft + 30);
    EXPECT_EQ(marks[1].Box.Width(), 80);
    // 20 px of group header above the first record, plus the element's own top of 2 inside the
    // band.
    EXPECT_EQ(marks[1].Box.Top, p->OffsetTop + 20 + 2);
    // marks[1] and marks[2] are the bookmark and the link of the same element, so both carry its
    // box.
    EXPECT_EQ(marks[1].Box, marks[2].Box);
}

TEST(LinkMarks, UnsafeAndEmptyTargetsAreLeftOutAndTold)
{
    struct Case {
        const char* Target;
        bool Kept;
    };
    // The targets are expressions, hence the inner quotes. Web, mail and "#bookmark" targets stay;
    // a script, a file URL, a plain path and a "#" naming no bookmark are refused.
    for (const Case c : {Case{"'https://example.com'", true}, Case{"'mailto:a@example.com'", true},
                         Case{"'#Customer C1'", true}, Case{"'javascript:alert(1)'", false},
                         Case{"'file:///etc/passwd'", false}, Case{"'/usr/bin/xterm'", false},
                         Case{"'#'", false}, Case{"''", false}}) {
        SalesFixture f({{"A", 1}});
        f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Qty"))->SetHyperlink(QString::fromUtf8(c.Target));
        f.report->Prepare();
        EXPECT_EQ(MarksOf(f.report).size(), c.Kept ? 1 : 0) << c.Target;
        const bool told = !f.report->EvaluationErrors().isEmpty();
        const bool empty = QByteArray(c.Target) == "''";
        // A refused target must leave an evaluation error, while an empty one just means no link:
        // "'#'" is dropped and told, "''" is dropped silently.
        EXPECT_EQ(told, !c.Kept && !empty) << c.Target;
    }
    SalesFixture f({{"A", 1}});
    f.add<TBxrExpression>(btDetail, QStringLiteral("Orders.Qty"))->SetBookmark(QStringLiteral("Orders.Qty +"));
    // A bookmark that does not parse stops the preparation, unlike a refused target, which only
    // adds to the error list.
    EXPECT_THROW(f.report->Prepare(), EBxrExpressionError);
}

TEST(LinkMarks, ACommentRoundTripsAndDamagedOnesAreNotTaken)
{
    TLinkComment c;
    c.Kind = TLinkComment::lkLink;
    c.Level = 3;
    // The negative top and the Cyrillic text below check that sign and non-ASCII characters
    // survive the encoding.
    c.Box = TRect(1, -2, 300, 40);
    c.Text = QStringLiteral("#Заказ 7");
    TMetafile mf;
    {
        TMetafileCanvas canvas(&mf);
        canvas.Comment(c.Encode());
        QByteArray cut = c.Encode();
        cut.chop(4);   // the text runs past the end
        canvas.Comment(cut);
    }
    QList<TLinkComment> read;
    mf.EnumerateRecords([&read](const TMetafileRecord& r, const TMetafileHandleTable&) {
        TLinkComment m;
        if (TLinkComment::Decode(r, m)) read.append(m);
        return true;
    });
    // Two comments were written; only the intact one may decode, and the cut one must be passed
    // over without an error.
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].Kind, c.Kind);
    EXPECT_EQ(read[0].Level, 3);
    EXPECT_EQ(read[0].Box, c.Box);
    EXPECT_EQ(read[0].Text, c.Text);
    EXPECT_TRUE(read[0].ToBookmark());
    // The target is the text without its leading "#", ready to compare with a bookmark's title.
    EXPECT_EQ(read[0].BookmarkTarget(), QStringLiteral("Заказ 7"));
}

#include "PrintTestSupport.h"

#include "platform/component/ClassRegistry.h"
#include "print/CompositeReport.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

QStringList Places(const QList<TPageInfo*>& pages)
{
    QStringList out;
    for (const TPageInfo* p : pages) out << QStringLiteral("%1/%2").arg(p->PageNo).arg(p->BarNo);
    return out;
}

class CompositeReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseFilePrinter();
        for (TTestReport* r : {&first, &second}) r->SetAnimatedStatus(false);
        first.PagesPerBar = {2};
        second.PagesPerBar = {2, 1};
    }
    TTestReport first;
    TTestReport second;
    TBxrCompositeReport composite;
};

TEST_F(CompositeReportTest, WithoutMembersItMakesOneEmptyFramedPage)
{
    EXPECT_FALSE(composite.AnimatedStatus());
    composite.Frame()->SetFrameType(ftLeft);
    composite.Prepare();
    ASSERT_EQ(composite.Pages().size(), 1);
    const TPageInfo* page = composite.Pages()[0];
    EXPECT_EQ(Segments(*page->Metafile).size(), 1);
    EXPECT_TRUE(composite.DocumentReady());
    composite.Prepare();   // the own page of the last run is replaced, not leaked or kept
    EXPECT_EQ(composite.Pages().size(), 1);
}

TEST_F(CompositeReportTest, MembersPagesFollowEachOtherRenumberedAcrossMembers)
{
    composite.AddReport(&first);
    composite.AddReport(&second);
    composite.Prepare();
    EXPECT_EQ(Places(composite.Pages()), QStringList({"0/0", "1/0", "2/0", "3/0", "2/1"}));
    // The pages are the members' own, renumbered in place.
    EXPECT_EQ(composite.Pages()[2], second.Pages()[0]);
    EXPECT_EQ(Places(second.Pages()), QStringList({"2/0", "3/0", "2/1"}));
    EXPECT_EQ(composite.GetNumPages(), 4);
    EXPECT_EQ(composite.GetNumBars(), 2);
    // Lookups follow the new numbers, in the composite and in the renumbered member.
    EXPECT_EQ(composite.GetPage(2, 1), second.Pages()[2]);
    EXPECT_EQ(composite.GetPage(1, 0), first.Pages()[1]);
    EXPECT_EQ(second.GetPage(3, 0), second.Pages()[1]);
}

TEST_F(CompositeReportTest, PreparingAgainHoldsExactlyTheNewPages)
{
    composite.AddReport(&first);
    composite.AddReport(&second);
    composite.Prepare();
    first.PagesPerBar = {1};
    composite.Prepare();
    EXPECT_EQ(Places(composite.Pages()), QStringList({"0/0", "1/0", "2/0", "1/1"}));
    EXPECT_EQ(composite.Pages()[0], first.Pages()[0]);
}

TEST_F(CompositeReportTest, MembersAreReferencesNeverFreedAndForgottenWhenDestroyed)
{
    auto* third = new TTestReport;
    third->SetAnimatedStatus(false);
    composite.AddReport(&first);
    composite.AddReport(third);
    composite.AddReport(&second);
    composite.Prepare();
    EXPECT_EQ(composite.Pages().size(), 6);
    delete third;
    EXPECT_EQ(composite.Reports(), (QList<TBxPrintBaseComponent*>{&first, &second}));
    EXPECT_EQ(composite.Pages().size(), 5);   // no page of the destroyed member is left

    composite.RemoveReport(0);
    EXPECT_EQ(composite.Reports(), QList<TBxPrintBaseComponent*>{&second});
    composite.ClearReports();
    EXPECT_TRUE(composite.Reports().isEmpty());
    EXPECT_EQ(first.Pages().size(), 2);   // still the member's
    EXPECT_THROW(composite.RemoveReport(0), EBxPrintError);
}

TEST_F(CompositeReportTest, AMemberPreparedOnItsOwnTakesItsOldPagesOutOfTheDocument)
{
    composite.AddReport(&first);
    composite.AddReport(&second);
    composite.Prepare();
    first.Prepare();   // frees the pages the composite joined
    EXPECT_EQ(composite.Pages(), second.Pages());
    EXPECT_EQ(composite.GetPage(2, 0), second.Pages()[0]);   // no lookup reaches a freed page
    EXPECT_EQ(composite.GetPage(0, 0), second.Pages()[2]);

    // Through a nested composite, too.
    TBxrCompositeReport outer;
    outer.AddReport(&composite);
    outer.Prepare();
    ASSERT_EQ(outer.Pages().size(), 5);
    second.Prepare();
    EXPECT_EQ(outer.Pages(), first.Pages());
    EXPECT_EQ(composite.Pages(), first.Pages());

    // A removed member takes its pages along: the composite cannot know when they are freed.
    composite.Prepare();
    composite.RemoveReport(1);
    EXPECT_EQ(composite.Pages(), first.Pages());
    composite.ClearReports();
    EXPECT_TRUE(composite.Pages().isEmpty());
}

TEST_F(CompositeReportTest, RejectsMembershipsThatWouldLoseOrRepeatPages)
{
    EXPECT_THROW(composite.AddReport(nullptr), EBxPrintError);
    EXPECT_THROW(composite.AddReport(&composite), EBxPrintError);
    composite.AddReport(&first);
    EXPECT_THROW(composite.AddReport(&first), EBxPrintError);

    // A nested composite that prepares the same member again.
    TBxrCompositeReport inner;
    inner.AddReport(&first);
    composite.AddReport(&inner);
    EXPECT_THROW(composite.Prepare(), EBxPrintError);
    EXPECT_TRUE(composite.Pages().isEmpty());

    // A cycle through another composite.
    TBxrCompositeReport a, b;
    a.AddReport(&b);
    b.AddReport(&a);
    EXPECT_THROW(a.Prepare(), EBxPrintError);
}

TEST_F(CompositeReportTest, StreamsNameItsClass)
{
    std::unique_ptr<TComponent> created(CreateComponent(QStringLiteral("TBxrCompositeReport"), nullptr));
    auto* made = qobject_cast<TBxrCompositeReport*>(created.get());
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->AnimatedStatus());
}

}   // namespace

TEST(CompositeMembership, AMemberThatHeldTheCompositeLeavesItWhenFreed)
{
    // b removes a from its own list while it is destroyed; a must still hear that b is gone.
    TBxrCompositeReport a;
    auto* b = new TBxrCompositeReport;
    a.AddReport(b);
    b->AddReport(&a);
    delete b;
    EXPECT_TRUE(a.Reports().isEmpty());
}

/*
 * Tests the small helpers around expressions: reading page ranges, splitting and joining dotted
 * references, finding a dataset by name, padding and casing text, reading numbers, and passing an
 * enabled state down a widget tree. The tests share no fixture and leave the process format
 * settings alone; where a locale matters, it is passed as an argument. Several checks pin what
 * happens on empty, oversized or oddly written input, since callers can depend on those results.
 */
#include "expr/TextHelpers.h"

#include "platform/data/MemDataSet.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

using namespace Bxr;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Starts with an old entry in the list, so every case also proves that GetValidPages clears its
// output first.
QStringList Pages(const char* text)
{
    TStringList list;
    list.Add(QStringLiteral("stale"));
    GetValidPages(QString::fromUtf8(text), list);
    return list.List();
}

struct PageCase {
    const char* text;
    QStringList pages;
};

TEST(PageRanges, ListsAndRanges)
{
    // Results are sorted by number, not as text, and hold no duplicates: "10,9,100" gives 9, 10,
    // 100. A reversed range is turned round, and any other character separates like a comma. In
    // "5,-8" the dash reaches back over the comma to 5 and gives 5 to 8, but in "1-3-5" the 3
    // already closed a range, so 5 stands alone and 4 is missing.
    const PageCase cases[] = {
        {"1,3,5-12", {"1", "3", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {"12-5", {"5", "12"}},
        {"5-", {"5"}},
        {"-5", {"5"}},
        {"3,3,1", {"1", "3"}},
        {"1-3-5", {"1", "2", "3", "5"}},
        {"5,-8", {"5", "6", "7", "8"}},
        {"1 - 3", {"1", "2", "3"}},
        {"1a3", {"1", "3"}},
        {"", {}},
        {"0-2", {"0", "1", "2"}},
        {"10,9,100", {"9", "10", "100"}},
        {"7", {"7"}},
        {"2-4,3-6", {"2", "3", "4", "5", "6"}},
        {"123456789", {"123456789"}},
    };
    for (const PageCase& c : cases) EXPECT_EQ(Pages(c.text), c.pages) << c.text;
    EXPECT_EQ(GetValidPageNumbers(QStringLiteral("4,2-3")), (QList<int>{2, 3, 4}));
}

TEST(PageRanges, OversizedInputFailsAndKeepsWhatCameBefore)
{
    TStringList list;
    // 99999999999 does not fit a 32-bit integer. The exception leaves the list filled with the
    // pages read before it, so a caller that catches it still holds a partial result.
    EXPECT_THROW(GetValidPages(QStringLiteral("4,99999999999"), list), EConvertError);
    EXPECT_EQ(list.List(), QStringList{"4"});
    EXPECT_THROW(GetValidPages(QStringLiteral("1-2000000000"), list), EConvertError);
    // This range of 100000 pages fills the list exactly to MaxValidPages, so the limit itself is
    // allowed. One more page, as in the last check, throws.
    EXPECT_NO_THROW(GetValidPages(QStringLiteral("1-100000"), list));
    EXPECT_EQ(list.Count(), MaxValidPages);
    EXPECT_THROW(GetValidPages(QStringLiteral("1-100000,200000"), list), EConvertError);
}

TEST(References, SplitAndJoin)
{
    EXPECT_EQ(GetDSName(QStringLiteral("Orders.Qty")), QStringLiteral("Orders"));
    EXPECT_EQ(GetFieldName(QStringLiteral("Orders.Qty")), QStringLiteral("Qty"));
    // Without a dot the whole text counts as the dataset name and the field name is empty. A
    // caller with a bare field name has to handle that case itself.
    EXPECT_EQ(GetDSName(QStringLiteral("Qty")), QStringLiteral("Qty"));
    EXPECT_EQ(GetFieldName(QStringLiteral("Qty")), QString());
    // The split is at the first dot, so further dots stay in the field part.
    EXPECT_EQ(GetFieldName(QStringLiteral("A.B.C")), QStringLiteral("B.C"));
    EXPECT_EQ(SetExpression(QStringLiteral("Orders"), QStringLiteral("Qty")), QStringLiteral("Orders.Qty"));
    // When either part is empty, the other comes back without a stray dot.
    EXPECT_EQ(SetExpression(QString(), QStringLiteral("Qty")), QStringLiteral("Qty"));
    EXPECT_EQ(SetExpression(QStringLiteral("Orders"), QString()), QStringLiteral("Orders"));
}

TEST(References, DataSetByName)
{
    TMemDataSet a, b;
    a.SetName(QStringLiteral("Orders"));
    b.SetName(QStringLiteral("Customers"));
    // The leading null entry checks that the search skips empty slots. Names match regardless of
    // case.
    TDataSetList list = {nullptr, &a, &b};
    EXPECT_EQ(GetDSByName(&list, QStringLiteral("ORDERS")), &a);
    EXPECT_EQ(GetDSByName(&list, QStringLiteral("customers")), &b);
    EXPECT_EQ(GetDSByName(&list, QStringLiteral("None")), nullptr);
    EXPECT_EQ(GetDSByName(nullptr, QStringLiteral("Orders")), nullptr);
}

TEST(TextHelpers, PaddingReplacingAndCase)
{
    EXPECT_EQ(PadLSpace(QStringLiteral("abc"), 5), QStringLiteral("  abc"));
    // Padding only adds; a text longer than the width is not cut.
    EXPECT_EQ(PadLSpace(QStringLiteral("abc"), 2), QStringLiteral("abc"));
    EXPECT_EQ(PadRSpace(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(PadRSpace(QStringLiteral("abc"), 2), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceChr(QStringLiteral("a.b.c"), '.', ','), QStringLiteral("a,b,c"));
    // Only a space starts a new word: "smith-jones" keeps its small j. Repeated spaces survive.
    EXPECT_EQ(Proper(QStringLiteral("jOHN  smith-jones")), QStringLiteral("John  Smith-jones"));
    EXPECT_EQ(Proper(QStringLiteral("élan ÉCOLE")), QStringLiteral("Élan École"));
    EXPECT_EQ(Proper(QString()), QString());
}

TEST(TextHelpers, NumbersAndParameters)
{
    const TFormatSettings en = TFormatSettings::fromName(QStringLiteral("en_US"));
    const TFormatSettings de = TFormatSettings::fromName(QStringLiteral("de_DE"));
    EXPECT_EQ(StrToFloatDef(QStringLiteral("   "), 7, en), 7);
    EXPECT_EQ(StrToFloatDef(QString(), 7, en), 7);
    EXPECT_EQ(StrToFloatDef(QStringLiteral("x1"), -1, en), -1);
    EXPECT_EQ(StrToFloatDef(QStringLiteral(" 2.5 "), 0, en), 2.5);
    EXPECT_EQ(StrToFloatDef(QStringLiteral("2,5"), 0, de), 2.5);
    // Under German settings the point is no decimal separator, so the text is not a number and the
    // default of 0 comes back.
    EXPECT_EQ(StrToFloatDef(QStringLiteral("2.5"), 0, de), 0);
    // Positions count from 1, and the parameter runs from there to the next space. In "@ND2 @NS,"
    // position 4 is the 2 and position 9 the comma.
    EXPECT_EQ(GetNextSpace(QStringLiteral("@ND2 @NS,"), 4), QStringLiteral("2"));
    EXPECT_EQ(GetNextSpace(QStringLiteral("@ND2 @NS,"), 9), QStringLiteral(","));
    // Position 10 lies past the nine characters and yields a space, not an empty text.
    EXPECT_EQ(GetNextSpace(QStringLiteral("@ND2 @NS,"), 10), QStringLiteral(" "));
    // Starting on a space yields that space, which is how "@NS " can name a blank as separator.
    EXPECT_EQ(GetNextSpace(QStringLiteral("@NS @ND2"), 4), QStringLiteral(" "));
}

// Each child keeps its own enabled flag, so a re-enabled panel must hand its state down.
TEST(TextHelpers, PanelStateReachesEveryNestedControl)
{
    // Creating widgets needs a running QApplication. The form sits on the stack and deletes its
    // children, so the pointers below need no delete.
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* group = new QWidget(panel);
    auto* edit = new QWidget(group);
    auto* button = new QWidget(panel);
    panel->setEnabled(false);
    SetPanelEnabled(panel);
    // isEnabledTo leaves the state of the named ancestor out. Plain isEnabled would be false under
    // a disabled panel even if SetPanelEnabled had done nothing.
    EXPECT_FALSE(group->isEnabledTo(panel));
    EXPECT_FALSE(edit->isEnabledTo(group));
    EXPECT_FALSE(button->isEnabledTo(panel));
    panel->setEnabled(true);
    // Enabling the panel alone is not enough: the edit was disabled explicitly by the earlier call
    // and stays so until the state is handed down again.
    EXPECT_FALSE(edit->isEnabled());
    SetPanelEnabled(panel);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    // The panel's own state counts, not that of the form around it.
    form.setEnabled(false);
    SetPanelEnabled(panel);
    // isEnabled would be false here because of the disabled form, so the edit's own flag is read
    // relative to its group.
    EXPECT_TRUE(edit->isEnabledTo(group));
    // A null panel must be accepted without a crash.
    SetPanelEnabled(nullptr);
}

}   // namespace

/*
 * Checks the ground rules of the component classes: ownership, naming, free notifications,
 * assignment, string lists, collections and the class registry. Components form a tree in which
 * the owner frees its children, and a child that is deleted first drops out of its owner.
 * Assignment copies values into the objects the target already has, so pointers to its sub-objects
 * stay valid. Class lookup goes through a registry shared by the whole process.
 */
#include "TestComponents.h"
#include "platform/core/FormatSettings.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace Bxr;

TEST(Component, OwnerFreesOwnedComponentsAndForgetsRemovedOnes)
{
    auto* root = new TTestNode;
    QPointer<TTestNode> a = root->AddKid("A");
    QPointer<TTestNode> b = root->AddKid("B");
    // Deleting a child directly must unlink it from the owner, or deleting root would free it a
    // second time.
    delete b.data();
    EXPECT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(root->FindComponent("a"), a.data());   // names compare case-insensitively
    delete root;
    EXPECT_TRUE(a.isNull());
}

TEST(Component, NameRules)
{
    TTestNode root;
    TTestNode* a = root.AddKid("Label1");
    struct Case {
        const char* name;
        bool valid;
    };
    // The empty name is allowed, a letter outside ASCII is not, and LABEL1 clashes with the
    // sibling Label1 because case is ignored.
    for (const Case& c : {Case{"Band_2", true}, Case{"_x", true}, Case{"", true}, Case{"2abc", false},
                          Case{"a b", false}, Case{"Über", false}, Case{"LABEL1", false}}) {
        auto* b = new TTestNode(&root);
        if (c.valid) {
            EXPECT_NO_THROW(b->SetName(c.name)) << c.name;
        } else {
            EXPECT_THROW(b->SetName(c.name), EComponentError) << c.name;
        }
        delete b;
    }
    EXPECT_NO_THROW(a->SetName("label1"));   // renaming itself is no clash
}

TEST(Component, FreeNotificationClearsReferences)
{
    TTestNode holder;
    auto* other = new TTestNode;
    holder.Link = other;
    // Without this registration the holder would not hear of the deletion and Link would dangle.
    holder.FreeNotification(other);
    delete other;
    EXPECT_EQ(holder.Link, nullptr);
}

TEST(Component, AssignCopiesPublishedPropertiesIntoOwnedObjects)
{
    TTestNode src, dst;
    src.Ascii = "x";
    src.Kind = TTestNode::tkSecond;
    src.Frame()->Width = 3;
    src.Lines()->SetText("one\ntwo\n");
    static_cast<TTestItem*>(src.Items()->Add())->Caption = "item";
    TTestFrame* frameBefore = dst.Frame();
    dst.Assign(&src);
    EXPECT_EQ(dst.Ascii, "x");
    EXPECT_EQ(dst.Kind, TTestNode::tkSecond);
    EXPECT_EQ(dst.Frame(), frameBefore);
    EXPECT_EQ(dst.Frame()->Width, 3);
    EXPECT_EQ(dst.Lines()->List(), QStringList({"one", "two"}));
    ASSERT_EQ(dst.Items()->Count(), 1);
    EXPECT_EQ(static_cast<TTestItem*>(dst.Items()->Items(0))->Caption, "item");
    // Collection items are duplicated, not shared, so each collection can free its own.
    EXPECT_NE(dst.Items()->Items(0), src.Items()->Items(0));

    TTestFrame frame;
    try {
        frame.Assign(&src);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "Cannot assign a TTestNode to a TTestFrame");
    }
}

TEST(Component, StringsSplitAndJoinLines)
{
    TStringList s;
    // CRLF, a lone CR and a lone LF each end one line; Text() joins with LF and also puts one
    // after the last line.
    s.SetText("a\r\nb\rc\n\nd");
    EXPECT_EQ(s.List(), QStringList({"a", "b", "c", "", "d"}));
    EXPECT_EQ(s.Text(), "a\nb\nc\n\nd\n");
    EXPECT_EQ(s.IndexOf("C"), 2);
    int changes = 0;
    s.OnChange = [&] { ++changes; };
    s.Add("e");
    s.Delete(0);
    EXPECT_EQ(changes, 2);
}

TEST(Component, CollectionItemsKnowTheirIndex)
{
    TCollection c(TCollection::ItemClass<TTestItem>());
    TCollectionItem* a = c.Add();
    TCollectionItem* b = c.Add();
    b->SetIndex(0);
    EXPECT_EQ(c.Items(0), b);
    EXPECT_EQ(a->Index(), 1);
    delete b;
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(a->Index(), 0);
}

TEST(ClassRegistry, FindGetAndUnregister)
{
    RegisterClass<TTestNode>();
    EXPECT_EQ(GetClass("ttestnode"), &TTestNode::staticMetaObject);
    EXPECT_EQ(GetClass("TNoSuch"), nullptr);
    try {
        FindClass("TFoo");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.message(), "Class TFoo not found");
    }
    UnRegisterClass(&TTestNode::staticMetaObject);
    EXPECT_EQ(GetClass("TTestNode"), nullptr);
    // Registered again because other tests in the same process may look the class up.
    RegisterClass<TTestNode>();
}

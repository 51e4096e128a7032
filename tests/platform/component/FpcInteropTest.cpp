// Our streams against the Free Pascal class library's converters, both ways.
#include "FpcConverter.h"
#include "TestComponents.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {
// Build returns the reason why the converter cannot be used, or an empty string on success; with a
// reason, the tests are skipped rather than failed.
class FpcInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClass<TTestNode>();
        const QString why = fpc.Build();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
    }

    QByteArray run(const char* mode, const QByteArray& input) { return fpc.Run(mode, input); }

    FpcConverter fpc;
};

QString normalized(const QString& text)
{
    return FpcConverter::Normalized(text);
}

// Builds a tree whose integers need one, two, four and eight bytes, with a string too long for a
// one-byte length, text outside ASCII and a link from a child back to the root. The caller owns
// the root, and deleting it frees the rest.
TTestNode* interopTree()
{
    auto* root = new TTestNode;
    root->SetName("Report1");
    root->Small = -7;
    root->Medium = 1000;
    root->Large = 1 << 20;
    root->Huge = -(1LL << 40);
    root->Ext = 1234.5;
    root->Ascii = "Bands 'and' #lines\t";
    root->Long = QString(400, 'y');
    root->Utf = QString::fromUtf8("Grüße €");
    root->Flag = true;
    root->Kind = TTestNode::tkFirst;
    root->Options = TTestNode::opB | TTestNode::opC;
    root->BackColor = clBtnFace;
    root->Frame()->Width = 3;
    root->Frame()->FrameType = TTestFrame::ftLeft;
    root->Lines()->SetText("alpha\nbeta\n");
    static_cast<TTestItem*>(root->Items()->Add())->Caption = "x";
    root->Picture()->GraphicClass = "TBitmap";
    root->Picture()->Bytes = QByteArray(70, '\x5a');
    TTestNode* a = root->AddKid("Band1");
    a->Link = root;
    a->AddKid("Label1")->Ascii = "Hello";
    root->AddKid("Band2");
    return root;
}
}   // namespace

// The foreign converter reads our bare stream and the same stream inside a resource; both must
// give the text our own converter gives, once layout differences are normalized away.
TEST_F(FpcInterop, OurStreamConvertsToTheSameText)
{
    std::unique_ptr<TTestNode> root(interopTree());
    const QByteArray stream = ComponentToStream(root.get());
    const QString ours = ObjectBinaryToText(stream);
    EXPECT_EQ(normalized(QString::fromUtf8(run("b2t", stream))).toStdString(), normalized(ours).toStdString());
    const QByteArray resource = WrapResource(root->ClassName(), stream);
    EXPECT_EQ(normalized(QString::fromUtf8(run("r2t", resource))).toStdString(), normalized(ours).toStdString());
}

// Here the foreign converter produces the binary from our text. The trees are compared by writing
// both out again, so any value that was lost or altered shows up as a difference in bytes.
TEST_F(FpcInterop, TheirStreamLoadsIntoTheSameTree)
{
    std::unique_ptr<TTestNode> root(interopTree());
    const QByteArray text = ObjectBinaryToText(ComponentToStream(root.get())).toUtf8();
    for (const char* mode : {"t2b", "t2r"}) {
        const QByteArray theirs = ExtractComponentStream(run(mode, text));
        std::unique_ptr<TComponent> loaded(StreamToComponent(theirs));
        EXPECT_EQ(ComponentToStream(loaded.get()), ComponentToStream(root.get())) << mode;
    }
}

// Our streams against the Free Pascal class library's converters, both ways.
#include "TestComponents.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const char* const converter = R"(program conv;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var i, o: TFileStream;
begin
  i := TFileStream.Create(ParamStr(2), fmOpenRead);
  o := TFileStream.Create(ParamStr(3), fmCreate);
  if ParamStr(1) = 't2b' then ObjectTextToBinary(i, o)
  else if ParamStr(1) = 'b2t' then ObjectBinaryToText(i, o)
  else if ParamStr(1) = 't2r' then ObjectTextToResource(i, o)
  else ObjectResourceToText(i, o);
  o.Free;
  i.Free;
end.
)";

class FpcInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClass<TTestNode>();
        const QString fpc = QStandardPaths::findExecutable("fpc");
        if (fpc.isEmpty()) {
            GTEST_SKIP() << "fpc is not installed";
        }
        ASSERT_TRUE(dir.isValid());
        QFile src(dir.filePath("conv.pas"));
        ASSERT_TRUE(src.open(QIODevice::WriteOnly));
        src.write(converter);
        src.close();
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(fpc, {"-O1", "conv.pas"});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }

    QByteArray run(const char* mode, const QByteArray& input)
    {
        QFile in(dir.filePath("in"));
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(input);
        in.close();
        QProcess p;
        p.start(dir.filePath("conv"), {mode, dir.filePath("in"), dir.filePath("out")});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
        QFile out(dir.filePath("out"));
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        return out.readAll();
    }

    QTemporaryDir dir;
};

// Whitespace dropped and float literals in one notation, so that only content differs.
QString normalized(const QString& text)
{
    QString s = text;
    static const QRegularExpression floats(R"((?<![\w#'$])-?\d+\.\d+(E[+-]?\d+)?|(?<![\w#'$])-?\d+E[+-]?\d+)");
    QString out;
    qsizetype last = 0;
    for (auto it = floats.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last) + QString::number(m.captured().toDouble(), 'g', 15);
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out.remove(QRegularExpression("\\s"));
}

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
}  // namespace

TEST_F(FpcInterop, OurStreamConvertsToTheSameText)
{
    std::unique_ptr<TTestNode> root(interopTree());
    const QByteArray stream = ComponentToStream(root.get());
    const QString ours = ObjectBinaryToText(stream);
    EXPECT_EQ(normalized(QString::fromUtf8(run("b2t", stream))).toStdString(), normalized(ours).toStdString());
    const QByteArray resource = WrapResource(root->ClassName(), stream);
    EXPECT_EQ(normalized(QString::fromUtf8(run("r2t", resource))).toStdString(), normalized(ours).toStdString());
}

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

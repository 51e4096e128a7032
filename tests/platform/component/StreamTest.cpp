/*
 * Pins down the component stream format from single values up to whole report files. The central
 * pattern is a round trip: a tree is written to bytes, optionally turned into text and back, read
 * into a new tree and written again, and the bytes must match. Around that, the tests fix the
 * exact encoding of numbers and strings, what is left out when writing, how references between
 * components are resolved, and what an error leaves behind. Reading creates components by class
 * name, so TTestNode has to be registered before the first read.
 */
#include "TestComponents.h"
#include "platform/component/ExtendedFloat.h"
#include "platform/component/ObjectText.h"
#include "platform/component/PropertyKind.h"
#include "platform/component/Resource.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {
// Its one static instance registers the class during program start, so the tests here need no
// setup of their own.
struct Registered {
    Registered() { RegisterClass<TTestNode>(); }
} registered;

// A root with every kind of value, two children and a reference from one child to the other.
TTestNode* makeTree()
{
    // The values are picked to need different encodings: 5000000000 exceeds 32 bits, 300
    // characters exceed a one-byte length, and the Cyrillic text cannot be stored as ASCII. The
    // caller owns the returned root, which frees the rest of the tree.
    auto* root = new TTestNode;
    root->SetName("Root1");
    root->Small = -5;
    root->Medium = 300;
    root->Large = -70000;
    root->Huge = 5000000000LL;
    root->Single = 1.5f;
    root->Dbl = 0.1;
    root->Ext = -12345.678;
    root->Price = 2.25;
    root->When = 45000.5;
    root->Ascii = "it's\r\n";
    root->Long = QString(300, 'x');
    root->Utf = QString::fromUtf8("Привет €");
    root->Flag = true;
    root->Kind = TTestNode::tkSecond;
    root->Options = TTestNode::opA | TTestNode::opC;
    root->BackColor = clRed;
    root->Frame()->Width = 2;
    root->Frame()->Color = 0x123456;
    root->Frame()->FrameType = TTestFrame::ftTop | TTestFrame::ftRight;
    root->Lines()->SetText("first\nsecond\n");
    static_cast<TTestItem*>(root->Items()->Add())->Caption = "one";
    // Only Value is set here; the empty caption is left out of the stream, while the first item's
    // Value of 0 is written.
    static_cast<TTestItem*>(root->Items()->Add())->Value = 7;
    root->Picture()->GraphicClass = "TBitmap";
    root->Picture()->Bytes = QByteArray("\x01\x02\xff", 3);
    TTestNode* a = root->AddKid("Band1");
    TTestNode* b = root->AddKid("Band2");
    a->Link = b;   // a forward reference: Band2 is read after Band1
    b->AddKid("Label1")->Ascii = "deep";
    return root;
}

// The expected text of the root, up to its first child. LONG stands for the 300 characters and is
// filled in by the test. A suffix keeps the number type apart: s for Single, c for Price, d for
// When. The colour 0x123456 has no name and appears as 1193046. Picture data begins with the
// length and letters of the graphic class, followed by its bytes.
const char* const treeText = R"(object Root1: TTestNode
  Small = -5
  Medium = 300
  Large = -70000
  Huge = 5000000000
  Single = 1.5s
  Dbl = 0.1
  Ext = -12345.678
  Price = 2.25c
  When = 45000.5d
  Ascii = 'it''s'#13#10
  Long = 'LONG'
  Utf = #1055#1088#1080#1074#1077#1090' '#8364
  Flag = True
  Kind = tkSecond
  Options = [opA, opC]
  BackColor = clRed
  Frame.Color = 1193046
  Frame.Width = 2
  Frame.FrameType = [ftTop, ftRight]
  Lines.Strings = (
    'first'
    'second')
  Items = <
    item
      Caption = 'one'
      Value = 0
    end
    item
      Value = 7
    end>
  Picture.Data = {
    07544269746D61700102FF}
)";
}   // namespace

TEST(Stream, TreeWithEveryKindOfValueRoundTrips)
{
    std::unique_ptr<TTestNode> root(makeTree());
    const QByteArray stream = ComponentToStream(root.get());
    // The cast relies on the root being read as the class that was written, TTestNode.
    std::unique_ptr<TTestNode> copy(static_cast<TTestNode*>(StreamToComponent(stream)));
    EXPECT_EQ(copy->Name(), "Root1");
    EXPECT_EQ(copy->Small, -5);
    EXPECT_EQ(copy->Medium, 300);
    EXPECT_EQ(copy->Large, -70000);
    EXPECT_EQ(copy->Huge, 5000000000LL);
    EXPECT_EQ(copy->Single, 1.5f);
    EXPECT_EQ(copy->Dbl, 0.1);
    // Exact comparison is right here: the extended format has more mantissa bits than a double, so
    // nothing is rounded on the way.
    EXPECT_EQ(copy->Ext, -12345.678);
    EXPECT_EQ(copy->Price, 2.25);
    EXPECT_EQ(copy->When, 45000.5);
    EXPECT_EQ(copy->Ascii, root->Ascii);
    EXPECT_EQ(copy->Long, root->Long);
    EXPECT_EQ(copy->Utf, root->Utf);
    EXPECT_TRUE(copy->Flag);
    EXPECT_EQ(copy->Kind, TTestNode::tkSecond);
    EXPECT_EQ(copy->Options, root->Options);
    EXPECT_EQ(copy->BackColor, clRed);
    EXPECT_EQ(copy->Frame()->Width, 2);
    EXPECT_EQ(copy->Frame()->Color, 0x123456);
    EXPECT_EQ(copy->Frame()->FrameType, root->Frame()->FrameType);
    EXPECT_EQ(copy->Lines()->List(), QStringList({"first", "second"}));
    ASSERT_EQ(copy->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(copy->Items()->Items(0))->Caption, "one");
    EXPECT_EQ(static_cast<TTestItem*>(copy->Items()->Items(1))->Value, 7);
    EXPECT_EQ(copy->Picture()->GraphicClass, "TBitmap");
    EXPECT_EQ(copy->Picture()->Bytes, root->Picture()->Bytes);
    ASSERT_EQ(copy->Kids.size(), 2);
    EXPECT_EQ(copy->Kids[0]->Name(), "Band1");
    EXPECT_EQ(copy->Kids[0]->Link, copy->Kids[1]);
    // Band2 is read after Band1, so the link can only be filled in once the tree is complete, yet
    // still before Loaded is called on Band1.
    EXPECT_TRUE(copy->Kids[0]->LinkResolvedAtLoaded);
    ASSERT_EQ(copy->Kids[1]->Kids.size(), 1);
    EXPECT_EQ(copy->Kids[1]->Kids[0]->Owner(), copy->Kids[1]);
    EXPECT_EQ(copy->Kids[1]->Kids[0]->Ascii, "deep");
    EXPECT_EQ(copy->LoadedCalls, 1);
    // The first flag recorded that the component was in its loading state while being read; the
    // check after it makes sure that state has ended.
    EXPECT_TRUE(copy->Kids[1]->Kids[0]->LoadingInReadState);
    EXPECT_FALSE(copy->Kids[1]->Kids[0]->IsLoading());
    // The copy writes the same bytes again.
    EXPECT_EQ(ComponentToStream(copy.get()), stream);
}

TEST(Stream, TextFormOfTheTree)
{
    std::unique_ptr<TTestNode> root(makeTree());
    const QByteArray stream = ComponentToStream(root.get());
    const QString text = ObjectBinaryToText(stream);
    const QString expected = QString::fromUtf8(treeText).replace("LONG", QString(300, 'x'));
    // Takes everything before the first child, which is the part treeText describes.
    EXPECT_EQ(text.section("  object Band1", 0, 0).toStdString(), expected.toStdString());
    EXPECT_TRUE(text.contains("  object Band1: TTestNode\n"));
    EXPECT_TRUE(text.contains("    Link = Band2\n"));
    EXPECT_TRUE(text.contains("    object Label1: TTestNode\n"));
    EXPECT_TRUE(text.contains("      Ascii = 'deep'\n"));
    // Back from text, the tree is the same (doubles come back in the extended form).
    std::unique_ptr<TComponent> copy(StreamToComponent(ObjectTextToBinary(text)));
    // Comparing the bytes covers the whole tree at once. The extended doubles in the converted
    // stream do not matter, since the copy writes each property in its declared type again.
    EXPECT_EQ(ComponentToStream(copy.get()), stream);
}

// The values sit at the edges of each size: -128 still fits one signed byte, 128 needs two, -32769
// is one below the 16-bit range and 2147483648 one above the 32-bit range. The bytes after the tag
// are little-endian, so 128 becomes 80 00.
TEST(Stream, IntegersTakeTheSmallestTag)
{
    struct Case {
        qint64 value;
        QByteArray bytes;
    };
    const Case cases[] = {
        {0, QByteArray("\x02\x00", 2)},
        {-128, QByteArray("\x02\x80", 2)},
        {128, QByteArray("\x03\x80\x00", 3)},
        {-32769, QByteArray("\x04\xff\x7f\xff\xff", 5)},
        {2147483648LL, QByteArray("\x13\x00\x00\x00\x80\x00\x00\x00\x00", 9)},
    };
    for (const Case& c : cases) {
        QByteArray out;
        TWriter w(out);
        w.WriteInteger(c.value);
        EXPECT_EQ(out.toHex(), c.bytes.toHex()) << c.value;
        TReader r(out);
        EXPECT_EQ(r.ReadInteger(), c.value);
    }
}

TEST(Stream, ExtendedFloatsHaveTheX87Layout)
{
    // The mantissa comes first, lowest byte first, with its leading 1 stored explicitly: 1.5 is
    // binary 1.1, so its top byte is c0. The exponent 3fff stands for a power of zero. For -2.0
    // the exponent is 4000, and the sign bit makes it c000.
    EXPECT_EQ(DoubleToExtended(1.5).toHex(), "00000000000000c0ff3f");
    EXPECT_EQ(DoubleToExtended(-2.0).toHex(), "000000000000008000c0");
    EXPECT_EQ(DoubleToExtended(0.0).toHex(), "00000000000000000000");
    // Includes the smallest subnormal double, which is an ordinary normalized number in the wider
    // format, and both infinities.
    for (double v : {1.0, -0.1, 1e300, -1e-300, 4.9e-324, 123456789.125, HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(ExtendedToDouble(DoubleToExtended(v).constData()), v) << v;
    }
    // NaN differs from itself, so it cannot go through the equality check of the loop.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(NAN).constData())));
    // Beyond double's range: infinity and zero, not garbage.
    EXPECT_EQ(ExtendedToDouble(QByteArray::fromHex("0000000000000080fe7f").constData()), HUGE_VAL);
    EXPECT_EQ(ExtendedToDouble(QByteArray::fromHex("00000000000000800100").constData()), 0.0);
}

TEST(Stream, TextKindsAndDecoding)
{
    struct Case {
        QString text;
        int tag;
    };
    // The writer picks the tag by content: 6 for short ASCII, 12 once the length no longer fits
    // one byte (256 is the first such length), and 20 for text outside ASCII, stored as UTF-8.
    for (const Case& c : {Case{"abc", 6}, Case{QString(256, 'a'), 12}, Case{QString::fromUtf8("é"), 20}}) {
        QByteArray out;
        TWriter(out).WriteString(c.text);
        EXPECT_EQ(int(out[0]), c.tag);
        TReader r(out);
        EXPECT_EQ(r.ReadString(), c.text);
    }
    struct Read {
        QByteArray bytes;
        QString text;
    };
    // Byte strings carry no encoding, so the reader takes them as UTF-8 if they are valid UTF-8
    // and as Windows-1252 otherwise: e9 alone gives é, and so does the pair c3 a9. The length
    // counts bytes for tag 14 hex but UTF-16 units for tag 12 hex, where a length of 2 covers four
    // bytes.
    const Read reads[] = {
        {QByteArray("\x06\x03"
                    "a\xe9"
                    "b",
                    5),
         QString::fromUtf8("aéb")},   // Windows-1252
        {QByteArray("\x06\x02\x80\x9f", 4), QString::fromUtf8("€Ÿ")},
        {QByteArray("\x06\x02\xc3\xa9", 4), QString::fromUtf8("é")},   // valid UTF-8
        {QByteArray("\x0c\x01\x00\x00\x00\xe9", 6), QString::fromUtf8("é")},
        {QByteArray("\x12\x02\x00\x00\x00\x1f\x04\xac\x20", 9), QString::fromUtf8("П€")},   // UTF-16
        {QByteArray("\x14\x02\x00\x00\x00\xc3\xa9", 7), QString::fromUtf8("é")},
    };
    for (const Read& c : reads) {
        TReader r(c.bytes);
        EXPECT_EQ(r.ReadString(), c.text) << c.bytes.toHex().constData();
    }
}

// A property equal to its declared default, an empty string, list or link, and a floating-point
// zero are left out. Once changed, the same properties have to appear.
TEST(Stream, DeclaredDefaultsAndEmptyValuesAreNotWritten)
{
    TTestNode node;
    const QString text = ObjectBinaryToText(ComponentToStream(&node));
    EXPECT_FALSE(text.contains("Frame.Width"));
    EXPECT_FALSE(text.contains("Frame.Style"));
    EXPECT_FALSE(text.contains("Tag"));
    EXPECT_FALSE(text.contains("Ascii"));
    EXPECT_FALSE(text.contains("Ext"));
    EXPECT_FALSE(text.contains("Lines"));
    EXPECT_FALSE(text.contains("Link"));
    EXPECT_TRUE(text.contains("Small = 0"));   // ordinals without a default: always
    EXPECT_TRUE(text.contains("Frame.Color = clBlack"));
    node.Frame()->Width = 5;
    node.Frame()->Style = TTestFrame::psDot;
    node.SetTag(3);
    const QString changed = ObjectBinaryToText(ComponentToStream(&node));
    EXPECT_TRUE(changed.contains("Tag = 3"));
    EXPECT_TRUE(changed.contains("Frame.Style = psDot"));
    EXPECT_TRUE(changed.contains("Frame.Width = 5"));
}

TEST(Stream, ReadIntoAnExistingRootReplacesItsValues)
{
    std::unique_ptr<TTestNode> src(makeTree());
    TTestNode target;
    target.Ext = 99;
    target.Lines()->Add("old");
    // With a root passed in, the reader fills that object instead of creating one, so there is no
    // new root to free.
    StreamToComponent(ComponentToStream(src.get()), &target);
    EXPECT_EQ(target.Ext, -12345.678);
    // The count is 2, not 3: reading clears the old line first instead of appending to it.
    EXPECT_EQ(target.Lines()->Count(), 2);
    EXPECT_EQ(target.Kids.size(), 2);

    // A failed read frees the children it made; the root itself stays, out of the loading state.
    const int alive = TTestNode::Alive;
    // C is already complete and D half read when the unknown property fails; both must go, while
    // the two children from the earlier read stay.
    EXPECT_THROW(StreamToComponent(ObjectTextToBinary("object Root1: TTestNode\n object C: TTestNode\n end\n"
                                                      " object D: TTestNode\n  Bad = 1\n end\nend"),
                                   &target),
                 EReadError);
    EXPECT_EQ(TTestNode::Alive, alive);
    EXPECT_EQ(target.Kids.size(), 2);
    EXPECT_FALSE(target.IsLoading());
}

// A failing property is reported with its component and full path, as in Root1.Frame.Bar. An
// unknown class or a duplicate name gives its own message without that prefix.
TEST(Stream, ErrorsNameTheComponentAndProperty)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"object Root1: TTestNode\n object Band1: TTestNode\n  Foo = 1\n end\nend",
         "Error reading Band1.Foo: Property Foo does not exist"},
        {"object Root1: TTestNode\n Frame.Bar = 1\nend", "Error reading Root1.Frame.Bar: Property Bar does not exist"},
        {"object Root1: TTestNode\n Kind = tkThird\nend", "Error reading Root1.Kind: Invalid property value"},
        {"object Root1: TTestNode\n Small = 'text'\nend", "Error reading Root1.Small: Invalid property value"},
        {"object Root1: TTestNode\n Kind = 7\nend", "Error reading Root1.Kind: Invalid property value"},
        {"object Root1: TTestNode\n Options = 8\nend", "Error reading Root1.Options: Invalid property value"},
        {"object Root1: TTestNode\n object X: TFoo\n end\nend", "Class TFoo not found"},
        {"object Root1: TTestNode\n object X: TTestNode\n end\n object X: TTestNode\n end\nend",
         "A component named X already exists"},
    };
    for (const Case& c : cases) {
        const int alive = TTestNode::Alive;
        try {
            StreamToComponent(ObjectTextToBinary(c.text));
            ADD_FAILURE() << c.text;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
        // No root was passed in, so the reader made every component itself and has to free them
        // all, including the root.
        EXPECT_EQ(TTestNode::Alive, alive) << "a failed read leaves no component behind";
    }
}

// The word "inherited" makes the reader look up an existing child by name and change it. The child
// count stays at 1, and a name that is not found is an error rather than a reason to create a
// component.
TEST(Stream, InheritedComponentsAreChangedInPlace)
{
    TTestNode root;
    root.SetName("Root1");
    TTestNode* band = root.AddKid("Band1");
    StreamToComponent(
        ObjectTextToBinary("object Root1: TTestNode\n inherited Band1: TTestNode\n  Small = 9\n end\nend"), &root);
    EXPECT_EQ(band->Small, 9);
    EXPECT_EQ(root.ComponentCount(), 1);
    EXPECT_THROW(
        StreamToComponent(ObjectTextToBinary("object Root1: TTestNode\n inherited Nope: TTestNode\n end\nend"), &root),
        EReadError);
    EXPECT_EQ(root.ComponentCount(), 1);
}

// A reference that cannot be resolved does not stop the read: the link stays null and an entry is
// added to the list. B shows that the root itself can be the target of a reference.
TEST(Stream, UnresolvableReferencesStayNilAndAreReported)
{
    const QByteArray stream = ObjectTextToBinary(
        "object Root1: TTestNode\n Link = Nowhere\n object A: TTestNode\n  Link = Other.Thing\n end\n"
        " object B: TTestNode\n  Link = Root1\n end\nend");
    TUnresolvedReferences unresolved;
    // The first null asks for a new root; the last argument collects the references that found no
    // target.
    std::unique_ptr<TTestNode> root(static_cast<TTestNode*>(StreamToComponent(stream, nullptr, nullptr, &unresolved)));
    EXPECT_EQ(root->Link, nullptr);
    EXPECT_EQ(root->Kids[0]->Link, nullptr);
    EXPECT_EQ(root->Kids[1]->Link, root.get());

    ASSERT_EQ(unresolved.size(), 2);
    EXPECT_EQ(unresolved[0].Instance, root.get());
    EXPECT_EQ(unresolved[0].Component, QStringLiteral("Root1"));
    EXPECT_EQ(unresolved[0].Property, QStringLiteral("Link"));
    EXPECT_EQ(unresolved[0].Name, QStringLiteral("Nowhere"));
    // The entries hold plain pointers into the tree, so they are usable only while the root is
    // alive.
    EXPECT_EQ(unresolved[1].Instance, root->Kids[0]);
    EXPECT_EQ(unresolved[1].Component, QStringLiteral("A"));
    EXPECT_EQ(unresolved[1].Name, QStringLiteral("Other.Thing"));
}

TEST(Resource, HeaderLayoutAndReportFile)
{
    // The name is stored in upper case and ends with a zero byte; the size closes the header in
    // little-endian order, so 0x0102 appears as 02 01 00 00.
    EXPECT_EQ(ResourceHeader("TBxReport", 0x0102).toHex(),
              QByteArray("ff0a00") + QByteArray("TBXREPORT").toHex() +
                  "00"
                  "3010"
                  "02010000");
    std::unique_ptr<TTestNode> root(makeTree());
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    WriteReportFile(file, "Bxr 0.1", root.get());
    const QByteArray bytes = file.data();
    EXPECT_EQ(bytes.left(11),
              QByteArray("\x07\x00\x00\x00"
                         "Bxr 0.1",
                         11));
    // The file starts with a four-byte length and the 7 characters of the label, which puts the
    // resource header at offset 4 + 7 = 11.
    EXPECT_EQ(bytes.mid(11, 3), QByteArray("\xff\x0a\x00", 3));
    // Writing left the position at the end, and the reader starts from the current position.
    file.seek(0);
    TTestNode loaded;
    ReadReportFile(file, &loaded);
    EXPECT_EQ(loaded.Utf, root->Utf);

    const QByteArray stream = ComponentToStream(root.get());
    const QByteArray resource = WrapResource("TTestNode", stream);
    // The same stream must be found in each wrapping: bare, as a resource, as a resource behind an
    // empty label, and as a complete report file.
    for (const QByteArray& form : {stream, resource, QByteArray(4, '\0') + resource, bytes}) {
        EXPECT_EQ(ExtractComponentStream(form), stream);
    }
    // In turn: a wrong byte where the resource should start, a resource name without its end, a
    // resource one byte short, and a label length of 2147483647 with nothing after it.
    for (const QByteArray& bad :
         {QByteArray("\x03\x00\x00\x00"
                     "abc"
                     "\xfe\x0a\x00",
                     10),
          QByteArray("\xff\x0a\x00TX", 5), WrapResource("X", stream).chopped(1), QByteArray("\xff\xff\xff\x7f", 4)}) {
        EXPECT_THROW(ExtractComponentStream(bad), EReadError) << bad.toHex().constData();
    }
}

// Works on the class description alone, without an instance. The first check guards the test class
// itself: a property added to TTestNode in a type that cannot be streamed would make it fail.
TEST(Stream, UnstreamablePropertiesAreReported)
{
    EXPECT_EQ(UnstreamableProperties(&TTestNode::staticMetaObject), QStringList());
    EXPECT_EQ(UnstreamableProperties(&TTestUnstreamable::staticMetaObject), QStringList({"Mode", "Thing"}));
}

// The sub-objects lead back to themselves, so the writer has to give up with an error instead of
// recursing without end. The writing state must be cleared on this path too.
TEST(Stream, SelfReferencingSubObjectsStopTheWriter)
{
    TTestLoopOwner owner;
    EXPECT_THROW(ComponentToStream(&owner), EWriteError);
    EXPECT_FALSE(owner.ComponentState().testFlag(csWriting));
}

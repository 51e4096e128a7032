/*
 * Feeds damaged, cut off and deliberately extreme input to the stream reader and the text
 * converters. Bad input has to end in one of the declared exception types, never in a crash, a
 * huge allocation or endless recursion. TTestNode::Alive counts the living nodes, and comparing it
 * before and after shows that a failed read freed the components it had made. Most inputs are
 * derived from one small valid stream; the rest are built by hand or come from the corpus
 * directory.
 */
#include "TestComponents.h"
#include "TestPaths.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {
// Reads stream as a component tree and as text; only the stream errors may come out.
void readHostile(const QByteArray& data)
{
    RegisterClass<TTestNode>();
    const int alive = TTestNode::Alive;
    try {
        // Damaged data may still be readable, so a tree that does come back is deleted at once;
        // the count below must match either way. Any other exception type escapes and fails the
        // test.
        delete StreamToComponent(ExtractComponentStream(data));
    } catch (const EComponentError&) {}
    EXPECT_EQ(TTestNode::Alive, alive);
    try {
        ObjectBinaryToText(ExtractComponentStream(data));
    } catch (const EFilerError&) {}
}

QByteArray sampleStream()
{
    RegisterClass<TTestNode>();
    return ObjectTextToBinary(
        "object Root1: TTestNode\n Small = 1\n Utf = #1055'x'\n Lines.Strings = ('a' 'b')\n"
        " Items = <item Caption = 'c' end>\n Picture.Data = {0354424D0102}\n Link = A\n Options = [opA]\n"
        " Ext = 1.5\n object A: TTestNode\n  Kind = tkFirst\n end\nend");
}

QByteArray nested(int depth)
{
    QByteArray s("TPF0");
    // One level takes 12 bytes: a length byte, the nine letters of the class name, an empty
    // component name and the end of an empty property list. The explicit length is needed because
    // of the zero bytes.
    for (int i = 0; i < depth; ++i) s += QByteArray("\x09TTestNode\x00\x00", 12);
    // One more zero per level closes its list of children.
    for (int i = 0; i < depth; ++i) s += QByteArray(1, '\0');
    return s;
}
}   // namespace

TEST(Robustness, EveryTruncationRaisesReadErrorAndFreesWhatWasMade)
{
    const QByteArray stream = sampleStream();
    const int alive = TTestNode::Alive;
    // Runs over every proper prefix, from the empty stream to the one lacking just its last byte.
    for (int n = 0; n < stream.size(); ++n) {
        EXPECT_THROW(delete StreamToComponent(stream.left(n)), EReadError) << n;
        EXPECT_THROW(ObjectBinaryToText(stream.left(n)), EReadError) << n;
    }
    EXPECT_EQ(TTestNode::Alive, alive);
}

TEST(Robustness, CorruptedBytesNeverCrash)
{
    const QByteArray stream = sampleStream();
    for (int i = 0; i < stream.size(); ++i) {
        for (char v : {'\x00', '\x01', '\x7f', '\xff', '\x13'}) {
            QByteArray bad = stream;
            bad[i] = v;
            readHostile(bad);
        }
    }
}

TEST(Robustness, HostileValuesGiveClearErrors)
{
    // The head stops right after the property name, so each tail below is read as the value of
    // Ascii. Its 26 bytes are 4 for the signature, 10 for the class, 6 for the component name and
    // 6 for the property name. The literal is split because the A of Ascii would otherwise be
    // taken into the hex escape.
    const QByteArray head("TPF0\x09TTestNode\x05Root1\x05"
                          "Ascii",
                          26);
    struct Case {
        QByteArray tail;
        const char* message;
    };
    // The lengths claim far more than follows: the third case announces 2147483632 bytes and
    // supplies three. The reader must compare the length with what is left before it allocates.
    const Case cases[] = {
        {QByteArray("\x0c\xff\xff\xff\xff", 5), "Stream read error"},   // vaLString of 4 GB
        {QByteArray("\x12\x00\x00\x00\x80", 5), "Stream read error"},   // vaWString, 2^31 chars
        {QByteArray("\x14\xf0\xff\xff\x7f"
                    "abc",
                    8),
         "Stream read error"},
        {QByteArray("\x63", 1), "unknown value type 99"},
    };
    for (const Case& c : cases) {
        try {
            delete StreamToComponent(head + c.tail);
            ADD_FAILURE() << c.message;
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
    }
    EXPECT_THROW(StreamToComponent(QByteArray("TPF1")), EReadError);
}

TEST(Robustness, NestingIsCapped)
{
    const int alive = TTestNode::Alive;
    std::unique_ptr<TComponent> ok(StreamToComponent(nested(TReader::MaxDepth - 1)));
    EXPECT_NE(ok, nullptr);
    // Freed here so that the count at the end compares with the one taken before this tree
    // existed.
    ok.reset();
    for (const QByteArray& deep : {nested(TReader::MaxDepth + 1), nested(100000)}) {
        EXPECT_THROW(StreamToComponent(deep), EReadError);
        EXPECT_THROW(ObjectBinaryToText(deep), EReadError);
    }
    EXPECT_EQ(TTestNode::Alive, alive);
    // A property value made of 100000 list openings: depth has to be limited for nested values
    // too, not just for nested components.
    const QByteArray lists = QByteArray("TPF0\x01X\x00\x01P", 9) + QByteArray(100000, '\x01');
    EXPECT_THROW(ObjectBinaryToText(lists), EReadError);
    EXPECT_THROW(ObjectTextToBinary(QString("object A: T\n P = ") + QString(100000, '(')), EParserError);
    EXPECT_THROW(ObjectTextToBinary(QString("object A: T\n").repeated(10000)), EParserError);
}

// Inputs the fuzzers once found troublesome, replayed on every run.
TEST(Robustness, CorpusReplays)
{
    const QDir dir(sourcePath("tests/platform/component/corpus"));
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        SCOPED_TRACE(f.fileName().toStdString());
        if (f.suffix() == "txt") {
            QByteArray bin;
            try {
                bin = ObjectTextToBinary(QString::fromUtf8(data));
            } catch (const EParserError&) {
                // Refusing the text is a valid outcome; an exception of another type would fail
                // the test.
                continue;
            }
            // What parses once must come back from its own text form unchanged.
            EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(bin)), bin);
        } else {
            readHostile(data);
        }
    }
}

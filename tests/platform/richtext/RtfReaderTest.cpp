/*
 * Tests the RTF reader on small inputs written in place. Tables of cases cover the text, the
 * character formats and damaged sources, while single tests check paragraph formats, tab stops and
 * refusal of other content. Each reads into a new QTextDocument and looks at its blocks, fragments
 * and formats. Lengths in RTF are twips, so at the default 96 dpi fifteen of them make one pixel.
 * An attribute the source does not set must be absent from the format, not filled with a default,
 * so that the caller's own font can apply.
 */
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RichTextError.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

#include "RichTextTestUtil.h"

using namespace Bxr;

namespace {
// Paragraphs joined by "\n", with every other character as read.
QString BlockTexts(const QTextDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The block text keeps line separators and no-break spaces, which toPlainText would turn
        // into plain newlines and blanks.
        texts << b.text();
    }
    return texts.join(QLatin1Char('\n'));
}

// Reads rtf into a document of its own. The optional truncated receives whether the input ended
// too early.
QString ReadText(const QByteArray& rtf, bool* truncated = nullptr)
{
    QTextDocument doc;
    RtfReader reader;
    reader.Read(rtf, &doc);
    if (truncated) {
        *truncated = reader.Truncated();
    }
    return BlockTexts(doc);
}

struct TextCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

class RtfText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsTheDocumentText)
{
    EXPECT_EQ(ReadText(GetParam().rtf), GetParam().text);
}

// Byte E9 is this letter in code page 1251 but an e with acute accent in 1252, so it shows which
// code page was used.
const QString kCyrillicShortI = QString(QChar(0x0439));

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    testing::Values(
        TextCase{"Plain", "{\\rtf1 Hello world}", "Hello world"},
        TextCase{"WordDelimiterIsNotText", "{\\rtf1\\ansi\\deff0 Hello}", "Hello"},
        TextCase{"Paragraphs", "{\\rtf1 One\\par Two\\par}", "One\nTwo"},
        TextCase{"EmptyParagraphKept", "{\\rtf1 One\\par\\par Two}", "One\n\nTwo"},
        TextCase{"LastMarkEndsTheDocument", "{\\rtf1 One\\par\\par}", "One\n"},
        TextCase{"SourceLineEndsIgnored", "{\\rtf1 On\r\ne\n}", "One"},
        TextCase{"LineBreak", "{\\rtf1 a\\line b}", QString("a") + QChar::LineSeparator + "b"},
        TextCase{"Tab", "{\\rtf1 a\\tab b}", "a\tb"}, TextCase{"EscapedSymbols", "{\\rtf1 \\\\ \\{x\\}}", "\\ {x}"},
        TextCase{"SpecialCharacters", "{\\rtf1 a\\~b\\emdash c\\bullet}",
                 QString("a") + QChar(0xA0) + "b" + QChar(0x2014) + "c" + QChar(0x2022)},
        TextCase{"HexInDefaultCp1252", "{\\rtf1\\ansi caf\\'e9 \\'80}",
                 QString("caf") + QChar(0xE9) + " " + QChar(0x20AC)},
        TextCase{"HexInAnsiCp1251", "{\\rtf1\\ansi\\ansicpg1251 \\'e9}", kCyrillicShortI},
        TextCase{"HexInFontCharset1251",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}"
                 "\\f0\\'e9\\f1\\'e9}",
                 QString(QChar(0xE9)) + kCyrillicShortI},
        TextCase{"HexInCp1250", "{\\rtf1\\ansi\\ansicpg1250 \\'b9}", QString(QChar(0x0105))},
        TextCase{"DoubleByteCodePage", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", QString(QChar(0x3042))},
        TextCase{"UnicodeSkipsOneByDefault", "{\\rtf1 \\u1044?x}", QString(QChar(0x0414)) + "x"},
        TextCase{"UnicodeSkipsHexFallback", "{\\rtf1 \\u8364\\'80x}", QString(QChar(0x20AC)) + "x"},
        TextCase{"UnicodeSkipCountZero", "{\\rtf1\\uc0 \\u1044 x}", QString(QChar(0x0414)) + "x"},
        TextCase{"UnicodeSkipCountTwo", "{\\rtf1\\uc2 \\u1044\\'d4\\'c4x}", QString(QChar(0x0414)) + "x"},
        TextCase{"UnicodeSkipEndsAtGroup", "{\\rtf1\\uc3 {\\u1044}x}", QString(QChar(0x0414)) + "x"},
        TextCase{"UnicodeNegative", "{\\rtf1 \\u-4064?}", QString(QChar(0xF020))},
        TextCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUcs4(U"\U0001F600")},
        TextCase{"UnicodeWithAnsiAlternate", "{\\rtf1 {\\upr{x}{\\*\\ud{\\u1044?}}}}", QString(QChar(0x0414))},
        TextCase{"TablesAndInfoSkipped",
                 "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                 "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}Body}",
                 "Body"},
        TextCase{"IgnorableDestinationSkipped", "{\\rtf1 a{\\*\\shppict{\\pict x}}{\\*\\unknown text}b}", "ab"},
        TextCase{"PictureSkipped", "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a}b}", "ab"},
        TextCase{"BinaryDataSkipped", "{\\rtf1 a{\\pict\\bin4 {}\\x}b}", "ab"},
        TextCase{"FieldShowsResult", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        TextCase{"HiddenTextLeftOut", "{\\rtf1 a{\\v secret}b}", "ab"},
        TextCase{"TableCellsAsTabs", "{\\rtf1\\trowd a\\cell b\\cell\\row c}", "a\tb\nc"},
        TextCase{"UnknownWordsIgnored", "{\\rtf1\\frobnicate42 a\\zzz b}", "ab"},
        TextCase{"TextAfterOuterGroupIgnored", "{\\rtf1 a}trailing", "a"},
        TextCase{"LeadingBlanksAndBom", "\xEF\xBB\xBF  \r\n{\\rtf1 a}", "a"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    QByteArray rtf;
    // FormatOf takes the first run containing this text, so it must not occur in an earlier run of
    // the case. That is why several cases use a capital letter.
    QString run;
    // Checks the format itself, as the cases look at different properties.
    std::function<void(const QTextCharFormat&)> check;
};

class RtfCharFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(RtfCharFormat, SetsTheRunFormat)
{
    QTextDocument doc;
    RtfReader reader;
    reader.Read(GetParam().rtf, &doc);
    GetParam().check(FormatOf(doc, GetParam().run));
}

// The first colour entry is empty and stands for the automatic colour, so red is number 1 and
// green is number 2.
const QByteArray kTables =
    "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fmodern Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";

// \fs counts half points: 24 is 12 points or 16 pixels, and 22 is 14.67 pixels, rounded to 15. An
// absurd size is held at 2184 pixels, which is 3276 half points. Colour 0 and a number beyond the
// table both leave the brush unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfCharFormat,
    testing::Values(
        FormatCase{"Bold", "{\\rtf1 a\\b B\\b0 c}", "B",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.fontWeight(), QFont::Bold); }},
        FormatCase{"BoldOffIsExplicit", "{\\rtf1 \\b a\\b0 C}", "C",
                   [](const QTextCharFormat& f) {
                       // \b0 must store a normal weight. If it just removed the property, a bold
                       // default font would show through.
                       EXPECT_TRUE(f.hasProperty(QTextFormat::FontWeight));
                       EXPECT_EQ(f.fontWeight(), QFont::Normal);
                   }},
        FormatCase{"Italic", "{\\rtf1 \\i I}", "I", [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontItalic()); }},
        FormatCase{"Underline", "{\\rtf1 \\ul U\\ulnone n}", "U",
                   [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontUnderline()); }},
        FormatCase{"UnderlineNone", "{\\rtf1 \\ul U\\ulnone N}", "N",
                   [](const QTextCharFormat& f) { EXPECT_FALSE(f.fontUnderline()); }},
        FormatCase{"DoubleUnderlineIsUnderline", "{\\rtf1 \\uldb D}", "D",
                   [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontUnderline()); }},
        FormatCase{"Strike", "{\\rtf1 \\strike S}", "S",
                   [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontStrikeOut()); }},
        FormatCase{
            "Superscript", "{\\rtf1 m{\\super 2}}", "2",
            [](const QTextCharFormat& f) { EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSuperScript); }},
        FormatCase{"SubscriptEndsWithNoSuperSub", "{\\rtf1 \\sub x\\nosupersub N}", "N",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignNormal); }},
        FormatCase{"GroupRestoresFormat", "{\\rtf1 {\\b x} Y}", "Y",
                   [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::FontWeight)); }},
        FormatCase{"PlainResets", "{\\rtf1 \\b\\i\\fs40 x\\plain P}", "P",
                   [](const QTextCharFormat& f) {
                       // \plain removes the properties, where \b0 stores an explicit value, so the
                       // defaults of the caller apply again.
                       EXPECT_FALSE(f.hasProperty(QTextFormat::FontWeight));
                       EXPECT_FALSE(f.hasProperty(QTextFormat::FontItalic));
                       EXPECT_FALSE(f.hasProperty(QTextFormat::FontPixelSize));
                   }},
        FormatCase{"SizeInPixelsAt96", "{\\rtf1 \\fs24 twelve}", "twelve",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.intProperty(QTextFormat::FontPixelSize), 16); }},
        FormatCase{"SizeRoundsToPixels", "{\\rtf1 \\fs22 x}", "x",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.intProperty(QTextFormat::FontPixelSize), 15); }},
        FormatCase{"NoSizeLeavesDefault", "{\\rtf1 x}", "x",
                   [](const QTextCharFormat& f) {
                       // With nothing set in the source, size and family must stay open for the
                       // element font.
                       EXPECT_FALSE(f.hasProperty(QTextFormat::FontPixelSize));
                       EXPECT_FALSE(f.hasProperty(QTextFormat::FontFamilies));
                   }},
        FormatCase{"HugeSizeClamped", "{\\rtf1 \\fs999999999999 x}", "x",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.intProperty(QTextFormat::FontPixelSize), 2184); }},
        FormatCase{"FontFromTable", "{\\rtf1" + kTables + "\\f1 serif}", "serif",
                   [](const QTextCharFormat& f) {
                       EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Times New Roman"});
                       EXPECT_EQ(f.intProperty(RtfReader::FontFamilyHintProperty), int(QFont::Serif));
                   }},
        FormatCase{"ModernFontIsFixedPitch", "{\\rtf1" + kTables + "\\f2 mono}", "mono",
                   [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontFixedPitch()); }},
        FormatCase{"DefaultFontFromDeff", "{\\rtf1\\deff1" + kTables + " deff}", "deff",
                   [](const QTextCharFormat& f) {
                       // \deff1 stands before the font table, so the number has to be kept until
                       // the table has been read.
                       EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Times New Roman"});
                   }},
        FormatCase{
            "OldStyleFontTable", "{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern Courier;}\\f1 old}", "old",
            [](const QTextCharFormat& f) { EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Courier"}); }},
        FormatCase{"ForeColor", "{\\rtf1" + kTables + "\\cf1 red}", "red",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0)); }},
        FormatCase{"AutoColorLeavesDefault", "{\\rtf1" + kTables + "\\cf0 auto}", "auto",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.foreground().style(), Qt::NoBrush); }},
        FormatCase{"ColorOutOfTable", "{\\rtf1" + kTables + "\\cf99 none}", "none",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.foreground().style(), Qt::NoBrush); }},
        FormatCase{"BackColor", "{\\rtf1" + kTables + "\\cb2 back}", "back",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.background().color(), QColor(0, 128, 0)); }},
        FormatCase{"Highlight", "{\\rtf1" + kTables + "\\highlight1 mark}", "mark",
                   [](const QTextCharFormat& f) { EXPECT_EQ(f.background().color(), QColor(255, 0, 0)); }}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(RtfReader, PixelSizesFollowTheResolution)
{
    QTextDocument doc;
    // At 192 dpi everything doubles: 12 points are 32 pixels, 1440 twips are 192, and a first line
    // indent of -720 is -96.
    RtfReader(192).Read("{\\rtf1 \\fs24 x\\par\\li1440\\fi-720 y}", &doc);
    EXPECT_EQ(doc.begin().charFormat().intProperty(QTextFormat::FontPixelSize), 32);
    EXPECT_DOUBLE_EQ(doc.lastBlock().blockFormat().leftMargin(), 192.0);
    EXPECT_DOUBLE_EQ(doc.lastBlock().blockFormat().textIndent(), -96.0);
}

TEST(RtfReader, ParagraphFormats)
{
    QTextDocument doc;
    RtfReader().Read("{\\rtf1\\pard\\qc centre\\par\\qr right\\par\\qj just\\par\\pard left"
                     "\\par\\li720\\ri1440\\fi360\\sb240\\sa120 indented\\par"
                     "{\\pard\\qc scoped\\par}after}",
                     &doc);
    // Blocks are fetched by number below, and a missing one would give an empty format and
    // misleading failures.
    ASSERT_EQ(doc.blockCount(), 7);
    auto block = [&](int i) { return doc.findBlockByNumber(i).blockFormat(); };
    EXPECT_EQ(block(0).alignment(), Qt::AlignHCenter);
    EXPECT_EQ(block(1).alignment(), Qt::AlignRight);
    EXPECT_EQ(block(2).alignment(), Qt::AlignJustify);
    EXPECT_FALSE(block(3).hasProperty(QTextFormat::BlockAlignment)) << "\\pard leaves the default";
    // 720 twips are half an inch, which is 48 pixels. In the same way 1440 gives 96, 360 gives 24,
    // 240 gives 16 and 120 gives 8.
    EXPECT_DOUBLE_EQ(block(4).leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(block(4).rightMargin(), 96.0);
    EXPECT_DOUBLE_EQ(block(4).textIndent(), 24.0);
    EXPECT_DOUBLE_EQ(block(4).topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(block(4).bottomMargin(), 8.0);
    // The \par lies inside the group, so the paragraph takes the alignment valid there, before the
    // group ends and restores the outer state.
    EXPECT_EQ(block(5).alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(block(6).leftMargin(), 48.0) << "paragraph state comes back after the group";
    EXPECT_FALSE(block(6).hasProperty(QTextFormat::BlockAlignment));
}

TEST(RtfReader, LineSpacing)
{
    struct Case {
        QByteArray rtf;
        int type;
        double height;
    };
    // A value with \slmult1 is relative to 240, so 360 is 150 percent. Without it a positive value
    // is a minimum, 300 twips being 20 pixels, and a negative one is exact, -600 being 40 pixels.
    // \pard returns to single spacing.
    for (const Case& c :
         {Case{"\\sl360\\slmult1", QTextBlockFormat::ProportionalHeight, 150},
          Case{"\\sl300", QTextBlockFormat::MinimumHeight, 20}, Case{"\\sl-600", QTextBlockFormat::FixedHeight, 40},
          Case{"\\sl360\\slmult1\\pard", QTextBlockFormat::SingleHeight, 0}}) {
        QTextDocument doc;
        RtfReader().Read("{\\rtf1" + c.rtf + " x}", &doc);
        QTextBlockFormat f = doc.begin().blockFormat();
        EXPECT_EQ(f.lineHeightType(), c.type) << c.rtf.toStdString();
        EXPECT_DOUBLE_EQ(f.lineHeight(), c.height) << c.rtf.toStdString();
    }
}

TEST(RtfReader, TabStopsAreMeasuredFromTheFirstLineStart)
{
    QTextDocument doc;
    RtfReader().Read("{\\rtf1\\li720\\tx1440\\tqr\\tx2880 a\\tab b\\tab c\\par"
                     "\\pard\\li720\\fi-360 1.\\tab item}",
                     &doc);
    QList<QTextOption::Tab> tabs = doc.begin().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    // RTF measures tab stops from the margin, but here they count from the start of the first
    // line: 96 minus the indent of 48 leaves 48, and 192 minus 48 leaves 144.
    EXPECT_DOUBLE_EQ(tabs[0].position, 48.0);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(tabs[1].position, 144.0);
    // \tqr applies to the next \tx alone, so the first stop remains a left one.
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    QList<QTextOption::Tab> hanging = doc.lastBlock().blockFormat().tabPositions();
    ASSERT_EQ(hanging.size(), 1) << "a hanging indent stops the first tab at the indent";
    // The indent is at 48 pixels and the first line starts 24 to the left of it, so the implied
    // stop lies 24 pixels from that start.
    EXPECT_DOUBLE_EQ(hanging[0].position, 24.0);
}

TEST(RtfReader, EmptyParagraphTakesTheCurrentSize)
{
    QTextDocument doc;
    RtfReader().Read("{\\rtf1 a\\par\\fs48\\par b}", &doc);
    ASSERT_EQ(doc.blockCount(), 3);
    // An empty paragraph has no run to carry a size, so it is kept in the block's character
    // format. \fs48 is 24 points, or 32 pixels, and gives the empty line its height.
    EXPECT_EQ(doc.findBlockByNumber(1).charFormat().intProperty(QTextFormat::FontPixelSize), 32);
}

TEST(RtfReader, NotRtfRaises)
{
    QTextDocument doc;
    doc.setPlainText("kept");
    // Covers empty data, plain text, a signature cut short and binary data. Each must be refused
    // before the document is touched, as the text check after the loop shows.
    for (const QByteArray& data :
         {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt"), QByteArray("\x89PNG\r\n", 6)}) {
        EXPECT_THROW(RtfReader().Read(data, &doc), ERichTextError) << data.toStdString();
    }
    EXPECT_EQ(doc.toPlainText(), "kept");
    EXPECT_FALSE(RtfReader::IsRtf("rtf"));
    // Leading blanks are allowed, but the brace and the control word must follow.
    EXPECT_TRUE(RtfReader::IsRtf(" {\\rtf1}"));
}

struct DamagedCase {
    const char* name;
    QByteArray rtf;
    // Only the beginning is compared, since some cases produce very long texts or leave the fate
    // of the rest open.
    QString startsWith;
    // True when the input ends before the outermost group is closed. Malformed content inside a
    // closed group does not count.
    bool truncated;
};

class RtfDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(RtfDamaged, KeepsWhatWasReadInBoundedTime)
{
    QElapsedTimer timer;
    timer.start();
    bool truncated = false;
    QString text = ReadText(GetParam().rtf, &truncated);
    // A generous limit that catches work growing far faster than the input, and is not a measure
    // of speed.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(text.startsWith(GetParam().startsWith)) << text.left(40).toStdString();
    EXPECT_EQ(truncated, GetParam().truncated);
}

QByteArray Repeated(const QByteArray& part, int n)
{
    return part.repeated(n);
}

// A bad hex escape loses just its \' and the letters stay as text. The brace matching the first
// one ends the document, so further closing braces do no harm. A \bin length beyond the data uses
// up the rest and counts as truncated. Numbers too large for an integer must not overflow, and
// deep nesting must not exhaust the stack. The long repetitions of tab stops, colours and format
// runs show that the time stays bounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfDamaged,
    testing::Values(DamagedCase{"Truncated", "{\\rtf1 Hello {\\b wor", "Hello wor", true},
                    DamagedCase{"TruncatedInWord", "{\\rtf1 Hello\\par\\b", "Hello", true},
                    DamagedCase{"TruncatedHex", "{\\rtf1 ab\\'e", "ab", true},
                    DamagedCase{"TruncatedBackslash", "{\\rtf1 ab\\", "ab", true},
                    DamagedCase{"BadHexDropped", "{\\rtf1 a\\'zzb}", "azzb", false},
                    DamagedCase{"ExtraClosingBraces", "{\\rtf1 a}}}}b", "a", false},
                    DamagedCase{"DeepNesting",
                                "{\\rtf1 x" + Repeated("{", 200000) + "deep" + Repeated("}", 200000) + "y}", "x",
                                false},
                    DamagedCase{"DeepNestingUnclosed", "{\\rtf1 x" + Repeated("{\\b ", 100000) + "deep", "x", true},
                    DamagedCase{"HugeNumbers",
                                "{\\rtf1\\li99999999999999999999\\fi-99999999999999999999"
                                "\\tx99999999999\\uc99999999999\\ansicpg-5 ok\\u99999999999 z}",
                                "ok", false},
                    DamagedCase{"HugeBinaryLength", "{\\rtf1 a\\bin99999999999 xyz}", "a", true},
                    DamagedCase{"ManyTabStops", "{\\rtf1" + Repeated("\\tx100", 100000) + " t}", "t", false},
                    DamagedCase{"ManyColors", "{\\rtf1{\\colortbl" + Repeated("\\red1;", 100000) + "}c}", "c", false},
                    DamagedCase{"LongWord", "{\\rtf1\\" + Repeated("a", 100000) + " w}", "w", false},
                    DamagedCase{"ManyFormatRuns", "{\\rtf1" + Repeated("\\b a\\b0 b", 20000) + "}", "abab", false}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });
}   // namespace

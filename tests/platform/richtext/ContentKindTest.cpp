/*
 * Checks how a rich text source is classified by its content and how its bytes become text. One
 * parameterised test hands each sample to DetectRichTextContent, where RTF and HTML count only at
 * the start of the data, after blanks or a byte order mark. A second test covers
 * DecodeRichTextSource, which tries marks and UTF-8 before it falls back to a code page.
 */
#include "platform/richtext/ContentKind.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {
struct KindCase {
    const char* name;
    // Samples with NUL bytes are built with an explicit length, because a plain literal would end
    // at the first NUL.
    QByteArray data;
    TRichTextContent kind;
};

class ContentKind : public testing::TestWithParam<KindCase> {};

TEST_P(ContentKind, IsDetectedByContent)
{
    EXPECT_EQ(DetectRichTextContent(GetParam().data), GetParam().kind);
}

// NUL bytes alone do not make a source binary: they are accepted in \bin data and in UTF-16 text
// with a mark. The last argument names each case, and gtest allows just letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentKind,
    testing::Values(KindCase{"Rtf", "{\\rtf1\\ansi x}", rcRtf},
                    KindCase{"RtfAfterBomAndBlanks", "\xEF\xBB\xBF\r\n {\\rtf1 x}", rcRtf},
                    KindCase{"RtfWithBinaryData", QByteArray("{\\rtf1{\\pict\\bin2 \0\0}}", 22), rcRtf},
                    KindCase{"Doctype", "<!DOCTYPE html><html><body>x</body></html>", rcHtml},
                    KindCase{"HtmlTagAnyCase", "  <HTML><p>x</p></HTML>", rcHtml},
                    KindCase{"LeadingParagraphTag", "<p align=center>x</p>", rcHtml},
                    KindCase{"LeadingBoldTag", "<b>bold</b> text", rcHtml},
                    KindCase{"XhtmlWithDeclaration", "<?xml version=\"1.0\"?>\n<html xmlns=\"x\"><p>x</p></html>",
                             rcHtml},
                    KindCase{"OtherXmlIsText", "<?xml version=\"1.0\"?><note>x</note>", rcPlainText},
                    KindCase{"UnknownTagIsText", "<name> is not a tag we know", rcPlainText},
                    KindCase{"LessThanInText", "a < b and b > c", rcPlainText},
                    KindCase{"RtfLaterInTextIsText", "see {\\rtf1 x}", rcPlainText}, KindCase{"Empty", "", rcPlainText},
                    KindCase{"Utf16WithBom", QByteArray("\xFF\xFEh\0i\0", 6), rcPlainText},
                    KindCase{"Utf16Html", QByteArray("\xFF\xFE<\0p\0>\0x\0", 10), rcHtml},
                    KindCase{"NulBytesAreBinary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), rcBinary}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(ContentKind, TextIsUtf8WhenValidElseWindows1252)
{
    EXPECT_EQ(DecodeRichTextSource("caf\xC3\xA9"), QString("caf") + QChar(0xE9));
    // E9 followed by a blank is not valid UTF-8, so the whole source is read as Windows-1252,
    // where 80 is the euro sign.
    EXPECT_EQ(DecodeRichTextSource("caf\xE9 \x80"), QString("caf") + QChar(0xE9) + " " + QChar(0x20AC));
    // The second argument replaces 1252 as the fallback code page.
    EXPECT_EQ(DecodeRichTextSource("\xE9", 1251), QString(QChar(0x0439)));
    EXPECT_EQ(DecodeRichTextSource("\xEF\xBB\xBFx"), "x");
    // FE FF marks big-endian UTF-16, so the two bytes after it form one character.
    EXPECT_EQ(DecodeRichTextSource(QByteArray("\xFE\xFF\0x", 4)), "x");
}
}   // namespace

// The code-page service: exact single-byte tables both ways, charsets to code pages, and the
// charset chosen for text a font's code page lacks.

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

using namespace Bxr;

TEST(CodePage, ConvertsBothWays)
{
    struct Case {
        int codePage;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {1252, QStringLiteral("Café €‚ž"), QByteArray("Caf\xE9 \x80\x82\x9E")},
        // The unassigned bytes stay the C1 controls of the same value: nothing is lost.
        {1252, QString(QChar(0x81)) + QChar(0x9D), QByteArray("\x81\x9D")},
        {1250, QStringLiteral("Zażółć"), QByteArray("Za\xBF\xF3\xB3\xE6")},
        {1251, QStringLiteral("Итог ё№"), QByteArray("\xC8\xF2\xEE\xE3 \xB8\xB9")},
        {1253, QStringLiteral("Ζεύς"), QByteArray("\xC6\xE5\xFD\xF2")},
        {437, QStringLiteral("░é"), QByteArray("\xB0\x82")},
        {932, QStringLiteral("日本"), QByteArray("\x93\xFA\x96\x7B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(EncodeCodePage(c.text, c.codePage), c.bytes);
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text);
        EXPECT_TRUE(CodePageCovers(c.codePage, c.text));
    }
    EXPECT_EQ(EncodeCodePage(QStringLiteral("Zaż日"), 1252), QByteArray("Za??"));
    EXPECT_FALSE(CodePageCovers(1251, QStringLiteral("ż")));
    // An unknown code page reads as Windows-1252.
    EXPECT_EQ(DecodeCodePage(QByteArray("\x80"), 4711), QStringLiteral("€"));
}

TEST(CodePage, CharsetsNameTheirCodePages)
{
    EXPECT_EQ(AnsiCodePageOfCharset(0), 1252);
    EXPECT_EQ(AnsiCodePageOfCharset(1), 1252);
    EXPECT_EQ(AnsiCodePageOfCharset(238), 1250);
    EXPECT_EQ(AnsiCodePageOfCharset(204), 1251);
    EXPECT_EQ(CodePageOfCharset(2), 0);
    EXPECT_EQ(DecodeCharsetText(QByteArray("\xCF"), 204), QStringLiteral("П"));

    EXPECT_EQ(CharsetCovering(QStringLiteral("Café")), 0);
    EXPECT_EQ(CharsetCovering(QStringLiteral("Zażółć")), 238);
    EXPECT_EQ(CharsetCovering(QStringLiteral("Привет")), 204);
    EXPECT_EQ(CharsetCovering(QStringLiteral("Ζεύς")), 161);
    EXPECT_EQ(CharsetCovering(QStringLiteral("Привет Ζεύς")), -1);
}

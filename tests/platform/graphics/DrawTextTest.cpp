// Formatted text layout: what DrawText draws where, and what it returns.

#include "RecordedText.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Records DrawText calls into a metafile and reads the text records back, so the tests can check
// which lines were drawn, where, and with which options. Lay sets a fixed font, runs one call and
// gathers the result here: the returned height, the rectangle as DrawText left it, and the
// records. Width measures with the same font, so expected positions are computed from real text
// widths and do not depend on the fonts installed. Tests that do not compare with fixed pixels
// therefore hold on different machines.
struct Laid {
    int height = 0;
    TRect rect;
    QList<RecordedText> texts;
    QList<quint32> types;
    int lineHeight = 0;
    int avgChar = 0;
};

// Takes the rectangle by value because DrawText may change it. The lambda works on this copy,
// which is stored once recording is over, so out.rect shows the change while the caller's
// rectangle stays as it was.
Laid Lay(const QString& text, TRect r, unsigned flags)
{
    Laid out;
    TMetafile mf;
    Record(mf, [&](TCanvas& c) {
        c.Font()->SetName(QStringLiteral("Arial"));
        c.Font()->SetSize(10);
        c.Brush()->SetStyle(bsClear);
        out.lineHeight = c.TextHeight(QStringLiteral("Wg"));
        out.height = c.DrawText(text, r, flags);
    });
    out.rect = r;
    out.texts = TextsOf(mf);
    out.types = TypesOf(mf);
    return out;
}

// Gives one entry per text record in drawing order. A blank line leaves no record, so the list can
// be shorter than the number of lines laid out.
QStringList Lines(const Laid& l)
{
    QStringList s;
    for (const RecordedText& t : l.texts) s.append(t.text);
    return s;
}

// The font must stay the same as in Lay, or the widths the tests expect would not match what is
// drawn.
int Width(const QString& s)
{
    TMetafile mf;
    int w = 0;
    Record(mf, [&](TCanvas& c) {
        c.Font()->SetName(QStringLiteral("Arial"));
        c.Font()->SetSize(10);
        w = c.TextWidth(s);
    });
    return w;
}

}   // namespace

TEST(CanvasDrawText, BreaksLinesAtBlanksAndExplicitBreaks)
{
    // Two pixels to spare let "alpha beta" fit on a line but leave no room for another word.
    const int wide = Width(QStringLiteral("alpha beta")) + 2;
    struct Case {
        QString text;
        unsigned flags;
        QStringList lines;
    };
    // Three blanks make "alpha   beta" too wide, so it breaks there and the blanks at the break
    // are not drawn. A "\r\n" pair is one break, while a lone "\r" or "\n" is one too. Without
    // DT_WORDBREAK only those breaks count, and DT_SINGLELINE drops their characters, which joins
    // "one" and "two".
    const Case cases[] = {
        {QStringLiteral("alpha beta gamma"), DT_WORDBREAK, {QStringLiteral("alpha beta"), QStringLiteral("gamma")}},
        {QStringLiteral("alpha   beta gamma"),
         DT_WORDBREAK,
         {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}},
        {QStringLiteral("extraordinarily x"), DT_WORDBREAK, {QStringLiteral("extraordinarily"), QStringLiteral("x")}},
        {QStringLiteral("one\r\ntwo\nthree\rfour"),
         0,
         {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")}},
        {QStringLiteral("alpha beta gamma"), 0, {QStringLiteral("alpha beta gamma")}},
        {QStringLiteral("one\r\ntwo"), DT_SINGLELINE, {QStringLiteral("onetwo")}},
    };
    for (const Case& c : cases) {
        Laid l = Lay(c.text, TRect(10, 20, 10 + wide, 400), c.flags);
        EXPECT_EQ(Lines(l), c.lines) << c.text.toStdString();
        EXPECT_EQ(l.height, l.lineHeight * c.lines.size()) << c.text.toStdString();
        for (int i = 0; i < l.texts.size(); ++i) {
            // Each line starts at the left edge, one line height below the one before: the second
            // is at y = 20 + lineHeight.
            EXPECT_EQ(l.texts[i].at, QPoint(10, 20 + i * l.lineHeight)) << c.text.toStdString();
        }
    }
}

TEST(CanvasDrawText, EmptyLinesCountButEmptyTextIsNothing)
{
    Laid l = Lay(QStringLiteral("a\r\n\r\nb"), TRect(0, 0, 200, 200), 0);
    EXPECT_EQ(Lines(l), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // The middle line is empty and has no record, yet it takes up its height, so "b" is the second
    // record but sits two lines down.
    EXPECT_EQ(l.height, 3 * l.lineHeight);
    EXPECT_EQ(l.texts[1].at.y(), 2 * l.lineHeight);

    Laid empty = Lay(QString(), TRect(5, 5, 100, 100), DT_CALCRECT);
    EXPECT_EQ(empty.height, 0);
    // With nothing to measure, the rectangle shrinks to its top left corner.
    EXPECT_EQ(empty.rect, TRect(5, 5, 5, 5));
}

TEST(CanvasDrawText, PrefixUnderlinesUnlessNoPrefix)
{
    Laid l = Lay(QStringLiteral("&File && more"), TRect(0, 0, 300, 100), 0);
    ASSERT_EQ(Lines(l), QStringList({QStringLiteral("File & more")}));
    // The underline is a filled bar below the F, as wide as the F.
    int bars = int(std::count(l.types.begin(), l.types.end(), quint32(EMR_RECTANGLE)));
    // One bar for the whole text also shows that "&&" gives a plain ampersand and underlines
    // nothing.
    EXPECT_EQ(bars, 1);

    Laid raw = Lay(QStringLiteral("&File && more"), TRect(0, 0, 300, 100), DT_NOPREFIX);
    EXPECT_EQ(Lines(raw), QStringList({QStringLiteral("&File && more")}));
    EXPECT_EQ(std::count(raw.types.begin(), raw.types.end(), quint32(EMR_RECTANGLE)), 0);
}

TEST(CanvasDrawText, CalcRectMeasuresWithoutDrawing)
{
    const int wide = Width(QStringLiteral("alpha beta")) + 2;
    // The rectangle is only 5 pixels high at the start. Measuring makes it two lines high and
    // pulls the right edge in to the longest line, which takes away the 2 spare pixels.
    Laid l = Lay(QStringLiteral("alpha beta gamma"), TRect(10, 20, 10 + wide, 25), DT_WORDBREAK | DT_CALCRECT);
    EXPECT_TRUE(l.texts.isEmpty());
    EXPECT_EQ(l.height, 2 * l.lineHeight);
    EXPECT_EQ(l.rect, TRect(10, 20, 10 + Width(QStringLiteral("alpha beta")), 20 + 2 * l.lineHeight));

    // A word wider than the rectangle widens it.
    Laid w = Lay(QStringLiteral("extraordinarily"), TRect(0, 0, 10, 10), DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(w.rect.Right, Width(QStringLiteral("extraordinarily")));
}

TEST(CanvasDrawText, TextFitsTheWidthItMeasures)
{
    // Breaking compares whole pixels, as the text is drawn: what DT_CALCRECT measured fits.
    const char* texts[] = {"Region 12 subtotal", "alpha beta",        "Total for the year 2026",
                           "a b c d e f g",      "Sum: 1 234,50 EUR", "Grand total of all regions"};
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (int size : {8, 10, 13}) {
            for (const char* t : texts) {
                const QString text = QString::fromLatin1(t);
                TMetafile mf;
                int lines = 0, lineHeight = 0;
                Record(mf, [&](TCanvas& c) {
                    c.Font()->SetName(QString::fromLatin1(face));
                    c.Font()->SetSize(size);
                    lineHeight = c.TextHeight(text);
                    // The first call narrows r from 1000 pixels to the measured width, and the
                    // second breaks the text within that same r. Were the two to round
                    // differently, a text could come out one pixel too wide and wrap.
                    TRect r(0, 0, 1000, 0);
                    c.DrawText(text, r, DT_CALCRECT);
                    EXPECT_EQ(r.Width(), c.TextWidth(text));
                    // The returned height divided by the line height is the number of lines.
                    lines = c.DrawText(text, r, DT_WORDBREAK | DT_CALCRECT) / lineHeight;
                });
                EXPECT_EQ(lines, 1) << face << " " << size << " " << t;
            }
        }
    }
}

TEST(CanvasDrawText, AlignsEachLine)
{
    const TRect r(10, 20, 210, 120);
    const int w = Width(QStringLiteral("abc"));
    struct Case {
        unsigned flags;
        QPoint at;
        int height;
    };
    Laid probe = Lay(QStringLiteral("abc"), r, 0);
    const int lh = probe.lineHeight;
    // The rectangle is 200 wide and 100 high. With a line height of 16, for example, centring puts
    // the text 42 below the top and returns 42 + 16 = 58. At the bottom the result is the full
    // 100. DT_VCENTER without DT_SINGLELINE changes nothing.
    const Case cases[] = {
        {DT_LEFT, QPoint(10, 20), lh},
        {DT_RIGHT, QPoint(210 - w, 20), lh},
        {DT_CENTER, QPoint(10 + (200 - w) / 2, 20), lh},
        // Vertical alignment works on single lines and returns the offset to the text's bottom.
        {DT_SINGLELINE | DT_VCENTER, QPoint(10, 20 + (100 - lh) / 2), (100 - lh) / 2 + lh},
        {DT_SINGLELINE | DT_BOTTOM, QPoint(10, 120 - lh), 100},
        {DT_VCENTER, QPoint(10, 20), lh},
    };
    for (const Case& c : cases) {
        Laid l = Lay(QStringLiteral("abc"), r, c.flags);
        // Must stop the test on failure, since the next line reads the first record.
        ASSERT_EQ(l.texts.size(), 1);
        EXPECT_EQ(l.texts[0].at, c.at) << c.flags;
        EXPECT_EQ(l.height, c.height) << c.flags;
    }
}

TEST(CanvasDrawText, ClipsToTheRectangleUnlessNoClip)
{
    const TRect r(10, 20, 60, 40);
    Laid clipped = Lay(QStringLiteral("a long line of text"), r, 0);
    ASSERT_EQ(clipped.texts.size(), 1);
    EXPECT_TRUE(clipped.texts[0].options & ETO_CLIPPED);
    // The clipping rectangle travels in the text record itself.
    EXPECT_EQ(clipped.texts[0].rect, r);

    Laid free = Lay(QStringLiteral("a long line of text"), r, DT_NOCLIP);
    EXPECT_FALSE(free.texts[0].options & ETO_CLIPPED);
}

TEST(CanvasDrawText, ExpandsTabsToFixedStops)
{
    // The text after a tab starts at the same stop whatever precedes it on the line.
    auto afterTab = [](const QString& text, unsigned flags) {
        Laid l = Lay(text, TRect(0, 0, 400, 100), flags);
        const RecordedText& t = l.texts.at(0);
        // Adding the advances of all characters but the last gives the x of the last one, the "b"
        // after the tab, measured from the start of the text.
        int x = 0;
        for (int i = 0; i < t.text.size() - 1; ++i) x += t.dx[i];
        return std::make_pair(x, t.text);
    };
    auto [x1, s1] = afterTab(QStringLiteral("a\tb"), DT_EXPANDTABS);
    auto [x2, s2] = afterTab(QStringLiteral("abc\tb"), DT_EXPANDTABS);
    auto [x3, s3] = afterTab(QStringLiteral("\tb"), DT_EXPANDTABS);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(x1, x3);
    // The first stop lies beyond four letters, so "abc" has not passed it and all three texts
    // share that stop.
    EXPECT_GT(x1, Width(QStringLiteral("abcd")));
    EXPECT_EQ(s1, QStringLiteral("a b"));   // the tab itself is drawn as a blank

    auto [plain, s4] = afterTab(QStringLiteral("a\tb"), 0);
    // Without the flag the tab does not reach the stop, so "b" lies further left.
    EXPECT_LT(plain, x1);
}

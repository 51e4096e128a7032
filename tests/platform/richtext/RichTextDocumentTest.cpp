/*
 * Tests the rich text document from loading through layout to drawing. Sources are loaded as
 * bytes, and the formats are then read from the QTextDocument or the output is drawn into a
 * metafile. DrawnTexts turns that metafile back into a list of text runs with position, advances,
 * font and colour, so placement can be checked without a screen. Several tests compare
 * MeasureHeight with the height Draw returns, since callers depend on the two agreeing.
 */
#include "platform/richtext/RichTextDocument.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/richtext/RichTextError.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "RichTextTestUtil.h"

using namespace Bxr;

namespace {
// One text record of the metafile. At is its reference point, and Dx holds the advance of each
// UTF-16 unit, so their sum is the width of the run.
struct DrawnText {
    QString Text;
    TRect Bounds;
    QPoint At;
    QList<int> Dx;
    TMetafileFont Font;
    int Color = 0;
};

// The text records of what doc draws into rect, with their font and colour.
QList<DrawnText> DrawnTexts(const TRichTextDocument& doc, const TRect& rect, int* used = nullptr)
{
    TMetafile metafile;
    {
        // The inner scope destroys the canvas, and so ends the recording, before the records are
        // read.
        TMetafileCanvas canvas(&metafile);
        int h = doc.Draw(canvas, rect);
        if (used) {
            *used = h;
        }
    }
    QList<DrawnText> texts;
    // Colour is a state in a metafile: one record sets it for the texts that follow. Until the
    // first such record the text is black, which is 0.
    int color = 0;
    metafile.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& handles) {
        if (r.Type() == EMR_SETTEXTCOLOR) {
            // An EMF record starts with four bytes of type and four of size, so the colour is
            // found at offset 8.
            color = int(r.U32(8));
        } else if (r.IsText()) {
            TMetafileText t = r.Text();
            // The font is taken from the handle table at this moment, because a later record may
            // select another.
            texts.append({t.Text, t.Bounds, t.Reference, t.Dx, handles.CurrentFont(), color});
        }
        // Returning true goes on to the next record.
        return true;
    });
    return texts;
}

QStringList Strings(const QList<DrawnText>& texts)
{
    QStringList s;
    for (const DrawnText& t : texts) {
        s << t.Text;
    }
    return s;
}

// Counts the lines of the current layout, so the document must have been measured or drawn first.
// A block not yet laid out has no lines.
int LineCount(const QTextDocument& doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        n += b.layout()->lineCount();
    }
    return n;
}

class RichTextDocument : public testing::Test {
protected:
    void SetUp() override
    {
        // Arial at 10 points is 13.33 pixels at 96 dpi, rounded to 13. The pixel values expected
        // below rest on this size.
        TFont font;
        font.SetName("Arial");
        font.SetSize(10);
        doc.SetDefaultFont(&font);
    }
    TRichTextDocument doc;
};

// Long enough to wrap at widths of 100 to 300 pixels, yet short enough for a single line at 2000.
const QByteArray kLongRtf = "{\\rtf1 The quick brown fox jumps over the lazy dog and keeps running through the field "
                            "until the sun goes down behind the distant hills.}";

TEST_F(RichTextDocument, ElementFontAndAlignmentApplyWhereTheContentSetsNone)
{
    TFont font;
    font.SetName("Courier New");
    font.SetSize(10);
    font.SetColor(clBlue);
    font.SetStyle(fsItalic);
    doc.SetDefaultFont(&font);
    doc.SetAlignment(Qt::AlignHCenter);
    // The first word sets nothing and shows the element's font. The second overrides each
    // attribute, with \i0 switching off the italic that it would otherwise inherit.
    doc.LoadFromBytes("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "plain \\f0\\fs40\\cf1\\i0 styled\\par\\qr right}");
    const QTextDocument& d = doc.Document();
    QTextCharFormat plain = FormatOf(d, "plain");
    EXPECT_EQ(plain.property(TRichTextDocument::FontNameProperty).toString(), "Courier New");
    EXPECT_EQ(plain.font().pixelSize(), 13);
    EXPECT_TRUE(plain.font().italic());
    EXPECT_EQ(plain.foreground().color(), QColor(0, 0, 255));
    QTextCharFormat styled = FormatOf(d, "styled");
    EXPECT_EQ(styled.property(TRichTextDocument::FontNameProperty).toString(), "Arial");
    // \fs counts half points: 40 is 20 points, or 26.67 pixels at 96 dpi, rounded to 27.
    EXPECT_EQ(styled.font().pixelSize(), 27);
    EXPECT_FALSE(styled.font().italic());
    EXPECT_EQ(styled.foreground().color(), QColor(255, 0, 0));
    // The first paragraph has no alignment of its own and takes the one of the element, while \qr
    // in the second wins over it.
    EXPECT_EQ(d.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(d.lastBlock().blockFormat().alignment(), Qt::AlignRight);

    // Defaults set after loading apply too.
    doc.SetAlignment(Qt::AlignJustify);
    EXPECT_EQ(doc.Document().begin().blockFormat().alignment(), Qt::AlignJustify);
}

TEST_F(RichTextDocument, MissingFontOfKnownFamilyGetsTheFamilyStandIn)
{
    doc.LoadFromBytes("{\\rtf1{\\fonttbl{\\f0\\froman No Such Serif Font;}{\\f1\\fmodern No Such Mono;}}"
                      "\\f0 serif \\f1 mono}");
    // Neither font exists, so the family word in the font table decides: \froman leads to Times
    // New Roman and \fmodern to Courier New.
    EXPECT_EQ(FormatOf(doc.Document(), "serif").property(TRichTextDocument::FontNameProperty).toString(),
              "Times New Roman");
    EXPECT_EQ(FormatOf(doc.Document(), "mono").property(TRichTextDocument::FontNameProperty).toString(), "Courier New");
}

TEST_F(RichTextDocument, LoadsHtmlAndPlainText)
{
    doc.LoadFromBytes("<p>Hello <b>bold</b></p><p>next</p>");
    EXPECT_EQ(doc.Content(), rcHtml);
    EXPECT_EQ(doc.PlainText(), "Hello bold\nnext");
    EXPECT_TRUE(FormatOf(doc.Document(), "bold").font().bold());

    // The tag is not at the start, so the source is plain text and the tag stays visible. Both CR
    // LF and a lone CR end a line.
    doc.LoadFromBytes("line one\r\nline <b>two</b>\rthree");
    EXPECT_EQ(doc.Content(), rcPlainText);
    EXPECT_EQ(doc.PlainText(), "line one\nline <b>two</b>\nthree");
    EXPECT_EQ(FormatOf(doc.Document(), "one").property(TRichTextDocument::FontNameProperty).toString(), "Arial");

    // Text that is not UTF-8 is read in the code page of the element font's charset.
    TFont russian;
    // 204 is the Russian charset of Windows. The bytes below are not valid UTF-8 and are therefore
    // read in its code page, 1251.
    russian.SetCharset(204);
    doc.SetDefaultFont(&russian);
    doc.LoadFromBytes("\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_EQ(doc.PlainText(), QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"));
}

TEST_F(RichTextDocument, UnreadableSourcesRaiseAndKeepTheContent)
{
    doc.LoadFromBytes("{\\rtf1 kept}");
    EXPECT_THROW(doc.LoadFromFile("/nonexistent/file.rtf"), ERichTextError);
    // The NUL bytes make this source binary, which is refused before the loaded content is
    // replaced.
    EXPECT_THROW(doc.LoadFromBytes(QByteArray("GIF89a\0\0\0", 9)), ERichTextError);
    EXPECT_EQ(doc.PlainText(), "kept");

    QTemporaryDir dir;
    QString name = dir.filePath("t.rtf");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both groups are left open, so the text is kept but the document reports itself as truncated.
    file.write("{\\rtf1 from {\\b file");
    file.close();
    doc.LoadFromFile(name);
    EXPECT_EQ(doc.PlainText(), "from file");
    EXPECT_TRUE(doc.Truncated());
}

TEST_F(RichTextDocument, HeightGrowsWithTextAndShrinksWithWidth)
{
    doc.LoadFromBytes("{\\rtf1 one line}");
    int one = doc.MeasureHeight(400);
    EXPECT_GT(one, 10);
    EXPECT_LT(one, 25);
    doc.LoadFromBytes("{\\rtf1 one\\par two\\par three}");
    // The paragraphs have no spacing and the same font, so their heights add up exactly.
    EXPECT_EQ(doc.MeasureHeight(400), 3 * one);
    doc.LoadFromBytes("{\\rtf1 \\fs48 big}");
    EXPECT_GT(doc.MeasureHeight(400), 2 * one);
    doc.LoadFromBytes("{\\rtf1\\sl480\\slmult1 one\\par two\\par three}");
    // With \slmult1 a value of 240 means single spacing, so 480 doubles each of the three lines.
    // The tolerance allows one pixel of rounding for each line.
    EXPECT_NEAR(doc.MeasureHeight(400), 6 * one, 3) << "double spacing";

    doc.LoadFromBytes(kLongRtf);
    int narrow = doc.MeasureHeight(100);
    int wide = doc.MeasureHeight(300);
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(doc.MeasureHeight(2000), one);
    // The width of 2000 was measured in between, so this shows that a layout for one width leaves
    // nothing behind for the next.
    EXPECT_EQ(doc.MeasureHeight(100), narrow) << "measuring again gives the same";
}

TEST_F(RichTextDocument, DrawsRunsAsTextRecordsWithTheirFontsAndColours)
{
    doc.LoadFromBytes("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Hello {\\b bold} world\\par "
                      "\\cf1 Second line}");
    QList<DrawnText> texts = DrawnTexts(doc, TRect(10, 20, 400, 200));
    // Ends the test on a wrong count, because the checks below index up to the fourth run.
    ASSERT_EQ(Strings(texts), (QStringList{"Hello ", "bold", " world", "Second line"}));
    EXPECT_EQ(texts[0].Font.Weight, 400);
    EXPECT_EQ(texts[1].Font.Weight, 700);
    EXPECT_EQ(texts[0].Font.FaceName, "Arial");
    // A negative height is the character height in pixels, here the 13 of the default font.
    EXPECT_EQ(texts[0].Font.Height, -13);
    EXPECT_EQ(texts[0].Color, 0);
    // Windows colours keep red in the lowest byte, so pure red is 0x0000FF.
    EXPECT_EQ(texts[3].Color, 0x0000FF);
    EXPECT_EQ(texts[0].At.x(), 10);
    int helloWidth = 0;
    for (int d : texts[0].Dx) {
        helloWidth += d;
    }
    EXPECT_EQ(texts[1].At.x(), 10 + helloWidth) << "runs continue where the previous one ends";
    EXPECT_EQ(texts[1].At.y(), texts[0].At.y());
    EXPECT_GE(texts[0].At.y(), 20);
    EXPECT_GT(texts[3].At.y(), texts[0].At.y() + 10);
}

TEST_F(RichTextDocument, TabsAndAlignmentPlaceTheRuns)
{
    doc.LoadFromBytes("{\\rtf1\\tx1440 a\\tab b\\par\\qr right\\par\\qc centre}");
    QList<DrawnText> texts = DrawnTexts(doc, TRect(10, 0, 210, 100));
    ASSERT_EQ(Strings(texts), (QStringList{"a", "b", "right", "centre"}));
    // \tx1440 is in twips, 1440 to the inch, so the stop is 96 pixels from the left edge at 10.
    // The tab itself gives no text record.
    EXPECT_EQ(texts[1].At.x(), 10 + 96) << "the tab stop at one inch";
    // The right edge of a run is its start plus all its advances.
    auto right = [](const DrawnText& t) {
        int x = t.At.x();
        for (int d : t.Dx) {
            x += d;
        }
        return x;
    };
    EXPECT_NEAR(right(texts[2]), 210, 1);
    // For a centred run the gap on the left equals the gap on the right, apart from rounding.
    EXPECT_NEAR((texts[3].At.x() - 10) - (210 - right(texts[3])), 0, 2);
}

TEST_F(RichTextDocument, DrawingAgreesWithMeasuring)
{
    // Covers spacing that rounds differently: one and a half lines, 8 pixels before and 16 after
    // the paragraph, then an exact line height of 400 twips, which is 26.67 pixels.
    const QByteArray spaced = "{\\rtf1\\sl360\\slmult1\\sb120\\sa240 The quick brown fox jumps over the "
                              "lazy dog.\\par\\sl-400 Then it runs through the field until the sun goes down.}";
    for (const QByteArray& source : {kLongRtf, spaced}) {
        SCOPED_TRACE(source.toStdString());
        doc.LoadFromBytes(source);
        const int width = 150;
        int height = doc.MeasureHeight(width);
        TRect rect = TRect::Bounds(5, 30, width, height);
        int used = 0;
        QList<DrawnText> texts = DrawnTexts(doc, rect, &used);
        EXPECT_EQ(used, height);
        // Each source uses one character format throughout, so a line is never split into several
        // runs. The line count comes from the layout that drawing has just used.
        EXPECT_EQ(texts.size(), LineCount(doc.Document())) << "one record per line of one run";
        EXPECT_GT(texts.size(), 3);
        QStringList words;
        for (const DrawnText& t : texts) {
            EXPECT_GE(t.Bounds.Left, rect.Left);
            EXPECT_LE(t.Bounds.Right, rect.Right + 1) << t.Text.toStdString();
            EXPECT_FALSE(t.Text.endsWith(' ')) << "blanks at a line break are not drawn";
            words << t.Text;
        }
        // The blank at each line break is dropped, so joining the pieces with blanks must give
        // back the whole text. A lost or repeated word would show here.
        EXPECT_EQ(words.join(' '), doc.PlainText().replace('\n', ' '));
    }
}

TEST_F(RichTextDocument, OnlyLinesThatFitAreDrawn)
{
    doc.LoadFromBytes("{\\rtf1 one\\par two\\par three\\par four}");
    int lineHeight = doc.MeasureHeight(300) / 4;
    // Two and a half lines high, so the third line would be cut and is left out. The height used
    // counts the two drawn lines and not the empty rest.
    TRect rect = TRect::Bounds(0, 100, 300, 2 * lineHeight + lineHeight / 2);
    int used = 0;
    QList<DrawnText> texts = DrawnTexts(doc, rect, &used);
    EXPECT_EQ(Strings(texts), (QStringList{"one", "two"}));
    EXPECT_EQ(used, 2 * lineHeight);
    EXPECT_TRUE(DrawnTexts(doc, TRect::Bounds(0, 0, 300, lineHeight / 2)).isEmpty());
}

TEST_F(RichTextDocument, ScriptRunsAreSmallerAndShifted)
{
    // The same content as RTF and as HTML must give the same runs. Each change between normal and
    // script text starts a new record.
    for (const QByteArray& source :
         {QByteArray("{\\rtf1 m{\\super 2} H{\\sub 2}O}"), QByteArray("<p>m<sup>2</sup> H<sub>2</sub>O</p>")}) {
        doc.LoadFromBytes(source);
        QList<DrawnText> texts = DrawnTexts(doc, TRect(0, 0, 400, 100));
        ASSERT_EQ(Strings(texts), (QStringList{"m", "2", " H", "2", "O"})) << source.toStdString();
        // Script text is about two thirds of the normal size: 13 pixels become 9.
        EXPECT_EQ(texts[1].Font.Height, -9);
        EXPECT_EQ(texts[3].Font.Height, -9);
        // Same small font: the tops differ by the raise plus the drop (4 + 2 pixels at 13).
        EXPECT_EQ(texts[3].At.y() - texts[1].At.y(), 6);
        EXPECT_LE(texts[1].At.y(), texts[0].At.y());
    }
}

TEST_F(RichTextDocument, SurrogatePairsAndSoftHyphensDrawAsText)
{
    doc.LoadFromBytes("{\\rtf1 a\\u-10179?\\u-8704?b hy\\-phen}");
    QList<DrawnText> texts = DrawnTexts(doc, TRect(0, 0, 400, 100));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].Text, QString("a") + QString::fromUcs4(U"\U0001F600") + "b hyphen");
    // There must be one advance for each UTF-16 unit, so the pair needs two entries.
    ASSERT_EQ(texts[0].Dx.size(), texts[0].Text.size());
    EXPECT_GT(texts[0].Dx[1], 0);
    EXPECT_EQ(texts[0].Dx[2], 0) << "the second half of a pair does not advance";
}
}   // namespace

// DrawText layouts pinned on a table of texts, widths and flags: the line breaks, positions,
// advances and returned sizes must not move when the layout code is reworked.

#include "RecordedText.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// The expected strings are in the format Digest builds. A width relative to the text tests the
// edge of fitting in either font: "Region 12 subtotal" is 108 pixels wide in Arial, so 0 keeps it
// on one line and -1, or 107, breaks it.
struct Pin {
    const char* text;
    int width;   // > 0 a width in pixels; <= 0 the text's own width plus this
    unsigned flags;
    const char* arial;   // laid out in Arial 10
    const char* times;   // in Times New Roman 12 bold
};

// Height, the DT_CALCRECT rectangle, then each drawn line: origin, text, advance sum and a
// position-weighted advance checksum.
QString Digest(TCanvas& c, const QString& text, int width, unsigned flags)
{
    // The rectangle starts with no height, so the height in the digest can only come from
    // DT_CALCRECT. Its origin is away from zero, so a layout that ignored the origin would show.
    TRect calc(10, 20, 10 + width, 20);
    const int h = c.DrawText(text, calc, flags | DT_CALCRECT);
    QString out = QStringLiteral("h%1 r%2,%3").arg(h).arg(calc.Width()).arg(calc.Height());
    TMetafile mf;
    Record(mf, [&](TCanvas& rc) {
        // The recording canvas has a font of its own, so the caller's font must be copied or the
        // drawn lines would not match the measured ones.
        rc.SetFont(c.Font());
        rc.Brush()->SetStyle(bsClear);
        // 200 pixels leave room for the tallest pin, 102 pixels, so the bottom edge plays no part.
        TRect r(10, 20, 10 + width, 220);
        // Drawing returns its own height. The pins expect it to equal the measured one, so
        // measuring and drawing have to break lines alike.
        out += QStringLiteral(" d%1").arg(rc.DrawText(text, r, flags));
    });
    for (const RecordedText& t : TextsOf(mf)) {
        long sum = 0, weighted = 0;
        for (int i = 0; i < t.dx.size(); ++i) {
            sum += t.dx[i];
            // The weight is the position counted from 1, so a pixel moved between characters shows
            // although the sum is unchanged: advances 7, 4, 7 give 18/36, but 8, 3, 7 give 18/35.
            weighted += long(t.dx[i]) * (i + 1);
        }
        // The origin carries the alignment. Flush right in 200 pixels, a line of 108 starts at 10
        // + 200 - 108 = 102; centred in 60, a line of 45 starts at 10 + 7 = 17.
        out += QStringLiteral(" |%1,%2 '%3' %4/%5").arg(t.at.x()).arg(t.at.y()).arg(t.text).arg(sum).arg(weighted);
    }
    return out;
}

}   // namespace

TEST(CanvasDrawText, LayoutsStayAsPinned)
{
    const unsigned wb = DT_WORDBREAK;
    // Rules these rows fix: a word wider than the rectangle is not split, and the measured width
    // grows to hold it (82 in 40). Spaces at a break are dropped, while those ending the text are
    // drawn but do not force a break (71 in 70). An empty line takes height but records no text. A
    // single & disappears and && becomes one, unless DT_NOPREFIX is set. DT_SINGLELINE does not
    // stop DT_WORDBREAK from breaking.
    const Pin pins[] = {
        {"Total", 0, 0, "h15 r29,15 d15 |10,20 'Total' 29/77", "h17 r36,17 d17 |10,20 'Total' 36/94"},
        {"Total", 0, wb, "h15 r29,15 d15 |10,20 'Total' 29/77", "h17 r36,17 d17 |10,20 'Total' 36/94"},
        {"Total", -1, wb, "h15 r29,15 d15 |10,20 'Total' 29/77", "h17 r36,17 d17 |10,20 'Total' 36/94"},
        {"Region 12 subtotal", 0, wb, "h15 r108,15 d15 |10,20 'Region 12 subtotal' 108/958",
         "h17 r127,17 d17 |10,20 'Region 12 subtotal' 127/1149"},
        {"Region 12 subtotal", -1, wb, "h30 r59,30 d30 |10,20 'Region 12' 59/282 |10,35 'subtotal' 45/183",
         "h34 r68,34 d34 |10,20 'Region 12' 68/324 |10,37 'subtotal' 55/235"},
        {"Region 12 subtotal", 200, wb | DT_RIGHT, "h15 r108,15 d15 |102,20 'Region 12 subtotal' 108/958",
         "h17 r127,17 d17 |83,20 'Region 12 subtotal' 127/1149"},
        {"Region 12 subtotal", 60, wb | DT_CENTER, "h30 r59,30 d30 |10,20 'Region 12' 59/282 |17,35 'subtotal' 45/183",
         "h51 r55,51 d51 |16,20 'Region' 48/160 |32,37 '12' 16/24 |12,54 'subtotal' 55/235"},
        {"Region 12 subtotal", 60, 0, "h15 r108,15 d15 |10,20 'Region 12 subtotal' 108/958",
         "h17 r127,17 d17 |10,20 'Region 12 subtotal' 127/1149"},
        {"Region 12 subtotal", 60, wb | DT_SINGLELINE,
         "h30 r59,30 d30 |10,20 'Region 12' 59/282 |10,35 'subtotal' 45/183",
         "h51 r55,51 d51 |10,20 'Region' 48/160 |10,37 '12' 16/24 |10,54 'subtotal' 55/235"},
        {"alpha beta gamma delta epsilon zeta eta theta", 97, wb,
         "h60 r91,60 d60 |10,20 'alpha beta' 61/338 |10,35 'gamma delta' 75/406 |10,50 'epsilon zeta eta' 91/766 "
         "|10,65 'theta' 29/90",
         "h68 r88,68 d68 |10,20 'alpha beta' 72/396 |10,37 'gamma delta' 88/476 |10,54 'epsilon zeta' 79/510 |10,71 "
         "'eta theta' 59/302"},
        {"alpha  beta   gamma    delta", 50, wb,
         "h60 r43,60 d60 |10,20 'alpha' 32/101 |10,35 'beta' 25/61 |10,50 'gamma' 43/133 |10,65 'delta' 28/81",
         "h68 r51,68 d68 |10,20 'alpha' 38/119 |10,37 'beta' 29/70 |10,54 'gamma' 51/159 |10,71 'delta' 34/99"},
        {"  leading and trailing  ", 70, wb, "h30 r71,30 d30 |10,20 '  leading' 49/269 |10,35 'and trailing  ' 71/500",
         "h51 r59,51 d51 |10,20 '  leading' 58/323 |10,37 'and' 26/53 |10,54 'trailing  ' 59/316"},
        {"extraordinarily long word", 40, wb,
         "h45 r82,45 d45 |10,20 'extraordinarily' 82/627 |10,35 'long' 25/70 |10,50 'word' 28/65",
         "h51 r105,51 d51 |10,20 'extraordinarily' 105/819 |10,37 'long' 29/79 |10,54 'word' 36/85"},
        {"one\r\ntwo words here\nthree\rfour", 60, wb,
         "h75 r58,75 d75 |10,20 'one' 22/45 |10,35 'two words' 58/291 |10,50 'here' 26/64 |10,65 'three' 30/98 |10,80 "
         "'four' 22/55",
         "h102 r42,102 d102 |10,20 'one' 24/47 |10,37 'two' 25/53 |10,54 'words' 42/115 |10,71 'here' 30/72 |10,88 "
         "'three' 36/112 |10,105 'four' 29/76"},
        {"one\r\n\r\ntwo", 100, 0, "h45 r22,45 d45 |10,20 'one' 22/45 |10,50 'two' 20/43",
         "h51 r25,51 d51 |10,20 'one' 24/47 |10,54 'two' 25/53"},
        {"a\tb\tc\tlonger text", 120, wb | DT_EXPANDTABS,
         "h45 r100,45 d45 |10,20 'a b' 71/142 |10,35 'c longer' 100/322 |10,50 'text' 21/52",
         "h51 r89,51 d51 |10,20 'a b' 89/179 |10,37 'c' 7/7 |10,54 'longer text' 73/428"},
        {"a\tb", 0, 0, "h15 r18,15 d15 |10,20 'a\tb' 18/36", "h17 r21,17 d17 |10,20 'a\tb' 21/43"},
        {"&File && more words", 60, wb,
         "h45 r35,45 d45 |10,20 'File &' 33/119 |10,35 'more' 30/69 |10,50 'words' 35/100",
         "h51 r43,51 d51 |10,20 'File &' 43/159 |10,37 'more' 36/82 |10,54 'words' 42/115"},
        {"&File && more words", 60, wb | DT_NOPREFIX,
         "h45 r50,45 d45 |10,20 '&File &&' 50/228 |10,35 'more' 30/69 |10,50 'words' 35/100",
         "h68 r42,68 d68 |10,20 '&File' 39/99 |10,37 '&&' 27/41 |10,54 'more' 36/82 |10,71 'words' 42/115"},
        {"trailing &", 0, 0, "h15 r42,15 d15 |10,20 'trailing ' 42/219", "h17 r55,17 d17 |10,20 'trailing ' 55/276"},
        {"\xF0\x9F\x98\x80 smile \xF0\x9F\x98\x80 again", 50, wb,
         "h30 r49,30 d30 |10,20 '😀 smile' 47/196 |10,35 '😀 again' 49/210",
         "h68 r37,68 d68 |10,20 '😀' 17/17 |10,37 'smile' 36/102 |10,54 '😀' 17/17 |10,71 'again' 37/109"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC 12,50",
         70, wb, "h45 r55,45 d45 |10,20 'Grüße' 37/109 |10,35 'Привет €' 55/229 |10,50 '12,50' 32/96",
         "h51 r66,51 d51 |10,20 'Grüße' 44/123 |10,37 'Привет €' 66/267 |10,54 '12,50' 36/108"},
        {"x", 1, wb, "h15 r7,15 d15 |10,20 'x' 7/7", "h17 r8,17 d17 |10,20 'x' 8/8"},
        {" ", 10, wb, "h15 r4,15 d15 |10,20 ' ' 4/4", "h17 r4,17 d17 |10,20 ' ' 4/4"},
    };
    // This recording only supplies a canvas to measure with. Its own content is not looked at,
    // because Digest records into a metafile of its own.
    TMetafile mf;
    Record(mf, [&](TCanvas& c) {
        for (const char* face : {"Arial", "Times New Roman"}) {
            c.Font()->SetName(QString::fromLatin1(face));
            // The first letter of the face selects size, style and expected column, so a third
            // face would need its own column and a different test here.
            c.Font()->SetSize(face[0] == 'A' ? 10 : 12);
            // The style is set for both faces, so neither depends on what the canvas or the
            // earlier pass left behind.
            c.Font()->SetStyle(face[0] == 'A' ? TFontStyles() : TFontStyles(fsBold));
            for (const Pin& p : pins) {
                const QString text = QString::fromUtf8(p.text);
                // A relative width must be measured after the font is set, since it depends on the
                // face, size and style.
                const int width = p.width > 0 ? p.width : c.TextWidth(text) + p.width;
                EXPECT_EQ(Digest(c, text, width, p.flags), QString::fromUtf8(face[0] == 'A' ? p.arial : p.times))
                    << face << " " << p.text << " in " << width;
            }
        }
    });
}

// Underline and strike-out as drawn: by the QPainter canvas and by playing a recorded page,
// straight and turned with the escapement; and DrawText's prefix underline.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

using namespace Bxr;

namespace {

// Side of the square test image. It must leave room for the longest text, both level and running
// upwards.
constexpr int kSize = 240;

// Runs draw once on a white image, either straight through a painter canvas or by recording it and
// playing the record. The metafile and the target are both kSize square, so a recorded unit is one
// pixel and the same limits hold on both paths.
QImage Render(bool playback, const std::function<void(TCanvas&)>& draw)
{
    QImage img(kSize, kSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    if (playback) {
        TMetafile mf;
        mf.SetWidth(kSize);
        mf.SetHeight(kSize);
        {
            // The canvas is destroyed at the end of this block, before the metafile is played.
            TMetafileCanvas c(&mf);
            draw(c);
        }
        mf.Play(p, QRectF(0, 0, kSize, kSize));
    } else {
        TPainterCanvas c(&p);
        draw(c);
    }
    return img;
}

// The box of the pixels dark in a but not in b.
QRect Added(const QImage& a, const QImage& b)
{
    // Starts null, and uniting with a null rectangle gives the other one. If no pixel was added
    // the box stays null, which callers detect with isValid().
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // 128 is the middle of the grey range, so faint antialiased edges count as light.
            if (qGray(a.pixel(x, y)) < 128 && qGray(b.pixel(x, y)) >= 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Rows (or columns, for vertical) of box where at least 90% of the span is dark.
int SolidLines(const QImage& img, const QRect& box, bool vertical)
{
    int lines = 0;
    // QRect's right() and bottom() are the last pixels inside the box, hence the loop runs up to
    // and including them.
    const int from = vertical ? box.left() : box.top(), to = vertical ? box.right() : box.bottom();
    for (int v = from; v <= to; ++v) {
        int dark = 0;
        const int span = vertical ? box.height() : box.width();
        for (int u = 0; u < span; ++u) {
            const QPoint px = vertical ? QPoint(v, box.top() + u) : QPoint(box.left() + u, v);
            dark += qGray(img.pixel(px)) < 128;
        }
        // The 90% test in whole numbers: a span of 100 needs 90 dark pixels. The comparison adds
        // one or nothing.
        lines += dark * 10 >= span * 9;
    }
    return lines;
}

}   // namespace

TEST(TextDecoration, LinesUnderAndThroughTheText)
{
    // The blanks matter: a line drawn only beneath the letters would leave gaps and fail the solid
    // line check.
    const QString text = QStringLiteral("H H H");
    struct Case {
        TFontStyle style;
        int escapement;
    };
    const Case cases[] = {
        {fsUnderline, 0},
        {fsStrikeOut, 0},
        {fsUnderline, 900},
        {fsStrikeOut, 900},
    };
    for (bool playback : {false, true}) {
        for (const Case& k : cases) {
            int width = 0, ascent = 0, height = 0;
            // Makes the drawing function for one style. The style is captured by value because the
            // parameter is gone once the inner function is returned; the measurements are captured
            // by reference so that they come back out.
            auto draw = [&](TFontStyles style) {
                return [&, style](TCanvas& c) {
                    c.Brush()->SetStyle(bsClear);
                    c.Font()->SetName(QStringLiteral("Arial"));
                    c.Font()->SetSize(24);
                    c.Font()->SetStyle(style);
                    c.Font()->SetEscapement(k.escapement);
                    // Measured while drawing, so width, height and ascent are valid only after a
                    // Render call.
                    width = c.TextWidth(text);
                    height = c.TextHeight(text);
                    ascent = height * 4 / 5;   // Arial's ascent is about 0.8 of the cell
                    c.TextOut(40, 200, text);
                };
            };
            const QImage plain = Render(playback, draw({}));
            const QImage decorated = Render(playback, draw(TFontStyles(k.style)));
            // The same text with and without decoration differs just by the line, so the added
            // dark pixels are its box.
            const QRect line = Added(decorated, plain);
            const std::string what =
                (playback ? "played " : "painted ") + std::to_string(k.style) + " at " + std::to_string(k.escapement);
            ASSERT_TRUE(line.isValid()) << what;
            // Across the whole text (the blanks included), one to three pixels thick.
            const bool vertical = k.escapement == 900;
            EXPECT_GE(vertical ? line.height() : line.width(), width * 9 / 10) << what;
            EXPECT_LE(vertical ? line.width() : line.height(), 3) << what;
            EXPECT_GE(SolidLines(decorated, line, vertical), 1) << what;
            // Below the baseline or through the letters' middle; turned, the baseline runs
            // up from the origin and "below" is to its right.
            const int across = vertical ? line.center().x() - 40 : line.center().y() - 200;
            // With a height of 40 the ascent is 32: an underline must then lie between 32 and 40,
            // a strike-out between 10 and 32.
            if (k.style == fsUnderline) {
                EXPECT_GT(across, ascent) << what;
                EXPECT_LT(across, height) << what;
            } else {
                EXPECT_GT(across, ascent / 3) << what;
                EXPECT_LT(across, ascent) << what;
            }
        }
    }
}

TEST(TextDecoration, PrefixUnderlinesOneLetter)
{
    for (bool playback : {false, true}) {
        int fWidth = 0, height = 0;
        auto draw = [&](const QString& text) {
            return [&, text](TCanvas& c) {
                c.Brush()->SetStyle(bsClear);
                c.Font()->SetName(QStringLiteral("Arial"));
                c.Font()->SetSize(24);
                fWidth = c.TextWidth(QStringLiteral("F"));
                height = c.TextHeight(QStringLiteral("F"));
                TRect r(40, 40, 240, 200);
                c.DrawText(text, r, 0);
            };
        };
        const QImage plain = Render(playback, draw(QStringLiteral("File")));
        // The ampersand is not drawn; it marks the next letter. The letters stay in place, so the
        // two images differ only by the line under the F.
        const QImage marked = Render(playback, draw(QStringLiteral("&File")));
        const QRect line = Added(marked, plain);
        ASSERT_TRUE(line.isValid()) << playback;
        EXPECT_EQ(line.left(), 40) << playback;
        // The line spans the F alone, give or take a pixel of rounding.
        EXPECT_NEAR(line.width(), fWidth, 1) << playback;
        // It lies wholly below the baseline, taken as four fifths of the height, and within the
        // text cell.
        EXPECT_GT(line.top(), 40 + height * 4 / 5) << playback;
        EXPECT_LT(line.bottom(), 40 + height) << playback;
    }
}

TEST(TextClip, ClippedTextStaysInsideItsRectangleAndFittingTextIsWhole)
{
    // True as soon as one dark pixel lies outside keep.
    auto darkOutside = [](const QImage& img, const QRect& keep) {
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (!keep.contains(x, y) && qGray(img.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    for (bool playback : {false, true}) {
        // Slanted letters can reach beyond their advance widths, so italic tests the clip edges
        // harder than upright text does.
        for (bool italic : {false, true}) {
            const auto draw = [italic](const TRect& clip) {
                return [italic, clip](TCanvas& c) {
                    c.Font()->SetName(QStringLiteral("Arial"));
                    c.Font()->SetHeight(-20);
                    c.Font()->SetStyle(italic ? TFontStyles(fsItalic) : TFontStyles());
                    c.Brush()->SetStyle(bsClear);
                    c.TextRect(clip, 20, 100, QStringLiteral("Clipped text here"));
                };
            };
            // A clip that cuts the text: nothing outside it.
            const TRect narrow(20, 100, 70, 124);
            const QImage cut = Render(playback, draw(narrow));
            EXPECT_FALSE(darkOutside(cut, narrow.ToQRect())) << "playback " << playback << " italic " << italic;
            // A clip with room to spare: the same pixels as no clip at all.
            const QImage roomy = Render(playback, draw(TRect(10, 90, 230, 140)));
            // A clip as large as the image stands for no clip. Equality shows that clipping
            // neither shifts nor trims a text that fits.
            const QImage unclipped = Render(playback, draw(TRect(0, 0, kSize, kSize)));
            EXPECT_EQ(roomy, unclipped) << "playback " << playback << " italic " << italic;
        }
    }
}

// Drawing a laid-out document through a canvas: each line's runs become text records at the
// layout's own character positions.

#include "platform/richtext/RichTextDocument.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"
#include "platform/richtext/RunFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <limits>

namespace Bxr {

namespace {
constexpr double kFitTolerance = 0.5;   // a line may overrun the rectangle by rounding only

// Characters at which a run is cut into separate text records; they are not drawn, and the text
// after them starts at its own laid-out x.
bool IsSeparator(QChar c)
{
    return c == QLatin1Char('\t') || c == QChar::LineSeparator || c == QChar::ObjectReplacementCharacter ||
        c == QChar::ParagraphSeparator;
}

// Paints single lines of a laid-out document; m_font is refilled for each fragment and reused by
// its segments.
class TLinePainter {
public:
    TLinePainter(TCanvas& canvas, const TRect& rect) : m_canvas(canvas), m_rect(rect) {}

    void PaintLine(const QTextBlock& block, const QTextLine& line, const QPointF& origin)
    {
        int lineStart = line.textStart();
        int lineEnd = lineStart + line.textLength();
        QString blockText = block.text();
        // Blanks at a line break are not drawn.
        while (lineEnd > lineStart && blockText.at(lineEnd - 1).isSpace()) {
            --lineEnd;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            // Fragment positions count from the start of the document, line positions from the
            // block. A fragment at 104 of length 10 in a block at 100 covers 4 to 14; a line from
            // 0 to 8 keeps 4 to 8 of it.
            int start = std::max(fragment.position() - block.position(), lineStart);
            int end = std::min(fragment.position() - block.position() + fragment.length(), lineEnd);
            if (start >= end) {
                continue;
            }
            RunFont(fragment.charFormat(), m_font);
            int segment = start;
            // i runs up to end itself so that the last segment is painted too.
            for (int i = start; i <= end; ++i) {
                if (i == end || IsSeparator(blockText.at(i))) {
                    PaintSegment(fragment.charFormat(), line, origin, blockText, segment, i);
                    segment = i + 1;
                }
            }
        }
    }

private:
    void PaintSegment(const QTextCharFormat& format, const QTextLine& line, const QPointF& origin,
                      const QString& blockText, int start, int end)
    {
        if (start >= end) {
            return;
        }
        // Rounds positions, not widths, so errors do not add up along the line: 10.4, 15.8 and
        // 21.2 become 10, 16 and 21, with advances 6 and 5.
        auto x = [&](int pos) { return std::lround(m_rect.Left + origin.x() + line.cursorToX(pos)); };
        // Character positions as laid out; a surrogate pair advances at its first half.
        QString text;
        QList<long> xs;
        for (int i = start; i < end; ++i) {
            QChar c = blockText.at(i);
            if (c == QChar::SoftHyphen) {
                continue;
            }
            text += c;
            xs.append(x(c.isLowSurrogate() ? i + 1 : i));
        }
        if (text.isEmpty()) {
            return;
        }
        // One position more than there are characters, so the last character gets an advance as
        // well.
        xs.append(x(end));
        QList<int> dx;
        for (int i = 0; i + 1 < xs.size(); ++i) {
            dx.append(int(xs[i + 1] - xs[i]));
        }
        double top = m_rect.Top + origin.y() + line.y();
        // Filled before the text goes out, or it would cover the text.
        if (format.background().style() != Qt::NoBrush) {
            m_canvas.Brush()->SetColor(QColorToColor(format.background().color()));
            m_canvas.FillRect(
                TRect(int(xs.first()), int(std::lround(top)), int(xs.last()), int(std::lround(top + line.height()))));
        }
        m_canvas.Brush()->SetStyle(bsClear);
        m_canvas.SetFont(&m_font);
        int ascent = int(std::lround(QFontMetricsF(m_font.ToQFont()).ascent()));
        // The record is placed by its top, so the font's ascent is taken off the baseline. With
        // top 100, line ascent 15 and font ascent 12, y is 103; a shift of 4 raises it to 99.
        int y = int(std::lround(top + line.ascent())) - ascent -
            format.intProperty(TRichTextDocument::BaselineShiftProperty);
        m_canvas.ExtTextOut(int(xs.first()), y, 0, nullptr, text, dx);
    }

    TCanvas& m_canvas;
    TRect m_rect;
    TFont m_font;
};
}   // namespace

int TRichTextDocument::Draw(TCanvas& canvas, const TRect& rect) const
{
    LayOut(rect.Width());
    const QTextDocument& doc = *m_doc;
    // The painter changes the canvas's font and brush, so copies are kept to put back at the end.
    TFont savedFont;
    savedFont.Assign(canvas.Font());
    TBrush savedBrush;
    savedBrush.Assign(canvas.Brush());
    canvas.SaveDC();
    canvas.IntersectClipRect(rect);

    TLinePainter painter(canvas, rect);
    // Lines are drawn when their text fits; the height used runs to where the first line left
    // out starts (line spacing and paragraph spacing included), or is the whole document's.
    double drawnBottom = 0;
    // The maximum stands for "no line left out".
    double firstLeftOut = std::numeric_limits<double>::max();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            double top = origin.y() + line.y();
            if (top + line.height() > rect.Height() + kFitTolerance) {
                firstLeftOut = std::min(firstLeftOut, top);
                continue;
            }
            painter.PaintLine(block, line, origin);
            drawnBottom = std::max(drawnBottom, top + line.height());
        }
    }
    double used = firstLeftOut == std::numeric_limits<double>::max()
        ? doc.documentLayout()->documentSize().height()
        : std::max(drawnBottom, std::min(firstLeftOut, double(rect.Height())));
    canvas.RestoreDC();
    canvas.SetFont(&savedFont);
    canvas.SetBrush(&savedBrush);
    return int(std::ceil(used - 0.01));
}

}   // namespace Bxr

/*
 * Takes drawing calls, puts their arguments in order, drops several kinds that would paint
 * nothing, and hands the rest to the back end's Do... methods. Pen, brush and font are read when
 * such a method runs, so a caller sets them first. The pen position is kept here and sent on late,
 * when a line needs it. Text is measured through one cached font, and DrawText lays out its lines
 * with it before it draws them. Saved levels are kept on a stack here that moves in step with the
 * back end's own.
 */
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Graphic.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/TextMeasure.h"

#include <QImage>
#include <cmath>

namespace Bxr {

struct TCanvas::State {
    QPoint penPos;
};

TCanvas::TCanvas()
    : m_pen(std::make_unique<TPen>()), m_brush(std::make_unique<TBrush>()), m_font(std::make_unique<TFont>())
{}

TCanvas::~TCanvas() = default;

void TCanvas::CopyCanvasState(const TCanvas& from)
{
    m_pen->Assign(from.m_pen.get());
    m_brush->Assign(from.m_brush.get());
    m_font->Assign(from.m_font.get());
    m_penPos = from.m_penPos;
    m_penPosSynced = from.m_penPosSynced;
    m_saved = from.m_saved;
}

bool TCanvas::SameCanvasState(const TCanvas& other) const
{
    const TPen& p = *m_pen;
    const TPen& q = *other.m_pen;
    const TBrush& b = *m_brush;
    const TBrush& c = *other.m_brush;
    const TFont& f = *m_font;
    const TFont& g = *other.m_font;
    if (p.Color() != q.Color() || p.Mode() != q.Mode() || p.Style() != q.Style() || p.Width() != q.Width() ||
        b.Color() != c.Color() || b.Style() != c.Style() || f.Charset() != g.Charset() || f.Color() != g.Color() ||
        f.Height() != g.Height() || f.Name() != g.Name() || f.Pitch() != g.Pitch() || f.Style() != g.Style() ||
        f.Escapement() != g.Escapement() || f.Orientation() != g.Orientation()) {
        return false;
    }
    // The sizes are compared first because the loop below indexes both lists by the size of this
    // one.
    if (m_penPos != other.m_penPos || m_penPosSynced != other.m_penPosSynced || m_saved.size() != other.m_saved.size()) {
        return false;
    }
    for (qsizetype i = 0; i < m_saved.size(); ++i) {
        if (m_saved[i].penPos != other.m_saved[i].penPos) {
            return false;
        }
    }
    return true;
}

// Sends the stored position on just before it is needed. MoveTo(0, 0), MoveTo(5, 5), LineTo(9, 5),
// LineTo(9, 9) thus gives one DoMoveTo(5, 5) and two DoLineTo calls.
void TCanvas::SyncPenPos()
{
    if (!m_penPosSynced) {
        DoMoveTo(m_penPos);
        m_penPosSynced = true;
    }
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
    m_penPosSynced = false;
}

void TCanvas::LineTo(int x, int y)
{
    // Must come before m_penPos is overwritten, or the line would start at its own end point. The
    // flag then stays set, as the back end is taken to stand where the line ended.
    SyncPenPos();
    m_penPos = QPoint(x, y);
    DoLineTo(m_penPos);
}

void TCanvas::Polyline(const QList<QPoint>& points)
{
    if (points.size() >= 2) {
        DoPolyline(points);
    }
}

void TCanvas::Polygon(const QList<QPoint>& points)
{
    if (points.size() >= 2) {
        DoPolygon(points);
    }
}

void TCanvas::Rectangle(const TRect& r)
{
    // An empty rectangle is still passed on, unlike in FillRect.
    DoRectangle(r.Normalized());
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    DoRoundRect(TRect(x1, y1, x2, y2).Normalized(), QSize(std::abs(cornerWidth), std::abs(cornerHeight)));
}

void TCanvas::Ellipse(const TRect& r)
{
    DoEllipse(r.Normalized());
}

void TCanvas::FillRect(const TRect& r)
{
    TRect n = r.Normalized();
    if (!n.IsEmpty() && m_brush->Style() != bsClear) {
        DoFillRect(n);
    }
}

void TCanvas::FrameRect(const TRect& r)
{
    TRect n = r.Normalized();
    if (!n.IsEmpty()) {
        DoFrameRect(n);
    }
}

// ---- text -------------------------------------------------------------------------------------

const TMeasuredFont& TCanvas::Measured() const
{
    // The font's generation number tells whether it changed since the last look-up; the null test
    // covers the first use, when m_measuredGen is still 0 and could match. The returned reference
    // holds until a call that follows a font change.
    if (!m_measured || m_measuredGen != m_font->Generation()) {
        m_measured = MeasuredFont(*m_font);
        m_measuredGen = m_font->Generation();
    }
    return *m_measured;
}

int TCanvas::TextWidth(const QString& text) const
{
    return int(std::lround(Measured().Width(text)));
}

int TCanvas::TextHeight(const QString&) const
{
    return Measured().Height();
}

QSize TCanvas::TextExtent(const QString& text) const
{
    return QSize(TextWidth(text), TextHeight(text));
}

QList<int> TCanvas::CharAdvances(const QString& text) const
{
    return Measured().Advances(text);
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    QList<int> dx = CharAdvances(text);
    if (!text.isEmpty()) {
        DoTextOut(x, y, 0, nullptr, text, dx);
    }
    // The pen goes to the end of the text: with x = 10 and advances 7, 8 and 5 it lands at x = 30.
    // An empty text leaves it at (x, y).
    int w = 0;
    for (int d : dx) {
        w += d;
    }
    m_penPos = QPoint(x + w, y);
    m_penPosSynced = false;
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text)
{
    unsigned options = ETO_CLIPPED | (m_brush->Style() != bsClear ? unsigned(ETO_OPAQUE) : 0u);
    TRect clip = r.Normalized();
    DoTextOut(x, y, options, &clip, text, CharAdvances(text));
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text, const QList<int>& dx)
{
    // The back end gets one advance per UTF-16 unit, so a list of another length, such as an empty
    // one, is replaced by the font's own advances.
    QList<int> advances = dx.size() == text.size() ? dx : CharAdvances(text);
    DoTextOut(x, y, options, clip, text, advances);
}

namespace {

struct TextLine {
    QString text;   // tabs already replaced by blanks
    QList<int> dx;
    QList<int> underlined;   // indexes into text
    int width = 0;
};

// Removes the prefix characters: "&x" underlines x, "&&" is "&".
QString StripPrefix(const QString& text, QList<bool>& underline)
{
    // underline gets one entry per character kept, so its indexes match the returned text: "&Save
    // && exit" gives "Save & exit" with the S marked. A lone "&" at the end is dropped.
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            if (i + 1 >= text.size()) {
                break;
            }
            c = text.at(++i);
            underline.append(c != QLatin1Char('&'));
        } else {
            underline.append(false);
        }
        out.append(c);
    }
    return out;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

class Layout {
public:
    Layout(const TMeasuredFont& font, unsigned flags) : m_font(font), m_flags(flags)
    {
        m_tab = 8 * font.AveCharWidth();
    }

    // The advance of text[i] when the line so far is x wide (tabs go to the next stop).
    double Advance(const QString& text, int i, double x) const
    {
        if (text.at(i) == QLatin1Char('\t') && (m_flags & DT_EXPANDTABS) && m_tab > 0) {
            // With stops every 48 pixels, a tab at x = 50 advances 46 to reach 96; one at exactly
            // 48 advances a full 48, so it does not shrink to nothing.
            return (std::floor(x / m_tab) + 1) * m_tab - x;
        }
        return m_font.Advance(text, i);
    }

    // Splits one paragraph into lines of at most width (word breaking at blanks; a word wider
    // than the width stays whole, or with DT_EDITCONTROL breaks where it reaches the width).
    void Break(const QString& p, const QList<bool>& under, int width, QList<TextLine>& lines) const
    {
        const bool wrap = m_flags & DT_WORDBREAK;
        // Most texts are one line that fits: laid out whole, no break search.
        double inked = 0;
        TextLine whole = Make(p, under, 0, int(p.size()), &inked);
        if (!wrap || std::lround(inked) <= width) {
            lines.append(std::move(whole));
            return;
        }
        // With characters 10 wide and a width of 50, "ab cd ef" is 80 wide and must be split. At
        // "e" the line would reach 70, so it ends at the last break, index 5, which gives "ab cd"
        // and then "ef".
        int start = 0;
        const int n = p.size();
        do {
            double x = 0;
            int lastBreak = -1;
            int i = start;
            int end = n;
            while (i < n) {
                double a = Advance(p, i, x);
                // In whole pixels, as drawn: a text fits the width it measures.
                if (wrap && i > start && !IsBlank(p.at(i)) && std::lround(x + a) > width) {
                    // i > start holds here, so end lies past start in all three cases: a line
                    // takes at least one character and the outer loop moves on.
                    if (lastBreak > start) {
                        end = lastBreak;
                    } else if (m_flags & DT_EDITCONTROL) {
                        end = i;
                    } else {
                        while (i < n && !IsBlank(p.at(i))) {
                            ++i;
                        }
                        end = i;
                    }
                    break;
                }
                // Marks the first blank after a word, so a line broken there carries no trailing
                // blanks. Blanks are not tested against the width and may hang over it.
                if (IsBlank(p.at(i)) && i > start && !IsBlank(p.at(i - 1))) {
                    lastBreak = i;
                }
                x += a;
                ++i;
            }
            lines.append(Make(p, under, start, end));
            start = end;
            // Blanks at a break belong to neither line. Those at the start of the paragraph stay,
            // since this runs after a break.
            if (end < n) {
                while (start < n && IsBlank(p.at(start))) {
                    ++start;
                }
            }
        } while (start < n);
    }

private:
    // The line p[from, to). inked, if given, gets the width up to the end of the last
    // non-blank character after the first: the line needs no break when that fits.
    TextLine Make(const QString& p, const QList<bool>& under, int from, int to, double* inked = nullptr) const
    {
        TextLine line;
        line.text = p.mid(from, to - from);
        line.dx.resize(line.text.size());
        // The running total is rounded, not the single advances, so errors do not add up: three
        // steps of 6.4 reach 6.4, 12.8 and 19.2, which gives 6, 7 and 6, together 19.
        double x = 0;
        long prev = 0;
        for (int i = 0; i < line.text.size(); ++i) {
            x += Advance(line.text, i, x);
            if (inked && i > 0 && !IsBlank(line.text.at(i))) {
                *inked = x;
            }
            long now = std::lround(x);
            line.dx[i] = int(now - prev);
            prev = now;
            // Done after the tab is measured above, since Advance() must still see it. The blank
            // keeps the tab's width in dx.
            if (line.text.at(i) == QLatin1Char('\t') && (m_flags & DT_EXPANDTABS)) {
                line.text[i] = QLatin1Char(' ');
            }
            if (from + i < under.size() && under.at(from + i)) {
                line.underlined.append(i);
            }
        }
        line.width = int(prev);
        return line;
    }

    const TMeasuredFont& m_font;
    unsigned m_flags;
    int m_tab;
};

}   // namespace

int TCanvas::DrawText(const QString& text, TRect& r, unsigned flags)
{
    if (text.isEmpty()) {
        if (flags & DT_CALCRECT) {
            r.Right = r.Left;
            r.Bottom = r.Top;
        }
        return 0;
    }
    const TMeasuredFont& font = Measured();
    // under is empty when nothing is underlined.
    QList<bool> under;
    bool amp = false, breaks = false;
    for (QChar c : text) {
        amp |= c == QLatin1Char('&');
        breaks |= c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    const QString plain = amp && !(flags & DT_NOPREFIX) ? StripPrefix(text, under) : text;

    Layout layout(font, flags);
    QList<TextLine> lines;
    const int width = r.Width();
    if (!breaks) {
        layout.Break(plain, under, width, lines);
    } else if (flags & DT_SINGLELINE) {
        // Line breaks are removed, not replaced by blanks: "a", LF, "b" becomes "ab". The
        // underline marks are rebuilt alongside so that indexes still match; value(i) gives false
        // when under is empty.
        QString one;
        QList<bool> oneUnder;
        for (int i = 0; i < plain.size(); ++i) {
            if (plain.at(i) != QLatin1Char('\r') && plain.at(i) != QLatin1Char('\n')) {
                one.append(plain.at(i));
                oneUnder.append(under.value(i));
            }
        }
        layout.Break(one, oneUnder, width, lines);
    } else {
        int start = 0;
        // Runs one step past the last character so that the final paragraph is laid out too. A
        // text ending in a line break thus gets an empty last line, which counts in the height.
        for (int i = 0; i <= plain.size(); ++i) {
            bool end = i == plain.size();
            if (!end && plain.at(i) != QLatin1Char('\r') && plain.at(i) != QLatin1Char('\n')) {
                continue;
            }
            layout.Break(plain.mid(start, i - start), under.mid(start, i - start), width, lines);
            if (!end && plain.at(i) == QLatin1Char('\r') && i + 1 < plain.size() &&
                plain.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }

    const int lineHeight = font.Height();
    const int height = lineHeight * int(lines.size());
    int maxWidth = 0;
    for (const TextLine& l : lines) {
        maxWidth = std::max(maxWidth, l.width);
    }
    // The old width of r has already served as the wrapping width, so a caller sets Right before
    // the call. The new width can be larger, for instance when a long word stayed whole.
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + maxWidth;
        r.Bottom = r.Top + height;
        return height;
    }

    // Vertical alignment applies with DT_SINGLELINE alone. In a height of 20 a line of 14 is
    // centred 3 below r.Top.
    int top = r.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_BOTTOM) {
            top = r.Bottom - lineHeight;
        } else if (flags & DT_VCENTER) {
            top = r.Top + (r.Height() - lineHeight) / 2;
        }
    }
    const bool clip = !(flags & DT_NOCLIP);
    // Prefix underlines where the font's own underline goes.
    const int underHeight = std::max(1, int(std::lround(font.LineWidth())));
    // UnderlinePos() is taken as the middle of the bar, so half the line width comes off to get
    // its top edge: ascent 12, position 1.5 and width 1 give 12 + 1 = 13.
    const int underBelow = font.AscentPixels() + int(std::lround(font.UnderlinePos() - font.LineWidth() / 2));
    int y = top;
    for (const TextLine& l : lines) {
        int x = r.Left;
        if (flags & DT_RIGHT) {
            x = r.Right - l.width;
        } else if (flags & DT_CENTER) {
            x = r.Left + (width - l.width) / 2;
        }
        if (!l.text.isEmpty()) {
            DoTextOut(x, y, clip ? unsigned(ETO_CLIPPED) : 0u, clip ? &r : nullptr, l.text, l.dx);
        }
        for (int k : l.underlined) {
            int ux = x;
            for (int j = 0; j < k; ++j) {
                ux += l.dx[j];
            }
            TRect u = TRect::Bounds(ux, y + underBelow, l.dx[k], underHeight);
            // DoFillSolid takes no clip rectangle, so the bar is cut to r here.
            if (clip) {
                u = u.Intersected(r);
            }
            if (!u.IsEmpty()) {
                DoFillSolid(u, m_font->Color());
            }
        }
        y += lineHeight;
    }
    // Here the result counts from r.Top to the bottom of the text: a line of 14 centred in 20
    // returns 3 + 14 = 17, while DT_CALCRECT returns 14.
    if ((flags & DT_SINGLELINE) && (flags & (DT_VCENTER | DT_BOTTOM))) {
        return top - r.Top + height;
    }
    return height;
}

// ---- pictures ---------------------------------------------------------------------------------

void TCanvas::Draw(int x, int y, const TGraphic* graphic)
{
    if (graphic && !graphic->Empty()) {
        graphic->Draw(*this, TRect::Bounds(x, y, graphic->Width(), graphic->Height()),
                      TRect(0, 0, graphic->Width(), graphic->Height()));
    }
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic* graphic)
{
    if (graphic && !graphic->Empty()) {
        graphic->Draw(*this, dest, TRect(0, 0, graphic->Width(), graphic->Height()));
    }
}

void TCanvas::CopyRect(const TRect& dest, const TGraphic* graphic, const TRect& source)
{
    if (graphic && !graphic->Empty()) {
        graphic->Draw(*this, dest, source);
    }
}

void TCanvas::StretchImage(const TRect& dest, const QImage& image, const QRect& source)
{
    if (!image.isNull() && !dest.IsEmpty() && source.isValid()) {
        DoStretchImage(dest, image, source);
    }
}

void TCanvas::PlayMetafile(const TRect& dest, const TMetafile& metafile)
{
    if (!metafile.Empty() && !dest.IsEmpty()) {
        DoPlayMetafile(dest, metafile);
    }
}

// ---- clipping ---------------------------------------------------------------------------------

void TCanvas::IntersectClipRect(const TRect& r)
{
    DoIntersectClipRect(r.Normalized());
}

int TCanvas::SaveDC()
{
    m_saved.append(State{m_penPos});
    DoSaveDC();
    return int(m_saved.size());
}

void TCanvas::RestoreDC(int savedLevel)
{
    if (m_saved.isEmpty()) {
        return;
    }
    // A negative value is a number of levels to pop, a positive one a level from SaveDC: with
    // three saved, RestoreDC(2) pops 3 - 2 + 1 = 2 and leaves one. The clamp turns other requests
    // into at least one level and at most the whole stack.
    int levels = savedLevel < 0 ? -savedLevel : int(m_saved.size()) - savedLevel + 1;
    levels = std::clamp(levels, 1, int(m_saved.size()));
    State s;
    for (int i = 0; i < levels; ++i) {
        s = m_saved.takeLast();
    }
    m_penPos = s.penPos;
    // The back end is not asked where it stands after the restore, so the next LineTo sends the
    // position again.
    m_penPosSynced = false;
    // Passed on as a relative count after clamping, so both stacks are asked to drop the same
    // number of levels.
    DoRestoreDC(-levels);
}

}   // namespace Bxr

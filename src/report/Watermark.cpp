/*
 * Draws a report's watermark, a line of text or a picture, turned and faded, centred on a
 * rectangle of the page. Paint is the way in: it decides between text, picture and nothing, wraps
 * the drawing in a saved canvas state, and hands over to PaintText or PaintPicture. Both fit the
 * turned box into nine tenths of the area and fade by mixing with white, not by transparency on
 * the canvas. Which pages get it is a separate question, answered by OnPage through ParsePages;
 * Paint does not ask it.
 */
#include "report/Watermark.h"

#include "platform/core/ClampedValues.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DecorationComment.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Graphics.h"
#include "print/PrintComponent.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace Bxr {

TBxrWatermark::TBxrWatermark(QObject* parent) : TPersistent(parent), m_picture(new TPicture(this)) {}

void TBxrWatermark::SetPicture(TPicture* v)
{
    // The picture object made in the constructor stays for good and only its content changes.
    // Setting the picture to itself does nothing.
    if (v != m_picture) {
        m_picture->Assign(v);
    }
}

void TBxrWatermark::SetAngle(int v)
{
    // PaintText passes ten times this angle as the escapement, so the limits keep that within
    // -3600..3600.
    m_angle = TClampedValueLog::Clamp(this, "Angle", v, -360, 360);
}

void TBxrWatermark::SetOpacity(int v)
{
    // Faded counts on this range: at 120 percent a black channel would come out as 255 - 306 = -51
    // and spoil the packed colour.
    m_opacity = TClampedValueLog::Clamp(this, "Opacity", v, 0, 100);
}

void TBxrWatermark::SetFontSize(int v)
{
    // A negative size ends as 0, which PaintText takes as automatic sizing.
    m_fontSize = TClampedValueLog::Clamp(this, "FontSize", v, 0, 1000);
}

void TBxrWatermark::Assign(const TPersistent* source)
{
    const auto* w = qobject_cast<const TBxrWatermark*>(source);
    // A source of another class is left to the base class, and no field here changes.
    if (!w) {
        TPersistent::Assign(source);
        return;
    }
    m_text = w->m_text;
    // The content is copied, not the pointer, since each watermark owns its picture. A property
    // added to the class must be added to this list too.
    m_picture->Assign(w->m_picture);
    m_angle = w->m_angle;
    m_opacity = w->m_opacity;
    m_position = w->m_position;
    m_pages = w->m_pages;
    m_fontName = w->m_fontName;
    m_fontSize = w->m_fontSize;
    m_bold = w->m_bold;
    m_color = w->m_color;
}

QList<QPair<int, int>> TBxrWatermark::ParsePages(const QString& Pages)
{
    QList<QPair<int, int>> ranges;
    const auto bad = [](const QString& part) {
        return EBxPrintError(QStringLiteral("watermark pages: '%1' is not a page number or a range such as 3-5")
                                 .arg(part.trimmed()));
    };
    // Blank parts are skipped, so "1,,3" gives two ranges and "," gives none, which OnPage reads
    // as all pages.
    for (const QString& raw : Pages.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.isEmpty()) {
            continue;
        }
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        bool ok1 = false, ok2 = true;
        int from = 0, to = 0;
        if (dash < 0) {
            from = to = part.toInt(&ok1);
        } else {
            // "3-5" gives {3, 5} and "5-" gives {5, -1}. "-3" has nothing before the dash, so the
            // number fails to parse and the part is refused.
            from = part.left(dash).trimmed().toInt(&ok1);
            const QString rest = part.mid(dash + 1).trimmed();
            to = rest.isEmpty() ? -1 : rest.toInt(&ok2);
        }
        if (!ok1 || !ok2 || from < 1 || (to != -1 && to < from)) {
            throw bad(part);
        }
        ranges.append({from, to});
    }
    return ranges;
}

bool TBxrWatermark::OnPage(int Page) const
{
    // The text is parsed anew at each call, so a malformed list raises EBxPrintError here, not
    // when it is set.
    const QList<QPair<int, int>> ranges = ParsePages(m_pages);
    if (ranges.isEmpty()) {
        return true;
    }
    for (const auto& [from, to] : ranges) {
        if (Page >= from && (to == -1 || Page <= to)) {
            return true;
        }
    }
    return false;
}

TColor TBxrWatermark::Faded(TColor Color, int Opacity)
{
    const int rgb = ColorToRGB(Color);
    // Moves a channel from white towards its own value by the percentage: black at 20 gives 255 -
    // 255 * 20 / 100 = 204, a light grey; 100 leaves it as it is.
    const auto fade = [Opacity](int c) { return 255 - (255 - c) * Opacity / 100; };
    return TColor(fade(rgb & 0xFF) | (fade((rgb >> 8) & 0xFF) << 8) | (fade((rgb >> 16) & 0xFF) << 16));
}

void TBxrWatermark::Paint(TCanvas& Canvas, const TRect& Area, const QString& Shown, const QString& DefaultFont) const
{
    if (m_opacity == 0 || Area.Width() <= 0 || Area.Height() <= 0) {
        return;
    }
    const bool text = !Shown.trimmed().isEmpty();
    if (!text && (!m_text.trimmed().isEmpty() || m_picture->Empty())) {
        return;   // the text came out empty on this page: nothing, not the picture
    }
    Canvas.Comment(DecorationComment(true));
    // The painters change the font and brush of the page's canvas; the saved state puts them back,
    // so the page's own drawing is not affected.
    Canvas.SaveDC();
    if (text) {
        PaintText(Canvas, Area, Shown, DefaultFont);
    } else {
        PaintPicture(Canvas, Area);
    }
    Canvas.RestoreDC(-1);
    Canvas.Comment(DecorationComment(false));
}

namespace {

// The extents of a w x h box turned by the angle.
QSizeF Turned(double w, double h, double radians)
{
    // Absolute values keep the extents positive at any angle: a 200 x 50 box turned by 90 degrees
    // takes 50 x 200.
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    return QSizeF(w * c + h * s, w * s + h * c);
}

}   // namespace

void TBxrWatermark::PaintText(TCanvas& Canvas, const TRect& Area, const QString& Shown,
                              const QString& DefaultFont) const
{
    // Line breaks and runs of blanks become single blanks, because the text is measured and drawn
    // as one line.
    QString shown = Shown.simplified();
    const double a = m_angle * M_PI / 180.0;
    TFont* font = Canvas.Font();
    font->SetName(m_fontName.isEmpty() ? DefaultFont : m_fontName);
    font->SetStyle(m_bold ? TFontStyles(fsBold) : TFontStyles());
    // The text is measured unturned; Turned works out the slanted box from that width and height.
    font->SetEscapement(0);
    font->SetOrientation(0);
    if (m_fontSize > 0) {
        font->SetSize(m_fontSize);
    } else {
        // As large as nine tenths of the area takes along the angle.
        constexpr int reference = 100;
        font->SetHeight(-reference);
        const QSizeF box = Turned(Canvas.TextWidth(shown), Canvas.TextHeight(shown), a);
        // The measured size at height 100 gives the factor: a 300 x 100 box in a 1000 x 1000 area
        // allows min(3, 9) = 3, so the height becomes 300.
        const double scale =
            std::min(0.9 * Area.Width() / std::max(1.0, box.width()), 0.9 * Area.Height() / std::max(1.0, box.height()));
        font->SetHeight(-std::clamp(int(std::floor(reference * scale)), 4, 2000));
    }
    // Measured again at the final size and before the escapement is set, as the centring below
    // needs the unturned width and height.
    const double w = Canvas.TextWidth(shown), h = Canvas.TextHeight(shown);
    font->SetColor(Faded(m_color, m_opacity));
    font->SetEscapement(m_angle * 10);
    font->SetOrientation(m_angle * 10);
    Canvas.Brush()->SetStyle(bsClear);
    // TextOut turns the text about its top-left corner: place that corner so that the text's
    // middle falls on the area's.
    const double cx = (Area.Left + Area.Right) / 2.0, cy = (Area.Top + Area.Bottom) / 2.0;
    // Half the width and height, turned counter-clockwise with y growing downwards. At 90 degrees
    // this is (h / 2, -w / 2), so the text starts below the middle and runs up.
    const double dx = w / 2 * std::cos(a) + h / 2 * std::sin(a);
    const double dy = -w / 2 * std::sin(a) + h / 2 * std::cos(a);
    Canvas.TextOut(int(std::lround(cx - dx)), int(std::lround(cy - dy)), shown);
}

void TBxrWatermark::PaintPicture(TCanvas& Canvas, const TRect& Area) const
{
    const TGraphic* graphic = m_picture->Graphic();
    const int gw = graphic->Width(), gh = graphic->Height();
    if (gw <= 0 || gh <= 0) {
        return;
    }
    const double a = m_angle * M_PI / 180.0;
    // At its own size, smaller when it would not fit the area along its angle.
    const QSizeF box = Turned(gw, gh, a);
    // The 1.0 keeps a small picture from being enlarged. A 900 x 300 picture, unturned, in a 500 x
    // 500 area gets min(1, 0.5, 1.5) = 0.5 and is drawn 450 x 150.
    const double scale = std::min({1.0, 0.9 * Area.Width() / box.width(), 0.9 * Area.Height() / box.height()});
    const int w = std::max(1, int(gw * scale)), h = std::max(1, int(gh * scale));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read for turning.
        QPainter p(&image);
        TPainterCanvas c(&p);
        graphic->Draw(c, TRect(0, 0, w, h), TRect(0, 0, gw, gh));
    }
    // QTransform turns clockwise for positive angles on an image, hence the minus sign for a
    // counter-clockwise angle.
    QImage turned = image.transformed(QTransform().rotate(-m_angle), Qt::SmoothTransformation);
    // Faded onto the paper: the corners the turn leaves are white, as the paper is.
    QImage shown(turned.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter p(&shown);
        // Painting over white at this opacity gives the same mix as Faded does for text.
        p.setOpacity(m_opacity / 100.0);
        p.drawImage(0, 0, turned);
    }
    const int cx = (Area.Left + Area.Right) / 2, cy = (Area.Top + Area.Bottom) / 2;
    // Right and bottom are counted from left and top, so an odd size survives the halving: a width
    // of 101 runs from cx - 50 to cx + 51 and is not stretched.
    const TRect dest(cx - shown.width() / 2, cy - shown.height() / 2, cx - shown.width() / 2 + shown.width(),
                     cy - shown.height() / 2 + shown.height());
    Canvas.StretchImage(dest, shown, shown.rect());
}

}   // namespace Bxr

#pragma once
// The report's watermark: a text (an expression, so 'DRAFT' or 'Copy for ' + Customer) or a
// picture drawn across the page, rotated and faded, behind or over the page's content, on
// every page or on the pages listed. It is drawn into the page's own recording, so every
// export that draws pages and the preview show it; the exports that rebuild text and tables
// leave it out (platform/graphics/DecorationComment.h).
//
// Opacity fades the colours towards the paper's white: exact behind the content on white
// paper, and the same in every format (EMF and WMF know no transparency). Over the content a
// text stays readable through its strokes; a picture there covers what lies under it.

#include "platform/component/Color.h"
#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Rect.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Bxr {

class TCanvas;

class BXR_EXPORT TBxrWatermark : public TPersistent {
    Q_OBJECT
public:
    enum TBxrWatermarkPosition { wpBehind, wpOver };
    Q_ENUM(TBxrWatermarkPosition)

private:
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_PROPERTY(int Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(TBxrWatermarkPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString Pages READ Pages WRITE SetPages)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(bool Bold READ Bold WRITE SetBold)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default:Angle", "45")
    Q_CLASSINFO("Default:Opacity", "20")
    Q_CLASSINFO("Default:Position", "wpBehind")
    Q_CLASSINFO("Default:FontSize", "0")
    Q_CLASSINFO("Default:Bold", "true")
    Q_CLASSINFO("Default:Color", "clBlack")

public:
    explicit TBxrWatermark(QObject* parent = nullptr);

    /// The text's expression; empty with no picture: no watermark.
    QString Text() const { return m_text; }
    void SetText(const QString& v) { m_text = v; }
    /// Drawn when the watermark has no text.
    TPicture* Picture() const { return m_picture; }
    void SetPicture(TPicture* v);   // copies the picture
    /// Degrees, counter-clockwise; kept within -360..360.
    int Angle() const { return m_angle; }
    void SetAngle(int v);
    /// Percent, 0 (invisible) .. 100 (the colours as they are).
    int Opacity() const { return m_opacity; }
    void SetOpacity(int v);
    TBxrWatermarkPosition Position() const { return m_position; }
    void SetPosition(TBxrWatermarkPosition v) { m_position = v; }
    /// The pages of every bar that get it, "1,3-5"; "5-" is 5 and every later one; empty: all.
    QString Pages() const { return m_pages; }
    void SetPages(const QString& v) { m_pages = v; }
    /// Empty: the report's font.
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& v) { m_fontName = v; }
    /// Points; 0 makes the text as large as the printable area takes along its angle.
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int v);
    bool Bold() const { return m_bold; }
    void SetBold(bool v) { m_bold = v; }
    TColor Color() const { return m_color; }
    void SetColor(TColor v) { m_color = v; }

    bool Active() const { return !m_text.trimmed().isEmpty() || !m_picture->Empty(); }
    /// The page ranges of Pages (from, to; to -1 for open-ended); raises EBxPrintError naming
    /// the part that is not a page number or range.
    static QList<QPair<int, int>> ParsePages(const QString& Pages);
    /// Whether page (1-based) is listed in Pages; Pages must parse.
    bool OnPage(int Page) const;
    /// Draws Shown (the evaluated text; the picture when the watermark has no text) centred on
    /// Area, between decoration marks. DefaultFont: the font name when FontName is empty.
    void Paint(TCanvas& Canvas, const TRect& Area, const QString& Shown, const QString& DefaultFont) const;
    /// A colour faded to Opacity towards white.
    static TColor Faded(TColor Color, int Opacity);

    void Assign(const TPersistent* source) override;

private:
    void PaintText(TCanvas& Canvas, const TRect& Area, const QString& Shown, const QString& DefaultFont) const;
    void PaintPicture(TCanvas& Canvas, const TRect& Area) const;

    QString m_text;
    TPicture* m_picture;
    int m_angle = 45;
    int m_opacity = 20;
    TBxrWatermarkPosition m_position = wpBehind;
    QString m_pages;
    QString m_fontName;
    int m_fontSize = 0;
    bool m_bold = true;
    TColor m_color = clBlack;
};

using TBxrWatermarkPosition = TBxrWatermark::TBxrWatermarkPosition;
constexpr TBxrWatermarkPosition wpBehind = TBxrWatermark::wpBehind, wpOver = TBxrWatermark::wpOver;

}   // namespace Bxr

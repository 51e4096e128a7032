#pragma once
// Text metrics on the reference device: one measured font per distinct logical font, kept in a
// bounded cache of the most recently used ones (a file may name any number of fonts).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRawFont>
#include <QString>
#include <memory>

namespace Bxr {

class BXR_EXPORT TMeasuredFont {
public:
    explicit TMeasuredFont(const QFont& font);
    const QFont& Font() const { return m_font; }
    double Ascent() const { return m_ascent; }
    double Descent() const { return m_descent; }
    int Height() const { return m_height; }   // cell height (ascent + descent), pixels
    int AscentPixels() const { return m_ascentPx; }
    int AveCharWidth() const { return m_aveChar; }
    // Decoration lines: offsets of their centres below (underline) and above (strike-out) the
    // baseline, and their thickness.
    double UnderlinePos() const { return m_underlinePos; }
    double StrikeOutPos() const { return m_strikeOutPos; }
    double LineWidth() const { return m_lineWidth; }
    // The font's glyphs, for drawing glyph runs; made on first use.
    const QRawFont& Raw() const;
    double Advance(QChar c) const;
    // Handles surrogate pairs (0 for the low half); Latin-1 advances already measured are inline.
    double Advance(const QString& text, int index) const
    {
        const ushort u = text.at(index).unicode();
        return u < 256 && m_latin[u] >= 0 ? m_latin[u] : MeasureAdvance(text, index);
    }
    double Width(const QString& text) const;
    // Integer advances per UTF-16 unit; cumulative rounding keeps their sum at round(Width).
    QList<int> Advances(const QString& text) const;

private:
    double MeasureAdvance(const QString& text, int index) const;

    QFont m_font;
    QFontMetricsF m_metrics;
    double m_ascent;
    double m_descent;
    int m_height;
    int m_ascentPx;
    int m_aveChar;
    double m_underlinePos;
    double m_strikeOutPos;
    double m_lineWidth;
    mutable double m_latin[256];
    mutable QRawFont m_raw;
    mutable bool m_rawMade = false;
};

using TMeasuredFontPtr = std::shared_ptr<const TMeasuredFont>;

// The measured font of a logical font (name, height, style, pitch); escapement is ignored.
// The cache may drop a font at any later call: hold the pointer while using the font.
BXR_EXPORT TMeasuredFontPtr MeasuredFont(const QString& name, int height, int styleBits, int pitch);
BXR_EXPORT inline TMeasuredFontPtr MeasuredFont(const TFont& f)
{
    return MeasuredFont(f.Name(), f.Height(), int(f.Style()), int(f.Pitch()));
}
// How many measured fonts the cache keeps at most, and how many it holds now.
constexpr int kMeasuredFontCacheLimit = 256;
BXR_EXPORT int MeasuredFontCacheCount();
// The Qt font of a logical font as a TFont would give it (for players of foreign records).
BXR_EXPORT QFont LogicalFontToQFont(const QString& name, int height, int weight, bool italic, bool underline,
                                    bool strikeOut, int pitch);

}   // namespace Bxr

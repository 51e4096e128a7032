#pragma once
// Text metrics on the reference device: one measured font per distinct logical font, cached.

#include "platform/graphics/Graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

class TMeasuredFont {
public:
    explicit TMeasuredFont(const QFont& font);
    const QFont& Font() const { return m_font; }
    double Ascent() const { return m_ascent; }
    double Descent() const { return m_descent; }
    int Height() const { return m_height; }        // cell height (ascent + descent), pixels
    int AscentPixels() const { return m_ascentPx; }
    int AveCharWidth() const { return m_aveChar; }
    double Advance(QChar c) const;
    double Advance(const QString& text, int index) const;   // handles surrogate pairs (0 for the low half)
    double Width(const QString& text) const;
    // Integer advances per UTF-16 unit; cumulative rounding keeps their sum at round(Width).
    QList<int> Advances(const QString& text) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    double m_ascent;
    double m_descent;
    int m_height;
    int m_ascentPx;
    int m_aveChar;
    mutable double m_latin[256];
};

// The measured font of a logical font (name, height, style, pitch); escapement is ignored.
const TMeasuredFont& MeasuredFont(const QString& name, int height, int styleBits, int pitch);
inline const TMeasuredFont& MeasuredFont(const TFont& f)
{
    return MeasuredFont(f.Name(), f.Height(), int(f.Style()), int(f.Pitch()));
}
// The Qt font of a logical font as a TFont would give it (for players of foreign records).
QFont LogicalFontToQFont(const QString& name, int height, int weight, bool italic, bool underline,
                         bool strikeOut, int pitch);

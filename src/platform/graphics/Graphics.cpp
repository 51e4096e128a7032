/*
 * Implements the colour conversions, the pen, brush and font objects, and the lookups for charsets
 * and font families. Changes to the drawing objects end in TGraphicsObject::Changed, which
 * advances a generation number and then calls OnChange. Each Assign compares first and copies the
 * fields directly, so that it notifies once or not at all. Font sizes are stored as a height in
 * pixels, and points are converted with the screen's resolution.
 */
#include "platform/graphics/Graphics.h"

#include "platform/core/ClampedValues.h"
#include "platform/core/IdentTable.h"
#include "platform/core/SetIfChanged.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/TextMeasure.h"

#include <QHash>
#include <cmath>

namespace Bxr {

namespace {
// Fixed values of the system colours (a classic light desktop scheme), 0x00BBGGRR.
constexpr int kSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF,
};
}   // namespace

int ColorToRGB(TColor color)
{
    // Tested before the sign and the mask, so these two give white whatever their numeric value
    // is.
    if (color == clNone || color == clDefault) {
        return clWhite;
    }
    if (color < 0) {
        // A negative value is a system colour with its index in the low byte. Index 5 gives
        // 0xFFFFFF, index 24 the last entry, 0xE1FFFF; from 25 on the result is black.
        int index = color & 0xFF;
        return index < int(std::size(kSystemColors)) ? kSystemColors[index] : 0;
    }
    return color & 0xFFFFFF;
}

QColor ColorToQColor(TColor color)
{
    int rgb = ColorToRGB(color);
    // Red is the lowest byte: 0xD77800 becomes red 0x00, green 0x78, blue 0xD7.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& c)
{
    // Alpha is dropped, and a system colour that went through ColorToQColor comes back as its
    // plain RGB value.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void TGraphicsObject::Changed()
{
    // Advanced before the call, so a handler already sees the new number.
    ++m_generation;
    if (OnChange) {
        OnChange(this);
    }
}

// ---- TPen -------------------------------------------------------------------------------------

void TPen::SetColor(TColor v)
{
    if (SetIfChanged(m_color, v)) Changed();
}
void TPen::SetMode(TPenMode v)
{
    if (SetIfChanged(m_mode, v)) Changed();
}
void TPen::SetStyle(TPenStyle v)
{
    if (SetIfChanged(m_style, v)) Changed();
}
void TPen::SetWidth(int v)
{
    // Limited before the comparison: setting -3 on a pen of width 0 changes nothing and does not
    // notify.
    v = std::max(v, 0);
    if (v != m_width) {
        m_width = v;
        Changed();
    }
}

void TPen::Assign(const TPersistent* source)
{
    auto* p = qobject_cast<const TPen*>(source);
    if (!p) {
        // A source of another class, or null, goes to the base class.
        TPersistent::Assign(source);
        return;
    }
    if (p->m_color == m_color && p->m_mode == m_mode && p->m_style == m_style && p->m_width == m_width) {
        return;
    }
    // Written without the setters, which would notify up to four times and show OnChange a
    // half-copied pen.
    m_color = p->m_color;
    m_mode = p->m_mode;
    m_style = p->m_style;
    m_width = p->m_width;
    Changed();
}

// ---- TBrush -----------------------------------------------------------------------------------

void TBrush::SetColor(TColor v)
{
    // Setting a colour makes a clear brush solid, so for a clear brush even the same colour is a
    // change. A caller that wants a coloured but clear brush must set the style after the colour.
    if (v == m_color && m_style != bsClear) {
        return;
    }
    m_color = v;
    if (m_style == bsClear) {
        m_style = bsSolid;
    }
    Changed();
}

void TBrush::SetStyle(TBrushStyle v)
{
    if (SetIfChanged(m_style, v)) Changed();
}

void TBrush::Assign(const TPersistent* source)
{
    auto* b = qobject_cast<const TBrush*>(source);
    if (!b) {
        TPersistent::Assign(source);
        return;
    }
    if (b->m_color == m_color && b->m_style == m_style) {
        return;
    }
    // SetColor is avoided here because it would turn a clear brush solid; this way a clear source
    // stays clear.
    m_color = b->m_color;
    m_style = b->m_style;
    Changed();
}

// ---- TFont ------------------------------------------------------------------------------------

TFont::TFont(QObject* parent) : TGraphicsObject(parent)
{
    // Goes through SetSize, so the initial height depends on the screen: at 96 pixels per inch it
    // is -11.
    SetSize(8);
}

void TFont::SetCharset(int v)
{
    if (SetIfChanged(m_charset, v)) Changed();
}
void TFont::SetColor(TColor v)
{
    if (SetIfChanged(m_color, v)) Changed();
}
// The limit applies before the comparison, so a value beyond it equals a height already at the
// limit. SetSize is limited here too.
void TFont::SetHeight(int v)
{
    // About 4 m at 96 pixels an inch: any larger font cannot be drawn, nor measured without overflow.
    v = TClampedValueLog::Clamp(this, "Height", v, -16384, 16384);
    if (SetIfChanged(m_height, v)) Changed();
}
void TFont::SetName(const QString& v)
{
    if (SetIfChanged(m_name, v)) Changed();
}
void TFont::SetPitch(TFontPitch v)
{
    if (SetIfChanged(m_pitch, v)) Changed();
}
void TFont::SetStyle(TFontStyles v)
{
    if (SetIfChanged(m_style, v)) Changed();
}
void TFont::SetEscapement(int v)
{
    if (SetIfChanged(m_escapement, v)) Changed();
}
void TFont::SetOrientation(int v)
{
    if (SetIfChanged(m_orientation, v)) Changed();
}

int TFont::Size() const
{
    // Classic rounding of -Height * 72 / PPI (MulDiv rounds half away from zero).
    int ppi = Screen()->PixelsPerInch();
    // A negative height gives a positive size: at 96 pixels per inch, -11 gives 8.25, rounded to
    // 8, while a height of 11 gives -8.
    return int(std::lround(-double(m_height) * 72.0 / ppi));
}

void TFont::SetSize(int points)
{
    int ppi = Screen()->PixelsPerInch();
    // Stores the negative height that Size() turns back into points. 8 points at 96 pixels per
    // inch are 10.67 pixels, stored as -11; the rounding means that not every height corresponds
    // to a whole point size.
    SetHeight(-int(std::lround(double(points) * ppi / 72.0)));
}

void TFont::Assign(const TPersistent* source)
{
    auto* f = qobject_cast<const TFont*>(source);
    if (!f) {
        TPersistent::Assign(source);
        return;
    }
    // Must list every field copied below; a field left out would make a font that differs only
    // there count as equal and not be copied.
    if (f->m_charset == m_charset && f->m_color == m_color && f->m_height == m_height && f->m_name == m_name &&
        f->m_pitch == m_pitch && f->m_style == m_style && f->m_escapement == m_escapement &&
        f->m_orientation == m_orientation) {
        return;
    }
    m_charset = f->m_charset;
    m_color = f->m_color;
    m_height = f->m_height;
    m_name = f->m_name;
    m_pitch = f->m_pitch;
    m_style = f->m_style;
    m_escapement = f->m_escapement;
    m_orientation = f->m_orientation;
    Changed();
}

QFont TFont::ToQFont() const
{
    // Weight is reduced to 700 or 400, and only fixed pitch is passed on. Colour, charset,
    // escapement and orientation are not part of the result, so code that draws with it must apply
    // colour and rotation itself.
    return LogicalFontToQFont(m_name, m_height, IsBold() ? 700 : 400, m_style.testFlag(fsItalic),
                              m_style.testFlag(fsUnderline), m_style.testFlag(fsStrikeOut), m_pitch == fpFixed ? 1 : 0);
}

namespace {

// Serves both directions, so each number and each name should appear once.
const TIdentValue<int> kCharsetNames[] = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129},    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

}   // namespace

bool CharsetToIdent(int charset, QString& ident)
{
    return ValueToIdent(kCharsetNames, charset, ident);
}

bool IdentToCharset(const QString& ident, int& charset)
{
    return IdentToValue(kCharsetNames, ident, charset);
}

QString ResolveFontFamily(const QString& name)
{
    // Keys must be in lower case, since the name is lowered before the search.
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    auto it = map.find(name.trimmed().toLower());
    // " Arial " finds Liberation Sans despite case and spaces; a name not in the table is returned
    // exactly as given, untrimmed.
    return it == map.end() ? name : it.value();
}

}   // namespace Bxr

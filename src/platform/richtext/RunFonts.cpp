/*
 * Turns the sparse character formats of a loaded document into complete ones, so that each run
 * carries a concrete font, pixel size and colour. ApplyRunFonts walks the blocks, has a resolver
 * fill the gaps from the default font, and writes the results back. RunFont goes the other way and
 * rebuilds a TFont from a format resolved like this, so it has to come second. The two share the
 * font name property and the pixel size.
 */
#include "platform/richtext/RunFonts.h"

#include "platform/graphics/Graphics.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RtfReader.h"

#include <QFontDatabase>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <unordered_map>

namespace Bxr {

namespace {
constexpr int kMaxPixelSize = 2184;   // 1638 points at 96 PPI

// The family set is built on the first call and kept, so fonts installed later are not noticed.
// Both sides are lowered, which makes the comparison ignore case.
bool FontInstalled(const QString& name)
{
    static const QSet<QString> families = [] {
        QSet<QString> set;
        for (const QString& f : QFontDatabase::families()) {
            set.insert(f.toLower());
        }
        return set;
    }();
    return families.contains(ResolveFontFamily(name).toLower());
}

// A missing font of a known family is drawn in the family's standard font, so that its
// metrics are the same everywhere instead of whatever the system falls back to.
QString StandIn(const QString& name, int hint)
{
    if (name.isEmpty() || FontInstalled(name)) {
        return name;
    }
    switch (hint) {
    case QFont::Serif: return QStringLiteral("Times New Roman");
    case QFont::TypeWriter: return QStringLiteral("Courier New");
    case QFont::SansSerif: return QStringLiteral("Arial");
    default: return name;
    }
}

// The family list wins over the single family property, and the default font's name is used only
// when both are empty.
QString FamilyOf(const QTextCharFormat& format, const TFont& defaultFont)
{
    QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) {
        return families.first();
    }
    QString family = format.stringProperty(QTextFormat::FontFamily);
    if (!family.isEmpty()) {
        return family;
    }
    return defaultFont.Name();
}

// Resolves formats for one document. The cache is keyed by format index, which has meaning only
// within that document, so a resolver must not be reused for another. The default font is held by
// reference and must outlive it.
class TRunResolver {
public:
    TRunResolver(const TFont& defaultFont, int ppi) : m_default(defaultFont), m_base(defaultFont.ToQFont()), m_ppi(ppi)
    {}
    const QFont& Base() const { return m_base; }

    QTextCharFormat Resolve(const QTextCharFormat& source, int formatIndex)
    {
        auto it = m_cache.find(formatIndex);
        if (it != m_cache.end()) {
            return it->second;
        }
        // Attributes the run states itself win; the rest come from the base font.
        QFont f = source.font().resolve(m_base);
        int hint = source.hasProperty(RtfReader::FontFamilyHintProperty)
            ? source.intProperty(RtfReader::FontFamilyHintProperty)
            : int(f.styleHint());
        // pixelSize() is -1 for a font sized in points, so the points are converted: 12 points at
        // 96 PPI give 12 * 96 / 72 = 16 pixels.
        int px = f.pixelSize() > 0 ? f.pixelSize() : int(std::lround(f.pointSizeF() * m_ppi / 72.0));
        px = std::clamp(px, 1, kMaxPixelSize);
        int shift = 0;
        // The shift is taken from the full size, before the run is made smaller. At 24 pixels a
        // superscript gets shift 8 and a subscript -4, and both are then drawn at 16 pixels.
        if (source.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
            shift = int(std::lround(px / 3.0));
        } else if (source.verticalAlignment() == QTextCharFormat::AlignSubScript) {
            shift = -int(std::lround(px / 6.0));
        }
        if (shift != 0) {
            px = std::max(1, int(std::lround(px * 2 / 3.0)));
        }
        TFontStyles style;
        if (f.weight() >= QFont::DemiBold) style |= fsBold;
        if (f.italic()) style |= fsItalic;
        if (f.underline()) style |= fsUnderline;
        if (f.strikeOut()) style |= fsStrikeOut;
        m_font.SetName(StandIn(FamilyOf(source, m_default), hint));
        m_font.SetHeight(-px);
        m_font.SetStyle(style);
        m_font.SetPitch(source.fontFixedPitch() || hint == QFont::TypeWriter ? fpFixed : fpDefault);

        QTextCharFormat result = source;
        result.setFont(m_font.ToQFont(), QTextCharFormat::FontPropertiesAll);
        result.setProperty(TRichTextDocument::FontNameProperty, m_font.Name());
        // Size and shift already express the raised or lowered position; leaving the alignment set
        // would make Qt apply its own on top.
        result.setVerticalAlignment(QTextCharFormat::AlignNormal);
        if (shift != 0) {
            result.setProperty(TRichTextDocument::BaselineShiftProperty, shift);
        }
        // No brush means the run states no colour, so it takes the default font's.
        if (source.foreground().style() == Qt::NoBrush) {
            result.setForeground(ColorToQColor(m_default.Color()));
        }
        m_cache.emplace(formatIndex, result);
        return result;
    }

private:
    const TFont& m_default;
    QFont m_base;
    int m_ppi;
    TFont m_font;
    std::unordered_map<int, QTextCharFormat> m_cache;
};

// A format waiting to be written. Positions stay valid because applying formats does not change
// the text length.
struct TRunChange {
    int Position;
    int Length;
    QTextCharFormat Format;
};
}   // namespace

void ApplyRunFonts(QTextDocument& doc, const TFont& defaultFont, Qt::Alignment alignment, int ppi)
{
    TRunResolver resolver(defaultFont, ppi);
    doc.setDefaultFont(resolver.Base());
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    QList<TRunChange> changes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        cursor.setPosition(b.position());
        // Only paragraphs without an alignment of their own get the caller's; merging keeps their
        // other settings, such as indents.
        if (!b.blockFormat().hasProperty(QTextFormat::BlockAlignment)) {
            QTextBlockFormat aligned;
            aligned.setAlignment(alignment);
            cursor.mergeBlockFormat(aligned);
        }
        // An empty paragraph has no fragments, so this format alone gives it a font.
        cursor.setBlockCharFormat(resolver.Resolve(b.charFormat(), b.charFormatIndex()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (fragment.isValid()) {
                // Collected first and applied after the walk, since setting a format can split or
                // join the fragments being iterated.
                changes.append({fragment.position(), fragment.length(),
                                resolver.Resolve(fragment.charFormat(), fragment.charFormatIndex())});
            }
        }
    }
    for (const TRunChange& c : changes) {
        cursor.setPosition(c.Position);
        cursor.setPosition(c.Position + c.Length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.Format);
    }
    cursor.endEditBlock();
}

void RunFont(const QTextCharFormat& format, TFont& font)
{
    QFont f = format.font();
    TFontStyles style;
    if (f.weight() >= QFont::DemiBold) style |= fsBold;
    if (f.italic()) style |= fsItalic;
    if (f.underline()) style |= fsUnderline;
    if (f.strikeOut()) style |= fsStrikeOut;
    font.SetName(format.property(TRichTextDocument::FontNameProperty).toString());
    // Negative as in Resolve, and at least one pixel in size even if the format holds no pixel
    // size.
    font.SetHeight(-std::max(f.pixelSize(), 1));
    font.SetStyle(style);
    font.SetPitch(f.fixedPitch() ? fpFixed : fpDefault);
    font.SetColor(QColorToColor(format.foreground().color()));
}

}   // namespace Bxr

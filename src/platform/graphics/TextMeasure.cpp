/*
 * Turns logical fonts into Qt fonts and measures text with them, without kerning, so a string's
 * width is the sum of its characters' advances. MeasuredFont looks a font up in the calling
 * thread's cache; on a miss it builds the QFont through LogicalFontToQFont and wraps it in a
 * TMeasuredFont. That object takes its line metrics at once, but fills its Latin-1 advances and
 * raw font on first use, inside const methods. These lazy writes take no lock, which is why the
 * cache is kept per thread.
 */
#include "platform/graphics/TextMeasure.h"

#include <QHash>
#include <cmath>
#include <list>
#include <unordered_map>

namespace Bxr {

TMeasuredFont::TMeasuredFont(const QFont& font) : m_font(font), m_metrics(font)
{
    m_ascent = m_metrics.ascent();
    m_descent = m_metrics.descent();
    m_ascentPx = int(std::lround(m_ascent));
    // Both parts are rounded separately, so that the height is exactly the ascent in pixels plus a
    // whole descent: 12.4 and 3.4 give 12 + 3 = 15, not 16.
    m_height = m_ascentPx + int(std::lround(m_descent));
    m_aveChar = int(std::lround(m_metrics.averageCharWidth()));
    if (m_aveChar <= 0) {
        m_aveChar = std::max(1, int(std::lround(m_metrics.horizontalAdvance(QLatin1Char('x')))));
    }
    m_lineWidth = std::max(1.0, m_metrics.lineWidth());
    // The offset is to the line's centre; at least half the thickness keeps its upper edge from
    // rising above the baseline.
    m_underlinePos = std::max(m_metrics.underlinePos(), m_lineWidth / 2);
    m_strikeOutPos = m_metrics.strikeOutPos();
    // A negative entry means not measured yet; the inline Advance in the header relies on this
    // too.
    std::fill(std::begin(m_latin), std::end(m_latin), -1.0);
}

const QRawFont& TMeasuredFont::Raw() const
{
    if (!m_rawMade) {
        m_raw = QRawFont::fromFont(m_font);
        m_rawMade = true;
    }
    return m_raw;
}

double TMeasuredFont::Advance(QChar c) const
{
    ushort u = c.unicode();
    if (u < 256) {
        double& a = m_latin[u];
        if (a < 0) {
            a = m_metrics.horizontalAdvance(c);
        }
        return a;
    }
    return m_metrics.horizontalAdvance(c);
}

double TMeasuredFont::MeasureAdvance(const QString& text, int index) const
{
    QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        return m_metrics.horizontalAdvance(text.mid(index, 2));
    }
    if (c.isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate()) {
        // The high half has already been given the width of the whole pair, so this half must add
        // nothing.
        return 0;
    }
    return Advance(c);
}

double TMeasuredFont::Width(const QString& text) const
{
    double w = 0;
    for (int i = 0; i < text.size(); ++i) {
        w += Advance(text, i);
    }
    return w;
}

QList<int> TMeasuredFont::Advances(const QString& text) const
{
    QList<int> dx(text.size());
    // Rounding the running total keeps errors from adding up. Three advances of 3.4 total 3.4, 6.8
    // and 10.2, which round to 3, 7 and 10, so the result is 3, 4, 3; rounding each alone would
    // give 9.
    double cum = 0;
    long prev = 0;
    for (int i = 0; i < text.size(); ++i) {
        cum += Advance(text, i);
        long now = std::lround(cum);
        dx[i] = int(now - prev);
        prev = now;
    }
    return dx;
}

QFont LogicalFontToQFont(const QString& name, int height, int weight, bool italic, bool underline, bool strikeOut,
                         int pitch)
{
    QFont f(ResolveFontFamily(name));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 100, 900)));
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    if ((pitch & 3) == 1) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    // Heights from foreign files may be anything; keep them to what a font engine can render.
    int h = int(std::min<qint64>(std::abs(qint64(height)), 4096));
    if (h == 0) {
        h = 16;
    }
    f.setPixelSize(h);
    if (height > 0) {
        // A positive height is the cell height: pick the em size whose ascent + descent fits.
        QFontMetricsF m(f);
        double cell = m.ascent() + m.descent();
        if (cell > 0) {
            // Scales the em size by h / cell: with h = 16 and a measured cell of 18.6, 256 / 18.6
            // gives 14. A negative height skips this, its absolute value being the em size itself.
            f.setPixelSize(std::max(1, int(std::lround(h * h / cell))));
        }
    }
    return f;
}

namespace {

struct FontKey {
    QString name;
    int height, style, pitch;
    bool operator==(const FontKey& o) const
    {
        return height == o.height && style == o.style && pitch == o.pitch && name == o.name;
    }
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const
    {
        return qHash(k.name) ^ (size_t(unsigned(k.height)) * 131u) ^ (size_t(unsigned(k.style)) << 20) ^
            (size_t(unsigned(k.pitch)) << 24);
    }
};

// Least recently used fonts at the back of the list; the map points into it.
struct FontCache {
    using Entry = std::pair<FontKey, TMeasuredFontPtr>;
    std::list<Entry> order;
    std::unordered_map<FontKey, std::list<Entry>::iterator, FontKeyHash> index;
};

// One a thread: pages are played in worker threads, and a font engine's glyph caches are
// not to be shared between threads.
FontCache& Cache()
{
    thread_local FontCache cache;
    return cache;
}

TMeasuredFontPtr Measure(const FontKey& key)
{
    QFont f = LogicalFontToQFont(key.name, key.height, (key.style & TFont::fsBold) ? 700 : 400,
                                 key.style & TFont::fsItalic, key.style & TFont::fsUnderline,
                                 key.style & TFont::fsStrikeOut, key.pitch == TFont::fpFixed ? 1 : 0);
    return std::make_shared<const TMeasuredFont>(f);
}

}   // namespace

TMeasuredFontPtr MeasuredFont(const QString& name, int height, int styleBits, int pitch)
{
    FontCache& cache = Cache();
    FontKey key{name, height, styleBits, pitch};
    // Runs of text in one font hit the front entry and need neither hashing nor relinking.
    if (!cache.order.empty() && cache.order.front().first == key) {
        return cache.order.front().second;
    }
    auto it = cache.index.find(key);
    if (it != cache.index.end()) {
        // Splicing relinks the node without copying it, so the iterator stored in the index stays
        // valid.
        cache.order.splice(cache.order.begin(), cache.order, it->second);
        return it->second->second;
    }
    if (int(cache.order.size()) >= kMeasuredFontCacheLimit) {
        // The index entry goes first, because its key is read from the list node that is removed
        // next. Callers still holding the shared pointer keep the font alive.
        cache.index.erase(cache.order.back().first);
        cache.order.pop_back();
    }
    cache.order.emplace_front(key, Measure(key));
    cache.index.emplace(std::move(key), cache.order.begin());
    return cache.order.front().second;
}

int MeasuredFontCacheCount()
{
    return int(Cache().order.size());
}

}   // namespace Bxr

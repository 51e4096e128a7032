#include "platform/graphics/TextMeasure.h"

#include <QHash>
#include <unordered_map>
#include <cmath>
#include <memory>

TMeasuredFont::TMeasuredFont(const QFont& font)
    : m_font(font), m_metrics(font)
{
    m_ascent = m_metrics.ascent();
    m_descent = m_metrics.descent();
    m_ascentPx = int(std::lround(m_ascent));
    m_height = m_ascentPx + int(std::lround(m_descent));
    m_aveChar = int(std::lround(m_metrics.averageCharWidth()));
    if (m_aveChar <= 0) {
        m_aveChar = std::max(1, int(std::lround(m_metrics.horizontalAdvance(QLatin1Char('x')))));
    }
    std::fill(std::begin(m_latin), std::end(m_latin), -1.0);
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

double TMeasuredFont::Advance(const QString& text, int index) const
{
    QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        return m_metrics.horizontalAdvance(text.mid(index, 2));
    }
    if (c.isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate()) {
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

QFont LogicalFontToQFont(const QString& name, int height, int weight, bool italic, bool underline,
                         bool strikeOut, int pitch)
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
            f.setPixelSize(std::max(1, int(std::lround(h * h / cell))));
        }
    }
    return f;
}

const TMeasuredFont& MeasuredFont(const QString& name, int height, int styleBits, int pitch)
{
    struct Key {
        QString name;
        int height, style, pitch;
        bool operator==(const Key& o) const {
            return height == o.height && style == o.style && pitch == o.pitch && name == o.name;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return qHash(k.name) ^ (size_t(unsigned(k.height)) * 131u) ^ (size_t(unsigned(k.style)) << 20) ^ (size_t(unsigned(k.pitch)) << 24);
        }
    };
    static std::unordered_map<Key, std::unique_ptr<TMeasuredFont>, KeyHash> cache;
    static const TMeasuredFont* last = nullptr;
    static Key lastKey;
    Key key{name, height, styleBits, pitch};
    if (last && lastKey == key) {
        return *last;
    }
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont f = LogicalFontToQFont(name, height, (styleBits & TFont::fsBold) ? 700 : 400,
                                     styleBits & TFont::fsItalic, styleBits & TFont::fsUnderline,
                                     styleBits & TFont::fsStrikeOut, pitch == TFont::fpFixed ? 1 : 0);
        it = cache.emplace(key, std::make_unique<TMeasuredFont>(f)).first;
    }
    last = it->second.get();
    lastKey = key;
    return *last;
}

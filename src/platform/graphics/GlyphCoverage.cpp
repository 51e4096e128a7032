/*
 * Finds letters that no font can draw and reports them through the installed handler, once per
 * font family and script. Text that is plainly covered is dismissed by a quick scan; other letters
 * go through a trial text layout whose result is remembered. The handler, the remembered results
 * and the reports made share one state object and its mutex.
 */
#include "platform/graphics/GlyphCoverage.h"

#include "platform/graphics/Graphics.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <mutex>
#include <QSet>
#include <QTextLayout>

namespace Bxr {

namespace {

struct TCoverageState {
    std::mutex mutex;
    TMissingGlyphHandler handler;
    QHash<QString, QHash<char32_t, bool>> drawable;   // family -> letter -> some font has it
    QSet<QPair<QString, int>> reported;   // (family, script)
};

TCoverageState& State()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static TCoverageState state;
    return state;
}

// Lays the letter out as the painter would, font fallback included: glyph 0 means no font has it.
bool Drawable(const QString& family, char32_t letter)
{
    QFont font(family);
    QTextLayout layout(QString::fromUcs4(&letter, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // No glyph runs at all also counts as not drawable.
    if (runs.isEmpty()) return false;
    for (const QGlyphRun& run : runs) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) return false;
        }
    }
    return true;
}

}   // namespace

void SetMissingGlyphHandler(TMissingGlyphHandler handler)
{
    TCoverageState& s = State();
    std::unique_lock lock(s.mutex);
    s.handler = std::move(handler);
    // A new handler hears about every script afresh. The layout results stay, as they do not
    // depend on the handler.
    s.reported.clear();
}

void NoteGlyphCoverage(const TFont& font, const QString& text)
{
    TCoverageState& s = State();
    if (!s.handler) return;
    // Latin, Greek and Cyrillic letters and the usual signs are in every font we install.
    bool plain = true;
    // Works on UTF-16 units; surrogates lie above 0x0530, so letters beyond the basic plane lead
    // to the full check.
    for (QChar c : text) {
        if (c.unicode() >= 0x0530 && !(c.unicode() >= 0x2000 && c.unicode() < 0x2070)) {
            plain = false;
            break;
        }
    }
    if (plain) return;
    std::unique_lock lock(s.mutex);
    const QString family = font.Name();
    QHash<char32_t, bool>& known = s.drawable[family];
    for (char32_t letter : text.toUcs4()) {
        if (letter < 0x0530 || QChar::isSpace(letter) || QChar::category(letter) == QChar::Other_Control) continue;
        auto it = known.constFind(letter);
        // Each letter is laid out once per family; the answer is kept for the life of the process.
        const bool ok = it != known.constEnd() ? *it : *known.insert(letter, Drawable(family, letter));
        if (ok) continue;
        const QChar::Script script = QChar::script(letter);
        if (!s.reported.contains({family, int(script)})) {
            s.reported.insert({family, int(script)});
            // Called with the mutex held, so the handler must not call SetMissingGlyphHandler.
            s.handler(family, script, letter);
        }
    }
}

}   // namespace Bxr

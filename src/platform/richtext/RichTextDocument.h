#pragma once
// The content of a rich text element: RTF, HTML or plain text, laid out at the screen PPI and
// drawn through a canvas as real text (one text record per run, in the run's font and colour),
// so that metafile pages carry the text for export.
//
// The layout is the canvas's own: every run's font is the Qt font of the logical font it is
// drawn with, so measuring and drawing break lines at the same places.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"
#include "platform/richtext/ContentKind.h"

#include <QByteArray>
#include <QString>
#include <QTextFormat>
#include <Qt>
#include <memory>

class QTextDocument;

namespace Bxr {

class TCanvas;
class TFont;

class BXR_EXPORT TRichTextDocument {
public:
    // Char format property of the laid-out document: the logical font name a run is drawn
    // with (the content's name, or a stand-in of its family when that font is missing).
    static constexpr int FontNameProperty = QTextFormat::UserProperty + 2;
    // Pixels a superscript run is raised (a subscript run: negative) above the baseline; the
    // layout itself sees such runs as small text on the baseline.
    static constexpr int BaselineShiftProperty = QTextFormat::UserProperty + 3;

    TRichTextDocument();
    ~TRichTextDocument();
    TRichTextDocument(const TRichTextDocument&) = delete;
    TRichTextDocument& operator=(const TRichTextDocument&) = delete;

    // The element's font (name, size, style, colour) and alignment apply wherever the content
    // sets none. Either may be set before or after loading.
    void SetDefaultFont(const TFont* font);
    // Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter or Qt::AlignJustify.
    void SetAlignment(Qt::Alignment alignment);

    // Raise ERichTextError, keeping the previous content, for a file that cannot be read or
    // data that is binary; damaged RTF loads what can be read.
    void LoadFromFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& data);
    void Clear();
    // What was loaded (rcPlainText when empty).
    TRichTextContent Content() const { return m_content; }
    // Whether RTF data ended inside an open group.
    bool Truncated() const { return m_truncated; }
    QString PlainText() const;

    // The laid-out document; valid until the next change of this object.
    const QTextDocument& Document() const;
    // The height in pixels the whole text needs at widthPx.
    int MeasureHeight(int widthPx) const;
    // Draws the lines that fit whole into rect, clipped to it; returns the height they take.
    int Draw(TCanvas& canvas, const TRect& rect) const;

private:
    QTextDocument& Built() const;
    void LayOut(int widthPx) const;

    QByteArray m_source;
    TRichTextContent m_content = rcPlainText;
    mutable bool m_truncated = false;   // found while building
    std::unique_ptr<TFont> m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    mutable std::unique_ptr<QTextDocument> m_doc;   // built on demand from m_source
};

}   // namespace Bxr

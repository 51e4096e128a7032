#pragma once
// Reads RTF (the classic 1.x syntax) into a QTextDocument.
//
// Only what the RTF states is put into the formats: a run without \fs has no font size, a
// paragraph without \ql/\qc/\qr/\qj no alignment, so that the document's default font and the
// caller's alignment apply there. Sizes are in layout pixels at the given resolution: font
// sizes as pixel sizes, indents, spacing and tab stops in pixels.
//
// Damaged data (unbalanced braces, truncation, huge numbers, deep nesting, unknown words) gives
// what could be read; data that does not start as RTF raises ERichTextError.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

namespace Bxr {

class BXR_EXPORT RtfReader {
public:
    // Char format property holding the RTF font family (\froman, \fswiss ...) as a
    // QFont::StyleHint, for choosing a stand-in when the named font is missing.
    static constexpr int FontFamilyHintProperty = QTextFormat::UserProperty + 1;

    explicit RtfReader(int pixelsPerInch = 96);
    // Replaces doc's content with the RTF document in data (undo is switched off on doc).
    void Read(const QByteArray& data, QTextDocument* doc);
    // Whether the last Read ended inside an open group (a truncated or unbalanced file).
    bool Truncated() const { return m_truncated; }
    // Whether data starts with "{\rtf" (after blanks and a UTF-8 byte order mark).
    static bool IsRtf(const QByteArray& data);

private:
    int m_ppi;
    bool m_truncated = false;
};

}   // namespace Bxr

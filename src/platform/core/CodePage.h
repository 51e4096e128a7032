#pragma once
// Windows code pages and the font charsets that name them: the one conversion between byte
// text and Unicode for metafile text, RTF and the component stream. Single-byte code pages
// convert exactly both ways; Windows-1252 keeps its five unassigned bytes as the C1 controls
// of the same value, as Windows does, so that no byte is lost. Bytes of an unknown code page
// are read as Windows-1252.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <unordered_map>

namespace Bxr {

// The code page of a font charset; 0 for charsets that mean "the document's code page"
// (ANSI, DEFAULT, SYMBOL and unknown values).
BXR_EXPORT int CodePageOfCharset(int charset);
// The code page text of a font charset is stored in: CodePageOfCharset, Windows-1252 for 0.
BXR_EXPORT int AnsiCodePageOfCharset(int charset);
// The font charset whose code page covers every character of text: the ANSI charset first, then
// the other single-byte charsets; -1 when none does.
BXR_EXPORT int CharsetCovering(QStringView text);

BXR_EXPORT bool IsSingleByteCodePage(int codePage);
// True when every character of text has a byte sequence in codePage.
BXR_EXPORT bool CodePageCovers(int codePage, QStringView text);
BXR_EXPORT QString DecodeCodePage(const QByteArray& bytes, int codePage);
// Characters the code page lacks become '?'.
BXR_EXPORT QByteArray EncodeCodePage(QStringView text, int codePage);

// Text of a font charset (DecodeCodePage / EncodeCodePage with AnsiCodePageOfCharset).
BXR_EXPORT QString DecodeCharsetText(const QByteArray& bytes, int charset);
BXR_EXPORT QByteArray EncodeCharsetText(QStringView text, int charset);

// Decodes runs of many code pages, keeping one converter per multi-byte code page.
class BXR_EXPORT TCodePageDecoder {
public:
    // Each call decodes bytes on their own: an incomplete double-byte sequence at the end is
    // dropped, not carried into the next call.
    QString Decode(const QByteArray& bytes, int codePage);

private:
    QStringDecoder& DecoderFor(int codePage);
    std::unordered_map<int, QStringDecoder> m_decoders;
};

}   // namespace Bxr

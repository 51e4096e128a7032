#pragma once
// Windows code pages of RTF text: \ansicpg, \cpg and the code page implied by a font's
// \fcharset. Decoding goes through Qt's converters; bytes of an unknown code page are read as
// Windows-1252, the classic ANSI code page.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <unordered_map>

// The code page of a font charset; 0 for charsets that mean "the document's code page"
// (ANSI, DEFAULT, SYMBOL and unknown values).
int CodePageOfCharset(int charset);

class TCodePageDecoder {
public:
    // Each call decodes bytes on their own: an incomplete double-byte sequence at the end is
    // dropped, not carried into the next call.
    QString Decode(const QByteArray& bytes, int codePage);

private:
    QStringDecoder& DecoderFor(int codePage);
    std::unordered_map<int, QStringDecoder> m_decoders;
};

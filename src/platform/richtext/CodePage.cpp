/*
 * Turns font charsets into code page numbers, and bytes in a code page into text. A decoder looks
 * up the converter by name at the first use of a code page and keeps it for later calls.
 */
#include "platform/richtext/CodePage.h"

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

namespace {
QByteArray ConverterName(int codePage)
{
    switch (codePage) {
    case 437: case 737: case 775: case 850: case 852: case 855: case 857: case 860:
    case 861: case 862: case 863: case 864: case 865: case 866: case 869:
        return "IBM" + QByteArray::number(codePage);
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20866: return "KOI8-R";
    case 65001: return "UTF-8";
    default:
        // 28591 gives ISO-8859-1 and 28605 gives ISO-8859-15.
        if (codePage >= 28591 && codePage <= 28605) {
            return "ISO-8859-" + QByteArray::number(codePage - 28590);
        }
        // A number with no such converter still gets a name here; DecoderFor then finds the
        // decoder invalid and falls back.
        return "windows-" + QByteArray::number(codePage);
    }
}
}

QStringDecoder& TCodePageDecoder::DecoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end()) {
        return it->second;
    }
    QStringDecoder decoder(ConverterName(codePage).constData());
    if (!decoder.isValid()) {
        // This converter is also found by name and may be missing, while Latin-1 is built into Qt.
        decoder = QStringDecoder("windows-1252");
    }
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringConverter::Latin1);
    }
    // A fallback is stored under the requested number too, so the failed lookup is not repeated.
    // References to map elements survive later insertions.
    return m_decoders.emplace(codePage, std::move(decoder)).first->second;
}

QString TCodePageDecoder::Decode(const QByteArray& bytes, int codePage)
{
    QStringDecoder& decoder = DecoderFor(codePage);
    QString text = decoder.decode(bytes);
    decoder.resetState();
    return text;
}

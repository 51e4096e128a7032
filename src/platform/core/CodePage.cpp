#include "platform/core/CodePage.h"

#include <QHash>
#include <mutex>
#include <QStringEncoder>
#include <map>
#include <memory>

namespace Bxr {

namespace {

QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869: return "IBM" + QByteArray::number(codePage);
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20866: return "KOI8-R";
    case 65001: return "UTF-8";
    default:
        if (codePage >= 28591 && codePage <= 28605) {
            // 28592 gives 2, hence ISO-8859-2.
            return "ISO-8859-" + QByteArray::number(codePage - 28590);
        }
        return "windows-" + QByteArray::number(codePage);
    }
}

bool isMultiByte(int codePage)
{
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 65001: return true;
    default: return false;
    }
}

// Windows-1252 0x80..0x9F; the five unassigned bytes map to themselves as C1 controls.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// toUnicode holds 0xFFFD for a byte with no single character; fromUnicode has no entry for it, so
// encoding cannot pick such a byte.
struct TSingleByteTable {
    char16_t toUnicode[256];
    QHash<char16_t, uchar> fromUnicode;
};

// Windows-1252 is built without a converter, so its table is there whatever Qt supports and can
// serve as the fallback. Returns null when Qt has no converter for another code page.
std::unique_ptr<TSingleByteTable> buildTable(int codePage)
{
    auto table = std::make_unique<TSingleByteTable>();
    if (codePage == 1252) {
        for (int b = 0; b < 256; ++b) {
            table->toUnicode[b] = b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b);
        }
    } else {
        QStringDecoder decoder(converterName(codePage).constData(), QStringDecoder::Flag::Stateless);
        if (!decoder.isValid()) return nullptr;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            table->toUnicode[b] = s.size() == 1 ? s[0].unicode() : char16_t(0xFFFD);
        }
    }
    for (int b = 255; b >= 0; --b) {   // the lowest byte wins for characters listed twice
        if (table->toUnicode[b] != 0xFFFD) table->fromUnicode.insert(table->toUnicode[b], uchar(b));
    }
    return table;
}

// The table of a single-byte code page; Windows-1252's for unknown ones.
const TSingleByteTable& tableOf(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TSingleByteTable>> tables;
    std::unique_lock lock(mutex);
    auto it = tables.find(codePage);
    if (it == tables.end()) it = tables.emplace(codePage, buildTable(codePage)).first;
    if (!it->second) {   // no converter: read as Windows-1252
        lock.unlock();
        return tableOf(1252);
    }
    return *it->second;
}

bool hasConverter(int codePage)
{
    return QStringDecoder(converterName(codePage).constData()).isValid();
}

// One character of a multi-byte code page; empty when the code page lacks it.
QByteArray encodeMultiByte(QStringView ch, int codePage)
{
    QStringEncoder encoder(converterName(codePage).constData(), QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(ch);
    if (encoder.hasError() || bytes.isEmpty()) return QByteArray();
    QStringDecoder back(converterName(codePage).constData(), QStringDecoder::Flag::Stateless);
    // Decoding the bytes again catches a converter that puts a substitute for the character
    // without reporting an error.
    return QString(back.decode(bytes)) == ch ? bytes : QByteArray();
}

// Calls f with each character of text (a surrogate pair counts as one).
template <typename F>
void forEachCharacter(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Takes two units from a high surrogate, so that a character outside the basic plane
        // reaches the converter whole.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        f(text.mid(i, n));
        i += n - 1;
    }
}

}   // namespace

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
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

int AnsiCodePageOfCharset(int charset)
{
    const int codePage = CodePageOfCharset(charset);
    return codePage ? codePage : 1252;
}

// Returns the first match in the listed order, so plain ASCII and empty text give 0. Russian text
// fails for 0 and 238 and gives 204, where Qt has the converter for 1251.
int CharsetCovering(QStringView text)
{
    // ANSI, EASTEUROPE, RUSSIAN, GREEK, TURKISH, BALTIC, HEBREW, ARABIC, VIETNAMESE, THAI
    static const int charsets[] = {0, 238, 204, 161, 162, 186, 177, 178, 163, 222};
    for (int charset : charsets) {
        if (CodePageCovers(AnsiCodePageOfCharset(charset), text)) return charset;
    }
    return -1;
}

bool IsSingleByteCodePage(int codePage)
{
    return !isMultiByte(codePage);
}

bool CodePageCovers(int codePage, QStringView text)
{
    if (isMultiByte(codePage)) {
        // Without a converter the answer is false even for empty text.
        bool covered = hasConverter(codePage);
        forEachCharacter(text, [&](QStringView ch) { covered = covered && !encodeMultiByte(ch, codePage).isEmpty(); });
        return covered;
    }
    const TSingleByteTable& table = tableOf(codePage);
    for (QChar ch : text) {
        if (!table.fromUnicode.contains(ch.unicode())) return false;
    }
    return true;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    // Decode sends work back here by the opposite of this test, so the two cannot call each other
    // endlessly.
    if (isMultiByte(codePage) && hasConverter(codePage)) return TCodePageDecoder().Decode(bytes, codePage);
    const TSingleByteTable& table = tableOf(codePage);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast to uchar is needed because char may be signed, and byte 0x80 would then index
    // before the table.
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(table.toUnicode[uchar(bytes[i])]);
    return text;
}

QByteArray EncodeCodePage(QStringView text, int codePage)
{
    QByteArray out;
    out.reserve(text.size());
    if (isMultiByte(codePage) && hasConverter(codePage)) {
        forEachCharacter(text, [&](QStringView ch) {
            const QByteArray bytes = encodeMultiByte(ch, codePage);
            out.append(bytes.isEmpty() ? QByteArray("?") : bytes);
        });
        return out;
    }
    const TSingleByteTable& table = tableOf(codePage);
    for (QChar ch : text) out.append(char(table.fromUnicode.value(ch.unicode(), uchar('?'))));
    return out;
}

QString DecodeCharsetText(const QByteArray& bytes, int charset)
{
    return DecodeCodePage(bytes, AnsiCodePageOfCharset(charset));
}

QByteArray EncodeCharsetText(QStringView text, int charset)
{
    return EncodeCodePage(text, AnsiCodePageOfCharset(charset));
}

QStringDecoder& TCodePageDecoder::DecoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end()) {
        return it->second;
    }
    QStringDecoder decoder(converterName(codePage).constData());
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringConverter::Latin1);
    }
    // An unordered_map keeps references to its elements valid when it grows, so the returned
    // decoder outlives later insertions.
    return m_decoders.emplace(codePage, std::move(decoder)).first->second;
}

QString TCodePageDecoder::Decode(const QByteArray& bytes, int codePage)
{
    if (!isMultiByte(codePage) || !hasConverter(codePage)) return DecodeCodePage(bytes, codePage);
    QStringDecoder& decoder = DecoderFor(codePage);
    QString text = decoder.decode(bytes);
    // The kept decoder is stateful. Without the reset a lead byte left at the end of one run would
    // join the first byte of the next.
    decoder.resetState();
    return text;
}

}   // namespace Bxr

#include "barcode/BarCodeSymbols.h"

namespace Bxr {

namespace {

// Code 39: the first eight of the nine elements (bar, space, bar, ... bar), first element in the
// highest bit, 1 = wide. The ninth is wide when fewer than three of the eight are.
const QString kCode39Chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%");
// Indexed by the position in kCode39Chars, so both must keep the same order and length.
const unsigned char kCode39Codes[] = {
    0x1A, 0x90, 0x30, 0xB0, 0x18, 0x98, 0x38, 0x12, 0x92, 0x32,   // 0-9
    0x84, 0x24, 0xA4, 0x0C, 0x8C, 0x2C, 0x06, 0x86, 0x26, 0x0E,   // A-J
    0x81, 0x21, 0xA1, 0x09, 0x89, 0x29, 0x03, 0x83, 0x23, 0x0B,   // K-T
    0xC0, 0x60, 0xE0, 0x48, 0xC8, 0x68,   // U-Z
    0x42, 0xC2, 0x62, 0x4A, 0x54, 0x51, 0x45, 0x15,   // - . blank * $ / + %
};

// Interleaved 2 of 5: five elements in the highest five bits, first element highest, 1 = wide.
const unsigned char kI25Codes[] = {0x30, 0x88, 0x48, 0xC0, 0x28, 0xA0, 0x60, 0x18, 0x90, 0x50};

// POSTNET: five bars, first bar in the lowest bit, 1 = full bar.
const unsigned char kPostnetCodes[] = {0x03, 0x18, 0x14, 0x0C, 0x12, 0x0A, 0x06, 0x11, 0x09, 0x05};

// UPC-A left-hand patterns: seven modules in the lowest seven bits, first module highest, 1 = bar.
const unsigned char kUPCLeft[] = {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};

// True for an empty string as well, which is why the callers test for emptiness or length
// themselves.
bool allOf(const QString& s, const QString& allowed)
{
    for (QChar c : s) {
        if (!allowed.contains(c)) {
            return false;
        }
    }
    return true;
}

void appendElement(TBarPattern& out, bool filled, TBarType width, bool isShort = false)
{
    out.append(TBarElement{width, filled, isShort});
}

// Each module becomes its own narrow element; neighbours of one kind touch when drawn and so form
// wider bars. Digit 0 is 0001101, inverted 1110010.
void appendModules(TBarPattern& out, unsigned modules, bool invert)
{
    for (int bit = 6; bit >= 0; --bit) {
        const bool bar = ((modules >> bit) & 1) != 0;
        appendElement(out, bar != invert, btNarrow);
    }
}

}   // namespace

// Codes needs an entry for each character of chars. Callers should test position to see whether
// the character was found.
unsigned FindCode(QChar ch, const QString& chars, const unsigned char* codes, int& position)
{
    position = int(chars.indexOf(ch));
    return position < 0 ? 0 : codes[position];
}

void AppendBarString(TBarPattern& out, const QString& pattern)
{
    for (QChar c : pattern) {
        switch (c.unicode()) {
        case '0': appendElement(out, true, btNarrow); break;
        case '1': appendElement(out, false, btNarrow); break;
        case '2': appendElement(out, true, btWide); break;
        case '3': appendElement(out, false, btWide); break;
        default: break;
        }
    }
}

void AppendPostnetString(TBarPattern& out, const QString& pattern)
{
    for (QChar c : pattern) {
        switch (c.unicode()) {
        case '0': appendElement(out, true, btNarrow, true); break;
        case '1': appendElement(out, true, btNarrow); break;
        case '2': appendElement(out, false, btNarrow); break;
        default: break;
        }
    }
}

TBarPattern Code39Pattern(const QString& text)
{
    TBarPattern out;
    if (text.isEmpty()) {
        return out;
    }
    // The asterisk is Code 39's start and stop character; it goes through the same loop as the
    // data.
    const QString framed = QLatin1Char('*') + text + QLatin1Char('*');
    for (QChar ch : framed) {
        int pos = -1;
        const unsigned code = FindCode(ch, kCode39Chars, kCode39Codes, pos);
        if (pos < 0) {
            continue;   // not in the set: no symbol and no gap
        }
        int wide = 0;
        for (int i = 0; i < 8; ++i) {
            const bool isWide = ((code >> (7 - i)) & 1) != 0;
            wide += isWide ? 1 : 0;
            appendElement(out, i % 2 == 0, isWide ? btWide : btNarrow);
        }
        // Brings each symbol to exactly three wide elements out of nine: "0" (0x1A) already has
        // three, "1" (0x90) has only two.
        appendElement(out, true, wide < 3 ? btWide : btNarrow);
        appendElement(out, false, btNarrow);   // gap between characters
    }
    return out;
}

TBarPattern Interleaved2of5Pattern(const QString& text)
{
    TBarPattern out;
    if (text.isEmpty() || !allOf(text, QStringLiteral("0123456789"))) {
        return out;
    }
    // Digits are encoded in pairs, so an odd count gets a leading zero: "123" becomes "0123", the
    // pairs 01 and 23.
    const QString digits = text.size() % 2 ? QLatin1Char('0') + text : text;
    AppendBarString(out, QStringLiteral("0101"));
    for (int i = 0; i < digits.size(); i += 2) {
        const unsigned bars = kI25Codes[digits[i].digitValue()];
        const unsigned spaces = kI25Codes[digits[i + 1].digitValue()];
        // The first digit of the pair sets the widths of five bars, the second those of the spaces
        // after them. The low three bits of the codes are unused.
        for (int bit = 7; bit >= 3; --bit) {
            appendElement(out, true, ((bars >> bit) & 1) ? btWide : btNarrow);
            appendElement(out, false, ((spaces >> bit) & 1) ? btWide : btNarrow);
        }
    }
    AppendBarString(out, QStringLiteral("210"));
    return out;
}

TBarPattern PostnetPattern(const QString& text)
{
    TBarPattern out;
    if (text.isEmpty() || !allOf(text, QStringLiteral("0123456789-/"))) {
        return out;
    }
    auto appendDigit = [&out](int d) {
        for (int bit = 0; bit < 5; ++bit) {
            // Each bar brings its own narrow space. Digit 1 (0x18) reads from the lowest bit as
            // short, short, short, full, full.
            AppendPostnetString(out, ((kPostnetCodes[d] >> bit) & 1) ? QStringLiteral("12") : QStringLiteral("02"));
        }
    };
    AppendPostnetString(out, QStringLiteral("12"));
    int sum = 0;
    for (QChar c : text) {
        if (c.isDigit()) {
            sum += c.digitValue();
            appendDigit(c.digitValue());
        }
    }
    // The check digit brings the digit sum to a multiple of ten: a sum of 27 gives 3. The outer
    // modulo turns 10 into 0 when the sum already is one.
    appendDigit((10 - sum % 10) % 10);
    AppendPostnetString(out, QStringLiteral("1"));
    return out;
}

int UPCACheckDigit(const QString& elevenDigits)
{
    int odd = 0;
    int even = 0;
    for (int i = 0; i < elevenDigits.size(); ++i) {
        (i % 2 == 0 ? odd : even) += elevenDigits[i].digitValue();
    }
    // For 01234567890 the odd places sum to 20 and the even ones to 25; 3 * 20 + 25 = 85, so the
    // check digit is 5.
    return (10 - (3 * odd + even) % 10) % 10;
}

TBarPattern UPCAPattern(const QString& text)
{
    // Ten digits get an implied number system digit 0 in front, eleven are the number system
    // digit and the data; the check digit is computed over those. Twelve digits bring their
    // own check digit, which must be the right one.
    TBarPattern out;
    const qsizetype n = text.size();
    if (n < 10 || n > 12 || !allOf(text, QStringLiteral("0123456789"))) {
        return out;
    }
    const QString digits = n == 10 ? QLatin1Char('0') + text : text.left(11);
    const QString all = digits + QString::number(UPCACheckDigit(digits));
    if (n == 12 && all != text) {
        return out;
    }
    AppendBarString(out, QStringLiteral("010"));
    for (int i = 0; i < 6; ++i) {
        appendModules(out, kUPCLeft[all[i].digitValue()], false);
    }
    AppendBarString(out, QStringLiteral("10101"));
    for (int i = 6; i < 12; ++i) {
        appendModules(out, kUPCLeft[all[i].digitValue()], true);
    }
    AppendBarString(out, QStringLiteral("010"));
    return out;
}

QStringList BarCodeTypeCaptions()
{
    // One caption for each of the thirteen enum values; a kind appended to TBarCodeType needs its
    // caption appended here.
    return {QStringLiteral("Code39"),  QStringLiteral("Interleaved 2 of 5"),
            QStringLiteral("Postnet"), QStringLiteral("UPCA"),
            QStringLiteral("QR Code"), QStringLiteral("Data Matrix"),
            QStringLiteral("PDF417"),  QStringLiteral("Code 128"),
            QStringLiteral("EAN-13"),  QStringLiteral("EAN-8"),
            QStringLiteral("UPC-E"),   QStringLiteral("GS1-128"),
            QStringLiteral("Aztec")};
}

// An empty result can mean refused text or a kind that has no bar pattern; the caller cannot tell
// which from the list alone.
TBarPattern BarCodePattern(TBarCodeType type, const QString& text)
{
    switch (type) {
    case bcCode39: return Code39Pattern(text);
    case bcInterleaved2of5: return Interleaved2of5Pattern(text);
    case bcPostnet: return PostnetPattern(text);
    case bcUPCA: return UPCAPattern(text);
    default: return {};   // the libzint kinds have no bar pattern of this kind
    }
}

}   // namespace Bxr

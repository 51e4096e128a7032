/*
 * Checks a code text against the rules of its barcode kind and returns one sentence about the
 * first problem found, or an empty string. Code 39, Interleaved 2 of 5, POSTNET, UPC-A, EAN-13 and
 * EAN-8 are judged here by characters, length or check digit. The remaining kinds go through a
 * trial encoding, whose error text is quoted.
 */
#include "barcode/BarCodeProblems.h"

#include "barcode/ZintSymbols.h"

#include <QStringList>

namespace Bxr {

namespace {

bool AllDigits(const QString& s)
{
    // Only ASCII digits pass, so other Unicode digits fail, as does an empty text.
    for (QChar c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !s.isEmpty();
}

// The names people know the kinds by, in the order of TBarCodeType.
QString KindName(TBarCodeType type)
{
    static const char* const names[] = {"Code 39", "Interleaved 2 of 5", "POSTNET", "UPC-A",  "QR Code",
                                        "Data Matrix", "PDF417", "Code 128", "EAN-13", "EAN-8",
                                        "UPC-E", "GS1-128", "Aztec"};
    const int i = int(type);
    return i >= 0 && i < int(std::size(names)) ? QString::fromLatin1(names[i]) : QStringLiteral("this kind");
}

// Digits with a check digit at the end: the length that carries one, and the lengths accepted.
QString GtinProblem(TBarCodeType type, const QString& text, int withCheck, const QString& lengths)
{
    const QString quoted = QLatin1Char('\'') + text + QLatin1Char('\'');
    QStringList counts = lengths.split(QLatin1Char(' '));
    if (!AllDigits(text) || !counts.contains(QString::number(text.size()))) {
        // Taken off only after the length test, so that "10 11 12" reads "10, 11 or 12" in the
        // message.
        const QString last = counts.takeLast();
        return QStringLiteral("%1 is not %2 or %3 digits, as %4 needs")
            .arg(quoted, counts.join(QLatin1String(", ")), last, KindName(type));
    }
    // Only a text of full length brings its own check digit; shorter accepted ones pass without
    // this test.
    if (text.size() == withCheck && GtinCheckDigit(text.left(withCheck - 1)) != text.back().digitValue())
        return QStringLiteral("%1 has a wrong check digit for %2").arg(quoted, KindName(type));
    return QString();
}

}   // namespace

int GtinCheckDigit(const QString& digits)
{
    // For "7351353" the weighted sum from the right is 9+5+9+1+15+3+21 = 63, so the check digit is
    // 10 - 3 = 7. The outer % 10 turns 10 into 0 when the sum is a multiple of ten.
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        const bool weighted = (digits.size() - 1 - i) % 2 == 0;
        sum += digits[i].digitValue() * (weighted ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

QString BarCodeProblem(TBarCodeType type, const QString& text)
{
    if (text.isEmpty()) return QStringLiteral("the code text is empty, so no %1 symbol is drawn").arg(KindName(type));
    const QString quoted = QLatin1Char('\'') + text + QLatin1Char('\'');
    switch (type) {
    case bcCode39:
        for (QChar c : text) {
            if (!QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%").contains(c))
                return QStringLiteral("%1 has characters Code 39 cannot hold ('%2'); they are left out")
                    .arg(quoted, QString(c));
        }
        return QString();
    case bcInterleaved2of5:
        return AllDigits(text) ? QString() : QStringLiteral("%1 is not digits only, as Interleaved 2 of 5 needs").arg(quoted);
    case bcPostnet:
        for (QChar c : text) {
            if (!c.isDigit() && c != '-' && c != '/')
                return QStringLiteral("%1 holds characters other than digits, '-' and '/', as POSTNET needs").arg(quoted);
        }
        return QString();
    case bcUPCA: return GtinProblem(type, text, 12, QStringLiteral("10 11 12"));
    case bcEAN13: return GtinProblem(type, text, 13, QStringLiteral("12 13"));
    case bcEAN8: return GtinProblem(type, text, 8, QStringLiteral("7 8"));
    default: break;
    }
    // EAN-13 and EAN-8 have returned above, so the encoding is spent only on kinds without a check
    // here.
    if (!IsZintBarCode(type)) return QString();
    const TZintSymbol symbol = EncodeZintSymbol(type, text, TZintOptions());
    return symbol.Valid() ? QString()
                          : QStringLiteral("%1 cannot be drawn as %2: %3").arg(quoted, KindName(type), symbol.Error);
}

}   // namespace Bxr

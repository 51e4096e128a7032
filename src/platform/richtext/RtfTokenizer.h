#pragma once
// Splits RTF data into groups, control words, control symbols, hex escapes and text. Never
// reads past the data; a damaged escape at the end simply ends the tokens.

#include "platform/core/BxrGlobal.h"

#include <QByteArrayView>

namespace Bxr {

struct BXR_EXPORT TRtfToken {
    enum TKind { tkEnd, tkGroupOpen, tkGroupClose, tkWord, tkSymbol, tkHex, tkText, tkBinary };
    TKind Kind = tkEnd;
    QByteArrayView Text;   // tkWord: the name (at most 32 letters); tkText: the bytes
    int Param = 0;   // tkWord: the numeric parameter, clamped to the int range
    bool HasParam = false;
    char Symbol = 0;   // tkSymbol
    unsigned char Byte = 0;   // tkHex
};

class BXR_EXPORT TRtfTokenizer {
public:
    explicit TRtfTokenizer(QByteArrayView data, qsizetype start = 0) : m_data(data), m_pos(start) {}
    TRtfToken Next();

private:
    TRtfToken ReadControl();
    TRtfToken ReadWord();
    QByteArrayView m_data;
    qsizetype m_pos;
};

}   // namespace Bxr

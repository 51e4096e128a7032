/*
 * Looks up the names of system data kinds, holds their default display formats and fills integers
 * into message texts.
 */
#include "print/PrintTexts.h"

namespace Bxr {

const std::array<const char*, BxrSysDataTypeCount> arrSysDataFormat = {
    "@D @DS ", "@T @TS ", "@D @DS @T @TS ", "@C ", "@C ", "@C ", "@C ", "@N ", "@N ", "@N ", "@N ", "@N ", "@N ",
};

QString GetSysDataName(int Shift, TBxrSysDataType Kind)
{
    return GetString(Shift, sBxrSysDataNameBase + int(Kind));
}

QString FormatInts(const QString& Format, std::initializer_list<int> Args)
{
    QString out;
    auto arg = Args.begin();
    for (int i = 0; i < Format.size(); ++i) {
        const QChar next = i + 1 < Format.size() ? Format[i + 1] : QChar();
        // Once Args run out a further %d stays as text, so "%d of %d, %d" with {3, 1} gives "3 of
        // 1, %d".
        if (Format[i] == '%' && next == 'd' && arg != Args.end()) {
            out += QString::number(*arg++);
            ++i;
        } else if (Format[i] == '%' && next == '%') {
            out += '%';
            ++i;
        } else {
            out += Format[i];
        }
    }
    return out;
}

}   // namespace Bxr

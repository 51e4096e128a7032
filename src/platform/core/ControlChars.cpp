#include "platform/core/ControlChars.h"

#include <algorithm>

namespace Bxr {

static bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString EscapeControlChars(const QString& s)
{
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return isControl(c.unicode()); })) {
        return s;
    }
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        if (isControl(c.unicode())) {
            out += QLatin1Char('#') + QString::number(c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

}   // namespace Bxr

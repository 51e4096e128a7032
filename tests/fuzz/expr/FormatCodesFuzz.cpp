// Formats arbitrary value texts under arbitrary format texts (input: value, a NUL, format).
// GetTextByFormat must never throw and never fault, and must leave the settings alone.
#include "expr/FormatCodes.h"
#include "platform/core/FormatSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Bxr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFormatSettings german = [] {
        SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("de_DE")));
        return DefaultFormatSettings();
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const int cut = bytes.indexOf('\0');
    const QString value = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString format = cut < 0 ? QStringLiteral("@N @ND2 ") : QString::fromUtf8(bytes.mid(cut + 1));
    GetTextByFormat(value, format);
    const TFormatSettings& fs = DefaultFormatSettings();
    if (fs.DecimalSeparator != german.DecimalSeparator || fs.ThousandSeparator != german.ThousandSeparator ||
        fs.DateSeparator != german.DateSeparator || fs.TimeSeparator != german.TimeSeparator ||
        fs.TimeAMString != german.TimeAMString || fs.TimePMString != german.TimePMString ||
        fs.CurrencyString != german.CurrencyString)
        std::abort();
    return 0;
}

#include "autoprint/CellValues.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"

#include <cmath>

namespace Bxr {

QString CurrencyPicture()
{
    const TFormatSettings& fs = DefaultFormatSettings();
    const QString digits =
        QStringLiteral("#,##0") +
        (fs.CurrencyDecimals > 0 ? QStringLiteral(".") + QString(fs.CurrencyDecimals, QLatin1Char('0')) : QString());
    QString symbol = fs.CurrencyString;
    symbol = QLatin1Char('"') + symbol.remove(QLatin1Char('"')) + QLatin1Char('"');
    // The same placements as the currency text of the fields.
    static const char* const pos[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const neg[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                      "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const auto fill = [&](const char* pattern) {
        QString s = QString::fromLatin1(pattern);
        s.replace(QLatin1Char('$'), QChar(0xE000)).replace(QLatin1Char('1'), QChar(0xE001));
        return s.replace(QChar(0xE000), symbol).replace(QChar(0xE001), digits);
    };
    return fill(pos[qBound(0, fs.CurrencyFormat, 3)]) + QLatin1Char(';') + fill(neg[qBound(0, fs.NegCurrFormat, 15)]);
}

void DescribeFieldValue(const TField* Field, const Variant& Value, TCellComment& Cell)
{
    if (Value.isNullOrEmpty()) {
        return;
    }
    const TFieldType t = Field->DataType();
    const TFormatSettings& fs = DefaultFormatSettings();
    if (IsNumericFieldType(t)) {
        const double v = Value.toDouble();
        if (!std::isfinite(v)) {
            return;
        }
        Cell.Kind = TCellComment::ckNumber;
        Cell.Raw = v;
        Cell.Picture = !Field->DisplayFormat().isEmpty() ? Field->DisplayFormat()
            : t == ftCurrency                          ? CurrencyPicture()
                                                       : QString();
    } else if (IsDateTimeFieldType(t)) {
        const double v = Value.toDateTime();
        Cell.Kind = TCellComment::ckDateTime;
        Cell.Raw = v;
        if (!Field->DisplayFormat().isEmpty()) {
            Cell.Picture = Field->DisplayFormat();
        } else if (t == ftDate) {
            Cell.Picture = fs.ShortDateFormat;
        } else if (t == ftTime) {
            Cell.Picture = fs.LongTimeFormat;
        } else {
            // As the field's text: the time is left out at midnight.
            Cell.Picture = v == std::floor(v) ? fs.ShortDateFormat : fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat;
        }
    }
}

}   // namespace Bxr

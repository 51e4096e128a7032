/*
 * Works out how a field's values are described to the table exports: as text, number or date-time,
 * with a format picture. The constructor settles kind and pictures once from the field and the
 * format settings; Describe then applies them to single values and fills in the cell note.
 * CurrencyPicture supplies the picture of currency fields that have no display format of their
 * own.
 */
#include "autoprint/CellValues.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"

#include <cmath>

namespace Bxr {

// Builds the positive and negative sections from the settings. With two decimals, the symbol "€",
// CurrencyFormat 3 and NegCurrFormat 8 the result is #,##0.00 "€";-#,##0.00 "€".
QString CurrencyPicture()
{
    const TFormatSettings& fs = DefaultFormatSettings();
    const QString digits = QStringLiteral("#,##0") +
        (fs.CurrencyDecimals > 0 ? QStringLiteral(".") + QString(fs.CurrencyDecimals, QLatin1Char('0')) : QString());
    QString symbol = fs.CurrencyString;
    // A quote inside the symbol would end the literal early, so quotes are removed before it is
    // wrapped.
    symbol = QLatin1Char('"') + symbol.remove(QLatin1Char('"')) + QLatin1Char('"');
    // The same placements as the currency text of the fields.
    static const char* const pos[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const neg[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                      "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const auto fill = [&](const char* pattern) {
        QString s = QString::fromLatin1(pattern);
        // The marks are swapped for private-use characters first; otherwise a "1" within the
        // inserted symbol would be replaced by the digits.
        s.replace(QLatin1Char('$'), QChar(0xE000)).replace(QLatin1Char('1'), QChar(0xE001));
        return s.replace(QChar(0xE000), symbol).replace(QChar(0xE001), digits);
    };
    return fill(pos[qBound(0, fs.CurrencyFormat, 3)]) + QLatin1Char(';') + fill(neg[qBound(0, fs.NegCurrFormat, 15)]);
}

TFieldNote::TFieldNote(const TField* Field)
{
    if (!Field) {
        return;   // the record numbers: noted as numbers by the table
    }
    const TFieldType t = Field->DataType();
    const TFormatSettings& fs = DefaultFormatSettings();
    if (IsNumericFieldType(t)) {
        Kind = TCellComment::ckNumber;
        Picture = !Field->DisplayFormat().isEmpty() ? Field->DisplayFormat()
            : t == ftCurrency                       ? CurrencyPicture()
                                                    : QString();
    } else if (IsDateTimeFieldType(t)) {
        Kind = TCellComment::ckDateTime;
        if (!Field->DisplayFormat().isEmpty()) {
            Picture = Field->DisplayFormat();
        } else if (t == ftTime) {
            Picture = fs.LongTimeFormat;
        } else {
            Picture = fs.ShortDateFormat;
            // As the field's text: a date-time's time is left out at midnight.
            if (t == ftDateTime) TimePicture = fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat;
        }
    }
    // Describe can then pick either picture without checking for an empty one.
    if (TimePicture.isEmpty()) TimePicture = Picture;
}

void TFieldNote::Describe(const Variant& Value, TCellComment& Cell) const
{
    // On each early return the cell is left as the caller set it up.
    if (Kind == TCellComment::ckText || Value.isNullOrEmpty()) {
        return;
    }
    const double v = Kind == TCellComment::ckNumber ? Value.toDouble() : Value.toDateTime();
    // An infinite or NaN value has no usable number for a cell.
    if (!std::isfinite(v)) {
        return;
    }
    Cell.Kind = Kind;
    Cell.Raw = v;
    // The fraction of a date-time is its time of day: 45000.0 is midnight and takes Picture,
    // 45000.25 is six o'clock and takes TimePicture.
    Cell.Picture = Kind == TCellComment::ckDateTime && v != std::floor(v) ? TimePicture : Picture;
}

}   // namespace Bxr

/*
 * Narrows the type of a text column by elimination: every flag starts true, and Add clears those a
 * value does not fit. Type then returns the first type still standing, so the order of its tests
 * matters.
 */
#include "platform/data/TypeGuess.h"

#include "platform/data/ValueText.h"

#include <climits>

namespace Bxr {

void TTypeGuess::Add(const QString& raw)
{
    maxLength = qMax(maxLength, int(raw.size()));
    const QString s = raw.trimmed();
    if (s.isEmpty()) {
        return;
    }
    any = true;
    qint64 i = 0;
    double d = 0;
    // An integer beyond 64 bits fails here but can still pass as a number, so such a column
    // becomes floating point.
    if (isInt && !ParseInteger(s, i)) {
        isInt = isInt32 = false;
    } else if (isInt && (i < INT_MIN || i > INT_MAX)) {
        isInt32 = false;
    }
    isNum = isNum && (isInt || ParseNumber(s, d));
    isBool = isBool &&
        (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    isDate = isDate && ParseIsoDate(s, d);
    isDateTime = isDateTime && ParseIsoDateTime(s, d);
    isTime = isTime && ParseIsoTime(s, d);
}

TFieldType TTypeGuess::Type() const
{
    if (!any) {
        return ftString;
    }
    if (isInt) {
        return isInt32 ? ftInteger : ftLargeint;
    }
    if (isNum) return ftFloat;
    if (isBool) return ftBoolean;
    // Bare dates pass the date-time test too, so ftDate must be tried before ftDateTime.
    if (isDate) return ftDate;
    if (isDateTime) return ftDateTime;
    if (isTime) return ftTime;
    return ftString;
}

}   // namespace Bxr

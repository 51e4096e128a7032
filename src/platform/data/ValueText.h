#pragma once
// Reading values out of text the way data files and SQLite store them: ISO dates and times,
// numbers with a '.' decimal point, true/false. Independent of the locale.

#include "platform/core/BxrGlobal.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

namespace Bxr {

// Day numbers since 1899-12-30 with the time as fraction.
BXR_EXPORT double DaysFromDate(const QDate& d);
BXR_EXPORT double DaysFromTime(const QTime& t);
BXR_EXPORT double DaysFromDateTime(const QDateTime& dt);

// Each returns false (leaving out alone) when the text is not of its form.
BXR_EXPORT bool ParseIsoDate(QStringView s, double& out);   // yyyy-MM-dd
BXR_EXPORT bool ParseIsoTime(QStringView s, double& out);   // HH:mm[:ss[.zzz]]
BXR_EXPORT bool ParseIsoDateTime(QStringView s, double& out);   // a date, then 'T' or ' ' and a time
BXR_EXPORT bool ParseInteger(QStringView s, qint64& out);   // optional sign and digits
BXR_EXPORT bool ParseNumber(QStringView s, double& out);   // decimal point '.', optional exponent
BXR_EXPORT bool ParseBoolean(QStringView s, bool& out);   // true/false, yes/no, 1/0 (any case)

}   // namespace Bxr

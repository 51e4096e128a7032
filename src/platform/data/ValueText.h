#pragma once
// Reading values out of text the way data files and SQLite store them: ISO dates and times,
// numbers with a '.' decimal point, true/false. Independent of the locale.

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

// Day numbers since 1899-12-30 with the time as fraction.
double DaysFromDate(const QDate& d);
double DaysFromTime(const QTime& t);
double DaysFromDateTime(const QDateTime& dt);

// Each returns false (leaving out alone) when the text is not of its form.
bool ParseIsoDate(QStringView s, double& out);   // yyyy-MM-dd
bool ParseIsoTime(QStringView s, double& out);   // HH:mm[:ss[.zzz]]
bool ParseIsoDateTime(QStringView s, double& out);   // a date, then 'T' or ' ' and a time
bool ParseInteger(QStringView s, qint64& out);   // optional sign and digits
bool ParseNumber(QStringView s, double& out);   // decimal point '.', optional exponent
bool ParseBoolean(QStringView s, bool& out);   // true/false, yes/no, 1/0 (any case)

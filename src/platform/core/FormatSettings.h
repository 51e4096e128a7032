#pragma once
// Locale settings and the classic picture formatting and conversion routines.
//
// Every routine takes its settings as an argument and never changes the process settings.
//
// Date and time formats use the classic picture letters (case-insensitive):
//   c            short date, then a blank and the long time unless the time is 0
//   d dd         day without / with leading zero     ddd dddd  short / long day name
//   ddddd        short date form                     dddddd    long date form
//   m mm         month number; minutes when the previous letter was h or hh
//   mmm mmmm     short / long month name             yy yyyy   two / four digit year
//   h hh         hour (12-hour when an am/pm marker appears anywhere in the picture)
//   n nn  s ss   minutes, seconds                    z zzz     milliseconds
//   t tt         short / long time form
//   am/pm a/p    "am"/"pm" or "a"/"p", upper-case when written upper-case
//   ampm         TimeAMString / TimePMString
//   /  :         DateSeparator / TimeSeparator
//   '..' ".."    literal text; any other character is copied
// An empty picture means "c". Formats filled from a locale write the short date with "/" and the
// time forms with ":" so that changing the separators changes the output.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

class QDateTime;

namespace Bxr {

struct BXR_EXPORT TFormatSettings {
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;   // 0..15, the classic table
    int CurrencyDecimals = 2;
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    // A default-constructed object holds the en_US values.
    std::array<QString, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<QString, 12> LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    std::array<QString, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};   // Sunday first
    std::array<QString, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    int FractionalDigits = 2;   // digits after the separator where a routine needs a default
    int TwoDigitYearCenturyWindow = 50;

    // Separators, names, formats and currency from the locale. Two-digit years of the
    // locale's short date become four-digit ones; FractionalDigits is 2 (Qt has no such
    // setting and 2 is what the common locales use).
    static TFormatSettings fromLocale(const QLocale& locale);
    // "de_DE", "en_US", "C", ... ; an unknown name raises EConvertError.
    static TFormatSettings fromName(const QString& name);
};

// The process-wide settings: filled from the system locale on first use (the C/POSIX locale
// reads as en_US), replaceable. Every thread reads the same object: replace it at start-up,
// before reports run in other threads.
BXR_EXPORT TFormatSettings& DefaultFormatSettings();
BXR_EXPORT void SetDefaultFormatSettings(const TFormatSettings& fs);

class BXR_EXPORT EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Pictures: 0 digit (always shown), # digit (shown when significant), "." decimal separator,
// "," thousands grouping (anywhere in the section), E+0 E-0 e+0 e-0 exponent form with at
// least as many exponent digits as zeros ("+" always writes the sign, "-" only a minus),
// '..' and ".." literals, other characters copied. Up to three sections separated by ";":
// positive; negative (written without a minus); zero. A value that rounds to zero under its
// section's picture uses the zero section. Rounding is half away from zero on the shortest
// decimal digits of the value (2.675 with "0.00" gives 2.68). An empty picture or section
// gives FloatToStr. A degenerate "0." shows no decimal separator.
BXR_EXPORT QString FormatFloat(const QString& format, double value,
                               const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT QString FormatDateTime(const QString& format, double dateTime,
                                  const TFormatSettings& fs = DefaultFormatSettings());
// Up to 15 significant digits, no grouping; exponent form ("1E20", "1.5E-7") when the number
// needs more than 15 integer digits or is below 0.0001.
BXR_EXPORT QString FloatToStr(double value, const TFormatSettings& fs = DefaultFormatSettings());
// Up to four decimals, trailing zeros dropped, no grouping, no currency symbol.
BXR_EXPORT QString CurrToStr(qint64 scaled, const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT QString DateToStr(double dateTime, const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT QString TimeToStr(double dateTime, const TFormatSettings& fs = DefaultFormatSettings());
// Short date and long time; the date alone when there is no time part, the time alone when
// the day is 0.
BXR_EXPORT QString DateTimeToStr(double dateTime, const TFormatSettings& fs = DefaultFormatSettings());

// Number texts: blanks around allowed, optional sign, digits with the settings' decimal
// separator (no grouping), optional exponent. Anything else raises EConvertError
// "'abc' is not a valid floating point value".
BXR_EXPORT double StrToFloat(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT bool TryStrToFloat(const QString& s, double& out, const TFormatSettings& fs = DefaultFormatSettings());
// Whole numbers: blanks around allowed, optional sign, decimal digits or hex ("$1F", "0x1F");
// out of range or junk raises EConvertError "'x' is not a valid integer value".
BXR_EXPORT int StrToInt(const QString& s);
BXR_EXPORT bool TryStrToInt(const QString& s, int& out);
BXR_EXPORT qint64 StrToInt64(const QString& s);
BXR_EXPORT bool TryStrToInt64(const QString& s, qint64& out);
// Like StrToFloat, rounded half away from zero to four decimals; scaled by 10000.
BXR_EXPORT qint64 StrToCurr(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
// Dates: up to three numbers separated by DateSeparator (blanks around them allowed) in the
// order of day, month and year in ShortDateFormat; with two numbers the year is the current
// one; a year of one or two digits is put in the century that makes it no earlier than
// current year - TwoDigitYearCenturyWindow (window 0: the current century). ISO "yyyy-mm-dd"
// is accepted too.
// Failure raises EConvertError "'x' is not a valid date".
BXR_EXPORT double StrToDate(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
// Times: h:n[:s[.zzz]] with TimeSeparator, a 12-hour time with an AM/PM text (the settings'
// texts or "AM"/"PM", any case) before or after; "'x' is not a valid time".
BXR_EXPORT double StrToTime(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
// A date, optionally followed by blanks and a time, or a time alone;
// "'x' is not a valid date and time".
BXR_EXPORT double StrToDateTime(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT bool TryStrToDate(const QString& s, double& out, const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT bool TryStrToTime(const QString& s, double& out, const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT bool TryStrToDateTime(const QString& s, double& out, const TFormatSettings& fs = DefaultFormatSettings());

// Day numbers since 1899-12-30 (the time as fraction). Before that day the whole part counts
// back and the fraction is still the time of day (-1.25 is 1899-12-29 06:00). Years 1..9999.
// Invalid arguments raise EConvertError; decoding a day number outside the years 1..9999
// raises EConvertError too.
BXR_EXPORT double EncodeDate(int year, int month, int day);
BXR_EXPORT double EncodeTime(int hour, int min, int sec, int msec);
BXR_EXPORT bool TryEncodeDate(int year, int month, int day, double& out);
BXR_EXPORT void DecodeDate(double dt, int& year, int& month, int& day);
BXR_EXPORT void DecodeTime(double dt, int& hour, int& min, int& sec, int& msec);
BXR_EXPORT int DayOfWeek(double dt);   // 1 = Sunday
BXR_EXPORT double Now();
BXR_EXPORT double Date();
BXR_EXPORT double Time();
BXR_EXPORT double QDateTimeToDateTime(const QDateTime& dt);
BXR_EXPORT QDateTime DateTimeToQDateTime(double dt);

}   // namespace Bxr

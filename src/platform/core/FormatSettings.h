#pragma once
// Locale settings and the classic picture formatting and conversion routines.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

struct TFormatSettings {
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;       // 0..15, the classic table
    int CurrencyDecimals = 2;
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;   // Sunday first
    std::array<QString, 7> LongDayNames;
    int FractionalDigits = 2;    // digits after the separator where a routine needs a default
    int TwoDigitYearCenturyWindow = 50;

    static TFormatSettings fromLocale(const QLocale& locale);
    // "de_DE", "en_US", ... ; an unknown name raises EConvertError.
    static TFormatSettings fromName(const QString& name);
};

// The process-wide settings: filled from the system locale at start, replaceable.
TFormatSettings& DefaultFormatSettings();
void SetDefaultFormatSettings(const TFormatSettings& fs);

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

QString FormatFloat(const QString& format, double value, const TFormatSettings& fs = DefaultFormatSettings());
QString FormatDateTime(const QString& format, double dateTime, const TFormatSettings& fs = DefaultFormatSettings());
QString FloatToStr(double value, const TFormatSettings& fs = DefaultFormatSettings());
QString CurrToStr(qint64 scaled, const TFormatSettings& fs = DefaultFormatSettings());
double StrToFloat(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
bool TryStrToFloat(const QString& s, double& out, const TFormatSettings& fs = DefaultFormatSettings());
int StrToInt(const QString& s);
bool TryStrToInt(const QString& s, int& out);
qint64 StrToInt64(const QString& s);
qint64 StrToCurr(const QString& s, const TFormatSettings& fs = DefaultFormatSettings()); // scaled by 10000
double StrToDate(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
double StrToTime(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());
double StrToDateTime(const QString& s, const TFormatSettings& fs = DefaultFormatSettings());

// Day numbers since 1899-12-30 (the time as fraction).
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(double dt, int& year, int& month, int& day);
void DecodeTime(double dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(double dt);  // 1 = Sunday
double Now();
double Date();
double Time();
double QDateTimeToDateTime(const class QDateTime& dt);
class QDateTime DateTimeToQDateTime(double dt);

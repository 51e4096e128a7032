#pragma once
// The value type shared by fields, element values, variables and expression results.
//
// Kinds: Empty (unassigned), Null, Integer (32-bit), Int64, Double, Currency (fixed point with
// four decimals), DateTime (days since 1899-12-30, the time as fraction), Boolean and String.
// Null propagates through arithmetic; conversions that cannot be made raise EVariantError.
// The exact rules of each operation are documented beside its declaration.

#include <QString>
#include <QtGlobal>
#include <stdexcept>

struct TFormatSettings;

class EVariantError : public std::runtime_error {
public:
    explicit EVariantError(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

enum class VarType { Empty, Null, Integer, Int64, Double, Currency, DateTime, Boolean, String };

// Fixed point money value: the amount times 10000.
struct Currency {
    qint64 scaled = 0;
    static Currency fromDouble(double v);
    double toDouble() const { return double(scaled) / 10000.0; }
    bool operator==(const Currency& o) const { return scaled == o.scaled; }
};

class Variant {
public:
    Variant();                        // Empty
    Variant(int v);
    Variant(qint64 v);
    Variant(double v);
    Variant(Currency v);
    Variant(bool v);
    Variant(const QString& v);
    Variant(const char* v);
    static Variant null();
    static Variant fromDateTime(double days);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isNumeric() const;           // Integer, Int64, Double, Currency (not DateTime)
    bool isString() const { return m_type == VarType::String; }

    // Conversions. Text converts through the given settings (default: the process settings);
    // a text that is no number raises EVariantError. Null and Empty read as 0, False, "".
    int toInt() const;
    qint64 toInt64() const;
    double toDouble(const TFormatSettings* fs = nullptr) const;
    Currency toCurrency(const TFormatSettings* fs = nullptr) const;
    double toDateTime(const TFormatSettings* fs = nullptr) const;
    bool toBool() const;
    // Text form: numbers with up to 15 significant digits and the decimal separator of the
    // settings, Boolean as "True"/"False", DateTime in the short date and long time format.
    QString toString(const TFormatSettings* fs = nullptr) const;

    // Arithmetic. Null (or Empty) on either side gives Null, except that Empty + x is x.
    Variant operator+(const Variant& o) const;
    Variant operator-(const Variant& o) const;
    Variant operator*(const Variant& o) const;
    Variant operator/(const Variant& o) const;     // always floating point
    Variant intDiv(const Variant& o) const;        // both to whole numbers; zero divisor raises
    Variant mod(const Variant& o) const;
    Variant operator-() const;

    // Comparison: numbers numerically, texts by text, Null sorts first.
    // compare() returns <0, 0, >0.
    int compare(const Variant& o) const;
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }
    bool operator<(const Variant& o) const { return compare(o) < 0; }

    // Raw payloads, valid for the matching kind only.
    qint64 rawInt() const { return m_int; }
    double rawDouble() const { return m_double; }
    const QString& rawString() const { return m_string; }

private:
    VarType m_type = VarType::Empty;
    qint64 m_int = 0;        // Integer, Int64, Boolean, Currency (scaled)
    double m_double = 0.0;   // Double, DateTime
    QString m_string;
};

QString VarTypeName(VarType t);

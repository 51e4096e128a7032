#pragma once
// The value type shared by fields, element values, variables and expression results.
//
// Kinds: Empty (unassigned), Null, Integer (32-bit), Int64, Double, Currency (fixed point with
// four decimals), DateTime (days since 1899-12-30, the time as fraction), Boolean and String.
// Null propagates through arithmetic; conversions that cannot be made raise EVariantError
// "Could not convert variant of type (String) into type (Double)" (the kind names are those of
// VarTypeName). The exact rules of each operation are documented beside its declaration.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QString>
#include <QtGlobal>

namespace Bxr {

struct TFormatSettings;

class BXR_EXPORT EVariantError : public Exception {
public:
    using Exception::Exception;
};

enum class VarType { Empty, Null, Integer, Int64, Double, Currency, DateTime, Boolean, String };

// Fixed point money value: the amount times 10000.
struct BXR_EXPORT Currency {
    qint64 scaled = 0;
    static Currency fromDouble(double v);
    double toDouble() const { return double(scaled) / 10000.0; }
    bool operator==(const Currency& o) const { return scaled == o.scaled; }
};

class BXR_EXPORT Variant {
public:
    Variant();   // Empty
    Variant(int v);
    Variant(qint64 v);
    Variant(long v);   // Int64; keeps long arguments unambiguous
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
    bool isNumeric() const;   // Integer, Int64, Double, Currency (not DateTime)
    bool isString() const { return m_type == VarType::String; }

    // Conversions. Text converts through the given settings (default: the process settings);
    // a text that is no number raises EVariantError. Null and Empty read as 0, False, "".
    // Whole numbers truncate toward zero (Double, Currency, DateTime, number texts); a value
    // outside the target's range raises. Boolean reads as 1 / 0.
    int toInt() const;
    qint64 toInt64() const;
    double toDouble(const TFormatSettings* fs = nullptr) const;
    Currency toCurrency(const TFormatSettings* fs = nullptr) const;
    // A text reads as a date and/or time of the settings, else as a day number.
    double toDateTime(const TFormatSettings* fs = nullptr) const;
    // Numbers: nonzero is true. Texts: "True" / "False" in any case, else a number text of the
    // process settings (nonzero is true); other texts raise.
    bool toBool() const;
    // Text form: Integer and Int64 in decimal; Double with up to 15 significant digits and the
    // decimal separator of the settings (FloatToStr); Currency with up to four decimals
    // (CurrToStr); Boolean as "True"/"False"; DateTime as DateTimeToStr (short date and long
    // time, the date alone without time part, the time alone on day 0).
    QString toString(const TFormatSettings* fs = nullptr) const;

    // Arithmetic. Null (or Empty) on either side gives Null, except that Empty + x is x.
    // Operands: texts become numbers (decimal whole numbers Integer or Int64, others Double;
    // process settings), Booleans Integer. The result kind is the higher of Integer, Int64,
    // Currency, Double; an Integer result that overflows becomes Int64, an Int64 or Currency
    // one Double.
    //   +  two texts concatenate; DateTime + number (either side) is a DateTime
    //   -  DateTime - number is a DateTime; DateTime - DateTime and number - DateTime Double
    //   *  a DateTime operand counts as its day number; the result is a number
    Variant operator+(const Variant& o) const;
    Variant operator-(const Variant& o) const;
    Variant operator*(const Variant& o) const;
    // The divisions raise EVariantError "Division by zero" for a zero divisor.
    Variant operator/(const Variant& o) const;   // always floating point
    // Both operands to whole numbers by truncation; the quotient truncated (7 div -2 is -3);
    // Integer when it fits, else Int64.
    Variant intDiv(const Variant& o) const;
    Variant mod(const Variant& o) const;   // whole numbers; the sign of the dividend
    Variant operator-() const;

    // Comparison: Null sorts first, then Empty (each equal to itself), then values. Numbers,
    // Booleans and DateTimes numerically; two texts by text (case-sensitive, by UTF-16 code
    // units); a text and a number numerically when the text is a number (process settings),
    // else the text against the number's text form.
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
    qint64 wholeNumber(VarType target) const;

    VarType m_type = VarType::Empty;
    qint64 m_int = 0;   // Integer, Int64, Boolean, Currency (scaled)
    double m_double = 0.0;   // Double, DateTime
    QString m_string;
};

BXR_EXPORT QString VarTypeName(VarType t);

}   // namespace Bxr

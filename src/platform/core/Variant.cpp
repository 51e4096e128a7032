/*
 * Implements a tagged value whose kind decides which payload counts: whole numbers, Booleans and
 * scaled money share the integer, Double and DateTime the floating point one, texts the string.
 * The binary operators settle Null and Empty first, turn texts and Booleans into numbers, take
 * dates aside, and leave the rest to a common routine that picks the result kind. Comparison
 * follows a similar path, from missing values through texts to numbers. Conversions switch on the
 * kind and raise EVariantError when no value can be given. Operands and comparisons read texts
 * with the default settings, while several conversions accept the caller's.
 */
#include "platform/core/Variant.h"

#include "platform/core/DecimalDigits.h"
#include "platform/core/FormatSettings.h"

#include <cmath>
#include <limits>

namespace Bxr {

namespace {

constexpr qint64 kCurrencyScale = 10000;

const TFormatSettings& settings(const TFormatSettings* fs)
{
    return fs ? *fs : DefaultFormatSettings();
}

// Being noreturn, it can end a branch or a whole function that has to return a value, as in
// toDateTime.
[[noreturn]] void cannotConvert(VarType from, VarType to)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeName(from), VarTypeName(to)));
}

[[noreturn]] void divisionByZero()
{
    throw EVariantError(QStringLiteral("Division by zero"));
}

// Stricter than TryStrToInt64, which also reads "$" and "0x" prefixes: a hexadecimal text is
// therefore no number for arithmetic or comparison.
bool isDecimalInteger(const QString& t)
{
    QString s = t.trimmed();
    int i = s.startsWith('-') || s.startsWith('+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s.at(i) < '0' || s.at(i) > '9') return false;
    return true;
}

// allowInteger is false when an Int64 operand took part, so that a small result such as 5 stays
// Int64 instead of shrinking to Integer.
Variant wholeResult(qint64 v, bool allowInteger)
{
    if (allowInteger && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return Variant(int(v));
    return Variant(v);
}

// A number text as Integer, Int64 or Double.
bool textToNumber(const QString& s, const TFormatSettings& fs, Variant& out)
{
    qint64 i = 0;
    // Digits beyond the Int64 range fail here and go on to the floating point reading, so
    // "99999999999999999999" becomes a Double near 1e20.
    if (isDecimalInteger(s) && TryStrToInt64(s, i)) {
        out = wholeResult(i, true);
        return true;
    }
    double d = 0;
    if (!TryStrToFloat(s, d, fs)) return false;
    out = Variant(d);
    return true;
}

// Texts become numbers, Booleans integers; everything else stays.
Variant numericOperand(const Variant& v)
{
    if (v.type() == VarType::Boolean) return Variant(int(v.rawInt()));
    if (v.type() != VarType::String) return v;
    Variant n;
    if (!textToNumber(v.rawString(), DefaultFormatSettings(), n)) cannotConvert(VarType::String, VarType::Double);
    return n;
}

enum class Op { Add, Sub, Mul };

// Orders the kinds for arithmetic, the higher one deciding the result. Dates are handled by the
// operators beforehand, which leaves Double for the default.
int rank(VarType t)
{
    switch (t) {
    case VarType::Integer: return 0;
    case VarType::Int64: return 1;
    case VarType::Currency: return 2;
    default: return 3;
    }
}

double applyDouble(Op op, double x, double y)
{
    switch (op) {
    case Op::Add: return x + y;
    case Op::Sub: return x - y;
    default: return x * y;
    }
}

// The builtins return true on overflow, hence the negation: false tells the caller to fall back to
// Double.
bool applyInt64(Op op, qint64 x, qint64 y, qint64& out)
{
    switch (op) {
    case Op::Add: return !__builtin_add_overflow(x, y, &out);
    case Op::Sub: return !__builtin_sub_overflow(x, y, &out);
    default: return !__builtin_mul_overflow(x, y, &out);
    }
}

bool toScaled(const Variant& v, qint64& out)
{
    if (v.type() == VarType::Currency) {
        out = v.rawInt();
        return true;
    }
    // A whole number is brought to the money scale. 922337203685477 still fits, 922337203685478
    // overflows and sends the operation to Double.
    return !__builtin_mul_overflow(v.rawInt(), kCurrencyScale, &out);
}

bool applyCurrency(Op op, const Variant& a, const Variant& b, qint64& out)
{
    qint64 x = 0, y = 0;
    if (!toScaled(a, x) || !toScaled(b, y)) return false;
    if (op != Op::Mul) return applyInt64(op, x, y, out);
    // The product of two scaled amounts carries the scale twice, so one is divided out: 1.5 * 2.25
    // is 15000 * 22500 = 337500000, then 33750, or 3.375. The product needs 128 bits even where
    // the result fits 64.
    __int128 p = __int128(x) * y;
    __int128 q = p / kCurrencyScale, r = p % kCurrencyScale;
    // Rounds halves away from zero. 0.0001 * 0.5 gives p = 5000, q = 0 and r = 5000, so q becomes
    // 1; the remainder takes the sign of p, so a negative product needs the second branch.
    if (r * 2 >= kCurrencyScale)
        ++q;
    else if (r * 2 <= -kCurrencyScale)
        --q;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min()) return false;
    out = qint64(q);
    return true;
}

// Integer -> Int64 -> Currency -> Double; an overflow moves one kind up (Integer to Int64, the
// others to Double).
Variant arithmetic(Op op, const Variant& a, const Variant& b)
{
    // Expects operands that went through numericOperand and are neither missing nor dates, because
    // rawInt holds the value only for the lower three ranks. 2147483647 + 1 as Integers gives
    // 2147483648, which wholeResult returns as Int64.
    int r = qMax(rank(a.type()), rank(b.type()));
    qint64 z = 0;
    if (r <= 1 && applyInt64(op, a.rawInt(), b.rawInt(), z)) return wholeResult(z, r == 0);
    if (r == 2 && applyCurrency(op, a, b, z)) {
        Currency c;
        c.scaled = z;
        return Variant(c);
    }
    return Variant(applyDouble(op, a.toDouble(), b.toDouble()));
}

bool noValue(const Variant& v)
{
    return v.isNullOrEmpty();
}

int sign(qint64 v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

template <typename T>
int compareValues(T x, T y)
{
    return x < y ? -1 : y < x ? 1 : 0;
}

bool isIntegral(VarType t)
{
    return t == VarType::Integer || t == VarType::Int64 || t == VarType::Boolean;
}

// Where long double has a 64-bit mantissa, each qint64 converts without loss; a plain double would
// make 9007199254740993 equal to 9007199254740992.
long double exactValue(const Variant& v)
{
    switch (v.type()) {
    case VarType::Double:
    case VarType::DateTime: return v.rawDouble();
    case VarType::Currency: return (long double)v.rawInt() / kCurrencyScale;
    default: return (long double)v.rawInt();
    }
}

int compareNumbers(const Variant& a, const Variant& b)
{
    // Two whole numbers, or two money amounts of the same scale, compare by payload without any
    // floating point step.
    if (isIntegral(a.type()) && isIntegral(b.type())) return compareValues(a.rawInt(), b.rawInt());
    if (a.type() == VarType::Currency && b.type() == VarType::Currency) return compareValues(a.rawInt(), b.rawInt());
    return compareValues(exactValue(a), exactValue(b));
}

// Gives the sort classes that compare subtracts when a side is missing: Null against Empty is 0 -
// 1, Empty against a value 1 - 2, and two of the same class are equal.
int noValueClass(const Variant& v)
{
    return v.isNull() ? 0 : v.isEmpty() ? 1 : 2;
}

}   // namespace

Currency Currency::fromDouble(double v)
{
    // The bound times 10000 is 9223372036854775000, just under the qint64 maximum, so the scaled
    // amount fits. NaN and infinity have no digits to scale and raise too.
    if (!std::isfinite(v) || std::fabs(v) >= 922337203685477.5) cannotConvert(VarType::Double, VarType::Currency);
    TDecimalDigits d = TDecimalDigits::fromDouble(v);
    d.roundToDecimals(4);
    // Four fraction digits appended to the integer digits form the scaled number: 12.34 gives "12"
    // and "3400", so 123400.
    QByteArray digits = d.integerDigits() + d.fractionDigits(4);
    Currency c;
    c.scaled = digits.toLongLong() * (d.negative ? -1 : 1);
    return c;
}

Variant::Variant() = default;
Variant::Variant(int v) : m_type(VarType::Integer), m_int(v) {}
Variant::Variant(qint64 v) : m_type(VarType::Int64), m_int(v) {}
Variant::Variant(long v) : m_type(VarType::Int64), m_int(v) {}
Variant::Variant(double v) : m_type(VarType::Double), m_double(v) {}
Variant::Variant(Currency v) : m_type(VarType::Currency), m_int(v.scaled) {}
Variant::Variant(bool v) : m_type(VarType::Boolean), m_int(v ? 1 : 0) {}
Variant::Variant(const QString& v) : m_type(VarType::String), m_string(v) {}
Variant::Variant(const char* v) : m_type(VarType::String), m_string(QString::fromUtf8(v)) {}

Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant Variant::fromDateTime(double days)
{
    // The double constructor fills the payload that dates share with Double; only the kind is
    // changed afterwards.
    Variant v(days);
    v.m_type = VarType::DateTime;
    return v;
}

bool Variant::isNumeric() const
{
    return m_type == VarType::Integer || m_type == VarType::Int64 || m_type == VarType::Double ||
        m_type == VarType::Currency;
}

qint64 Variant::wholeNumber(VarType target) const
{
    const qint64 lo = target == VarType::Integer ? std::numeric_limits<int>::min() : std::numeric_limits<qint64>::min();
    const qint64 hi = target == VarType::Integer ? std::numeric_limits<int>::max() : std::numeric_limits<qint64>::max();
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return 0;
    // Integer division drops the fraction toward zero: -1.9999 is held as -19999 and gives -1. The
    // target's range is not tested on this branch.
    case VarType::Currency: return m_int / kCurrencyScale;
    case VarType::Double:
    case VarType::DateTime: {
        double t = std::trunc(m_double);
        // The upper test uses -lo because the highest qint64 has no exact double and would round
        // up to 2^63. Truncation comes first, so 2147483647.9 still fits an Integer.
        if (!std::isfinite(t) || t < double(lo) || t >= -double(lo)) cannotConvert(m_type, target);
        return qint64(t);
    }
    case VarType::String: {
        Variant n;
        if (!textToNumber(m_string, DefaultFormatSettings(), n)) cannotConvert(m_type, target);
        // The parsed number is an Integer, Int64 or Double, so this recursion goes one level deep.
        // "42" takes the default branch, while a number with a fraction is truncated as a Double.
        return n.wholeNumber(target);
    }
    default:
        if (m_int < lo || m_int > hi) cannotConvert(m_type, target);
        return m_int;
    }
}

int Variant::toInt() const
{
    qint64 v = wholeNumber(VarType::Integer);
    // Needed for money amounts, which wholeNumber returns without comparing them to the target: a
    // Currency of 3000000000 raises here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        cannotConvert(m_type, VarType::Integer);
    return int(v);
}

qint64 Variant::toInt64() const
{
    return wholeNumber(VarType::Int64);
}

double Variant::toDouble(const TFormatSettings* fs) const
{
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return 0.0;
    case VarType::Double:
    case VarType::DateTime: return m_double;
    case VarType::Currency: return double(m_int) / double(kCurrencyScale);
    case VarType::String: {
        double d = 0;
        if (!TryStrToFloat(m_string, d, settings(fs))) cannotConvert(m_type, VarType::Double);
        return d;
    }
    default: return double(m_int);
    }
}

Currency Variant::toCurrency(const TFormatSettings* fs) const
{
    Currency c;
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return c;
    case VarType::Currency: c.scaled = m_int; return c;
    case VarType::Double:
    case VarType::DateTime: return Currency::fromDouble(m_double);
    // StrToCurr reports a bad text as EConvertError; it is turned into EVariantError so that this
    // conversion fails like the others.
    case VarType::String: try { c.scaled = StrToCurr(m_string, settings(fs));
        } catch (const EConvertError&) {
            cannotConvert(m_type, VarType::Currency);
        }
        return c;
    default:
        // Whole numbers and Booleans are scaled by 10000, and the overflow test raises where the
        // product would leave the qint64 range.
        if (__builtin_mul_overflow(m_int, kCurrencyScale, &c.scaled)) cannotConvert(m_type, VarType::Currency);
        return c;
    }
}

double Variant::toDateTime(const TFormatSettings* fs) const
{
    if (m_type != VarType::String) return toDouble(fs);
    double d = 0;
    // The date reading goes first, so a text that both readings accept counts as a date.
    if (TryStrToDateTime(m_string, d, settings(fs)) || TryStrToFloat(m_string, d, settings(fs))) return d;
    cannotConvert(m_type, VarType::DateTime);
}

bool Variant::toBool() const
{
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return false;
    case VarType::Double:
    case VarType::DateTime: return m_double != 0.0;
    case VarType::String: {
        QString s = m_string.trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        double d = 0;
        if (!TryStrToFloat(s, d, DefaultFormatSettings())) cannotConvert(m_type, VarType::Boolean);
        return d != 0.0;
    }
    default: return m_int != 0;
    }
}

QString Variant::toString(const TFormatSettings* fs) const
{
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return QString();
    case VarType::Integer:
    case VarType::Int64: return QString::number(m_int);
    case VarType::Double: return FloatToStr(m_double, settings(fs));
    case VarType::Currency: return CurrToStr(m_int, settings(fs));
    case VarType::DateTime: try { return DateTimeToStr(m_double, settings(fs));
        } catch (const EConvertError&) {
            return FloatToStr(m_double, settings(fs));   // beyond the calendar: the day number
        }
    case VarType::Boolean: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::String: return m_string;
    }
    return QString();
}

Variant Variant::operator+(const Variant& o) const
{
    // The order matters: Null wins over Empty, and an Empty side then returns the other operand
    // untouched, so Empty + "5" stays the text "5" and Empty + Empty stays Empty.
    if (isNull() || o.isNull()) return null();
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    // Must come before numericOperand, which would turn "1" + "2" into 3 instead of "12". With one
    // text only, "1" + 2 is 3.
    if (isString() && o.isString()) return Variant(m_string + o.m_string);
    Variant a = numericOperand(*this), b = numericOperand(o);
    if (a.type() == VarType::DateTime || b.type() == VarType::DateTime)
        return fromDateTime(a.toDouble() + b.toDouble());
    return arithmetic(Op::Add, a, b);
}

Variant Variant::operator-(const Variant& o) const
{
    if (noValue(*this) || noValue(o)) return null();
    Variant a = numericOperand(*this), b = numericOperand(o);
    bool leftDate = a.type() == VarType::DateTime, rightDate = b.type() == VarType::DateTime;
    // Only a date on the left alone keeps the date kind; the other mixes fall to the next line as
    // plain day counts.
    if (leftDate && !rightDate) return fromDateTime(a.toDouble() - b.toDouble());
    if (leftDate || rightDate) return Variant(a.toDouble() - b.toDouble());
    return arithmetic(Op::Sub, a, b);
}

Variant Variant::operator*(const Variant& o) const
{
    if (noValue(*this) || noValue(o)) return null();
    Variant a = numericOperand(*this), b = numericOperand(o);
    if (a.type() == VarType::DateTime || b.type() == VarType::DateTime) return Variant(a.toDouble() * b.toDouble());
    return arithmetic(Op::Mul, a, b);
}

Variant Variant::operator/(const Variant& o) const
{
    if (noValue(*this) || noValue(o)) return null();
    // The divisor is converted and tested before the dividend, so a zero divisor raises even when
    // the dividend is a text that is no number.
    double divisor = numericOperand(o).toDouble();
    if (divisor == 0.0) divisionByZero();
    return Variant(numericOperand(*this).toDouble() / divisor);
}

Variant Variant::intDiv(const Variant& o) const
{
    if (noValue(*this) || noValue(o)) return null();
    // Both sides are truncated before dividing: 7.9 by 2.9 becomes 7 / 2 = 3, and a divisor of 0.5
    // becomes 0 and raises.
    qint64 x = toInt64(), y = o.toInt64();
    if (y == 0) divisionByZero();
    // The lowest qint64 divided by -1 is 2^63, one past the maximum and undefined as an integer
    // division, so it is returned as a Double.
    if (x == std::numeric_limits<qint64>::min() && y == -1) return Variant(-double(x));
    return wholeResult(x / y, true);
}

Variant Variant::mod(const Variant& o) const
{
    if (noValue(*this) || noValue(o)) return null();
    qint64 x = toInt64(), y = o.toInt64();
    if (y == 0) divisionByZero();
    // The remainder by -1 is 0 for each dividend; computing it for the lowest qint64 would be
    // undefined, as the quotient overflows.
    if (y == -1) return Variant(0);
    return wholeResult(x % y, true);
}

Variant Variant::operator-() const
{
    if (noValue(*this)) return null();
    Variant a = numericOperand(*this);
    switch (a.type()) {
    case VarType::Double: return Variant(-a.m_double);
    case VarType::DateTime: return fromDateTime(-a.m_double);
    // Subtracting from zero reuses the overflow rules of arithmetic: negating the Integer
    // -2147483648 gives the Int64 2147483648. An Int64 operand stays Int64, since the higher rank
    // wins.
    default: return arithmetic(Op::Sub, a.type() == VarType::Currency ? Variant(Currency()) : Variant(0), a);
    }
}

int Variant::compare(const Variant& o) const
{
    if (noValue(*this) || noValue(o)) return sign(noValueClass(*this) - noValueClass(o));
    if (isString() && o.isString()) return sign(m_string.compare(o.m_string));
    if (isString() || o.isString()) {
        // The text is always taken as the left side and the result turned round when it was the
        // right one: 10 against "9" compares 9 with 10, gets -1 and returns 1.
        const Variant& text = isString() ? *this : o;
        const Variant& other = isString() ? o : *this;
        Variant n;
        // A text that is no number meets the other value's text form, so "True" equals the Boolean
        // True, though case counts here.
        int r = textToNumber(text.m_string, DefaultFormatSettings(), n) ? compareNumbers(n, numericOperand(other))
                                                                        : sign(text.m_string.compare(other.toString()));
        return isString() ? r : -r;
    }
    return compareNumbers(*this, o);
}

// Equality follows compare and so crosses kinds: the Integer 1, the Boolean True and the text "1"
// each equal the Double 1. Two texts must match exactly, so "1" and "01" differ.
bool Variant::operator==(const Variant& o) const
{
    return compare(o) == 0;
}

// These names go into the conversion error messages, so changing one changes what is reported;
// DateTime appears as "Date".
QString VarTypeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Int64: return QStringLiteral("Int64");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Currency: return QStringLiteral("Currency");
    case VarType::DateTime: return QStringLiteral("Date");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::String: return QStringLiteral("String");
    }
    return QString();
}

}   // namespace Bxr

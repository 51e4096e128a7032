// Evaluation of a parsed expression: operators and the function library.

#include "expr/ExprParser.h"
#include "expr/ExprFunctions.h"
#include "expr/FormatCodes.h"

#include "platform/core/FormatSettings.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace Bxr {

namespace {

// Because it is marked as not returning, WholeVariant can end on this call without a return value.
[[noreturn]] void InvalidOperation()
{
    throw EVariantError(QStringLiteral("Invalid floating point operation"));
}

// Floating point faults fail the evaluation instead of giving NaN or infinity.
double Checked(double v)
{
    // The test refuses NaN and both infinities, so EXP(1000), which overflows a double, fails
    // here.
    if (!std::isfinite(v)) InvalidOperation();
    return v;
}

// The condition is written as a negated range so that NaN, for which both comparisons are false,
// fails as well.
double InverseSineDomain(double x)
{
    if (!(x >= -1.0 && x <= 1.0)) InvalidOperation();
    return x;
}

// Only these two types are tested, by their raw double; a value of another type passes through
// unchanged.
Variant CheckedVariant(const Variant& v)
{
    if (v.type() == VarType::Double || v.type() == VarType::DateTime) Checked(v.rawDouble());
    return v;
}

// Covers the space and the control characters below it, such as tab and line feed. A no-break
// space (160) is not trimmed.
bool IsTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

// Only the 26 ASCII letters change, by their fixed distance of 32, so the result does not depend
// on the locale and an accented letter stays as it is.
QString AsciiCase(QString s, bool upper)
{
    for (QChar& c : s) {
        if (upper && c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
        else if (!upper && c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return s;
}

QString Trim(const QString& s, bool left, bool right)
{
    // The half-open range [b, e) shrinks from the chosen sides. For two spaces, "ab" and one
    // space, b becomes 2 and e becomes 4. A text of blanks alone ends with b == e and gives the
    // empty text.
    int b = 0, e = int(s.size());
    while (left && b < e && IsTrimmed(s[b])) ++b;
    while (right && e > b && IsTrimmed(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// SQL patterns: "%" any run of characters, "_" any one character; case-sensitive.
bool LikeMatch(const QString& text, const QString& pattern)
{
    // Greedy matching that backs up only to the latest "%": starP is its place in the pattern and
    // starT the text position where its run ends. With text "abbd" and pattern "%bd", the first
    // "b" matches but the next character is not "d", so the run grows to "ab" and the match
    // succeeds from there.
    int t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '_' || (pattern[p] != '%' && pattern[p] == text[t]))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%') ++p;
    // Only trailing "%" may be left over once the text is used up, so the empty text matches "%"
    // but not "_".
    return p == pattern.size();
}

// Whole numbers by repeated squaring; a negative exponent gives the reciprocal.
double IntPower(double base, qint64 exponent)
{
    // Power keeps the exponent within 2147483647 either way, so the negation cannot overflow. For
    // 3 to the 5th the bits are 101: result becomes 3, base goes to 9 and then 81, and result ends
    // as 3 * 81 = 243.
    quint64 n = quint64(exponent < 0 ? -exponent : exponent);
    double result = 1.0;
    while (n) {
        if (n & 1) result *= base;
        base *= base;
        n >>= 1;
    }
    return exponent < 0 ? 1.0 / result : result;
}

// The order of the cases matters: 0 to the power 0 is 1 because the exponent is tested first.
// Whole exponents go to IntPower, which accepts a negative base, so -2 to the 3rd is -8. Zero to
// the power -1 becomes 1/0 there and is refused by Checked.
double Power(double base, double exponent)
{
    if (exponent == 0.0) return 1.0;
    if (base == 0.0 && exponent > 0.0) return 0.0;
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0)
        return Checked(IntPower(base, qint64(exponent)));
    // What remains needs a logarithm, which exists only for a positive base: 4 to the power 0.5 is
    // exp(0.5 * ln 4) = 2.
    if (base <= 0.0) InvalidOperation();
    return Checked(std::exp(exponent * std::log(base)));
}

// Picks the narrowest type that holds the value: 3000000000 does not fit an int and becomes a
// qint64. The limit of 9.2e18 lies just inside the 64-bit range, so the cast stays defined; larger
// values and NaN fail.
Variant WholeVariant(double v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return Variant(int(v));
    if (v >= -9.2e18 && v <= 9.2e18) return Variant(qint64(v));
    InvalidOperation();
}

// Two numbers compare as numbers and two date-times as date-times; anything else by the
// texts (Null is the empty text), case-sensitively.
int CompareValues(const Variant& a, const Variant& b)
{
    const auto sign = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (a.isNumeric() && b.isNumeric()) return a.compare(b);
    if (a.type() == VarType::DateTime && b.type() == VarType::DateTime) return sign(a.rawDouble(), b.rawDouble());
    // A number against a text lands here too: 10 against the text "9" compares "10" with "9" and
    // comes out less, since "1" sorts before "9".
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}   // namespace

Variant TExprParser::Evaluate()
{
    // The tree is evaluated again for record after record, so the flag is cleared to describe this
    // evaluation only.
    m_nullArithmetic = false;
    return m_root ? EvalNode(m_root) : Variant::null();
}

Variant TExprParser::EvalNode(const TExprNode* Node)
{
    switch (Node->Kind) {
    case enField: {
        // A bound field is used directly; without one the name kept in Data is looked up in the
        // current datasets at each evaluation.
        TField* field = Node->Field ? Node->Field : FindQualifiedField(m_dataSets, Node->Data.rawString());
        if (!field) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(Node->Data.rawString()));
        return field->Value();
    }
    case enConst: return Node->Data;
    case enOperator: return EvalOperator(Node);
    case enFunc: return EvalFunction(Node);
    }
    return Variant::null();
}

// A value about to be converted: number literals count as the numbers they spell, and texts
// read as dates by the checking walk count as those dates.
Variant TExprParser::EvalConverted(const TExprNode* Node)
{
    // Whole literals stay integers instead of passing through a double, which is exact only up to
    // 2^53. A literal that also reads as a date is left to the next test. Callers that need the
    // spelling of a literal, such as LIKE and UPPER, use EvalNode instead.
    if (Node->Kind == enConst && Node->HasWhole && !Node->HasDate)
        return Node->WholeValue >= std::numeric_limits<int>::min() && Node->WholeValue <= std::numeric_limits<int>::max()
            ? Variant(int(Node->WholeValue))
            : Variant(Node->WholeValue);
    if (Node->Kind == enConst && Node->HasNumber)
        return Node->HasDate ? Variant::fromDateTime(Node->NumValue) : Variant(Node->NumValue);
    return EvalNode(Node);
}

Variant TExprParser::EvalOperator(const TExprNode* Node)
{
    const TExprNode* l = Node->Left;
    const TExprNode* r = Node->Right;
    switch (Node->Operator) {
    // Null and the empty text both count as blank.
    case canISBLANK: return Variant(EvalNode(l).isNullOrEmpty());
    case canNOTBLANK: return Variant(!EvalNode(l).isNullOrEmpty());
    case canEQ:
    case canNE:
    case canGT:
    case canLT:
    case canGE:
    case canLE: {
        // One three-way result serves all six operators. As Null compares as the empty text, X =
        // NULL is true for a Null X, unlike in SQL.
        const int c = CompareValues(EvalConverted(l), EvalConverted(r));
        switch (Node->Operator) {
        case canEQ: return Variant(c == 0);
        case canNE: return Variant(c != 0);
        case canGT: return Variant(c > 0);
        case canLT: return Variant(c < 0);
        case canGE: return Variant(c >= 0);
        default: return Variant(c <= 0);
        }
    }
    case canNOT: return Variant(!EvalConverted(l).toBool());
    case canAND: {
        // Both sides are evaluated before they are combined, here and in OR, so a failure on the
        // right fails the whole expression even if the left side already decides it. A test on the
        // left therefore cannot guard the right; IIF can.
        const bool a = EvalConverted(l).toBool();
        const bool b = EvalConverted(r).toBool();
        return Variant(a && b);
    }
    case canOR: {
        const bool a = EvalConverted(l).toBool();
        const bool b = EvalConverted(r).toBool();
        return Variant(a || b);
    }
    case canADD:
    case canSUB:
    case canMUL:
    case canDIV: {
        const Variant a = EvalConverted(l);
        const Variant b = EvalConverted(r);
        // Null makes the whole result Null and leaves a mark for the caller's warning. An empty
        // text is not Null here and goes on to the operation.
        if (a.isNull() || b.isNull()) {
            m_nullArithmetic = true;
            return Variant::null();
        }
        switch (Node->Operator) {
        case canADD: return CheckedVariant(a + b);
        case canSUB: return CheckedVariant(a - b);
        case canMUL: return CheckedVariant(a * b);
        default: return CheckedVariant(a / b);
        }
    }
    case canLIKE: return Variant(LikeMatch(EvalNode(l).toString(), EvalNode(r).toString()));
    case canIN: {
        const Variant value = EvalConverted(l);
        bool found = false;
        // The comparison stands before "|| found" so that each item is evaluated even after a
        // match; an item that fails then fails the test wherever it stands in the list.
        for (const TExprNode* item : Node->Args) found = (CompareValues(value, EvalConverted(item)) == 0) || found;
        return Variant(found);
    }
    default: return Variant::null();
    }
}

// The parser checks argument counts only roughly, so a call such as SUBSTRING('abc') parses and
// fails here when its second argument is asked for.
const TExprNode* TExprParser::Arg(const TExprNode* Node, int index) const
{
    if (index >= Node->Args.size()) throw EVariantError(QStringLiteral("Missing argument"));
    return Node->Args.at(index);
}

// Null and the empty text are errors here, whereas the whole-number reader in EvalFunction takes
// them as 0.
double TExprParser::ArgFloat(const TExprNode* Node, int index)
{
    const Variant v = EvalConverted(Arg(Node, index));
    if (v.isNullOrEmpty())
        throw EVariantError(QStringLiteral("Could not convert variant of type (Null) into type (Double)"));
    return v.toDouble();
}

// Date arguments also read date and time texts.
double TExprParser::ArgDateTime(const TExprNode* Node, int index)
{
    const Variant v = EvalConverted(Arg(Node, index));
    if (v.isNullOrEmpty())
        throw EVariantError(QStringLiteral("Could not convert variant of type (Null) into type (Date)"));
    return v.toDateTime();
}

// The helpers evaluate an argument only when a case asks for it, so arguments that a function does
// not use are never evaluated.
Variant TExprParser::EvalFunction(const TExprNode* Node)
{
    const auto text = [&](int i) { return EvalNode(Arg(Node, i)).toString(); };
    const auto num = [&](int i) { return ArgFloat(Node, i); };
    const auto date = [&](int i) { return ArgDateTime(Node, i); };
    // Null or no number counts as 0; an argument that fails to evaluate fails the call.
    const auto whole = [&](int i) -> qint64 {
        const Variant v = EvalConverted(Arg(Node, i));
        if (v.isNullOrEmpty()) return 0;
        try {
            const double d = v.toDouble();
            // The bound keeps the cast within 64 bits; anything beyond it, or NaN, gives 0. In the
            // default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
            // 4.
            return std::fabs(d) < 9e18 ? qint64(std::nearbyint(d)) : 0;
        } catch (const EVariantError&) {
            return 0;
        }
    };
    int year, month, day, hour, minute, second, msec;
    switch (Node->Function) {
    case efUPPER: return Variant(AsciiCase(text(0), true));
    case efLOWER: return Variant(AsciiCase(text(0), false));
    case efSUBSTRING: {
        const QString s = text(0);
        // Positions count from 1, and a lower start is raised to 1 without shortening the count:
        // SUBSTRING('abcdef', 2, 3) is 'bcd' and SUBSTRING('abc', 0, 2) is 'ab'.
        const qint64 start = std::max<qint64>(whole(1), 1);
        const qint64 count = whole(2);
        if (count <= 0 || start > s.size()) return Variant(QString());
        // Capping the count at the text's length keeps the cast to int in range.
        return Variant(s.mid(int(start - 1), int(std::min<qint64>(count, s.size()))));
    }
    case efTRIM: return Variant(Trim(text(0), true, true));
    case efTRIMLEFT: return Variant(Trim(text(0), true, false));
    case efTRIMRIGHT: return Variant(Trim(text(0), false, true));
    // Only the chosen branch is evaluated, so IIF(Qty = 0, 0, Total / Qty) never divides by zero.
    // The third argument is needed only when the condition is false.
    case efIIF: return EvalConverted(Arg(Node, 0)).toBool() ? EvalConverted(Arg(Node, 1)) : EvalConverted(Arg(Node, 2));
    case efGETDATE: return Variant::fromDateTime(Now());
    // The whole part is the day and the fraction the time of day: 45000.75 gives 45000 here and
    // 0.75 in TIME.
    case efDATE: return Variant(std::trunc(date(0)));
    case efTIME: {
        const double d = date(0);
        return Variant(d - std::trunc(d));
    }
    case efYEAR: DecodeDate(date(0), year, month, day); return Variant(year);
    case efMONTH: DecodeDate(date(0), year, month, day); return Variant(month);
    case efDAY: DecodeDate(date(0), year, month, day); return Variant(day);
    case efHOUR: DecodeTime(date(0), hour, minute, second, msec); return Variant(hour);
    case efMINUTE: DecodeTime(date(0), hour, minute, second, msec); return Variant(minute);
    case efSECOND: DecodeTime(date(0), hour, minute, second, msec); return Variant(second);
    case efSUM:
    case efAVG: {
        // The sum runs over the arguments of one call, not over records. It starts from the first
        // argument, so SUM of a single argument is that value unchanged.
        Variant sum = EvalConverted(Arg(Node, 0));
        for (int i = 1; i < Node->Args.size(); ++i) sum = CheckedVariant(sum + EvalConverted(Node->Args.at(i)));
        if (Node->Function == efSUM) return sum;
        if (sum.isNullOrEmpty()) return Variant::null();
        // Divides by the number of arguments: AVG(2, 4, 9) is 15 / 3 = 5.
        return Variant(Checked(sum.toDouble() / double(Node->Args.size())));
    }
    case efMIN:
    case efMAX: {
        // A blank best is replaced by whatever comes next, so leading Nulls do not win; on a tie
        // the earlier argument stays.
        Variant best = Variant::null();
        for (const TExprNode* a : Node->Args) {
            const Variant v = EvalConverted(a);
            const bool take = Node->Function == efMIN ? (best.isNullOrEmpty() || best.compare(v) > 0)
                                                      : (best.isNullOrEmpty() || best.compare(v) < 0);
            if (take) best = v;
        }
        return best;
    }
    // Counts the arguments without evaluating them, so Null ones count too.
    case efCOUNT: return Variant(int(Node->Args.size()));
    case efCountAll: return Variant(1);
    case efSIN: return Variant(Checked(std::sin(num(0))));
    case efCOS: return Variant(Checked(std::cos(num(0))));
    case efTAN: {
        const double x = num(0);
        return Variant(Checked(std::sin(x) / std::cos(x)));
    }
    case efARCTAN: return Variant(Checked(std::atan(num(0))));
    // The principal values over the whole domain [-1, 1]: ARCSIN(±1) is ±π/2, ARCCOS runs
    // from π at -1 to 0 at 1 (π/2 at 0); outside the domain the evaluation fails.
    case efARCSIN: return Variant(std::asin(InverseSineDomain(num(0))));
    case efARCCOS: return Variant(std::acos(InverseSineDomain(num(0))));
    case efEXP: return Variant(Checked(std::exp(num(0))));
    case efLN: {
        const double x = num(0);
        // The logarithm of 0 is minus infinity and that of a negative number NaN; this test stops
        // both, as the result is not passed through Checked.
        if (x <= 0) InvalidOperation();
        return Variant(std::log(x));
    }
    case efLOG: {
        const double x = num(0);
        if (x <= 0) InvalidOperation();
        return Variant(std::log(x) / std::log(10.0));
    }
    case efSQR: {
        const double x = num(0);
        return Variant(Checked(x * x));
    }
    case efSQRT: {
        const double x = num(0);
        if (x < 0) InvalidOperation();
        return Variant(std::sqrt(x));
    }
    case efABS: return Variant(std::fabs(num(0)));
    case efFRAC: {
        // Truncation is toward zero, so FRAC(-2.75) is -0.75 and INT(-2.75) is -2.
        const double x = num(0);
        return Variant(x - std::trunc(x));
    }
    case efINT: return Variant(std::trunc(num(0)));
    // Halves go to the even neighbour in the default rounding mode: ROUND(2.5) is 2 and ROUND(3.5)
    // is 4.
    case efROUND: return WholeVariant(std::nearbyint(num(0)));
    case efPOWER: {
        // The base is read in its own statement so that it is evaluated before the exponent; C++
        // leaves the order of call arguments open.
        const double b = num(0);
        return Variant(Power(b, num(1)));
    }
    case efRANDOM: {
        // The result lies from 0 to n - 1; a zero, negative or Null argument gives 0.
        const qint64 n = whole(0);
        return Variant(n > 0 ? qint64(QRandomGenerator::global()->bounded(quint64(n))) : qint64(0));
    }
    // Null gives the empty text, so 'Page ' + STR(PageNo) never turns Null as a whole.
    case efSTR: return Variant(EvalConverted(Arg(Node, 0)).toString());
    case efFORMAT: {
        const Variant v = EvalConverted(Arg(Node, 0));
        const QString codes = text(1);
        return Variant(GetTextByFormat(GetValueStr(v, codes), codes));
    }
    default: return Variant::null();
    }
}

}   // namespace Bxr

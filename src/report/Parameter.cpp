/*
 * Turns what a run supplies for a report parameter into a Variant of the declared type. SetValue
 * sends strings through FromText and converts other variants directly, then marks the value as
 * given; Value prefers that result and otherwise parses the default text on each call. Set the
 * type first: a stored value is not converted again when the type changes.
 */
#include "report/Parameter.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/ValueText.h"

#include <climits>

namespace Bxr {

TBxrParameter::TBxrParameter(TComponent* owner) : TComponent(owner) {}

TFieldType TBxrParameter::FieldType() const
{
    switch (m_type) {
    case ptInteger: return ftInteger;
    case ptFloat: return ftFloat;
    case ptDate: return ftDate;
    case ptDateTime: return ftDateTime;
    case ptBoolean: return ftBoolean;
    default: return ftString;
    }
}

QString TBxrParameter::TypeName(TBxrParamType t)
{
    // Indexed by the enum's number, so the order must match TBxrParamType: ptDate is 3 and gives
    // "date".
    static const char* const names[] = {"text", "int", "float", "date", "datetime", "bool"};
    return QLatin1String(names[int(t)]);
}

Variant TBxrParameter::FromText(const QString& text) const
{
    const QString s = text.trimmed();
    qint64 i = 0;
    double d = 0;
    bool b = false;
    switch (m_type) {
    case ptInteger:
        // 2147483647 still fits and is held as an int; 2147483648 stays a qint64.
        if (ParseInteger(s, i)) return i >= INT_MIN && i <= INT_MAX ? Variant(int(i)) : Variant(i);
        throw EConvertError(QStringLiteral("'%1' is not a whole number").arg(text));
    case ptFloat:
        if (ParseNumber(s, d)) return Variant(d);
        throw EConvertError(QStringLiteral("'%1' is not a number").arg(text));
    case ptDate:
        if (ParseIsoDate(s, d)) return Variant::fromDateTime(d);
        throw EConvertError(QStringLiteral("'%1' is not a date (yyyy-mm-dd)").arg(text));
    case ptDateTime:
        if (ParseIsoDateTime(s, d)) return Variant::fromDateTime(d);
        throw EConvertError(QStringLiteral("'%1' is not a date and time (yyyy-mm-ddThh:mm)").arg(text));
    case ptBoolean:
        if (ParseBoolean(s, b)) return Variant(b);
        throw EConvertError(QStringLiteral("'%1' is not true or false").arg(text));
    // Text keeps its surrounding spaces; the other types parse the trimmed copy.
    default: return Variant(text);
    }
}

void TBxrParameter::SetValue(const Variant& v)
{
    if (v.isNullOrEmpty()) {
        // An empty value still counts as given, so Value then returns Null and not the default.
        m_value = Variant::null();
    } else if (v.isString()) {
        // If this throws, the earlier value and m_given stay as they were.
        m_value = FromText(v.toString());
    } else {
        switch (m_type) {
        case ptInteger: m_value = Variant(v.toInt64()); break;
        case ptFloat: m_value = Variant(v.toDouble()); break;
        case ptDate:
        case ptDateTime: m_value = Variant::fromDateTime(v.toDateTime()); break;
        case ptBoolean: m_value = Variant(v.toBool()); break;
        default: m_value = Variant(v.toString()); break;
        }
    }
    m_given = true;
}

Variant TBxrParameter::Value() const
{
    if (m_given) return m_value;
    if (HasDefault()) return FromText(m_default);
    return Variant::null();
}

}   // namespace Bxr

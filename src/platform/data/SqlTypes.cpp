/*
 * Turns the declared type text of an SQL column into a field type with a size or scale.
 * FieldTypeFromDeclared splits the text with one pattern, then tries the decimal names, the text
 * names and last the table of whole names; what none of them knows stays ftUnknown. DeclaredTypeOf
 * works the other way, writing such a text from what a driver reports of a column, so the names it
 * returns have to be ones FieldTypeFromDeclared can read. Both depend on their arguments alone.
 */
#include "platform/data/SqlTypes.h"

#include <QRegularExpression>

namespace Bxr {

namespace {
// One row of the lookup table. Names must be upper case with single blanks, as the text is brought
// to that form before the exact comparison, and the first match wins.
struct Name {
    const char* name;
    TFieldType type;
};

// Whole type names (after upper-casing, without the size).
const Name names[] = {
    {"TINYINT", ftSmallint},
    {"SMALLINT", ftSmallint},
    {"INT2", ftSmallint},
    {"WORD", ftWord},
    {"UNSIGNED SMALLINT", ftWord},
    {"INT", ftInteger},
    {"INTEGER", ftInteger},
    {"INT4", ftInteger},
    {"MEDIUMINT", ftInteger},
    {"SERIAL", ftAutoInc},
    {"AUTOINC", ftAutoInc},
    {"BIGINT", ftLargeint},
    {"INT8", ftLargeint},
    {"UNSIGNED BIG INT", ftLargeint},
    {"BIGSERIAL", ftLargeint},
    {"BOOLEAN", ftBoolean},
    {"BOOL", ftBoolean},
    {"BIT", ftBoolean},
    {"REAL", ftFloat},
    {"FLOAT", ftFloat},
    {"FLOAT4", ftFloat},
    {"FLOAT8", ftFloat},
    {"DOUBLE", ftFloat},
    {"DOUBLE PRECISION", ftFloat},
    {"MONEY", ftCurrency},
    {"SMALLMONEY", ftCurrency},
    {"CURRENCY", ftCurrency},
    {"DATE", ftDate},
    {"TIME", ftTime},
    {"TIME WITHOUT TIME ZONE", ftTime},
    {"DATETIME", ftDateTime},
    {"TIMESTAMP", ftDateTime},
    {"TIMESTAMPTZ", ftDateTime},
    {"TIMESTAMP WITHOUT TIME ZONE", ftDateTime},
    {"TIMESTAMP WITH TIME ZONE", ftDateTime},
    {"CLOB", ftMemo},
    {"NCLOB", ftMemo},
    {"LONGTEXT", ftMemo},
    {"MEDIUMTEXT", ftMemo},
    {"NTEXT", ftMemo},
    {"MEMO", ftMemo},
    {"JSON", ftMemo},
    {"JSONB", ftMemo},
    {"XML", ftMemo},
    {"BLOB", ftBlob},
    {"BYTEA", ftBlob},
    {"LONGBLOB", ftBlob},
    {"MEDIUMBLOB", ftBlob},
    {"BINARY", ftBytes},
    {"VARBINARY", ftVarBytes},
    {"GRAPHIC", ftGraphic},
    {"PICTURE", ftGraphic},
    {"IMAGE", ftGraphic},
    {"UUID", ftGuid},
    {"GUID", ftGuid},
    {"UNIQUEIDENTIFIER", ftGuid},
};

// Text types that take a length; without one they are treated as unsized text.
const char* const sizedText[] = {"VARCHAR",           "NVARCHAR",         "VARCHAR2", "CHARACTER VARYING",
                                 "VARYING CHARACTER", "NATIVE CHARACTER", "STRING"};
// Fixed-length texts, which become ftFixedChar and have a length of 1 when none is declared.
const char* const fixedText[] = {"CHAR", "NCHAR", "CHARACTER", "BPCHAR"};
const char* const unsizedText[] = {"TEXT", "TINYTEXT", "CITEXT", "NAME"};

// The list reaches this function as a bare pointer, so the caller has to pass the number of
// entries.
bool among(const QString& s, const char* const* list, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (s == QLatin1String(list[i])) {
            return true;
        }
    }
    return false;
}
}   // namespace

// A text the pattern does not match, such as an empty one or "VARCHAR(MAX)", returns the default
// ftUnknown, just like a well-formed name that is in no list.
TSqlColumnType FieldTypeFromDeclared(const QString& declared)
{
    // Group 1 is the name, 3 the size, 5 the scale and 6 a trailing UNSIGNED. The name is matched
    // lazily so that it leaves UNSIGNED to its own group: "INT(10) UNSIGNED" gives INT, 10 and
    // UNSIGNED. Changing the groups means changing the capture numbers below.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Z][A-Z0-9_ ]*?)\\s*(\\(\\s*(\\d+)\\s*(,\\s*(\\d+)\\s*)?\\))?\\s*(UNSIGNED)?\\s*$"));
    TSqlColumnType t;
    const QRegularExpressionMatch m = re.match(declared.toUpper());
    if (!m.hasMatch()) {
        return t;
    }
    // Folds inner runs of blanks, so "DOUBLE   PRECISION" still finds its entry.
    const QString base = m.captured(1).simplified();
    const bool hasSize = m.capturedLength(3) > 0;
    const int size = m.captured(3).toInt();
    const bool hasScale = m.capturedLength(5) > 0;
    const int scale = m.captured(5).toInt();
    if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC") || base == QLatin1String("NUMBER")) {
        // DECIMAL(12,4) becomes ftCurrency, DECIMAL(10,2) a BCD of scale 2. Eighteen digits is the
        // most a signed 64-bit integer holds for every value.
        if (hasScale && scale == 4 && size <= 18) {
            t.type = ftCurrency;
        } else if (hasScale && scale < 4 && size <= 18) {
            t.type = ftBCD;
            t.size = scale;
        } else if (hasSize && !hasScale && size <= 18) {
            // Nine digits reach 999,999,999 and fit a signed 32-bit integer; ten may not, so
            // NUMERIC(10) becomes ftLargeint. A scale of 0 written out, as in NUMERIC(9,0), took
            // the BCD branch above instead.
            t.type = size <= 9 ? ftInteger : ftLargeint;
        } else {
            // Left for here are a missing size, more than 18 digits or more than 4 decimals:
            // NUMERIC, NUMERIC(19,2) and NUMERIC(10,6) all become ftFloat.
            t.type = ftFloat;
        }
        return t;
    }
    const size_t nSized = sizeof(sizedText) / sizeof(*sizedText);
    const size_t nFixed = sizeof(fixedText) / sizeof(*fixedText);
    const size_t nUnsized = sizeof(unsizedText) / sizeof(*unsizedText);
    if (among(base, sizedText, nSized) || among(base, fixedText, nFixed)) {
        t.type = among(base, fixedText, nFixed) ? ftFixedChar : ftString;
        t.size = hasSize ? size : 0;
        // VARCHAR(40) gives size 40; a bare VARCHAR gives size 0 with this flag set, the same
        // result as TEXT.
        t.unsizedText = !hasSize && t.type == ftString;
        if (!hasSize && t.type == ftFixedChar) {
            t.size = 1;
        }
        return t;
    }
    if (among(base, unsizedText, nUnsized)) {
        t.type = ftString;
        t.unsizedText = true;
        return t;
    }
    // A size in the text is dropped for these types: TINYINT(1) is a plain ftSmallint.
    for (const Name& n : names) {
        if (base == QLatin1String(n.name)) {
            t.type = n.type;
            // An unsigned 16-bit value reaches 65,535, beyond the 32,767 of a signed one.
            if (m.capturedLength(6) > 0 && t.type == ftSmallint) {
                t.type = ftWord;
            } else if (m.capturedLength(6) > 0 && t.type == ftInteger) {
                t.type = ftLargeint;   // unsigned 32-bit values do not fit a signed integer
            }
            return t;
        }
    }
    return t;
}

// The driver name is compared exactly. An empty result means the column's type is not known here,
// and FieldTypeFromDeclared turns it into ftUnknown.
QString DeclaredTypeOf(const QString& driverName, const QSqlField& field)
{
    if (driverName == QLatin1String("QPSQL")) {
        const int len = field.length();
        const int prec = field.precision();
        // The driver's type numbers come first because they tell apart what the meta types below
        // cannot: no case there yields MONEY, UUID, JSON or CHAR. A number not listed falls
        // through to the meta types.
        switch (field.typeID()) {
        case 16: return QStringLiteral("BOOLEAN");
        case 20: return QStringLiteral("BIGINT");
        case 21: return QStringLiteral("SMALLINT");
        case 23:
        case 26: return QStringLiteral("INTEGER");
        case 700:
        case 701: return QStringLiteral("DOUBLE");
        case 790: return QStringLiteral("MONEY");
        case 1700:
            // The scale is always written along with the length, a negative precision as 0, so a
            // length of 9 without decimals gives NUMERIC(9,0) and ends up as a BCD, not an
            // integer.
            return len > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(len).arg(qMax(prec, 0)) : QStringLiteral("NUMERIC");
        case 1082: return QStringLiteral("DATE");
        case 1083:
        case 1266: return QStringLiteral("TIME");
        case 1114:
        case 1184: return QStringLiteral("TIMESTAMP");
        case 25: return QStringLiteral("TEXT");
        // The driver gives a sized text's length as the field's length.
        case 1043: return len > 0 ? QStringLiteral("VARCHAR(%1)").arg(len) : QStringLiteral("TEXT");
        // Without a length the bare CHAR is later read as one character.
        case 1042: return len > 0 ? QStringLiteral("CHAR(%1)").arg(len) : QStringLiteral("CHAR");
        case 17: return QStringLiteral("BYTEA");
        case 2950: return QStringLiteral("UUID");
        case 114:
        case 3802:
        case 142: return QStringLiteral("JSON");
        default: break;
        }
    }
    // Reached for every other driver as well; here the type is only as exact as the Qt type the
    // driver picked for the column.
    switch (field.metaType().id()) {
    case QMetaType::Bool: return QStringLiteral("BOOLEAN");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return QStringLiteral("SMALLINT");
    case QMetaType::Int:
    case QMetaType::UInt: return QStringLiteral("INTEGER");
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("BIGINT");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("DOUBLE");
    case QMetaType::QDate: return QStringLiteral("DATE");
    case QMetaType::QTime: return QStringLiteral("TIME");
    case QMetaType::QDateTime: return QStringLiteral("TIMESTAMP");
    case QMetaType::QByteArray: return QStringLiteral("BLOB");
    case QMetaType::QString:
        // A length of zero or less counts as not reported, so the column becomes unsized text
        // instead of VARCHAR(0).
        return field.length() > 0 ? QStringLiteral("VARCHAR(%1)").arg(field.length()) : QStringLiteral("TEXT");
    default: return QString();
    }
}

}   // namespace Bxr

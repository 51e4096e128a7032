#pragma once
// How a published property streams, from its C++ type and its Q_CLASSINFO marks.

#include "platform/core/BxrGlobal.h"

#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace Bxr {

enum class TPropKind {
    Skip,   // not streamed (unsupported type, not readable, not stored)
    Boolean,
    Integer,   // 32-bit and smaller ordinals: always written unless a default is declared
    Int64,   // written unless 0
    Color,
    Enum,
    Set,
    Extended,   // double: written unless 0
    Single,
    Double,
    Currency,
    Date,
    String,   // written unless empty
    StringList,   // a QStringList property as a list of strings
    Binary,   // a QByteArray property as vaBinary
    Persistent,   // owned sub-object, dotted names
    Collection,
    Reference,   // another component, by name
};

BXR_EXPORT TPropKind PropertyKind(const QMetaObject* meta, const QMetaProperty& prop);
// Published, stored properties of meta whose type cannot stream (an enum without Q_ENUM, a
// pointer to a non-persistent class...). For tests of classes that must stream completely.
BXR_EXPORT QStringList UnstreamableProperties(const QMetaObject* meta);

// The index of the published property name (case-insensitive), or -1.
BXR_EXPORT int FindPropertyIndex(const QMetaObject* meta, const QString& name);

// The Q_CLASSINFO("Default:Name") text; false when none is declared.
BXR_EXPORT bool DeclaredDefault(const QMetaObject* meta, const char* name, QString& value);
BXR_EXPORT bool DeclaredDefault(const QMetaObject* meta, const QMetaProperty& prop, QString& value);

// Enumerations and sets as plain integers, whatever the enum's storage size.
// Integer properties whose values have names (a font's charset, a cursor) name their type with
// Q_CLASSINFO("Type:Prop", "TypeName"); the module that knows the names registers them here and
// the stream then writes and reads those values by identifier.
struct BXR_EXPORT TIntegerIdents {
    std::function<bool(int value, QString& ident)> ToIdent;
    std::function<bool(const QString& ident, int& value)> FromIdent;
};
BXR_EXPORT void RegisterIntegerIdents(const QString& typeName, TIntegerIdents idents);
// The names of the property's values, or null.
BXR_EXPORT const TIntegerIdents* IntegerIdents(const QMetaObject* meta, const QMetaProperty& prop);

BXR_EXPORT qint64 OrdinalValue(const QVariant& v);
BXR_EXPORT QVariant OrdinalVariant(QMetaType type, qint64 value);

}   // namespace Bxr

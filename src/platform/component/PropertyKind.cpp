/*
 * Decides from a class's meta-object how a property streams, and answers related questions about
 * declared defaults, property names and named integer values. Kind and default are worked out
 * together in facts(), which caches them per class and property index; PropertyKind and both
 * DeclaredDefault overloads just read that record. The kind follows from the C++ type, refined by
 * a "Type:" class info. OrdinalValue and OrdinalVariant stand apart from the caches and carry enum
 * and set values between QVariant storage and qint64.
 */
#include "platform/component/PropertyKind.h"

#include "platform/component/Collection.h"
#include "platform/component/Component.h"

#include <QHash>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace Bxr {

static QString classInfo(const QMetaObject* meta, const QByteArray& key)
{
    const int i = meta->indexOfClassInfo(key.constData());
    return i < 0 ? QString() : QString::fromUtf8(meta->classInfo(i).value());
}

// Class info lookups are linear string searches; streams ask the same questions for every
// component, so the answers are kept per class.
namespace {
struct PropertyFacts {
    TPropKind kind = TPropKind::Skip;
    // Kept apart from the text because a default declared as empty text is still a default.
    bool hasDefault = false;
    QString defaultText;
};

PropertyFacts facts(const QMetaObject* meta, const QMetaProperty& prop);
}   // namespace

// An unknown name returns false and leaves value untouched; a known property without a default
// also returns false but overwrites value with empty text.
bool DeclaredDefault(const QMetaObject* meta, const char* name, QString& value)
{
    const int index = meta->indexOfProperty(name);
    if (index < 0) {
        return false;
    }
    const PropertyFacts& f = facts(meta, meta->property(index));
    value = f.defaultText;
    return f.hasDefault;
}

// Anything not derived from TPersistent cannot stream. The two special bases are tested before the
// general answer, since Persistent is what remains once components and collections are ruled out.
static TPropKind objectKind(const QMetaObject* target)
{
    if (!target || !target->inherits(&TPersistent::staticMetaObject)) {
        return TPropKind::Skip;
    }
    if (target->inherits(&TComponent::staticMetaObject)) {
        return TPropKind::Reference;
    }
    if (target->inherits(&TCollection::staticMetaObject)) {
        return TPropKind::Collection;
    }
    return TPropKind::Persistent;
}

static TPropKind floatKind(const QString& hint, TPropKind fallback)
{
    if (hint == QLatin1String("Currency")) return TPropKind::Currency;
    if (hint == QLatin1String("TDateTime")) return TPropKind::Date;
    if (hint == QLatin1String("Double")) return TPropKind::Double;
    if (hint == QLatin1String("Single")) return TPropKind::Single;
    return fallback;
}

static TPropKind computeKind(const QMetaObject* meta, const QMetaProperty& prop)
{
    // Indexes below QObject's own property count belong to QObject itself, so objectName never
    // streams.
    if (!prop.isReadable() || !prop.isStored() || prop.propertyIndex() < QObject::staticMetaObject.propertyCount()) {
        return TPropKind::Skip;
    }
    const QMetaType type = prop.metaType();
    // Object pointers are handled before the writable test: a read-only sub-object can still
    // stream, because its contents are filled in place and the pointer is not replaced.
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        return objectKind(type.metaObject());
    }
    if (!prop.isWritable()) {
        return TPropKind::Skip;
    }
    // Qt counts a flag type as an enum type too, so asking isEnumType first would turn sets into
    // enums.
    if (prop.isFlagType()) return TPropKind::Set;
    if (prop.isEnumType()) return TPropKind::Enum;
    const QString hint = classInfo(meta, QByteArray("Type:").append(prop.name()));
    switch (type.id()) {
    case QMetaType::Bool: return TPropKind::Boolean;
    case QMetaType::Int:
        // The name suffix counts only when there is no hint: an int BackColor without one is a
        // Color, but with any hint other than TColor it is an Integer.
        if (hint == QLatin1String("TColor") || (hint.isEmpty() && QByteArray(prop.name()).endsWith("Color"))) {
            return TPropKind::Color;
        }
        return TPropKind::Integer;
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return TPropKind::Integer;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TPropKind::Int64;
    case QMetaType::Double: return floatKind(hint, TPropKind::Extended);
    case QMetaType::Float: return TPropKind::Single;
    case QMetaType::QString: return TPropKind::String;
    case QMetaType::QStringList: return TPropKind::StringList;
    case QMetaType::QByteArray: return TPropKind::Binary;
    default: return TPropKind::Skip;
    }
}

namespace {
// The caches below fill as reports are read, possibly in several threads at once: each is
// guarded by its own lock, and a lookup hands out a copy (an insert may move the entries).
PropertyFacts facts(const QMetaObject* meta, const QMetaProperty& prop)
{
    static std::shared_mutex lock;
    static QHash<QPair<const QMetaObject*, int>, PropertyFacts> cache;
    // The class is part of the key because a derived class can declare its own class info for an
    // inherited property, giving the same index different facts.
    const auto key = qMakePair(meta, prop.propertyIndex());
    {
        std::shared_lock reading(lock);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd()) {
            return it.value();
        }
    }
    // Computed with no lock held. Two threads may both miss and do the work twice, but they reach
    // the same answer, so the second insert changes nothing.
    PropertyFacts f;
    f.kind = computeKind(meta, prop);
    const int i = meta->indexOfClassInfo(QByteArray("Default:").append(prop.name()).constData());
    f.hasDefault = i >= 0;
    if (f.hasDefault) {
        f.defaultText = QString::fromUtf8(meta->classInfo(i).value());
    }
    std::unique_lock writing(lock);
    cache.insert(key, f);
    return f;
}
}   // namespace

TPropKind PropertyKind(const QMetaObject* meta, const QMetaProperty& prop)
{
    return facts(meta, prop).kind;
}

bool DeclaredDefault(const QMetaObject* meta, const QMetaProperty& prop, QString& value)
{
    const PropertyFacts f = facts(meta, prop);
    value = f.defaultText;
    return f.hasDefault;
}

// Keys are lower-cased, so all spellings of a name share one entry. Misses are cached as -1 too,
// and QObject's own properties are not searched. The scan stops at the first match, so the lowest
// index wins.
int FindPropertyIndex(const QMetaObject* meta, const QString& name)
{
    static std::shared_mutex lock;
    static QHash<QPair<const QMetaObject*, QString>, int> cache;
    const auto key = qMakePair(meta, name.toLower());
    {
        std::shared_lock reading(lock);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd()) {
            return it.value();
        }
    }
    int index = -1;
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount() && index < 0; ++i) {
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0) {
            index = i;
        }
    }
    std::unique_lock writing(lock);
    cache.insert(key, index);
    return index;
}

// Copies the raw bytes by storage size and sign-extends them: a one-byte enum holding 0xFF comes
// back as -1. Sizes other than 1, 2 and 8 go through the 32-bit path, which copies at most four
// bytes over a zeroed value.
qint64 OrdinalValue(const QVariant& v)
{
    const qsizetype size = v.metaType().sizeOf();
    if (size == 1) {
        qint8 x;
        std::memcpy(&x, v.constData(), 1);
        return x;
    }
    if (size == 2) {
        qint16 x;
        std::memcpy(&x, v.constData(), 2);
        return x;
    }
    if (size == 8) {
        qint64 x;
        std::memcpy(&x, v.constData(), 8);
        return x;
    }
    qint32 x = 0;
    std::memcpy(&x, v.constData(), qMin<qsizetype>(size, 4));
    return x;
}

// The reverse of OrdinalValue. The type may not be larger than buf's 8 bytes, because QVariant
// copies a whole value of that type out of it. Narrowing keeps the low bits, so 300 in a one-byte
// type becomes 44; range checks belong to the caller.
QVariant OrdinalVariant(QMetaType type, qint64 value)
{
    const qsizetype size = type.sizeOf();
    char buf[8] = {};
    if (size == 1) {
        qint8 x = qint8(value);
        std::memcpy(buf, &x, 1);
    } else if (size == 2) {
        qint16 x = qint16(value);
        std::memcpy(buf, &x, 2);
    } else if (size == 8) {
        std::memcpy(buf, &value, 8);
    } else {
        qint32 x = qint32(value);
        std::memcpy(buf, &x, 4);
    }
    return QVariant(type, buf);
}

QStringList UnstreamableProperties(const QMetaObject* meta)
{
    QStringList names;
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Repeats the filters at the top of computeKind, so a property left out on purpose is not
        // reported and a Skip here can only come from its type. Keep the two in step.
        const bool wanted = p.isReadable() && p.isStored() &&
            (p.isWritable() || p.metaType().flags().testFlag(QMetaType::PointerToQObject));
        if (wanted && PropertyKind(meta, p) == TPropKind::Skip) {
            names.append(QString::fromLatin1(p.name()));
        }
    }
    return names;
}

namespace {
QHash<QString, TIntegerIdents>& integerIdents()
{
    // Built on first use, so a module may register its names during static initialisation whatever
    // the order.
    static QHash<QString, TIntegerIdents> table;
    return table;
}
}   // namespace

void RegisterIntegerIdents(const QString& typeName, TIntegerIdents idents)
{
    // Registering a type name again replaces its earlier entry.
    integerIdents().insert(typeName, std::move(idents));
}

const TIntegerIdents* IntegerIdents(const QMetaObject* meta, const QMetaProperty& prop)
{
    const QString hint = classInfo(meta, QByteArray("Type:").append(prop.name()));
    if (hint.isEmpty()) {
        return nullptr;
    }
    // The result points into the table, and a later registration may move the entries, so use it
    // at once and do not store it.
    auto it = integerIdents().constFind(hint);
    return it == integerIdents().constEnd() ? nullptr : &it.value();
}

}   // namespace Bxr

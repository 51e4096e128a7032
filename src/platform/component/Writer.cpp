/*
 * Writes a component tree in the binary "TPF0" form by appending tagged values to a byte array.
 * WriteData lays out one component: class name, name, properties, an end mark, the children and a
 * second end mark. WriteProperties goes through the meta-object, and WriteProperty sorts each
 * value by kind into sub-object, ordinal or other value. Two fields are shared along the way:
 * m_root, against which references and children are resolved, and m_propPath, the dotted prefix
 * for properties of nested sub-objects.
 */
#include "platform/component/Collection.h"
#include "platform/component/Color.h"
#include "platform/component/ExtendedFloat.h"
#include "platform/component/Filer.h"
#include "platform/component/PropertyKind.h"

#include <QMetaEnum>
#include <cmath>

namespace Bxr {

// Appends to the caller's array without clearing it; the array must outlive the writer.
TWriter::TWriter(QByteArray& out) : m_out(out) {}

void TWriter::WriteRaw(const void* data, int size)
{
    m_out.append(static_cast<const char*>(data), size);
}

template <class T>
void TWriter::WriteLE(T value)
{
    // Lowest byte first on every machine. A negative value is sign-extended and then masked, so
    // qint16 -2 gives FE FF.
    for (size_t i = 0; i < sizeof(T); ++i) {
        m_out.append(char((quint64(value) >> (8 * i)) & 0xFF));
    }
}

void TWriter::WriteSignature()
{
    m_out.append("TPF0", 4);
}

void TWriter::WriteValue(TValueType type)
{
    m_out.append(char(type));
}

void TWriter::WritePrefix(int flags, int childPos)
{
    // Without flags not even a zero byte is written. Flags of 2 give the byte 0xF2, whose high
    // half marks it as a prefix.
    if (flags != 0) {
        m_out.append(char(0xF0 | (flags & 0x0F)));
        if (flags & ffChildPos) {
            WriteInteger(childPos);
        }
    }
}

void TWriter::WriteInteger(qint64 value)
{
    // Takes the narrowest signed type that holds the value: 127 fits vaInt8, while 200 needs
    // vaInt16 and is stored as C8 00.
    if (value >= -128 && value <= 127) {
        WriteValue(TValueType::vaInt8);
        WriteLE<qint8>(qint8(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(TValueType::vaInt16);
        WriteLE<qint16>(qint16(value));
    } else if (value >= -2147483648LL && value <= 2147483647LL) {
        WriteValue(TValueType::vaInt32);
        WriteLE<qint32>(qint32(value));
    } else {
        WriteValue(TValueType::vaInt64);
        WriteLE<qint64>(value);
    }
}

void TWriter::WriteBoolean(bool value)
{
    // The tag is itself the value; no data follows.
    WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

static bool isAscii(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() > 127) {
            return false;
        }
    }
    return true;
}

void TWriter::WriteString(const QString& value)
{
    // Pure ASCII has the same bytes in Latin-1 and UTF-8, so the short tags leave no doubt about
    // the encoding. 255 characters still fit the one-byte length; 300 take vaLString with 2C 01 00
    // 00.
    if (isAscii(value)) {
        const QByteArray bytes = value.toLatin1();
        if (bytes.size() <= 255) {
            WriteValue(TValueType::vaString);
            m_out.append(char(bytes.size()));
        } else {
            WriteValue(TValueType::vaLString);
            WriteLE<quint32>(quint32(bytes.size()));
        }
        m_out.append(bytes);
        return;
    }
    const QByteArray bytes = value.toUtf8();
    WriteValue(TValueType::vaUTF8String);
    // Counts bytes, not characters: a lone "é" has length 2.
    WriteLE<quint32>(quint32(bytes.size()));
    m_out.append(bytes);
}

void TWriter::WriteIdent(const QString& ident)
{
    // These three words have tags of their own, in whatever case they are spelled, and carry no
    // text.
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        WriteValue(TValueType::vaFalse);
    } else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        WriteValue(TValueType::vaTrue);
    } else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
        WriteValue(TValueType::vaNil);
    } else {
        WriteValue(TValueType::vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteFloat(double value)
{
    WriteValue(TValueType::vaExtended);
    m_out.append(DoubleToExtended(value));
}

void TWriter::WriteSingle(float value)
{
    WriteValue(TValueType::vaSingle);
    WriteRaw(&value, 4);
}

void TWriter::WriteDouble(double value)
{
    WriteValue(TValueType::vaDouble);
    WriteRaw(&value, 8);
}

void TWriter::WriteCurrency(qint64 scaled)
{
    // scaled is in ten-thousandths: 12.5 arrives here as 125000.
    WriteValue(TValueType::vaCurrency);
    WriteLE<qint64>(scaled);
}

void TWriter::WriteDate(double days)
{
    WriteValue(TValueType::vaDate);
    WriteRaw(&days, 8);
}

void TWriter::WriteBinary(const QByteArray& data)
{
    WriteValue(TValueType::vaBinary);
    WriteLE<quint32>(quint32(data.size()));
    m_out.append(data);
}

void TWriter::WriteSet(const QStringList& members)
{
    WriteValue(TValueType::vaSet);
    for (const QString& m : members) {
        WriteStr(m);
    }
    // The empty string, a single zero byte, ends the set, so an empty set is the tag and that
    // byte.
    WriteStr(QString());
}

void TWriter::WriteCollection(const TCollection* collection)
{
    WriteValue(TValueType::vaCollection);
    // Names inside an item are relative to the item, so the outer prefix is put aside until the
    // collection is done.
    const QString path = m_propPath;
    m_propPath.clear();
    // A null collection is written like an empty one: the tag and the end mark.
    for (int i = 0; collection && i < collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(collection->Items(i));
        WriteListEnd();
    }
    m_propPath = path;
    WriteListEnd();
}

void TWriter::WriteStr(const QString& s)
{
    QByteArray bytes = s.toUtf8();
    // The length has one byte and counts UTF-8 bytes, so 200 two-byte letters are already too
    // many.
    if (bytes.size() > 255) {
        throw EWriteError(QStringLiteral("Name too long for the stream: %1").arg(s.left(40)));
    }
    m_out.append(char(bytes.size()));
    m_out.append(bytes);
}

void TWriter::WriteClassName(const QString& name)
{
    // A length byte of 0xF0 or more would read as the prefix flags byte.
    if (name.toUtf8().size() >= 0xF0) {
        // The longest class name accepted has 239 UTF-8 bytes, fewer than the 255 of other names.
        throw EWriteError(QStringLiteral("Class name too long for the stream: %1").arg(name.left(40)));
    }
    WriteStr(name);
}

void TWriter::WritePropName(const QString& name)
{
    // With the prefix "Font." the property "Size" becomes "Font.Size".
    WriteStr(m_propPath + name);
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    // The reader procedure is ignored here; one DefineProperties override serves reading and
    // writing alike.
    if (hasData && writeData) {
        WritePropName(name);
        writeData(*this);
    }
}

void TWriter::DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>&,
                                   const std::function<QByteArray()>& writeData, bool hasData)
{
    // writeData runs only when there is something to store, so its bytes are not built in vain.
    if (hasData && writeData) {
        WritePropName(name);
        WriteBinary(writeData());
    }
}

// ---- properties -------------------------------------------------------------------------------

static QStringList setMembers(const QMetaEnum& e, qint64 bits)
{
    QStringList members;
    for (int i = 0; i < e.keyCount(); ++i) {
        const qint64 v = e.value(i);
        // Keeps the keys that stand for one bit. A combined key such as 6 drops out, since 6 & 5
        // is 4; its bits appear under their own keys 2 and 4.
        if (v != 0 && (v & (v - 1)) == 0 && (bits & v) == v) {
            members.append(QString::fromLatin1(e.key(i)));
        }
    }
    return members;
}

// True when the value equals the declared default (then it is not written).
static bool isDeclaredDefault(const QMetaObject* meta, const QMetaProperty& prop, TPropKind kind, const QVariant& v)
{
    QString def;
    // With no declared default an ordinal is written even when it is zero.
    if (!DeclaredDefault(meta, prop, def)) {
        return false;
    }
    def = def.trimmed();
    switch (kind) {
    case TPropKind::Boolean: return v.toBool() == (def.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    case TPropKind::Enum: {
        bool ok = false;
        // The default may be declared as a key or as a number; the number is used when no key
        // matches.
        const int d = prop.enumerator().keyToValue(def.toLatin1().constData(), &ok);
        return OrdinalValue(v) == (ok ? d : def.toLongLong());
    }
    case TPropKind::Set: {
        if (def.startsWith('[')) {
            // Cuts off the brackets, "[A, B]" to "A, B". Both lists are sorted because the
            // declared order need not be that of the enum.
            QStringList names = def.mid(1, def.size() - 2).split(',', Qt::SkipEmptyParts);
            for (QString& n : names) n = n.trimmed();
            QStringList have = setMembers(prop.enumerator(), OrdinalValue(v));
            std::sort(names.begin(), names.end());
            std::sort(have.begin(), have.end());
            return names == have;
        }
        return OrdinalValue(v) == def.toLongLong();
    }
    case TPropKind::Color: {
        TColor c = 0;
        // A default that is no colour counts as different, so the value is written.
        return StringToColor(def, c) && c == v.toInt();
    }
    case TPropKind::Integer:
    case TPropKind::Int64: return v.toLongLong() == def.toLongLong();
    case TPropKind::Extended:
    case TPropKind::Single:
    case TPropKind::Double:
    case TPropKind::Currency:
    case TPropKind::Date: return v.toDouble() == def.toDouble();
    case TPropKind::String: return v.toString() == def;
    // The remaining kinds have no comparison here and are left to the empty test in WriteNonEmpty.
    default: return false;
    }
}

static QString referenceName(const TComponent* ref, const TComponent* root)
{
    // An empty result makes WriteNonEmpty leave the reference out, as it does for a null one.
    if (!ref || ref->Name().isEmpty()) {
        return QString();
    }
    // What the root owns goes by its bare name. A component Source1 owned by another one named
    // Form2 becomes "Form2.Source1".
    if (ref == root || ref->Owner() == root || !ref->Owner()) {
        return ref->Name();
    }
    return ref->Owner()->Name().isEmpty() ? ref->Name() : ref->Owner()->Name() + '.' + ref->Name();
}

// Ordinals are written unless they equal a declared default.
static bool isOrdinal(TPropKind kind)
{
    // Int64 is absent on purpose of the split: a zero Integer without a default is written, a zero
    // Int64 is not.
    return kind == TPropKind::Boolean || kind == TPropKind::Integer || kind == TPropKind::Color ||
        kind == TPropKind::Enum || kind == TPropKind::Set;
}

void TWriter::WriteOrdinal(const QMetaProperty& prop, TPropKind kind, const QVariant& v)
{
    WritePropName(QString::fromLatin1(prop.name()));
    QString ident;
    switch (kind) {
    case TPropKind::Boolean: WriteBoolean(v.toBool()); break;
    case TPropKind::Color:
        if (ColorToIdent(v.toInt(), ident))
            WriteIdent(ident);
        else
            WriteInteger(v.toInt());
        break;
    case TPropKind::Enum: {
        // Null when no key has this value; the number is written then, so the value is not lost.
        const char* key = prop.enumerator().valueToKey(int(OrdinalValue(v)));
        if (key)
            WriteIdent(QString::fromLatin1(key));
        else
            WriteInteger(OrdinalValue(v));
        break;
    }
    case TPropKind::Set: WriteSet(setMembers(prop.enumerator(), OrdinalValue(v))); break;
    case TPropKind::Integer: {
        // Looked up under the class that declares the property, which may be a base of the
        // instance's class.
        const TIntegerIdents* names = IntegerIdents(prop.enclosingMetaObject(), prop);
        if (names && names->ToIdent(v.toInt(), ident))
            WriteIdent(ident);
        else
            WriteInteger(v.toLongLong());
        break;
    }
    default: WriteInteger(v.toLongLong()); break;
    }
}

// Other values are written unless empty or zero (the classic implicit default).
void TWriter::WriteNonEmpty(const QMetaProperty& prop, TPropKind kind, const QVariant& v)
{
    const QString name = QString::fromLatin1(prop.name());
    const double d = v.toDouble();
    switch (kind) {
    case TPropKind::Int64:
        if (v.toLongLong() != 0) {
            WritePropName(name);
            WriteInteger(v.toLongLong());
        }
        break;
    case TPropKind::Extended:
        if (d != 0) {
            WritePropName(name);
            WriteFloat(d);
        }
        break;
    case TPropKind::Single:
        if (d != 0) {
            WritePropName(name);
            WriteSingle(float(d));
        }
        break;
    case TPropKind::Double:
        if (d != 0) {
            WritePropName(name);
            WriteDouble(d);
        }
        break;
    case TPropKind::Currency:
        if (d != 0) {
            WritePropName(name);
            // Rounded, not cut off, because many decimal fractions have no exact double and may
            // lie just below the wanted number.
            WriteCurrency(qint64(std::llround(d * 10000.0)));
        }
        break;
    case TPropKind::Date:
        if (d != 0) {
            WritePropName(name);
            WriteDate(d);
        }
        break;
    case TPropKind::String:
        if (!v.toString().isEmpty()) {
            WritePropName(name);
            WriteString(v.toString());
        }
        break;
    case TPropKind::Binary:
        if (!v.toByteArray().isEmpty()) {
            WritePropName(name);
            WriteBinary(v.toByteArray());
        }
        break;
    case TPropKind::StringList:
        if (!v.toStringList().isEmpty()) {
            WritePropName(name);
            WriteListBegin();
            for (const QString& s : v.toStringList()) WriteString(s);
            WriteListEnd();
        }
        break;
    case TPropKind::Reference: {
        // A read-only reference is skipped, since a reader could not set it. An object that is no
        // TComponent casts to null and is skipped too.
        const QString ref =
            prop.isWritable() ? referenceName(qobject_cast<TComponent*>(v.value<QObject*>()), m_root) : QString();
        if (!ref.isEmpty()) {
            WritePropName(name);
            WriteIdent(ref);
        }
        break;
    }
    default: break;
    }
}

void TWriter::WriteSubObject(const QString& name, TPropKind kind, TPersistent* sub)
{
    // A collection is one value under one name, unlike other sub-objects, which get no entry of
    // their own and appear only through dotted property names.
    if (kind == TPropKind::Collection) {
        WritePropName(name);
        WriteCollection(static_cast<TCollection*>(sub));
        return;
    }
    // Each level adds one dot, so the dots give the depth. The limit is the reader's, and it also
    // ends the recursion when a sub-object leads back to itself.
    if (m_propPath.count('.') >= TReader::MaxDepth) {
        throw EWriteError(QStringLiteral("Sub-objects nested too deep: %1").arg(m_propPath.left(80)));
    }
    const QString path = m_propPath;
    m_propPath += name + '.';
    WriteProperties(sub);
    m_propPath = path;
}

void TWriter::WriteProperty(const TPersistent* instance, const QMetaProperty& prop)
{
    const QMetaObject* meta = instance->metaObject();
    const TPropKind kind = PropertyKind(meta, prop);
    if (kind == TPropKind::Skip) {
        return;
    }
    const QVariant v = prop.read(instance);
    // Sub-objects bypass the default test; each of their properties is judged by itself. A null
    // one writes nothing.
    if (kind == TPropKind::Persistent || kind == TPropKind::Collection) {
        if (auto* sub = qobject_cast<TPersistent*>(v.value<QObject*>())) {
            WriteSubObject(QString::fromLatin1(prop.name()), kind, sub);
        }
    } else if (!isDeclaredDefault(meta, prop, kind, v)) {
        if (isOrdinal(kind)) {
            WriteOrdinal(prop, kind, v);
        } else {
            WriteNonEmpty(prop, kind, v);
        }
    }
}

void TWriter::WriteProperties(const TPersistent* instance)
{
    const QMetaObject* meta = instance->metaObject();
    // Starts behind QObject's own properties, so objectName is not streamed here.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        WriteProperty(instance, meta->property(i));
    }
    // DefineProperties also serves reading and is therefore not const, hence the cast.
    const_cast<TPersistent*>(instance)->DefineProperties(*this);
}

// ---- components -------------------------------------------------------------------------------

void TWriter::WriteRootComponent(TComponent* root)
{
    // Must be set before any component is written, because referenceName and GetChildren depend on
    // it.
    m_root = root;
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component)
{
    // The earlier flag is put back on both ways out, so a component already being written stays
    // marked after a nested call.
    const bool wasWriting = component->ComponentState().testFlag(csWriting);
    component->SetState(csWriting, true);
    try {
        component->WriteState(*this);
    } catch (...) {
        component->SetState(csWriting, wasWriting);
        throw;
    }
    component->SetState(csWriting, wasWriting);
}

void TWriter::WriteData(TComponent* instance)
{
    WritePrefix(0, 0);
    WriteClassName(instance->ClassName());
    WriteStr(instance->Name());
    const QString path = m_propPath;
    // A component's property names start afresh, whatever sub-object is being written around it.
    m_propPath.clear();
    WriteProperties(instance);
    m_propPath = path;
    // Ends the properties; the mark after GetChildren ends the children. A component without
    // children thus has two end marks in a row.
    WriteListEnd();
    instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, m_root);
    WriteListEnd();
}

QByteArray ComponentToStream(TComponent* root)
{
    // A failure while writing discards this local array, so callers never get a partial stream.
    QByteArray out;
    TWriter writer(out);
    writer.WriteRootComponent(root);
    return out;
}

}   // namespace Bxr

/*
 * Parses a binary component stream, opened by the TPF0 signature, into a tree of live components.
 * ReadRootComponent drives it: ReadRoot reads the header and hands over to the component's
 * ReadState, ReadData takes a component's property list and then its children, and ReadProperty
 * routes each value to a custom reader or a published property. All of them advance the one cursor
 * m_pos, while m_owner, m_parent and m_root say where new components belong. References to other
 * components are queued by name and resolved once the whole tree exists, before Loaded is called.
 * If anything fails, the components created by the read are deleted and the error is thrown on.
 */
#include "platform/component/ClassRegistry.h"
#include "platform/component/Collection.h"
#include "platform/component/Color.h"
#include "platform/component/ExtendedFloat.h"
#include "platform/component/Filer.h"
#include "platform/component/PropertyKind.h"
#include "platform/component/TextCodec.h"

#include <QMetaEnum>
#include <climits>
#include <cstring>

namespace Bxr {

static EReadError invalidValue()
{
    return EReadError(QStringLiteral("Invalid property value"));
}

TReader::TReader(const QByteArray& data) : m_data(data) {}

TReader::~TReader() = default;

// Hands out the next size bytes and moves the cursor, or throws and leaves it where it was.
// Comparing with the bytes remaining avoids overflow in m_pos + size. A negative size is refused
// too, and the length decoders rely on that. The pointer aims into m_data, so callers copy what
// they keep.
const char* TReader::Take(int size)
{
    if (size < 0 || size > m_data.size() - m_pos) {
        throw EReadError(
            QStringLiteral("Stream read error: a value at offset %1 runs past the end of the stream").arg(m_pos));
    }
    const char* p = m_data.constData() + m_pos;
    m_pos += size;
    return p;
}

template <class T>
T TReader::ReadLE()
{
    T value;
    // Copied because the cursor may stand at any alignment. The bytes are not swapped, so the host
    // must be little-endian.
    std::memcpy(&value, Take(sizeof(T)), sizeof(T));
    return value;
}

// Counts nested ReadData and ReadCollection calls, so a deeply nested stream ends in an error and
// does not exhaust the call stack. Pair it with Leave.
void TReader::Enter()
{
    if (++m_depth > MaxDepth) {
        throw EReadError(QStringLiteral("Stream nesting too deep"));
    }
}

void TReader::ReadSignature()
{
    if (std::memcmp(Take(4), "TPF0", 4) != 0) {
        throw EReadError(QStringLiteral("Invalid stream format"));
    }
}

// Looks at the tag without consuming it, so a caller can choose a decoder that reads the same tag
// again. Bytes above vaMaxValueType are refused before the cast.
TValueType TReader::NextValue()
{
    if (m_pos >= m_data.size()) {
        throw EReadError(QStringLiteral("Stream read error: the stream ends at offset %1 inside a list").arg(m_pos));
    }
    const quint8 b = quint8(m_data[m_pos]);
    if (b > vaMaxValueType) {
        throw EReadError(QStringLiteral("Invalid stream format: unknown value type %1 at offset %2").arg(b).arg(m_pos));
    }
    return TValueType(b);
}

bool TReader::EndOfList()
{
    if (m_pos >= m_data.size()) {
        throw EReadError(QStringLiteral("Stream read error: the stream ends at offset %1 inside a list").arg(m_pos));
    }
    // One zero byte ends every kind of list. Properties and components carry no value tag but
    // start with a length-prefixed name, so a zero there is an empty name, which cannot begin an
    // entry.
    return m_data[m_pos] == '\0';
}

TValueType TReader::ReadValue()
{
    const TValueType t = NextValue();
    ++m_pos;
    return t;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != TValueType::vaList) {
        throw invalidValue();
    }
}

void TReader::ReadListEnd()
{
    if (ReadValue() != TValueType::vaNull) {
        throw invalidValue();
    }
}

void TReader::ReadPrefix(int& flags, int& childPos)
{
    flags = 0;
    childPos = 0;
    // The prefix is optional and recognised by a high nibble of F. A byte 0xF2 gives flags 2,
    // while 0x05 is the length of a five-byte class name and stays unread for ReadStr.
    if (m_pos < m_data.size() && (quint8(m_data[m_pos]) & 0xF0) == 0xF0) {
        flags = quint8(m_data[m_pos++]) & 0x0F;
        if (flags & ffChildPos) {
            childPos = int(ReadInteger());
        }
    }
}

qint64 TReader::ReadInteger()
{
    switch (ReadValue()) {
    case TValueType::vaInt8: return ReadLE<qint8>();
    case TValueType::vaInt16: return ReadLE<qint16>();
    case TValueType::vaInt32: return ReadLE<qint32>();
    case TValueType::vaInt64: return ReadLE<qint64>();
    default: throw invalidValue();
    }
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case TValueType::vaTrue: return true;
    case TValueType::vaFalse: return false;
    default: throw invalidValue();
    }
}

// Reads a bare string: a length byte, so at most 255 bytes, and no value tag. ReadString is the
// tagged counterpart.
QString TReader::ReadStr()
{
    const int size = quint8(*Take(1));
    return DecodeSingleByteText(QByteArray(Take(size), size));
}

QString TReader::ReadString()
{
    switch (ReadValue()) {
    case TValueType::vaString: {
        const int size = quint8(*Take(1));
        return DecodeSingleByteText(QByteArray(Take(size), size));
    }
    case TValueType::vaLString: {
        const quint32 size = ReadLE<quint32>();
        // A length that does not fit an int becomes -1, which Take rejects; a plain cast could
        // wrap to a wrong size.
        const int n = size > quint32(INT_MAX) ? -1 : int(size);
        return DecodeSingleByteText(QByteArray(Take(n), n));
    }
    case TValueType::vaUTF8String: {
        const quint32 size = ReadLE<quint32>();
        const int n = size > quint32(INT_MAX) ? -1 : int(size);
        return QString::fromUtf8(Take(n), n);
    }
    case TValueType::vaWString: {
        const quint32 count = ReadLE<quint32>();
        // The count is in UTF-16 units of two bytes, so the limit is halved to keep the doubling
        // from overflowing: 5 units take 10 bytes.
        const int n = count > quint32(INT_MAX / 2) ? -1 : int(count) * 2;
        const char* p = Take(n);
        QString s(n / 2, Qt::Uninitialized);
        std::memcpy(s.data(), p, size_t(n));
        return s;
    }
    default: throw invalidValue();
    }
}

// Some identifiers are stored as a bare tag with no text. They are turned back into words here,
// and ReadSubProperty depends on getting exactly "nil".
QString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case TValueType::vaIdent: return ReadStr();
    case TValueType::vaFalse: return QStringLiteral("False");
    case TValueType::vaTrue: return QStringLiteral("True");
    case TValueType::vaNil: return QStringLiteral("nil");
    case TValueType::vaNull: return QStringLiteral("Null");
    default: throw invalidValue();
    }
}

double TReader::ReadFloat()
{
    // Peeks first because whole numbers may be stored as integers, and ReadInteger needs to see
    // the tag itself.
    switch (NextValue()) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: return double(ReadInteger());
    default: break;
    }
    switch (ReadValue()) {
    case TValueType::vaExtended: return ExtendedToDouble(Take(10));
    case TValueType::vaSingle: return ReadLE<float>();
    case TValueType::vaDouble:
    case TValueType::vaDate: return ReadLE<double>();
    // Currency is a 64-bit count of ten-thousandths: 123400 stands for 12.34.
    case TValueType::vaCurrency: return double(ReadLE<qint64>()) / 10000.0;
    default: throw invalidValue();
    }
}

QByteArray TReader::ReadBinary()
{
    if (ReadValue() != TValueType::vaBinary) {
        throw invalidValue();
    }
    const quint32 size = ReadLE<quint32>();
    const int n = size > quint32(INT_MAX) ? -1 : int(size);
    return QByteArray(Take(n), n);
}

QStringList TReader::ReadSet()
{
    if (ReadValue() != TValueType::vaSet) {
        throw invalidValue();
    }
    QStringList members;
    // Member names follow one another without tags, and an empty name closes the set, so no
    // ReadListEnd is needed.
    for (QString s = ReadStr(); !s.isEmpty(); s = ReadStr()) {
        members.append(s);
    }
    return members;
}

// Expects the vaCollection tag to be consumed already. Existing items are cleared first, so the
// stream replaces the contents and does not add to them. Each item is a property list of its own,
// read through ReadProperty, which overwrites m_seekName, m_defined and m_place.
void TReader::ReadCollection(TCollection* collection)
{
    Enter();
    collection->Clear();
    while (!EndOfList()) {
        const TValueType t = NextValue();
        if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) {
            ReadInteger();   // the item's order, only meaningful for inherited forms
        }
        TCollectionItem* item = collection->Add();
        ReadListBegin();
        while (!EndOfList()) {
            ReadProperty(item);
        }
        ReadListEnd();
    }
    ReadListEnd();
    Leave();
}

// Called back from an object's DefineProperties for each custom property it offers. Only the one
// whose name matches m_seekName reads from the stream; the others must leave the cursor alone.
void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    if (!m_defined && readData && name.compare(m_seekName, Qt::CaseInsensitive) == 0) {
        readData(*this);
        // after readData: properties it reads in turn (a collection's items) reset the flag
        m_defined = true;
    }
}

void TReader::DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                                   const std::function<QByteArray()>&, bool)
{
    if (!m_defined && readData && name.compare(m_seekName, Qt::CaseInsensitive) == 0) {
        // Can be set before the callback, which receives the finished bytes and not the reader.
        m_defined = true;
        readData(ReadBinary());
    }
}

// ---- properties -------------------------------------------------------------------------------

static QString instanceName(const QObject* instance)
{
    auto* c = qobject_cast<const TComponent*>(instance);
    if (c && !c->Name().isEmpty()) {
        return c->Name();
    }
    return ClassicName(instance->metaObject());
}

// A property that exists but cannot stream is reported as missing, so callers never get one of
// kind Skip.
static QMetaProperty propertyOf(const QObject* instance, const QString& name)
{
    const int index = FindPropertyIndex(instance->metaObject(), name);
    if (index < 0 || PropertyKind(instance->metaObject(), instance->metaObject()->property(index)) == TPropKind::Skip) {
        throw EReadError(QStringLiteral("Property %1 does not exist").arg(name));
    }
    return instance->metaObject()->property(index);
}

void TReader::ReadProperty(TPersistent* instance)
{
    const int start = m_pos;
    const QString path = ReadStr();
    // Recorded before the value is read, because a queued reference copies the path and owner name
    // for a later report.
    m_place = {start, ClassicName(instance->metaObject()), path};
    m_propertyOwner = instanceName(instance);
    try {
        const QStringList parts = path.split('.');
        QObject* target = instance;
        // Walks all parts but the last. For "Font.Name" it steps into the Font object and leaves
        // Name to be looked up there. Only Persistent sub-objects may be entered, not collections
        // or references, and that is what allows the static_cast below.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const QMetaProperty p = propertyOf(target, parts[i]);
            QObject* sub =
                p.metaType().flags().testFlag(QMetaType::PointerToQObject) ? p.read(target).value<QObject*>() : nullptr;
            if (!sub || PropertyKind(target->metaObject(), p) != TPropKind::Persistent) {
                throw EReadError(QStringLiteral("Property %1 does not exist").arg(path));
            }
            target = sub;
        }
        m_seekName = parts.last();
        m_defined = false;
        // Custom properties come first, so one defined here hides a published property of the same
        // name. Only if none claimed the name is the published one tried.
        static_cast<TPersistent*>(target)->DefineProperties(*this);
        m_seekName.clear();
        if (!m_defined) {
            ReadPropValue(static_cast<TPersistent*>(target), propertyOf(target, parts.last()));
        }
    } catch (const std::exception& e) {
        const QString message = QString::fromStdString(e.what());
        // An error from a nested property, such as one in a collection item, already names its
        // place. It passes through unchanged, so the message shows the innermost property and is
        // not wrapped at each level.
        if (message.startsWith(QLatin1String("Error reading "))) {
            throw EReadError(message);
        }
        throw EReadError(QStringLiteral("Error reading %1.%2: %3").arg(instanceName(instance), path, message));
    }
}

// Ors the members together, so values 1 and 4 give 5, repeats do no harm and an empty list gives
// 0. Names must match in case here, unlike in enumValue.
static qint64 setBits(const QMetaEnum& e, const QStringList& members)
{
    qint64 bits = 0;
    for (const QString& m : members) {
        bool ok = false;
        const int v = e.keyToValue(m.toLatin1().constData(), &ok);
        if (!ok) {
            throw EReadError(QStringLiteral("Invalid property value"));
        }
        bits |= v;
    }
    return bits;
}

// Enumerations take only their own values, sets only their own bits: anything else would be
// an invalid value of the C++ enum.
static qint64 checkedEnum(const QMetaEnum& e, qint64 value)
{
    // The range is tested before the cast, since 4294967297 would otherwise narrow to 1 and could
    // pass as a valid value.
    if (value < INT_MIN || value > INT_MAX || !e.valueToKey(int(value))) {
        throw EReadError(QStringLiteral("Invalid property value"));
    }
    return value;
}

static qint64 checkedSet(const QMetaEnum& e, qint64 bits)
{
    qint64 all = 0;
    for (int i = 0; i < e.keyCount(); ++i) {
        all |= e.value(i);
    }
    // With members 1, 2 and 4 the mask is 7, so 5 passes while 9 fails on its bit 8.
    if ((bits & ~all) != 0) {
        throw EReadError(QStringLiteral("Invalid property value"));
    }
    return bits;
}

static qint64 enumValue(const QMetaEnum& e, const QString& ident)
{
    for (int i = 0; i < e.keyCount(); ++i) {
        if (ident.compare(QLatin1String(e.key(i)), Qt::CaseInsensitive) == 0) {
            return e.value(i);
        }
    }
    throw EReadError(QStringLiteral("Invalid property value"));
}

// The property is written once, after the list has closed, so an error midway leaves its old value
// in place.
void TReader::ReadStringsInto(QObject* instance, const QMetaProperty& prop)
{
    QStringList lines;
    ReadListBegin();
    while (!EndOfList()) {
        lines.append(ReadString());
    }
    ReadListEnd();
    prop.write(instance, lines);
}

void TReader::ReadSubProperty(QObject* instance, const QMetaProperty& prop)
{
    const TPropKind kind = PropertyKind(instance->metaObject(), prop);
    // ReadValue runs only for collections, so for a reference the tag is still there for
    // ReadIdent. A wrong tag or a null collection falls through to the throw at the end, as does a
    // Persistent named without a member.
    if (kind == TPropKind::Collection && ReadValue() == TValueType::vaCollection) {
        auto* collection = qobject_cast<TCollection*>(prop.read(instance).value<QObject*>());
        if (collection) {
            ReadCollection(collection);
            return;
        }
    }
    if (kind == TPropKind::Reference && prop.isWritable()) {
        const QString name = ReadIdent();
        if (name == QLatin1String("nil")) {
            QObject* none = nullptr;
            // QVariant copies from the address it is given, so this makes a null pointer of the
            // property's own pointer type.
            prop.write(instance, QVariant(prop.metaType(), &none));
        } else {
            // The target may come later in the stream, so only its name is kept until
            // ResolveFixups.
            m_fixups.append(Fixup{instance, prop, name, m_propertyOwner, m_place.propertyPath});
        }
        return;
    }
    throw invalidValue();
}

void TReader::ReadPropValue(TPersistent* instance, const QMetaProperty& prop)
{
    const TPropKind kind = PropertyKind(instance->metaObject(), prop);
    QVariant value;
    switch (kind) {
    case TPropKind::Boolean: value = ReadBoolean(); break;
    case TPropKind::Integer: {
        // If the property has no registered names, an identifier falls to ReadInteger, which
        // rejects its tag.
        const TIntegerIdents* names =
            NextValue() == TValueType::vaIdent ? IntegerIdents(instance->metaObject(), prop) : nullptr;
        if (names) {
            int v = 0;
            if (!names->FromIdent(ReadIdent(), v)) throw invalidValue();
            value = v;
        } else {
            value = ReadInteger();
        }
        break;
    }
    case TPropKind::Int64: value = ReadInteger(); break;
    case TPropKind::Color: {
        if (NextValue() == TValueType::vaIdent) {
            TColor c = 0;
            if (!IdentToColor(ReadIdent(), c)) throw invalidValue();
            value = c;
        } else {
            value = int(ReadInteger());
        }
        break;
    }
    case TPropKind::Enum:
        // Both forms are validated against the enum before OrdinalVariant narrows the number to
        // the enum's storage size.
        value = OrdinalVariant(prop.metaType(),
                               NextValue() == TValueType::vaIdent ? enumValue(prop.enumerator(), ReadIdent())
                                                                  : checkedEnum(prop.enumerator(), ReadInteger()));
        break;
    case TPropKind::Set:
        value = OrdinalVariant(prop.metaType(),
                               NextValue() == TValueType::vaSet ? setBits(prop.enumerator(), ReadSet())
                                                                : checkedSet(prop.enumerator(), ReadInteger()));
        break;
    case TPropKind::Extended:
    case TPropKind::Double:
    case TPropKind::Currency:
    case TPropKind::Date: value = ReadFloat(); break;
    case TPropKind::Single: value = float(ReadFloat()); break;
    case TPropKind::String: value = ReadString(); break;
    case TPropKind::Binary: value = ReadBinary(); break;
    // These last two branches write the property themselves, so they return before the common
    // write below.
    case TPropKind::StringList: ReadStringsInto(instance, prop); return;
    default: ReadSubProperty(instance, prop); return;
    }
    if (!prop.write(instance, value)) {
        throw invalidValue();
    }
}

// ---- components -------------------------------------------------------------------------------

TComponent* TReader::ReadComponent()
{
    int flags = 0;
    int childPos = 0;
    const int start = m_pos;
    ReadPrefix(flags, childPos);
    const QString className = ReadStr();
    m_place = {start, className, QString()};
    const QString name = ReadStr();
    TComponent* c = nullptr;
    if (flags & ffInherited) {
        // An inherited component already exists in its owner; the stream only changes it.
        c = m_owner ? m_owner->FindComponent(name) : nullptr;
        if (!c) {
            throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(name));
        }
    } else {
        c = CreateComponent(className, m_owner);
        // Noted before SetName and ReadState run, so that a throw from either still lets
        // FreeCreated find the component. Inherited components are not noted, because they existed
        // before.
        m_created.append(c);
        if (!name.isEmpty()) {
            c->SetName(name);
        }
    }
    c->SetState(csLoading, true);
    c->SetState(csReading, true);
    // Listed before its children are read, so Loaded later runs for a parent ahead of them.
    // csLoading stays set after this method; only csReading ends here.
    m_loaded.append(c);
    c->ReadState(*this);
    c->SetState(csReading, false);
    return c;
}

// Reads two lists back to back, properties and then child components, each with its own
// terminator. Children are created under the owner and parent that instance names, with the root
// standing in for a null owner. The previous pair is put back so that siblings read next land in
// the right place.
void TReader::ReadData(TComponent* instance)
{
    Enter();
    while (!EndOfList()) {
        ReadProperty(instance);
    }
    ReadListEnd();
    TComponent* oldOwner = m_owner;
    TComponent* oldParent = m_parent;
    m_parent = instance->GetChildParent();
    m_owner = instance->GetChildOwner();
    if (!m_owner) {
        m_owner = m_root;
    }
    while (!EndOfList()) {
        ReadComponent();
    }
    ReadListEnd();
    m_owner = oldOwner;
    m_parent = oldParent;
    Leave();
}

// Walks a dotted name down from the root, ignoring a leading part that is the root's own name:
// with root Form1, "Form1.Query1" looks up Query1 in the root. If that fails, the whole path is
// tried from each owner above the root in turn. Returns null when nothing matches.
TComponent* TReader::FindReference(const QString& name) const
{
    const QStringList parts = name.split('.');
    TComponent* c = m_root;
    int i = 0;
    if (parts.size() > 1 && parts[0].compare(m_root->Name(), Qt::CaseInsensitive) == 0) {
        i = 1;
    }
    if (parts.size() == 1 && name.compare(m_root->Name(), Qt::CaseInsensitive) == 0) {
        return m_root;
    }
    for (; c && i < parts.size(); ++i) {
        c = c->FindComponent(parts[i]);
    }
    // A component that sits beside the root (a report and its dataset on one form) is found
    // among the components of the root's owners.
    for (TComponent* owner = m_root->Owner(); !c && owner; owner = owner->Owner()) {
        c = owner;
        for (int j = 0; c && j < parts.size(); ++j) {
            c = c->FindComponent(parts[j]);
        }
    }
    return c;
}

void TReader::ResolveFixups()
{
    m_unresolved.clear();
    for (const Fixup& f : m_fixups) {
        TComponent* ref = f.instance ? FindReference(f.name) : nullptr;
        const QMetaObject* want = f.prop.metaType().metaObject();
        // The type is checked before the write because the variant below presents the pointer as
        // the property's declared class. A missing or mismatched target is reported as unresolved
        // and the property keeps its value.
        if (ref && want && ref->metaObject()->inherits(want)) {
            QObject* obj = ref;
            f.prop.write(f.instance, QVariant(f.prop.metaType(), &obj));
        } else if (f.instance) {
            m_unresolved.append(TUnresolvedReference{f.instance, f.component, f.path, f.name});
        }
    }
    m_fixups.clear();
}

void TReader::FreeCreated()
{
    // Newest first, so a component goes before the owner it was created under. The stored pointers
    // may be null by then, and deleting null does nothing.
    for (int i = int(m_created.size()) - 1; i >= 0; --i) {
        delete m_created[i].data();
    }
    m_created.clear();
}

TComponent* TReader::ReadRoot(TComponent* root, TComponent* owner)
{
    ReadSignature();
    int flags = 0;
    int childPos = 0;
    ReadPrefix(flags, childPos);
    const QString className = ReadStr();
    const QString name = ReadStr();
    // A root passed in is filled in place and kept out of m_created, so a failed read does not
    // delete the caller's object.
    if (!root) {
        root = CreateComponent(className, owner);
        m_created.append(root);
    }
    // Must be set before ReadState, since ReadData falls back on m_root as owner.
    m_root = root;
    m_owner = root;
    root->SetState(csLoading, true);
    root->SetState(csReading, true);
    m_loaded.append(root);
    if (!name.isEmpty()) {
        root->SetName(name);
    }
    root->ReadState(*this);
    // The resource says where the stream ends: anything left over means a damaged list or
    // component ended early, and what follows would be silently lost.
    if (!AtEnd()) {
        throw EReadError(
            QStringLiteral("Invalid stream format: %1 bytes after the end of the root component at offset %2")
                .arg(m_data.size() - m_pos)
                .arg(m_pos));
    }
    return root;
}

// Clears csReading in either case, but csLoading only after a failure; on success it is still set
// when Loaded is called.
void TReader::EndLoading(bool failed)
{
    for (const QPointer<TComponent>& c : m_loaded) {
        if (c) {
            c->SetState(csReading, false);
            if (failed) c->SetState(csLoading, false);
        }
    }
}

TComponent* TReader::ReadRootComponent(TComponent* root, TComponent* owner)
{
    try {
        root = ReadRoot(root, owner);
        // The order matters: references are filled in and csReading is cleared on all components
        // before the first Loaded runs, so Loaded can follow references to any of them.
        ResolveFixups();
        EndLoading(false);
        for (const QPointer<TComponent>& c : m_loaded) {
            if (c) c->Loaded();
        }
    } catch (const std::exception& e) {
        m_fixups.clear();
        // Must come before FreeCreated, so that the components being deleted no longer carry the
        // loading flags.
        EndLoading(true);
        FreeCreated();
        // Errors of these two types are rethrown as they are, keeping their exact type; any other
        // standard exception reaches the caller as an EReadError with the same text.
        if (dynamic_cast<const EFilerError*>(&e) || dynamic_cast<const EClassNotFound*>(&e)) {
            throw;
        }
        throw EReadError(QString::fromStdString(e.what()));
    }
    // From here on the components belong to the caller and their owners, and the reader must not
    // delete them.
    m_created.clear();
    m_loaded.clear();
    return root;
}

// With a null root a new component is created under owner; otherwise root is filled. Unresolved
// references do not make the read fail, so pass unresolved to learn about them.
TComponent* StreamToComponent(const QByteArray& stream, TComponent* root, TComponent* owner,
                              TUnresolvedReferences* unresolved)
{
    TReader reader(stream);
    root = reader.ReadRootComponent(root, owner);
    if (unresolved) *unresolved = reader.UnresolvedReferences();
    return root;
}

}   // namespace Bxr

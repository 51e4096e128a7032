#pragma once
// The binary component stream ("TPF0"): TWriter writes a component tree, TReader reads it back,
// creating children through the class registry.
//
// A component is written as its class name, its name, its published properties (see
// Component.h for defaults and value kinds; sub-objects as "Frame.Color", string lists as
// "Comments.Strings", collections, references by name), the data of DefineProperties, and then
// the children GetChildren reports. To take part, a class registers itself (RegisterClass<T>())
// and, if it holds children, overrides GetChildren, GetChildOwner and ReadState. Report files
// and resources are in Resource.h, the text form in ObjectText.h.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>

namespace Bxr {

class TCollection;
enum class TPropKind;

enum class TValueType : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};
constexpr int vaMaxValueType = 21;

// Prefix flags of a component in the stream (the byte 0xF0 | flags, written only when set).
enum TFilerFlag { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

class BXR_EXPORT EFilerError : public EComponentError {
public:
    using EComponentError::EComponentError;
};
class BXR_EXPORT EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};
class BXR_EXPORT EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;

class BXR_EXPORT TFiler {
public:
    virtual ~TFiler() = default;
    TComponent* Root() const { return m_root; }

    // Streamed data that is not a published property. The writer calls writeData when hasData;
    // the reader calls readData when the stream holds a property of that name.
    virtual void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                                bool hasData) = 0;
    // The same for a block of bytes (a vaBinary value).
    virtual void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                                      const std::function<QByteArray()>& writeData, bool hasData) = 0;

protected:
    TComponent* m_root = nullptr;
};

class BXR_EXPORT TWriter : public TFiler {
public:
    explicit TWriter(QByteArray& out);

    // "TPF0" and the root with its properties and children.
    void WriteRootComponent(TComponent* root);
    void WriteComponent(TComponent* component);
    // The body of a component: prefix, class, name, properties, children. TComponent::WriteState.
    void WriteData(TComponent* instance);
    void WriteProperties(const TPersistent* instance);

    void WriteSignature();
    void WriteValue(TValueType type);
    void WritePrefix(int flags, int childPos);
    void WriteListBegin() { WriteValue(TValueType::vaList); }
    void WriteListEnd() { WriteValue(TValueType::vaNull); }
    void WriteInteger(qint64 value);   // smallest integer tag that holds the value
    void WriteBoolean(bool value);
    void WriteString(const QString& value);   // vaString / vaLString for ASCII, else vaUTF8String
    void WriteIdent(const QString& ident);   // True, False and nil get their own tags
    void WriteFloat(double value);   // vaExtended
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteCurrency(qint64 scaled);   // the amount times 10000
    void WriteDate(double days);
    void WriteBinary(const QByteArray& data);
    void WriteSet(const QStringList& members);
    void WriteCollection(const TCollection* collection);
    // A short string: a length byte and up to 255 bytes (class, component and property names).
    void WriteStr(const QString& s);
    void WritePropName(const QString& name);
    void WriteClassName(const QString& name);   // a short string below 240 bytes

    void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                              const std::function<QByteArray()>& writeData, bool hasData) override;

private:
    void WriteProperty(const TPersistent* instance, const QMetaProperty& prop);
    void WriteOrdinal(const QMetaProperty& prop, TPropKind kind, const QVariant& v);
    void WriteNonEmpty(const QMetaProperty& prop, TPropKind kind, const QVariant& v);
    void WriteSubObject(const QString& name, TPropKind kind, TPersistent* sub);
    void WriteRaw(const void* data, int size);
    template <class T>
    void WriteLE(T value);

    QByteArray& m_out;
    QString m_propPath;
};

// A component reference that named no component of the right class when loading ended: the
// component or object holding the property (its name, or its class when unnamed), the
// property's path as stored ("DataSet", "Frame.Link") and the name it gave.
struct BXR_EXPORT TUnresolvedReference {
    QPointer<QObject> Instance;
    QString Component;
    QString Property;
    QString Name;
};
using TUnresolvedReferences = QList<TUnresolvedReference>;

class BXR_EXPORT TReader : public TFiler {
public:
    explicit TReader(const QByteArray& data);
    ~TReader() override;

    // Reads "TPF0" and one component into root (replacing its properties and adding children), or,
    // when root is null, into a new component of the stream's registered class (owned by owner).
    // Resolves component references, then calls Loaded on every component read. On failure every
    // component created by this read is freed and EReadError (or EClassNotFound) is raised.
    TComponent* ReadRootComponent(TComponent* root, TComponent* owner = nullptr);
    // The references left unresolved by the last ReadRootComponent; the property stays unset.
    const TUnresolvedReferences& UnresolvedReferences() const { return m_unresolved; }
    TComponent* ReadComponent();
    // The body of a component: properties, then children. TComponent::ReadState.
    void ReadData(TComponent* instance);
    void ReadProperty(TPersistent* instance);

    // The component that children now read are owned by, and the one they are placed in.
    TComponent* Owner() const { return m_owner; }
    TComponent* Parent() const { return m_parent; }

    void ReadSignature();
    TValueType NextValue();
    TValueType ReadValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    void ReadPrefix(int& flags, int& childPos);
    qint64 ReadInteger();   // any integer tag
    bool ReadBoolean();
    QString ReadString();   // any string tag
    QString ReadIdent();   // vaIdent, or the names of vaTrue, vaFalse, vaNil, vaNull
    double ReadFloat();   // any float or integer tag (currency as the amount)
    QByteArray ReadBinary();
    QStringList ReadSet();
    void ReadCollection(TCollection* collection);
    QString ReadStr();
    int Position() const { return m_pos; }
    int Size() const { return int(m_data.size()); }
    bool AtEnd() const { return m_pos >= m_data.size(); }

    // Where the reader last started a component or a property: its stream offset, the class
    // being read and the property path (empty for a component). A failed read names its place
    // from this (the text form maps the offset back to a line and column).
    struct TReadPlace {
        int offset = 0;
        QString className;
        QString propertyPath;
    };
    const TReadPlace& LastPlace() const { return m_place; }

    void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                              const std::function<QByteArray()>& writeData, bool hasData) override;

    // Nesting limit of components, lists and collections in one stream.
    static constexpr int MaxDepth = 64;

private:
    struct Fixup {
        QPointer<QObject> instance;
        QMetaProperty prop;
        QString name;
        QString component;   // for the report of an unresolved one
        QString path;
    };
    TComponent* ReadRoot(TComponent* root, TComponent* owner);
    void EndLoading(bool failed);
    void ReadPropValue(TPersistent* instance, const QMetaProperty& prop);
    void ReadSubProperty(QObject* instance, const QMetaProperty& prop);
    void ReadStringsInto(QObject* instance, const QMetaProperty& prop);
    const char* Take(int size);
    template <class T>
    T ReadLE();
    void Enter();
    void Leave() { --m_depth; }
    void ResolveFixups();
    TComponent* FindReference(const QString& name) const;
    void FreeCreated();

    const QByteArray& m_data;
    int m_pos = 0;
    int m_depth = 0;
    TComponent* m_owner = nullptr;
    TComponent* m_parent = nullptr;
    QString m_seekName;   // the property DefineProperties is asked for
    bool m_defined = false;
    QList<Fixup> m_fixups;
    TUnresolvedReferences m_unresolved;
    QString m_propertyOwner;   // the name of the component or object whose property is read
    QList<QPointer<TComponent>> m_loaded;
    QList<QPointer<TComponent>> m_created;
    TReadPlace m_place;
};

// Convenience: a component tree as a "TPF0" stream and back.
BXR_EXPORT QByteArray ComponentToStream(TComponent* root);
// unresolved, when given, receives the references the stream names but the tree lacks.
BXR_EXPORT TComponent* StreamToComponent(const QByteArray& stream, TComponent* root = nullptr,
                                         TComponent* owner = nullptr, TUnresolvedReferences* unresolved = nullptr);

}   // namespace Bxr

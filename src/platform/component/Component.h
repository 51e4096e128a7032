#pragma once
// Persistent objects and components: the object model that reports, bands, elements, datasets
// and their sub-objects are built on.
//
// Published properties are Q_PROPERTY declarations, in declaration order, base class first.
// Enumerations and sets are Q_ENUM / Q_FLAG so that they stream by identifier. A declared
// default (the property is then not written at that value) is given as
//     Q_CLASSINFO("Default:PropName", "value")
// and "stored" through Q_PROPERTY's STORED attribute. Value kinds that C++ types cannot tell
// apart are marked with Q_CLASSINFO("Type:PropName", kind), kind one of "TColor" (an int written
// as a colour identifier when it has one; int properties named ...Color are colours without
// the mark), "Currency", "TDateTime", "Double" and "Single" (a double property written in that
// float form; doubles default to the 10-byte extended form). A property whose type is a pointer to a
// TPersistent that is not a TComponent is an owned sub-object, streamed with dotted names
// ("Frame.Color"); a pointer to a TComponent is a reference, streamed by name.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace Bxr {

class TFiler;
class TReader;
class TWriter;
class TComponent;

class BXR_EXPORT EComponentError : public Exception {
public:
    using Exception::Exception;
};

// A class's classic name: its meta-object's name without the namespace ("Bxr::TBxReport" gives
// "TBxReport"). Report files, class registries and messages use this name only.
BXR_EXPORT QString ClassicName(const QMetaObject* meta);

class BXR_EXPORT TPersistent : public QObject {
    Q_OBJECT
public:
    explicit TPersistent(QObject* parent = nullptr);

    // Copies every published property of source into this object; object-valued properties are
    // copied by assigning into the owned object, never by replacing it. Raises EConvertError
    // ("Cannot assign a X to a Y") when the classes do not fit.
    virtual void Assign(const TPersistent* source);
    // Extra streamed data that is not a published property (a picture's bytes, for example).
    virtual void DefineProperties(TFiler& filer);
    // The object this one belongs to, for name paths in messages.
    virtual TPersistent* GetOwner() const;
    QString GetNamePath() const;
    // The classic class name ("TBxReport"), as streams write it and FindClass looks it up.
    QString ClassName() const;

protected:
    virtual void AssignTo(TPersistent* dest) const;
};

enum TComponentStateFlag {
    csLoading = 0x01,
    csReading = 0x02,
    csWriting = 0x04,
    csDestroying = 0x08,
    csDesigning = 0x10,
    csAncestor = 0x20,
    csUpdating = 0x40,
    csFixups = 0x80,
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

enum class TOperation { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent*)>;

class BXR_EXPORT TComponent : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("Default:Tag", "0")
public:
    // The owner frees its components; it is also the QObject parent.
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;

    QString Name() const { return m_name; }
    // Raises EComponentError for an invalid identifier or a name taken in the same owner.
    virtual void SetName(const QString& name);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return int(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(index); }
    int ComponentIndex() const;
    TComponent* FindComponent(const QString& name) const;   // case-insensitive
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Asks for Notification(c, opRemove) when c is destroyed (and tells c the same of this).
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    virtual void Notification(TComponent* component, TOperation operation);
    // Whether the components this one owns hear of each other's insertion and removal (they
    // always hear of their own owner's). Owners of many components that never refer to each
    // other turn it off: the notifications make filling and freeing them quadratic.
    virtual bool NotifiesSiblings() const;

    TComponentState ComponentState() const { return m_state; }
    void SetDesigning(bool designing, bool setChildren = true);
    void SetState(TComponentStateFlag flag, bool on);
    bool IsLoading() const { return m_state.testFlag(csLoading); }
    bool IsDesigning() const { return m_state.testFlag(csDesigning); }
    bool IsDestroying() const { return m_state.testFlag(csDestroying); }

    // Streaming hooks (see Filer.h).
    // After a whole tree is read and its references resolved; clears csLoading.
    virtual void Loaded();
    // Calls proc for each child to be written after this component's properties; none by default.
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    // Owner of the children read inside this component (null: the root); default null.
    virtual TComponent* GetChildOwner();
    // Parent given to those children (TReader::Parent while they are read); default this.
    virtual TComponent* GetChildParent();
    virtual bool HasParent() const;
    virtual TComponent* GetParentComponent() const;
    virtual void SetParentComponent(TComponent* parent);
    // Reads this component's properties and children; the default first calls
    // SetParentComponent(reader.Parent()) when HasParent(). Overrides may attach themselves to
    // reader.Parent() and then call the default.
    virtual void ReadState(TReader& reader);
    virtual void WriteState(TWriter& writer);

    TPersistent* GetOwner() const override;

protected:
    // Marks the component as being destroyed and sends the free notifications; descendants
    // whose destructor needs a live object may call it first. Called again it does nothing.
    void Destroying();

private:
    QString m_name;
    int m_tag = 0;
    TComponent* m_owner = nullptr;
    QList<TComponent*> m_components;
    QList<TComponent*> m_freeNotifies;
    TComponentState m_state;
    bool m_notified = false;
};

// Creates a component of a registered class (see the class registry).
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

}   // namespace Bxr

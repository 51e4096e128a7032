/*
 * Implements property copying between persistent objects and the ownership tree of components.
 * Assign hands over to the source's AssignTo, which walks the published properties and recurses
 * into sub-objects. InsertComponent and RemoveComponent keep the owner's list, m_owner and the
 * QObject parent in step and announce the change through Notification. Free notifications are
 * stored as pairs, one entry on each side, so that Destroying can tell the other component and
 * drop its link back.
 */
#include "platform/component/Component.h"

#include "platform/core/FormatSettings.h"

#include <QMetaProperty>

namespace Bxr {

// ---- TPersistent ----------------------------------------------------------------------------

TPersistent::TPersistent(QObject* parent) : QObject(parent) {}

void TPersistent::Assign(const TPersistent* source)
{
    if (source == nullptr) {
        throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
    }
    // The source does the copying, so a class can override AssignTo to support destinations of its
    // own choice.
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    // Same class (or a descendant of this one's class): copy every published property.
    if (!dest->metaObject()->inherits(metaObject()) && !metaObject()->inherits(dest->metaObject())) {
        throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), dest->ClassName()));
    }
    // The less derived of the two classes is used, since both objects have its properties. Copying
    // a descendant into its base class therefore leaves out what the descendant adds.
    const QMetaObject* common = dest->metaObject()->inherits(metaObject()) ? metaObject() : dest->metaObject();
    for (int i = 0; i < common->propertyCount(); ++i) {
        QMetaProperty p = common->property(i);
        // Names identify one object within its owner, so a copy keeps its own.
        if (!p.isReadable() || QByteArray(p.name()) == "objectName" || QByteArray(p.name()) == "Name") {
            continue;
        }
        QVariant v = p.read(this);
        // Only pointer properties are sub-objects; an enumeration's meta type also names the
        // class that declares it.
        const bool pointer = p.metaType().flags().testFlag(QMetaType::PointerToQObject);
        const QMetaObject* pm = pointer ? p.metaType().metaObject() : nullptr;
        // References to components fail this test and are copied as plain pointers further down.
        if (pm && pm->inherits(&TPersistent::staticMetaObject) && !pm->inherits(&TComponent::staticMetaObject)) {
            auto* src = qobject_cast<TPersistent*>(v.value<QObject*>());
            auto* dst = qobject_cast<TPersistent*>(p.read(dest).value<QObject*>());
            if (src && dst) {
                dst->Assign(src);
            }
            continue;
        }
        if (p.isWritable()) {
            p.write(dest, v);
        }
    }
}

void TPersistent::DefineProperties(TFiler&) {}

TPersistent* TPersistent::GetOwner() const
{
    return qobject_cast<TPersistent*>(parent());
}

QString TPersistent::GetNamePath() const
{
    if (auto* c = qobject_cast<const TComponent*>(this)) {
        return c->Name();
    }
    return ClassName();
}

QString ClassicName(const QMetaObject* meta)
{
    const char* name = meta->className();   // ClassicName is the one reader of the raw name
    if (qstrncmp(name, "Bxr::", 5) == 0) {
        name += 5;
    }
    return QString::fromLatin1(name);
}

QString TPersistent::ClassName() const
{
    return ClassicName(metaObject());
}

// ---- TComponent -----------------------------------------------------------------------------

static bool isIdentifier(const QString& s)
{
    if (s.isEmpty()) {
        return true;   // the empty name is allowed
    }
    auto ok = [](QChar c, bool first) {
        // Only ASCII letters, digits and the underscore pass, and a digit may not come first:
        // "Band1" is valid, "1Band" is not.
        return c == '_' || (c.unicode() < 128 && (c.isLetter() || (!first && c.isDigit())));
    };
    for (int i = 0; i < s.size(); ++i) {
        if (!ok(s[i], i == 0)) {
            return false;
        }
    }
    return true;
}

TComponent::TComponent(TComponent* owner) : TPersistent(owner)
{
    if (owner) {
        // This runs before any descendant's constructor body, so whoever receives the opInsert
        // notification sees a plain TComponent, not yet the final class.
        owner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    // Descendant destructors have already run here, so receivers can use only the TComponent part
    // unless a descendant called Destroying earlier.
    Destroying();
    // Free the owned components first, last created first.
    while (!m_components.isEmpty()) {
        TComponent* c = m_components.takeLast();
        // With no owner set, the child's destructor does not call RemoveComponent on this object.
        c->m_owner = nullptr;
        delete c;
    }
    if (m_owner) {
        m_owner->RemoveComponent(this);
    }
}

void TComponent::Destroying()
{
    if (m_notified) {
        return;
    }
    m_notified = true;
    m_state |= csDestroying;
    for (TComponent* c : m_components) {
        c->m_state |= csDestroying;
    }
    // Handlers may change m_freeNotifies, so the loop works on a copy.
    const QList<TComponent*> notifies = m_freeNotifies;
    m_freeNotifies.clear();
    for (TComponent* c : notifies) {
        // Drops the back link first, so that c does not later notify this object after it is gone.
        c->m_freeNotifies.removeAll(this);
        c->Notification(this, TOperation::opRemove);
    }
}

void TComponent::SetName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    if (!isIdentifier(name)) {
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    }
    if (m_owner && !name.isEmpty()) {
        TComponent* other = m_owner->FindComponent(name);
        // The search ignores case and can find this component itself, which allows a change from
        // "Memo1" to "MEMO1".
        if (other && other != this) {
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
        }
    }
    m_name = name;
    setObjectName(name);
}

int TComponent::ComponentIndex() const
{
    return m_owner ? int(m_owner->m_components.indexOf(const_cast<TComponent*>(this))) : -1;
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty()) {
        return nullptr;
    }
    for (TComponent* c : m_components) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->m_owner && component->m_owner != this) {
        // The old owner announces the removal and clears m_owner, so the next test sees an unowned
        // component and appends it.
        component->m_owner->RemoveComponent(component);
    }
    if (component->m_owner != this) {   // an owned component is in the list
        m_components.append(component);
    }
    component->m_owner = this;
    // The constructor has already passed the owner as QObject parent; this serves components that
    // are inserted later.
    if (component->parent() != this) {
        component->setParent(this);
    }
    if (m_state.testFlag(csDesigning)) {
        component->SetDesigning(true);
    }
    if (NotifiesSiblings()) {
        for (TComponent* c : m_components) {
            // The new component is already in the list and must not hear of its own insertion.
            if (c != component) {
                c->Notification(component, TOperation::opInsert);
            }
        }
    }
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Components are mostly freed first first or last first: both ends are found at once.
    const qsizetype at =
        !m_components.isEmpty() && m_components.first() == component ? 0 : m_components.lastIndexOf(component);
    if (at < 0) {
        return;
    }
    m_components.removeAt(at);
    component->m_owner = nullptr;
    // An owner that is being destroyed sends no removal notifications, neither to itself nor to
    // the remaining components.
    if (!m_state.testFlag(csDestroying)) {
        if (NotifiesSiblings()) {
            for (TComponent* c : m_components) {
                c->Notification(component, TOperation::opRemove);
            }
        }
        Notification(component, TOperation::opRemove);
    }
    // A component that lives on is detached, so that the former owner no longer deletes it as a
    // QObject child. One being destroyed is left to QObject's destructor.
    if (component->parent() == this && !component->IsDestroying()) {
        component->setParent(nullptr);
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this) {
        return;
    }
    if (!m_freeNotifies.contains(component)) {
        m_freeNotifies.append(component);
    }
    // The link is mutual: whichever of the two is destroyed first finds the other in its own list.
    if (!component->m_freeNotifies.contains(this)) {
        component->m_freeNotifies.append(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    m_freeNotifies.removeAll(component);
    if (component) {
        component->m_freeNotifies.removeAll(this);
    }
}

void TComponent::Notification(TComponent*, TOperation) {}
bool TComponent::NotifiesSiblings() const
{
    return true;
}

void TComponent::SetDesigning(bool designing, bool setChildren)
{
    // The new state reaches the whole owned tree unless setChildren is false.
    SetState(csDesigning, designing);
    if (setChildren) {
        for (TComponent* c : m_components) {
            c->SetDesigning(designing, true);
        }
    }
}

void TComponent::SetState(TComponentStateFlag flag, bool on)
{
    m_state.setFlag(flag, on);
}

void TComponent::Loaded()
{
    m_state.setFlag(csLoading, false);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
TComponent* TComponent::GetChildOwner()
{
    return nullptr;
}
TComponent* TComponent::GetChildParent()
{
    return this;
}
bool TComponent::HasParent() const
{
    return false;
}
TComponent* TComponent::GetParentComponent() const
{
    return nullptr;
}
void TComponent::SetParentComponent(TComponent*) {}
TPersistent* TComponent::GetOwner() const
{
    // Returns the component owner even where the QObject parent is a different object.
    return m_owner;
}

}   // namespace Bxr

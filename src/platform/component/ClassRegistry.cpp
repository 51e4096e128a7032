/*
 * Keeps one process-wide table that maps a class name to its meta-object and factory, so that
 * components can be created by name. Registering, removing and looking up pass the name through
 * key(), so "TFoo" and "tfoo" reach the same entry.
 */
#include "platform/component/ClassRegistry.h"

#include <QHash>

namespace Bxr {

namespace {
struct ClassEntry {
    const QMetaObject* meta = nullptr;
    TComponentFactory factory;
};

QHash<QString, ClassEntry>& registry()
{
    static QHash<QString, ClassEntry> classes;
    return classes;
}

QString key(const QString& name)
{
    return name.toLower();
}
}   // namespace

void RegisterClass(const QMetaObject* meta, TComponentFactory factory)
{
    registry().insert(key(ClassicName(meta)), ClassEntry{meta, std::move(factory)});
}

void UnRegisterClass(const QMetaObject* meta)
{
    auto it = registry().find(key(ClassicName(meta)));
    // Another class may since have registered under this name; its entry stays.
    if (it != registry().end() && it->meta == meta) {
        registry().erase(it);
    }
}

const QMetaObject* GetClass(const QString& name)
{
    auto it = registry().constFind(key(name));
    return it == registry().constEnd() ? nullptr : it->meta;
}

const QMetaObject* FindClass(const QString& name)
{
    const QMetaObject* meta = GetClass(name);
    if (!meta) {
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    }
    return meta;
}

TComponent* CreateComponent(const QString& className, TComponent* owner)
{
    // Called for its exception: an unknown name throws here, before an empty factory could be
    // called.
    FindClass(className);
    return registry().value(key(className)).factory(owner);
}

}   // namespace Bxr

#pragma once
// The process-wide registry of component classes that streams may name.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class BXR_EXPORT EClassNotFound : public EComponentError {
public:
    using EComponentError::EComponentError;
};

// Registers (or re-registers) the class under its class name; names compare case-insensitively.
BXR_EXPORT void RegisterClass(const QMetaObject* meta, TComponentFactory factory);
template <class T>
void RegisterClass()
{
    RegisterClass(&T::staticMetaObject, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
BXR_EXPORT void UnRegisterClass(const QMetaObject* meta);

// The class registered under name, or null.
BXR_EXPORT const QMetaObject* GetClass(const QString& name);
// As GetClass, but raises EClassNotFound ("Class TFoo not found").
BXR_EXPORT const QMetaObject* FindClass(const QString& name);
// A new component of the registered class name; raises EClassNotFound.
BXR_EXPORT TComponent* CreateComponent(const QString& className, TComponent* owner);

}   // namespace Bxr

#pragma once
// The element class registry: the classes the designer offers on its palette, and that report
// files may name. Built-in classes are registered when the library loads.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QMetaObject>
#include <QString>

namespace Bxr {

struct BXR_EXPORT TBxrRegisterControl {
    int HintId = 0;
    QString Hint;
    int ResourceModule = 0;
    int CursorIndex = 0;
};

struct BXR_EXPORT TBxrControlEntry {
    QString ClassName;
    const QMetaObject* Class = nullptr;
    TBxrRegisterControl Info;
};

// The registered element classes in registration order.
BXR_EXPORT const QList<TBxrControlEntry>& lstBxrControls();

BXR_EXPORT void RegisterBxrControl(const QMetaObject* ControlClass, int HintId, const QString& Hint,
                                   int ResourceModule = 0);
BXR_EXPORT void UnRegisterBxrControl(const QMetaObject* ControlClass);

}   // namespace Bxr

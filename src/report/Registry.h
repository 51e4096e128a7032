#pragma once
// The element class registry: the classes the designer offers on its palette, and that report
// files may name. Built-in classes are registered when the library loads.

#include <QList>
#include <QMetaObject>
#include <QString>

struct TBxrRegisterControl {
    int HintId = 0;
    QString Hint;
    int ResourceModule = 0;
    int CursorIndex = 0;
};

struct TBxrControlEntry {
    QString ClassName;
    const QMetaObject* Class = nullptr;
    TBxrRegisterControl Info;
};

// The registered element classes in registration order.
const QList<TBxrControlEntry>& lstBxrControls();

void RegisterBxrControl(const QMetaObject* ControlClass, int HintId, const QString& Hint, int ResourceModule = 0);
void UnRegisterBxrControl(const QMetaObject* ControlClass);

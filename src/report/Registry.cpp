/*
 * Keeps the list of report controls, with their hints and cursor indexes, in step with the
 * platform's class registry. Registering a control drops its earlier entry, takes a free cursor
 * index, registers a factory and appends the new entry; unregistering undoes this. A static object
 * adds the built-in classes at load time.
 */
#include "report/Registry.h"

#include "platform/component/ClassRegistry.h"
#include "platform/data/CsvDataSet.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/XmlDataSet.h"
#include "report/Band.h"
#include "report/BarCode.h"
#include "report/Chart.h"
#include "report/CrossTab.h"
#include "report/Report.h"
#include "report/ReportTexts.h"
#include "report/RichText.h"
#include "report/SubReport.h"

namespace Bxr {

namespace {

QList<TBxrControlEntry>& entries()
{
    // Built on first use, so registrations that run during static initialization find a
    // constructed list whatever the order of the source files.
    static QList<TBxrControlEntry> list;
    return list;
}

// Cursor indexes handed to element classes; the designer gives each index its cursor shape.
QList<int>& usedCursors()
{
    static QList<int> used;
    return used;
}

// Returns the lowest free index from 1 to 32767 and marks it used, or 0 when none is left. With 1,
// 2 and 3 taken and 2 released, the next call gives 2.
int allocateCursor()
{
    for (int i = 1; i < 32768; ++i) {
        if (!usedCursors().contains(i)) {
            usedCursors().append(i);
            return i;
        }
    }
    return 0;
}

TComponentFactory factoryOf(const QMetaObject* meta)
{
    // newInstance finds only constructors marked Q_INVOKABLE, here one taking a TComponent*;
    // without it the result is null, and the cast passes null on.
    return [meta](TComponent* owner) -> TComponent* {
        QObject* obj = meta->newInstance(Q_ARG(TComponent*, owner));
        return qobject_cast<TComponent*>(obj);
    };
}

}   // namespace

const QList<TBxrControlEntry>& lstBxrControls()
{
    return entries();
}

void RegisterBxrControl(const QMetaObject* ControlClass, int HintId, const QString& Hint, int ResourceModule)
{
    if (!ControlClass || ClassicName(ControlClass).isEmpty()) {
        return;
    }
    // Registering a class again replaces its entry, which moves to the end of the list. Its old
    // cursor index is freed before a new one is taken.
    UnRegisterBxrControl(ControlClass);
    TBxrControlEntry entry;
    entry.ClassName = ClassicName(ControlClass);
    entry.Class = ControlClass;
    entry.Info.HintId = HintId;
    entry.Info.Hint = Hint;
    entry.Info.ResourceModule = ResourceModule;
    entry.Info.CursorIndex = allocateCursor();
    RegisterClass(ControlClass, factoryOf(ControlClass));
    entries().append(entry);
}

void UnRegisterBxrControl(const QMetaObject* ControlClass)
{
    auto& list = entries();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].Class == ControlClass) {
            // The index must be released while the entry still exists, since removeAt discards the
            // only record of it.
            usedCursors().removeAll(list[i].Info.CursorIndex);
            list.removeAt(i);
            UnRegisterClass(ControlClass);
            // Stopping at the first match is enough, because registering keeps at most one entry
            // per class.
            return;
        }
    }
}

namespace {

// The built-in classes, registered in palette order when the library loads.
struct BuiltInRegistrations {
    BuiltInRegistrations()
    {
        RegisterBxrControl(&TBxrLabel::staticMetaObject, sBxrHintAddLabel, QString());
        RegisterBxrControl(&TBxrExpression::staticMetaObject, sBxrHintAddExpression, QString());
        RegisterBxrControl(&TBxrSysData::staticMetaObject, sBxrHintAddSysData, QString());
        RegisterBxrControl(&TBxrImage::staticMetaObject, sBxrHintAddImage, QString());
        RegisterBxrControl(&TBxrLine::staticMetaObject, sBxrHintAddLine, QString());
        RegisterBxrControl(&TBxrRectangle::staticMetaObject, sBxrHintAddRectangle, QString());
        RegisterBxrControl(&TBxrEllipse::staticMetaObject, sBxrHintAddEllipse, QString());
        RegisterBxrControl(&TBxBarCode::staticMetaObject, sBxrHintAddBarCode, QString());
        RegisterBxrControl(&TBxRichText::staticMetaObject, sBxrHintAddRichText, QString());
        RegisterBxrControl(&TBxrChart::staticMetaObject, sBxrHintAddChart, QString());
        RegisterBxrControl(&TBxrCrossTab::staticMetaObject, sBxrHintAddCrossTab, QString());
        RegisterBxrControl(&TBxrSubReport::staticMetaObject, sBxrHintAddSubReport, QString());
        // These classes can be created by name but get no hint or cursor and do not appear in
        // lstBxrControls.
        RegisterClass<TBxrBand>();
        RegisterClass<TBxReport>();
        RegisterClass<TBxrParameter>();
        // The data sets a report file may carry.
        RegisterClass<TSqlQuery>();
        RegisterClass<TSqlTable>();
        RegisterClass<TCsvDataSet>();
        RegisterClass<TJsonDataSet>();
        RegisterClass<TXmlDataSet>();
    }
};
// Constructing this object is what runs the registrations.
const BuiltInRegistrations builtIns;

}   // namespace

}   // namespace Bxr

// Installs the dialogs into the designer's hooks and the elements' property hook when the
// library loads; no widget is made until a dialog is used.
#include "designer/DesignerHooks.h"
#include "designer/dialogs/ExpressionBuilder.h"
#include "designer/dialogs/ControlDialog.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/Explorer.h"
#include "designer/dialogs/GroupsDialog.h"
#include "designer/dialogs/ParametersDialog.h"
#include "designer/dialogs/SubDetailDialog.h"
#include "designer/dialogs/PenStyleDialog.h"
#include "designer/dialogs/SizesDialog.h"
#include "designer/dialogs/Wizard.h"
#include "report/Controls.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace Bxr {

namespace {

// Gives a dialog the active window as parent when the caller names none. That can be null as well,
// and the dialog then opens without a parent.
QWidget* activeParent(QWidget* given)
{
    return given ? given : QApplication::activeWindow();
}

// The language of a dialog that is opened without an element: the window that asks for it
// may carry it as the property "bxrLanguageShift".
int shiftOfWindow(const QWidget* w)
{
    // The search goes outwards from w itself and the nearest widget with the property wins. A null
    // w, or a chain without the property, gives 0.
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("bxrLanguageShift");
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

// Holds no data; constructing it is what fills the hooks.
struct TDialogRegistration {
    TDialogRegistration()
    {
        TBxrControl::EditPropertiesHook = [](TBxrControl* control, bool show) {
            // Tested from left to right: without show, or before an application object exists, no
            // dialog is made and the answer is false.
            return show && qApp && EditControlProperties(control, activeParent(nullptr));
        };
        TBxDesignerDialogs& hooks = DesignerDialogs();
        hooks.EditSizes = [](const QList<TBxrControl*>& controls, QWidget* parent) {
            return EditControlSizes(controls, activeParent(parent));
        };
        hooks.RunWizard = [](TBxReport* report, QWidget* parent) {
            return RunReportWizard(report, activeParent(parent));
        };
        hooks.EditGroups = [](TBxReport* report, QWidget* parent) {
            return EditReportGroups(report, activeParent(parent));
        };
        hooks.EditSubDetail = [](TBxrBand* band, QWidget* parent) {
            return EditSubDetailBand(band, activeParent(parent));
        };
        hooks.EditParameters = [](TBxReport* report, QWidget* parent) {
            return EditReportParameters(report, activeParent(parent));
        };
        hooks.EditDataSources = [](TBxReport* report, QWidget* parent) {
            return EditReportDataSet(report, nullptr, activeParent(parent));
        };
        hooks.CreateExplorer = [](TBxReport* report, TBxDesignerWindowLink* window, QWidget* parent) {
            // The explorer is handed back to the caller and not run here, so the parent goes
            // through as given, null included.
            return CreateReportExplorer(report, window, parent);
        };
        hooks.RefreshExplorer = [](QWidget* explorer) {
            // A null pointer or a widget of another class fails the cast and is passed over.
            if (auto* e = qobject_cast<TfrmBxrExplorer*>(explorer)) e->CheckForChanges();
        };
        hooks.EditExpression = [](QString& text, TBxReport* report, QWidget* parent) {
            // The language comes from the given parent and not from the active window, so a null
            // parent means shift 0. The pen style hook below does the same.
            return ExpressionBuilder(text, shiftOfWindow(parent), TDataSetList(), report, activeParent(parent));
        };
        hooks.EditPenStyle = [](int& width, int& penStyle, QWidget* parent) {
            return EditPenStyle(width, penStyle, shiftOfWindow(parent), activeParent(parent));
        };
    }
};

// Nothing refers to this object by name, yet without it the hooks above would not be set.
const TDialogRegistration registration;

}   // namespace

}   // namespace Bxr

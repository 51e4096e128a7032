#pragma once
// The verbs of a print component in the form editor: "Preview...", "Print...", and for a report
// "Design report...", which opens the report designer on the component and then marks the form
// modified, so that the changed report is saved with it.

#include "platform/core/BxrGlobal.h"
#include "print/PrintComponent.h"

#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

class QAction;

namespace Bxr {

class TBxComponentWidget;
class TBxPrintBaseComponent;

class BXR_EXPORT TBxPrintEditor : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    TBxPrintEditor(TBxComponentWidget* widget, QObject* parent);
    QList<QAction*> taskActions() const override { return m_actions; }
    // A double click runs it: "Design report..." on a report, else "Preview...".
    QAction* preferredEditAction() const override { return m_preferred; }

private:
    void Preview();
    void Print();
    // Runs the verb; tells when it printed no pages.
    void Run(TBxOutputResult (TBxPrintBaseComponent::*verb)());
    void DesignReport();
    TBxComponentWidget* m_widget;
    QList<QAction*> m_actions;
    QAction* m_preferred = nullptr;
};

class BXR_EXPORT TBxPrintEditorFactory : public QExtensionFactory {
    Q_OBJECT
public:
    explicit TBxPrintEditorFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

}   // namespace Bxr

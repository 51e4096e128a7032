#include "ComponentTaskMenu.h"

#include "designer/widgets/ComponentWidget.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QAction>
#include <QMessageBox>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

namespace Bxr {

TBxPrintEditor::TBxPrintEditor(TBxComponentWidget* widget, QObject* parent) : QObject(parent), m_widget(widget)
{
    auto* preview = new QAction(QStringLiteral("Preview..."), this);
    auto* print = new QAction(QStringLiteral("Print..."), this);
    connect(preview, &QAction::triggered, this, &TBxPrintEditor::Preview);
    connect(print, &QAction::triggered, this, &TBxPrintEditor::Print);
    m_actions = {preview, print};
    m_preferred = preview;
    if (qobject_cast<TBxReport*>(widget->Component())) {
        auto* design = new QAction(QStringLiteral("Design report..."), this);
        connect(design, &QAction::triggered, this, &TBxPrintEditor::DesignReport);
        m_actions << design;
        m_preferred = design;
    }
}

namespace {
// Verbs run inside the form editor: a failure is shown, never thrown into Qt Designer.
template <class F>
void Guarded(QWidget* parent, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        QMessageBox::warning(parent, QStringLiteral("BxReport"), QString::fromUtf8(e.what()));
    }
}
}   // namespace

void TBxPrintEditor::Preview()
{
    Run(&TBxPrintBaseComponent::Preview);
}

void TBxPrintEditor::Print()
{
    Run(&TBxPrintBaseComponent::Print);
}

void TBxPrintEditor::Run(TBxOutputResult (TBxPrintBaseComponent::*verb)())
{
    Guarded(m_widget, [this, verb] {
        TBxPrintBaseComponent* c = m_widget->PrintComponent();
        const TBxOutputResult result = (c->*verb)();
        // On the form a component has none of the data the program gives it: say why nothing
        // showed rather than show nothing.
        constexpr int sNothingPrinted = 16967;
        if (result == orNoPages || c->Pages().isEmpty())
            QMessageBox::information(m_widget, QStringLiteral("BxReport"),
                                     GetString(c->GetLanguageShift(), sNothingPrinted).arg(c->ClassName()));
    });
}

void TBxPrintEditor::DesignReport()
{
    Guarded(m_widget, [this] {
        auto* report = qobject_cast<TBxReport*>(m_widget->Component());
        const QString before = m_widget->ComponentText();
        // The form keeps the report: closing the designer goes back to the form, asking for no
        // .bxr file (the form's Save writes the edits).
        report->SetKeptByHolder(true);
        struct Release {
            TBxReport* r;
            ~Release() { r->SetKeptByHolder(false); }
        } release{report};
        report->DesignReport();
        m_widget->ComponentEdited();
        const QString after = m_widget->ComponentText();
        // The form keeps the report as a property: set it through the form window, so that the
        // form is marked modified and the change can be undone there.
        if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(m_widget)) {
            if (after != before)
                form->cursor()->setWidgetProperty(m_widget, QStringLiteral("ComponentText"), after.toUtf8());
            form->setDirty(true);
        }
    });
}

QObject* TBxPrintEditorFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    if (iid != QLatin1String(Q_TYPEID(QDesignerTaskMenuExtension))) return nullptr;
    if (auto* w = qobject_cast<TBxComponentWidget*>(object)) return new TBxPrintEditor(w, parent);
    return nullptr;
}

}   // namespace Bxr

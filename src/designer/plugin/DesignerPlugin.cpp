/*
 * Offers the report components and controls to Qt Designer's widget box. The collection's
 * constructor turns a table of entries into one plugin object per row, and each plugin answers the
 * form editor from its own entry. Qt Designer calls initialize first, which stores the form editor
 * and sees to the shared task menu factory. createWidget relies on that stored pointer: only with
 * it does a component widget become visible, get its picture and have its mirrored properties
 * followed.
 */
#include "DesignerPlugin.h"

#include "ComponentTaskMenu.h"
#include "PaletteIcons.h"
#include "PropertySheetSync.h"

#include "autoprint/ext/PrintDecisionGridWidget.h"
#include "controls/StyleCombos.h"
#include "controls/NumberEdit.h"
#include "controls/Ruler.h"
#include "controls/ColorPickers.h"
#include "designer/widgets/ComponentWidget.h"
#include "output/gui/PageView.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

namespace Bxr {

namespace {
const QString kReportGroup = QStringLiteral("BxReport Designer");
const QString kControlsGroup = QStringLiteral("ZuZedoduzuvo");

// Wraps a constructor call in one common function type, so that a single table can hold widget
// classes that differ. W needs a constructor that takes just the parent.
template <class W>
std::function<QWidget*(QWidget*)> Make()
{
    return [](QWidget* parent) -> QWidget* { return new W(parent); };
}
}   // namespace

TBxWidgetPlugin::TBxWidgetPlugin(TEntry entry, QObject* parent) : QObject(parent), m_entry(std::move(entry)) {}

QIcon TBxWidgetPlugin::icon() const
{
    // Looked up by the bare class name, because the drawings are keyed without the "Bxr::" that
    // name() adds.
    return PaletteIcon(m_entry.className);
}

QWidget* TBxWidgetPlugin::createWidget(QWidget* parent)
{
    // The caller's parent goes straight to the new widget, which it then owns by the usual Qt
    // rules.
    QWidget* w = m_entry.create(parent);
    // Only Qt Designer hands plugins a form editor; a form loaded at run time keeps them hidden.
    if (auto* host = qobject_cast<TBxComponentWidget*>(w); host && m_core) {
        // Undoes the hide() of the widget's constructor and puts its component in design state.
        host->SetDesignTime(true);
        host->SetPicture(icon());
        // Connected before the widget is handed over, so that a component text set on it later
        // already reaches the property sheet.
        FollowMirroredProperties(m_core, host);
    }
    return w;
}

void TBxWidgetPlugin::initialize(QDesignerFormEditorInterface* core)
{
    // A repeated call changes nothing: the first form editor stays the one createWidget uses.
    if (m_initialized) return;
    m_initialized = true;
    m_core = core;
    // A null core still counts as initialized; createWidget then treats component widgets as it
    // does at run time.
    if (!core || !core->extensionManager()) return;
    // One factory serves every component widget; register it once per form editor.
    QExtensionManager* manager = core->extensionManager();
    // The mark sits on the manager because each palette entry has its own plugin object, and a
    // flag in the plugin could not tell that another one had already registered the factory.
    if (!manager->property("bxrTaskMenuRegistered").toBool()) {
        // The manager is the factory's parent and so deletes it.
        manager->registerExtensions(new TBxPrintEditorFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
        manager->setProperty("bxrTaskMenuRegistered", true);
    }
}

// The object name drops the leading T and lowers the next letter: "TBxRuler" gives displayname
// "TBxRuler", class "Bxr::TBxRuler" and name "bxRuler".
QString TBxWidgetPlugin::domXml() const
{
    // The widget box shows the classic name; the class stays qualified, as uic must write it.
    // (A component's text needs no hint: it goes into the form as bytes, which no writer offers
    // for translation; see TBxComponentWidget::ComponentText.)
    return QStringLiteral("<ui language=\"c++\" displayname=\"%1\"><widget class=\"%2\" name=\"%3\"/></ui>")
        .arg(m_entry.className, name(), m_entry.className.mid(1, 1).toLower() + m_entry.className.mid(2));
}

TBxrDesignerPlugins::TBxrDesignerPlugins(QObject* parent) : QObject(parent)
{
    const QString components = QStringLiteral("bxr/designer/widgets/ComponentWidget.h");
    // Columns follow the order of TEntry. The class name must be the real one without its
    // namespace, since name(), the XML and the icon lookup are all built from it.
    const QList<TBxWidgetPlugin::TEntry> entries = {
        {QStringLiteral("TBxReportWidget"), kReportGroup, components, QStringLiteral("TBxReport: a banded report"),
         false, Make<TBxReportWidget>()},
        {QStringLiteral("TBxPrintDataWidget"), kReportGroup, components,
         QStringLiteral("TBxPrintData: a data set or data grid printed as a table"), false, Make<TBxPrintDataWidget>()},
        {QStringLiteral("TBxPrintStringGridWidget"), kReportGroup, components,
         QStringLiteral("TBxPrintStringGrid: a string grid printed as a table"), false,
         Make<TBxPrintStringGridWidget>()},
        {QStringLiteral("TBxPrintTextWidget"), kReportGroup, components,
         QStringLiteral("TBxPrintText: a text file printed"), false, Make<TBxPrintTextWidget>()},
        {QStringLiteral("TBxrCompositeReportWidget"), kReportGroup, components,
         QStringLiteral("TBxrCompositeReport: several reports as one document"), false,
         Make<TBxrCompositeReportWidget>()},
        {QStringLiteral("TBxrPreview"), kReportGroup, QStringLiteral("bxr/output/gui/PageView.h"),
         QStringLiteral("TBxrPreview: the page view of a prepared document"), false, Make<TBxrPreview>()},
        {QStringLiteral("TBxRuler"), kReportGroup, QStringLiteral("bxr/controls/Ruler.h"),
         QStringLiteral("TBxRuler: a ruler in centimetres, inches or pixels"), false, Make<TBxRuler>()},
        {QStringLiteral("TBxPrintDecisionGridWidget"), kReportGroup, QStringLiteral("bxr/autoprint/ext/PrintDecisionGridWidget.h"),
         QStringLiteral("TBxPrintDecisionGrid: a decision grid printed as a table"), false,
         Make<TBxPrintDecisionGridWidget>()},
        {QStringLiteral("TBxNumberEdit"), kControlsGroup, QStringLiteral("bxr/controls/NumberEdit.h"),
         QStringLiteral("TBxNumberEdit: an edit for numbers"), false, Make<TBxNumberEdit>()},
        {QStringLiteral("TColorButton"), kControlsGroup, QStringLiteral("bxr/controls/ColorPickers.h"),
         QStringLiteral("TColorButton: a button with a drop-down colour palette"), false, Make<TColorButton>()},
        {QStringLiteral("TBxColorsCombo"), kControlsGroup, QStringLiteral("bxr/controls/StyleCombos.h"),
         QStringLiteral("TBxColorsCombo: a choice of colours"), false, Make<TBxColorsCombo>()},
        {QStringLiteral("TBxFontNamesCombo"), kControlsGroup, QStringLiteral("bxr/controls/StyleCombos.h"),
         QStringLiteral("TBxFontNamesCombo: a choice of fonts"), false, Make<TBxFontNamesCombo>()},
        {QStringLiteral("TBxFontSizesCombo"), kControlsGroup, QStringLiteral("bxr/controls/StyleCombos.h"),
         QStringLiteral("TBxFontSizesCombo: a choice of font sizes"), false, Make<TBxFontSizesCombo>()},
        {QStringLiteral("TBxBrushPenStyleCombo"), kControlsGroup, QStringLiteral("bxr/controls/StyleCombos.h"),
         QStringLiteral("TBxBrushPenStyleCombo: a choice of pen or brush styles"), false,
         Make<TBxBrushPenStyleCombo>()},
    };
    // The collection is the parent and owner of the plugins; m_widgets just points to them, in
    // table order.
    for (const TBxWidgetPlugin::TEntry& e : entries) m_widgets << new TBxWidgetPlugin(e, this);
}

}   // namespace Bxr

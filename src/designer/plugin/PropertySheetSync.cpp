/*
 * Copies a component widget's mirrored values into Qt Designer's property sheet each time the
 * widget signals that it has read them anew.
 */
#include "PropertySheetSync.h"

#include "designer/widgets/ComponentWidget.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

namespace Bxr {

namespace {
void Sync(QDesignerFormEditorInterface* core, TBxComponentWidget* widget)
{
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), widget);
    if (!sheet) return;
    for (const QByteArray& name : widget->MirroredProperties()) {
        const int index = sheet->indexOf(QString::fromLatin1(name));
        const QVariant value = widget->property(name.constData());
        // Names unknown to the sheet are skipped, and equal values are not written again.
        if (index >= 0 && sheet->property(index) != value) sheet->setProperty(index, value);
    }
    // Set again so that the editor shows the new values; an editor showing another object is left
    // alone.
    if (QDesignerPropertyEditorInterface* editor = core->propertyEditor(); editor && editor->object() == widget)
        editor->setObject(widget);
}
}   // namespace

void FollowMirroredProperties(QDesignerFormEditorInterface* core, TBxComponentWidget* widget)
{
    if (!core || !core->extensionManager()) return;
    // With the widget as context, the connection ends when the widget does.
    QObject::connect(widget, &TBxComponentWidget::MirroredPropertiesChanged, widget,
                     [core, widget] { Sync(core, widget); });
}

}   // namespace Bxr

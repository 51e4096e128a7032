// SetPanelEnabled: the one helper that works on widgets, built apart from the expression
// language so that it stays headless.

#include "expr/TextHelpers.h"

#include <QWidget>

namespace Bxr {

void SetPanelEnabled(QWidget* Container)
{
    if (!Container) return;
    // The container's own state, whatever its parents are set to.
    const bool enabled = Container->isEnabledTo(Container->parentWidget());
    const QList<QWidget*> children = Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->setEnabled(enabled);
        SetPanelEnabled(child);
    }
}

}   // namespace Bxr

/*
 * Keeps the process's one hook record, and casts a parent widget to its designer window link.
 */
#include "designer/DesignerHooks.h"

#include <QWidget>

namespace Bxr {

TBxDesignerDialogs& DesignerDialogs()
{
    static TBxDesignerDialogs hooks;
    return hooks;
}

// Null when the parent is null or its class does not implement the link.
TBxDesignerWindowLink* TBxDesignerWindowLink::Of(QWidget* parent)
{
    return dynamic_cast<TBxDesignerWindowLink*>(parent);
}

}   // namespace Bxr

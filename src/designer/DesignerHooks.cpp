/*
 * Holds the process-wide hook record, built empty on first call.
 */
#include "designer/DesignerHooks.h"

TBxDesignerDialogs& DesignerDialogs()
{
    static TBxDesignerDialogs hooks;
    return hooks;
}

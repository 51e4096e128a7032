#include "designer/DesignerHooks.h"

namespace Bxr {

TBxDesignerDialogs& DesignerDialogs()
{
    static TBxDesignerDialogs hooks;
    return hooks;
}

}   // namespace Bxr

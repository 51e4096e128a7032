#include "report/Report.h"

#include <QMetaMethod>

namespace Bxr {

// The passes are seen only through the handlers of the page, column and document events (and
// their signals): a document without any gets its counts drawn in one pass. The elements that
// print a count say whether they can be drawn later (TBxrSysData::DrawsCountLater); any other
// reading of a count during the pass brings the second pass back.
bool TBxReport::CanDeferCounts() const
{
    if (OnBeginDoc || OnEndDoc || OnBeginPage || OnEndPage || OnBeginColumn || OnEndColumn) {
        return false;
    }
    const QMetaMethod events[] = {
        QMetaMethod::fromSignal(&TBxPrintBaseComponent::beginDoc),
        QMetaMethod::fromSignal(&TBxPrintBaseComponent::endDoc),
        QMetaMethod::fromSignal(&TBxPrintBaseComponent::beginPage),
        QMetaMethod::fromSignal(&TBxPrintBaseComponent::endPage),
    };
    for (const QMetaMethod& m : events) {
        if (isSignalConnected(m)) {
            return false;
        }
    }
    return true;
}

}   // namespace Bxr

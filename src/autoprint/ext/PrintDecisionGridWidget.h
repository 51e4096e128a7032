#pragma once
// The decision-grid printing component on a form (see designer/widgets/ComponentWidget.h).

#include "designer/widgets/ComponentWidget.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class TBxPrintDecisionGrid;

class BXR_EXPORT TBxPrintDecisionGridWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxPrintDecisionGridWidget(QWidget* parent = nullptr);
    TBxPrintDecisionGrid* PrintDecisionGrid() const;
};

}   // namespace Bxr

#pragma once
// The decision-grid printing component on a form (see designer/widgets/BxComponentWidget.h).

#include "designer/widgets/BxComponentWidget.h"

class TBxPrintDecisionGrid;

class TBxPrintDecisionGridWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxPrintDecisionGridWidget(QWidget* parent = nullptr);
    TBxPrintDecisionGrid* PrintDecisionGrid() const;
};

/*
 * Passes the base class a factory for the decision-grid component; the accessor casts the base's
 * component, giving null for another class.
 */
#include "autoprint/ext/PrintDecisionGridWidget.h"

#include "autoprint/ext/PrintDecisionGrid.h"

namespace Bxr {

TBxPrintDecisionGridWidget::TBxPrintDecisionGridWidget(QWidget* parent)
    : TBxComponentWidget([] { return new TBxPrintDecisionGrid(nullptr); }, parent)
{}

TBxPrintDecisionGrid* TBxPrintDecisionGridWidget::PrintDecisionGrid() const
{
    return qobject_cast<TBxPrintDecisionGrid*>(Component());
}

}   // namespace Bxr

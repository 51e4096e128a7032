/*
 * Hands the parent on; the settings start from their declared defaults.
 */
#include "report/Calculation.h"

namespace Bxr {

TBxrCalculation::TBxrCalculation(QObject* parent) : TPersistent(parent) {}

}   // namespace Bxr

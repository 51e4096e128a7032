/*
 * Constructs the calculation settings as a persistent object under its parent.
 */
#include "report/Calculation.h"

TBxrCalculation::TBxrCalculation(QObject* parent) : TPersistent(parent) {}

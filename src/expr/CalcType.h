#pragma once
// The kind of running calculation an element keeps from record to record. The enumeration lives
// in a gadget so that it streams by identifier ("ctSum").

#include "platform/core/BxrGlobal.h"

#include <QObject>

namespace Bxr {

class BXR_EXPORT BxrCalcTypes {
    Q_GADGET
public:
    enum TCalcType { ctNothing, ctCount, ctSum, ctAverage, ctLowest, ctHighest };
    Q_ENUM(TCalcType)
};

using TCalcType = BxrCalcTypes::TCalcType;
constexpr TCalcType ctNothing = BxrCalcTypes::ctNothing, ctCount = BxrCalcTypes::ctCount, ctSum = BxrCalcTypes::ctSum,
                    ctAverage = BxrCalcTypes::ctAverage, ctLowest = BxrCalcTypes::ctLowest,
                    ctHighest = BxrCalcTypes::ctHighest;

// What a running calculation keeps from record to record besides the caller's PrevValue and
// CurValue: how many values took part in the period and their sum, so that ctAverage is the
// mean of all of them. Null values take no part. A default-made one starts a period.
struct BXR_EXPORT TCalcRunning {
    qint64 Values = 0;
    double Sum = 0;
};

}   // namespace Bxr

#include "platform/core/ClampedValues.h"

#include <utility>

namespace Bxr {

namespace {
thread_local TClampedValueLog* currentLog = nullptr;
}

TClampedValueLog::TClampedValueLog() : m_previous(std::exchange(currentLog, this)) {}

TClampedValueLog::~TClampedValueLog()
{
    currentLog = m_previous;
}

QList<TClampedValue> TClampedValueLog::Take()
{
    return std::exchange(m_values, {});
}

int TClampedValueLog::Clamp(const QObject* Object, const char* Property, qint64 Value, int Low, int High)
{
    const int kept = int(qBound(qint64(Low), Value, qint64(High)));
    if (kept != Value && currentLog) {
        currentLog->m_values.append({Object, QString::fromLatin1(Property), Value, kept});
    }
    return kept;
}

}   // namespace Bxr

#pragma once
// Values of a stored report that cannot be drawn (a font of -2147483648 pixels, a frame line
// 2147483647 pixels wide) are kept at the nearest one that can be, as positions are; while a
// file is read, each such value is noted here, so that `bxr check` can say which were changed.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Bxr {

struct BXR_EXPORT TClampedValue {
    QPointer<const QObject> Object;   // the font, frame or element that holds the property
    QString Property;
    qint64 Given = 0;
    qint64 Kept = 0;
};

// Collects the values clamped on this thread while it exists (reading a file); not nested.
class BXR_EXPORT TClampedValueLog {
public:
    TClampedValueLog();
    ~TClampedValueLog();
    TClampedValueLog(const TClampedValueLog&) = delete;
    TClampedValueLog& operator=(const TClampedValueLog&) = delete;
    QList<TClampedValue> Take();

    // Returns Value within [Low, High], noting the change in the current log (if any).
    static int Clamp(const QObject* Object, const char* Property, qint64 Value, int Low, int High);

private:
    QList<TClampedValue> m_values;
    TClampedValueLog* m_previous = nullptr;
};

}   // namespace Bxr

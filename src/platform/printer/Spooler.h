#pragma once
// Hands a finished document to a CUPS queue.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPair>
#include <QSizeF>
#include <QString>

namespace Bxr {

using TSpoolOptions = QList<QPair<QByteArray, QByteArray>>;

// Submits file (a PDF) to queue as one job; returns the job id. Raises EPrinter when the
// spooler refuses the job or cannot be reached.
BXR_EXPORT int SpoolFile(const QString& queue, const QString& file, const QString& title, const TSpoolOptions& options);

// What the queue's PPD says about its trays and the printable area of its papers (points, the
// sheet upright). Empty when the queue has no PPD or cannot be asked.
struct BXR_EXPORT TQueuePaper {
    QByteArray name;
    QSizeF size;
    QMarginsF margins;
};
struct BXR_EXPORT TQueueDetails {
    QList<QByteArray> inputSlots;
    QList<TQueuePaper> papers;
    QMarginsF customMargins;
};
BXR_EXPORT TQueueDetails QueueDetails(const QString& queue);

}   // namespace Bxr

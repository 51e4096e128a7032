#pragma once
// Hands a finished document to a CUPS queue.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using TSpoolOptions = QList<QPair<QByteArray, QByteArray>>;

// Submits file (a PDF) to queue as one job; returns the job id. Raises EPrinter when the
// spooler refuses the job or cannot be reached.
int SpoolFile(const QString& queue, const QString& file, const QString& title,
              const TSpoolOptions& options);

// The tray names (PPD InputSlot choices) of queue; empty when it has none or cannot be asked.
QList<QByteArray> QueueInputSlots(const QString& queue);

/*
 * Passes a finished PDF to CUPS as a job, and reads from a queue's PPD file its trays, paper sizes
 * and margins. The two functions share no state.
 */
#include "platform/printer/Spooler.h"

#include "platform/printer/PrinterError.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <vector>

namespace Bxr {

int SpoolFile(const QString& queue, const QString& file, const QString& title, const TSpoolOptions& options)
{
    // The entries only borrow the bytes of options, which must outlive the cupsPrintFile call; the
    // casts are there because cups_option_t has non-const pointers.
    std::vector<cups_option_t> opts;
    opts.reserve(options.size());
    for (const auto& o : options)
        opts.push_back({const_cast<char*>(o.first.constData()), const_cast<char*>(o.second.constData())});
    const QByteArray q = queue.toUtf8(), f = QFile::encodeName(file), t = title.toUtf8();
    const int job = cupsPrintFile(q.constData(), f.constData(), t.constData(), int(opts.size()),
                                  opts.empty() ? nullptr : opts.data());
    if (job <= 0)
        throw EPrinter(QStringLiteral("The printer \"%1\" did not accept the document: %2")
                           .arg(queue, QString::fromUtf8(cupsLastErrorString())));
    return job;
}

// The PPD interface is the one that names the trays of every kind of queue on this CUPS.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TQueueDetails QueueDetails(const QString& queue)
{
    TQueueDetails details;
    // CUPS hands over a temporary file that the caller must delete, hence the removal at the end
    // even when it cannot be opened.
    const char* file = cupsGetPPD(queue.toUtf8().constData());
    if (!file) return details;
    const QByteArray path(file);
    if (ppd_file_t* ppd = ppdOpenFile(path.constData())) {
        if (ppd_option_t* option = ppdFindOption(ppd, "InputSlot"))
            for (int i = 0; i < option->num_choices; ++i)
                details.inputSlots.append(QByteArray(option->choices[i].choice));
        for (int i = 0; i < ppd->num_sizes; ++i) {
            const ppd_size_t& s = ppd->sizes[i];
            // A PPD gives edges measured from the sheet's bottom-left corner, so right and top
            // become margins by subtraction: 842 high with top at 824 leaves 18.
            details.papers.append({QByteArray(s.name), QSizeF(s.width, s.length),
                                   QMarginsF(s.left, s.length - s.top, s.width - s.right, s.bottom)});
        }
        const float* m = ppd->custom_margins;   // left, bottom, right, top
        details.customMargins = QMarginsF(m[0], m[3], m[2], m[1]);
        ppdClose(ppd);
    }
    QFile::remove(QFile::decodeName(path));
    return details;
}
#pragma GCC diagnostic pop

}   // namespace Bxr

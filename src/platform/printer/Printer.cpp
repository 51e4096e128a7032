#include "platform/printer/Printer.h"

#include "platform/core/PendingFiles.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Screen.h"
#include "platform/printer/Spooler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <utility>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>

namespace Bxr {

namespace {

const char* const kPdfFileKey = "Printer/PdfFile";

QSettings settingsStore()
{
    return QSettings(QStringLiteral("BxSoft"), QStringLiteral("BxReport"));
}

// Qt's printer support (the CUPS plugin behind QPrinterInfo) is made on first use and is not
// meant for several threads at once: every question to it goes through this lock.
std::recursive_mutex& printSupportLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int tenthsOfMm(qreal mm)
{
    // Rounds instead of truncating, so a floating-point product just under a whole number does not
    // lose a tenth.
    return int(std::lround(mm * 10));
}

}   // namespace

class TPrinter::Impl {
public:
    QStringList names;   // queues, then the file printer
    bool listed = false;
    int index = -1;   // selected entry of names, -1 before the first selection
    bool isPdf = false;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TPainterCanvas> canvas;
    int paperCode = 0;   // the code last applied, reported while its paper is in use
    int copies = 1;
    bool collate = false;
    QList<QPair<int, QByteArray>> trays;   // DMBIN code and the queue's own name of each tray
    TQueueDetails details;
    QMarginsF margins;   // printable margins of the sheet upright, points
    int bin = 0;   // the tray asked for, 0 = the queue's default
    QString workFile;   // the PDF being written
    QString targetFile;   // where the file printer puts it at the end
    bool targetIsDevice = false;   // a device or FIFO: copied into, not replaced
    int pendingSlot = -1;   // the work file among the files a signal removes

    QPrinterInfo info() const
    {
        std::lock_guard guard(printSupportLock());
        return QPrinterInfo::printerInfo(names.value(index));
    }
    QPageSize pageSize() const { return printer->pageLayout().pageSize(); }
    void setPaper(const QPageSize& size);
    // The printable area is kept here, not in Qt's layout: Qt holds a queue's minimum margins
    // upright and would misplace them on a landscape page. The printer runs in full-page mode
    // and the painter is moved to the printable area.
    QMarginsF pageMargins() const;
    bool takesCustomSizes() const { return isPdf || info().supportsCustomPageSizes(); }
    bool hasTrays() const { return !trays.isEmpty(); }
    bool hasDuplex() const { return !isPdf && info().supportedDuplexModes().size() > 1; }
    TSpoolOptions spoolOptions() const;
    void discardWork();
};

// Takes the unprintable strips of the sheet from the queue's driver; a file has none.
void TPrinter::Impl::setPaper(const QPageSize& size)
{
    // An invalid or refused size leaves both the paper and its margins as they were; callers that
    // care compare pageSize afterwards.
    if (!size.isValid() || !printer->setPageSize(size)) return;
    margins = QMarginsF();
    if (!isPdf) {
        const QSizeF pts = size.size(QPageSize::Point);
        // The margins for custom sheets stand unless the queue lists this paper. A listed paper
        // matches by name or by size to within a point, so 595.3 × 841.9 still matches 595 × 842.
        margins = details.customMargins;
        for (const TQueuePaper& paper : details.papers)
            if (paper.name == size.key().toUtf8() ||
                (qAbs(paper.size.width() - pts.width()) < 1 && qAbs(paper.size.height() - pts.height()) < 1)) {
                margins = paper.margins;
                break;
            }
    }
}

// A landscape page is the upright sheet turned a quarter counter-clockwise.
QMarginsF TPrinter::Impl::pageMargins() const
{
    const QMarginsF& m = margins;
    // The upright top edge becomes the left one, and the right edge the top. Upright margins of
    // left 10, top 20, right 30 and bottom 40 give left 20, top 30, right 40 and bottom 10.
    return printer->pageLayout().orientation() == QPageLayout::Landscape
        ? QMarginsF(m.top(), m.right(), m.bottom(), m.left())
        : m;
}

TSpoolOptions TPrinter::Impl::spoolOptions() const
{
    TSpoolOptions options;
    const QPageSize size = pageSize();
    options.append(qMakePair(QByteArray("media"), size.key().toUtf8()));
    if (copies > 1) {
        options.append(qMakePair(QByteArray("copies"), QByteArray::number(copies)));
        options.append(qMakePair(QByteArray("collate"), QByteArray(collate ? "true" : "false")));
    }
    // One-sided is stated outright, since leaving the option out would let the queue's own default
    // decide.
    if (hasDuplex()) {
        const int code = DevModeDuplexCode(printer->duplex(), printer->pageLayout().orientation());
        const char* sides = code == DMDUP_VERTICAL ? "two-sided-long-edge"
            : code == DMDUP_HORIZONTAL             ? "two-sided-short-edge"
                                                   : "one-sided";
        options.append(qMakePair(QByteArray("sides"), QByteArray(sides)));
    }
    // Trays hold non-zero codes only, so a bin of 0 matches none and the queue picks its default.
    // The name sent is the queue's own spelling, not the one from the bin table.
    for (const auto& tray : trays)
        if (tray.first == bin) {
            options.append(qMakePair(QByteArray("InputSlot"), tray.second));
            break;
        }
    return options;
}

void TPrinter::Impl::discardWork()
{
    if (!workFile.isEmpty()) QFile::remove(workFile);
    UnregisterPendingFile(std::exchange(pendingSlot, -1));
    workFile.clear();
    targetFile.clear();
    targetIsDevice = false;
}

namespace {
// The file a path names with its links followed, also when the last target is not there yet:
// the file printer replaces the target and keeps the link.
QString followLinks(QString path)
{
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(path);
        if (!info.isSymLink()) break;
        path = QDir::cleanPath(QDir(info.absolutePath()).absoluteFilePath(info.symLinkTarget()));
    }
    return path;
}
}   // namespace

TPrinter::TPrinter() : m_impl(std::make_unique<Impl>()) {}

TPrinter::~TPrinter()
{
    // A document still open is dropped, which also removes its work file.
    if (Printing()) Abort();
}

QString TPrinter::PdfPrinterName()
{
    return QStringLiteral("PDF file");
}

// The settings store is asked under a lock of ours, and its answer copied: reports preparing
// in several threads each read the setting, and QSettings shares its cached values.
static std::mutex& pdfSettingLock()
{
    static std::mutex lock;
    return lock;
}

// The setting as last read, and the settings file's time then: every report's Prepare asks for
// it, and opening the settings store costs more than preparing a one-page invoice (a batch run
// prepares thousands). A change by another program shows with the file's new time.
namespace {
struct TPdfSettingCache {
    bool Valid = false;
    QDateTime Stamp;
    QString Value;
};
TPdfSettingCache pdfSetting;
}   // namespace

QString TPrinter::PdfFileName()
{
    const QString env = qEnvironmentVariable("BXR_PDF_PRINTER_FILE");
    if (!env.isEmpty()) return env;
    QString stored;
    {
        std::lock_guard guard(pdfSettingLock());
        static const QString file = settingsStore().fileName();
        const QDateTime stamp = QFileInfo(file).lastModified();
        if (!pdfSetting.Valid || stamp != pdfSetting.Stamp) {
            const QString shared = settingsStore().value(QLatin1String(kPdfFileKey)).toString();
            pdfSetting.Value = QString(shared.constData(), shared.size());
            pdfSetting.Stamp = stamp;
            pdfSetting.Valid = true;
        }
        stored = QString(pdfSetting.Value.constData(), pdfSetting.Value.size());
    }
    return stored.isEmpty() ? QStringLiteral("bxr-print.pdf") : stored;
}

void TPrinter::SetPdfFileName(const QString& fileName)
{
    std::lock_guard guard(pdfSettingLock());
    pdfSetting.Valid = false;
    QSettings s = settingsStore();
    if (fileName.isEmpty())
        s.remove(QLatin1String(kPdfFileKey));
    else
        s.setValue(QLatin1String(kPdfFileKey), fileName);
}

void TPrinter::EnsureList()
{
    if (m_impl->listed) return;
    std::lock_guard guard(printSupportLock());
    m_impl->names = QPrinterInfo::availablePrinterNames();
    m_impl->names.append(PdfPrinterName());
    m_impl->listed = true;
}

QStringList TPrinter::Printers()
{
    EnsureList();
    return m_impl->names;
}

void TPrinter::Refresh()
{
    CheckNotPrinting();
    // The name is remembered because positions can shift when the list is rebuilt. If the printer
    // is gone, or none was selected yet, the default is selected and its settings start afresh.
    const QString current = m_impl->index >= 0 ? m_impl->names.value(m_impl->index) : QString();
    m_impl->listed = false;
    EnsureList();
    const int found = m_impl->names.indexOf(current);
    if (found >= 0)
        m_impl->index = found;   // same printer, same settings
    else
        Select(-1);
}

int TPrinter::PrinterIndex()
{
    EnsureList();
    // Other methods call PrinterIndex just for this effect: once it returns, m_impl->printer
    // exists.
    if (m_impl->index < 0) Select(-1);
    return m_impl->index;
}

void TPrinter::SetPrinterIndex(int index)
{
    CheckNotPrinting();
    EnsureList();
    // -1 is accepted and stands for the default printer.
    if (index < -1 || index >= m_impl->names.size()) throw EPrinter(QStringLiteral("Printer index out of range"));
    Select(index);
}

void TPrinter::Select(int index)
{
    std::lock_guard guard(printSupportLock());
    if (index < 0) {
        const int def = m_impl->names.indexOf(QPrinterInfo::defaultPrinterName());
        index = def >= 0 && !QPrinterInfo::defaultPrinterName().isEmpty() ? def : int(m_impl->names.size()) - 1;
    }
    const QString name = m_impl->names.at(index);
    const bool pdf = name == PdfPrinterName() && index == m_impl->names.size() - 1;
    std::unique_ptr<QPrinter> printer;
    if (pdf) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) throw EPrinter(QStringLiteral("The printer \"%1\" is not available").arg(name));
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    m_impl->printer = std::move(printer);
    m_impl->index = index;
    m_impl->isPdf = pdf;
    m_impl->paperCode = 0;
    m_impl->copies = 1;
    m_impl->collate = false;
    m_impl->bin = 0;
    m_impl->trays.clear();
    m_impl->details = pdf ? TQueueDetails() : QueueDetails(name);
    for (const QByteArray& slot : m_impl->details.inputSlots)
        if (const int code = DevModeBinCode(slot)) m_impl->trays.append({code, slot});
    m_impl->setPaper(m_impl->pageSize());
}

QString TPrinter::PrinterName()
{
    return Printers().value(PrinterIndex());
}

bool TPrinter::IsPdfPrinter()
{
    PrinterIndex();
    return m_impl->isPdf;
}

void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, TDevMode& devMode)
{
    // Asking for the name also makes sure a printer is selected, which the isPdf test below
    // depends on.
    device = PrinterName();
    if (m_impl->isPdf) {
        driver = PdfPrinterName();
        port = PdfFileName();
    } else {
        driver = m_impl->info().makeAndModel();
        port = QStringLiteral("cups:") + device;
    }
    devMode = DevMode();
}

void TPrinter::SetPrinter(const QString& device, const QString& driver, const QString& port, const TDevMode& devMode)
{
    CheckNotPrinting();
    const int index = Printers().indexOf(device);
    if (index < 0) throw EPrinter(QStringLiteral("There is no printer named \"%1\"").arg(device));
    // Selecting the same printer again would reset its settings, including those the given device
    // mode does not mention.
    if (index != PrinterIndex()) Select(index);
    SetDevMode(devMode);
}

// Describes the current settings, flagging in dmFields only what this printer supports. Callers
// can change a few members and pass the result to SetDevMode.
TDevMode TPrinter::DevMode()
{
    PrinterIndex();
    const Impl& d = *m_impl;
    TDevMode dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
    const QPageLayout layout = d.printer->pageLayout();
    dm.dmOrientation = qint16(DevModeOrientationCode(layout.orientation()));
    const QPageSize size = layout.pageSize();
    const QPageSize applied = DevModePageSize(d.paperCode);
    // Several codes can mean the same sheet, so the one last applied is reported while its paper
    // is still in use: after setting 55 the answer is 55, not the 9 that the table would give for
    // A4.
    dm.dmPaperSize = qint16(applied.isValid() && applied.isEquivalentTo(size) ? d.paperCode : DevModePaperCode(size));
    const QSizeF mm = size.size(QPageSize::Millimeter);
    dm.dmPaperWidth = qint16(tenthsOfMm(mm.width()));
    dm.dmPaperLength = qint16(tenthsOfMm(mm.height()));
    // Width and length are filled in for every printer, but flagged as usable only where custom
    // sizes are accepted.
    if (d.takesCustomSizes()) dm.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm.dmCopies = qint16(d.copies);
    dm.dmCollate = d.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    if (d.hasTrays()) {
        dm.dmFields |= DM_DEFAULTSOURCE;
        // With no tray asked for, the first one is reported, although no tray is then sent to the
        // spooler.
        dm.dmDefaultSource = qint16(d.bin ? d.bin : d.trays.first().first);
    }
    if (d.hasDuplex()) {
        dm.dmFields |= DM_DUPLEX;
        dm.dmDuplex = qint16(DevModeDuplexCode(d.printer->duplex(), layout.orientation()));
    }
    return dm;
}

void TPrinter::SetDevMode(const TDevMode& dm)
{
    CheckNotPrinting();
    // This snapshot shows which of the paper members the caller changed.
    const TDevMode current = DevMode();
    Impl& d = *m_impl;
    // A changed paper code takes precedence over the dimensions. If the code is the current one,
    // changed dimensions count instead: code 9 with the width edited from 2100 to 2000 selects a
    // 200 × 297 mm sheet where custom sizes are accepted.
    if (dm.Has(DM_PAPERSIZE) && dm.dmPaperSize != DMPAPER_USER && dm.dmPaperSize != current.dmPaperSize) {
        const QPageSize size = DevModePageSize(dm.dmPaperSize);
        d.setPaper(size);
        // The printer may have refused the size, so the code is remembered only if its paper is
        // really in use.
        if (size.isValid() && size.isEquivalentTo(d.pageSize())) d.paperCode = dm.dmPaperSize;
    } else if (dm.Has(DM_PAPERWIDTH | DM_PAPERLENGTH) && d.takesCustomSizes() && dm.dmPaperWidth > 0 &&
               dm.dmPaperLength > 0 &&
               ((dm.Has(DM_PAPERSIZE) && dm.dmPaperSize == DMPAPER_USER) || dm.dmPaperWidth != current.dmPaperWidth ||
                dm.dmPaperLength != current.dmPaperLength)) {
        // The remembered code may stay behind here; DevMode ignores it once its paper differs from
        // the one in use.
        d.setPaper(DevModeCustomPageSize(dm.dmPaperWidth, dm.dmPaperLength));
    }
    if (dm.Has(DM_ORIENTATION) && (dm.dmOrientation == DMORIENT_PORTRAIT || dm.dmOrientation == DMORIENT_LANDSCAPE)) {
        d.printer->setPageOrientation(DevModeOrientation(dm.dmOrientation));
    }
    if (dm.Has(DM_COPIES) && dm.dmCopies >= 1) d.copies = dm.dmCopies;
    if (dm.Has(DM_COLLATE)) d.collate = dm.dmCollate == DMCOLLATE_TRUE;
    // A tray the queue does not have is ignored and the earlier choice stays.
    if (dm.Has(DM_DEFAULTSOURCE))
        for (const auto& tray : d.trays)
            if (tray.first == dm.dmDefaultSource) d.bin = tray.first;
    bool ok = false;
    if (dm.Has(DM_DUPLEX) && d.hasDuplex()) {
        const QPrinter::DuplexMode mode = DevModeDuplex(dm.dmDuplex, &ok);
        // A mode must be both a known code and supported by the queue; otherwise the present one
        // is kept.
        if (ok && d.info().supportedDuplexModes().contains(mode)) d.printer->setDuplex(mode);
    }
}

int TPrinter::GetDeviceCaps(int index)
{
    PrinterIndex();
    const QPrinter& p = *m_impl->printer;
    const int res = p.resolution();
    const QPageLayout layout = p.pageLayout();
    const QRect full = layout.fullRectPixels(res);
    // Margins are in points, 72 to the inch. At 600 dots per inch a margin of 18 points is 150
    // pixels; a sheet 5100 pixels wide with that margin on both sides has an offset of 150 and a
    // printable width of 4800.
    const QMarginsF m = m_impl->pageMargins() * (res / 72.0);
    const QRect paint = full.adjusted(int(std::lround(m.left())), int(std::lround(m.top())),
                                      -int(std::lround(m.right())), -int(std::lround(m.bottom())));
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return res;
    case PHYSICALWIDTH: return full.width();
    case PHYSICALHEIGHT: return full.height();
    case PHYSICALOFFSETX: return paint.left();
    case PHYSICALOFFSETY: return paint.top();
    case HORZRES: return paint.width();
    case VERTRES: return paint.height();
    default: throw EPrinter(QStringLiteral("Unknown device value %1").arg(index));
    }
}

void TPrinter::SetTitle(const QString& title)
{
    CheckNotPrinting();
    m_title = title;
}

int TPrinter::Copies()
{
    PrinterIndex();
    return m_impl->copies;
}

void TPrinter::SetCopies(int copies)
{
    CheckNotPrinting();
    if (copies < 1) throw EPrinter(QStringLiteral("The number of copies must be at least 1"));
    // The printer must be selected before the number is stored, because a first selection sets the
    // copies back to 1.
    PrinterIndex();
    m_impl->copies = copies;
}

TPrinterOrientation TPrinter::Orientation()
{
    return DevMode().dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    CheckNotPrinting();
    // Before the first selection there is no QPrinter to turn.
    PrinterIndex();
    m_impl->printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TPrinter::Printing() const
{
    return m_impl->painter != nullptr;
}

void TPrinter::CheckNotPrinting() const
{
    if (Printing()) throw EPrinter(QStringLiteral("Printing in progress"));
}

void TPrinter::CheckPrinting() const
{
    if (!Printing()) throw EPrinter(QStringLiteral("Printer is not currently printing"));
}

namespace {
// The process's file mode mask, read without changing it: umask() reads it only by setting it,
// and files other threads made in that moment would be open to everyone.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return mode_t(mask & 0777);
            }
        }
    }
    return 022;   // the usual one, where the system does not tell
}
}   // namespace

void TPrinter::BeginDoc()
{
    CheckNotPrinting();
    PrinterIndex();
    Impl& d = *m_impl;
    // The file printer writes next to its target and renames at the end, so that a failed or
    // aborted document leaves an earlier file of that name as it was.
    // A device or FIFO as the file (/dev/null) is written into at the end, never replaced.
    const QString target = d.isPdf ? followLinks(QFileInfo(PdfFileName()).absoluteFilePath()) : QString();
    const QFileInfo targetInfo(target);
    d.targetIsDevice = d.isPdf && targetInfo.exists() && !targetInfo.isFile() && !targetInfo.isDir();
    QTemporaryFile work(d.isPdf && !d.targetIsDevice ? targetInfo.absolutePath() + QStringLiteral("/.bxr-print-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/bxr-job-XXXXXX"));
    work.setAutoRemove(false);
    if (!work.open())
        throw EPrinter(QStringLiteral("Cannot create the file \"%1\"").arg(d.isPdf ? target : work.fileTemplate()));
    d.workFile = work.fileName();
    d.pendingSlot = RegisterPendingFile(d.workFile);
    d.targetFile = target;
    work.close();
    if (d.isPdf && !d.targetIsDevice) {
        // The finished file gets what an export gives its file: the old file's permissions, or
        // the usual ones for a new file (the temporary file is its owner's alone).
        struct stat st;
        const mode_t mode = ::stat(QFile::encodeName(target).constData(), &st) == 0 ? st.st_mode & 07777
                                                                                   : 0666 & ~currentUmask();
        ::chmod(QFile::encodeName(d.workFile).constData(), mode);
    }
    d.printer->setDocName(m_title);
    d.printer->setCopyCount(1);   // copies are the spooler's
    d.printer->setOutputFileName(d.workFile);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(d.printer.get())) {
        d.discardWork();
        throw EPrinter(QStringLiteral("The printer \"%1\" cannot start a document").arg(d.names.value(d.index)));
    }
    painter->translate(GetDeviceCaps(PHYSICALOFFSETX), GetDeviceCaps(PHYSICALOFFSETY));
    d.painter = std::move(painter);
    d.canvas = std::make_unique<TPainterCanvas>(d.painter.get());
    m_aborted = false;
    m_pageNumber = 1;
}

void TPrinter::NewPage()
{
    CheckPrinting();
    if (!m_impl->printer->newPage()) throw EPrinter(QStringLiteral("The printer cannot start a new page"));
    ++m_pageNumber;
}

// Closes the painting and completes the work file. The canvas goes first because it draws through
// the painter, and the painter is released before the check, so that even a failed document leaves
// the printer ready for another.
void TPrinter::FinishDoc()
{
    m_impl->canvas.reset();
    const bool written = m_impl->painter->end();
    m_impl->painter.reset();
    if (!written) {
        m_impl->discardWork();
        throw EPrinter(QStringLiteral("The document could not be written"));
    }
}

void TPrinter::EndDoc()
{
    CheckPrinting();
    FinishDoc();
    Impl& d = *m_impl;
    if (d.isPdf) {
        const QByteArray from = QFile::encodeName(d.workFile), to = QFile::encodeName(d.targetFile);
        if (d.targetIsDevice) {
            QFile in(d.workFile), out(d.targetFile);
            bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
            while (ok && !in.atEnd()) {
                const QByteArray chunk = in.read(1 << 20);
                ok = out.write(chunk) == chunk.size();
            }
            ok = ok && out.flush();
            const QString target = d.targetFile, why = out.errorString();
            if (!ok) {
                d.discardWork();
                throw EPrinter(QStringLiteral("Cannot write the file \"%1\": %2").arg(target, why));
            }
            m_lastOutputFile = target;
            d.discardWork();
            return;
        }
        if (std::rename(from.constData(), to.constData()) != 0) {
            const QString target = d.targetFile;
            d.discardWork();
            throw EPrinter(QStringLiteral("Cannot write the file \"%1\"").arg(target));
        }
        m_lastOutputFile = d.targetFile;
        d.workFile.clear();
        d.discardWork();
        return;
    }
    try {
        m_lastJobId = SpoolFile(d.names.value(d.index), d.workFile, m_title, d.spoolOptions());
    } catch (...) {
        d.discardWork();
        throw;
    }
    d.discardWork();
}

void TPrinter::Abort()
{
    CheckPrinting();
    // The printer is told to abort while the painter is still active. No output reaches the target
    // or the spooler, and the last output file and job id keep their values.
    m_impl->printer->abort();
    m_impl->canvas.reset();
    m_impl->painter->end();
    m_impl->painter.reset();
    m_impl->discardWork();
    m_aborted = true;
}

TCanvas* TPrinter::Canvas()
{
    CheckPrinting();
    // The canvas belongs to the printer and ends with EndDoc or Abort, so callers must not keep
    // the pointer beyond the document.
    return m_impl->canvas.get();
}

TPrinter* Printer()
{
    // The GUI thread's is the one the print dialog sets up; a report preparing in another
    // thread lays out and prints on a printer of that thread's own.
    static TPrinter printer;
    if (IsGuiThread()) return &printer;
    thread_local TPrinter own;
    return &own;
}

}   // namespace Bxr

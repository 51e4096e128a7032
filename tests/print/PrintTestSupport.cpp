/*
 * Supplies what the print tests share: a report that produces a chosen page layout, a progress
 * presentation that writes its calls to a log, and readers that turn metafile records into
 * comparable values. The recorder's factory hands out views that append to the recorder's own log,
 * so those views must be gone before the recorder is. The metafile readers start from one
 * flattened record list, from which counts and line segments are derived.
 */
#include "PrintTestSupport.h"

#include "platform/printer/Printer.h"

using namespace Bxr;

// No spooler in tests: only the built-in file printer exists. Must be set before the printer
// list is first read.
static const bool noSpooler = [] {
    qputenv("CUPS_SERVER", "/nonexistent/bxr-print-test.sock");
    return true;
}();

void UseFilePrinter()
{
    Q_UNUSED(noSpooler);
    // An absent name makes indexOf return -1, which is passed on as the index.
    Printer()->SetPrinterIndex(int(Printer()->Printers().indexOf(TPrinter::PdfPrinterName())));
}

void TTestReport::PrepareReport()
{
    TBxPrintComponent::PrepareReport();
    BeginDoc();
    for (int bar = 0; bar < PagesPerBar.size(); ++bar) {
        for (int page = 0; page < PagesPerBar[bar]; ++page) {
            // With {2, 1} the arguments are false, false, true. A bar with 0 pages makes no call
            // at all.
            NewPage(bar > 0 && page == 0);
            if (AfterPage) {
                AfterPage(this);
            }
        }
    }
    EndDoc();
}

void TRecordingProgress::Open(int LanguageShift, const QString& Caption, const QString& Text,
                              const QString& CancelCaption, int Min, int Max, int Position)
{
    // Throws before logging, so a failed open leaves no "open" line.
    if (m_failOpen) {
        throw std::runtime_error("no window");
    }
    *m_log << QStringLiteral("open %1|%2|%3|%4|%5|%6|%7")
                  .arg(LanguageShift)
                  .arg(Caption, Text, CancelCaption)
                  .arg(Min)
                  .arg(Max)
                  .arg(Position);
}

void TRecordingProgress::Update(const QString& Text, int Position)
{
    *m_log << QStringLiteral("update %1|%2").arg(Text).arg(Position);
}

void TRecordingProgress::Close()
{
    *m_log << QStringLiteral("close");
}
void TRecordingProgress::ShowError(const QString& Message)
{
    *m_log << QStringLiteral("error ") + Message;
}

TProgressRecorder::TProgressRecorder(bool failOpen)
{
    m_previous =
        SetProgressViewFactory([this, failOpen] { return std::make_unique<TRecordingProgress>(&Log, failOpen); });
}

TProgressRecorder::~TProgressRecorder()
{
    // Closing the dialog still appends to Log, so it has to happen while Log exists.
    DestroyProgressDlg();
    SetProgressViewFactory(m_previous);
}

QList<TRec> Records(const TMetafile& metafile)
{
    QList<TRec> out;
    metafile.EnumerateRecords([&out](const TMetafileRecord& r, const TMetafileHandleTable&) {
        // A brush colour of -1 marks a record that is not a brush.
        TRec rec{r.Type(), {}, {}, -1};
        if (r.Type() == EMR_MOVETOEX || r.Type() == EMR_LINETO) {
            // Offset 8 skips the 32-bit type and size that start a metafile record.
            rec.Point = r.PointAt(8);
        } else if (r.Type() == EMR_RECTANGLE) {
            rec.Box = r.RectAt(8);
        } else if (r.Type() == EMR_CREATEBRUSHINDIRECT) {
            rec.BrushColor = int(r.U32(16));
        }
        out << rec;
        return true;
    });
    return out;
}

int CountRecords(const TMetafile& metafile, quint32 type)
{
    int n = 0;
    for (const TRec& r : Records(metafile)) {
        n += r.Type == type ? 1 : 0;
    }
    return n;
}

QStringList Segments(const TMetafile& metafile)
{
    QStringList out;
    QPoint from;
    for (const TRec& r : Records(metafile)) {
        if (r.Type == EMR_MOVETOEX) {
            // A line also moves the current point: a move to 0,0 and lines to 10,0 and 10,5 give
            // "0,0-10,0" and "10,0-10,5".
            from = r.Point;
        } else if (r.Type == EMR_LINETO) {
            out << QStringLiteral("%1,%2-%3,%4").arg(from.x()).arg(from.y()).arg(r.Point.x()).arg(r.Point.y());
            from = r.Point;
        }
    }
    return out;
}

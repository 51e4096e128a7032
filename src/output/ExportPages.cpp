#include "output/ExportFilters.h"

#include "output/ExportJobs.h"
#include "output/OutputFile.h"
#include "platform/graphics/EmfPlayer.h"
#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"
#include "print/PrinterSettings.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Bxr {

TBxrExportPages::TBxrExportPages(QObject* parent) : TBxrExport(parent) {}

TBxrExportPages::~TBxrExportPages()
{
    m_canvas.reset();
}

void TBxrExportPages::StartExport() {}

void TBxrExportPages::EndExport()
{
    FinishPage();
    m_pages.clear();
    m_collected.clear();
}

void TBxrExportPages::FinishPage()
{
    m_canvas.reset();
}

void TBxrExportPages::NewPage(int Page, int Bar)
{
    FinishPage();
    TCollectedPage* page = &m_collected.emplace_back();
    page->Page = Page;
    page->Bar = Bar;
    const TPageInfo* info = Component ? Component->FindPage(Page, Bar) : nullptr;
    page->Size = info ? QSize(info->Width, info->Height) : QSize(Width, Height);
    m_pages.append(page);
    if (info) {
        // Read from the store when painted: no second copy of the document.
        page->Source = info;
        return;
    }
    page->Metafile = std::make_unique<TMetafile>();
    page->Metafile->SetWidth(page->Size.width());
    page->Metafile->SetHeight(page->Size.height());
    m_canvas = std::make_unique<TMetafileCanvas>(page->Metafile.get());
}

void TBxrExportPages::PlayPage(const TCollectedPage& Page, QPainter& Painter, const QRectF& Target)
{
    if (Page.Metafile) {
        Page.Metafile->Play(Painter, Target);
    } else if (Page.Source) {
        // Fetched anew at each painting and dropped afterwards; a page with no bytes leaves the
        // target untouched.
        const QByteArray emf = Page.Source->EmfBytes();
        if (!emf.isEmpty()) {
            PlayEmf(emf, Painter, Target);
        }
    }
}

void TBxrExportPages::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int)
{
    if (m_canvas) {
        m_canvas->PlayRecord(Record, Handles, 0, 0);
    }
}

void TBxrExportPages::SaveToFile(const QString& FileName)
{
    TBxrExport::SaveToFile(FileName);
    FinishPage();
    const QList<TCollectedPage*> pages = std::exchange(m_pages, {});
    const std::deque<TCollectedPage> owned = std::exchange(m_collected, {});
    WritePages(FileName, pages);
}

// ---- page files -------------------------------------------------------------------------------

// One page a file: the given name for a one-page-per-file export, else the page's own name.
static QString PageFile(const TBxrExport& Filter, const QString& FileName, const TBxrExportPages::TCollectedPage& P)
{
    return Filter.SeparateFiles ? FileName : ExportPageFileName(FileName, P.Page, P.Bar);
}

namespace {

// libpng's complaints arrive as Qt warnings ("libpng error: Write Error"). While a page is
// encoded on a thread, they are kept for that page's one error line instead of standing as
// lines of their own.
thread_local QStringList* imageMessages = nullptr;
QtMessageHandler nextHandler = nullptr;

void keepImageMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (imageMessages && type != QtFatalMsg) {
        imageMessages->append(message.trimmed());
        return;
    }
    if (nextHandler) {
        nextHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

class ImageMessages {
public:
    ImageMessages()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { nextHandler = qInstallMessageHandler(keepImageMessages); });
        imageMessages = &m_lines;
    }
    ~ImageMessages() { imageMessages = nullptr; }
    QString Text() const { return m_lines.join(QStringLiteral("; ")); }

private:
    QStringList m_lines;
};

}   // namespace

// Each page painted at once holds its pixels (or its markup) until it is written: as many threads
// paint as fit in this much memory, whatever Jobs asks, so that the export's memory does not grow
// with the machine's cores (1,000,000 rows, 18,790 A4 pages: at most 100 MB in all).
static constexpr qint64 kPagesInFlightBytes = qint64(40) << 20;

static int PaintThreads(int Jobs, qint64 BytesPerPage)
{
    return int(std::clamp<qint64>(kPagesInFlightBytes / std::max<qint64>(1, BytesPerPage), 1, ExportThreadCount(Jobs)));
}

TBxrExportToPNG::TBxrExportToPNG(QObject* parent) : TBxrExportPages(parent) {}

void TBxrExportToPNG::SetResolution(int v)
{
    // Checked before the assignment, so a refused value leaves the old resolution in force.
    if (v < 1 || v > 2400) {
        throw std::invalid_argument(
            QStringLiteral("PNG resolution %1 dpi is out of range (1..2400)").arg(v).toStdString());
    }
    m_resolution = v;
}

void TBxrExportToPNG::WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages)
{
    const double scale = double(m_resolution) / TBxrPrinter::GetScreenPPI();
    qint64 largest = 0;
    for (const TCollectedPage* p : Pages) {
        largest = std::max(largest, qint64(p->Size.width() * scale) * qint64(p->Size.height() * scale) * 4);
    }
    // Each page to its own file: the pages are painted and encoded side by side.
    RunParallel(int(Pages.size()), PaintThreads(Jobs, largest), [&](int index) {
        const TCollectedPage* p = Pages[index];
        const QSize size(std::max(1, int(std::lround(p->Size.width() * scale))),
                         std::max(1, int(std::lround(p->Size.height() * scale))));
        // Refuse pages over 2 GiB of pixels before asking for the memory.
        const bool tooLarge = qint64(size.width()) * size.height() * 4 > (qint64(1) << 31);
        QImage image = tooLarge ? QImage() : QImage(size, QImage::Format_RGB32);
        if (image.isNull()) {
            throw EInOutError(
                QStringLiteral("Cannot write \"%1\": a page of %2 x %3 pixels is too large; choose a lower resolution")
                    .arg(PageFile(*this, FileName, *p))
                    .arg(size.width())
                    .arg(size.height()));
        }
        image.fill(Qt::white);
        const int dpm = int(std::lround(m_resolution / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            PlayPage(*p, painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        TOutputFile file(PageFile(*this, FileName, *p));
        ImageMessages said;
        if (!image.save(file.Device(), "PNG")) {
            QString cause = file.Device()->errorString();
            if (cause.isEmpty() || cause == QLatin1String("Unknown error")) {
                cause = said.Text().isEmpty() ? QStringLiteral("the page could not be encoded") : said.Text();
            }
            throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(file.FileName(), cause));
        }
        file.Commit();
    });
}

TBxrExportToSVG::TBxrExportToSVG(QObject* parent) : TBxrExportPages(parent) {}

namespace {
// XML 1.0 allows no control characters other than tab, line feed and carriage return.
QString XmlText(const QString& s)
{
    QString out;
    for (QChar c : s) {
        // Of the three only the tab is kept, so line breaks vanish and the value stays on one
        // line.
        if (c >= QLatin1Char(' ') || c == QLatin1Char('\t')) {
            out += c;
        }
    }
    return out.toHtmlEscaped();
}

// The generator draws glyph runs as outlines, so the page's texts are added as an invisible
// layer of text elements at their places: the file stays searchable and selectable.
QByteArray TextLayer(const TBxrExportPages::TCollectedPage& P)
{
    TMetafile stored;
    // Filled only for a page that is read from the store; a recorded page is used directly.
    if (!P.Metafile && P.Source) {
        stored.SetStoredData(P.Source->EmfBytes());
    }
    const TMetafile& page = P.Metafile ? *P.Metafile : stored;
    QString layer = QStringLiteral("<g id=\"text\" fill-opacity=\"0\" stroke=\"none\">\n");
    page.EnumerateRecords([&layer](const TMetafileRecord& r, const TMetafileHandleTable& handles) {
        if (!r.IsText()) {
            return true;
        }
        try {
            const TMetafileText t = r.Text();
            const TMetafileFont f = handles.CurrentFont();
            // In 64 bits: a damaged record can carry any font height.
            const qint64 size = std::max<qint64>(1, std::abs(qint64(f.Height)));
            // The y of an SVG text is its baseline, taken as 0.8 of the size below the top: top
            // 100 and size 20 give 116.
            layer +=
                QStringLiteral(
                    "<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\" xml:space=\"preserve\">%5</text>\n")
                    .arg(t.Bounds.Left)
                    .arg(qint64(t.Bounds.Top) + std::llround(double(size) * 0.8))
                    .arg(XmlText(f.FaceName))
                    .arg(size)
                    .arg(XmlText(t.Text));
        } catch (const std::exception&) {
            // a damaged text record adds nothing
        }
        return true;
    });
    return (layer + QStringLiteral("</g>\n")).toUtf8();
}
}   // namespace

void TBxrExportToSVG::WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages)
{
    // A page of text runs to a few megabytes of markup (the glyphs are outlines), which the
    // generator holds as UTF-16 before it writes it out as UTF-8, and each thread's heap keeps
    // its largest page's worth (measured: about 17 MB a thread for an A4 page of a table).
    constexpr qint64 pageMarkup = qint64(17) << 20;
    RunParallel(int(Pages.size()), PaintThreads(Jobs, pageMarkup), [&](int index) {
        const TCollectedPage* p = Pages[index];
        QByteArray data;
        QBuffer buffer(&data);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(p->Size);
        svg.setViewBox(QRect(QPoint(0, 0), p->Size));
        svg.setResolution(TBxrPrinter::GetScreenPPI());
        if (Component) {
            // The generator writes these as they are: escaped here, they cannot break the XML.
            svg.setTitle(XmlText(Component->BxProperty()->Title()));
            svg.setDescription(XmlText(Component->BxProperty()->Subject()));
        }
        {
            QPainter painter;
            if (!painter.begin(&svg)) {
                throw EInOutError(QStringLiteral("Cannot start the SVG page"));
            }
            PlayPage(*p, painter, QRectF(QPointF(0, 0), QSizeF(p->Size)));
        }
        const int end = data.lastIndexOf("</svg>");
        if (end < 0) {
            throw EInOutError(QStringLiteral("Cannot write \"%1\": the SVG page is incomplete").arg(FileName));
        }
        TOutputFile file(PageFile(*this, FileName, *p));
        file.Write(QByteArray::fromRawData(data.constData(), end));
        file.Write(TextLayer(*p));
        file.Write(QByteArray::fromRawData(data.constData() + end, data.size() - end));
        file.Commit();
    });
}

}   // namespace Bxr

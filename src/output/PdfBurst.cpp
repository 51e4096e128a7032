/*
 * Paints many print documents one after another into a single temporary PDF, then cuts that PDF
 * into one output file per document. AddDocument plays a component's pages through one painter
 * shared by all documents and records which page range belongs to which file name; Finish closes
 * the shared PDF and writes the files in the order they were added. A direct split supplies each
 * document's bytes, with libqpdf as the fallback when the split refuses. Output goes through
 * TOutputFile, so a current TOutputFileSet collects the results; finishing options add a staged
 * copy in between.
 */
#include "output/PdfBurst.h"

#include "output/ExportFilters.h"
#include "output/OutputFile.h"
#include "output/PdfFinish.h"
#include "output/PdfJoin.h"
#include "output/PdfSplit.h"
#include "platform/core/PendingFiles.h"
#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"
#include "print/PrinterSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

namespace Bxr {

namespace {
struct TBurstEntry {
    QString FileName;
    int FirstPage = 0;   // in the shared file, 0-based
    int PageCount = 0;
    TPdfDocumentInfo Info;
};

[[noreturn]] void fail(const QString& Text)
{
    throw EInOutError(Text);
}

// Converts pixels to points at 72 per inch: 816 x 1056 pixels at 96 Ppi give 612 x 792 points.
// ExactMatch keeps Qt from snapping the size to a nearby standard format.
QPageSize PageSizeOf(const QSize& Pixels, int Ppi)
{
    return QPageSize(QSizeF(Pixels.width() * 72.0 / Ppi, Pixels.height() * 72.0 / Ppi), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

// The finishing options as the PDF filter reads them from its published properties.
TPdfFinishOptions FinishOptionsOf(const QVariantMap& Properties)
{
    TBxrExportToPDF filter;
    for (auto it = Properties.cbegin(); it != Properties.cend(); ++it) {
        const QByteArray name = it.key().toLatin1();
        // The name is checked first because setProperty does not raise for an unknown one: Qt
        // would store it as a dynamic property and the setting would be lost silently.
        if (filter.metaObject()->indexOfProperty(name.constData()) < 0) {
            throw EBxPrintError(QStringLiteral("The %1 export has no setting %2")
                                    .arg(ClassicName(&TBxrExportToPDF::staticMetaObject), it.key()));
        }
        try {
            filter.setProperty(name.constData(), it.value());
        } catch (const std::exception& e) {
            throw EBxPrintError(QStringLiteral("%1: %2").arg(it.key(), QString::fromStdString(e.what())));
        }
    }
    TPdfFinishOptions o = filter.FinishOptions();
    if (o.Any()) {
        o.Validate();
    }
    return o;
}

std::string local(const QString& s)
{
    return s.toLocal8Bit().toStdString();
}
}   // namespace

struct TPdfBurst::Data {
    TPdfFinishOptions Finish;
    int Ppi = TBxrPrinter::GetScreenPPI();
    std::unique_ptr<QTemporaryFile> Shared;
    int Slot = -1;   // of the shared file among the pending files
    std::unique_ptr<QPdfWriter> Writer;
    QPainter Painter;
    // Doubles as the first page of the next document and as the total that Finish compares with
    // the pages read back.
    int Pages = 0;   // painted so far
    std::vector<TBurstEntry> Docs;
    bool Digest = true;

    // Tears down in order of dependence: the painter draws on the writer, and the writer writes to
    // the shared file. The slot is given up last, after the file object is gone.
    ~Data()
    {
        if (Painter.isActive()) {
            Painter.end();
        }
        Writer.reset();
        Shared.reset();
        if (Slot >= 0) {
            UnregisterPendingFile(Slot);
        }
    }

    // Called for the first page only. The page size has to be set before the painter begins, since
    // begin opens page one; AddDocument therefore calls newPage just for the pages after it.
    void Start(const QSize& FirstPage, const QString& FileName)
    {
        Shared =
            std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("bxr-burst.XXXXXX.pdf")));
        {
            const TMakingPendingFile making;
            if (!Shared->open()) {
                fail(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, Shared->errorString()));
            }
            Slot = RegisterPendingFile(Shared->fileName());
        }
        Writer = std::make_unique<QPdfWriter>(Shared.get());
        // With the resolution equal to Ppi and no margins, one painter unit is one pixel of the
        // component's page and the origin is the sheet's corner.
        Writer->setResolution(Ppi);
        Writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        Writer->setCreator(QStringLiteral("Bxr"));
        Writer->setPageSize(PageSizeOf(FirstPage, Ppi));
        if (!Painter.begin(Writer.get())) {
            fail(QStringLiteral("Cannot start the PDF document \"%1\"").arg(FileName));
        }
    }

    // One document's pages of the shared file as libqpdf copies them: for a shared file that the
    // direct split does not read.
    QByteArray CopyThroughQpdf(const std::string& Version, const std::vector<QPDFPageObjectHelper>& All,
                               const TBurstEntry& Doc)
    {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.emptyPDF();
        QPDFPageDocumentHelper pages(pdf);
        // Page numbers are 0-based in the shared file: FirstPage 3 with PageCount 2 copies pages 3
        // and 4. The false appends each page at the end, keeping their order.
        for (int p = Doc.FirstPage; p < Doc.FirstPage + Doc.PageCount; ++p) {
            pages.addPage(All[size_t(p)], false);
        }
        const QByteArray info = PdfInfoDictionary(Doc.Info);
        pdf.getTrailer().replaceKey(
            "/Info", pdf.makeIndirectObject(QPDFObjectHandle::parse(std::string(info.constData(), size_t(info.size())))));
        QPDFObjectHandle xmp = pdf.newStream(std::string(Doc.Info.Xmp.constData(), size_t(Doc.Info.Xmp.size())));
        xmp.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        xmp.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        pdf.getRoot().replaceKey("/Metadata", xmp);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // The streams as the PDF writer made them (compressed): decoding and compressing them
        // again would cost more than all the rest of the split.
        writer.setDecodeLevel(qpdf_dl_none);
        // The metadata stream added above stays uncompressed for the same reason.
        writer.setCompressStreams(false);
        writer.setMinimumPDFVersion(Version);   // the writer's own, not that of an empty document
        writer.write();
        const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
        // Copies the bytes, as the buffer is released on return.
        return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()), qsizetype(bytes->getSize()));
    }

    // libqpdf's view of the shared file, read when first needed.
    struct TQpdfSource {
        QPDF Pdf;
        std::vector<QPDFPageObjectHelper> Pages;
        std::string Version;
    };
    std::unique_ptr<TQpdfSource> Qpdf;

    // Does its work once; later calls return at once. Qpdf is set only after the file has been
    // read and its page count agrees, so a failed attempt leaves nothing half read behind. Needs
    // at least one entry in Docs, whose first name stands in for the shared file in messages.
    void ReadThroughQpdf()
    {
        if (Qpdf) {
            return;
        }
        auto source = std::make_unique<TQpdfSource>();
        try {
            source->Pdf.setSuppressWarnings(true);
            source->Pdf.processFile(local(Shared->fileName()).c_str());
            source->Pages = QPDFPageDocumentHelper(source->Pdf).getAllPages();
            source->Version = source->Pdf.getPDFVersion();
        } catch (const std::exception& e) {
            fail(QStringLiteral("Cannot read the PDF written for \"%1\": %2")
                     .arg(Docs.front().FileName, QString::fromUtf8(e.what())));
        }
        if (source->Pages.size() != size_t(Pages)) {
            fail(QStringLiteral("Cannot split the PDF written for \"%1\": %2 pages painted, %3 read")
                     .arg(Docs.front().FileName)
                     .arg(Pages)
                     .arg(source->Pages.size()));
        }
        Qpdf = std::move(source);
    }
};

TPdfBurst::TPdfBurst(const QVariantMap& Properties) : d(std::make_unique<Data>())
{
    d->Finish = FinishOptionsOf(Properties);
}

TPdfBurst::~TPdfBurst() = default;

void TPdfBurst::SetDigest(bool On)
{
    d->Digest = On;
}

int TPdfBurst::Count() const
{
    return int(d->Docs.size());
}

// Pages holds 1-based numbers and acts as a set: numbers out of range are ignored, repeats count
// once, and the component's own order wins. For a component of 4 pages, {3, 1, 1, 9} paints pages
// 1 and 3.
void TPdfBurst::AddDocument(TBxPrintBaseComponent* Component, const QList<int>& Pages, const QString& FileName)
{
    const int numPages = Component->GetNumPages();
    const int numBars = Component->GetNumBars();
    std::vector<bool> chosen(size_t(qMax(0, numPages)), false);
    for (int n : Pages) {
        if (n >= 1 && n <= numPages) {
            chosen[size_t(n) - 1] = true;
        }
    }
    TBurstEntry doc;
    doc.FileName = FileName;
    doc.FirstPage = d->Pages;
    for (int p = 0; p < numPages; ++p) {
        if (!chosen[size_t(p)]) {
            continue;
        }
        // Each bar of a chosen page that FindPage knows becomes a PDF page of its own, so
        // PageCount can exceed the number of chosen pages.
        for (int b = 0; b < numBars; ++b) {
            const TPageInfo* info = Component->FindPage(p, b);
            if (!info) {
                continue;
            }
            const QSize size(info->Width, info->Height);
            if (!d->Writer) {
                d->Start(size, FileName);
            } else {
                // The size applies to the page that newPage opens next, so it must be set first;
                // documents and pages of different sizes can thus share one writer.
                d->Writer->setPageSize(PageSizeOf(size, d->Ppi));
                d->Writer->newPage();
            }
            TBxrExportPages::TCollectedPage page;
            page.Page = p;
            page.Bar = b;
            page.Size = size;
            page.Source = info;
            TBxrExportPages::PlayPage(page, d->Painter, QRectF(QPointF(0, 0), QSizeF(size)));
            ++d->Pages;
            ++doc.PageCount;
        }
    }
    // Nothing was painted in this case, so the ranges of the documents added earlier still hold.
    if (doc.PageCount == 0) {
        fail(QStringLiteral("Cannot write \"%1\": a PDF needs at least one page").arg(FileName));
    }
    TBxProperty none;
    doc.Info = PdfDocumentInfoOf(Component->BxProperty() ? Component->BxProperty() : &none);
    d->Docs.push_back(std::move(doc));
}

QList<TPdfBurstFile> TPdfBurst::Finish()
{
    QList<TPdfBurstFile> written;
    if (d->Docs.empty()) {
        return written;
    }
    // Ending the painter and destroying the writer completes the PDF; the flush then brings it to
    // disk, because both readers open the file by name.
    d->Painter.end();
    d->Writer.reset();
    if (!d->Shared->flush()) {
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(d->Docs.front().FileName, d->Shared->errorString()));
    }
    // The documents are copied out of the shared file directly; libqpdf takes over should the
    // writer's file hold what the direct split does not read.
    std::unique_ptr<TPdfSplit> split;
    try {
        split = std::make_unique<TPdfSplit>(d->Shared->fileName());
    } catch (const EInOutError&) {
        d->ReadThroughQpdf();
    }
    // A differing count would shift the recorded ranges and put pages into the wrong customer's
    // file, so nothing is written.
    if (split && split->PageCount() != d->Pages) {
        fail(QStringLiteral("Cannot split the PDF written for \"%1\": %2 pages painted, %3 read")
                 .arg(d->Docs.front().FileName)
                 .arg(d->Pages)
                 .arg(split->PageCount()));
    }
    // The fallback is chosen per document: one that the direct split refuses goes through libqpdf,
    // while the next one tries the split again.
    auto bytesOf = [&](const TBurstEntry& Doc) {
        if (split) {
            try {
                return split->Document(Doc.FirstPage, Doc.PageCount, Doc.Info);
            } catch (const EInOutError&) {
                // a page that reaches into another document: libqpdf copies what it reaches
            }
        }
        d->ReadThroughQpdf();
        return d->CopyThroughQpdf(d->Qpdf->Version, d->Qpdf->Pages, Doc);
    };
    // Documents committed before a failing one stay in place, or wait in the current
    // TOutputFileSet if there is one.
    for (const TBurstEntry& doc : d->Docs) {
        try {
            if (!d->Finish.Any()) {
                const QByteArray data = bytesOf(doc);
                TOutputFile file(doc.FileName);
                file.Write(data);
                file.Commit();
                TPdfBurstFile one;
                one.Bytes = data.size();
                if (d->Digest) {
                    // Hashes the same bytes that were written, without reading the file back.
                    one.Sha256 = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
                }
                written.append(one);
                continue;
            }
            // Finishing rewrites a whole document: it is staged outside the target's folder first.
            QTemporaryDir stageDir(QDir(QDir::tempPath()).filePath(QStringLiteral("bxr-pdf.XXXXXX")));
            if (!stageDir.isValid()) {
                fail(QStringLiteral("Cannot write file \"%1\": %2").arg(doc.FileName, stageDir.errorString()));
            }
            const QString stage = stageDir.filePath(QStringLiteral("document.pdf"));
            {
                // The staged file must exist under its name as soon as it is committed, because
                // FinishPdf reads it next. With a set current, Commit would only queue the rename,
                // so the set is put aside here and restored on both the normal and the failing
                // path.
                TOutputFileSet* outer = TOutputFileSet::SetCurrent(nullptr);
                try {
                    TOutputFile staged(stage);
                    staged.Write(bytesOf(doc));
                    staged.Commit();
                } catch (...) {
                    TOutputFileSet::SetCurrent(outer);
                    throw;
                }
                TOutputFileSet::SetCurrent(outer);
            }
            // Created after the outer set is back, so the finished file joins it.
            TOutputFile file(doc.FileName);
            FinishPdf(stage, d->Finish, file);
            file.Commit();
            // The digest stays empty here whatever SetDigest chose, and the size is counted by the
            // output file itself.
            written.append(TPdfBurstFile{file.Written(), QByteArray()});
        } catch (const EInOutError&) {
            // Passed on unchanged, so that the handler below does not wrap its message a second
            // time.
            throw;
        } catch (const std::exception& e) {
            fail(QStringLiteral("Cannot write the PDF \"%1\": %2").arg(doc.FileName, QString::fromUtf8(e.what())));
        }
    }
    d->Docs.clear();
    return written;
}

}   // namespace Bxr

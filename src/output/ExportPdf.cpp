#include "output/ExportFilters.h"

#include "output/ExportJobs.h"
#include "output/OutputFile.h"
#include "output/PdfFinish.h"
#include "output/PdfJoin.h"
#include "platform/core/PendingFiles.h"
#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"
#include "print/PrinterSettings.h"

#include <QDateTime>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>
#include <vector>

namespace Bxr {

TBxrExportToPDF::TBxrExportToPDF(QObject* parent) : TBxrExportPages(parent) {}

namespace {
struct TPdfTrailer {
    // Stays -1 unless all three values were found, which is how InfoUpdate tells an unreadable
    // trailer.
    qint64 StartXref = -1;
    int Size = 0;
    QByteArray Root;
};

TPdfTrailer ReadTrailer(const QByteArray& pdf)
{
    TPdfTrailer t;
    // Searched from the end: an earlier match could be page data or an older section.
    const int at = pdf.lastIndexOf("trailer");
    if (at < 0) {
        return t;
    }
    const QString tail = QString::fromLatin1(pdf.mid(at));
    auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
    auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(tail);
    auto xref = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
    if (size.hasMatch() && root.hasMatch() && xref.hasMatch()) {
        t.Size = size.captured(1).toInt();
        t.Root = root.captured(1).toLatin1();
        t.StartXref = xref.captured(1).toLongLong();
    }
    return t;
}

// The entries of the Info dictionary: every document property; the writer itself sets only
// Title and Creator.
QList<QPair<QByteArray, QString>> InfoEntries(const TBxProperty* Props)
{
    QList<QPair<QByteArray, QString>> entries;
    const QList<QPair<const char*, QString>> all = {
        {"Title", Props->Title()},       {"Author", Props->Author()},        {"Subject", Props->Subject()},
        {"Keywords", Props->Keywords()}, {"Creator", QStringLiteral("Bxr")}, {"Producer", QStringLiteral("Bxr")}};
    for (const auto& e : all) {
        if (!e.second.isEmpty()) {
            entries.append({QByteArray(e.first), e.second});
        }
    }
    return entries;
}

QByteArray CreationDate()
{
    return "D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
}

// An incremental update that gives the document written so far (Size bytes ending in Tail) its
// Info dictionary.
QByteArray InfoUpdate(const QByteArray& Tail, qint64 Size, const TPdfDocumentInfo& Info)
{
    const TPdfTrailer t = ReadTrailer(Tail);
    if (t.StartXref < 0 || t.Size < 1) {
        throw EInOutError(QStringLiteral("Cannot add the document properties: the PDF trailer is unreadable"));
    }
    QByteArray pdf;
    if (!Tail.endsWith('\n')) {
        pdf += '\n';
    }
    const int obj = t.Size;
    const qint64 objAt = Size + pdf.size();
    pdf += QByteArray::number(obj) + " 0 obj\n" + PdfInfoDictionary(Info) + "\nendobj\n";
    const qint64 xrefAt = Size + pdf.size();
    pdf += "xref\n" + QByteArray::number(obj) + " 1\n" + QByteArray::number(objAt).rightJustified(10, '0') +
        " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(obj + 1) + "\n/Root " + t.Root + "\n/Info " +
        QByteArray::number(obj) + " 0 R\n/Prev " + QByteArray::number(t.StartXref) + "\n>>\nstartxref\n" +
        QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

// The same properties as an XMP packet, for readers that prefer the metadata stream.
QByteArray Xmp(const TBxProperty* Props)
{
    auto esc = [](const QString& v) { return v.toHtmlEscaped().toUtf8(); };
    auto alt = [&esc](const char* tag, const QString& v) -> QByteArray {
        return v.isEmpty() ? QByteArray()
                           : QByteArray("<") + tag + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(v) +
                "</rdf:li></rdf:Alt></" + tag + ">\n";
    };
    QByteArray x = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                   "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                   "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                   "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    x += alt("dc:title", Props->Title());
    if (!Props->Author().isEmpty()) {
        x += "<dc:creator><rdf:Seq><rdf:li>" + esc(Props->Author()) + "</rdf:li></rdf:Seq></dc:creator>\n";
    }
    x += alt("dc:description", Props->Subject());
    if (!Props->Keywords().isEmpty()) {
        x += "<pdf:Keywords>" + esc(Props->Keywords()) + "</pdf:Keywords>\n";
    }
    x += "<pdf:Producer>Bxr</pdf:Producer>\n<xmp:CreatorTool>Bxr</xmp:CreatorTool>\n"
         "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return x;
}

QPageSize PageSizeOf(const QSize& pixels, int ppi)
{
    // A point is 1/72 inch: 794 pixels at 96 dpi are 595.5 points. ExactMatch stops Qt from
    // snapping to a standard size close by.
    return QPageSize(QSizeF(pixels.width() * 72.0 / ppi, pixels.height() * 72.0 / ppi), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}
}   // namespace

TPdfDocumentInfo PdfDocumentInfoOf(const TBxProperty* Props)
{
    TPdfDocumentInfo info;
    info.Entries = InfoEntries(Props);
    info.CreationDate = CreationDate();
    info.Xmp = Xmp(Props);
    return info;
}

namespace {
// Paints Pages[First .. First + Count) into one PDF written to Out as it goes.
void PaintPdf(QIODevice* Out, const QList<TBxrExportPages::TCollectedPage*>& Pages, int First, int Count,
              const TBxProperty* Props, const QString& FileName)
{
    const int ppi = TBxrPrinter::GetScreenPPI();
    QPdfWriter writer(Out);
    writer.setResolution(ppi);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Bxr"));
    writer.setTitle(Props->Title());
    writer.setDocumentXmpMetadata(Xmp(Props));
    writer.setPageSize(PageSizeOf(Pages[First]->Size, ppi));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw EInOutError(QStringLiteral("Cannot start the PDF document \"%1\"").arg(FileName));
    }
    for (int i = First; i < First + Count; ++i) {
        if (i > First) {
            writer.setPageSize(PageSizeOf(Pages[i]->Size, ppi));
            writer.newPage();
        }
        TBxrExportPages::PlayPage(*Pages[i], painter, QRectF(QPointF(0, 0), QSizeF(Pages[i]->Size)));
    }
    painter.end();
}

// Left to the machine, fewer pages than this a part are painted on one thread: joining would
// cost more. A thread count that is asked for is used as it stands, up to kMaxParts.
constexpr int kMinPagesPerPart = 16;
// Each part's writer keeps its fonts and page index to the end (about half a megabyte), so the
// parts are bounded whatever --jobs asks: past six the painting no longer bounds the run (the
// 100,000-row grouped report: 1.69 s at six, 1.64 s at fifteen, 5 MB more).
constexpr int kMaxParts = 6;
}   // namespace

namespace {
// The pages as one PDF in File (committed by the caller): painted on one thread, or in
// contiguous runs of pages painted side by side and joined in order.
void WriteDocument(TOutputFile& File, const QList<TBxrExportPages::TCollectedPage*>& Pages, const TBxProperty* Props,
                   int Jobs, const QString& FileName)
{
    const int count = int(Pages.size());
    const int parts =
        qMin(kMaxParts, Jobs > 0 ? qMin(Jobs, count) : qMin(ExportThreadCount(Jobs), count / kMinPagesPerPart));
    const TPdfDocumentInfo info = PdfDocumentInfoOf(Props);
    if (parts <= 1) {
        PaintPdf(File.Device(), Pages, 0, count, Props, FileName);
        File.Write(InfoUpdate(File.Tail(), File.Written(), info));
        return;
    }
    std::vector<std::unique_ptr<QTemporaryFile>> partFiles(parts);
    // The parts are removed by a signal too; their slots are given up before the files go.
    struct PendingParts {
        std::vector<int> Slots;
        ~PendingParts()
        {
            for (int slot : Slots) UnregisterPendingFile(slot);
        }
    } pending{std::vector<int>(size_t(parts), -1)};
    RunParallel(parts, parts, [&](int k) {
        const int first = int(qint64(count) * k / parts);
        const int last = int(qint64(count) * (k + 1) / parts);
        auto part =
            std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("bxr-part.XXXXXX.pdf")));
        {
            const TMakingPendingFile making;
            if (!part->open()) {
                throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, part->errorString()));
            }
            pending.Slots[size_t(k)] = RegisterPendingFile(part->fileName());
        }
        PaintPdf(part.get(), Pages, first, last - first, Props, FileName);
        if (!part->flush()) {
            throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, part->errorString()));
        }
        partFiles[k] = std::move(part);
    });
    QStringList names;
    for (const auto& part : partFiles) {
        names.append(part->fileName());
    }
    JoinPdfParts(names, info, File);
}

// Restores the thread's output file set when the stage written outside it is done.
struct TOutsideFileSet {
    TOutputFileSet* Outer = TOutputFileSet::SetCurrent(nullptr);
    ~TOutsideFileSet() { TOutputFileSet::SetCurrent(Outer); }
};
}   // namespace

TPdfFinishOptions TBxrExportToPDF::FinishOptions() const
{
    TPdfFinishOptions o;
    o.PdfA = m_pdfA.trimmed().toLower();
    for (const QString& a : m_attachments) {
        o.Attachments.append(TPdfAttachment::Parse(a));
    }
    o.UserPassword = m_userPassword.toUtf8();
    o.OwnerPassword = m_ownerPassword.toUtf8();
    if (!m_permissions.trimmed().isEmpty()) {
        o.SetPermissions(m_permissions);
    }
    o.SignKeyFile = m_signKeyFile;
    o.SignPassword = m_signPassword.toUtf8();
    o.SignerName = m_signerName;
    o.SignReason = m_signReason;
    o.SignLocation = m_signLocation;
    o.SignContact = m_signContact;
    o.SignVisible = m_signVisible || !m_signBox.trimmed().isEmpty();
    if (!m_signBox.trimmed().isEmpty()) {
        const QStringList v = m_signBox.split(QLatin1Char(','));
        QList<double> mm;
        for (const QString& n : v) {
            bool ok = false;
            mm.append(n.trimmed().toDouble(&ok));
            if (!ok) {
                mm.clear();
                break;
            }
        }
        if (mm.size() != 4 || mm[0] < 0 || mm[1] < 0 || mm[2] <= 0 || mm[3] <= 0) {
            throw EInOutError(
                QStringLiteral("The signature box \"%1\" is not X,Y,WIDTH,HEIGHT in millimetres").arg(m_signBox));
        }
        o.SignBox = QRectF(mm[0], mm[1], mm[2], mm[3]);
    }
    return o;
}

void TBxrExportToPDF::WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages)
{
    if (Pages.isEmpty()) {
        throw EInOutError(QStringLiteral("Cannot write \"%1\": a PDF needs at least one page").arg(FileName));
    }
    TBxProperty none;
    const TBxProperty* props = Component ? Component->BxProperty() : &none;
    TPdfFinishOptions finish = FinishOptions();
    if (!Component || Component->HasLinkMarks()) {
        const int ppi = TBxrPrinter::GetScreenPPI();
        for (int i = 0; i < Pages.size(); ++i) {
            const TCollectedPage* p = Pages[i];
            TMetafile stored;
            if (!p->Metafile && p->Source) {
                stored.SetStoredData(p->Source->EmfBytes());
            }
            finish.Navigation.AddPage(p->Metafile ? *p->Metafile : stored, i, p->Size.height(), ppi);
        }
    }
    if (!finish.Any()) {
        TOutputFile file(FileName);
        WriteDocument(file, Pages, props, Jobs, FileName);
        file.Commit();
        return;
    }
    finish.Validate();   // before any page is painted
    // The document is written whole first, then rewritten with what finishing adds.
    QTemporaryDir stageDir(QDir(QDir::tempPath()).filePath(QStringLiteral("bxr-pdf.XXXXXX")));
    if (!stageDir.isValid()) {
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, stageDir.errorString()));
    }
    const QString stage = stageDir.filePath(QStringLiteral("document.pdf"));
    {
        const TOutsideFileSet outside;
        TOutputFile staged(stage);
        WriteDocument(staged, Pages, props, Jobs, FileName);
        staged.Commit();
    }
    TOutputFile file(FileName);
    FinishPdf(stage, finish, file);
    file.Commit();
}

}   // namespace Bxr

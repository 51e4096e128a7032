#include "output/BxrExprt.h"

#include "output/OutputFile.h"
#include "platform/graphics/Metafile.h"
#include "print/BxPrntr.h"
#include "print/PrintBx.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

TBxrExportToPDF::TBxrExportToPDF(QObject* parent) : TBxrExportPages(parent) {}

namespace {
// A PDF text string: UTF-16BE with its byte order mark, hex-encoded, so that no character of
// the value can end the string early.
QByteArray PdfText(const QString& s)
{
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : s) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

struct TPdfTrailer {
    qint64 StartXref = -1;
    int Size = 0;
    QByteArray Root;
};

TPdfTrailer ReadTrailer(const QByteArray& pdf)
{
    TPdfTrailer t;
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

// Appends an incremental update whose Info dictionary carries every document property; the
// writer itself sets only Title and Creator.
QByteArray WithInfo(QByteArray pdf, const TBxProperty* Props)
{
    const TPdfTrailer t = ReadTrailer(pdf);
    if (t.StartXref < 0 || t.Size < 1) {
        throw EInOutError(QStringLiteral("Cannot add the document properties: the PDF trailer is unreadable"));
    }
    if (!pdf.endsWith('\n')) {
        pdf += '\n';
    }
    const int obj = t.Size;
    const qint64 objAt = pdf.size();
    QByteArray info = QByteArray::number(obj) + " 0 obj\n<<\n";
    const QList<QPair<const char*, QString>> entries = {
        {"Title", Props->Title()}, {"Author", Props->Author()}, {"Subject", Props->Subject()},
        {"Keywords", Props->Keywords()}, {"Creator", QStringLiteral("Bxr")}, {"Producer", QStringLiteral("Bxr")}};
    for (const auto& e : entries) {
        if (!e.second.isEmpty()) {
            info += '/' + QByteArray(e.first) + ' ' + PdfText(e.second) + '\n';
        }
    }
    info += "/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
            + "Z)\n>>\nendobj\n";
    pdf += info;
    const qint64 xrefAt = pdf.size();
    pdf += "xref\n" + QByteArray::number(obj) + " 1\n" + QByteArray::number(objAt).rightJustified(10, '0')
           + " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(obj + 1) + "\n/Root " + t.Root + "\n/Info "
           + QByteArray::number(obj) + " 0 R\n/Prev " + QByteArray::number(t.StartXref) + "\n>>\nstartxref\n"
           + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

// The same properties as an XMP packet, for readers that prefer the metadata stream.
QByteArray Xmp(const TBxProperty* Props)
{
    auto esc = [](const QString& v) { return v.toHtmlEscaped().toUtf8(); };
    auto alt = [&esc](const char* tag, const QString& v) -> QByteArray {
        return v.isEmpty() ? QByteArray()
                           : QByteArray("<") + tag + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(v)
                                 + "</rdf:li></rdf:Alt></" + tag + ">\n";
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
    return QPageSize(QSizeF(pixels.width() * 72.0 / ppi, pixels.height() * 72.0 / ppi), QPageSize::Point,
                     QString(), QPageSize::ExactMatch);
}
}  // namespace

void TBxrExportToPDF::WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages)
{
    if (Pages.isEmpty()) {
        throw EInOutError(QStringLiteral("Cannot write \"%1\": a PDF needs at least one page").arg(FileName));
    }
    const int ppi = TBxrPrinter::GetScreenPPI();
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(ppi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Bxr"));
        if (Component) {
            writer.setTitle(Component->BxProperty()->Title());
            writer.setDocumentXmpMetadata(Xmp(Component->BxProperty()));
        }
        writer.setPageSize(PageSizeOf(Pages.first()->Size, ppi));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw EInOutError(QStringLiteral("Cannot start the PDF document \"%1\"").arg(FileName));
        }
        for (int i = 0; i < Pages.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(PageSizeOf(Pages[i]->Size, ppi));
                writer.newPage();
            }
            Pages[i]->Metafile->Play(painter, QRectF(QPointF(0, 0), QSizeF(Pages[i]->Size)));
        }
        painter.end();
    }
    TBxProperty none;
    WriteExportFile(FileName, WithInfo(data, Component ? Component->BxProperty() : &none));
}

#include "output/BxrExprt.h"

#include "output/ExportFile.h"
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

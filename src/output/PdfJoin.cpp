#include "output/PdfJoin.h"

#include "output/BxrExprt.h"
#include "output/OutputFile.h"

#include <QFile>
// Use qpdf's shared pointers as std::shared_ptr only; the older PointerHolder is not needed here.
#define POINTERHOLDER_TRANSITION 4
#include <memory>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <vector>

namespace Bxr {

namespace {
// Hands what the writer produces to the output file.
class TOutputPipeline : public Pipeline {
public:
    explicit TOutputPipeline(TOutputFile& Out) : Pipeline("output file", nullptr), m_out(Out) {}
    void write(unsigned char const* data, size_t len) override
    {
        m_out.Write(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(len)));
    }
    void finish() override {}

private:
    TOutputFile& m_out;
};
}   // namespace

void JoinPdfParts(const QStringList& Parts, const TPdfDocumentInfo& Info, TOutputFile& Out)
{
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper pages(joined);
        // The parts are read while the joined file is written: they live until then.
        std::vector<std::unique_ptr<QPDF>> sources;
        for (const QString& name : Parts) {
            auto part = std::make_unique<QPDF>();
            part->processFile(QFile::encodeName(name).constData());
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*part).getAllPages()) {
                pages.addPage(page, false);
            }
            sources.push_back(std::move(part));
        }
        QPDFObjectHandle info = joined.makeIndirectObject(QPDFObjectHandle::newDictionary());
        for (const auto& e : Info.Entries) {
            info.replaceKey("/" + e.first.toStdString(), QPDFObjectHandle::newUnicodeString(e.second.toStdString()));
        }
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(Info.CreationDate.toStdString()));
        joined.getTrailer().replaceKey("/Info", info);
        if (!Info.Xmp.isEmpty()) {
            QPDFObjectHandle xmp = QPDFObjectHandle::newStream(&joined, Info.Xmp.toStdString());
            xmp.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
            xmp.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
            joined.getRoot().replaceKey("/Metadata", xmp);
        }
        TOutputPipeline pipeline(Out);
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&pipeline);
        // The parts' streams are compressed already: copied as they are.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setMinimumPDFVersion("1.4");
        writer.setSuppressOriginalObjectIDs(true);
        writer.write();
    } catch (const EInOutError&) {
        throw;
    } catch (const std::exception& e) {
        throw EInOutError(
            QStringLiteral("Cannot join the PDF parts of \"%1\": %2").arg(Out.FileName(), QString::fromUtf8(e.what())));
    }
}

}   // namespace Bxr

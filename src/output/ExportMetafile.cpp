/*
 * Gathers an export's pages into a single metafile and writes it as EMF or WMF. StartExport
 * creates the metafile with a canvas over it, and the records are played through that canvas.
 * SaveToFile needs the metafile, so it has to run before EndExport.
 */
#include "output/ExportFilters.h"

#include "output/OutputFile.h"
#include "platform/graphics/Metafile.h"

namespace Bxr {

TBxrExportToEMF::TBxrExportToEMF(QObject* parent) : TBxrExport(parent) {}
TBxrExportToEMF::~TBxrExportToEMF() = default;

void TBxrExportToEMF::StartExport()
{
    m_metafile = std::make_unique<TMetafile>();
    m_metafile->SetWidth(Width);
    m_metafile->SetHeight(Height);
    m_canvas = std::make_unique<TMetafileCanvas>(m_metafile.get());
}

void TBxrExportToEMF::EndExport()
{
    // The canvas was given a raw pointer to the metafile, so it goes first.
    m_canvas.reset();
    m_metafile.reset();
}

void TBxrExportToEMF::NewPage(int, int)
{
    if (m_metafile) {
        m_metafile->SetEnhanced(true);
    }
}

// The whole record moves, not only its bounds: each page lands at its place in the frame.
void TBxrExportToEMF::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int)
{
    if (m_canvas) {
        m_canvas->PlayRecord(Record, Handles, OffsetX, OffsetY);
    }
}

void TBxrExportToEMF::SaveToFile(const QString& FileName)
{
    TBxrExport::SaveToFile(FileName);
    if (!m_metafile) {
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": the export has not started").arg(FileName));
    }
    m_canvas.reset();
    // A name ending in ".wmf" gets WMF whatever the metafile says, as TMetafile::SaveToFile does.
    const bool wmf = !m_metafile->Enhanced() || FileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive);
    try {
        WriteExportFile(FileName, wmf ? m_metafile->ToWMF() : m_metafile->Data());
    } catch (const EInvalidGraphic& e) {
        throw EInOutError(QString::fromStdString(e.what()));
    }
    // A fresh canvas on the same metafile lets records still be played after a save.
    m_canvas = std::make_unique<TMetafileCanvas>(m_metafile.get());
}

TBxrExportToWMF::TBxrExportToWMF(QObject* parent) : TBxrExportToEMF(parent) {}

void TBxrExportToWMF::NewPage(int Page, int Bar)
{
    // The base call sets the enhanced flag, so it has to come first; in the reverse order
    // SaveToFile would pick EMF for names not ending in ".wmf".
    TBxrExportToEMF::NewPage(Page, Bar);
    if (Metafile()) {
        Metafile()->SetEnhanced(false);
    }
}

}   // namespace Bxr

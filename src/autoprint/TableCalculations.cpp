/*
 * Saves and loads the list of totals through a short-lived wrapper component, because the
 * component stream is written from and read into a component. Saving copies the list into the
 * wrapper and streams that; loading fills a fresh wrapper and copies its list back. The file
 * methods only open the file and hand it to the stream methods.
 */
#include "autoprint/TableCalculations.h"

#include "platform/component/ClassRegistry.h"
#include "platform/component/Filer.h"

#include <QFile>
#include <QSaveFile>

namespace Bxr {

TBxrACalculation::TBxrACalculation(TCollection* collection)
    : TCollectionItem(collection), m_calculation(new TBxrCalculation(this)), m_font(new TFont(this))
{
    m_font->SetName(QStringLiteral("Arial"));
}

TBxrACalculations::TBxrACalculations(QObject* owner) : TCollection(TCollection::ItemClass<TBxrACalculation>(), owner) {}

void TBxrACalculations::SaveToStream(QIODevice& stream) const
{
    TCalculationsWrapper wrapper;
    wrapper.Calculations()->Assign(this);
    const QByteArray data = ComponentToStream(&wrapper);
    // A short write counts as a failure too, not just an error result of -1.
    if (stream.write(data) != data.size()) {
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(stream.errorString()));
    }
}

void TBxrACalculations::SaveToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EFilerError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    // If this throws, the QSaveFile is destroyed without a commit, which discards the new data and
    // keeps the old file.
    SaveToStream(file);
    if (!file.commit()) {
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    }
}

void TBxrACalculations::LoadFromStream(QIODevice& stream)
{
    const QByteArray data = stream.readAll();
    TCalculationsWrapper wrapper;
    StreamToComponent(data, &wrapper);
    Assign(wrapper.Calculations());
}

void TBxrACalculations::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFilerError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    LoadFromStream(file);
}

TCalculationsWrapper::TCalculationsWrapper(TComponent* owner)
    : TComponent(owner), m_calculations(new TBxrACalculations(this))
{}

namespace {
const bool registered = (RegisterClass<TCalculationsWrapper>(), true);
}

}   // namespace Bxr

/*
 * Holds the settings of a dataset read from a document tree and turns them into the bytes a
 * format's reader works on. The property setters refuse a change while the dataset is open. On
 * load, bytes held in memory win over the file, and they go with a fresh row collector to
 * ReadRows, which a subclass supplies.
 */
#include "platform/data/TreeDataSet.h"

#include "platform/core/FileRead.h"
#include "platform/data/TreePath.h"
#include "platform/data/TreeRows.h"

#include <QFileInfo>

namespace Bxr {

TTreeDataSet::TTreeDataSet(TComponent* owner) : TStoredDataSet(owner) {}

void TTreeDataSet::CheckInactive() const
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    }
}

void TTreeDataSet::SetFileName(const QString& f)
{
    CheckInactive();
    m_fileName = f;
}

void TTreeDataSet::SetPath(const QString& path)
{
    CheckInactive();
    m_path = path;
}

void TTreeDataSet::SetMasterPath(const QString& path)
{
    CheckInactive();
    m_masterPath = path;
}

QString TTreeDataSet::DocumentFile() const
{
    if (!m_data.isEmpty() || m_fileName.isEmpty()) {
        return QString();
    }
    const QFileInfo file(ResolvedFile(m_fileName));
    // canonicalFilePath gives an empty string for a file that does not exist, so a missing file is
    // reported by its absolute path instead.
    return file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
}

void TTreeDataSet::SetData(const QByteArray& data)
{
    CheckInactive();
    m_data = data;
}

void TTreeDataSet::RebaseFiles(const QString& dir)
{
    m_fileName = RebasedFile(m_fileName, dir);
    TStoredDataSet::RebaseFiles(dir);
}

QString TTreeDataSet::Where() const
{
    return m_data.isEmpty() ? m_fileName : Kind();
}

void TTreeDataSet::LoadStore(TRowStore& store)
{
    QByteArray bytes = m_data;
    if (bytes.isEmpty()) {
        if (m_fileName.isEmpty()) {
            throw DataSetError(QStringLiteral("No file name given"));
        }
        QString why;
        if (!ReadRegularFile(ResolvedFile(m_fileName), MaxFileSize, bytes, why)) {
            // The message carries the name as it was set, not the resolved path.
            throw EDatabaseError(QStringLiteral("Cannot read file '%1': %2").arg(m_fileName, why));
        }
    }
    TTreeRows rows;
    ReadRows(bytes, rows, store);
}

}   // namespace Bxr

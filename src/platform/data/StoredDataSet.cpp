#include "platform/data/StoredDataSet.h"

#include "platform/data/FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace Bxr {

TStoredDataSet::TStoredDataSet(TComponent* owner) : TDataSet(owner) {}

void TStoredDataSet::InternalOpen()
{
    LoadStore(m_store);
    // Fields are made after loading because a column's type and size may still change while its
    // rows are read.
    for (int c = 0; c < m_store.ColumnCount(); ++c) {
        AddField(new TField(this, m_store.ColumnName(c), m_store.ColumnType(c), m_store.ColumnSize(c)));
    }
    m_row = -1;
}

void TStoredDataSet::InternalClose()
{
    ReleaseStore(m_store);
    m_row = -1;
}

bool TStoredDataSet::InternalGoto(int index)
{
    // A refused move leaves m_row where it was, so the current record stays readable.
    if (index < 0 || index >= m_store.RowCount()) {
        return false;
    }
    m_row = index;
    return true;
}

Variant TStoredDataSet::GetFieldValue(int fieldIndex) const
{
    // A row of -1 means no current record, as after opening or closing; fields then read as null.
    if (m_row < 0) {
        return Variant::null();
    }
    return m_store.Value(fieldIndex, m_row);
}

QByteArray TStoredDataSet::GetFieldBytes(int fieldIndex) const
{
    if (m_row < 0) {
        return QByteArray();
    }
    return m_store.Bytes(fieldIndex, m_row);
}

QString TStoredDataSet::ResolvedFile(const QString& name) const
{
    return ResolveFilePath(name, m_baseDirectory);
}

QString TStoredDataSet::RebasedFile(const QString& name, const QString& dir) const
{
    if (name.isEmpty()) return name;
    const QString file = ResolvedFile(name);
    // A name the report keeps relative stays relative, also above its folder (../data/x.db):
    // the report and its data move together. An absolute one becomes relative only for a file
    // inside the folder.
    if (QFileInfo(name).isRelative() && QFileInfo(file).isAbsolute() && !dir.isEmpty())
        return QDir(QFileInfo(dir).absoluteFilePath()).relativeFilePath(QDir::cleanPath(file));
    return RelativeFilePath(file, dir);
}

}   // namespace Bxr

#pragma once
// A dataset whose rows sit in a TRowStore: the common ground of the in-memory, CSV and SQL
// datasets. Moving is an index change, so bookmarks and moving back cost nothing.

#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"

namespace Bxr {

class BXR_EXPORT TStoredDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TStoredDataSet(TComponent* owner = nullptr);

    // The folder a relative file name is read from (a report file's); empty: the working one.
    QString BaseDirectory() const { return m_baseDirectory; }
    void SetBaseDirectory(const QString& dir) { m_baseDirectory = dir; }
    // Makes the file name relative to Dir where it was relative or the file lies inside Dir
    // (absolute otherwise) and Dir the base; the file meant stays the same, so this works on
    // an open dataset.
    virtual void RebaseFiles(const QString& dir) { m_baseDirectory = dir; }

    // The files opening reads (resolved against the base directory); none for a data set that
    // reads no file (a server, rows in memory).
    virtual QStringList NamedFiles() const { return {}; }

    Variant GetFieldValue(int fieldIndex) const override;
    QByteArray GetFieldBytes(int fieldIndex) const override;

protected:
    // Fills the store (columns and rows) from the source.
    virtual void LoadStore(TRowStore& store) = 0;
    // Lets go of the rows at Close; sources that own their rows keep them.
    virtual void ReleaseStore(TRowStore& store) { store.Clear(); }

    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override { return m_store.RowCount(); }
    bool InternalGoto(int index) override;

    // A file name kept for the base directory: the file it means, and its rebased form.
    QString ResolvedFile(const QString& name) const;
    QString RebasedFile(const QString& name, const QString& dir) const;

    TRowStore m_store;
    int m_row = -1;

private:
    QString m_baseDirectory;
};

}   // namespace Bxr

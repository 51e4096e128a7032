#pragma once
// The common ground of the datasets read from a document tree (TJsonDataSet, TXmlDataSet):
// a file (or a document a host holds in memory) and the path that picks the rows out of it
// (see TreePath.h). Each row's values are its fields: nested objects or elements that occur
// once flatten into the row with their names joined by '_' (customer_name); nested arrays and
// repeated elements are left out (a path reaches them as rows of their own). The document is
// read whole into memory: a file larger than MaxFileSize, or one that is not a regular file,
// is refused.

#include "platform/core/BxrGlobal.h"
#include "platform/data/StoredDataSet.h"

#include <QByteArray>

namespace Bxr {

class TTreeRows;

class BXR_EXPORT TTreeDataSet : public TStoredDataSet {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Path READ Path WRITE SetPath)
    Q_PROPERTY(QString MasterPath READ MasterPath WRITE SetMasterPath)
public:
    explicit TTreeDataSet(TComponent* owner = nullptr);

    static constexpr qint64 MaxFileSize = 256LL * 1024 * 1024;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& f);
    QString Path() const { return m_path; }
    void SetPath(const QString& path);   // checked when the dataset opens
    /// Nested rows for a sub-detail band: with MasterPath ('$.orders[*]', '/orders/order': the
    /// master data set's path) Path is taken under each row it picks ('lines[*]', 'line'), a
    /// master row without any having none; each row gets the field master_row, the number
    /// (from 1) of the master row it lies under, by which the report prints it under that row.
    QString MasterPath() const { return m_masterPath; }
    void SetMasterPath(const QString& path);
    static QString MasterRowField() { return QStringLiteral("master_row"); }
    /// The file it reads, as an absolute path (found from the report's folder); empty for a
    /// document in memory.
    QString DocumentFile() const;
    // The document itself, read in place of FileName while it is not empty (a host's data).
    QByteArray Data() const { return m_data; }
    void SetData(const QByteArray& data);
    void RebaseFiles(const QString& dir) override;

protected:
    void LoadStore(TRowStore& store) override;
    void CheckInactive() const;
    // Where errors say the document is: the file's name, or Kind for data in memory.
    QString Where() const;
    // Reads the document (bytes of a file or of Data), picks the rows and feeds each of them
    // to Rows twice (see TreeRows.h). Raises EDatabaseError "WHERE:LINE:COLUMN: why" for a
    // malformed document.
    virtual void ReadRows(const QByteArray& bytes, TTreeRows& rows, TRowStore& store) = 0;
    virtual QString Kind() const = 0;

private:
    QString m_fileName;
    QString m_path;
    QString m_masterPath;
    QByteArray m_data;
};

}   // namespace Bxr

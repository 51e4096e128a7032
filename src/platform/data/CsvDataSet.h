#pragma once
// A dataset read from a CSV file (UTF-8, a header row of field names). Field types are
// inferred from the values (integer, floating point, ISO date, ISO date-time, time, Boolean,
// else text) unless declared with SetFieldType before Open.

#include "platform/data/StoredDataSet.h"

#include <QHash>

class TCsvDataSet : public TStoredDataSet {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
public:
    explicit TCsvDataSet(TComponent* owner = nullptr);

    // The file is read whole into memory; a larger one (or an endless pipe) is refused.
    static constexpr qint64 MaxFileSize = 256LL * 1024 * 1024;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& f);
    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c);
    // Declares a field's type (by header name, any case); only while closed.
    void SetFieldType(const QString& fieldName, TFieldType type);

protected:
    void LoadStore(TRowStore& store) override;

private:
    void CheckInactive() const;
    QString m_fileName;
    QChar m_delimiter = u',';
    QHash<QString, TFieldType> m_declared;   // keys upper case
};

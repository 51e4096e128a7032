#pragma once
// A dataset read from a CSV file (UTF-8 unless told otherwise, a header row of field names
// unless told there is none). Field types are
// inferred from the values (integer, floating point, ISO date, ISO date-time, time, Boolean,
// else text) unless declared with SetFieldType before Open.

#include "platform/core/BxrGlobal.h"
#include "platform/data/StoredDataSet.h"

#include <QHash>

namespace Bxr {

class BXR_EXPORT TCsvDataSet : public TStoredDataSet {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Delimiter READ DelimiterText WRITE SetDelimiterText)
    Q_PROPERTY(QString Encoding READ Encoding WRITE SetEncoding)
    Q_PROPERTY(bool HasHeader READ HasHeader WRITE SetHasHeader)
public:
    explicit TCsvDataSet(TComponent* owner = nullptr);

    // The file is read whole into memory; a larger one (or an endless pipe) is refused.
    static constexpr qint64 MaxFileSize = 256LL * 1024 * 1024;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& f);
    QStringList NamedFiles() const override;
    void RebaseFiles(const QString& dir) override;
    // Streamed as one character text.
    QString DelimiterText() const { return QString(m_delimiter); }
    void SetDelimiterText(const QString& d) { SetDelimiter(d.isEmpty() ? QChar(u',') : d.at(0)); }
    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c);
    // The file's code page by name ("UTF-8", "windows-1252", "ISO-8859-5"...); UTF-8 by default.
    QString Encoding() const { return m_encoding; }
    void SetEncoding(const QString& name);   // EDatabaseError for a name the system does not know
    // Without a header row, fields are named Field1, Field2 ... and the first line is data.
    bool HasHeader() const { return m_hasHeader; }
    void SetHasHeader(bool v);
    // Declares a field's type (by header name, any case); only while closed.
    void SetFieldType(const QString& fieldName, TFieldType type);

protected:
    void LoadStore(TRowStore& store) override;

private:
    void CheckInactive() const;
    QString m_fileName;
    QChar m_delimiter = u',';
    QString m_encoding = QStringLiteral("UTF-8");
    bool m_hasHeader = true;
    QHash<QString, TFieldType> m_declared;   // keys upper case
};

}   // namespace Bxr

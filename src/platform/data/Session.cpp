/*
 * Answers what databases, tables, indexes and fields exist by connecting through TDatabase and
 * asking the catalog functions. TSession holds no data of its own, and table names are resolved to
 * the database's spelling before indexes or fields are looked up.
 */
#include "platform/data/Session.h"

#include "platform/data/Database.h"
#include "platform/data/SqlCatalog.h"

#include <QSettings>
#include <QSqlRecord>

namespace Bxr {

TSession& Session()
{
    // The lambda runs once, on the first call, and loads the connections before anyone gets the
    // session. The object is never deleted, so it stays usable during program exit.
    static TSession* session = [] {
        QSettings settings(QStringLiteral("BxSoft"), QStringLiteral("BxReport"));
        TDatabase::LoadFromSettings(settings);
        return new TSession;
    }();
    return *session;
}

QStringList TSession::GetDatabaseNames() const
{
    QStringList files = TDatabase::KnownFiles();
    files.sort();
    return TDatabase::Names() + files;
}

QStringList TSession::GetTableNames(const QString& databaseName) const
{
    return TableNames(TDatabase::Connect(databaseName));
}

QStringList TSession::GetIndexNames(const QString& databaseName, const QString& tableName) const
{
    const QSqlDatabase db = TDatabase::Connect(databaseName);
    return IndexNames(db, ResolveTableName(db, tableName, databaseName));
}

QStringList TSession::GetFieldNames(const QString& databaseName, const QString& tableName) const
{
    const QSqlDatabase db = TDatabase::Connect(databaseName);
    // An unknown table raises EDatabaseError in ResolveTableName instead of giving an empty list.
    const QSqlRecord rec = db.record(ResolveTableName(db, tableName, databaseName));
    QStringList names;
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
    }
    return names;
}

void TSession::AddDatabaseFile(const QString& fileName)
{
    TDatabase::AddKnownFile(fileName);
}

}   // namespace Bxr

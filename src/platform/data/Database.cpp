/*
 * Keeps a process-wide table of named database connections and opens Qt SQL connections from it,
 * separately for each thread. Connect tries a defined name, then a connection of the host program,
 * then an SQLite file; the first and last go through openConnection, which reuses or sets up a
 * connection under an internal name. That name holds the thread's id and, for a defined name, a
 * serial, so that a redefined name leads to a fresh connection. The mutex is not recursive: code
 * holding it must not call a method that locks it again.
 */
#include "platform/data/Database.h"

#include "platform/data/DataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <mutex>

namespace Bxr {

namespace {
// The state shared by all threads; lock must be held for any access to the other fields.
struct Registry {
    std::mutex lock;
    QMap<QString, TDatabaseParams> params;   // keys upper case
    QMap<QString, QString> displayNames;   // upper case -> as defined
    QMap<QString, int> serials;   // renewed at each Define: other threads' old connections go unused
    QStringList files;
};

Registry& registry()
{
    // Built on the first call; C++ makes this initialization happen once even if several threads
    // arrive together.
    static Registry r;
    return r;
}

// A Qt SQL connection serves only the thread that made it: each thread opens its own under a
// name of its own, and lets go of them as it ends.
struct ThreadConnections {
    // Names handed out to this thread, whether or not a connection was ever opened under them; the
    // destructor therefore asks contains first.
    QStringList names;
    ~ThreadConnections()
    {
        for (const QString& name : std::as_const(names)) {
            if (QSqlDatabase::contains(name)) {
                QSqlDatabase::database(name, false).close();
                QSqlDatabase::removeDatabase(name);
            }
        }
    }
};

QString threadConnectionName(const QString& base)
{
    // One list per thread, destroyed as that thread ends. Removing the connections then also
    // matters because a later thread may get the same id, and so the same names.
    thread_local ThreadConnections own;
    const QString name = base + QStringLiteral("@") + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (!own.names.contains(name)) own.names.append(name);
    return name;
}

QString connectionName(const QString& key, int serial)
{
    // For key SALES with serial 2 the name reads "bxr:SALES#2@" followed by the thread id in
    // hexadecimal.
    return threadConnectionName(QStringLiteral("bxr:%1#%2").arg(key).arg(serial));
}

// Tells connections made here from those of the host program by prefix alone, so the prefixes must
// match those used in connectionName, Connect and Disconnect.
bool isOwnConnection(const QString& name)
{
    return name.startsWith(QLatin1String("bxr:")) || name.startsWith(QLatin1String("bxr-file:"));
}

void closeConnection(const QString& connection)
{
    if (QSqlDatabase::contains(connection)) {
        {
            // The inner block destroys this handle before removeDatabase runs; Qt warns that the
            // connection is still in use if a copy is alive at that point.
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

QSqlDatabase openConnection(const QString& connection, const QString& shownName, const TDatabaseParams& p)
{
    // A connection that exists is reused and p is not looked at. Changed parameters take effect
    // only because Define renews the serial and thereby the name.
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen() || db.open()) {
            return db;
        }
        const QString error = db.lastError().text();
        throw EDatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(shownName, error));
    }
    // Checked before addDatabase, so that no unusable connection gets registered under this name
    // and found by the next call.
    if (!QSqlDatabase::isDriverAvailable(p.Driver)) {
        throw EDatabaseError(
            QStringLiteral("Cannot open database '%1': the SQL driver '%2' is not available (installed: %3)")
                .arg(shownName, p.Driver, QSqlDatabase::drivers().join(QStringLiteral(", "))));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(p.Driver, connection);
    db.setDatabaseName(p.DatabaseName);
    db.setHostName(p.Host);
    // The default of -1, and a 0 from a setting that is not a number, leave the driver's own port
    // in force.
    if (p.Port > 0) {
        db.setPort(p.Port);
    }
    db.setUserName(p.UserName);
    db.setPassword(p.Password);
    // Reports only read: an SQLite file, named or defined, is opened read-only.
    QString options = p.ConnectOptions;
    // "QSQLITE_BUSY_TIMEOUT=5000", for example, becomes
    // "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"; options that already hold the flag stay
    // as they are.
    if (p.Driver == QLatin1String("QSQLITE") && !options.contains(QLatin1String("QSQLITE_OPEN_READONLY"))) {
        options = options.isEmpty() ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                    : options + QStringLiteral(";QSQLITE_OPEN_READONLY");
    }
    db.setConnectOptions(options);
    // Drops the handle before removing the connection, as closeConnection does. With the name
    // gone, the next attempt starts again from addDatabase instead of finding a half-prepared
    // connection.
    auto fail = [&](const QString& error) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw EDatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(shownName, error));
    };
    if (!db.open()) {
        fail(db.lastError().text());
    }
    // The session itself is read-only where the server knows it, so that no statement can write
    // even outside the transaction a query runs in; and PostgreSQL reads backslashes in strings
    // as the statement check does.
    QStringList setup;
    // dbmsType tells the server, not the Qt driver, so a PostgreSQL or MySQL server reached
    // through ODBC can match too. For other servers setup stays empty and the loop does nothing.
    if (db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        setup = {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                 QStringLiteral("SET standard_conforming_strings = on")};
    } else if (db.driver()->dbmsType() == QSqlDriver::MySqlServer) {
        setup = {QStringLiteral("SET SESSION TRANSACTION READ ONLY")};
    }
    for (const QString& sql : setup) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            fail(QStringLiteral("cannot make the session read-only: %1").arg(q.lastError().text()));
        }
    }
    return db;
}
}   // namespace

void TDatabase::Define(const QString& name, const TDatabaseParams& params)
{
    const QString key = name.toUpper();
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    // Uses the old serial, so it must come before the increment. Only the calling thread's
    // connection is closed: if the serial goes from 1 to 2, another thread keeps its #1 connection
    // until it ends, but its next Connect asks for #2.
    closeConnection(connectionName(key, r.serials.value(key)));
    r.params.insert(key, params);
    r.displayNames.insert(key, name);
    r.serials[key] += 1;
}

void TDatabase::Remove(const QString& name)
{
    const QString key = name.toUpper();
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    closeConnection(connectionName(key, r.serials.value(key)));
    r.params.remove(key);
    r.displayNames.remove(key);
    // The serial outlives the definition. If it were removed too, a later Define would count from
    // 1 again and another thread could pick up its old connection under the same name.
    r.serials[key] += 1;
}

bool TDatabase::IsDefined(const QString& name)
{
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    return r.params.contains(name.toUpper());
}

// Takes no lock, so Disconnect can call it while holding the registry's. The name is compared with
// exact case, unlike defined names.
bool TDatabase::IsHostConnection(const QString& name)
{
    return !name.isEmpty() && !isOwnConnection(name) && QSqlDatabase::contains(name);
}

QStringList TDatabase::Names()
{
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    QStringList names = r.displayNames.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

int TDatabase::LoadFromSettings(QSettings& settings)
{
    // The names from the keys: Qt lists no child groups of "Databases" in a file that has only
    // sections such as [Databases/sales] (the form the help shows), although it reads their keys.
    QStringList groups;
    // The key "Databases/sales/Driver" has three parts and yields sales; deeper or shallower keys
    // are passed over. This runs before beginGroup because allKeys gives keys relative to the
    // current group.
    for (const QString& key : settings.allKeys()) {
        const QStringList parts = key.split(QLatin1Char('/'));
        if (parts.size() == 3 && parts[0] == QLatin1String("Databases") && !groups.contains(parts[1]))
            groups << parts[1];
    }
    settings.beginGroup(QStringLiteral("Databases"));
    for (const QString& name : groups) {
        settings.beginGroup(name);
        TDatabaseParams p;
        // A group without a Driver key keeps the default from TDatabaseParams, QSQLITE.
        p.Driver = settings.value(QStringLiteral("Driver"), p.Driver).toString();
        p.Host = settings.value(QStringLiteral("Host")).toString();
        p.Port = settings.value(QStringLiteral("Port"), -1).toInt();
        p.DatabaseName = settings.value(QStringLiteral("Database")).toString();
        p.UserName = settings.value(QStringLiteral("User")).toString();
        p.ConnectOptions = settings.value(QStringLiteral("Options")).toString();
        const QString passwordEnv = settings.value(QStringLiteral("PasswordEnv")).toString();
        if (!passwordEnv.isEmpty()) {
            // An unset variable gives an empty password and no error here.
            p.Password = qEnvironmentVariable(passwordEnv.toLocal8Bit().constData());
        }
        settings.endGroup();
        // Define takes the registry lock itself, so none is held in this loop. A connection
        // already defined under the name is replaced.
        Define(name, p);
    }
    settings.endGroup();
    return int(groups.size());
}

QSqlDatabase TDatabase::Connect(const QString& databaseName)
{
    const QString key = databaseName.toUpper();
    {
        Registry& r = registry();
        std::unique_lock guard(r.lock);
        const auto it = r.params.constFind(key);
        if (it != r.params.constEnd()) {
            // A copy, because the entry may be changed or removed by another thread once the lock
            // is released. The connection name is also formed under the lock, as it reads the
            // serial.
            const TDatabaseParams params = *it;
            const QString connection = connectionName(key, r.serials.value(key));
            // Opening may wait on a server; other threads can use the registry meanwhile.
            guard.unlock();
            return openConnection(connection, databaseName, params);
        }
    }
    if (IsHostConnection(databaseName)) {
        // The host's own: used as it is (QtSql refuses it, with a warning, to another thread).
        QSqlDatabase db = QSqlDatabase::database(databaseName, false);
        if (!db.isValid()) {
            throw EDatabaseError(
                QStringLiteral("Cannot use database connection '%1': it belongs to another thread").arg(databaseName));
        }
        if (db.isOpen() || db.open()) {
            return db;
        }
        throw EDatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(databaseName, db.lastError().text()));
    }
    const QFileInfo file(databaseName);
    // isFile is false for a missing path and for a directory, so both end here with the same
    // message.
    if (databaseName.isEmpty() || !file.isFile()) {
        throw EDatabaseError(
            QStringLiteral("Database '%1' not found: no connection of that name is defined or open in the "
                           "program and no such SQLite file exists")
                .arg(databaseName));
    }
    // SQLite opens any file and only finds out on the first query, which then reads as "no
    // such table"; say plainly that the file is something else.
    QFile head(databaseName);
    // The header is 15 characters and a closing zero byte, hence the explicit length of 16. An
    // empty file passes, since SQLite takes it as an empty database; a file that cannot be read is
    // left for openConnection to report.
    if (head.open(QIODevice::ReadOnly) && head.size() > 0 && head.read(16) != QByteArray("SQLite format 3", 16)) {
        throw EDatabaseError(
            QStringLiteral("Cannot open database '%1': the file is not an SQLite database").arg(databaseName));
    }
    TDatabaseParams p;
    // The canonical path resolves links and relative parts, so different spellings of one file
    // share a connection within a thread.
    p.DatabaseName = file.canonicalFilePath();
    p.ConnectOptions = QStringLiteral("QSQLITE_OPEN_READONLY");
    QSqlDatabase db =
        openConnection(threadConnectionName(QStringLiteral("bxr-file:") + p.DatabaseName), databaseName, p);
    // Reached only after a successful opening. It locks the registry, which is free here because
    // the guard above ended with its block.
    AddKnownFile(p.DatabaseName);
    return db;
}

// Closes the calling thread's connection only and keeps the definition, so a later Connect opens
// it again. A host connection is left alone.
void TDatabase::Disconnect(const QString& databaseName)
{
    const QString key = databaseName.toUpper();
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    // Asks the map directly, since IsDefined would lock the mutex a second time.
    if (r.params.contains(key)) {
        closeConnection(connectionName(key, r.serials.value(key)));
    } else if (!IsHostConnection(databaseName)) {
        // The name must be built just as in Connect. For a file that no longer exists the
        // canonical path is empty, no connection matches and nothing happens.
        closeConnection(
            threadConnectionName(QStringLiteral("bxr-file:") + QFileInfo(databaseName).canonicalFilePath()));
    }
}

QStringList TDatabase::KnownFiles()
{
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    return r.files;
}

void TDatabase::AddKnownFile(const QString& fileName)
{
    // Made absolute so that the entry still holds after a change of working directory. The file
    // need not exist, and duplicates are found by comparing the path text.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    if (!r.files.contains(path)) {
        r.files.append(path);
    }
}

}   // namespace Bxr

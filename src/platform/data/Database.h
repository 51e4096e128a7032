#pragma once
// The named database connections that SQL datasets open by their DatabaseName: defined in
// code or read from the settings store, else an open connection of the host program (a
// QSqlDatabase added under that connection name, any driver, ":memory:" SQLite included), else
// taken as the path of an SQLite file.
//
// Threads: the registry is guarded and may be used from any thread; a Qt SQL connection
// itself works only in the thread that made it (Qt's rule), so a report reading a host
// connection prepares in that connection's thread, and the connections defined here are made
// per thread (each thread that connects gets its own).
//
// Settings (QSettings "BxSoft"/"BxReport", group "Databases/<name>"): Driver (a Qt SQL driver
// name such as QPSQL, QMYSQL, QODBC, QSQLITE), Host, Port, Database, User, Options (the
// driver's connect options) and PasswordEnv (the name of an environment variable holding the
// password). A password is never read from the settings nor shown in any message; drivers'
// own password files (for example ~/.pgpass) work as usual.

#include "platform/core/BxrGlobal.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSettings;

namespace Bxr {

struct BXR_EXPORT TDatabaseParams {
    QString Driver = QStringLiteral("QSQLITE");
    QString Host;
    int Port = -1;
    QString DatabaseName;   // database name, or the file of an SQLite database
    QString UserName;
    QString Password;
    QString ConnectOptions;
};

class BXR_EXPORT TDatabase {
public:
    // Defines (or replaces) the connection called name; an open one is closed first.
    static void Define(const QString& name, const TDatabaseParams& params);
    static void Remove(const QString& name);
    static bool IsDefined(const QString& name);
    static QStringList Names();   // sorted
    // A connection the host program added to QtSql under this name (not one made here).
    static bool IsHostConnection(const QString& name);
    // Reads the connections of the settings' "Databases" group; returns how many were read.
    static int LoadFromSettings(QSettings& settings);

    // The open connection for a DatabaseName: a defined name (any case), a host connection
    // (its exact name; opened if it is closed) or an existing SQLite file, opened read-only.
    // Raises EDatabaseError when none fits or it cannot be opened. A host connection is the
    // host's own and is never closed or changed here; report SQL on it still runs as one
    // read-only statement.
    static QSqlDatabase Connect(const QString& databaseName);
    static void Disconnect(const QString& databaseName);
    // SQLite files that have been connected to or added, for the session's lists.
    static QStringList KnownFiles();
    static void AddKnownFile(const QString& fileName);
};

}   // namespace Bxr

#pragma once
// A throwaway PostgreSQL server made the library's connection of a name, for the tests that
// read it through the data sets, the reports and the designer's dialogs.

#include "PostgresServer.h"
#include "platform/data/Database.h"

namespace bxr_test {

// Starts Server and defines it as the connection Name (user bxr, database postgres). Empty
// when the connection is ready; else why not, for the suite to skip with.
inline QString StartAsConnection(PostgresServer& Server, const QString& Name)
{
    if (QString whyNot = Server.Start(); !whyNot.isEmpty()) return whyNot;
    Bxr::TDatabaseParams p;
    p.Driver = QStringLiteral("QPSQL");
    p.Host = QStringLiteral("127.0.0.1");
    p.Port = Server.Port();
    p.DatabaseName = QStringLiteral("postgres");
    p.UserName = QStringLiteral("bxr");
    Bxr::TDatabase::Define(Name, p);
    return QString();
}

}   // namespace bxr_test

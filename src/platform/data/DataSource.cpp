/*
 * Turns a source text such as csv:FILE or db:CONNECTION?sql=... into an open dataset.
 * CreateDataSource picks a maker by the prefix and hands it the text after that prefix; the maker
 * splits off the file or connection name, checks the options and returns a configured dataset that
 * is still closed. Naming and opening come last, in CreateDataSource. The whole source text
 * travels along with the shortened one, so that a message about a bad part can quote it in full.
 */
#include "platform/data/DataSource.h"

#include "platform/data/CsvDataSet.h"
#include "platform/data/Database.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/Session.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/XmlDataSet.h"

#include <memory>

namespace Bxr {

namespace {
// Never returns, so a caller can go on after a failed check as if the value were valid.
[[noreturn]] void badSource(const QString& source, const QString& why)
{
    throw EDatabaseError(QStringLiteral("Bad data source '%1': %2").arg(source, why));
}

// csv:FILE[?sep=;&encoding=windows-1252&header=no]
std::unique_ptr<TDataSet> makeCsv(const QString& source, const QString& rest, TComponent* owner)
{
    // Only the first '?' splits; a later one stays in the options. Without one, the whole text is
    // the file name and no option is set.
    const int q = int(rest.indexOf(QLatin1Char('?')));
    const QString file = q < 0 ? rest : rest.left(q);
    if (file.isEmpty()) {
        badSource(source, QStringLiteral("no file given"));
    }
    auto csv = std::make_unique<TCsvDataSet>(owner);
    csv->SetFileName(file);
    if (q >= 0) {
        for (const QString& option : rest.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // An option without '=' gives eq = -1, and left(-1) returns the whole text: "header"
            // alone becomes the key header with an empty value, which the yes/no check refuses.
            const int eq = int(option.indexOf(QLatin1Char('=')));
            const QString key = option.left(eq).toLower();
            const QString value = eq < 0 ? QString() : option.mid(eq + 1);
            if (key == QLatin1String("sep")) {
                const QString sep =
                    value == QLatin1String("tab") || value == QLatin1String("\\t") ? QStringLiteral("\t") : value;
                // An '&' cannot be the separator, because the split above has already consumed it:
                // "sep=&" arrives here with an empty value and is refused.
                if (sep.size() != 1) {
                    badSource(source, QStringLiteral("sep takes one character (or tab), not '%1'").arg(value));
                }
                csv->SetDelimiter(sep[0]);
            } else if (key == QLatin1String("encoding")) {
                // The try block in CreateDataSource covers only SetName and Open, so an error from
                // SetEncoding has to get the source text here.
                try {
                    csv->SetEncoding(value);
                } catch (const EDatabaseError& e) {
                    badSource(source, e.message());
                }
            } else if (key == QLatin1String("header")) {
                if (value != QLatin1String("yes") && value != QLatin1String("no")) {
                    badSource(source, QStringLiteral("header is yes or no, not '%1'").arg(value));
                }
                csv->SetHasHeader(value == QLatin1String("yes"));
            } else {
                badSource(source, QStringLiteral("unknown option '%1' (sep, encoding and header are known)").arg(key));
            }
        }
    }
    return csv;
}

// json:FILE[?path=PATH], xml:FILE[?path=PATH]; the path runs to the end as it stands.
// json:FILE?master=MASTERPATH&path=PATH (and xml:): the rows under each row of the master path.
std::unique_ptr<TDataSet> makeTree(const QString& source, const QString& rest, std::unique_ptr<TTreeDataSet> ds)
{
    const int q = int(rest.indexOf(QLatin1Char('?')));
    const QString file = q < 0 ? rest : rest.left(q);
    if (file.isEmpty()) {
        badSource(source, QStringLiteral("no file given"));
    }
    ds->SetFileName(file);
    if (q >= 0) {
        QString option = rest.mid(q + 1);
        if (option.startsWith(QLatin1String("master="))) {
            // With "master=/a&path=b", pathAt is 9: the master path is the 2 characters from 7,
            // and the text from 10, "path=b", goes on to the check below. A master path ends at
            // the first "&path=", so it cannot contain that text itself.
            const int pathAt = int(option.indexOf(QLatin1String("&path=")));
            if (pathAt < 0) {
                badSource(source, QStringLiteral("master=MASTERPATH needs &path=PATH after it"));
            }
            ds->SetMasterPath(option.mid(7, pathAt - 7));
            option = option.mid(pathAt + 1);
        }
        if (!option.startsWith(QLatin1String("path="))) {
            badSource(source,
                      QStringLiteral("unknown option '%1' (path is known)").arg(option.left(option.indexOf(u'='))));
        }
        ds->SetPath(option.mid(5));
    }
    return ds;
}

// Also serves db: sources, where the text before the marker is a connection name instead of a
// file. The result is a TSqlQuery for ?sql= and a TSqlTable for ?table=.
std::unique_ptr<TDataSet> makeSqlite(const QString& source, const QString& rest, TComponent* owner)
{
    const int sqlAt = rest.indexOf(QLatin1String("?sql="));
    const int tableAt = rest.indexOf(QLatin1String("?table="));
    // The marker that comes first wins, so a "?table=" inside a statement stays part of it. For
    // "a.db?sql=SELECT 1", sqlAt is 4 and tableAt is -1: the file is "a.db" and the statement
    // starts at 4 + 5 = 9.
    const int at = (sqlAt >= 0 && (tableAt < 0 || sqlAt < tableAt)) ? sqlAt : tableAt;
    if (at < 0) {
        badSource(source, QStringLiteral("expected sqlite:FILE?sql=SELECT ... or sqlite:FILE?table=NAME"));
    }
    const QString file = rest.left(at);
    if (file.isEmpty()) {
        badSource(source, QStringLiteral("no database file given"));
    }
    if (at == sqlAt) {
        const QString sql = rest.mid(at + 5);
        if (sql.trimmed().isEmpty()) {
            badSource(source, QStringLiteral("no SQL statement given"));
        }
        auto q = std::make_unique<TSqlQuery>(owner);
        q->SetDatabaseName(file);
        q->SetSQL(sql);
        return q;
    }
    const QString table = rest.mid(at + 7);
    if (table.isEmpty()) {
        badSource(source, QStringLiteral("no table name given"));
    }
    auto t = std::make_unique<TSqlTable>(owner);
    t->SetDatabaseName(file);
    t->SetTableName(table);
    return t;
}
}   // namespace

TDataSet* CreateDataSource(const QString& source, const QString& componentName, TComponent* owner)
{
    // Holds the dataset until the release at the end, so that an exception from SetName or Open
    // destroys it on the way out.
    std::unique_ptr<TDataSet> ds;
    if (source.startsWith(QLatin1String("sqlite:"))) {
        ds = makeSqlite(source, source.mid(7), owner);
    } else if (source.startsWith(QLatin1String("csv:"))) {
        ds = makeCsv(source, source.mid(4), owner);
    } else if (source.startsWith(QLatin1String("json:"))) {
        ds = makeTree(source, source.mid(5), std::make_unique<TJsonDataSet>(owner));
    } else if (source.startsWith(QLatin1String("xml:"))) {
        ds = makeTree(source, source.mid(4), std::make_unique<TXmlDataSet>(owner));
    } else if (source.startsWith(QLatin1String("db:"))) {
        // A connection defined in the settings (PostgreSQL, MySQL, ODBC, or a named SQLite file).
        Session();
        const QString rest = source.mid(3);
        // Without a '?' left(-1) returns the whole text: "db:sales" passes the check below if
        // sales is defined, and makeSqlite then refuses it for having neither ?sql= nor ?table=.
        const QString name = rest.left(rest.indexOf(QLatin1Char('?')));
        // TDatabase::Connect falls back on host connections and files for an unknown name; this
        // check keeps db: to defined connections.
        if (!TDatabase::IsDefined(name)) {
            badSource(source,
                      QStringLiteral("no connection named '%1' in the settings (group Databases/%1)").arg(name));
        }
        ds = makeSqlite(source, rest, owner);
    } else {
        badSource(source,
                  QStringLiteral("expected sqlite:FILE?sql=..., sqlite:FILE?table=NAME, csv:FILE, json:FILE?path=..., "
                                 "xml:FILE?path=... or db:CONNECTION?sql=..."));
    }
    try {
        ds->SetName(componentName);
        ds->Open();
    } catch (const EComponentError& e) {
        // What one handler throws is not caught by the next handler of the same try, so the
        // message is wrapped only once.
        badSource(source, e.message());
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(QStringLiteral("Data source '%1': %2").arg(source, e.message()));
    }
    return ds.release();
}

}   // namespace Bxr

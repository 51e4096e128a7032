#include "platform/data/DataSource.h"

#include "platform/data/CsvDataSet.h"
#include "platform/data/SqlDataSet.h"

#include <memory>

namespace {
[[noreturn]] void badSource(const QString& source, const QString& why)
{
    throw EDatabaseError(QStringLiteral("Bad data source '%1': %2").arg(source, why));
}

std::unique_ptr<TDataSet> makeSqlite(const QString& source, const QString& rest, TComponent* owner)
{
    const int sqlAt = rest.indexOf(QLatin1String("?sql="));
    const int tableAt = rest.indexOf(QLatin1String("?table="));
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
}  // namespace

TDataSet* CreateDataSource(const QString& source, const QString& componentName, TComponent* owner)
{
    std::unique_ptr<TDataSet> ds;
    if (source.startsWith(QLatin1String("sqlite:"))) {
        ds = makeSqlite(source, source.mid(7), owner);
    } else if (source.startsWith(QLatin1String("csv:"))) {
        if (source.size() == 4) {
            badSource(source, QStringLiteral("no file given"));
        }
        auto csv = std::make_unique<TCsvDataSet>(owner);
        csv->SetFileName(source.mid(4));
        ds = std::move(csv);
    } else {
        badSource(source, QStringLiteral("expected sqlite:FILE?sql=..., sqlite:FILE?table=NAME or csv:FILE"));
    }
    try {
        ds->SetName(componentName);
        ds->Open();
    } catch (const EComponentError& e) {
        badSource(source, e.message());
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(QStringLiteral("Data source '%1': %2").arg(source, e.message()));
    }
    return ds.release();
}

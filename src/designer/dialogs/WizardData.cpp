/*
 * Turns a source string, which is either a defined connection name or a file path, into an opened
 * data set of a report. WizardSourceKind sorts the string, and both SuggestedRowPath and
 * CreateWizardDataSet branch on its answer. A data set that opens from a file also puts that file
 * into the recent list in the user's settings, which WizardSources later merges with the
 * connections and the session's databases.
 */
#include "designer/dialogs/WizardData.h"

#include "designer/DesignerOptions.h"
#include "platform/data/CsvDataSet.h"
#include "platform/data/Database.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/Session.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/XmlDataSet.h"
#include "report/Report.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <memory>

namespace Bxr {

namespace {

constexpr int kRecentDataFiles = 8;
const QString recentKey = QStringLiteral("Designer/RecentDataFiles");

// Builds a fresh QSettings on each call; its destructor writes pending changes, so a value set
// through the temporary is handed over by the end of that statement.
QSettings settings()
{
    return QSettings(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                     QLatin1String(kBxSettingsApplication));
}

// The delimiter of a CSV file: the one of ',', ';' and tab its first line holds most of.
QChar guessDelimiter(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return QLatin1Char(',');
    // The cap keeps a large file without line breaks from being read whole.
    const QByteArray line = f.readLine(64 * 1024);
    QChar best = QLatin1Char(',');
    // Comma starts as the best and a rival needs strictly more, so ties and a line with none of
    // the three give a comma: "a;b,c;d" has two semicolons against one comma and gives ';'.
    qsizetype most = line.count(',');
    for (char c : {';', '\t'})
        if (line.count(c) > most) {
            most = line.count(c);
            best = QLatin1Char(c);
        }
    return best;
}

}   // namespace

TWizardSourceKind WizardSourceKind(const QString& source)
{
    // Asked before the suffix, so a connection named "sales.csv" still counts as a database.
    if (TDatabase::IsDefined(source)) return TWizardSourceKind::Database;
    const QString suffix = QFileInfo(source).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return TWizardSourceKind::Csv;
    if (suffix == QLatin1String("json")) return TWizardSourceKind::Json;
    if (suffix == QLatin1String("xml")) return TWizardSourceKind::Xml;
    return TWizardSourceKind::Database;
}

QStringList RecentDataFiles()
{
    return settings().value(recentKey).toStringList();
}

void AddRecentDataFile(const QString& fileName)
{
    if (fileName.isEmpty() || TDatabase::IsDefined(fileName)) return;
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList files = RecentDataFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice; the
    // absolute path makes different relative spellings match.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentDataFiles) files.removeLast();
    settings().setValue(recentKey, files);
}

QStringList WizardSources()
{
    QStringList out = TDatabase::Names();
    QStringList files = RecentDataFiles();
    for (const QString& known : Session().GetDatabaseNames())
        if (!TDatabase::IsDefined(known)) files << known;
    for (const QString& f : files) {
        const QString path = QFileInfo(f).absoluteFilePath();
        // Drops session names that are not files, files that have since gone, and paths already
        // taken from the other list.
        if (QFileInfo(path).isFile() && !out.contains(path)) out << path;
    }
    return out;
}

QString SuggestedRowPath(const QString& fileName)
{
    if (WizardSourceKind(fileName) != TWizardSourceKind::Json) return QString();
    QFile f(fileName);
    constexpr qint64 kLargest = 32 * 1024 * 1024;   // a suggestion is not worth reading more
    if (f.size() > kLargest || !f.open(QIODevice::ReadOnly)) return QString();
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject()) return QString();
    const QJsonObject root = doc.object();
    // QJsonObject iterates in key order, not file order: with "orders" and "items" both holding
    // objects, "items" is suggested. Only an array's first element is tested.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonArray rows = it.value().toArray();
        if (!rows.isEmpty() && rows.first().isObject()) {
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            const QString name = it.key();
            // A key such as "order lines" needs the quoted form, $['order lines'][*].
            return plain.match(name).hasMatch() ? QStringLiteral("$.%1[*]").arg(name)
                                                : QStringLiteral("$['%1'][*]").arg(name);
        }
    }
    return QString();
}

QString UniqueDataSetName(const TBxReport* report, const QString& base)
{
    QString name;
    for (QChar c : base) {
        // Anything but an ASCII letter or digit becomes an underscore, runs of them just one and
        // leading ones none: "Größe 1" gives "Gr_e_1".
        const bool ascii = c.unicode() < 128;
        if (ascii && c.isLetterOrNumber())
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('_')))
            name += QLatin1Char('_');
    }
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    if (name.isEmpty() || name.at(0).isDigit()) name.prepend(QStringLiteral("Data"));
    // Data set names are compared without regard to case; with no report every name is free.
    auto taken = [report](const QString& n) {
        if (!report) return false;
        if (report->FindComponent(n)) return true;
        for (const TDataSet* ds : report->DataSources())
            if (ds->Name().compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString unique = name;
    for (int k = 2; taken(unique); ++k) unique = name + QString::number(k);
    return unique;
}

TDataSet* CreateWizardDataSet(TBxReport* report, const QString& source, const QString& table,
                              const QString& rowPath)
{
    std::unique_ptr<TDataSet> ds;
    // Cuts at the last dot only, so "a.b.csv" gives "a.b" and then the name "a_b".
    QString base = QFileInfo(source).completeBaseName();
    switch (WizardSourceKind(source)) {
    case TWizardSourceKind::Database: {
        auto* t = new TSqlTable(report);
        ds.reset(t);
        t->SetDatabaseName(source);
        t->SetTableName(table);
        base = table;
        break;
    }
    case TWizardSourceKind::Csv: {
        auto* c = new TCsvDataSet(report);
        ds.reset(c);
        c->SetFileName(source);
        c->SetDelimiter(guessDelimiter(source));
        break;
    }
    case TWizardSourceKind::Json:
    case TWizardSourceKind::Xml: {
        TTreeDataSet* d = WizardSourceKind(source) == TWizardSourceKind::Json
            ? static_cast<TTreeDataSet*>(new TJsonDataSet(report))
            : new TXmlDataSet(report);
        ds.reset(d);
        d->SetFileName(source);
        d->SetPath(rowPath.trimmed());
        break;
    }
    }
    ds->SetName(UniqueDataSetName(report, base));
    ds->SetStoreActive(false);
    ds->Open();   // raises; the unique_ptr takes it out of the report again
    report->FillDSList();
    // Reached only once Open has succeeded, so a file that fails to open does not enter the recent
    // list.
    if (!TDatabase::IsDefined(source)) AddRecentDataFile(source);
    return ds.release();
}

}   // namespace Bxr

/*
 * Loads a delimited text file into the row store behind a dataset. LoadStore decodes the whole
 * file, then scans the text twice: the first scan checks the shape of the records and gathers a
 * type guess per column, the second converts each cell to its column's type and appends it. The
 * settings can change only while the dataset is closed, because they are read during the load. A
 * bad file, header or value ends the load with an exception that names the source, and the line
 * where there is one.
 */
#include "platform/data/CsvDataSet.h"

#include "platform/component/Resource.h"
#include "platform/data/CsvParser.h"
#include "platform/data/TypeGuess.h"
#include "platform/data/ValueText.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <utility>
#include <vector>

namespace Bxr {

TCsvDataSet::TCsvDataSet(TComponent* owner) : TStoredDataSet(owner) {}

void TCsvDataSet::CheckInactive() const
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    }
}

void TCsvDataSet::SetFileName(const QString& f)
{
    CheckInactive();
    m_fileName = f;
}

void TCsvDataSet::SetDelimiter(QChar c)
{
    CheckInactive();
    // The scanner gives quotes and line breaks a meaning of their own, so a delimiter equal to one
    // of them would make records ambiguous.
    if (c == '"' || c == '\n' || c == '\r') {
        throw DataSetError(QStringLiteral("'%1' cannot separate fields").arg(QString(c)));
    }
    m_delimiter = c;
}

void TCsvDataSet::SetFieldType(const QString& fieldName, TFieldType type)
{
    CheckInactive();
    // The key is upper case because LoadStore looks types up by the upper-cased header name. A
    // name that matches no column has no effect, and a second declaration for the same name
    // replaces the first.
    m_declared.insert(fieldName.toUpper(), type);
}

namespace {

QString readTextFile(const QString& fileName, const QString& encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EDatabaseError(QStringLiteral("Cannot open file '%1': %2").arg(fileName, file.errorString()));
    }
    QByteArray bytes;
    try {
        // ReadCapped reports its failure as EReadError; it is turned into EDatabaseError so that
        // callers meet one error type, with a hint at what to do with larger data.
        bytes = ReadCapped(file, TCsvDataSet::MaxFileSize, QStringLiteral("'%1'").arg(fileName));
    } catch (const EReadError& e) {
        throw EDatabaseError(e.message() + QStringLiteral("; load larger data through SQLite"));
    }
    // Stateless makes an incomplete sequence at the end of the bytes count as an error, so a file
    // cut off inside a multi-byte character is refused by the check below.
    QStringDecoder decoder(encoding.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        throw EDatabaseError(QStringLiteral("%1: the file is not valid %2 text").arg(fileName, encoding));
    }
    // A byte order mark left in place would become part of the first field name, and a quoted
    // first field would no longer start with its quote.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

[[noreturn]] void badValue(const QString& file, int line, const QString& field, const QString& value, TFieldType type)
{
    // mid(2) drops the "ft" prefix, so ftDate reads as "Date". The last three texts go into one
    // arg call, so a "%5" inside the value is not taken for a placeholder.
    throw EDatabaseError(QStringLiteral("%1, line %2: '%3' is not a valid %4 value for field '%5'")
                             .arg(file)
                             .arg(line)
                             .arg(value, FieldTypeName(type).mid(2), field));
}

// Converts one cell and appends exactly one entry to column c, or throws through badValue. Text
// and bytes take the raw field with its blanks; the other types parse the trimmed text, and a
// field of blanks becomes Null there.
void appendCell(TRowStore& store, int c, const TCsvRecord& r, const QString& file)
{
    const QString& raw = r.fields[c];
    const TFieldType type = store.ColumnType(c);
    const QString s = raw.trimmed();
    // In a text column an unquoted empty field is Null while a quoted one ("") is an empty string.
    // In other columns both are Null.
    if (raw.isEmpty() && !(r.quoted[c] && TRowStore::StorageOf(type) == TRowStore::stText)) {
        store.AppendNull(c);
        return;
    }
    qint64 i = 0;
    double d = 0;
    bool b = false;
    switch (TRowStore::StorageOf(type)) {
    case TRowStore::stText: store.AppendText(c, raw); return;
    case TRowStore::stBytes: store.AppendBytes(c, raw.toUtf8()); return;
    case TRowStore::stDouble:
        if (s.isEmpty()) {
            store.AppendNull(c);
        } else if ((type == ftFloat && ParseNumber(s, d)) || (type == ftDate && ParseIsoDate(s, d)) ||
                   (type == ftDateTime && ParseIsoDateTime(s, d)) || (type == ftTime && ParseIsoTime(s, d))) {
            store.AppendDouble(c, d);
        } else {
            badValue(file, r.line, store.ColumnName(c), raw, type);
        }
        return;
    case TRowStore::stInteger:
        if (s.isEmpty()) {
            store.AppendNull(c);
        } else if (type == ftBoolean && ParseBoolean(s, b)) {
            store.AppendInteger(c, b ? 1 : 0);
        } else if ((type == ftCurrency || type == ftBCD) && ParseNumber(s, d)) {
            // Currency and BCD columns are stored as Currency's scaled integer, not as a floating
            // point number.
            store.AppendInteger(c, Currency::fromDouble(d).scaled);
        } else if (IsIntegerFieldType(type) && ParseInteger(s, i) &&
                   (type == ftLargeint || (i >= INT_MIN && i <= INT_MAX))) {
            store.AppendInteger(c, i);
        } else {
            badValue(file, r.line, store.ColumnName(c), raw, type);
        }
        return;
    }
}

}   // namespace

void TCsvDataSet::RebaseFiles(const QString& dir)
{
    // Moves this class's own file name first, then lets the base rebase what it holds.
    m_fileName = RebasedFile(m_fileName, dir);
    TStoredDataSet::RebaseFiles(dir);
}

QStringList TCsvDataSet::NamedFiles() const
{
    return m_fileName.isEmpty() ? QStringList() : QStringList{ResolvedFile(m_fileName)};
}

void TCsvDataSet::SetEncoding(const QString& name)
{
    CheckInactive();
    // An unknown name is refused here, before it is stored, so the load never starts with a
    // decoder that does not exist.
    if (!QStringDecoder(name.toLatin1().constData()).isValid())
        throw EDatabaseError(QStringLiteral("Unknown encoding '%1'").arg(name));
    m_encoding = name;
}

void TCsvDataSet::SetHasHeader(bool v)
{
    CheckInactive();
    m_hasHeader = v;
}

// Everything that can be checked without converting values is checked before the store is touched,
// so a malformed record or header leaves the store's old contents alone. A bad value in the second
// scan can still stop it part filled.
void TCsvDataSet::LoadStore(TRowStore& store)
{
    if (m_fileName.isEmpty()) {
        throw DataSetError(QStringLiteral("No file name given"));
    }
    const QString& source = m_fileName;
    const QString text = readTextFile(ResolvedFile(m_fileName), m_encoding);
    // Two passes over the text, one record at a time: the first checks the records and learns
    // the column types, the second stores the values. No list of all records is ever held.
    TCsvRecord header;
    bool haveHeader = false;
    int rows = 0;
    std::vector<TTypeGuess> guesses;
    ForEachCsvRecord(text, m_delimiter, source, [&](const TCsvRecord& r) {
        if (!haveHeader) {
            haveHeader = true;
            if (m_hasHeader) {
                // A copy is needed, as the scanner reuses its record object for the next row.
                header = r;
            } else {
                header.line = 1;
                for (int c = 0; c < r.fields.size(); ++c) header.fields << QStringLiteral("Field%1").arg(c + 1);
            }
            // Sized before the header's early return, so that a file with only a header still has
            // one guess per column.
            guesses.resize(size_t(header.fields.size()));
            if (m_hasHeader) {
                return;
            }
        }
        // Both scans index cells by column number, so each record must have exactly as many fields
        // as the header. Without a header row the first record sets the number.
        if (r.fields.size() != header.fields.size()) {
            throw EDatabaseError(QStringLiteral("%1, line %2: %3 fields where the header has %4")
                                     .arg(source)
                                     .arg(r.line)
                                     .arg(r.fields.size())
                                     .arg(header.fields.size()));
        }
        for (int c = 0; c < r.fields.size(); ++c) {
            guesses[size_t(c)].Add(r.fields[c]);
        }
        ++rows;
    });
    // Without a header row an empty file is accepted and gives no columns and no rows.
    if (!haveHeader && m_hasHeader) {
        throw EDatabaseError(QStringLiteral("%1: the file has no header row").arg(source));
    }
    QSet<QString> seen;
    for (const QString& name : header.fields) {
        // Names are compared as they will be looked up, trimmed and in any case: "Id" and " ID "
        // are duplicates.
        const QString key = name.trimmed().toUpper();
        if (key.isEmpty() || seen.contains(key)) {
            throw EDatabaseError(
                QStringLiteral("%1, line %2: %3 field name '%4' in the header")
                    .arg(source)
                    .arg(header.line)
                    .arg(key.isEmpty() ? QStringLiteral("an empty") : QStringLiteral("a duplicate"), name));
        }
        seen.insert(key);
    }
    store.Clear();
    for (int c = 0; c < header.fields.size(); ++c) {
        const QString name = header.fields[c].trimmed();
        const TTypeGuess& guess = guesses[size_t(c)];
        // A declared type wins over the guess, whatever the values look like; values that do not
        // fit it fail in the second scan.
        const TFieldType type = m_declared.value(name.toUpper(), guess.Type());
        // The size of a text column is its longest value, but at least 1, so a column with only
        // empty values still gets a usable size.
        store.AddColumn(name, type, IsTextFieldType(type) ? qMax(1, guess.maxLength) : 0);
    }
    store.Reserve(rows);
    bool skipHeader = m_hasHeader;
    ForEachCsvRecord(text, m_delimiter, source, [&](const TCsvRecord& r) {
        // std::exchange gives true only for the first record, which is the header when there is
        // one.
        if (std::exchange(skipHeader, false)) {
            return;
        }
        // The store was cleared and given one column per header field, and the first scan proved
        // each record has that many, so r.fields[c] stays in range.
        for (int c = 0; c < store.ColumnCount(); ++c) {
            appendCell(store, c, r, source);
        }
        store.EndRow();
    });
}

}   // namespace Bxr

/*
 * Copies the content of a Qt item model or of an executed SQL query into the row store when the
 * dataset opens. For a model, the cells are read once into memory, field types and sizes are
 * worked out from them, and then they are converted and stored. At the end of loading the dataset
 * connects to the model's change signals. A change causes a new read at once, or marks the copy
 * stale until the next First while controls are disabled. The query dataset has no such link and
 * reads its result afresh at each load.
 */
#include "platform/data/ModelDataSet.h"

#include "platform/data/SqlReader.h"
#include "platform/data/ValueText.h"

#include <QAbstractItemModel>
#include <QSqlError>
#include <vector>

namespace Bxr {

namespace {

// Longer texts make a memo field, as an unsized SQL text column does.
constexpr int maxStringLength = 255;

// Types not listed become texts, shown as QVariant::toString gives them.
TFieldType fieldTypeOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char: return ftSmallint;
    case QMetaType::Int:
    case QMetaType::UInt: return ftInteger;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Float:
    case QMetaType::Double: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    default: return ftString;
    }
}

bool isAbsent(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// One cell into its column, converted to the column's type where the model mixes types.
void appendCell(TRowStore& store, int c, const QVariant& v)
{
    if (isAbsent(v)) {
        store.AppendNull(c);
        return;
    }
    const TFieldType t = store.ColumnType(c);
    bool ok = true;
    switch (TRowStore::StorageOf(t)) {
    case TRowStore::stInteger:
        if (t == ftBoolean) {
            // Booleans share the integer storage, so true is kept as 1 and false as 0.
            store.AppendInteger(c, v.toBool());
        } else {
            const qint64 i = v.toLongLong(&ok);
            // Nothing is appended when the conversion fails, which leaves the row one value short.
            // The caller has to discard the store after the exception, as LoadStore does.
            if (ok) store.AppendInteger(c, i);
        }
        break;
    case TRowStore::stDouble:
        // A value of a date or time field must convert to exactly that kind and be valid.
        // Otherwise the last branch rejects it, so a date is never stored as some plain number.
        if (t == ftDate && v.canConvert<QDate>() && v.toDate().isValid()) {
            store.AppendDouble(c, DaysFromDate(v.toDate()));
        } else if (t == ftTime && v.canConvert<QTime>() && v.toTime().isValid()) {
            store.AppendDouble(c, DaysFromTime(v.toTime()));
        } else if (t == ftDateTime && v.canConvert<QDateTime>() && v.toDateTime().isValid()) {
            store.AppendDouble(c, DaysFromDateTime(v.toDateTime()));
        } else if (t == ftFloat) {
            const double d = v.toDouble(&ok);
            if (ok) store.AppendDouble(c, d);
        } else {
            ok = false;
        }
        break;
    case TRowStore::stBytes: store.AppendBytes(c, v.toByteArray()); break;
    case TRowStore::stText: store.AppendText(c, v.toString()); break;
    }
    if (!ok) {
        throw EDatabaseError(QStringLiteral("the value '%1' does not fit the %2 field '%3'")
                                 .arg(v.toString(), FieldTypeName(t), store.ColumnName(c)));
    }
}

}   // namespace

// ---- TModelDataSet --------------------------------------------------------------------------

TModelDataSet::TModelDataSet(TComponent* owner) : TStoredDataSet(owner) {}

TModelDataSet::TModelDataSet(QAbstractItemModel* model, const QString& name, TComponent* owner)
    : TStoredDataSet(owner)
{
    SetName(name);
    SetModel(model);
}

TModelDataSet::~TModelDataSet()
{
    // The connected lambdas call into this object, so they are removed while its members still
    // exist.
    Watch(false);
}

void TModelDataSet::SetModel(QAbstractItemModel* model)
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    }
    // Nothing is connected here; LoadStore does that once the model has been read.
    m_model = model;
}

void TModelDataSet::SetRole(int role)
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    }
    m_role = role;
}

void TModelDataSet::LoadStore(TRowStore& store)
{
    if (!m_model) {
        throw DataSetError(QStringLiteral("No model given"));
    }
    QAbstractItemModel& model = *m_model;
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    if (columns == 0) {
        throw DataSetError(QStringLiteral("The model has no columns"));
    }
    store.Clear();
    // Types from the first value of each column that is there; all-Null columns are texts.
    std::vector<TFieldType> types(size_t(columns), ftUnknown);
    std::vector<int> longest(size_t(columns), 0);
    // Row by row, cell (r, c) at r * columns + c; absent values stay invalid variants. Keeping
    // them means that the types are found from the very values stored later, without asking the
    // model twice.
    std::vector<QVariant> cells(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QVariant v = model.data(model.index(r, c), m_role);
            if (isAbsent(v)) continue;
            TFieldType& t = types[size_t(c)];
            const TFieldType own = fieldTypeOf(v);
            // The type widens as values come in: an int followed by 2.5 gives ftFloat, an int
            // followed by a qint64 gives ftLargeint. A text turns the column into ftString, and it
            // stays so whatever follows. In other mixtures the first type stands, and a value that
            // does not fit it fails in appendCell.
            if (t == ftUnknown) {
                t = own;
            } else if (t != own && IsNumericFieldType(t) && IsNumericFieldType(own)) {
                // Whole numbers and fractions in one column: a float column.
                t = (t == ftFloat || own == ftFloat) ? ftFloat : ftLargeint;
            } else if (t != own && own == ftString) {
                t = ftString;
            }
            if (own == ftString) longest[size_t(c)] = qMax(longest[size_t(c)], int(v.toString().size()));
            cells[size_t(r) * size_t(columns) + size_t(c)] = std::move(v);
        }
    }
    QStringList names;
    for (int c = 0; c < columns; ++c) {
        // Headers are compared without regard to case: "Qty" and then "qty" in the second column
        // give the fields Qty and qty_2. A blank header gives the column's number, counted from 1.
        QString name = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        if (name.isEmpty()) name = QString::number(c + 1);
        // Two headers of one text: the later one gets its column number.
        if (names.contains(name, Qt::CaseInsensitive)) name += QLatin1Char('_') + QString::number(c + 1);
        names << name;
        TFieldType t = types[size_t(c)] == ftUnknown ? ftString : types[size_t(c)];
        int size = 0;
        if (t == ftString) {
            // A column that mixed texts with other values holds their texts too.
            for (int r = 0; r < rows; ++r) {
                const QVariant& v = cells[size_t(r) * size_t(columns) + size_t(c)];
                if (!isAbsent(v)) longest[size_t(c)] = qMax(longest[size_t(c)], int(v.toString().size()));
            }
            // The size is at least 1, also for a column without values. A longest text of 255
            // characters still makes a string field, one of 256 a memo, which has no size.
            size = qMax(1, longest[size_t(c)]);
            if (size > maxStringLength) {
                t = ftMemo;
                size = 0;
            }
        }
        store.AddColumn(name, t, size);
    }
    store.Reserve(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            try {
                appendCell(store, c, cells[size_t(r) * size_t(columns) + size_t(c)]);
            } catch (const EDatabaseError& e) {
                // The failed row is incomplete, so the store is emptied rather than left with
                // columns of unequal length.
                store.Clear();
                throw DataSetError(QStringLiteral("record %1: %2").arg(r + 1).arg(e.message()));
            }
        }
        store.EndRow();
    }
    // The copy now matches the model. Watching starts last, so a load that fails adds no
    // connections.
    m_stale = false;
    Watch(true);
}

void TModelDataSet::InternalClose()
{
    // Watching ends with the copy it protects; opening again reads the model and connects anew.
    Watch(false);
    m_stale = false;
    TStoredDataSet::InternalClose();
}

void TModelDataSet::Watch(bool on)
{
    // Old connections go first even when watching is turned on, because Refresh can load again
    // without closing. Otherwise one change would arrive several times.
    for (const QMetaObject::Connection& c : std::as_const(m_watch)) QObject::disconnect(c);
    m_watch.clear();
    if (!on || !m_model) return;
    QAbstractItemModel* model = m_model;
    auto changed = [this] { ModelChanged(); };
    m_watch << connect(model, &QAbstractItemModel::dataChanged, this, changed)
            << connect(model, &QAbstractItemModel::headerDataChanged, this, changed)
            << connect(model, &QAbstractItemModel::rowsInserted, this, changed)
            << connect(model, &QAbstractItemModel::rowsRemoved, this, changed)
            << connect(model, &QAbstractItemModel::rowsMoved, this, changed)
            << connect(model, &QAbstractItemModel::columnsInserted, this, changed)
            << connect(model, &QAbstractItemModel::columnsRemoved, this, changed)
            << connect(model, &QAbstractItemModel::columnsMoved, this, changed)
            << connect(model, &QAbstractItemModel::layoutChanged, this, changed)
            << connect(model, &QAbstractItemModel::modelReset, this, changed)
            << connect(model, &QObject::destroyed, this, [this] {
                   // The list is emptied before closing, so that Watch(false) finds nothing to
                   // disconnect from a model that is being destroyed.
                   m_watch.clear();
                   Close();
               });
}

void TModelDataSet::ModelChanged()
{
    // The mark is set in either case: Refresh clears it when it runs at once, and BeforeFirst acts
    // on it when the change had to wait.
    m_stale = true;
    // A walk in progress keeps its copy until its next pass starts.
    if (!ControlsDisabled()) Refresh();
}

void TModelDataSet::BeforeFirst()
{
    // Reached with the mark set after a change during a walk; controls are then usually still
    // disabled, and Refresh takes the way that keeps the fields.
    if (m_stale) Refresh();
}

// Takes one of two ways: with controls enabled the dataset is closed and opened, so the fields are
// built again; with controls disabled only the rows are exchanged.
void TModelDataSet::Refresh()
{
    if (!Active()) return;
    m_stale = false;
    // Closed and opened again: the model may have gained or lost columns, and the fields
    // follow them. Views and the report see the dataset's dataChanged as after any Open.
    const bool disabled = ControlsDisabled();
    if (disabled) {
        // A pass in progress holds TField pointers: keep them, read the rows anew under them.
        TRowStore fresh;
        // Reading into a separate store leaves the current rows untouched if the model cannot be
        // read. LoadStore also renews the connections.
        LoadStore(fresh);
        bool same = fresh.ColumnCount() == m_store.ColumnCount();
        // The rows are exchanged only if the columns agree in number, order, name and type, as the
        // existing fields refer to them. If they differ, the old rows stay in use for this pass.
        for (int c = 0; same && c < fresh.ColumnCount(); ++c) {
            same = fresh.ColumnName(c).compare(m_store.ColumnName(c), Qt::CaseInsensitive) == 0 &&
                   fresh.ColumnType(c) == m_store.ColumnType(c);
        }
        if (same) {
            m_store = std::move(fresh);
            Refilter();
        }
        return;
    }
    Close();
    Open();
}

// ---- TQueryDataSet --------------------------------------------------------------------------

TQueryDataSet::TQueryDataSet(TComponent* owner) : TStoredDataSet(owner) {}

TQueryDataSet::TQueryDataSet(QSqlQuery query, const QString& name, TComponent* owner)
    : TStoredDataSet(owner)
{
    SetName(name);
    SetQuery(std::move(query));
}

void TQueryDataSet::SetQuery(QSqlQuery query)
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    }
    m_query = std::move(query);
}

void TQueryDataSet::LoadStore(TRowStore& store)
{
    const QString source = Name().isEmpty() ? QStringLiteral("query") : Name();
    // A statement that failed is not active either, so the driver's error is given where there is
    // one; without it the query was simply not run.
    if (!m_query.isActive()) {
        throw DataSetError(m_query.lastError().isValid()
                               ? QStringLiteral("The query failed: %1").arg(m_query.lastError().text())
                               : QStringLiteral("The query has not been run (QSqlQuery::exec)"));
    }
    if (!m_query.isSelect()) {
        throw DataSetError(QStringLiteral("The query returns no rows"));
    }
    // After exec a query stands before its first row. Any other position means that rows have been
    // fetched, and a forward-only result cannot go back to them.
    if (m_query.at() != QSql::BeforeFirstRow) {
        if (m_query.isForwardOnly()) {
            throw DataSetError(QStringLiteral(
                "The forward-only query has been read already; run it again or leave it scrollable"));
        }
        // For this negative position seek returns false although it does move, so the result is
        // not tested.
        m_query.seek(QSql::BeforeFirstRow);
    }
    store.Clear();
    ReadQueryIntoStore(m_query, store, source);
    // Where the program found it: before the first row.
    if (!m_query.isForwardOnly()) m_query.seek(QSql::BeforeFirstRow);
}

}   // namespace Bxr

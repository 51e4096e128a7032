#pragma once
// Datasets over what a Qt program already holds: any QAbstractItemModel (a table model, a
// QStandardItemModel, a QSqlQueryModel, a proxy) and a QSqlQuery the program has run.
//
// Both read their source once into the row store when they open, so a report walks a steady
// copy. A model's columns become the fields, named by its horizontal header (DisplayRole; the
// column number where there is none), its rows the records; each field's type comes from the
// QMetaType of the column's values (QDate a date, QDateTime a date-time, qint64 a large
// integer, double a float, QByteArray a blob...), an invalid or null QVariant is Null.
//
// A live model may change while the dataset is open: outside a walk (no DisableControls in
// effect) the copy is read again at once, and during one (a report preparing, a table
// printing) the change waits for the next First, so each pass sees one state of the model.
// The model is read in the thread that opens the dataset: the model's own thread.

#include "platform/core/BxrGlobal.h"
#include "platform/data/StoredDataSet.h"

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QPointer>
#include <QSqlQuery>


namespace Bxr {

/// A data set over a Qt item model: its columns are the fields, its rows the records.
class BXR_EXPORT TModelDataSet : public TStoredDataSet {
    Q_OBJECT
public:
    explicit TModelDataSet(TComponent* owner = nullptr);
    TModelDataSet(QAbstractItemModel* model, const QString& name, TComponent* owner = nullptr);
    ~TModelDataSet() override;

    /// The model read; not owned (the dataset closes when the model is destroyed). Only while
    /// the dataset is closed.
    QAbstractItemModel* Model() const { return m_model; }
    void SetModel(QAbstractItemModel* model);
    /// The role the values are read with (Qt::DisplayRole by default; Qt::EditRole where the
    /// model keeps its raw values there).
    int Role() const { return m_role; }
    void SetRole(int role);

    /// Reads the model again now (a no-op on a closed dataset); moves to the first record.
    void Refresh();

protected:
    void LoadStore(TRowStore& store) override;
    void InternalClose() override;
    void BeforeFirst() override;

private:
    void ModelChanged();
    void Watch(bool on);

    QPointer<QAbstractItemModel> m_model;
    int m_role = Qt::DisplayRole;
    bool m_stale = false;
    QList<QMetaObject::Connection> m_watch;
};

/// A query the program has run (QSqlQuery::exec on its own connection), as a dataset: its rows
/// are read once at Open. A scrollable query is read from its first row each time; a
/// forward-only one that has been read already cannot be and raises EDatabaseError. The
/// statement is the program's: it is not checked as report SQL is.
class BXR_EXPORT TQueryDataSet : public TStoredDataSet {
    Q_OBJECT
public:
    explicit TQueryDataSet(TComponent* owner = nullptr);
    TQueryDataSet(QSqlQuery query, const QString& name, TComponent* owner = nullptr);

    /// Shares the program's query (a QSqlQuery copy reads the same result). Only while the
    /// dataset is closed.
    void SetQuery(QSqlQuery query);
    const QSqlQuery& Query() const { return m_query; }

protected:
    void LoadStore(TRowStore& store) override;

private:
    QSqlQuery m_query;
};

}   // namespace Bxr

#pragma once
// An item model over a dataset: one row per record, one column per named field, the fields'
// display texts. It follows the dataset: a change of its records or fields resets the model,
// a move of its current record is reported through currentRecordMoved.

#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

namespace Bxr {

class BXR_EXPORT TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject* parent = nullptr);

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    // The fields shown, by name; a name the dataset lacks shows empty cells.
    void SetFieldNames(const QStringList& names);
    QStringList FieldNames() const { return m_fieldNames; }
    void SetHeaderTexts(const QStringList& titles);
    void SetAlignments(const QList<TAlignment>& alignments);

    // The record of a row, and the row of the dataset's current record (-1 when none).
    TBookmark RowBookmark(int row) const;
    int RowOfBookmark(const TBookmark& bookmark) const;
    int CurrentRow() const;
    // Moves the dataset to the record of row.
    void GotoRow(int row);
    // Reads the records again.
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void currentRecordMoved(int row);

private:
    void DataSetChanged();
    void Snapshot();

    QPointer<TDataSet> m_dataSet;
    QStringList m_fieldNames;
    QStringList m_titles;
    QList<TAlignment> m_alignments;
    std::vector<QStringList> m_rows;
    std::vector<TBookmark> m_bookmarks;
    bool m_active = false;
    int m_recordCount = 0;
    int m_fieldCount = 0;
    bool m_reading = false;
};

}   // namespace Bxr

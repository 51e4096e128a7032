#pragma once
// Master and detail: the sub-detail bands of a report, tied to the data sets they print, and
// the walk that prints them for each record of their master.
//
// A sub-detail band prints the rows of its data set that belong to the master's record it
// follows. Linked by key fields (MasterLink "order_id = Orders.id") both data sets are read
// once, sorted by the key, and walked side by side (a merge): the walk refuses rows out of
// order, and rows that no master record claims are reported, not printed. Linked by a
// parameter of its query (WHERE order_id = :Orders.id) the query runs again for every master
// record. Rows a JSON or XML data set reads under its master's rows (MasterPath) are matched by
// the master row they lie under. The header prints before the first row, the footer after the
// last (its totals start over for each master record), the no-rows band instead of both when
// there are none.

#include "expr/ExprTypes.h"
#include "platform/data/DataSet.h"
#include "report/ReportTypes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace Bxr {

class TBxReport;
class TBxrBand;
class TBxrControl;
class TBxrExpression;

/// One pair of a master link: the detail's field and the master's ("order_id = Orders.id").
struct TBxrLinkPair {
    QString DetailField;
    QString MasterDataSet;   // empty: the report's main data set
    QString MasterField;
};

/// Reads a master link: pairs "field = DataSet.field" joined by ';', ',' or 'and'; the detail's
/// side may be qualified by its own data set's name. An empty list with Error set when it does
/// not read.
QList<TBxrLinkPair> ParseMasterLink(const QString& Link, QString* Error);

/// A sub-detail band with the bands and data it stands on.
struct TBxrSubDetail {
    TBxrBand* Band = nullptr;
    TBxrBand* Header = nullptr;
    TBxrBand* Footer = nullptr;
    TBxrBand* Empty = nullptr;
    TDataSet* DataSet = nullptr;
    TDataSet* Master = nullptr;
    int Level = 1;   // 1 under the detail band, 2 under a sub-detail of level 1, ...
    // Linked by keys: the field names, the detail's and the master's, in the link's order.
    QStringList Keys;
    QStringList MasterKeys;
    // Linked by query parameters: the placeholders (without the colon) and the master's fields.
    QStringList Params;
    QStringList ParamFields;
    bool ByQuery() const { return !Params.isEmpty(); }
    // Nested JSON or XML rows under the master's rows: the detail's master_row field against
    // the master's record number.
    bool ByRow = false;
};

/// What keeps a sub-detail band from printing, with the band it concerns.
struct TBxrDetailProblem {
    const TBxrBand* Band = nullptr;
    QString Message;
};

/// The report's sub-detail bands resolved against DataSets (the report's data sources; its
/// main data set is the master of level 1). Problems: a band without a data set, a data set
/// that is not there, a link that does not read or names a field that is not there, a master
/// that is neither the main data set nor another sub-detail's, a header or footer of a data
/// set no sub-detail band prints. With DataSets null only what needs no data is checked.
QList<TBxrSubDetail> ResolveSubDetails(const TBxReport& Report, const TDataSetList* DataSets,
                                       QList<TBxrDetailProblem>& Problems);

/// The walk of one preparation. Made when the report starts to prepare (it raises
/// EBxPrintError for the first problem of ResolveSubDetails); puts the detail data sets back
/// where they were when it ends.
class TBxrDetailWalk {
public:
    explicit TBxrDetailWalk(TBxReport& Report);
    ~TBxrDetailWalk();
    TBxrDetailWalk(const TBxrDetailWalk&) = delete;
    TBxrDetailWalk& operator=(const TBxrDetailWalk&) = delete;

    bool IsEmpty() const { return m_details.isEmpty(); }
    /// The bar starts: every detail data set from its first row.
    void StartBar();
    /// The bar's records are done: rows no master record claimed are reported.
    void FinishBar(bool Canceled);
    /// Elements the master's walk leaves alone: those of the sub-detail bands, and running
    /// totals and charts elsewhere that fold a detail data set's values (they take each
    /// detail row).
    bool TakesDetailRows(const TBxrBand* Band, const TBxrControl* Element) const;
    /// Prints the sub-details of the record Master is on (the detail band has just printed).
    void PrintDetailsOf(TDataSet* Master);

private:
    // Where the merge of one sub-detail stands.
    struct TState {
        QList<Variant> Key;   // of the row the detail data set is on
        QList<Variant> Prev;   // the last key met, to see rows out of order
        bool HasPrev = false;
        QList<Variant> LastMaster;   // the master key of the last run
        bool HasLast = false;
        TBookmark RunStart;   // its first row: a master record of the same key prints them again
        int Orphans = 0;
        QString FirstOrphan;
        // For each key pair, the kind both sides are read in (see KeyKinds).
        QList<int> Kinds;
    };
    void Run(TBxrSubDetail& Detail, TState& State);
    void RunByKeys(TBxrSubDetail& Detail, TState& State, int& Rows);
    void RunByQuery(TBxrSubDetail& Detail, int& Rows);
    void PrintRow(TBxrSubDetail& Detail, bool First);
    void PrintWalkBand(TBxrBand* Band);
    void Refresh(const TBxrBand* Band, const TBxrSubDetail& Detail);
    void ResetTotals(const TBxrSubDetail& Detail);
    QList<Variant> KeyOf(TDataSet* DataSet, const QStringList& Fields) const;
    // A key read in the kinds of its pairs, so that a text key meets a number key as a number.
    QList<Variant> KeyOf(TDataSet* DataSet, const QStringList& Fields, const QList<int>& Kinds) const;
    static QList<int> KeyKinds(const TBxrSubDetail& Detail);
    void Advance(TBxrSubDetail& Detail, TState& State);
    void SkipBelow(TBxrSubDetail& Detail, TState& State, const QList<Variant>& Master);

    TBxReport& m_report;
    QList<TBxrSubDetail> m_details;
    QList<TState> m_states;
    // The main data set walks some of its records (a batch run's document): see SkipBelow.
    bool m_someMasters = false;
    // Running totals outside a sub-detail's bands that fold its rows: the sub-detail of each,
    // and the list of each sub-detail (by its index).
    QHash<const TBxrControl*, const TBxrSubDetail*> m_fedBy;
    QList<QList<TBxrControl*>> m_fed;
    QSet<const TBxrControl*> m_pageFed;   // those of them in page and column footers
    QSet<const TBxrBand*> m_walked;
    // The sub-details printing now, outermost first: their headers repeat on a new page.
    QList<const TBxrSubDetail*> m_open;
    QList<QPair<TDataSet*, TBookmark>> m_marks;
};

}   // namespace Bxr

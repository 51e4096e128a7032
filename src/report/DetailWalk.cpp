/*
 * Works out which sub-detail bands a report has and what joins each to its master, then prints
 * their rows under the master's records. ResolveSubDetails builds the list of details and gathers
 * problems; the constructor of TBxrDetailWalk throws on the first one. StartBar puts linked data
 * sets on their first row, PrintDetailsOf prints what belongs to one master record and comes back
 * to itself for deeper levels, and FinishBar reports rows that no record claimed. Linked details
 * advance in step with their master through a TState kept between calls, so both sides must be
 * sorted by key; query details are reopened per master record.
 */
#include "report/DetailWalk.h"

#include "expr/ExprParser.h"
#include "platform/data/TreeDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "report/Band.h"
#include "report/Chart.h"
#include "report/Controls.h"
#include "report/Report.h"

#include <QRegularExpression>
#include <limits>

namespace Bxr {

// ---- the model: links and what they name ----------------------------------------------------

QList<TBxrLinkPair> ParseMasterLink(const QString& Link, QString* Error)
{
    // "and" separates pairs only as a whole word, in any case: "brand = Orders.brand" stays one
    // pair, while "a = M.a AND b = M.b" gives two.
    static const QRegularExpression joins(QStringLiteral("\\s*(?:;|,|\\band\\b)\\s*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<TBxrLinkPair> pairs;
    // A failure gives back an empty list, dropping pairs already read, so a caller tells it by the
    // text in Error.
    const auto fail = [&](const QString& why) {
        if (Error) *Error = why;
        return QList<TBxrLinkPair>();
    };
    if (Error) Error->clear();
    // Empty parts are skipped, so a trailing ";" does no harm. A part needs exactly one "=" with
    // text on both sides: "a = b = c" splits into three and fails.
    for (const QString& part : Link.split(joins, Qt::SkipEmptyParts)) {
        const QStringList sides = part.split(QLatin1Char('='));
        if (sides.size() != 2 || sides[0].trimmed().isEmpty() || sides[1].trimmed().isEmpty()) {
            return fail(QStringLiteral("'%1' is no pair of fields (detail_field = Master.field)").arg(part.trimmed()));
        }
        const TNameRef detail = TNameRef::FromName(sides[0].trimmed());
        const TNameRef master = TNameRef::FromName(sides[1].trimmed());
        // An unqualified master field leaves the data set name empty, which ResolveSubDetails
        // reads as the report's main data set.
        pairs.append({detail.FieldName, master.Qualified ? master.DataSetName : QString(), master.FieldName});
    }
    if (pairs.isEmpty()) return fail(QStringLiteral("it names no fields"));
    return pairs;
}

namespace {

// Data set names are matched without regard to case throughout, here and in the duplicate and
// master checks below.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first match in list order wins; null when there is none.
TDataSet* FindDataSet(const TDataSetList& list, const QString& name)
{
    for (TDataSet* ds : list) {
        if (SameName(ds->Name(), name)) return ds;
    }
    return nullptr;
}

QString FieldNames(const TDataSet* ds)
{
    QStringList names;
    for (const TField* f : ds->Fields()) names << f->FieldName();
    return names.join(QStringLiteral(", "));
}

// The placeholders of a query that name a master's field (":Orders.id").
QStringList FieldPlaceholders(const TDataSet* ds)
{
    QStringList names;
    if (const auto* q = qobject_cast<const TSqlQuery*>(ds)) {
        for (const QString& p : StatementPlaceholders(q->SQL())) {
            if (p.contains(QLatin1Char('.'))) names << p.mid(1);
        }
    }
    return names;
}

}   // namespace

// Goes through the bands in three steps: read each sub-detail's link, place each under its master,
// then attach header, footer and no-rows bands. A band with a problem is left out and the rest go
// on, so one call can report several. With DataSets null it works from the report's stored data
// sets and is more lenient: an unknown data set or one without fields to check is no problem then.
QList<TBxrSubDetail> ResolveSubDetails(const TBxReport& Report, const TDataSetList* DataSets,
                                       QList<TBxrDetailProblem>& Problems)
{
    const auto problem = [&](const TBxrBand* band, const QString& message) { Problems.append({band, message}); };
    const TDataSetList known = DataSets ? *DataSets : Report.StoredDataSets();
    QList<TBxrSubDetail> details;
    // Runs parallel to details: both are appended together at the end of the loop, so index i
    // means the same band in each.
    QStringList masters;   // the name each one's link gives its master (empty: the main data set)
    for (TBxrBand* band : Report.Bands()) {
        if (band->BandType() != btSubDetail) continue;
        const QString name = band->DataSetName().trimmed();
        if (name.isEmpty()) {
            problem(band, QStringLiteral("it prints no data set: DataSetName names the one whose rows it prints"));
            continue;
        }
        TBxrSubDetail d;
        d.Band = band;
        d.DataSet = FindDataSet(known, name);
        if (DataSets && !d.DataSet) {
            QStringList names;
            for (const TDataSet* ds : *DataSets) names << ds->Name();
            problem(band, QStringLiteral("no data set named '%1'; the data sets are %2")
                              .arg(name, names.join(QStringLiteral(", "))));
            continue;
        }
        // Compared by object and by name, since the data set found may be another object of the
        // same name as the report's.
        if ((d.DataSet && d.DataSet == Report.DataSet()) ||
            (Report.DataSet() && SameName(name, Report.DataSet()->Name()))) {
            problem(band, QStringLiteral("its data set '%1' is the report's own, which the detail band prints").arg(name));
            continue;
        }
        // Only bands accepted so far are compared. Data set names must be unique among the details
        // because masters and the header, footer and no-rows bands are looked up by that name.
        if (std::any_of(details.cbegin(), details.cend(),
                        [&](const TBxrSubDetail& o) { return SameName(o.Band->DataSetName().trimmed(), name); })) {
            problem(band, QStringLiteral("a second sub-detail band of data set '%1'").arg(name));
            continue;
        }
        QString master;
        bool masterNamed = false;
        // Holds the first master named and refuses a different one, as a detail walks under a
        // single master. An unqualified name counts as a name of its own: "a = Orders.a; b = b"
        // names 'Orders' and ''.
        const auto oneMaster = [&](const QString& m) {
            if (masterNamed && !SameName(m, master)) {
                problem(band, QStringLiteral("it names two masters, '%1' and '%2'").arg(master, m));
                return false;
            }
            master = m;
            masterNamed = true;
            return true;
        };
        bool ok = true;
        if (!band->MasterLink().trimmed().isEmpty()) {
            QString error;
            const QList<TBxrLinkPair> pairs = ParseMasterLink(band->MasterLink(), &error);
            if (!error.isEmpty()) {
                problem(band, QStringLiteral("MasterLink '%1': %2").arg(band->MasterLink(), error));
                continue;
            }
            for (const TBxrLinkPair& p : pairs) {
                // Once ok is false oneMaster is no longer called, so a link with several wrong
                // pairs is reported once. Keys and MasterKeys grow together and stay paired by
                // index.
                ok = ok && oneMaster(p.MasterDataSet);
                d.Keys << p.DetailField;
                d.MasterKeys << p.MasterField;
            }
        } else if (const auto* nested = qobject_cast<const TTreeDataSet*>(d.DataSet);
                   nested && !nested->MasterPath().trimmed().isEmpty()) {
            // the master: a data set of the same kind and document whose Path is its MasterPath
            const TTreeDataSet* master = nullptr;
            // The first data set that fits is taken, but the report's own replaces it when it fits
            // too, so the detail hangs on the main records rather than on another reader of the
            // same rows.
            for (const TDataSet* ds : known) {
                const auto* j = qobject_cast<const TTreeDataSet*>(ds);
                if (j && j != nested && j->metaObject() == nested->metaObject() &&
                    j->Path().trimmed() == nested->MasterPath().trimmed() && j->DocumentFile() == nested->DocumentFile() &&
                    (!master || j == Report.DataSet()))
                    master = j;
            }
            if (!master) {
                problem(band, QStringLiteral("its data set '%1' reads '%2' under the rows of '%3', but no data set "
                                             "reads the rows of '%3' from its file")
                                  .arg(name, nested->Path(), nested->MasterPath()));
                continue;
            }
            // MasterKeys stays empty for a row link: the master's side of the key is its record
            // position, which RunByKeys works out.
            oneMaster(master->Name());
            d.ByRow = true;
            d.Keys << TTreeDataSet::MasterRowField();
        } else {
            // The last way to a master is the query itself: ":Orders.id" gives the parameter
            // "Orders.id", the master "Orders" and the field "id". A placeholder without a dot is
            // no link. A data set that was not found is passed over silently when only stored data
            // sets are known.
            const QStringList params = d.DataSet ? FieldPlaceholders(d.DataSet) : QStringList();
            if (params.isEmpty()) {
                if (d.DataSet || DataSets) {
                    problem(band, QStringLiteral("it has no master: give it a MasterLink ('order_id = Orders.id') or "
                                                 "a query that takes the master's field (WHERE order_id = :Orders.id)"));
                }
                continue;
            }
            for (const QString& p : params) {
                const TNameRef ref = TNameRef::FromName(p);
                ok = ok && oneMaster(ref.DataSetName);
                d.Params << p;
                d.ParamFields << ref.FieldName;
            }
        }
        if (!ok) continue;
        details.append(d);
        masters.append(master);
    }

    // Masters: the main data set, or a sub-detail's data set (which has its master first).
    QList<bool> placed(details.size(), false);
    // Repeats until a pass places nothing, so the order of the bands does not matter. With Lots
    // under Items under the main Orders and the Lots band first, pass one places Items at level 1,
    // pass two Lots at level 2, and pass three ends the loop. Details that name each other in a
    // circle are never placed and are reported below.
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < details.size(); ++i) {
            if (placed[i]) continue;
            TBxrSubDetail& d = details[i];
            const QString& m = masters[i];
            if (m.isEmpty() || (Report.DataSet() && SameName(m, Report.DataSet()->Name()))) {
                d.Master = Report.DataSet();
                d.Level = 1;
                placed[i] = progress = true;
                continue;
            }
            for (int j = 0; j < details.size(); ++j) {
                if (j != i && placed[j] && SameName(details[j].Band->DataSetName().trimmed(), m)) {
                    d.Master = details[j].DataSet;
                    d.Level = details[j].Level + 1;
                    placed[i] = progress = true;
                    break;
                }
            }
        }
    }
    QList<TBxrSubDetail> resolved;
    for (int i = 0; i < details.size(); ++i) {
        TBxrSubDetail& d = details[i];
        if (!placed[i]) {
            problem(d.Band, QStringLiteral("its master '%1' is neither the report's data set%2 nor the data set of "
                                           "another sub-detail band")
                                .arg(masters[i], Report.DataSet() ? QStringLiteral(" (%1)").arg(Report.DataSet()->Name())
                                                                  : QString()));
            continue;
        }
        bool fieldsThere = true;
        // Fields can be checked only on an open data set of the host's list. For a closed one the
        // constructor checks the link's own fields after opening it.
        const auto checkFields = [&](const TDataSet* ds, const QStringList& fields, const QString& what) {
            if (!DataSets || !ds || !ds->Active()) return;
            for (const QString& f : fields) {
                if (ds->FindField(f)) continue;
                problem(d.Band, QStringLiteral("the %1 names the field '%2', which data set '%3' does not have; its "
                                               "fields are %4")
                                    .arg(what, f, ds->Name(), FieldNames(ds)));
                fieldsThere = false;
            }
        };
        checkFields(d.DataSet, d.Keys, QStringLiteral("link"));
        checkFields(d.Master, d.MasterKeys, QStringLiteral("link"));
        checkFields(d.Master, d.ParamFields, QStringLiteral("query's parameter"));
        if (fieldsThere) resolved.append(d);
    }

    // The header, footer and no-rows bands join their sub-detail by its data set.
    for (TBxrBand* band : Report.Bands()) {
        const TBandType t = band->BandType();
        if (!IsSubDetailType(t) || t == btSubDetail) continue;
        const QString name = band->DataSetName().trimmed();
        TBxrSubDetail* own = nullptr;
        for (TBxrSubDetail& d : resolved) {
            if (!name.isEmpty() && SameName(d.Band->DataSetName().trimmed(), name)) own = &d;
        }
        if (!own) {
            // A sub-detail that was read but dropped for its master or its fields has had its
            // problem told, so its header or footer adds no second one.
            const bool named = std::any_of(details.cbegin(), details.cend(), [&](const TBxrSubDetail& d) {
                return SameName(d.Band->DataSetName().trimmed(), name);
            });
            if (!named) {
                problem(band, name.isEmpty() ? QStringLiteral("it names no data set (DataSetName): it never prints")
                                             : QStringLiteral("no sub-detail band prints data set '%1': it never "
                                                              "prints")
                                                   .arg(name));
            }
            continue;
        }
        // The slot is a reference to the pointer in the resolved detail, so filling it at the end
        // attaches the band; a filled slot means an earlier band has taken that place.
        TBxrBand*& slot = t == btSubDetailHeader ? own->Header : t == btSubDetailFooter ? own->Footer : own->Empty;
        if (slot) {
            problem(band, QStringLiteral("a second band of kind '%1' for data set '%2': only the first one prints")
                              .arg(band->GetBandName(), name));
            continue;
        }
        slot = band;
    }
    return resolved;
}

// ---- the walk -------------------------------------------------------------------------------

namespace {

// One Null part is enough to make the whole key Null, and an empty text counts as Null.
bool HasNull(const QList<Variant>& key)
{
    return std::any_of(key.cbegin(), key.cend(), [](const Variant& v) { return v.isNullOrEmpty(); });
}

// The first part that differs decides: (3, 9) comes before (3, 10), and (2, 99) before both. Parts
// beyond the shorter key are not compared, so callers pass keys of the same fields.
int CompareKeys(const QList<Variant>& a, const QList<Variant>& b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        if (const int c = a[i].compare(b[i])) return c;
    }
    return 0;
}

// Gives the key as messages show it, such as "order_id = 7, line = Null".
QString KeyText(const QStringList& fields, const QList<Variant>& key)
{
    QStringList parts;
    for (int i = 0; i < fields.size() && i < key.size(); ++i) {
        parts << QStringLiteral("%1 = %2").arg(fields[i], key[i].isNullOrEmpty() ? QStringLiteral("Null")
                                                                                   : key[i].toString());
    }
    return parts.join(QStringLiteral(", "));
}

// What an element folds record by record: a running total's expression, a chart's series.
QStringList FoldedTexts(const TBxrControl* e)
{
    // An expression without a calculation folds nothing and gives no texts, so it is never tied to
    // a detail's rows.
    if (const auto* ex = qobject_cast<const TBxrExpression*>(e)) {
        return ex->Calculation()->CalcType() != ctNothing ? QStringList{ex->DisplayName()} : QStringList();
    }
    QStringList texts;
    if (const auto* chart = qobject_cast<const TBxrChart*>(e)) {
        for (int i = 0; i < chart->Series()->Count(); ++i) {
            texts << chart->Series()->Series(i)->Value() << chart->Series()->Series(i)->Category();
        }
    }
    return texts;
}

// Bands that print after a master record's details, where a total of detail values belongs.
bool PrintsAfterDetails(TBandType t)
{
    return t == btGroupFooter || t == btPageFooter || t == btColumnFooter || t == btReportSummary ||
        t == btSubDetailFooter || t == btSubDetail;
}

}   // namespace

// Resolves the details, ties totals outside a sub-detail to the rows that feed them, then opens
// and marks the linked data sets. From here on m_details must keep its size and order: m_fedBy and
// m_open hold pointers into it, and m_states and m_fed go by its index.
TBxrDetailWalk::TBxrDetailWalk(TBxReport& Report) : m_report(Report)
{
    QList<TBxrDetailProblem> problems;
    m_details = ResolveSubDetails(Report, &Report.DataSources(), problems);
    if (!problems.isEmpty()) {
        throw EBxPrintError(QStringLiteral("band '%1': %2").arg(PlaceName(problems.first().Band),
                                                                 problems.first().Message));
    }
    if (m_details.isEmpty()) {
        return;   // a report without sub-detail bands pays nothing more
    }
    m_states.resize(m_details.size());
    m_fed.resize(m_details.size());
    QHash<const TBxrBand*, const TBxrSubDetail*> familyOf;
    for (const TBxrSubDetail& d : m_details) {
        for (const TBxrBand* b : {d.Band, d.Header, d.Footer, d.Empty}) {
            if (b) familyOf.insert(b, &d);
        }
    }
    for (const TBxrBand* b : Report.Bands()) {
        if (IsSubDetailType(b->BandType())) m_walked.insert(b);
    }
    // A running total that reads a detail data set's fields takes each of its rows (the
    // deepest one it reads, when it reads several), unless it stands in that sub-detail's own
    // bands or in bands that print before the details.
    for (TBxrBand* b : Report.Bands()) {
        if (!PrintsAfterDetails(b->BandType())) continue;
        const TBxrSubDetail* own = familyOf.value(b);
        for (TBxrControl* e : b->Elements()) {
            const TBxrSubDetail* feeder = nullptr;
            for (const QString& text : FoldedTexts(e)) {
                if (text.trimmed().isEmpty()) continue;
                try {
                    TExprParser parser(&Report.DataSources(), text, TFilterOptions(), Report.VariableResolver());
                    for (const TNameBinding& n : parser.FilterExpr().Bindings()) {
                        if (!n.Field) continue;
                        for (const TBxrSubDetail& d : m_details) {
                            // The deepest level wins because its rows are the finest: a total that
                            // reads both Items (level 1) and Lots (level 2) folds once per lot.
                            if (d.DataSet == n.Field->DataSet() && (!feeder || d.Level > feeder->Level)) feeder = &d;
                        }
                    }
                } catch (const std::exception&) {
                    // preparing tells of it where the element is evaluated
                }
            }
            // A total in a sub-detail's band is fed only from deeper levels. An Items footer may
            // take Lots rows, but a Lots footer that reads an Items field is refreshed with its
            // own rows.
            if (!feeder || feeder == own || (own && own->Level >= feeder->Level)) continue;
            m_fedBy.insert(e, feeder);
            // Totals of page and column footers are noted apart because PrintRow has to update
            // them after the row is printed, not before.
            if (b->BandType() == btPageFooter || b->BandType() == btColumnFooter) m_pageFed.insert(e);
            m_fed[int(feeder - m_details.constData())].append(e);
        }
    }
    for (const TBxrSubDetail& d : m_details) {
        // A host's data set may come closed: opened here as the report's own are (a failure
        // raises EDatabaseError naming it), and its link's fields checked now they are there.
        if (!d.ByQuery() && !d.DataSet->Active()) {
            d.DataSet->Open();
            for (const QString& f : d.Keys) {
                if (!d.DataSet->FindField(f)) {
                    throw EBxPrintError(QStringLiteral("band '%1': the link names the field '%2', which data set '%3' "
                                                       "does not have")
                                            .arg(PlaceName(d.Band), f, d.DataSet->Name()));
                }
            }
        }
        // The walk moves these cursors, so the place is kept and controls are held still; the
        // destructor uses m_marks to undo both. Query details are left out, as they are closed and
        // reopened for each master record.
        if (!d.ByQuery() && d.DataSet->Active()) {
            d.DataSet->DisableControls();
            m_marks.append({d.DataSet, d.DataSet->GetBookmark()});
        }
    }
}

// Puts each marked data set back on its row. An exception must not leave a destructor, so a failed
// move is swallowed, and the bookmark is still freed and the controls enabled after it.
TBxrDetailWalk::~TBxrDetailWalk()
{
    for (auto& [ds, mark] : m_marks) {
        try {
            if (ds->Active() && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
        } catch (const std::exception&) {
        }
        ds->FreeBookmark(mark);
        ds->EnableControls();
    }
}

// True for what the walk updates itself: elements in bands of a sub-detail kind, and totals
// elsewhere that are fed by detail rows.
bool TBxrDetailWalk::TakesDetailRows(const TBxrBand* Band, const TBxrControl* Element) const
{
    return m_walked.contains(Band) || m_fedBy.contains(Element);
}

QList<Variant> TBxrDetailWalk::KeyOf(TDataSet* DataSet, const QStringList& Fields) const
{
    QList<Variant> key;
    key.reserve(Fields.size());
    for (const QString& f : Fields) key.append(DataSet->FieldByName(f)->Value());
    return key;
}

namespace {

enum TKeyKind { kkAsIs, kkNumber, kkDate };

// A text key read as a number or date; a value of another kind stays as it is.
Variant ReadKeyAs(const Variant& v, int Kind, TDataSet* DataSet, const QString& Field)
{
    // Whole numbers are tried first so that long keys stay exact: a double cannot tell
    // 9007199254740993 from 9007199254740992. "007" and "7" become the same key, and "1.5" falls
    // through to the double.
    if (Kind == kkAsIs || !v.isString()) return v;
    const QString text = v.rawString().trimmed();
    try {
        if (Kind == kkDate) return Variant::fromDateTime(Variant(text).toDateTime());
        bool whole = false;
        const qint64 n = text.toLongLong(&whole);
        return whole ? Variant(n) : Variant(Variant(text).toDouble());
    } catch (const EVariantError&) {
        throw EBxPrintError(QStringLiteral("data set '%1', row %2: the key field %3 holds '%4', which is no %5, "
                                           "as the key it is linked with is")
                                .arg(DataSet->Name())
                                .arg(DataSet->RecNo())
                                .arg(Field, v.rawString(),
                                     Kind == kkDate ? QStringLiteral("date") : QStringLiteral("number")));
    }
}

}   // namespace

// Gives one kind per key field, applied to both sides of the link so that they compare alike. Text
// against an integer is read as numbers; only two fields that are neither numbers nor dates keep
// their own order. A row link has no master field and counts as integer.
QList<int> TBxrDetailWalk::KeyKinds(const TBxrSubDetail& Detail)
{
    QList<int> kinds;
    for (int i = 0; i < Detail.Keys.size(); ++i) {
        const TFieldType detail = Detail.DataSet->FieldByName(Detail.Keys[i])->DataType();
        const TFieldType master = Detail.ByRow || i >= Detail.MasterKeys.size()
                                      ? ftInteger
                                      : Detail.Master->FieldByName(Detail.MasterKeys[i])->DataType();
        // Either side numeric (or a date): both are ordered as numbers (dates), else "10" would
        // come before "9" on the text side and the merge would find its rows out of order.
        if (IsNumericFieldType(detail) || IsNumericFieldType(master)) {
            kinds.append(kkNumber);
        } else if (IsDateTimeFieldType(detail) || IsDateTimeFieldType(master)) {
            kinds.append(kkDate);
        } else {
            kinds.append(kkAsIs);
        }
    }
    return kinds;
}

// Every key that the merge compares or stores comes through here with the detail's kinds, on the
// master's side too, apart from the record position of a row link.
QList<Variant> TBxrDetailWalk::KeyOf(TDataSet* DataSet, const QStringList& Fields, const QList<int>& Kinds) const
{
    QList<Variant> key = KeyOf(DataSet, Fields);
    for (int i = 0; i < key.size() && i < Kinds.size(); ++i) key[i] = ReadKeyAs(key[i], Kinds[i], DataSet, Fields[i]);
    return key;
}

// Has to run before PrintDetailsOf: it sets the kinds and reads the first row's key, which
// RunByKeys expects to find in the state. It also forgets counts, marks and last keys of an
// earlier run.
void TBxrDetailWalk::StartBar()
{
    m_someMasters = m_report.DataSet() && m_report.DataSet()->HasRowSubset();
    for (int i = 0; i < m_details.size(); ++i) {
        TBxrSubDetail& d = m_details[i];
        TState& s = m_states[i];
        s = TState();
        if (d.ByQuery()) continue;
        s.Kinds = KeyKinds(d);
        d.DataSet->First();
        if (!d.DataSet->Eof()) {
            s.Key = KeyOf(d.DataSet, d.Keys, s.Kinds);
            // A Null first key leaves HasPrev unset, so the order check starts with the first row
            // that has a full key.
            if (!HasNull(s.Key)) {
                s.Prev = s.Key;
                s.HasPrev = true;
            }
        }
    }
}

// Rows left after the last master record are counted with those skipped on the way, and one
// message per detail tells of them. When canceled, the remaining rows are not read, but those
// already counted are still reported. Reading on uses Advance, so rows out of order raise here
// too.
void TBxrDetailWalk::FinishBar(bool Canceled)
{
    for (int i = 0; i < m_details.size(); ++i) {
        TBxrSubDetail& d = m_details[i];
        TState& s = m_states[i];
        // A document of a batch run walks some of the main data set's records (a row subset):
        // the rows of the others are the other documents', not rows that no record claims.
        if (d.ByQuery() || m_someMasters) continue;
        while (!Canceled && !d.DataSet->Eof()) {
            if (s.Orphans++ == 0) s.FirstOrphan = KeyText(d.Keys, s.Key);
            Advance(d, s);
        }
        if (s.Orphans == 0) continue;
        m_report.ReportEvaluationError(
            {QString(), PlaceName(d.Band),
             QStringLiteral("%1 of data set '%2' belong to no printed record of '%3' (the first: %4); they are not "
                            "printed")
                 .arg(s.Orphans == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(s.Orphans),
                      d.DataSet->Name(), d.Master ? d.Master->Name() : QString(), s.FirstOrphan)});
    }
}

// Called for a record of the main data set, and by PrintRow for each detail row, whose data set
// may be the master of deeper details. The levels set in ResolveSubDetails hold no circles, so the
// recursion ends. Details of one master print in the order of their bands.
void TBxrDetailWalk::PrintDetailsOf(TDataSet* Master)
{
    for (int i = 0; i < m_details.size(); ++i) {
        if (m_details[i].Master == Master) Run(m_details[i], m_states[i]);
    }
}

// Prints everything under one master record: header and rows, then the footer, or the no-rows band
// when nothing matched.
void TBxrDetailWalk::Run(TBxrSubDetail& Detail, TState& State)
{
    int rows = 0;
    const qsizetype open = m_open.size();
    if (Detail.ByQuery()) {
        RunByQuery(Detail, rows);
    } else {
        RunByKeys(Detail, State, rows);
    }
    if (rows == 0 && Detail.Empty) {
        Refresh(Detail.Empty, Detail);
        PrintWalkBand(Detail.Empty);
    } else if (rows > 0 && Detail.Footer) {
        PrintWalkBand(Detail.Footer);
    }
    // Cut back only after the footer, so that a page break caused by the footer still repeats this
    // detail's header.
    m_open.resize(open);
    // Totals restart for the next master record. This must follow the footer, which prints them.
    ResetTotals(Detail);
}

// Steps to the next row and reads its key. At the end the state keeps the old key, so callers test
// Eof before they use it.
void TBxrDetailWalk::Advance(TBxrSubDetail& Detail, TState& State)
{
    TDataSet* ds = Detail.DataSet;
    ds->Next();
    if (ds->Eof()) return;
    State.Key = KeyOf(ds, Detail.Keys, State.Kinds);
    // A Null key has no place in the order and does not replace Prev: after 5, Null, 4 the 4 is
    // still checked against the 5 and raises.
    if (HasNull(State.Key)) return;
    if (State.HasPrev && CompareKeys(State.Key, State.Prev) < 0) {
        throw EBxPrintError(QStringLiteral("band '%1': the rows of data set '%2' are not in the order of %3 (row %4 "
                                           "has %5 after %6); a master link walks them in that order: sort them "
                                           "by it (ORDER BY %3)")
                                .arg(PlaceName(Detail.Band), ds->Name(), Detail.Keys.join(QStringLiteral(", ")))
                                .arg(ds->RecNo())
                                .arg(KeyText(Detail.Keys, State.Key), KeyText(Detail.Keys, State.Prev)));
    }
    State.Prev = State.Key;
    State.HasPrev = true;
}

// A batch run's document: the rows before its master record are the other documents'. Rather
// than walking all of them for each document (a run over thousands of orders would walk the
// lines of every order before its own), a galloping search over the sorted rows finds the last
// one below Master; the walk steps on from there. It stops short at a Null key, which has no
// place in the order, and leaves the rest to the walk.
void TBxrDetailWalk::SkipBelow(TBxrSubDetail& Detail, TState& State, const QList<Variant>& Master)
{
    // Example: the row is 1 and the master's rows start at 12. The steps probe 2, 4, 8 (all below)
    // and 16 (not below), then the halving probes 12, 10 and 11 and lands on row 11. The walk's
    // next step reaches 12.
    TDataSet* ds = Detail.DataSet;
    if (ds->Eof() || HasNull(State.Key) || CompareKeys(State.Key, Master) >= 0) return;
    const int start = ds->RecNo();
    // -1: the row at RecNo is below Master; 1: at or above it, or there is no such row; 0: Null
    const auto probe = [&](qint64 recNo) {
        // Checked before narrowing to int, and a row number past the end counts as above, so the
        // doubling steps come to a stop.
        if (recNo > std::numeric_limits<int>::max() || !ds->SetRecNo(int(recNo))) return 1;
        const QList<Variant> key = KeyOf(ds, Detail.Keys, State.Kinds);
        if (HasNull(key)) return 0;
        return CompareKeys(key, Master) < 0 ? -1 : 1;
    };
    qint64 below = start;
    qint64 above = 0;
    bool clear = true;
    for (qint64 step = 1;; step *= 2) {
        const int c = probe(below + step);
        if (c == 0) {
            clear = false;
            break;
        }
        if (c > 0) {
            above = below + step;
            break;
        }
        below += step;
    }
    // Row below is known to be under the master and row above is not; the loop ends when they are
    // neighbours. After a Null in the first search there is no upper bound, so the halving is left
    // out.
    while (clear && above - below > 1) {
        const qint64 mid = below + (above - below) / 2;
        const int c = probe(mid);
        if (c == 0) break;
        (c < 0 ? below : above) = mid;
    }
    // The probes have left the cursor elsewhere, so it goes back to the last row known to be
    // below, and the state is read anew to match it.
    ds->SetRecNo(int(below));
    State.Key = KeyOf(ds, Detail.Keys, State.Kinds);
    State.Prev = State.Key;
    State.HasPrev = true;
    State.Orphans += int(below - start);
}

// One step of a merge over two sorted lists. With masters 1, 3, 3 and detail keys 1, 1, 2, 3, the
// first master prints two rows, the second passes over 2 as unclaimed and prints 3, and the third
// goes back and prints 3 again. The state outlives the call, so a nested detail needs its master's
// keys in order over the whole walk, not just within one parent.
void TBxrDetailWalk::RunByKeys(TBxrSubDetail& Detail, TState& State, int& Rows)
{
    TDataSet* ds = Detail.DataSet;
    const QList<Variant> master =
        // master_row numbers the master's rows in its document: its place before a filter or a
        // batch run's subset leaves some out.
        Detail.ByRow ? QList<Variant>{Variant(Detail.Master->SourceRecord() + 1)} : KeyOf(Detail.Master, Detail.MasterKeys, State.Kinds);
    // Returns before LastMaster is set, so a Null master neither moves the detail nor disturbs the
    // order check.
    if (HasNull(master)) return;   // a Null key matches nothing, as in SQL
    if (State.HasLast) {
        const int c = CompareKeys(master, State.LastMaster);
        if (c < 0) {
            throw EBxPrintError(
                QStringLiteral("band '%1': the records of data set '%2' are not in the order of %3 (record %4 has %5 "
                               "after %6); a master link walks master and detail in the order of their keys: sort "
                               "them by it (ORDER BY %3)")
                    .arg(PlaceName(Detail.Band), Detail.Master->Name(), Detail.MasterKeys.join(QStringLiteral(", ")))
                    .arg(Detail.Master->RecNo())
                    .arg(KeyText(Detail.MasterKeys, master), KeyText(Detail.MasterKeys, State.LastMaster)));
        }
        if (c == 0 && State.RunStart && ds->BookmarkValid(State.RunStart)) {
            // A second master record of the same key gets the same rows.
            ds->GotoBookmark(State.RunStart);
            State.Key = KeyOf(ds, Detail.Keys, State.Kinds);
            State.Prev = State.Key;
        }
    }
    if (m_someMasters) SkipBelow(Detail, State, master);
    // Rows below the master, or with a Null key, can match no later master either, as the masters
    // only go up. They are counted for FinishBar, with the first one's key kept for its message.
    while (!ds->Eof() && (HasNull(State.Key) || CompareKeys(State.Key, master) < 0)) {
        if (State.Orphans++ == 0) State.FirstOrphan = KeyText(Detail.Keys, State.Key);
        Advance(Detail, State);
    }
    State.LastMaster = master;
    State.HasLast = true;
    // Taken before the rows are printed, as printing moves the cursor past them. At the end of the
    // data there is nothing to go back to, and the empty bookmark makes a repeated master print no
    // rows.
    State.RunStart = ds->Eof() ? TBookmark() : ds->GetBookmark();
    while (!ds->Eof() && CompareKeys(State.Key, master) == 0) {
        PrintRow(Detail, Rows == 0);
        ++Rows;
        Advance(Detail, State);
    }
}

// The query selects the rows itself, so no order is asked of either side and no unclaimed rows are
// counted. It costs one opening of the query per master record.
void TBxrDetailWalk::RunByQuery(TBxrSubDetail& Detail, int& Rows)
{
    auto* query = qobject_cast<TSqlDataSet*>(Detail.DataSet);
    query->Close();
    for (int i = 0; i < Detail.Params.size(); ++i) {
        query->SetParamValue(Detail.Params[i], Detail.Master->FieldByName(Detail.ParamFields[i])->Value());
    }
    query->Open();
    for (query->First(); !query->Eof(); query->Next()) {
        PrintRow(Detail, Rows == 0);
        ++Rows;
    }
}

// The order matters: header, this row's values, totals fed by it, the band, page totals, then the
// deeper details while the cursor still stands on this row.
void TBxrDetailWalk::PrintRow(TBxrSubDetail& Detail, bool First)
{
    if (First) {
        if (Detail.Header) {
            Refresh(Detail.Header, Detail);
            PrintWalkBand(Detail.Header);
        }
        // Added after its header has printed, so a page break made for that header does not repeat
        // it.
        m_open.append(&Detail);
    }
    Refresh(Detail.Band, Detail);
    // The footer is updated with every row though it prints once, so that its running totals have
    // taken all rows by then.
    if (Detail.Footer) Refresh(Detail.Footer, Detail);
    // The index comes from the address, so Detail must be the element of m_details itself, not a
    // copy.
    const QList<TBxrControl*>& fed = m_fed[int(&Detail - m_details.data())];
    for (TBxrControl* e : fed) {
        if (!m_pageFed.contains(e)) e->UpdateCurValue();
    }
    PrintWalkBand(Detail.Band);
    // Page and column footers take the row on the page it has printed on (a break before it
    // ends the page's totals without it).
    for (TBxrControl* e : fed) {
        if (m_pageFed.contains(e)) e->UpdateCurValue();
    }
    PrintDetailsOf(Detail.DataSet);
}

// Updates the labels and charts of a band from the current row. A total fed by another sub-detail
// is left alone: that one's rows update it in PrintRow, and an update here would fold an extra
// value.
void TBxrDetailWalk::Refresh(const TBxrBand* Band, const TBxrSubDetail& Detail)
{
    for (TBxrControl* e : Band->Elements()) {
        if (!qobject_cast<TBxrLabel*>(e) && !qobject_cast<TBxrChart*>(e)) continue;
        const TBxrSubDetail* feeder = m_fedBy.value(e);
        if (!feeder || feeder == &Detail) e->UpdateCurValue();
    }
}

// Without this a footer's sum would run on: items 10 and 20 give 30 for one order, and the next
// order with a single 5 would show 35. Totals that reset at the end of a page are kept, since they
// span master records.
void TBxrDetailWalk::ResetTotals(const TBxrSubDetail& Detail)
{
    for (const TBxrBand* b : {Detail.Band, Detail.Header, Detail.Footer, Detail.Empty}) {
        if (!b) continue;
        for (TBxrControl* e : b->Elements()) {
            if (auto* chart = qobject_cast<TBxrChart*>(e)) {
                if (chart->EffectiveReset() != rtEndPage) chart->ResetValues();
                continue;
            }
            const auto* ex = qobject_cast<TBxrExpression*>(e);
            if (ex && ex->Calculation()->CalcType() != ctNothing && ex->Calculation()->ResetType() != rtEndPage) {
                e->SetPrevValue(Variant::null());
                e->SetCurValue(Variant::null());
            }
        }
    }
}

void TBxrDetailWalk::PrintWalkBand(TBxrBand* Band)
{
    TBxReport& r = m_report;
    const auto breakPage = [&]() {
        // m_open runs from the outermost detail to the innermost, so the repeated headers stand in
        // that order on the new page.
        r.BreakPage(Band);
        // The headers of the sub-details under way repeat when they ask to.
        for (const TBxrSubDetail* d : std::as_const(m_open)) {
            if (d->Header && d->Header != Band && d->Header->ReprintHeader()) {
                const int h = d->Header->PrintBand(r.CurY, r.BottomY, BXR_MEASURE);
                r.PaintBand(d->Header, h);
            }
        }
    };
    // A header can ask for a new page, or for room beneath it: with CurY 270, BottomY 280 and
    // LessThan 30, 280 is less than 300 and the page breaks. An empty page is never broken, which
    // would only leave a blank one.
    if (Band->BandType() == btSubDetailHeader && !r.m_bodyEmpty &&
        (Band->NewPage() || double(r.BottomY) < double(r.CurY) + Band->LessThan())) {
        breakPage();
    }
    const int h = Band->PrintBand(r.CurY, r.BottomY, BXR_MEASURE);
    // A band that fits exactly stays on the page. One taller than a whole page is painted on an
    // empty page as it is, as another break would gain no room.
    if (r.CurY + h > r.BottomY && !r.m_bodyEmpty) {
        breakPage();
    }
    r.PaintBand(Band, h);
}

}   // namespace Bxr

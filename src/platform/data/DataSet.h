#pragma once
// Datasets and fields: what every report and table printout walks.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"
#include "platform/core/Variant.h"

#include "platform/component/Alignment.h"
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

namespace Bxr {

class TDataSet;

// Field types, in the classic order (the ordinals are used by the expression language).
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid
};
BXR_EXPORT QString FieldTypeName(TFieldType t);   // "ftString", ...

/// Groups of field types that several users need to tell apart.
BXR_EXPORT bool IsIntegerFieldType(TFieldType t);   // smallint, integer, word, auto-increment, largeint
BXR_EXPORT bool IsNumericFieldType(TFieldType t);   // the integers, float, currency, BCD
BXR_EXPORT bool IsDateTimeFieldType(TFieldType t);   // date, time, date-time
BXR_EXPORT bool IsTextFieldType(TFieldType t);   // string, fixed char, wide string, GUID
BXR_EXPORT bool IsBlobFieldType(TFieldType t);   // the large-object family, memos included
BXR_EXPORT bool IsMemoFieldType(TFieldType t);   // memo, formatted memo, server text object

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

/// A data set or data source that cannot do what was asked: a bad source, a missing field, ...
class BXR_EXPORT EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

/// One field of a data set: its name, type and the value at the current record.
class BXR_EXPORT TField : public TComponent {
    Q_OBJECT
public:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size = 0);

    TDataSet* DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }
    QString FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_kind; }
    void SetFieldKind(TFieldKind k) { m_kind = k; }
    int Size() const { return m_size; }   // characters of a string field, scale of a BCD field
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& s) { m_displayLabel = s; }
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;   // characters; defaults from the type and size
    void SetDisplayWidth(int w) { m_displayWidth = w; }
    TAlignment Alignment() const;   // numbers right, others left unless set
    void SetAlignment(TAlignment a)
    {
        m_alignment = a;
        m_alignmentSet = true;
    }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    QString DisplayFormat() const { return m_displayFormat; }   // numeric and date-time fields
    void SetDisplayFormat(const QString& f) { m_displayFormat = f; }

    /// The value in the current record: Null for an empty field (and on an empty dataset).
    /// Raises EDatabaseError on a closed dataset. A binary large object reads as a String
    /// holding one character per byte (Latin-1), so that it survives the round trip; use
    /// AsBytes for the bytes.
    Variant Value() const;
    void SetValue(const Variant& v);
    bool IsNull() const { return Value().isNull(); }
    bool IsBlob() const;
    QString AsString() const;   // the value's text, no display format
    /// The display text: DisplayFormat applied to numbers and date-times; currency fields
    /// without a format in the currency format of the settings; "(BLOB)"/"(GRAPHIC)" for binary
    /// objects (lower case when empty); "" for Null.
    QString Text() const;
    int AsInteger() const { return Value().toInt(); }
    double AsFloat() const { return Value().toDouble(); }
    bool AsBoolean() const { return Value().toBool(); }
    double AsDateTime() const { return Value().toDateTime(); }
    QByteArray AsBytes() const;   // blob contents; text fields as UTF-8

private:
    friend class TDataSet;
    QString DateTimeText(double v) const;
    TDataSet* m_dataSet;
    int m_index = -1;
    QString m_fieldName;
    TFieldType m_dataType;
    TFieldKind m_kind = fkData;
    int m_size;
    QString m_displayLabel;
    int m_displayWidth = -1;
    TAlignment m_alignment = taLeftJustify;
    bool m_alignmentSet = false;
    bool m_visible = true;
    QString m_displayFormat;
};

// An opaque position in a dataset; null when invalid.
using TBookmark = std::shared_ptr<const void>;

// Decides whether the current record passes the filter (the dataset is positioned on it).
using TFilterPredicate = std::function<bool(TDataSet& dataSet)>;
// Turns a Filter text into a predicate; installed by the expression language.
using TFilterCompiler = std::function<TFilterPredicate(TDataSet& dataSet, const QString& filter)>;
/// Installs the compiler of filter texts; returns the one it replaces.
BXR_EXPORT TFilterCompiler SetFilterCompiler(TFilterCompiler compiler);

/// The base of every data set a report reads: fields, records, a current record, Open and
/// Close, First and Next. A data set is for one thread at a time (moving changes it, reading a
/// value may bring rows back from its spill file); different data sets work in different
/// threads at once.
class BXR_EXPORT TDataSet : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ StoredActive WRITE SetActive)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
public:
    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    bool Active() const { return m_active; }
    /// While the owner is being loaded, opening waits for Loaded (the other properties first).
    void SetActive(bool on);
    void Loaded() override;
    void Open() { SetActive(true); }
    /// What a component stream records as Active: datasets stored in a report file are written
    /// closed (their files are found relative to the report only after it is read).
    bool StoredActive() const { return m_active && m_storeActive; }
    void SetStoreActive(bool on) { m_storeActive = on; }
    void Close() { SetActive(false); }

    /// The fields are made at Open and freed at Close: keep no TField pointer across a Close.
    const QList<TField*>& Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    TField* FindField(const QString& name) const;   // case-insensitive, null when absent
    TField* FieldByName(const QString& name) const;   // raises EDatabaseError naming the field
    QStringList GetFieldNames() const;

    /// Moving. Next on the last record sets Eof and stays there; Prior on the first sets Bof.
    /// Last sets Eof. All of them raise EDatabaseError on a closed dataset.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return RecordCount() == 0; }
    /// Records that pass the filter. A source that hands rows to the walk as they arrive reads
    /// the rest of them first: the count is the whole one.
    virtual int RecordCount() const;
    int RecNo() const;   // 1-based; 0 when no record
    /// Moves to the record at that place (1-based, among those that pass the filter), reading
    /// rows still to come up to it; false, and no move, when there is no such record.
    bool SetRecNo(int Value);
    /// The current record's index in the source (0-based, before filtering); -1 when none.
    int SourceRecord() const { return m_current < 0 ? -1 : SourceIndex(m_current); }

    /// Bookmarks stay valid while the dataset stays open; GotoBookmark raises EDatabaseError
    /// for one that is not (another dataset's, one from before a Close, a record filtered out).
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark.reset(); }
    bool BookmarkValid(const TBookmark& bookmark) const;

    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    /// Filtering: with Filtered set, only records for which the predicate holds are visited.
    /// The predicate is the one set here, or else the Filter text compiled by the installed
    /// filter compiler. Changing either refilters an open dataset and moves to the first record.
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& f);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);
    void SetFilterPredicate(TFilterPredicate predicate);
    /// Limits the walk to the records at these source indices (0-based, ascending), within the
    /// filter; one document per group of a batch run walks its own records this way without
    /// reading the others. Survives Close and Open; an empty optional walks every record again.
    void SetRowSubset(std::optional<std::vector<int>> Rows);
    bool HasRowSubset() const { return m_subset.has_value(); }

    /// The value of a field in the current record (used by TField).
    virtual Variant GetFieldValue(int fieldIndex) const = 0;
    virtual void SetFieldValue(int fieldIndex, const Variant& value);
    virtual QByteArray GetFieldBytes(int fieldIndex) const;

    /// An error about this dataset: the message after the dataset's name, when it has one.
    EDatabaseError DataSetError(const QString& message) const;

Q_SIGNALS:
    /// Attached views refresh on this (not sent while controls are disabled; sent once by the
    /// EnableControls that ends a disabled stretch in which something changed).
    void dataChanged();

protected:
    // Implementations open their source and create their fields here.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // The number of records of the source, before filtering.
    virtual int InternalRecordCount() const = 0;
    // Moves to the record at index (0-based, in source order, before filtering); false when
    // out of range.
    virtual bool InternalGoto(int index) = 0;
    // Called as First starts a walk: a source that changed meanwhile may read itself again.
    virtual void BeforeFirst() {}
    // A source whose rows arrive while it is walked (a server's cursor) reads its next ones
    // here and says false once it has no more; InternalRecordCount counts the rows read so
    // far. Moving on reads as far as it goes; the record count, Last, a filter and a row
    // subset read everything first.
    virtual bool InternalReadMore() { return false; }
    void AddField(TField* field);
    void ClearFields();
    void NotifyChanged();
    void CheckActive() const;
    // Applies the filter again (after the source's rows changed) and moves to the first record.
    void Refilter();

    friend class TField;
    int m_current = -1;   // position among the visible records; -1 when there is none

private:
    void ReadRest();
    int SourceIndex(int position) const;
    bool MoveTo(int position);
    void Rebuild();
    TFilterPredicate ActivePredicate();

    bool m_active = false;
    bool m_storeActive = true;
    bool m_streamedActive = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    QString m_filter;
    bool m_filtered = false;
    TFilterPredicate m_predicate;
    std::optional<std::vector<int>> m_subset;
    bool m_filterApplied = false;
    std::vector<int> m_visible;   // source indices of the visible records while filtered
    quint64 m_generation = 0;   // renewed at each open; bookmarks carry it
    QList<TField*> m_fields;
};

}   // namespace Bxr

#pragma once
// Datasets and fields: what every report and table printout walks.

#include "platform/component/Component.h"
#include "platform/core/Variant.h"

#include <QByteArray>
#include <QList>
#include <memory>

class TDataSet;

// Field types, in the classic order (the ordinals are used by the expression language).
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid
};
QString FieldTypeName(TFieldType t);   // "ftString", ...

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

class TField : public TComponent {
    Q_OBJECT
public:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size = 0);

    TDataSet* DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }
    QString FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_kind; }
    void SetFieldKind(TFieldKind k) { m_kind = k; }
    int Size() const { return m_size; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& s) { m_displayLabel = s; }
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;           // characters; defaults from the type and size
    void SetDisplayWidth(int w) { m_displayWidth = w; }
    TAlignment Alignment() const;       // numbers right, others left unless set
    void SetAlignment(TAlignment a) { m_alignment = a; m_alignmentSet = true; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    QString DisplayFormat() const { return m_displayFormat; }   // numeric and date-time fields
    void SetDisplayFormat(const QString& f) { m_displayFormat = f; }

    // The value in the current record: Null for an empty field.
    Variant Value() const;
    void SetValue(const Variant& v);
    bool IsNull() const { return Value().isNull(); }
    bool IsBlob() const;
    QString AsString() const;           // the value's text, no display format
    QString Text() const;               // the display text (DisplayFormat applied)
    int AsInteger() const { return Value().toInt(); }
    double AsFloat() const { return Value().toDouble(); }
    bool AsBoolean() const { return Value().toBool(); }
    double AsDateTime() const { return Value().toDateTime(); }
    QByteArray AsBytes() const;         // blob contents

private:
    friend class TDataSet;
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

class TDataSet : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
public:
    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    bool Active() const { return m_active; }
    void SetActive(bool on);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    const QList<TField*>& Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    TField* FindField(const QString& name) const;      // case-insensitive, null when absent
    TField* FieldByName(const QString& name) const;    // raises EDatabaseError naming the field

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return RecordCount() == 0; }
    virtual int RecordCount() const = 0;
    int RecNo() const;                                  // 1-based; 0 when no record

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark.reset(); }
    bool BookmarkValid(const TBookmark& bookmark) const;

    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    QString Filter() const { return m_filter; }
    void SetFilter(const QString& f);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

    // The value of a field in the current record (used by TField).
    virtual Variant GetFieldValue(int fieldIndex) const = 0;
    virtual void SetFieldValue(int fieldIndex, const Variant& value);

signals:
    // Attached views refresh on this (not sent while controls are disabled).
    void dataChanged();

protected:
    // Implementations open their source and create their fields here.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Moves to record index (0-based) of the visible (filtered) rows; false when out of range.
    virtual bool InternalGoto(int index) = 0;
    void AddField(TField* field);
    void ClearFields();
    void NotifyChanged();

    int m_current = -1;

private:
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    QString m_filter;
    bool m_filtered = false;
    QList<TField*> m_fields;
};

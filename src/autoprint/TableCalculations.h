#pragma once
// The running totals of a dataset table: what is aggregated (an expression), how (count, sum,
// average, lowest, highest), when it starts over (end of report, of a group, of a page), and
// in which columns its caption and value print. The list saves to and loads from a file of
// its own (a component stream holding a TCalculationsWrapper).

#include "platform/component/Alignment.h"
#include "platform/component/Collection.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Graphics.h"
#include "report/Calculation.h"

#include <QIODevice>

namespace Bxr {

class BXR_EXPORT TBxrACalculation : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(TBxrCalculation* Calculation READ Calculation WRITE SetCalculation)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int FieldColNum READ FieldColNum WRITE SetFieldColNum)
    Q_PROPERTY(int CaptionColNum READ CaptionColNum WRITE SetCaptionColNum)
    Q_PROPERTY(Bxr::BxAlignmentTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
public:
    explicit TBxrACalculation(TCollection* collection = nullptr);

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& v) { m_fieldName = v; }
    TBxrCalculation* Calculation() const { return m_calculation; }
    void SetCalculation(TBxrCalculation* v)
    {
        if (v) m_calculation->Assign(v);
    }
    TFont* Font() const { return m_font; }
    void SetFont(TFont* v)
    {
        if (v) m_font->Assign(v);
    }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v) { m_caption = v; }
    int FieldColNum() const { return m_fieldColNum; }
    void SetFieldColNum(int v) { m_fieldColNum = v; }
    int CaptionColNum() const { return m_captionColNum; }
    void SetCaptionColNum(int v) { m_captionColNum = v; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment v) { m_alignment = v; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v) { m_wordWrap = v; }

    // The running value, the value printed last (empty until set), and what the running
    // calculation keeps besides them; emptying both values starts the next period.
    Variant CurValue;
    Variant PrevValue;
    TCalcRunning Running;

private:
    QString m_fieldName;
    TBxrCalculation* m_calculation;
    TFont* m_font;
    QString m_caption;
    int m_fieldColNum = 0;
    int m_captionColNum = 0;
    TAlignment m_alignment = taLeftJustify;
    bool m_wordWrap = false;
};

class BXR_EXPORT TBxrACalculations : public TCollection {
    Q_OBJECT
public:
    explicit TBxrACalculations(QObject* owner = nullptr);

    TBxrACalculation* Add() { return static_cast<TBxrACalculation*>(TCollection::Add()); }
    TBxrACalculation* Calculations(int index) const { return static_cast<TBxrACalculation*>(Items(index)); }

    // The file is replaced only once it is completely written. Raises EFilerError (or
    // EWriteError) on failure; the previous file stays then.
    void SaveToFile(const QString& fileName) const;
    void SaveToStream(QIODevice& stream) const;
    // Reads into a fresh list first, so a malformed file leaves the items as they were
    // (EReadError, or EFilerError for a file that cannot be opened).
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(QIODevice& stream);
};

// The root component of a calculations file.
class BXR_EXPORT TCalculationsWrapper : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TBxrACalculations* Calculations READ Calculations WRITE SetCalculations)
public:
    Q_INVOKABLE explicit TCalculationsWrapper(TComponent* owner = nullptr);
    TBxrACalculations* Calculations() const { return m_calculations; }
    void SetCalculations(TBxrACalculations* v)
    {
        if (v) m_calculations->Assign(v);
    }

private:
    TBxrACalculations* m_calculations;
};

}   // namespace Bxr

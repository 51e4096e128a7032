#pragma once
// A parameter the report declares: a named, typed value that its expressions read by name
// (Customer, 'Invoices since ' + DATETOSTR(Since)) and its queries take as a bound value
// (WHERE order_date >= :Since), never pasted into the SQL text. A value given for the run
// (SetValue: from the command line, the parameter dialog or the host) wins over the default;
// a parameter with neither has no value, which preparing refuses, naming it. A name of the
// system data (Date, PageNo, ...) stays the system's in expressions.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Variant.h"
#include "platform/data/DataSet.h"

#include <QObject>
#include <QString>

namespace Bxr {

class BXR_EXPORT BxrParamTypes {
    Q_GADGET
public:
    enum TBxrParamType { ptText, ptInteger, ptFloat, ptDate, ptDateTime, ptBoolean };
    Q_ENUM(TBxrParamType)
};
using TBxrParamType = BxrParamTypes::TBxrParamType;
constexpr TBxrParamType ptText = BxrParamTypes::ptText, ptInteger = BxrParamTypes::ptInteger,
                        ptFloat = BxrParamTypes::ptFloat, ptDate = BxrParamTypes::ptDate,
                        ptDateTime = BxrParamTypes::ptDateTime, ptBoolean = BxrParamTypes::ptBoolean;

class BXR_EXPORT TBxrParameter : public TComponent {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrParamTypes::TBxrParamType ParamType READ ParamType WRITE SetParamType)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(QString ChoicesDataSet READ ChoicesDataSet WRITE SetChoicesDataSet)
public:
    Q_INVOKABLE explicit TBxrParameter(TComponent* owner = nullptr);

    TBxrParamType ParamType() const { return m_type; }
    void SetParamType(TBxrParamType t) { m_type = t; }
    TFieldType FieldType() const;
    // What a person is asked for (the name when empty).
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& c) { m_caption = c; }
    QString ShownCaption() const { return m_caption.isEmpty() ? Name() : m_caption; }
    // The default in the text form of its type (ISO dates, '.' decimals, True/False); empty:
    // none.
    QString DefaultValue() const { return m_default; }
    void SetDefaultValue(const QString& v) { m_default = v; }
    bool HasDefault() const { return !m_default.isEmpty(); }
    // A data set of the report whose first field holds the values to choose from (a second
    // field, when there is one, what the list shows); empty: any value of the type.
    QString ChoicesDataSet() const { return m_choices; }
    void SetChoicesDataSet(const QString& name) { m_choices = name; }

    // The value of this run: given, else the default, else Null.
    Variant Value() const;
    bool HasValue() const { return m_given || HasDefault(); }
    bool IsGiven() const { return m_given; }
    void SetValue(const Variant& v);   // converted to the type; EConvertError when it does not
    void ClearValue() { m_given = false; }
    // Text in the text form of the type (as DefaultValue, and --param) as a value; raises
    // EConvertError "'x' is not a date (yyyy-mm-dd)" for one that is not.
    Variant FromText(const QString& text) const;
    // The name of a type as the command line writes it (text, int, float, date, datetime, bool).
    static QString TypeName(TBxrParamType t);

private:
    TBxrParamType m_type = ptText;
    QString m_caption;
    QString m_default;
    QString m_choices;
    Variant m_value;
    bool m_given = false;
};

}   // namespace Bxr

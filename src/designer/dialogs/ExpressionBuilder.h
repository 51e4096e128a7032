#pragma once
// The expression builder: composes an expression from data-set fields, system variables,
// constants, operators and functions. The text is checked by the parser as it is edited, and
// OK is refused while it does not parse.

#include "expr/ExprTypes.h"
#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace Bxr {

class TBxReport;

class BXR_EXPORT TfrmExpBuilder : public QDialog {
    Q_OBJECT
public:
    TfrmExpBuilder(int shift, const TDataSetList& dataSets, const TBxReport* report, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    void SetExpression(const QString& text);
    QString Expression() const;

    // Inserts at the caret, replacing the selection.
    void ValueAdd(const QString& text);
    // The text a double click on the chosen item inserts.
    QString ItemInsertText() const;

    QPlainTextEdit* memoExpression;
    QLabel* imgBuilder;
    QList<QPushButton*> operatorButtons;   // btnPlus .. btnRParen
    QListWidget* lbType;
    QListWidget* lbSubType;
    QListWidget* lbValue;
    QLabel* lblHint;
    QLabel* lblError;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void accept() override;

private:
    struct Entry {
        QString text;
        int code;
    };
    void fillItems(QListWidget* target, const QList<Entry>& from, int code);
    void typeClicked();
    void subTypeClicked();
    void valueClicked();
    void checkExpression();
    static Entry split(const QString& coded, int shift);

    int m_shift;
    TDataSetList m_dataSets;
    const TBxReport* m_report;
    QList<Entry> m_groups;
    QList<Entry> m_items;
};

// Shows the builder on Expr; true on OK with Expr replaced, false on Cancel (Expr untouched).
// With a report it offers the report's current data sets; DataSets serve without one.
BXR_EXPORT bool ExpressionBuilder(QString& Expr, int Shift, const TDataSetList& DataSets,
                                  TBxReport* Report = nullptr, QWidget* Parent = nullptr);

}   // namespace Bxr

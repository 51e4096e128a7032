#pragma once
// The sub-report element's dialog: which report prints in its place (a file beside this
// report, or a copy kept inside it) and the values its parameters take from the outer record,
// one expression each, built with the expression builder. The parameters the chosen report
// declares are listed; OK is refused while a binding lacks its name or its expression, or
// names a parameter the report does not declare.

#include "designer/dialogs/ControlDialog.h"

class QTableWidget;

namespace Bxr {

class TBxrSubReport;

class BXR_EXPORT TfrmSubReport : public TfrmControl {
    Q_OBJECT
public:
    TfrmSubReport(int shift, QWidget* parent = nullptr);
    void FillStringsFromRes() override;
    void FillFrom(TBxrControl* control) override;
    void WriteTo(TBxrControl* control) override;

    QGroupBox* gbReport = nullptr;
    QRadioButton* rbFile;
    QLineEdit* edFileName;
    QPushButton* btnBrowse;
    QRadioButton* rbEmbedded;
    QPushButton* btnEmbed;
    QPushButton* btnEditEmbedded;
    QLabel* lblDeclared;
    QGroupBox* gbParameters;
    QTableWidget* tblParameters;   // (parameter, expression) rows
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QPushButton* btnExpression;

    // The text form of the report kept inside (empty: none).
    QString EmbeddedText() const { return m_embedded; }
    // The parameters the chosen report declares; empty when it declares none or cannot be read
    // (then ReadProblem says why).
    QStringList Declared() const { return m_declared; }
    QString ReadProblem() const { return m_readProblem; }
    // Copies the named file's report into the element (the "Keep a copy here" button).
    void EmbedFile();
    // Opens the report designer on the report kept inside; its edits stay in the copy.
    void EditEmbedded();
    // Adds a binding for the first declared parameter not yet bound (or an empty row).
    void AddBinding();
    // Opens the expression builder on the current row's expression.
    void BuildExpression();

protected:
    QString Problem() const override;

private:
    void sourceChanged();
    void browse();
    // Reads the chosen report to list its parameters.
    void readDeclared();
    QList<QPair<QString, QString>> bindings() const;

    TBxrSubReport* m_sub = nullptr;
    QString m_embedded;
    QStringList m_declared;
    QString m_readProblem;
};

}   // namespace Bxr

#pragma once
// The demo's form: the sample database's data sets, a data grid and a string grid, and buttons
// that preview, print, design and export the invoice report and print the grids and a text file.

#include <QList>
#include <QWidget>
#include <memory>
#include <utility>

class QLabel;
class QPushButton;
namespace Bxr {
class TBxPrintData;
class TBxPrintStringGrid;
class TBxPrintText;
class TBxReport;
class TComponent;
class TDBGrid;
class TDataSource;
class TSqlQuery;
class TSqlTable;
class TStringGrid;
}   // namespace Bxr

using namespace Bxr;

class TDemoWindow : public QWidget {
    Q_OBJECT
public:
    // examples: the folder with reports/ and data/ (the build's or the installed examples);
    // language: the components' language (a TBxrLangID ordinal), or -1 for the one of the
    // locale. The window speaks the components' language.
    explicit TDemoWindow(const QString& examples, int language = -1, QWidget* parent = nullptr);
    ~TDemoWindow() override;

    TBxReport* Report() const { return m_report; }
    TDBGrid* Grid() const { return m_grid; }
    TStringGrid* StringGrid() const { return m_stringGrid; }

private:
    // Runs a component's verb; a failure is shown to the user, never lost.
    void Run(const std::function<void()>& verb);
    QPushButton* Button(const QString& name, int textId, const std::function<void()>& verb);
    QLabel* Label(int textId);
    // The window's texts, the print headings and the grid's row names in the components' language.
    void FillStringsFromRes();

    // Owns every component of the form. Freed before the grids the print components refer to,
    // also when the constructor fails.
    std::unique_ptr<TComponent> m_owner;
    TSqlTable* m_customers = nullptr;
    TDataSource* m_customerSource = nullptr;
    TBxReport* m_report = nullptr;
    TBxPrintData* m_printGrid = nullptr;
    TBxPrintStringGrid* m_printStringGrid = nullptr;
    TBxPrintText* m_printText = nullptr;
    TDBGrid* m_grid = nullptr;
    TStringGrid* m_stringGrid = nullptr;
    QList<std::pair<QWidget*, int>> m_captions;   // buttons and labels with their text ids
};

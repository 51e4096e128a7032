/*
 * Builds a window around four print components and two grids, and lets buttons run the components'
 * verbs. The constructor creates the data set, grids and components, gives all four components one
 * language, then lays out the widgets. Button and Label create widgets without text and record
 * each with its text id in m_captions. FillStringsFromRes later sets the texts from that list, so
 * it has to run after the last widget is made and after m_report exists. A click goes through Run,
 * which turns an exception into a message box.
 */
#include "DemoWindow.h"

#include "autoprint/PrintData.h"
#include "autoprint/PrintStringGrid.h"
#include "autoprint/PrintText.h"
#include "platform/data/SqlDataSet.h"
#include "platform/grids/DBGrid.h"
#include "platform/grids/GridDataSource.h"
#include "platform/grids/StringGrid.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Bxr;

namespace {
// The demo's texts in the text table.
enum : int {
    // The ids count up from here, so the order of the names must match the text table: sNorth is
    // 16962 and sQuarter 16965. main.cpp uses the next number, 16966, for its own message.
    sTitle = 16950,
    sPreview,
    sPrint,
    sDesign,
    sExport,
    sPrintGrid,
    sPrintStringGrid,
    sPrintText,
    sGridLabel,
    sStringGridLabel,
    sGridHeading,
    sStringGridHeading,
    sNorth,
    sSouth,
    sWest,
    sQuarter,
};
}   // namespace

// An exception thrown in here, for example while the table opens or the report loads, leaves the
// constructor and reaches main, which reports it. Run covers button clicks only.
TDemoWindow::TDemoWindow(const QString& examples, int language, QWidget* parent)
    : QWidget(parent), m_owner(new TComponent)
{
    const QString database = QDir(examples).filePath(QStringLiteral("data/sales.db"));

    // The customers table, shown in the data grid and printed as a table from it.
    m_customers = new TSqlTable(m_owner.get());
    m_customers->SetName(QStringLiteral("Customers"));
    m_customers->SetDatabaseName(database);
    m_customers->SetTableName(QStringLiteral("customers"));
    m_customers->Open();
    m_customerSource = new TDataSource(m_owner.get());
    // The rows reach the grid through a chain: table, data source, grid. The print component below
    // is given the grid, not the table.
    m_customerSource->SetDataSet(m_customers);
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgCustomers"));
    m_grid->SetDataSource(m_customerSource);

    // A small table of figures typed into a string grid.
    m_stringGrid = new TStringGrid(this);
    m_stringGrid->setObjectName(QStringLiteral("sgQuarters"));
    // One fixed column and one fixed row for the names, plus four columns and three rows of
    // figures.
    m_stringGrid->SetColCount(5);
    m_stringGrid->SetRowCount(4);
    m_stringGrid->SetFixedRows(1);
    m_stringGrid->SetFixedCols(1);
    const QList<QStringList> figures = {
        {"120", "135", "150", "160"}, {"95", "90", "110", "130"}, {"60", "75", "80", "95"}};
    // The +1 skips the fixed row and column: "120" at r = 0, c = 0 goes to column 1, row 1, and
    // "95" at r = 2, c = 3 to column 4, row 3, the last cell.
    for (int r = 0; r < figures.size(); ++r)
        for (int c = 0; c < figures[r].size(); ++c) m_stringGrid->SetCells(c + 1, r + 1, figures[r][c]);

    // The invoice report keeps its own data set (the order lines of the same database).
    m_report = new TBxReport(m_owner.get());
    m_report->LoadReport(QDir(examples).filePath(QStringLiteral("reports/invoice.bxr")));

    m_printGrid = new TBxPrintData(m_owner.get());
    m_printGrid->SetDBGrid(m_grid);
    m_printStringGrid = new TBxPrintStringGrid(m_owner.get());
    m_printStringGrid->SetStringGrid(m_stringGrid);
    m_printText = new TBxPrintText(m_owner.get());   // no file name: it asks for one
    for (TBxPrintBaseComponent* c :
         std::initializer_list<TBxPrintBaseComponent*>{m_report, m_printGrid, m_printStringGrid, m_printText}) {
        // A negative language leaves the choice to detection. Zero is a real language, the first
        // ordinal, so the test is not for a nonzero value.
        c->Language()->SetAutoDetect(language < 0);
        if (language >= 0) c->Language()->SetLanguageID(TBxrLangID(language));
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button(QStringLiteral("btnPreview"), sPreview, [this] { m_report->Preview(); }));
    buttons->addWidget(Button(QStringLiteral("btnPrint"), sPrint, [this] { m_report->Print(); }));
    buttons->addWidget(Button(QStringLiteral("btnDesign"), sDesign, [this] { m_report->DesignReport(); }));
    buttons->addWidget(Button(QStringLiteral("btnExport"), sExport, [this] { m_report->SavePageToFile(); }));
    buttons->addSpacing(12);
    buttons->addWidget(Button(QStringLiteral("btnPrintGrid"), sPrintGrid, [this] { m_printGrid->Preview(); }));
    buttons->addWidget(
        Button(QStringLiteral("btnPrintStringGrid"), sPrintStringGrid, [this] { m_printStringGrid->Preview(); }));
    buttons->addWidget(Button(QStringLiteral("btnPrintText"), sPrintText, [this] { m_printText->Preview(); }));
    buttons->addStretch();

    auto* grids = new QVBoxLayout;
    grids->addWidget(Label(sGridLabel));
    // The stretch factors share spare height 3 to 1 between the data grid and the string grid.
    grids->addWidget(m_grid, 3);
    grids->addWidget(Label(sStringGridLabel));
    grids->addWidget(m_stringGrid, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    // Needs the captions gathered above and the language set in the loop.
    FillStringsFromRes();
    resize(980, 620);
}

void TDemoWindow::FillStringsFromRes()
{
    // The report's language stands for the whole window, which holds because the constructor sets
    // the four components alike.
    const int shift = m_report->GetLanguageShift();
    setWindowTitle(GetString(shift, sTitle));
    for (const auto& [widget, id] : std::as_const(m_captions)) {
        // QWidget has no setText, so each entry is tried as a button and as a label; just one of
        // the casts succeeds.
        if (auto* b = qobject_cast<QPushButton*>(widget)) b->setText(GetString(shift, id));
        if (auto* l = qobject_cast<QLabel*>(widget)) l->setText(GetString(shift, id));
    }
    m_printGrid->Header()->SetList({GetString(shift, sGridHeading)});
    m_printStringGrid->Header()->SetList({GetString(shift, sStringGridHeading)});
    // One text serves four columns: arg puts the numbers 1 to 4 into it.
    for (int c = 1; c <= 4; ++c) m_stringGrid->SetCells(c, 0, GetString(shift, sQuarter).arg(c));
    // Relies on sNorth, sSouth and sWest being consecutive: r = 2 gives 16964, sWest, for row 3.
    for (int r = 0; r < 3; ++r) m_stringGrid->SetCells(0, r + 1, GetString(shift, sNorth + r));
}

// Defined here because the header only declares TComponent, and unique_ptr needs the complete type
// to delete it.
TDemoWindow::~TDemoWindow() = default;

// The text stays empty until FillStringsFromRes runs. The window is the parent and so owns the
// button.
QPushButton* TDemoWindow::Button(const QString& name, int textId, const std::function<void()>& verb)
{
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    m_captions.append({b, textId});
    // The verb is captured by value, since the reference may be to a temporary that is gone before
    // the first click.
    connect(b, &QPushButton::clicked, this, [this, verb] { Run(verb); });
    return b;
}

QLabel* TDemoWindow::Label(int textId)
{
    auto* l = new QLabel(this);
    m_captions.append({l, textId});
    return l;
}

// Qt does not support exceptions passing out of a slot into its event loop, so they are stopped
// here. Only types derived from std::exception are caught.
void TDemoWindow::Run(const std::function<void()>& verb)
{
    try {
        verb();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

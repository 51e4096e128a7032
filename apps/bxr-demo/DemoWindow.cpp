#include "DemoWindow.h"

#include "autoprint/PrintData.h"
#include "autoprint/PrintStringGrid.h"
#include "autoprint/PrintText.h"
#include "platform/data/SqlDataSet.h"
#include "platform/grids/DBGrid.h"
#include "platform/grids/GridDataSource.h"
#include "platform/grids/StringGrid.h"
#include "report/Report.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Bxr;

TDemoWindow::TDemoWindow(const QString& examples, QWidget* parent) : QWidget(parent), m_owner(new TComponent)
{
    setWindowTitle(QStringLiteral("Bxr demo"));
    const QString database = QDir(examples).filePath(QStringLiteral("data/sales.db"));

    // The customers table, shown in the data grid and printed as a table from it.
    m_customers = new TSqlTable(m_owner);
    m_customers->SetName(QStringLiteral("Customers"));
    m_customers->SetDatabaseName(database);
    m_customers->SetTableName(QStringLiteral("customers"));
    m_customers->Open();
    m_customerSource = new TDataSource(m_owner);
    m_customerSource->SetDataSet(m_customers);
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgCustomers"));
    m_grid->SetDataSource(m_customerSource);

    // A small table of figures typed into a string grid.
    m_stringGrid = new TStringGrid(this);
    m_stringGrid->setObjectName(QStringLiteral("sgQuarters"));
    m_stringGrid->SetColCount(5);
    m_stringGrid->SetRowCount(4);
    m_stringGrid->SetFixedRows(1);
    m_stringGrid->SetFixedCols(1);
    const QStringList head = {QString(), QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"),
                              QStringLiteral("Q4")};
    const QList<QStringList> rows = {{QStringLiteral("North"), "120", "135", "150", "160"},
                                     {QStringLiteral("South"), "95", "90", "110", "130"},
                                     {QStringLiteral("West"), "60", "75", "80", "95"}};
    for (int c = 0; c < head.size(); ++c) m_stringGrid->SetCells(c, 0, head[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) m_stringGrid->SetCells(c, r + 1, rows[r][c]);

    // The invoice report keeps its own data set (the order lines of the same database).
    m_report = new TBxReport(m_owner);
    m_report->LoadReport(QDir(examples).filePath(QStringLiteral("reports/invoice.bxr")));

    m_printGrid = new TBxPrintData(m_owner);
    m_printGrid->SetDBGrid(m_grid);
    m_printGrid->Header()->Add(QStringLiteral("Customers"));
    m_printStringGrid = new TBxPrintStringGrid(m_owner);
    m_printStringGrid->SetStringGrid(m_stringGrid);
    m_printStringGrid->Header()->Add(QStringLiteral("Sales by quarter"));
    m_printText = new TBxPrintText(m_owner);   // no file name: it asks for one

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button(QStringLiteral("btnPreview"), tr("Preview invoice"), [this] { m_report->Preview(); }));
    buttons->addWidget(Button(QStringLiteral("btnPrint"), tr("Print invoice..."), [this] { m_report->Print(); }));
    buttons->addWidget(
        Button(QStringLiteral("btnDesign"), tr("Design invoice..."), [this] { m_report->DesignReport(); }));
    buttons->addWidget(
        Button(QStringLiteral("btnExport"), tr("Export invoice..."), [this] { m_report->SavePageToFile(); }));
    buttons->addSpacing(12);
    buttons->addWidget(
        Button(QStringLiteral("btnPrintGrid"), tr("Print the data grid"), [this] { m_printGrid->Preview(); }));
    buttons->addWidget(Button(QStringLiteral("btnPrintStringGrid"), tr("Print the string grid"),
                              [this] { m_printStringGrid->Preview(); }));
    buttons->addWidget(
        Button(QStringLiteral("btnPrintText"), tr("Print a text file..."), [this] { m_printText->Preview(); }));
    buttons->addStretch();

    auto* grids = new QVBoxLayout;
    grids->addWidget(new QLabel(tr("Customers (data grid)")));
    grids->addWidget(m_grid, 3);
    grids->addWidget(new QLabel(tr("Sales by quarter (string grid)")));
    grids->addWidget(m_stringGrid, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(980, 620);
}

TDemoWindow::~TDemoWindow()
{
    // The print components refer to the grids: free them before the widgets go.
    delete m_owner;
}

QPushButton* TDemoWindow::Button(const QString& name, const QString& text, const std::function<void()>& verb)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, verb] { Run(verb); });
    return b;
}

void TDemoWindow::Run(const std::function<void()>& verb)
{
    try {
        verb();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

// Takes the screenshots of the host grids (data grid over the sample customers, string grid,
// decision grid) and of the text file dialog for one language (run by
// scripts/screenshots.d/autoprint.sh under Xvfb).
//
//     autoprint_screenshots OUT LANG DATABASE
#include "ScreenshotUtil.h"
#include "autoprint/PrintText.h"
#include "autoprint/gui/TextFileDialog.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/grids/DBGrid.h"
#include "platform/grids/DecisionCube.h"
#include "platform/grids/GridDataSource.h"
#include "platform/grids/StringGrid.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

using namespace Bxr;

// Exits with 2 for a wrong number of arguments, 1 when an exception ends the work, and 0
// otherwise. The exit code does not tell whether the text file dialog was found and saved.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: autoprint_screenshots OUT LANG DATABASE\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString lang = QString::fromLocal8Bit(argv[2]);
    const QString db = QString::fromLocal8Bit(argv[3]);
    try {
        // Declared before the form, so the form and its grids are destroyed first, while the
        // datasets, source and cube they show still exist.
        TComponent owner;
        TDataSet* customers = CreateDataSource(
            QStringLiteral("sqlite:%1?sql=SELECT name, city, country, credit_limit FROM customers ORDER BY name")
                .arg(db),
            QStringLiteral("Customers"), &owner);
        TDataSet* orders = CreateDataSource(QStringLiteral("sqlite:%1?sql=SELECT c.country, o.ship_via, o.freight FROM "
                                                           "orders o JOIN customers c ON c.id = o.customer_id")
                                                .arg(db),
                                            QStringLiteral("Orders"), &owner);

        QWidget form;
        form.setObjectName(QStringLiteral("frmGrids"));
        auto* layout = new QVBoxLayout(&form);
        auto* source = new TDataSource(&owner);
        source->SetDataSet(customers);
        auto* dbGrid = new TDBGrid(&form);
        dbGrid->setObjectName(QStringLiteral("DBGrid1"));
        dbGrid->SetOptions(dbGrid->Options() | dgMultiSelect);
        dbGrid->SetDataSource(source);
        // Moves on one record before marking, so the highlighted row is not the one the cursor
        // started on.
        customers->Next();
        dbGrid->SelectedRows()->SetCurrentRowSelected(true);
        layout->addWidget(dbGrid);

        auto* strings = new TStringGrid(&form);
        strings->setObjectName(QStringLiteral("StringGrid1"));
        strings->SetColCount(4);
        strings->SetRowCount(4);
        const QStringList quarters = {"", "Q1", "Q2", "Q3"};
        for (int c = 0; c < 4; ++c) strings->SetCells(c, 0, quarters[c]);
        // Fills the rows with the years 2024 to 2026 and numbers that differ in each cell: row 2,
        // column 3 holds 2 * 100 + 3 * 7 = 221.
        for (int r = 1; r < 4; ++r) {
            strings->SetCells(0, r, QStringLiteral("%1").arg(2023 + r));
            for (int c = 1; c < 4; ++c) strings->SetCells(c, r, QString::number(r * 100 + c * 7));
        }
        // Fixes the height at four rows plus a few pixels, so the layout gives spare room to the
        // other two grids.
        strings->setFixedHeight(4 * strings->DefaultRowHeight() + 6);
        layout->addWidget(strings);

        // Sums the freight of the orders with a row for each country and a column for each
        // ship_via value. The dimensions and the summary are set before Refresh(), and the grid is
        // attached to the filled cube.
        auto* cube = new TDecisionCube(&owner);
        cube->SetDataSet(orders);
        cube->SetRowDimensions({QStringLiteral("country")});
        cube->SetColumnDimensions({QStringLiteral("ship_via")});
        cube->SetSummary(dsSum, QStringLiteral("freight"));
        cube->Refresh();
        auto* decision = new TDecisionGrid(&form);
        decision->setObjectName(QStringLiteral("DecisionGrid1"));
        decision->SetDecisionCube(cube);
        layout->addWidget(decision);
        form.resize(720, 760);
        form.show();
        // Lets the shown form finish laying out and painting before its picture is taken.
        Settle();
        Save(&form, QStringLiteral("%1/autoprint-grids-%2.png").arg(out, lang));

        TBxPrintText text(&owner);
        // Detection is turned off so that the dialog follows the language from the command line
        // and not the machine's.
        text.Language()->SetAutoDetect(false);
        text.Language()->SetLanguageID(TBxrLanguage::TBxrLangID(LanguageIndex(lang)));
        // Must be started before ChooseTextFile(), which blocks in the dialog's own event loop.
        // The timer fires inside that loop, finds the dialog as the active modal widget, saves its
        // picture and closes it, which lets the blocked call return. The references it captures
        // are still alive then.
        QTimer::singleShot(500, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->resize(760, 460);
                Settle(300);
                Save(dialog, QStringLiteral("%1/autoprint-textfile-%2.png").arg(out, lang));
                dialog->close();
            }
        });
        ChooseTextFile(&text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

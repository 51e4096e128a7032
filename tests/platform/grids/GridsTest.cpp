// The host grids: the data grid follows its dataset and moves it, keeps selected rows as
// bookmarks and makes default columns; the decision cube's summaries.

#include "platform/data/MemDataSet.h"
#include "platform/grids/DBGrid.h"
#include "platform/grids/DataSetModel.h"
#include "platform/grids/DecisionCube.h"
#include "platform/grids/GridDataSource.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Three records whose order, field positions and values the tests rely on: Name, Age and Town are
// columns 0 to 2, and Boris has no Age. Members are initialised in the order they are declared, so
// owner must stay ahead of the two objects that are given its address.
struct People {
    TComponent owner;
    TMemDataSet* data = new TMemDataSet(&owner);
    TDataSource* source = new TDataSource(&owner);
    People()
    {
        data->AddFieldDef(QStringLiteral("Name"), ftString, 10);
        data->AddFieldDef(QStringLiteral("Age"), ftInteger);
        data->AddFieldDef(QStringLiteral("Town"), ftString, 10);
        data->AppendRecord({QStringLiteral("Anna"), 30, QStringLiteral("Oslo")});
        data->AppendRecord({QStringLiteral("Boris"), Variant::null(), QStringLiteral("Riga")});
        data->AppendRecord({QStringLiteral("Carl"), 40, QStringLiteral("Oslo")});
        data->Open();
        source->SetDataSet(data);
    }
};

TEST(DBGrid, DefaultColumnsFollowTheFieldsAndTheCurrentRecord)
{
    People p;
    TDBGrid grid;
    grid.SetDataSource(&p.source[0]);
    ASSERT_EQ(grid.Columns()->Count(), 3);
    EXPECT_TRUE(grid.Columns()->IsDefault());
    // Without a title set by the program, a default column is captioned with its field's name.
    EXPECT_EQ(grid.Columns()->Items(1)->Title()->Caption(), QStringLiteral("Age"));
    EXPECT_EQ(grid.Model()->rowCount(), 3);
    EXPECT_EQ(grid.Model()->data(grid.Model()->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("Carl"));

    // Both directions are checked: moving the dataset moves the grid's current index, then picking
    // a row moves the dataset. Model rows count from 0 and RecNo from 1, so row 1 is record 2.
    p.data->Last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.Model()->index(1, 0));   // the user picks a row
    EXPECT_EQ(p.data->RecNo(), 2);

    p.data->AppendRecord({QStringLiteral("Dora"), 20, QStringLiteral("Kyiv")});
    EXPECT_EQ(grid.Model()->rowCount(), 4);
    p.data->Close();
    EXPECT_EQ(grid.Model()->rowCount(), 0);
    EXPECT_EQ(grid.Columns()->Count(), 0);
    p.data->Open();
    EXPECT_EQ(grid.Columns()->Count(), 3);

    // program columns stay; the dataset's destruction is noticed
    grid.Columns()->Add()->SetFieldName(QStringLiteral("Town"));
    // The first column the program adds replaces the default set instead of joining it, so the
    // count is 1 and not 4.
    EXPECT_FALSE(grid.Columns()->IsDefault());
    EXPECT_EQ(grid.Columns()->Count(), 1);
    EXPECT_EQ(grid.Model()->columnCount(), 1);
    delete p.data;
    EXPECT_EQ(grid.DataSet(), nullptr);
    EXPECT_EQ(grid.Model()->rowCount(), 0);
}

TEST(DBGrid, SelectedRowsAreBookmarksOfTheirRecords)
{
    People p;
    TDBGrid grid;
    grid.SetOptions(grid.Options() | dgMultiSelect);
    grid.SetDataSource(p.source);
    // The last record is selected before the first to tell selection order from record order:
    // Items(0) leads to Carl, although Anna comes earlier in the dataset.
    p.data->Last();
    grid.SelectedRows()->SetCurrentRowSelected(true);
    p.data->First();
    grid.SelectedRows()->SetCurrentRowSelected(true);
    EXPECT_TRUE(grid.SelectedRows()->CurrentRowSelected());
    ASSERT_EQ(grid.SelectedRows()->Count(), 2);
    p.data->GotoBookmark(grid.SelectedRows()->Items(0));
    EXPECT_EQ(p.data->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Carl"));
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 2);
    // GotoBookmark left Carl as the current record, so this deselects Carl and Anna's bookmark
    // remains.
    grid.SelectedRows()->SetCurrentRowSelected(false);
    EXPECT_EQ(grid.SelectedRows()->Count(), 1);
    grid.SelectedRows()->Clear();
    EXPECT_EQ(grid.SelectedRows()->Count(), 0);
    EXPECT_EQ(grid.FixedCols(), 1);
    grid.SetFrozenCols(1);
    EXPECT_EQ(grid.FixedCols(), 2);
}

TEST(DecisionCube, CountSumAndAverageLeaveNullsOut)
{
    People p;
    TDecisionCube cube;
    cube.SetDataSet(p.data);
    cube.SetRowDimensions({QStringLiteral("Town")});
    // Oslo has the ages 30 and 40: count 2, sum 70, average 35. Riga's one record has a null Age,
    // so its sum and average are blank, not 0.
    const struct {
        TDecisionSummary kind;
        QString oslo;
        QString riga;
    } cases[] = {
        {dsCount, "2", "1"},
        {dsSum, "70", ""},
        {dsAverage, "35", ""},
    };
    for (const auto& k : cases) {
        // The count is given no field and so counts records, which is why Riga still shows 1.
        cube.SetSummary(k.kind, k.kind == dsCount ? QString() : QStringLiteral("Age"));
        cube.Refresh();
        ASSERT_EQ(cube.RowTupleCount(), 2);
        ASSERT_EQ(cube.ColTupleCount(), 1);
        EXPECT_EQ(cube.RowTuple(0), QStringList{"Oslo"});
        EXPECT_EQ(cube.SummaryText(0, 0), k.oslo);
        EXPECT_EQ(cube.SummaryText(1, 0), k.riga);
    }
    TDecisionGrid grid;
    grid.SetDecisionCube(&cube);
    // The cube still holds the last case, the average. Row -1 is the caption row, and the grid is
    // one larger than the cube's 2 by 1 tuples each way.
    EXPECT_EQ(grid.Cells(0, -1), QStringLiteral("Average of Age"));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 2);
    // An unknown field is accepted here; the exception is expected from Refresh, which looks it
    // up.
    cube.SetRowDimensions({QStringLiteral("Nope")});
    EXPECT_ANY_THROW(cube.Refresh());
}

}   // namespace

// The dataset model, run alike on the in-memory, CSV and SQLite datasets.

#include "DataFixtures.h"

#include "platform/data/CsvDataSet.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlDataSet.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

using namespace Bxr;

namespace {

// Runs one set of expectations over the same four rows held in memory, in a CSV file and in an
// SQLite table, so that the sources cannot drift apart in behaviour. The test parameter picks the
// source: makePeople builds it closed, then the fixture names and opens it, so each parameterised
// test starts on Anna's record. From there the tests move, filter, bookmark, close and write
// through the TDataSet interface alone. The plain tests at the end use TMemDataSet directly for
// empty data, rejected records and streamed loading.
enum class Kind { Mem, Csv, Sqlite };

// The same four people in each kind of source: id, name, price (one Null), born (one Null),
// active.
std::unique_ptr<TDataSet> makePeople(Kind kind, const QTemporaryDir& dir)
{
    switch (kind) {
    case Kind::Mem: {
        auto ds = std::make_unique<TMemDataSet>();
        ds->AddFieldDef("id", ftInteger);
        ds->AddFieldDef("name", ftString, 20);
        ds->AddFieldDef("price", ftFloat);
        ds->AddFieldDef("born", ftDate);
        ds->AddFieldDef("active", ftBoolean);
        // fromDateTime gives the cell the DateTime kind that the type test expects, which a bare
        // day number would not have.
        ds->AppendRecord({1, "Anna", 10.5, Variant::fromDateTime(dayNumber(2024, 1, 15)), true});
        ds->AppendRecord({2, "Boris", Variant::null(), Variant::fromDateTime(dayNumber(2023, 12, 1)), false});
        ds->AppendRecord({3, "Chen", 7.25, Variant::null(), true});
        ds->AppendRecord({4, "Dana", 3.0, Variant::fromDateTime(dayNumber(2024, 2, 29)), false});
        return ds;
    }
    case Kind::Csv: {
        const QString file = dir.filePath("people.csv");
        // The header gives names but no types, so the types the tests expect have to come from the
        // values. Boris's price and Chen's born are left empty between the commas and must read as
        // Null.
        writeFile(file,
                  "id,name,price,born,active\n1,Anna,10.5,2024-01-15,true\n2,Boris,,2023-12-01,false\n"
                  "3,Chen,7.25,,true\n4,Dana,3.0,2024-02-29,false\n");
        auto ds = std::make_unique<TCsvDataSet>();
        ds->SetFileName(file);
        return ds;
    }
    case Kind::Sqlite: {
        const QString file = dir.filePath("people.db");
        makeSqliteFile(file,
                       {"CREATE TABLE people(id INTEGER, name VARCHAR(20), price DOUBLE, born DATE, active BOOLEAN)",
                        "INSERT INTO people VALUES (3, 'Chen', 7.25, NULL, 1), (1, 'Anna', 10.5, '2024-01-15', 1),"
                        " (4, 'Dana', 3.0, '2024-02-29', 0), (2, 'Boris', NULL, '2023-12-01', 0)"});
        auto ds = std::make_unique<TSqlQuery>();
        ds->SetDatabaseName(file);
        // The rows were inserted as 3, 1, 4, 2, so the ORDER BY is what gives the tests their 1,
        // 2, 3, 4.
        ds->SetSQL("SELECT * FROM people ORDER BY id");
        return ds;
    }
    }
    // Reached only for a value outside the enum, since each Kind returns from its own case.
    return nullptr;
}

class DataSetModel : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        ds = makePeople(GetParam(), dir);
        // The name becomes the prefix of error messages, as in "People: Field 'Nope' not found".
        ds->SetName("People");
        ds->Open();
    }
    // Walks the visible records from the first, so an active filter shortens the list. It moves
    // the dataset's own cursor and leaves it on the last record with Eof set.
    QList<int> ids()
    {
        QList<int> out;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            out << ds->FieldByName("id")->AsInteger();
        }
        return out;
    }
    // Declared before ds and so destroyed after it: the dataset goes away before the directory
    // holding its file.
    QTemporaryDir dir;
    std::unique_ptr<TDataSet> ds;
};

TEST_P(DataSetModel, FieldsHaveTheSourceTypesAndVariantKinds)
{
    ASSERT_EQ(ds->GetFieldNames(), QStringList({"id", "name", "price", "born", "active"}));
    const struct {
        const char* field;
        TFieldType type;
        VarType kind;
    } cases[] = {
        {"id", ftInteger, VarType::Integer},     {"name", ftString, VarType::String},
        {"price", ftFloat, VarType::Double},     {"born", ftDate, VarType::DateTime},
        {"active", ftBoolean, VarType::Boolean},
    };
    // The kinds are read on Anna's record, where every column has a value; on Boris's the price
    // would be Null.
    for (const auto& c : cases) {
        TField* f = ds->FieldByName(c.field);
        EXPECT_EQ(f->DataType(), c.type) << c.field;
        EXPECT_EQ(f->Value().type(), c.kind) << c.field;
    }
    EXPECT_EQ(ds->FieldByName("name")->AsString(), "Anna");
    EXPECT_DOUBLE_EQ(ds->FieldByName("price")->AsFloat(), 10.5);
    EXPECT_DOUBLE_EQ(ds->FieldByName("born")->AsDateTime(), dayNumber(2024, 1, 15));
    EXPECT_TRUE(ds->FieldByName("active")->AsBoolean());
}

TEST_P(DataSetModel, EmptyFieldsAreNull)
{
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("price")->IsNull());
    EXPECT_EQ(ds->FieldByName("price")->AsString(), "");
    EXPECT_EQ(ds->FieldByName("price")->Text(), "");
    // Chen has a price but no born, so Null must follow the current record and not stick to the
    // field.
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("born")->Value().isNull());
    EXPECT_FALSE(ds->FieldByName("price")->IsNull());
}

TEST_P(DataSetModel, FieldLookupIgnoresCaseAndNamesTheMissingField)
{
    // A lookup hands out the same field object as the list, here the second one. FindField answers
    // a missing name with nullptr, while FieldByName raises an error.
    EXPECT_EQ(ds->FindField("NAME"), ds->Fields().at(1));
    EXPECT_EQ(ds->FindField("nope"), nullptr);
    try {
        ds->FieldByName("Nope");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "People: Field 'Nope' not found");
    }
}

TEST_P(DataSetModel, MovesWithClassicEofAndBof)
{
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4}));
    // Next past the end sets Eof and stays on the last record.
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(ds->FieldByName("id")->AsInteger(), 4);
    // The cursor was already on record 4 when Eof was set, so one Prior lands on 3.
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("id")->AsInteger(), 3);
    // Last sets Eof at once, with no Next needed.
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("id")->AsInteger(), 4);
    QList<int> back;
    // Bof turns true only when Prior is tried on the first record, not on reaching it. Were it set
    // on arrival, the loop would stop before collecting 1.
    for (; !ds->Bof(); ds->Prior()) {
        back << ds->FieldByName("id")->AsInteger();
    }
    EXPECT_EQ(back, QList<int>({4, 3, 2, 1}));
    EXPECT_EQ(ds->RecNo(), 1);
}

TEST_P(DataSetModel, BookmarksReturnToTheirRecord)
{
    ds->Next();
    ds->Next();
    TBookmark mark = ds->GetBookmark();
    ASSERT_TRUE(ds->BookmarkValid(mark));
    ds->Last();
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->FieldByName("name")->AsString(), "Chen");
    EXPECT_EQ(ds->RecNo(), 3);
    // Last had set Eof; going to a bookmark clears it.
    EXPECT_FALSE(ds->Eof());
    ds->FreeBookmark(mark);
    EXPECT_FALSE(ds->BookmarkValid(mark));
}

TEST_P(DataSetModel, StaleAndForeignBookmarksAreRejected)
{
    TBookmark mark = ds->GetBookmark();
    QTemporaryDir otherDir;
    // The other dataset has the same rows and stands on the same record, so the refusal must
    // depend on whose bookmark it is, not on its position.
    auto other = makePeople(GetParam(), otherDir);
    other->Open();
    EXPECT_FALSE(other->BookmarkValid(mark));
    EXPECT_THROW(other->GotoBookmark(mark), EDatabaseError);
    // Reopening brings back the same rows, yet bookmarks from the earlier opening stay invalid.
    ds->Close();
    ds->Open();
    EXPECT_FALSE(ds->BookmarkValid(mark));
    EXPECT_THROW(ds->GotoBookmark(mark), EDatabaseError);
}

TEST_P(DataSetModel, FilterPredicateHidesRecords)
{
    // Takes one bookmark the filter will hide (Dana, inactive) and one it will keep (Anna,
    // active).
    ds->Last();
    TBookmark dana = ds->GetBookmark();
    ds->First();
    TBookmark anna = ds->GetBookmark();
    ds->SetFilterPredicate([](TDataSet& d) { return d.FieldByName("active")->AsBoolean(); });
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4})) << "not filtered until Filtered is set";
    ds->SetFiltered(true);
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ids(), QList<int>({1, 3}));
    // The bookmark is invalid only while its record is hidden: once the filter is off again it
    // works without being taken anew.
    EXPECT_FALSE(ds->BookmarkValid(dana));
    EXPECT_THROW(ds->GotoBookmark(dana), EDatabaseError);
    ds->GotoBookmark(anna);
    EXPECT_EQ(ds->RecNo(), 1);
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_TRUE(ds->BookmarkValid(dana));
}

TEST_P(DataSetModel, FilterTextNeedsAnInstalledCompiler)
{
    // The library installs the expression language's compiler; take it away for this test.
    const TFilterCompiler installed = SetFilterCompiler(nullptr);
    ds->SetFilter("active = True");
    // Setting the text raises nothing; the missing compiler is noticed when the filter is turned
    // on.
    EXPECT_THROW(ds->SetFiltered(true), EDatabaseError);
    SetFilterCompiler([](TDataSet&, const QString& text) -> TFilterPredicate {
        EXPECT_EQ(text, "active = True");
        // Deliberately unrelated to the text: ids 3 and 4 show that this predicate ran, as active
        // = True would give 1 and 3.
        return [](TDataSet& d) { return d.FieldByName("id")->AsInteger() > 2; };
    });
    ds->SetFiltered(true);
    // The compiler is set for all datasets, so it is put back for later tests. The walk below
    // needs only the predicate already compiled.
    SetFilterCompiler(installed);
    EXPECT_EQ(ids(), QList<int>({3, 4}));
}

TEST_P(DataSetModel, FailingFilterRaisesAndHidesNothing)
{
    // With filtering already on, the new predicate runs as soon as it is set, so its error comes
    // out of the setter.
    ds->SetFiltered(true);
    EXPECT_THROW(ds->SetFilterPredicate([](TDataSet& d) { return d.FieldByName("missing")->AsBoolean(); }),
                 EDatabaseError);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4}));
}

TEST_P(DataSetModel, DisabledControlsHearOneChangeAtTheEnd)
{
    struct {
        int n = 0;
        int count() const { return n; }
    } spy;
    QObject::connect(ds.get(), &TDataSet::dataChanged, [&spy] { ++spy.n; });
    ds->Next();
    EXPECT_EQ(spy.count(), 1);
    ds->DisableControls();
    // The calls nest: two disables need two enables, so the first EnableControls below sends
    // nothing.
    ds->DisableControls();
    ds->Last();
    ds->First();
    ds->EnableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    EXPECT_EQ(spy.count(), 1);
    // The outermost enable sends one signal for both moves, taking the count from 1 to 2.
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(spy.count(), 2);
    ds->DisableControls();
    ds->EnableControls();
    EXPECT_EQ(spy.count(), 2) << "nothing changed";
}

TEST_P(DataSetModel, ClosedDatasetRefusesWork)
{
    TField* id = ds->FieldByName("id");
    ASSERT_NE(id, nullptr);
    ds->Close();
    EXPECT_EQ(ds->FieldCount(), 0);
    // On a closed dataset the counts are 0 and the bookmark is null, but moving raises an error.
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_THROW(ds->Next(), EDatabaseError);
    EXPECT_EQ(ds->GetBookmark(), nullptr);
    ds->Open();
    // Looked up again because Close removed the fields; the pointer taken before it must not be
    // used here.
    EXPECT_EQ(ds->FieldByName("id")->AsInteger(), 1);
}

TEST_P(DataSetModel, ReadOnlySourcesRefuseWrites)
{
    if (GetParam() == Kind::Mem) {
        ds->FieldByName("name")->SetValue("Anne");
        EXPECT_EQ(ds->FieldByName("name")->AsString(), "Anne");
        // Text that is no integer is refused, and the field keeps its old value 1.
        EXPECT_THROW(ds->FieldByName("id")->SetValue("x"), EDatabaseError);
        EXPECT_EQ(ds->FieldByName("id")->AsInteger(), 1);
    } else {
        EXPECT_THROW(ds->FieldByName("name")->SetValue("Anne"), EDatabaseError);
        EXPECT_EQ(ds->FieldByName("name")->AsString(), "Anna");
    }
}

INSTANTIATE_TEST_SUITE_P(AllSources, DataSetModel, ::testing::Values(Kind::Mem, Kind::Csv, Kind::Sqlite),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // These become the last part of the test names, as in
                             // AllSources/DataSetModel.EmptyFieldsAreNull/Csv. GoogleTest requires
                             // them to be unique and free of spaces and punctuation.
                             return info.param == Kind::Mem ? "Mem" : info.param == Kind::Csv ? "Csv" : "Sqlite";
                         });

TEST(EmptyDataSet, IsAtBothEndsWithNullFields)
{
    TMemDataSet ds;
    ds.AddFieldDef("n", ftInteger);
    ds.Open();
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_TRUE(ds.FieldByName("n")->IsNull());
    EXPECT_EQ(ds.GetBookmark(), nullptr);
    // Moving in an open dataset without records does nothing, whereas in a closed one it raises an
    // error.
    ds.Next();
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_THROW(ds.FieldByName("n")->SetValue(1), EDatabaseError);
    try {
        ds.FieldByName("x");
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Field 'x' not found") << "an unnamed dataset adds no prefix";
    }
}

TEST(MemDataSet, RejectsBadRecordsWithoutAppendingAny)
{
    TMemDataSet ds;
    ds.SetName("Mem");
    ds.AddFieldDef("n", ftInteger);
    ds.AddFieldDef("s", ftString, 5);
    // Field names must be unique without regard to case.
    EXPECT_THROW(ds.AddFieldDef("N", ftFloat), EDatabaseError);
    // One value for two fields is refused, and so is text in an integer field; the count of 1
    // below shows that neither left a row behind.
    EXPECT_THROW(ds.AppendRecord({1}), EDatabaseError);
    EXPECT_THROW(ds.AppendRecord({"abc", "x"}), EDatabaseError);
    ds.AppendRecord({2, "y"});
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("s")->AsString(), "y");
    // The fields are fixed while the dataset is open, but records can still be added.
    EXPECT_THROW(ds.AddFieldDef("t", ftString), EDatabaseError);
    ds.AppendRecord({3, "z"});
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2) << "rows stay through Close";
    // Drops the rows but keeps the fields and stays open, so the next record can be appended and
    // read at once.
    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    ds.AppendRecord({4, "w"});
    EXPECT_EQ(ds.FieldByName("s")->AsString(), "w");
}

TEST(MemDataSet, StreamedActiveOpensWhenLoadingEnds)
{
    TMemDataSet ds;
    ds.SetState(csLoading, true);
    ds.setProperty("Active", true);   // as the reader sets it, before the fields exist
    ds.AddFieldDef("n", ftInteger);
    // While loading, Active is only remembered; opening waits for Loaded, when the field is
    // defined.
    EXPECT_FALSE(ds.Active());
    ds.Loaded();
    EXPECT_TRUE(ds.Active());
}

}   // namespace

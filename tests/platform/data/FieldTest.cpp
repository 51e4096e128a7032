// Field display properties: widths, alignment, labels, display formats and texts.

#include "DataFixtures.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/MemDataSet.h"

using namespace Bxr;

namespace {

// Checks how a field's type, size and the default format settings decide its width, alignment and
// texts. SetUp replaces the shared default settings with fixed ones and TearDown restores them, so
// the expected strings hold on any machine. Most tests walk a table of cases, and for each case
// field() builds a fresh dataset with one column and one record and returns its only field. The
// last test needs no dataset and checks the type names and numbers.
class FieldDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DefaultFormatSettings();
        TFormatSettings fs;   // the built-in US defaults, whatever the machine says
        // Puts the minus sign before the currency symbol, giving "-$0.50" in the texts below.
        fs.NegCurrFormat = 1;
        SetDefaultFormatSettings(fs);
    }
    void TearDown() override { SetDefaultFormatSettings(saved); }
    TField* field(TFieldType type, const Variant& value, int size = 0)
    {
        // Replaces the dataset of the previous call, so a field returned earlier must not be used
        // after calling this again.
        ds = std::make_unique<TMemDataSet>();
        ds->AddFieldDef("f", type, size);
        ds->AppendRecord({value});
        ds->Open();
        return ds->Fields().at(0);
    }
    TFormatSettings saved;
    std::unique_ptr<TMemDataSet> ds;
};

TEST_F(FieldDisplay, WidthAndAlignmentDefaultFromTheType)
{
    // Only the string takes its width from the size; the other types have a fixed default.
    const struct {
        TFieldType type;
        int size;
        int width;
        TAlignment align;
    } cases[] = {
        {ftString, 12, 12, taLeftJustify},   {ftSmallint, 0, 6, taRightJustify}, {ftInteger, 0, 11, taRightJustify},
        {ftLargeint, 0, 15, taRightJustify}, {ftFloat, 0, 10, taRightJustify},   {ftCurrency, 0, 10, taRightJustify},
        {ftBoolean, 0, 5, taLeftJustify},    {ftDate, 0, 10, taLeftJustify},     {ftDateTime, 0, 18, taLeftJustify},
        {ftMemo, 0, 10, taLeftJustify},
    };
    for (const auto& c : cases) {
        // The value is Null, so width and alignment can come only from the type and size.
        TField* f = field(c.type, Variant::null(), c.size);
        EXPECT_EQ(f->DisplayWidth(), c.width) << FieldTypeName(c.type).toStdString();
        EXPECT_EQ(f->Alignment(), c.align) << FieldTypeName(c.type).toStdString();
    }
    TField* f = field(ftInteger, 1);
    // A width set by hand replaces the default of 11, and the label changes DisplayName but not
    // FieldName.
    f->SetDisplayWidth(3);
    f->SetAlignment(taCenter);
    f->SetDisplayLabel("Number");
    EXPECT_EQ(f->DisplayWidth(), 3);
    EXPECT_EQ(f->Alignment(), taCenter);
    EXPECT_EQ(f->DisplayName(), "Number");
    EXPECT_EQ(f->FieldName(), "f");
}

TEST_F(FieldDisplay, DisplayFormatAppliesToTextOnly)
{
    // Currency counts ten-thousandths, so -125000 is -12.5. A time is a fraction of a day, so 0.75
    // is 18:00, and nn in a format means minutes.
    const struct {
        TFieldType type;
        Variant value;
        const char* format;
        const char* text;
        const char* asString;
    } cases[] = {
        {ftFloat, 1234.5, "#,##0.00", "1,234.50", "1234.5"},
        {ftInteger, 7, "000", "007", "7"},
        {ftCurrency, Currency{-125000}, "0.0", "-12.5", "-12.5"},
        {ftDate, Variant::fromDateTime(dayNumber(2024, 3, 5)), "yyyy-mm-dd", "2024-03-05", "3/5/2024"},
        {ftDateTime, Variant::fromDateTime(dayNumber(2024, 3, 5) + 0.75), "dd.mm.yy hh:nn", "05.03.24 18:00",
         "3/5/2024 6:00:00 PM"},
    };
    for (const auto& c : cases) {
        TField* f = field(c.type, c.value);
        f->SetDisplayFormat(c.format);
        EXPECT_EQ(f->Text(), c.text) << c.format;
        // AsString ignores the display format, so code that reads values is not affected by how
        // they are shown.
        EXPECT_EQ(f->AsString(), c.asString) << c.format;
    }
}

TEST_F(FieldDisplay, TextsWithoutFormat)
{
    // A date and time at midnight shows the date alone. Binary fields show a placeholder instead
    // of their bytes, in capitals when there is data and in small letters when Null, while a memo
    // shows its text.
    const struct {
        TFieldType type;
        Variant value;
        const char* text;
    } cases[] = {
        {ftCurrency, Currency{123450000}, "$12,345.00"},
        {ftCurrency, Currency{-5000}, "-$0.50"},
        {ftDateTime, Variant::fromDateTime(dayNumber(2024, 3, 5)), "3/5/2024"},
        {ftTime, Variant::fromDateTime(0.5), "12:00:00 PM"},
        {ftBoolean, true, "True"},
        {ftMemo, "long text", "long text"},
        {ftBlob, "\x01\x02", "(BLOB)"},
        {ftBlob, Variant::null(), "(blob)"},
        {ftGraphic, "\x89PNG", "(GRAPHIC)"},
        {ftInteger, Variant::null(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field(c.type, c.value)->Text(), c.text) << FieldTypeName(c.type).toStdString();
    }
}

TEST_F(FieldDisplay, BlobBytesSurviveTheRoundTrip)
{
    QByteArray bytes;
    // Covers each byte value, including zero, which would cut the data short if it were handled as
    // a C string.
    for (int i = 0; i < 256; ++i) {
        bytes.append(char(i));
    }
    // Latin-1 maps each byte to the character with the same number, so 256 bytes become 256
    // characters and convert back unchanged.
    TField* f = field(ftBlob, QString::fromLatin1(bytes));
    EXPECT_TRUE(f->IsBlob());
    EXPECT_EQ(f->AsBytes(), bytes);
    EXPECT_EQ(f->Value().toString().size(), 256);
    EXPECT_FALSE(field(ftString, "x", 1)->IsBlob());
    // A memo holds text, so its bytes are UTF-8: this one character gives two bytes, where a blob
    // would give one.
    EXPECT_EQ(field(ftMemo, QString::fromUtf8("ä"))->AsBytes(), QByteArray("\xC3\xA4"));
}

TEST(FieldTypes, NamesFollowTheClassicOrder)
{
    EXPECT_EQ(FieldTypeName(ftUnknown), "ftUnknown");
    EXPECT_EQ(FieldTypeName(ftCurrency), "ftCurrency");
    // The numbers are pinned as well as the names, so inserting or moving a type in the enum fails
    // here.
    EXPECT_EQ(int(ftCurrency), 7);
    EXPECT_EQ(FieldTypeName(ftLargeint), "ftLargeint");
    EXPECT_EQ(int(ftLargeint), 25);
    EXPECT_EQ(FieldTypeName(ftGuid), "ftGuid");
    EXPECT_EQ(int(ftGuid), 35);
    // A number outside the known types falls back to the name of ftUnknown.
    EXPECT_EQ(FieldTypeName(TFieldType(99)), "ftUnknown");
}

}   // namespace

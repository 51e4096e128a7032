// Parses and evaluates arbitrary expression texts against a small dataset and a variable
// handler. Parse errors are expected; anything else that escapes, or any memory fault, is a find.
#include "expr/ExprParser.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/MemDataSet.h"

#include <cstddef>
#include <cstdint>

using namespace Bxr;

namespace {

// Six field types and two rows let an expression meet numbers, texts, dates, memos, flags and
// nulls. The list points at the member orders, so a Fixture must stay where it was built.
struct Fixture {
    TMemDataSet orders;
    TDataSetList lists;
    Fixture()
    {
        // Fixes the locale, so that an input gives the same result on any machine.
        SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));
        orders.SetName(QStringLiteral("Orders"));
        orders.AddFieldDef(QStringLiteral("Qty"), ftInteger);
        orders.AddFieldDef(QStringLiteral("Price"), ftFloat);
        orders.AddFieldDef(QStringLiteral("Name"), ftString, 20);
        orders.AddFieldDef(QStringLiteral("Born"), ftDate);
        orders.AddFieldDef(QStringLiteral("Memo"), ftMemo);
        orders.AddFieldDef(QStringLiteral("Flag"), ftBoolean);
        orders.Open();
        orders.AppendRecord(
            {3, 2.5, QStringLiteral("Smith"), Variant::fromDateTime(45296), QStringLiteral("memo"), true});
        // The second row is all null, so each expression is also evaluated without any field
        // values.
        orders.AppendRecord(
            {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null()});
        lists = {&orders};
    }
};

void Variable(QObject*, const QString& name, bool& accept, TFieldType& type, Variant& value)
{
    if (name.startsWith('V', Qt::CaseInsensitive)) {
        accept = true;
        // Type and value both follow from the name's length and may disagree: V1 gives a date type
        // with the number 2, Var an integer type with the text Var.
        type = name.size() % 2 ? ftInteger : ftDate;
        value = name.size() % 3 ? Variant(int(name.size())) : Variant(name);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fx;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // First rewinds the static dataset, which the previous input left at its end. The catches sit
    // inside the loop, so an error on one row still lets the next be tried.
    for (fx.orders.First(); !fx.orders.Eof(); fx.orders.Next()) {
        try {
            GetCalculatedValue(&fx.lists, text, QStringLiteral("@N "), ctSum, Variant::null(),
                               Variant(QStringLiteral("1")), &Variable);
            TExprParser parser(&fx.lists, text, TFilterOptions(), &Variable);
            parser.Evaluate();
        } catch (const EDatabaseError&) {
        } catch (const EVariantError&) {
        } catch (const EConvertError&) {}
    }
    return 0;
}

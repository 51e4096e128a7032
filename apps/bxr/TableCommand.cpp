// bxr table SOURCE -o OUT: prints a dataset as a ruled table, with header and footer lines,
// fitted columns, record numbers and totals, without a report design.
#include "Command.h"
#include "TableOutput.h"
#include "output/ExportFilters.h"

#include "autoprint/AutoPrintTexts.h"
#include "autoprint/PrintData.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/RowStore.h"
#include "resources/TextTable.h"

#include <algorithm>

using namespace Bxr;

namespace {

// What ParseArgs gathers from the command line and runTable then applies; an empty source, title
// or group means that it was not given.
struct TableOptions {
    QString source;
    TableOutputOptions output;
    QString title;
    QStringList header;
    QStringList footer;
    // These two flags tell runTable whether to replace the table's own header or footer lines or
    // to leave them alone.
    bool headerGiven = false;
    bool footerGiven = false;
    bool autoFit = false;
    bool recNo = false;
    // The totals asked for, in the order given: the kind and the field.
    QList<QPair<TCalcType, QString>> totals;
    QString group;
};

// The options that ask for a total of a field.
const QList<QPair<QLatin1String, TCalcType>> kTotalOptions = {
    {QLatin1String("--sum"), ctSum},    {QLatin1String("--count"), ctCount}, {QLatin1String("--avg"), ctAverage},
    {QLatin1String("--min"), ctLowest}, {QLatin1String("--max"), ctHighest},
};

// Reads the arguments in one pass and checks combinations only afterwards, because options may
// come in any order. The shared output options are tried first, and what they do not claim is
// matched here.
TableOptions ParseArgs(const QStringList& args)
{
    TableOptions o;
    RefuseRepeatedOptions(args, {"-o", "--format", "--paper", "--lang", "--locale", "--title", "--group"},
                          {"--header", "--footer", "--sum"});
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (ReadTableOutputOption(args, i, o.output)) {
            continue;
        }
        if (a == QLatin1String("--title")) {
            o.title = NeedOptionValue(args, i);
        } else if (a == QLatin1String("--header")) {
            o.header.append(NeedOptionValue(args, i));
            o.headerGiven = true;
        } else if (a == QLatin1String("--footer")) {
            o.footer.append(NeedOptionValue(args, i));
            o.footerGiven = true;
        } else if (a == QLatin1String("--autofit")) {
            o.autoFit = true;
        } else if (a == QLatin1String("--recno")) {
            o.recNo = true;
        } else if (const auto total = std::find_if(kTotalOptions.begin(), kTotalOptions.end(),
                                                   [&](const auto& t) { return a == t.first; });
                   total != kTotalOptions.end()) {
            // Totals keep their command line order, and the field name is not checked yet because
            // no data source is open.
            o.totals.append({total->second, NeedOptionValue(args, i)});
        } else if (a == QLatin1String("--group")) {
            o.group = NeedOptionValue(args, i);
        } else if (a.startsWith('-') && a != QLatin1String("-")) {
            // A lone "-" is not treated as an option and goes on to be taken as the source.
            throw EUsageError(QStringLiteral("unknown option '%1'").arg(a));
        } else if (o.source.isEmpty()) {
            o.source = a;
        } else {
            throw EUsageError(QStringLiteral("one data source expected"));
        }
    }
    if (o.source.isEmpty())
        throw EUsageError(
            QStringLiteral("a data source expected (sqlite:FILE?sql=..., sqlite:FILE?table=NAME, csv:FILE)"));
    // Grouping only decides where totals start again, so without a total it would have no effect.
    if (!o.group.isEmpty() && o.totals.isEmpty())
        throw EUsageError(
            QStringLiteral("--group needs at least one total (--sum, --count, --avg, --min, --max FIELD)"));
    FinishTableOutputOptions(o.output);
    // Done after the loop, when both the output and the source are known.
    RefuseWritingOverInput(o.output.out, {o.source});
    return o;
}

// A text printed as it stands in a header line: macro characters doubled.
QString Literal(const QString& text)
{
    // Works on a copy, since replace changes the string in place. "50% off" becomes "50%% off".
    return QString(text).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The column of a field in the printed table, or -1.
int ColumnOf(const TBxPrintData& table, const TDataSet& ds, const QString& field, bool recNo)
{
    // Record numbers, when printed, occupy column 0 and push the fields one to the right. With
    // them on and the fields Id, Photo and Name, where Photo is not printable, Id is column 1,
    // Name is column 2 and Photo gives -1.
    int column = recNo ? 1 : 0;
    for (TField* f : ds.Fields()) {
        if (f->FieldName().compare(field, Qt::CaseInsensitive) == 0) return table.PrintableField(f) ? column : -1;
        // A field that does not print takes no column, so counting it would shift the totals after
        // it.
        if (table.PrintableField(f)) ++column;
    }
    return -1;
}

// The totals asked for, one to a column; none, and there is no total row.
void AddTotals(const TableOptions& o, TBxPrintData* table, TDataSet* ds)
{
    // Adds one calculation for each total, then the caption, then the group reset. The reset loop
    // comes last so that it also covers a caption added on its own.
    if (o.totals.isEmpty()) {
        return;
    }
    // Checked here because ParseArgs has no data set to look the name up in.
    if (!o.group.isEmpty() && !ds->FindField(o.group))
        throw std::runtime_error(
            QStringLiteral("Data source '%1': no field '%2' to group by").arg(o.source, o.group).toStdString());
    QList<TBxrACalculation*> totals;
    QList<int> used;
    for (const auto& [kind, name] : o.totals) {
        TField* f = ds->FindField(name);
        // An unknown field and one that is not printable both end as -1 and share the error below.
        const int column = f ? ColumnOf(*table, *ds, name, o.recNo) : -1;
        if (column < 0)
            throw std::runtime_error(
                QStringLiteral("Data source '%1': no printable field '%2' to total").arg(o.source, name).toStdString());
        // The running totals add and compare numbers; only the count takes any field.
        if (kind != ctCount && !IsNumericFieldType(f->DataType()))
            throw std::runtime_error(
                QStringLiteral("Data source '%1': field '%2' holds no numbers to total; only --count takes it")
                    .arg(o.source, f->FieldName())
                    .toStdString());
        // Columns are compared instead of names, so "--sum Price --avg price" is refused despite
        // the different case.
        if (used.contains(column))
            throw EUsageError(QStringLiteral("one total to a column: '%1' has two").arg(f->FieldName()));
        used.append(column);
        TBxrACalculation* calc = table->Calculations()->Add();
        // A name with a space is put in brackets so that it reads as one field: Unit Price becomes
        // [Unit Price].
        calc->SetFieldName(f->FieldName().contains(' ') ? QStringLiteral("[%1]").arg(f->FieldName()) : f->FieldName());
        calc->Calculation()->SetCalcType(kind);
        calc->SetFieldColNum(column);
        // No caption column for now; the total standing in the first field's column gets one
        // further down.
        calc->SetCaptionColNum(-1);
        calc->SetAlignment(taRightJustify);
        calc->Font()->SetStyle(fsBold);
        totals.append(calc);
    }
    // The caption, left aligned in the first field's column (the record numbers are too narrow
    // for it); it prints wherever the totals do. A total in that column follows the caption.
    const QString text = GetString(table->GetLanguageShift(), sBxrTotalCaption);
    // Must agree with the starting column in ColumnOf, or the caption lands beside the wrong
    // field.
    const int first = o.recNo ? 1 : 0;
    // At most one total can match, since a second one for the same column was refused above.
    const auto there = std::find_if(totals.begin(), totals.end(), [&](auto* t) { return t->FieldColNum() == first; });
    if (there != totals.end()) {
        (*there)->SetCaption(text);
        (*there)->SetCaptionColNum(first);
        (*there)->SetAlignment(taLeftJustify);
    } else {
        // With no total in the first field's column, a separate calculation carries the caption.
        // Its expression is the constant 0 and its value column is -1, so only the text has a
        // place in the row.
        TBxrACalculation* caption = table->Calculations()->Add();
        caption->SetFieldName(QStringLiteral("0"));
        caption->SetCaption(text);
        caption->SetCaptionColNum(first);
        caption->SetFieldColNum(-1);
        caption->Font()->SetStyle(fsBold);
    }
    // Without a group the condition fails at once and the calculations keep the reset they were
    // created with. With one, the totals and the caption alike are set to reset at the end of each
    // group.
    for (int i = 0; i < table->Calculations()->Count() && !o.group.isEmpty(); ++i) {
        TBxrCalculation* c = table->Calculations()->Calculations(i)->Calculation();
        c->SetResetType(rtEndGroup);
        c->SetResetGroup(o.group);
    }
}

// Builds the table in memory from the options and exports it. Errors leave as exceptions, so the
// return value is 0 whenever the end is reached.
int runTable(const QStringList& args)
{
    const TableOptions o = ParseArgs(args);
    // The table walks its rows forward: a small row cache is enough.
    TRowStore::SetDefaultCacheBytes(qint64(1) << 20);
    // Owns the data set and the table, which therefore go away with it on return or when an
    // exception passes through.
    TComponent owner;
    TDataSet* ds = CreateDataSource(o.source, QStringLiteral("Table"), &owner);
    auto* table = new TBxPrintData(&owner);
    ApplyTableOutputOptions(o.output, table);
    table->SetColumnSource(csDataSet);
    table->SetDataSet(ds);
    table->SetAutoFit(o.autoFit);
    if (o.recNo) table->SetPrintRecNo(rnFirstColOnEachBar);
    // Without --header the table's own lines are the starting point, so a title is added above
    // them instead of replacing them.
    QStringList header = o.headerGiven ? o.header : table->Header()->List();
    if (!o.title.isEmpty()) {
        // The %C in front stays a macro while the title's own percent signs are doubled: "100%"
        // gives "%C100%%". Lines from --header are not treated this way, so macros in them still
        // work.
        header.prepend(QStringLiteral("%C") + Literal(o.title));
        table->BxProperty()->SetTitle(o.title);
    }
    table->Header()->SetList(header);
    if (o.footerGiven) table->Footer()->SetList(o.footer);
    // Comes before the export because it still adds calculations to the table and can refuse the
    // fields asked for.
    AddTotals(o, table, ds);
    PrepareAndExport(o.output, table);
    return 0;
}

// Constructing this object at program start registers the command. The format names in the usage
// text come from ExportFormatNames, so that part follows the export filters, while the other
// options are written out by hand and must be kept in step with ParseArgs.
BxrCommandRegistrar reg({QStringLiteral("table"),
                         QStringLiteral("table SOURCE -o OUT [--format %1] [--title TEXT] "
                                        "[--header LINE]... [--footer LINE]... [--autofit] [--recno] "
                                        "[--sum|--count|--avg|--min|--max FIELD]... [--group FIELD] [--landscape] "
                                        "[--paper A4|Letter|...] [--lang en|ru|uk|de|fr] "
                                        "[--locale NAME]")
                             .arg(ExportFormatNames().join(QLatin1Char('|'))),
                         QStringLiteral("print a dataset as a ruled table (no report design needed)"), BxrAppKind::Gui,
                         false, &runTable});

}   // namespace

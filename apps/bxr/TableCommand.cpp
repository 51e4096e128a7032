// bxr table SOURCE -o OUT: prints a dataset as a ruled table, with header and footer lines,
// fitted columns, record numbers and totals, without a report design.
#include "Command.h"
#include "TableOutput.h"
#include "output/ExportFilters.h"

#include "autoprint/AutoPrintTexts.h"
#include "autoprint/PrintData.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "resources/TextTable.h"

using namespace Bxr;

namespace {

struct TableOptions {
    QString source;
    TableOutputOptions output;
    QString title;
    QStringList header;
    QStringList footer;
    bool headerGiven = false;
    bool footerGiven = false;
    bool autoFit = false;
    bool recNo = false;
    QStringList sums;
    QString group;
};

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
        } else if (a == QLatin1String("--sum")) {
            o.sums.append(NeedOptionValue(args, i));
        } else if (a == QLatin1String("--group")) {
            o.group = NeedOptionValue(args, i);
        } else if (a.startsWith('-') && a != QLatin1String("-")) {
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
    if (!o.group.isEmpty() && o.sums.isEmpty())
        throw EUsageError(QStringLiteral("--group needs at least one --sum FIELD"));
    FinishTableOutputOptions(o.output);
    return o;
}

// A text printed as it stands in a header line: macro characters doubled.
QString Literal(const QString& text)
{
    return QString(text).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The column of a field in the printed table, or -1.
int ColumnOf(const TBxPrintData& table, const TDataSet& ds, const QString& field, bool recNo)
{
    int column = recNo ? 1 : 0;
    for (TField* f : ds.Fields()) {
        if (f->FieldName().compare(field, Qt::CaseInsensitive) == 0) return table.PrintableField(f) ? column : -1;
        if (table.PrintableField(f)) ++column;
    }
    return -1;
}

void AddTotals(const TableOptions& o, TBxPrintData* table, TDataSet* ds)
{
    if (!o.group.isEmpty() && !ds->FindField(o.group))
        throw std::runtime_error(
            QStringLiteral("Data source '%1': no field '%2' to group by").arg(o.source, o.group).toStdString());
    // The caption first, left aligned in the first field's column (the record numbers are
    // too narrow for it); it prints wherever the totals do.
    TBxrACalculation* caption = table->Calculations()->Add();
    caption->SetFieldName(QStringLiteral("0"));
    caption->SetCaption(GetString(table->GetLanguageShift(), sBxrTotalCaption));
    caption->SetCaptionColNum(o.recNo ? 1 : 0);
    caption->SetFieldColNum(-1);
    caption->Font()->SetStyle(fsBold);
    for (const QString& name : o.sums) {
        TField* f = ds->FindField(name);
        const int column = f ? ColumnOf(*table, *ds, name, o.recNo) : -1;
        if (column < 0)
            throw std::runtime_error(
                QStringLiteral("Data source '%1': no printable field '%2' to sum").arg(o.source, name).toStdString());
        TBxrACalculation* calc = table->Calculations()->Add();
        calc->SetFieldName(f->FieldName().contains(' ') ? QStringLiteral("[%1]").arg(f->FieldName()) : f->FieldName());
        calc->Calculation()->SetCalcType(ctSum);
        calc->SetFieldColNum(column);
        calc->SetCaptionColNum(-1);
        calc->SetAlignment(taRightJustify);
        calc->Font()->SetStyle(fsBold);
    }
    for (int i = 0; i < table->Calculations()->Count() && !o.group.isEmpty(); ++i) {
        TBxrCalculation* c = table->Calculations()->Calculations(i)->Calculation();
        c->SetResetType(rtEndGroup);
        c->SetResetGroup(o.group);
    }
}

int runTable(const QStringList& args)
{
    const TableOptions o = ParseArgs(args);
    TComponent owner;
    TDataSet* ds = CreateDataSource(o.source, QStringLiteral("Table"), &owner);
    auto* table = new TBxPrintData(&owner);
    ApplyTableOutputOptions(o.output, table);
    table->SetColumnSource(csDataSet);
    table->SetDataSet(ds);
    table->SetAutoFit(o.autoFit);
    if (o.recNo) table->SetPrintRecNo(rnFirstColOnEachBar);
    QStringList header = o.headerGiven ? o.header : table->Header()->List();
    if (!o.title.isEmpty()) {
        header.prepend(QStringLiteral("%C") + Literal(o.title));
        table->BxProperty()->SetTitle(o.title);
    }
    table->Header()->SetList(header);
    if (o.footerGiven) table->Footer()->SetList(o.footer);
    AddTotals(o, table, ds);
    PrepareAndExport(o.output, table);
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("table"),
                         QStringLiteral("table SOURCE -o OUT [--format %1] [--title TEXT] "
                                        "[--header LINE]... [--footer LINE]... [--autofit] [--recno] [--sum FIELD]... "
                                        "[--group FIELD] [--landscape] [--paper A4|Letter|...] [--lang en|ru|uk|de|fr] "
                                        "[--locale NAME]")
                             .arg(ExportFormatNames().join(QLatin1Char('|'))),
                         QStringLiteral("print a dataset as a ruled table (no report design needed)"), BxrAppKind::Gui,
                         false, &runTable});

}   // namespace

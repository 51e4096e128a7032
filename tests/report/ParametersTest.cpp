// Declared parameters: read by expressions, bound into the stored queries (never pasted into
// their text), taken from the default when not given, refused when neither is there, and
// stored with the report file.
#include "ReportTestUtil.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/SqlDataSet.h"
#include "report/Controls.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

const QString sampleDb = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");

// A report over the sample customers of one country, whose name is a parameter, and a
// title parameter the page header prints.
struct CustomerReport {
    TComponent owner;
    TBxReport* report = new TBxReport(&owner);
    TSqlQuery* customers = new TSqlQuery(report);
    TBxrParameter* country = new TBxrParameter(report);
    TBxrParameter* since = new TBxrParameter(report);
    TBxrParameter* title = new TBxrParameter(report);

    CustomerReport()
    {
        report->SetName(QStringLiteral("Customers"));
        report->SetAnimatedStatus(false);
        customers->SetName(QStringLiteral("C"));
        customers->SetDatabaseName(sampleDb);
        customers->SetSQL(QStringLiteral("SELECT name, customer_since FROM customers "
                                         "WHERE country = :Country AND customer_since >= :Since ORDER BY name"));
        report->SetDataSet(customers);
        country->SetName(QStringLiteral("Country"));
        since->SetName(QStringLiteral("Since"));
        since->SetParamType(ptDate);
        since->SetDefaultValue(QStringLiteral("2000-01-01"));
        title->SetName(QStringLiteral("Title"));
        title->SetDefaultValue(QStringLiteral("Customers"));
        auto* head = report->GetBand(report->GetIndexBand(btPageHeader))->AddElement<TBxrExpression>();
        head->SetDisplayName(
            QStringLiteral("Title + ' in ' + Country + ' since ' + FORMAT(Since, '@D @DO4 @DD1 @DM1 @DY1 @DR- ')"));
        head->SetBounds(0, 0, 600, 18);
        auto* name = report->GetBand(report->GetIndexBand(btDetail))->AddElement<TBxrExpression>();
        name->SetDisplayName(QStringLiteral("C.name"));
        name->SetBounds(0, 0, 300, 18);
    }
    QStringList Run()
    {
        report->Prepare();
        return Flat(PageTexts(report));
    }
};

TEST(Parameters, ExpressionsReadThemAndQueriesBindThem)
{
    CustomerReport r;
    r.country->SetValue(Variant(QStringLiteral("Austria")));
    const QStringList texts = r.Run();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("Customers in Austria since 2000-01-01"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Alpine Outfitters"))) << texts.join('|').toStdString();
    const int austrian = int(texts.size());

    // Given, the date wins over the default; the query sees it as a bound value.
    r.since->SetValue(Variant(QStringLiteral("2100-01-01")));
    EXPECT_EQ(r.Run().size(), 1) << "only the page header: nobody is a customer since 2100";
    r.since->ClearValue();
    // A text that would break a pasted statement is just a value that matches nothing.
    r.country->SetValue(Variant(QStringLiteral("Austria' OR '1'='1")));
    EXPECT_EQ(r.Run().size(), 1);
    r.country->SetValue(Variant(QStringLiteral("Austria")));
    EXPECT_EQ(r.Run().size(), austrian);
}

TEST(Parameters, OneWithoutValueOrDefaultIsRefusedByName)
{
    CustomerReport r;
    try {
        r.report->Prepare();
        FAIL() << "prepared without a country";
    } catch (const EBxPrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The report parameter 'Country' has no value and no default"));
    }
    EXPECT_EQ(r.report->MissingParameters(), QStringList({"Country"}));
    EXPECT_THROW(r.since->SetValue(Variant(QStringLiteral("31.12.2024"))), EConvertError);
    EXPECT_FALSE(r.since->IsGiven()) << "a value that does not convert leaves the parameter as it was";
}

TEST(Parameters, StoredWithTheReportFile)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("p.bxr"));
    {
        CustomerReport r;
        r.country->SetCaption(QStringLiteral("Country of the customers"));
        r.country->SetChoicesDataSet(QStringLiteral("Countries"));
        r.country->SetValue(Variant(QStringLiteral("Austria")));   // a run's value is not stored
        r.report->SaveReport(file);
    }
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(file);
    ASSERT_EQ(report->Parameters().size(), 3);
    const TBxrParameter* country = report->FindParameter(QStringLiteral("COUNTRY"));
    ASSERT_TRUE(country);
    EXPECT_EQ(country->Caption(), QStringLiteral("Country of the customers"));
    EXPECT_EQ(country->ChoicesDataSet(), QStringLiteral("Countries"));
    EXPECT_FALSE(country->HasValue());
    const TBxrParameter* since = report->FindParameter(QStringLiteral("Since"));
    EXPECT_EQ(since->ParamType(), ptDate);
    EXPECT_EQ(since->DefaultValue(), QStringLiteral("2000-01-01"));
    report->LoadReport(file);
    EXPECT_EQ(report->Parameters().size(), 3) << "loading again replaces them";
}

}   // namespace

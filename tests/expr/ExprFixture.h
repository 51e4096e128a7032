/*
 * Gives the expression tests a common world: one open dataset with a single known record, and
 * en_US format settings that make dates and decimals read the same on every machine. SetUp builds
 * both before each test, and the helpers parse or calculate a text against them through the
 * dataset list. TearDown puts the process-wide format settings back, so no test hands its locale
 * to the next.
 */
#pragma once
// A small in-memory "Orders" dataset and a pinned locale for the expression tests.

#include "expr/ExprParser.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/MemDataSet.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace Bxr;

// gtest finds this by argument-dependent lookup, so it has to stay in the global namespace, where
// QString lives. With it a failed comparison shows quoted, readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class ExprFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the next line replaces it, since TearDown has no other source for the old
        // settings.
        m_savedSettings = DefaultFormatSettings();
        SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));
        orders = std::make_unique<TMemDataSet>();
        orders->SetName(QStringLiteral("Orders"));
        orders->AddFieldDef(QStringLiteral("Qty"), ftInteger);
        orders->AddFieldDef(QStringLiteral("Price"), ftFloat);
        orders->AddFieldDef(QStringLiteral("Name"), ftString, 20);
        orders->AddFieldDef(QStringLiteral("Born"), ftDate);
        orders->AddFieldDef(QStringLiteral("Order Date"), ftDate);
        orders->AddFieldDef(QStringLiteral("Memo"), ftMemo);
        orders->AddFieldDef(QStringLiteral("Small"), ftSmallint);
        orders->AddFieldDef(QStringLiteral("W"), ftWord);
        orders->AddFieldDef(QStringLiteral("Big"), ftLargeint);
        orders->AddFieldDef(QStringLiteral("Flag"), ftBoolean);
        orders->AddFieldDef(QStringLiteral("Raw"), ftBytes, 4);
        orders->AddFieldDef(QStringLiteral("Calc"), ftInteger);
        orders->AddFieldDef(QStringLiteral("Empty"), ftString, 10);
        orders->AddFieldDef(QStringLiteral("Blank"), ftString, 10);
        orders->Open();
        // 45296 is 2024-01-05.
        orders->AppendRecord({3, 2.5, QStringLiteral("Smith"), Variant::fromDateTime(45296),
                              Variant::fromDateTime(45296), QStringLiteral("long text"), 7, 8, qint64(3000000000), true,
                              Variant::null(), 1, Variant::null(), QString()});
        orders->First();
        // Made calculated only after the record has been stored with Calc = 1. The parser refuses
        // such a field, which ParserTest checks by its error text.
        orders->FindField(QStringLiteral("Calc"))->SetFieldKind(fkCalculated);
        // The list holds a plain pointer; the dataset stays owned by orders.
        lists = {orders.get()};
    }

    void TearDown() override { SetDefaultFormatSettings(m_savedSettings); }

    // The parse error of a text, or "" when it parses.
    QString ParseError(const QString& text, const TGetVariableEvent& handler = {})
    {
        // Only database errors become text here. Another exception type leaves the helper and
        // fails the test, so an empty result really means the parse succeeded.
        try {
            TExprParser parser(&lists, text, TFilterOptions(), handler);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    }

    // Evaluates against the same dataset list and returns the result as text, so tests compare
    // strings. Unlike ParseError it lets exceptions through to the test.
    QString Calc(const QString& text, const Variant& cur = Variant::null(), const TGetVariableEvent& handler = {})
    {
        return GetCalculatedValue(&lists, text, QString(), ctNothing, Variant::null(), cur, handler).toString();
    }

    std::unique_ptr<TMemDataSet> orders;
    // Declared after orders and therefore destroyed before it, so the pointer inside does not
    // outlive the dataset.
    TDataSetList lists;

private:
    TFormatSettings m_savedSettings;
};

/*
 * Drives the expression builder both as an object built directly and as a modal dialog opened
 * through ExpressionBuilder(). Choosing a row in lbType refills lbSubType, and the group chosen
 * there refills lbValue, so the tests pick rows in that order. The chosen item then goes into
 * memoExpression. The modal tests queue their answer with AnswerNextDialog first, because the call
 * that opens the dialog does not return until it closes.
 */
#include "designer/dialogs/ExpressionBuilder.h"
#include "DialogTestUtil.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Each test gets a new fixture object, so the Orders data and the messages list start fresh, and
// the message hook is cleared when the test ends.
struct ExpressionBuilderTest : ::testing::Test, TDialogFixture {};

// Keeps row order, so comparing the result with a list checks the sorting as well as the contents.
QStringList texts(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

TEST_F(ExpressionBuilderTest, CategoriesGroupsAndItems)
{
    // Without data sources or a report the five categories remain, but the first one, which lists
    // data sets, has no groups and so no values.
    TfrmExpBuilder none(0, {}, nullptr);
    EXPECT_EQ(none.lbType->count(), 5);
    EXPECT_EQ(none.lbSubType->count(), 0);
    EXPECT_EQ(none.lbValue->count(), 0);

    TfrmExpBuilder dlg(0, report->DataSources(), report);
    EXPECT_EQ(texts(dlg.lbSubType), QStringList({"Orders"}));
    EXPECT_EQ(texts(dlg.lbValue), QStringList({"Amount", "Customer", "OrderNo"}));   // sorted
    dlg.lbType->setCurrentRow(1);
    EXPECT_EQ(texts(dlg.lbSubType), QStringList({"System variables", "Custom variables"}));
    // No group was picked after the category changed: the 13 values show that its first group is
    // selected by itself.
    EXPECT_EQ(dlg.lbValue->count(), 13);
    dlg.lbSubType->setCurrentRow(1);
    EXPECT_EQ(dlg.lbValue->count(), 0);
    EXPECT_EQ(dlg.lblHint->text(), QString());
    dlg.lbType->setCurrentRow(4);
    EXPECT_EQ(dlg.lbSubType->count(), 6);
    dlg.lbSubType->setCurrentRow(5);
    EXPECT_TRUE(texts(dlg.lbValue).contains(QStringLiteral("SUBSTRING(string, number, number)")));
    dlg.lbSubType->setCurrentRow(3);
    EXPECT_TRUE(texts(dlg.lbValue).contains(QStringLiteral("IIF(boolean, string, string)")));
    dlg.lbSubType->setCurrentRow(0);   // conversions: the text of a number, for "Page n of m"
    EXPECT_TRUE(texts(dlg.lbValue).contains(QStringLiteral("STR(number)")));
    EXPECT_TRUE(texts(dlg.lbValue).contains(QStringLiteral("FORMAT(number, string)")));
}

TEST_F(ExpressionBuilderTest, InsertingFieldsFunctionsAndOperators)
{
    TfrmExpBuilder dlg(0, report->DataSources(), report);
    dlg.lbValue->setCurrentRow(1);   // Customer
    emit dlg.lbValue->itemDoubleClicked(dlg.lbValue->currentItem());
    EXPECT_EQ(dlg.Expression(), QStringLiteral("[Orders.Customer]"));
    dlg.lbType->setCurrentRow(4);
    dlg.lbSubType->setCurrentRow(5);
    dlg.lbValue->setCurrentItem(dlg.lbValue->findItems(QStringLiteral("SUBSTRING"), Qt::MatchStartsWith).first());
    EXPECT_EQ(dlg.lblHint->text(), QStringLiteral("SUBSTRING(string, number, number)"));
    dlg.ValueAdd(dlg.ItemInsertText());
    // The second insertion supplies the space between the two items, and a function leaves one
    // after itself, hence the trailing blank.
    EXPECT_EQ(dlg.Expression(), QStringLiteral("[Orders.Customer] SUBSTRING(string, number, number) "));

    dlg.SetExpression(QStringLiteral("a b"));
    // Positions 1 to 2 select the blank in "a b"; the operator replaces it and brings its own
    // spaces, giving "a AND b".
    QTextCursor c = dlg.memoExpression->textCursor();
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    dlg.memoExpression->setTextCursor(c);
    dlg.findChild<QPushButton*>(QStringLiteral("btnAND"))->click();
    EXPECT_EQ(dlg.Expression(), QStringLiteral("a AND b"));
}

TEST_F(ExpressionBuilderTest, ErrorShownWhileEditingAndOkRefused)
{
    QString expr = QStringLiteral("Orders.Amount");
    AnswerNextDialog([&](QDialog* d) {
        // The cast is unchecked, so the builder must be the next modal dialog to open.
        auto* dlg = static_cast<TfrmExpBuilder*>(d);
        EXPECT_EQ(dlg->lblError->text(), QStringLiteral("The expression is valid."));
        dlg->memoExpression->setPlainText(QStringLiteral("Orders.Amount * (2"));
        EXPECT_TRUE(dlg->lblError->text().startsWith(QStringLiteral("The expression is not valid: ")));
        dlg->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        dlg->memoExpression->setPlainText(QStringLiteral("Orders.Amount * 2 + PageNo"));
        dlg->btnOK->click();
    });
    ASSERT_TRUE(ExpressionBuilder(expr, 0, report->DataSources(), report));
    EXPECT_EQ(expr, QStringLiteral("Orders.Amount * 2 + PageNo"));
    // The one message comes from the refused OK; errors found while typing go to lblError instead.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ExpressionBuilderTest, CancelLeavesTheExpression)
{
    QString expr = QStringLiteral("Orders.Amount");
    AnswerNextDialog([](QDialog* d) {
        // The unfinished "1 +" does not block Cancel, and the caller's string stays as it was.
        static_cast<TfrmExpBuilder*>(d)->memoExpression->setPlainText(QStringLiteral("1 +"));
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_FALSE(ExpressionBuilder(expr, 0, report->DataSources(), report));
    EXPECT_EQ(expr, QStringLiteral("Orders.Amount"));
}

TEST_F(ExpressionBuilderTest, TypeWordsFollowTheLanguageAndVariablesStayEnglish)
{
    TfrmExpBuilder dlg(1, report->DataSources(), report);   // Russian
    dlg.lbType->setCurrentRow(1);
    EXPECT_TRUE(texts(dlg.lbValue).contains(QStringLiteral("PageNo")));
    dlg.lbType->setCurrentRow(4);
    dlg.lbSubType->setCurrentRow(2);
    // The parameter type is translated while the function name ABS is not.
    EXPECT_TRUE(texts(dlg.lbValue).contains(QString::fromUtf8("ABS(число)")));
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Построитель выражений Bxr"));
}

}   // namespace

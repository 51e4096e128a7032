// The parameter dialog: an editor of each declared type for the parameters not given, the
// defaults filled in, choices from a data set, and OK that sets the values or says what is
// missing.
#include "report/gui/ParameterDialog.h"
#include "controls/NumberEdit.h"
#include "platform/data/MemDataSet.h"
#include "report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Drives the parameter dialog without showing it: the tests build a report, construct
// TfrmBxrParameters over it, change the editors directly and call accept() as OK would. Editors()
// runs parallel to Asked(), so an editor is found by the position of its parameter. The first test
// goes through a refused and then a successful accept, and the second checks the dialog's texts in
// another language.
TEST(ParameterDialog, AsksWithTypedEditorsAndSetsTheValues)
{
    TComponent owner;
    auto* report = new TBxReport(&owner);
    // Owned by the report, like the parameters below; the dialog is handed only the report and
    // must find the choices by the name "Countries".
    auto* countries = new TMemDataSet(report);
    countries->SetName(QStringLiteral("Countries"));
    // The first field is the value a choice stands for, the second the text shown: the default
    // "NO" selects "Norway", and picking "Austria" yields "AT".
    countries->AddFieldDef(QStringLiteral("code"), ftString, 2);
    countries->AddFieldDef(QStringLiteral("name"), ftString, 20);
    countries->AppendRecord({Variant("AT"), Variant("Austria")});
    countries->AppendRecord({Variant("NO"), Variant("Norway")});
    auto declare = [&](const char* name, TBxrParamType type, const char* def) {
        auto* p = new TBxrParameter(report);
        p->SetName(QLatin1String(name));
        p->SetParamType(type);
        p->SetDefaultValue(QLatin1String(def));
        return p;
    };
    TBxrParameter* since = declare("Since", ptDate, "2024-01-31");
    TBxrParameter* count = declare("MinQty", ptInteger, "");
    TBxrParameter* vip = declare("Vip", ptBoolean, "True");
    TBxrParameter* country = declare("Country", ptText, "NO");
    country->SetCaption(QStringLiteral("Country of the customers"));
    country->SetChoicesDataSet(QStringLiteral("Countries"));
    TBxrParameter* given = declare("Title", ptText, "");
    // Having a value already keeps this parameter out of the dialog, and accept() must leave it
    // untouched.
    given->SetValue(Variant(QStringLiteral("Given")));

    TfrmBxrParameters dialog(report);
    ASSERT_EQ(dialog.Asked(), (QList<TBxrParameter*>{since, count, vip, country})) << "the given one is not asked";
    // The cast gives null for an editor of another type, so each one is asserted before use.
    auto* date = qobject_cast<QDateEdit*>(dialog.Editors()[0]);
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->calendarPopup());
    EXPECT_EQ(date->date(), QDate(2024, 1, 31));
    auto* number = qobject_cast<TBxNumberEdit*>(dialog.Editors()[1]);
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->IntegerOnly());
    auto* box = qobject_cast<QCheckBox*>(dialog.Editors()[2]);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    auto* list = qobject_cast<QComboBox*>(dialog.Editors()[3]);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Austria"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Norway")) << "the default chosen";

    // MinQty has neither a value nor a default, so its editor is empty and OK must refuse.
    dialog.accept();   // no number given
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // isHidden() looks at the label's own state; isVisible() would be false in any case, as the
    // dialog is never shown.
    EXPECT_FALSE(dialog.lblProblem->isHidden());
    EXPECT_EQ(dialog.lblProblem->text(), QStringLiteral("Choose a value for \"MinQty\"."));
    EXPECT_FALSE(count->HasValue()) << "nothing set while the dialog refuses";

    number->setText(QStringLiteral("3"));
    date->setDate(QDate(2023, 12, 1));
    box->setChecked(false);
    list->setCurrentIndex(0);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(count->Value().toInt(), 3);
    // Dates are stored as days since 1899-12-30, so 2023-12-01 is 45261.
    EXPECT_DOUBLE_EQ(since->Value().toDateTime(), double(QDate(1899, 12, 30).daysTo(QDate(2023, 12, 1))));
    EXPECT_FALSE(vip->Value().toBool());
    EXPECT_EQ(country->Value().toString(), QStringLiteral("AT"));
    EXPECT_EQ(given->Value().toString(), QStringLiteral("Given"));
}

TEST(ParameterDialog, SpeaksTheReportsLanguage)
{
    TComponent owner;
    auto* report = new TBxReport(&owner);
    // Detection is off so that the language set next decides, and both are set before the dialog
    // is constructed.
    report->Language()->SetAutoDetect(false);
    report->Language()->SetLanguageID(TBxrLanguage::lnGerman);
    (new TBxrParameter(report))->SetName(QStringLiteral("Kunde"));
    TfrmBxrParameters dialog(report);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Berichtsparameter"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("&Abbrechen"));
}

}   // namespace

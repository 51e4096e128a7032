/*
 * Opens the format dialog on a format text, works its controls and compares the text it builds,
 * its sample line and the state of its widgets with literal values. Each test makes its own dialog
 * through a small helper that hands over the format and has it read, so no choices carry over from
 * one test to the next. The fixture puts en_US in as the default format settings for the length of
 * a test and restores the former ones afterwards. Format texts are compared exactly, so the order
 * of the codes and the blank after each one count.
 */
#include "designer/dialogs/FormatDialog.h"
#include "platform/core/FormatSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// The dialog as the expression dialog uses it: texts and defaults, the format, then showing.
struct Opened {
    TfrmFormat dlg{0};
    // The text goes in first because ReadFormat takes no argument and has to find it in the
    // dialog.
    explicit Opened(const QString& format)
    {
        dlg.SetFormat(format);
        dlg.ReadFormat();
    }
};

class FormatDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the swap: in the other order TearDown would put en_US back instead of the
        // former settings.
        saved = DefaultFormatSettings();
        SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));
    }
    void TearDown() override { SetDefaultFormatSettings(saved); }
    TFormatSettings saved;
};

TEST_F(FormatDialog, EmptyFormatGivesCharacterAndOnOkTheCharacterCode)
{
    Opened o{QString()};
    EXPECT_TRUE(o.dlg.rbCharacter->isChecked());
    EXPECT_TRUE(o.dlg.rbStringNone->isChecked());
    EXPECT_FALSE(o.dlg.cbTrim->isChecked());
    // Called directly, without a click on OK; the dialog lives in `o`, so its format can still be
    // read after it closes.
    o.dlg.accept();
    EXPECT_EQ(o.dlg.GetFormat(), QStringLiteral("@C "));
}

TEST_F(FormatDialog, UpperCaseAndTrimReopenWithTheirSample)
{
    Opened o{QStringLiteral("@C @U @T ")};
    EXPECT_TRUE(o.dlg.rbUpperCase->isChecked());
    EXPECT_TRUE(o.dlg.cbTrim->isChecked());
    EXPECT_EQ(o.dlg.lblSample->text(), QStringLiteral("TEST SAMPLE"));
}

// A click on the choice that is already made keeps it: each set of choices stays one choice
// even though the dialog holds several sets.
TEST_F(FormatDialog, ClickingTheChosenOptionAgainKeepsIt)
{
    const struct {
        const char* format;
        // A pointer to member, so the table can be built before any dialog exists; the loop
        // applies it to the dialog of each case.
        QRadioButton* TfrmFormat::*chosen;
        // Null leaves out the comparison of the text, and then only the button's state is checked.
        const char* after;
    } cases[] = {
        {"@N ", &TfrmFormat::rbNumber, "@N "},           {"@C ", &TfrmFormat::rbCharacter, "@C "},
        {"@D @DS ", &TfrmFormat::rbDateTime, "@D @DS "}, {"@C @U ", &TfrmFormat::rbUpperCase, "@C @U "},
        {"@T @T24 ", &TfrmFormat::rbHour24, nullptr},
    };
    for (const auto& c : cases) {
        Opened o{QString::fromLatin1(c.format)};
        QRadioButton* rb = o.dlg.*c.chosen;
        // Without this a button that was off at the start would be switched on by the click, and
        // the check after it would pass for the wrong reason.
        ASSERT_TRUE(rb->isChecked()) << c.format;
        rb->click();
        EXPECT_TRUE(rb->isChecked()) << c.format;
        if (c.after) {
            EXPECT_EQ(o.dlg.GetFormatString(), QLatin1String(c.after)) << c.format;
        }
    }
}

// Every family, date and time type, reopened: the same text comes back.
TEST_F(FormatDialog, BuiltFormatsReopenToTheSameChoicesAndText)
{
    // @NS occurs in two roles: with text after it, it carries the decimal separator, and bare it
    // means scientific. "@N @ND0 @NN3 @NS. @NR1 @NS " holds both and must keep them apart.
    const char* formats[] = {
        "@C ",
        "@C @L ",
        "@C @P @T ",
        "@N ",
        "@N @NB @NL ",
        "@N @NS ",   // default number format with scientific
        "@N @ND2 @NN1 @NS, @NT. @NR0.01 @CT ",
        "@N @ND0 @NN3 @NS. @NR1 @NS ",
        "@N @ND4 @NN2 @NS. @NT, @NR0.0001 @CT @CSEUR @CP3 @CN8 ",
        "@N @CT ",
        "@D @DL ",
        "@D @DS ",
        "@D @DR- @DO4 @DD1 @DM3 @DY1 @DW1 @DV, ",
        "@D @DR. @DO0 @DD0 @DM2 @DY0 @DW2 @DV ",
        "@T @TL ",
        "@T @TS ",
        "@T @T24 @TD: @TAAM @TPPM @TI1 @TH1 @TM1 @TS2 ",
        "@T @T12 @TD. @TAvorm @TPnachm @TI0 @TH0 @TM1 @TS1 ",
        "@D @DS @T @TS ",
        "@D @DL @T @T12 @TD: @TAAM @TPPM @TI1 @TH1 @TM1 @TS1 ",
    };
    for (const char* f : formats) {
        Opened o{QString::fromLatin1(f)};
        EXPECT_EQ(o.dlg.GetFormat().toStdString(), std::string(f));
        // And once more through a second dialog built from the first one's text.
        Opened again{o.dlg.GetFormat()};
        EXPECT_EQ(again.dlg.GetFormat().toStdString(), std::string(f));
    }
}

TEST_F(FormatDialog, TimeWithoutDateReopensAsDateTimeWithDateNone)
{
    Opened o{QStringLiteral("@T @TS ")};
    EXPECT_TRUE(o.dlg.rbDateTime->isChecked());
    // Entry 3 is "None" in the date list; the format has no @D code, yet the date and time family
    // is still the one chosen.
    EXPECT_EQ(o.dlg.cbDateType->currentIndex(), 3);
    EXPECT_EQ(o.dlg.cbTimeType->currentIndex(), 1);
    EXPECT_EQ(o.dlg.pcFormat->count(), 2);
}

TEST_F(FormatDialog, NumberChoicesBuildTheCodesInOrder)
{
    Opened o{QString()};
    o.dlg.rbNumber->setChecked(true);
    EXPECT_EQ(o.dlg.GetFormat(), QStringLiteral("@N "));
    o.dlg.cbScientific->setChecked(true);
    EXPECT_EQ(o.dlg.GetFormat(), QStringLiteral("@N @NS "));
    o.dlg.cbScientific->setChecked(false);
    // setChecked emits toggled but not clicked, so the next check also shows that the detail
    // fields open up without a mouse click.
    o.dlg.cbDefaultNumber->setChecked(false);
    EXPECT_TRUE(o.dlg.cbDecimals->isEnabled());
    o.dlg.cbDecimals->setCurrentIndex(2);
    o.dlg.cbNegatives->setCurrentIndex(1);
    o.dlg.edDecimalSeparator->setText(QStringLiteral(","));
    o.dlg.cbThousands->setChecked(true);
    o.dlg.edThousandSeparator->setText(QStringLiteral("."));
    // This code carries the entry's value, not its index: entry 5 gives @NR0.01, while entries 2
    // and 1 above give @ND2 and @NN1.
    o.dlg.cbRoundBy->setCurrentIndex(5);
    o.dlg.cbCurrencySign->setChecked(true);
    EXPECT_EQ(o.dlg.GetFormat(), QStringLiteral("@N @ND2 @NN1 @NS, @NT. @NR0.01 @CT "));
}

TEST_F(FormatDialog, CurrencyPageOnlyWithTheCurrencySign)
{
    Opened o{QStringLiteral("@N ")};
    // Reads the tabs afresh at each call, by object name and in tab order, so a page in the wrong
    // place fails as well.
    auto pages = [&] {
        QStringList names;
        for (int i = 0; i < o.dlg.pcFormat->count(); ++i) names << o.dlg.pcFormat->widget(i)->objectName();
        return names;
    };
    EXPECT_EQ(pages(), QStringList({"tsNumber"}));
    o.dlg.cbCurrencySign->setChecked(true);
    EXPECT_EQ(pages(), QStringList({"tsNumber", "tsCurrency"}));
    o.dlg.cbDefaultCurrency->setChecked(false);
    // The symbol is left filled in when the sign goes off, and must not reach the format as a @CS
    // code.
    o.dlg.edCurrencySymbol->setText(QStringLiteral("EUR"));
    o.dlg.cbCurrencySign->setChecked(false);
    EXPECT_EQ(pages(), QStringList({"tsNumber"}));
    EXPECT_EQ(o.dlg.GetFormat(), QStringLiteral("@N "));
}

TEST_F(FormatDialog, DateAndTimeNoneGiveNoFormatAndTheRawSample)
{
    Opened o{QStringLiteral("@D @DS ")};
    o.dlg.cbDateType->setCurrentIndex(3);
    o.dlg.cbTimeType->setCurrentIndex(3);
    // QString treats null and empty as equal, so either one passes.
    EXPECT_EQ(o.dlg.GetFormat(), QString());
    EXPECT_EQ(o.dlg.lblSample->text(), QStringLiteral("25978.9176666"));
}

TEST_F(FormatDialog, AmPmTextsSurviveWholeAndPanelsFollowTheType)
{
    Opened o{QStringLiteral("@T @T12 @TD: @TAAM @TPPM @TI1 @TH1 @TM1 @TS1 ")};
    // The text follows its code directly, as in "@TAAM": only "@TA" is the code, and the A of "AM"
    // must survive.
    EXPECT_EQ(o.dlg.edStringAM->text(), QStringLiteral("AM"));
    EXPECT_EQ(o.dlg.edStringPM->text(), QStringLiteral("PM"));
    EXPECT_TRUE(o.dlg.rbHour12->isChecked());
    EXPECT_TRUE(o.dlg.edStringAM->isEnabled());
    EXPECT_FALSE(o.dlg.cbDateOrder->isEnabled());   // date part "None"
    // Entry 1 is the preset that "@TS" selects; it takes no AM and PM texts, so their fields
    // close.
    o.dlg.cbTimeType->setCurrentIndex(1);
    EXPECT_FALSE(o.dlg.edStringAM->isEnabled());
    // The long format text shows from its start, and whole in the tool tip.
    EXPECT_EQ(o.dlg.edFormat->cursorPosition(), 0);
    EXPECT_EQ(o.dlg.edFormat->toolTip(), o.dlg.edFormat->text());
}

TEST_F(FormatDialog, SampleFollowsEveryChange)
{
    Opened o{QStringLiteral("@N ")};
    o.dlg.cbDefaultNumber->setChecked(false);
    o.dlg.cbDecimals->setCurrentIndex(0);
    o.dlg.cbThousands->setChecked(true);
    o.dlg.edThousandSeparator->setText(QStringLiteral(","));
    // No decimals and a comma between groups of three turn the digits 19710214 into 19,710,214,
    // with the sign in front. Nothing here asks for a refresh, so the changes themselves must have
    // updated the label.
    EXPECT_EQ(o.dlg.lblSample->text(), QStringLiteral("-19,710,214"));
    EXPECT_EQ(o.dlg.edFormat->text(), o.dlg.GetFormatString());
}

}   // namespace

/*
 * Drives the designer's property dialogs and checks what they show, what they refuse and what they
 * write back to report elements. Some tests hold the dialog object themselves and walk it through
 * FillFrom, widget changes, accept and WriteTo. Others start from EditProperties or a
 * DesignerDialogs hook, which opens the dialog itself, so the scripted user has to be registered
 * with AnswerNextDialog before that call. Refusals are observed through the messages list and
 * through the dialog staying open or keeping its Rejected result.
 */
#include "DialogTestUtil.h"
#include "controls/NumberEdit.h"
#include "designer/DesignerHooks.h"
#include "designer/dialogs/CalculationDialog.h"
#include "designer/dialogs/ControlDialog.h"
#include "designer/dialogs/PenStyleDialog.h"
#include "designer/dialogs/PrintWhenDialog.h"
#include "designer/dialogs/SizesDialog.h"
#include "report/BarCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Googletest builds a new fixture object for each test, so elements, groups and messages left by
// one test do not reach the next.
struct PropertyDialogs : ::testing::Test, TDialogFixture {};

TEST_F(PropertyDialogs, ExpressionNotAFieldStaysAtTheHeadAndIsWrittenBackUnchanged)
{
    auto* e = detail()->AddElement<TBxrExpression>();
    e->SetExpression(QStringLiteral("Orders.Amount * 2"));
    TfrmExpression dlg(tcExpression, 0, nullptr);
    dlg.FillFrom(e);
    ASSERT_EQ(dlg.cbExpression->count(), 4);   // slot 0 and three fields
    EXPECT_EQ(dlg.cbExpression->itemText(0), QStringLiteral("Orders.Amount * 2"));
    EXPECT_EQ(dlg.cbExpression->currentIndex(), 0);
    EXPECT_EQ(dlg.cbExpression->itemText(1), QStringLiteral("Orders.OrderNo"));
    // A new QDialog has the result Rejected, so Accepted below proves that the expression passed
    // the check in accept(). The dialog is never shown; WriteTo is called by hand to store the
    // value.
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    dlg.WriteTo(e);
    EXPECT_EQ(e->Expression(), QStringLiteral("Orders.Amount * 2"));
    // No display name was set on the element, so it reads as the expression.
    EXPECT_EQ(e->DisplayName(), QStringLiteral("Orders.Amount * 2"));

    // A field expression is selected in its place, slot 0 empty.
    e->SetExpression(QStringLiteral("Orders.Customer"));
    TfrmExpression again(tcExpression, 0, nullptr);
    again.FillFrom(e);
    EXPECT_EQ(again.cbExpression->itemText(0), QString());
    // Slot 0 is the free-text slot and Orders.OrderNo is slot 1, which puts Orders.Customer at 2.
    EXPECT_EQ(again.cbExpression->currentIndex(), 2);
}

TEST_F(PropertyDialogs, ExpressionThatDoesNotParseIsRefusedAndTheDialogStaysOpen)
{
    auto* e = detail()->AddElement<TBxrExpression>();
    e->SetExpression(QStringLiteral("Orders.Amount"));
    // EditProperties returning false would also fit a dialog that never opened; this flag tells a
    // cancelled dialog from a missing one.
    bool opened = false;
    AnswerNextDialog([&](QDialog* d) {
        opened = true;
        // Only a QDialog pointer is handed to the answer, so widgets are looked up by object name.
        // Renaming one in the dialog makes findChild return null here, and the test then crashes
        // instead of failing neatly.
        auto* box = d->findChild<QComboBox*>(QStringLiteral("cbExpression"));
        box->setEditText(QStringLiteral("Orders.Amount +"));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        EXPECT_TRUE(d->isVisible());   // refused
        EXPECT_EQ(messages.size(), 1);
        // This is well formed, unlike the text with the dangling plus, but names a field that does
        // not exist. It has to be refused as well and brings the message count to two.
        box->setEditText(QStringLiteral("Orders.Nope"));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        EXPECT_TRUE(d->isVisible());
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_FALSE(e->EditProperties(true));
    EXPECT_TRUE(opened);
    // Two refused texts and a cancel later, the element must still hold what it had before the
    // dialog opened.
    EXPECT_EQ(e->Expression(), QStringLiteral("Orders.Amount"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The expression is not valid: "))) << messages[0].toStdString();
}

// The format is replaced only while it still equals the default of the old kind: "@D @DS " becomes
// "@T @TS " on the switch to time, whereas the altered "@D @DL " survives the same switch.
TEST_F(PropertyDialogs, SysDataSwitchFromDateToTimeFollowsTheDefaultFormatOnly)
{
    auto* s = detail()->AddElement<TBxrSysData>();
    s->SetSysData(sdDate);
    s->SetFormat(QStringLiteral("@D @DS "));
    TfrmExpression dlg(tcSysData, 0, nullptr);
    dlg.FillFrom(s);
    ASSERT_EQ(dlg.cbSysData->count(), 13);
    // Combo positions equal the enum values, hence the cast. setCurrentIndex emits
    // currentIndexChanged but not activated, so the format must follow the index change itself.
    dlg.cbSysData->setCurrentIndex(int(sdTime));
    EXPECT_EQ(dlg.edFormat->text(), QStringLiteral("@T @TS "));
    dlg.WriteTo(s);
    EXPECT_EQ(s->SysData(), sdTime);
    EXPECT_EQ(s->Format(), QStringLiteral("@T @TS "));

    s->SetSysData(sdDate);
    s->SetFormat(QStringLiteral("@D @DL "));
    TfrmExpression custom(tcSysData, 0, nullptr);
    custom.FillFrom(s);
    custom.cbSysData->setCurrentIndex(int(sdTime));
    EXPECT_EQ(custom.edFormat->text(), QStringLiteral("@D @DL "));
}

TEST_F(PropertyDialogs, ShapeDialogShowsOnlyTheGroupOfItsKind)
{
    auto* rect = detail()->AddElement<TBxrRectangle>();
    auto* ellipse = detail()->AddElement<TBxrEllipse>();
    auto* line = detail()->AddElement<TBxrLine>();
    struct Case {
        TBxrShape* shape;
        const char* visible;
    } cases[] = {{rect, "rgRectangleStyle"}, {ellipse, "rgEllipseStyle"}, {line, "rgLineStyle"}};
    for (const Case& c : cases) {
        // A new dialog for each shape keeps groups hidden for the previous kind from influencing
        // the next check.
        TfrmShape dlg(0, nullptr);
        dlg.FillFrom(c.shape);
        // isHidden is used because the dialog is never shown: isVisible would be false for all
        // three groups, while isHidden reports only whether a group was hidden explicitly.
        for (QGroupBox* g : {dlg.rgLineStyle, dlg.rgRectangleStyle, dlg.rgEllipseStyle})
            EXPECT_EQ(!g->isHidden(), g->objectName() == QLatin1String(c.visible)) << g->objectName().toStdString();
    }
    // The line buttons stand for the line types in their own order.
    TfrmShape dlg(0, nullptr);
    dlg.FillFrom(line);
    dlg.rbLineStyles[6]->setChecked(true);   // "RDiagonal line"
    dlg.rbStretch[2]->setChecked(true);
    dlg.WriteTo(line);
    EXPECT_EQ(line->LineType(), ltLeftDiagonal);
    EXPECT_EQ(line->Stretch(), ssHeight);
    TfrmShape r(0, nullptr);
    r.FillFrom(rect);
    r.rbRectangleStyles[3]->setChecked(true);
    r.WriteTo(rect);
    EXPECT_EQ(rect->RectangleType(), rtRoundSquare);
}

// The value and the expression exclude each other. A stored value with an empty expression opens
// the dialog on rbFile, which serves as the value choice for a barcode; confirming with rbField
// empties the value and stores the field.
TEST_F(PropertyDialogs, BarcodeWithValueOpensOnValueAndFieldClearsIt)
{
    auto* bar = detail()->AddElement<TBxBarCode>();
    bar->SetValue(QStringLiteral("12345"));
    bar->SetExpression(QString());
    AnswerNextDialog([&](QDialog* d) {
        auto* file = d->findChild<QRadioButton*>(QStringLiteral("rbFile"));
        EXPECT_TRUE(file->isChecked());
        // The dialog is really on screen in this answer, so isVisible is meaningful here. The
        // picture controls of the dialog must not appear for a barcode.
        EXPECT_FALSE(d->findChild<QGroupBox*>(QStringLiteral("gbImageSize"))->isVisible());
        EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("btnFileName"))->isVisible());
        d->findChild<QRadioButton*>(QStringLiteral("rbField"))->setChecked(true);
        EXPECT_FALSE(d->findChild<QLineEdit*>(QStringLiteral("edFileName"))->isEnabled());
        // Index 0 is already Orders.OrderNo: this list has no leading free-text slot, unlike
        // cbExpression.
        d->findChild<QComboBox*>(QStringLiteral("cbField"))->setCurrentIndex(0);
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(bar->EditProperties(true));
    EXPECT_EQ(bar->Value(), QString());
    EXPECT_EQ(bar->Expression(), QStringLiteral("Orders.OrderNo"));
    EXPECT_EQ(bar->DisplayName(), QStringLiteral("Orders.OrderNo"));
}

TEST_F(PropertyDialogs, BarcodeDialogOffersEveryKindTheLibzintOnesAfterTheClassicFour)
{
    auto* bar = detail()->AddElement<TBxBarCode>();
    AnswerNextDialog([&](QDialog* d) {
        auto* kinds = d->findChild<QComboBox*>(QStringLiteral("cbBarCodeType"));
        // The combo holds one entry per kind in enum order, so the count is the last value plus
        // one. A kind added after bcAztec changes the expected count.
        ASSERT_EQ(kinds->count(), int(bcAztec) + 1);
        EXPECT_EQ(kinds->itemText(int(bcUPCA)), QStringLiteral("UPCA"));
        EXPECT_EQ(kinds->itemText(int(bcQRCode)), QStringLiteral("QR Code"));
        kinds->setCurrentIndex(int(bcDataMatrix));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(bar->EditProperties(true));
    EXPECT_EQ(bar->BarCodeType(), bcDataMatrix);
}

// With neither a file name nor an expression the dialog falls back to the field choice. Switching
// to rbFile and confirming must store the name and leave the expression empty.
TEST_F(PropertyDialogs, ImageWithNothingOpensOnFieldAndFileWritesTheName)
{
    auto* image = detail()->AddElement<TBxrImage>();
    AnswerNextDialog([&](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("rbField"))->isChecked());
        d->findChild<QRadioButton*>(QStringLiteral("rbFile"))->setChecked(true);
        d->findChild<QLineEdit*>(QStringLiteral("edFileName"))->setText(QStringLiteral("logo.png"));
        d->findChild<QCheckBox*>(QStringLiteral("cbCenterImage"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(image->EditProperties(true));
    EXPECT_EQ(image->FileName(), QStringLiteral("logo.png"));
    EXPECT_EQ(image->Expression(), QString());
    EXPECT_TRUE(image->Center());
}

TEST_F(PropertyDialogs, ReportWithoutGroupsDisablesTheGroupConditionAndOffersTwoResets)
{
    auto* e = detail()->AddElement<TBxrExpression>();
    TfrmExpression dlg(tcExpression, 0, nullptr);
    dlg.FillFrom(e);
    EXPECT_FALSE(dlg.frmPrintWhen->cbGroupChange->isEnabled());
    TfrmCalculation calc(0, nullptr);
    calc.SetGroups({});
    EXPECT_EQ(calc.cbReset->count(), 2);

    int h = 0, f = 0;
    report->AddGroup(h, f, false, false, 0, QStringLiteral("Orders.OrderNo"));
    TfrmExpression grouped(tcExpression, 0, nullptr);
    grouped.FillFrom(e);
    EXPECT_TRUE(grouped.frmPrintWhen->cbGroupChange->isEnabled());
    QStringList groups;
    report->AssignGroups(true, groups);
    // The same dialog gets its groups a second time. The count must be 5, made up of two fixed
    // resets, the separator, "End Of Group:" and one group; a list that was appended to instead of
    // rebuilt would be longer.
    calc.SetGroups(groups);
    ASSERT_EQ(calc.cbReset->count(), 5);
    EXPECT_EQ(calc.cbReset->itemText(2), TfrmCalculation::Separator());
    // Choosing the separator or "End Of Group:" takes the first group.
    calc.cbReset->setCurrentIndex(2);
    // activated is emitted by Qt only for a user's choice, not by setCurrentIndex, so the test
    // sends it by hand to trigger the jump from entry 2 to the group at entry 4.
    emit calc.cbReset->activated(2);
    EXPECT_EQ(calc.cbReset->currentIndex(), 4);
    TBxrCalculation out;
    calc.rbMethods[int(ctSum)]->setChecked(true);
    calc.GetCalculation(&out);
    EXPECT_EQ(out.CalcType(), ctSum);
    EXPECT_EQ(out.ResetType(), rtEndGroup);
    EXPECT_EQ(out.ResetGroup(), QStringLiteral("Orders.OrderNo"));
    // Round trip: a second dialog must show what the first one produced. The groups are set before
    // the calculation so that the entry for Orders.OrderNo exists when it has to be selected.
    TfrmCalculation back(0, nullptr);
    back.SetGroups(groups);
    back.SetCalculation(&out);
    EXPECT_EQ(back.cbReset->currentIndex(), 4);
    EXPECT_TRUE(back.rbMethods[int(ctSum)]->isChecked());
}

// The same edits are played twice, first ending in Cancel and then in OK, so the first pass proves
// that nothing leaks into the label and the second that each edited value arrives.
TEST_F(PropertyDialogs, OkWritesEveryFieldAndCancelNone)
{
    int h = 0, f = 0;
    report->AddGroup(h, f, false, false, 0, QStringLiteral("Orders.Customer"));
    auto* label = detail()->AddElement<TBxrLabel>();
    label->SetDisplayName(QStringLiteral("Old"));
    auto answer = [&](bool ok) {
        // The answer runs after this lambda has returned, so ok is captured by value; a reference
        // to the parameter would dangle by then.
        AnswerNextDialog([ok](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("edDisplayName"))->setText(QStringLiteral("New"));
            d->findChild<QCheckBox*>(QStringLiteral("cbStretch"))->setChecked(true);
            d->findChild<QCheckBox*>(QStringLiteral("cbWordWrap"))->setChecked(true);
            d->findChild<TBxNumberEdit*>(QStringLiteral("edAngle"))->SetValue(90);
            d->findChild<QCheckBox*>(QStringLiteral("cbTransparent"))->setChecked(false);
            d->findChild<QRadioButton*>(QStringLiteral("rbBottomBand"))->setChecked(true);
            d->findChild<QPlainTextEdit*>(QStringLiteral("memoDescription"))->setPlainText(QStringLiteral("a\nb"));
            auto* form = static_cast<TfrmControl*>(d);
            // Registered from inside the outer answer, right before the click that opens the
            // print-when dialog, so that it is this nested dialog that receives it.
            AnswerNextDialog([](QDialog* pw) {
                pw->findChild<QRadioButton*>(QStringLiteral("rbRepeatedNo"))->setChecked(true);
                pw->findChild<QCheckBox*>(QStringLiteral("cbGroupChange"))->setChecked(true);
                pw->findChild<QCheckBox*>(QStringLiteral("cbRemoveBlank"))->setChecked(true);
                pw->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            form->btnPrintWhen->click();
            d->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))->click();
        });
    };
    answer(false);
    EXPECT_FALSE(label->EditProperties(true));
    EXPECT_EQ(label->DisplayName(), QStringLiteral("Old"));
    EXPECT_FALSE(label->Stretch());
    // The nested dialog was confirmed with OK, yet the outer Cancel must discard its result too.
    // Print-when settings therefore may reach the label only through the outer OK.
    EXPECT_TRUE(label->PrintWhen().PrintRepeatedValues);

    answer(true);
    ASSERT_TRUE(label->EditProperties(true));
    EXPECT_EQ(label->DisplayName(), QStringLiteral("New"));
    EXPECT_TRUE(label->Stretch());
    EXPECT_TRUE(label->WordWrap());
    EXPECT_EQ(label->Angle(), 90);
    EXPECT_FALSE(label->Transparent());
    EXPECT_EQ(label->ObjectPosition(), opBottomBand);
    // Each line of the memo becomes one list entry, so "a\nb" gives two.
    EXPECT_EQ(label->Comments()->List(), QStringList({"a", "b"}));
    EXPECT_FALSE(label->PrintWhen().PrintRepeatedValues);
    EXPECT_TRUE(label->PrintWhen().AlsoOnGroupChange);
    // The answer only ticks the box and picks no group; the report's single group is taken.
    EXPECT_EQ(label->PrintWhen().GroupName, QStringLiteral("Orders.Customer"));
    EXPECT_TRUE(label->PrintWhen().RemoveBlankLine);
}

TEST_F(PropertyDialogs, SizesBelowZeroAreRefusedAndValidOnesWrittenToEverySelected)
{
    auto* a = detail()->AddElement<TBxrLabel>();
    auto* b = detail()->AddElement<TBxrLabel>();
    // Only the first control gets bounds. The dialog shows its width of 30, and since the height
    // is never edited, its 40 is written to the second control as well.
    a->SetBounds(1, 2, 30, 40);
    AnswerNextDialog([&](QDialog* d) {
        auto* dlg = static_cast<TfrmControlSizes*>(d);
        EXPECT_EQ(dlg->edWidth->text(), QStringLiteral("30"));
        dlg->edWidth->setText(QStringLiteral("-5"));
        dlg->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        dlg->edWidth->setText(QStringLiteral("abc"));
        dlg->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        dlg->edTop->setText(QStringLiteral("7"));
        dlg->edLeft->setText(QStringLiteral("-3"));   // left of the band is allowed
        dlg->edWidth->setText(QStringLiteral("60"));
        dlg->btnOK->click();
    });
    // The hook is checked first, so an unregistered one ends the test with a clear failure instead
    // of being called.
    ASSERT_TRUE(DesignerDialogs().EditSizes);
    ASSERT_TRUE(DesignerDialogs().EditSizes({a, b}, nullptr));
    // One message for "-5" and one for "abc". The left position of -3 adds none, because only the
    // sizes are barred from going below zero.
    EXPECT_EQ(messages.size(), 2);
    for (TBxrControl* c : {a, b}) {
        EXPECT_EQ(c->Top(), 7);
        EXPECT_EQ(c->Left(), -3);
        EXPECT_EQ(c->Width(), 60);
        EXPECT_EQ(c->Height(), 40);
    }
}

// The angle and the line thickness are number edits: what is no digit is not taken, and OK is
// refused with the dialog's message while the number is out of range.
TEST_F(PropertyDialogs, NumberEditsTakeDigitsOnlyAndOkWaitsForANumberInRange)
{
    auto* label = detail()->AddElement<TBxrLabel>();
    TfrmLabel labelDialog(tcLabel, 0);
    labelDialog.FillFrom(label);
    TfrmPenStyle penDialog(0);
    // Each typed text loses its letter and leaves a number just outside the rules: "4x00" becomes
    // 400, above 359, and "0a" becomes 0, below 1.
    const struct {
        QDialog* dialog;
        TBxNumberEdit* edit;
        const char* typed;   // with a letter among the digits
        const char* shown;
        const char* good;
        const char* message;
    } cases[] = {
        {&labelDialog, labelDialog.edAngle, "4x00", "400", "45", "The angle must be a whole number from 0 to 359."},
        {&penDialog, penDialog.edThickness, "0a", "0", "3", "The thickness must be a whole number from 1 to 100."},
    };
    for (const auto& c : cases) {
        c.edit->clear();
        // Key events are needed here, as they go through the edit's input filtering the way a
        // user's typing does.
        QTest::keyClicks(c.edit, QLatin1String(c.typed));
        EXPECT_EQ(c.edit->text(), QLatin1String(c.shown));
        messages.clear();
        // Sets a known starting result, so that Rejected after accept() means the call was
        // refused.
        c.dialog->setResult(QDialog::Rejected);
        c.dialog->accept();
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected) << c.typed;
        EXPECT_EQ(messages, QStringList{QLatin1String(c.message)});
        c.edit->setText(QLatin1String(c.good));
        c.dialog->accept();
        EXPECT_EQ(c.dialog->result(), QDialog::Accepted) << c.good;
    }
    labelDialog.WriteTo(label);
    EXPECT_EQ(label->Angle(), 45);
    EXPECT_EQ(penDialog.Thickness(), 3);
}

// A bad number typed, then OK clicked: the focus leaving the edit and OK's check would each say
// so; one message is shown.
TEST_F(PropertyDialogs, ABadNumberLeftForOkIsSaidOnce)
{
    TBxNumberEdit::SetErrorProc([this](TBxNumberEdit*, const QString& m) { messages << m; });
    auto* label = detail()->AddElement<TBxrLabel>();
    TfrmLabel labelDialog(tcLabel, 0);
    labelDialog.FillFrom(label);
    TfrmPenStyle penDialog(0);
    const struct {
        QDialog* dialog;
        TBxNumberEdit* edit;
        QPushButton* ok;
    } cases[] = {{&labelDialog, labelDialog.edAngle, labelDialog.btnOK}, {&penDialog, penDialog.edThickness, penDialog.btnOK}};
    for (const auto& c : cases) {
        c.dialog->show();
        QApplication::setActiveWindow(c.dialog);
        // An edit gets real keyboard focus only in an active window. Without it no focus would
        // leave the edit on the click, and the double report this test guards against could not
        // arise.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        c.edit->setFocus();
        c.edit->setText(QStringLiteral("400"));
        QApplication::processEvents();
        // Discards anything reported while the dialog was being set up, so the count covers the
        // click alone.
        messages.clear();
        // A simulated mouse press can move the focus to the button as a user's click does;
        // QPushButton::click() would press it without touching the focus.
        QTest::mouseClick(c.ok, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        c.dialog->hide();
    }
    // The handler captures this fixture, which is destroyed after the test, so a handler left
    // installed would refer to a dead object.
    TBxNumberEdit::SetErrorProc({});
}

TEST_F(PropertyDialogs, PenStyleDialogHandsBackThicknessAndStyle)
{
    AnswerNextDialog([](QDialog* d) {
        auto* dlg = static_cast<TfrmPenStyle*>(d);
        EXPECT_EQ(dlg->lbPenStyle->count(), 7);
        EXPECT_EQ(dlg->PenStyle(), 2);
        EXPECT_EQ(dlg->edThickness->MinValue(), 1);
        dlg->edThickness->SetValue(3);
        dlg->lbPenStyle->setCurrentRow(4);
        dlg->btnOK->click();
    });
    // Both variables go in as the starting values and come back changed: style 2 is what the
    // dialog opens with, and row 4 returns as style 4.
    int width = 1, style = 2;
    ASSERT_TRUE(DesignerDialogs().EditPenStyle(width, style, nullptr));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(style, 4);
}

TEST_F(PropertyDialogs, BandsHaveNoDialogAndTextsFollowTheReportLanguage)
{
    // No answer is registered, since a band is expected to return false without opening a dialog.
    EXPECT_FALSE(detail()->EditProperties(true));
    // The language has to be set before the dialog is built, because the shift passed to the
    // constructor is worked out from the element at that moment. The other tests pass a shift of 0
    // and get English texts.
    report->Language()->SetLanguageID(TBxrLangID(3));
    auto* e = detail()->AddElement<TBxrExpression>();
    TfrmExpression dlg(tcExpression, LanguageShiftOf(e), nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ausdruckseigenschaften"));
    EXPECT_EQ(dlg.btnCancel->text(), QStringLiteral("&Abbrechen"));
}

}   // namespace

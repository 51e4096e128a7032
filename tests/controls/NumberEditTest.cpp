/*
 * Types into a number edit on a live form, moves the focus in and out of it, and checks the text,
 * the parsed value and the range error. A plain second edit gives the focus somewhere to go. The
 * format settings and the error callback are shared by the whole process, so the fixture sets them
 * before each test and resets them afterwards.
 */
#include "controls/NumberEdit.h"
#include "platform/core/FormatSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DefaultFormatSettings();
        TFormatSettings fs;
        // The expected texts use a point, whatever separator was set before.
        fs.DecimalSeparator = '.';
        SetDefaultFormatSettings(fs);
        form.setLayout(new QVBoxLayout);
        // The form is the parent of both edits and deletes them, so the raw pointers need no
        // cleanup.
        edit = new TBxNumberEdit(&form);
        other = new QLineEdit(&form);
        form.layout()->addWidget(edit);
        form.layout()->addWidget(other);
        TBxNumberEdit::SetErrorProc([this](TBxNumberEdit*, const QString& m) { errors << m; });
        form.show();
        QApplication::setActiveWindow(&form);
        // hasFocus() is true only in the active window, so a test body must not run until the form
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The callback captures this fixture and must be gone before the fixture is destroyed.
        TBxNumberEdit::SetErrorProc({});
        SetDefaultFormatSettings(saved);
    }
    // Sends one key event per character, so that each passes through the edit's key filter;
    // setText is used where the filter is not under test.
    void Type(const QString& keys)
    {
        for (QChar c : keys) QTest::keyClick(edit, c.toLatin1());
    }

    TFormatSettings saved;
    QWidget form;
    TBxNumberEdit* edit;
    QLineEdit* other;
    QStringList errors;
};

TEST_F(NumberEditTest, FilterPassesNumberCharactersAndOneDecimalSeparator)
{
    edit->clear();
    Type("1,5,x.2e+3");
    EXPECT_EQ(edit->text(), "1.52e+3");   // "," became ".", the second separator and x refused
    // 1.52 times 10 to the power 3.
    EXPECT_DOUBLE_EQ(edit->Value(), 1520);

    edit->clear();
    edit->SetIntegerOnly(true);
    // In integer mode the point and the exponent letter are refused too, while the minus sign
    // passes: -12.5e leaves -125.
    Type("-12.5e");
    EXPECT_EQ(edit->text(), "-125");
    EXPECT_EQ(edit->Value(), -125);
}

TEST_F(NumberEditTest, ClipboardShortcutsAreRefusedAsControlCharacters)
{
    QApplication::clipboard()->setText("abc");
    edit->setText("12");
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12");
    // Backspace also arrives as a control character, but it has to keep working.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "1");
}

TEST_F(NumberEditTest, SelectAllCopyAndUndoWorkAsInAnyEdit)
{
    edit->setText("1234");
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "1234");
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1234");
    // Copying leaves the selection in place, so the 7 replaces all four digits, and a single undo
    // brings them back.
    Type("7");
    EXPECT_EQ(edit->text(), "7");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1234");
}

TEST_F(NumberEditTest, ValueReadsZeroForNoNumberAndWritesTheGeneralForm)
{
    edit->setText("abc");
    EXPECT_EQ(edit->Value(), 0);
    edit->setText("");
    EXPECT_EQ(edit->Value(), 0);
    edit->setText("7.5");
    // A fraction is no integer: 7.5 reads as 0, neither cut to 7 nor rounded to 8.
    EXPECT_EQ(edit->GetIntValue(), 0);
    edit->SetValue(2.25);
    EXPECT_EQ(edit->text(), "2.25");
    edit->SetIntegerOnly(true);
    edit->SetValue(3);
    EXPECT_EQ(edit->text(), "3");
    EXPECT_EQ(edit->GetIntValue(), 3);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(NumberEditTest, LeavingWithAValueOutOfRangeShowsTheErrorAndKeepsTheFocus)
{
    edit->SetIntegerOnly(true);
    edit->SetMinValue(1);
    edit->SetMaxValue(10);
    edit->setText("0");
    other->setFocus();
    // Events are run before the checks so that focus changes still queued have taken effect.
    QApplication::processEvents();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "0 is out of range: enter a number from 1 to 10");
    EXPECT_TRUE(edit->hasFocus());

    // in the language of the window it sits in
    form.setProperty("bxrLanguageShift", 3);
    // Shift 3 selects German, and 11 is just above the maximum. The list still holds the first
    // error, so the new one is at index 1.
    edit->setText("11");
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1], "11 liegt außerhalb des Bereichs: Geben Sie eine Zahl von 1 bis 10 ein");
    form.setProperty("bxrLanguageShift", QVariant());
    edit->setFocus();
    QApplication::processEvents();
    errors.clear();

    edit->setText("5");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(errors.size(), 0);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumberEditTest, EnterMovesTheFocusOnAndIsReported)
{
    int entered = 0;
    QObject::connect(edit, &TBxNumberEdit::EnterPressed, [&] { ++entered; });
    edit->setText("4");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    // The other edit follows in the tab order because it was created second.
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumberEditTest, FocusSelectsTheWholeText)
{
    edit->setText("123");
    // SetUp already focused the edit; the focus has to leave first, or setting it again would
    // change nothing.
    other->setFocus();
    QApplication::processEvents();
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->selectedText(), "123");
}

}   // namespace

/*
 * Checks the stored designer options, the options dialog and the report settings dialog. The
 * options tests save, damage and reload values in an isolated store. The dialog tests mostly
 * construct a dialog from a report or an options record, change its widgets, call Apply and then
 * read the target back. Apply is the step that carries widget values over, and for the report
 * dialog its result tells whether the band structure changed.
 */
#include "DesignerTestUtil.h"

#include "controls/StyleCombos.h"
#include "controls/NumberEdit.h"
#include "controls/ColorPickers.h"
#include "designer/DesignerOptionsDialog.h"
#include "designer/ReportSettingsDialog.h"
#include "designer/DesignerOptions.h"
#include "platform/component/Resource.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTemporaryDir>
#include <QImage>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// The isolated folder is shared by the whole test program, so values left by an earlier test are
// still there and have to be cleared before each one. The folder must be set before the QSettings
// is constructed, or the user's own store would be cleared.
class DesignerSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        IsolatedSettingsDir();
        QSettings s(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                    QLatin1String(kBxSettingsApplication));
        s.clear();
    }
};

void click(QAbstractButton* b)
{
    // An x of 6 lands on the indicator of a check box or radio button. The centre of a box
    // stretched by its layout can lie beyond its label, where Qt does not count the click.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Goes through key events rather than setText, so the edit behaves as under a user's hands:
// validators see each key and textEdited is emitted, which setText does not do.
void typeInto(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

}   // namespace

TEST_F(DesignerSettings, WithNothingStoredTheDefaultsHold)
{
    TBxDesignerOptions o;
    LoadLayout(o);
    EXPECT_TRUE(o.DisplayGrid);
    EXPECT_FALSE(o.SnapToGrid);
    EXPECT_EQ(o.GridSizeX, 8);
    EXPECT_EQ(o.GridSizeY, 8);
    EXPECT_TRUE(o.Flat);
    EXPECT_FALSE(o.ShowBandTitle);
}

TEST_F(DesignerSettings, OptionsSurviveARestartAndBadValuesKeepTheirDefaults)
{
    TBxDesignerOptions saved;
    // All six values are the opposite of, or differ from, the defaults checked in the test above,
    // so an option that was not saved or not loaded shows up as a mismatch.
    saved.DisplayGrid = false;
    saved.SnapToGrid = true;
    saved.GridSizeX = 10;
    saved.GridSizeY = 5;
    saved.ShowBandTitle = true;
    saved.Flat = false;
    SaveLayout(saved, QStringLiteral("BxReport 1.0"));
    {
        QSettings s(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                    QLatin1String(kBxSettingsApplication));
        EXPECT_EQ(s.value(QStringLiteral("Designer/Version")).toString(), QStringLiteral("BxReport 1.0"));
        EXPECT_EQ(s.value(QStringLiteral("Designer/SnapToGrid")).toInt(), 1);
    }
    TBxDesignerOptions loaded;
    LoadLayout(loaded);
    EXPECT_FALSE(loaded.DisplayGrid);
    EXPECT_TRUE(loaded.SnapToGrid);
    EXPECT_EQ(loaded.GridSizeX, 10);
    EXPECT_EQ(loaded.GridSizeY, 5);
    EXPECT_TRUE(loaded.ShowBandTitle);
    EXPECT_FALSE(loaded.Flat);

    {
        // The block ends the life of this QSettings, which writes out its pending changes before
        // LoadLayout reads the store again.
        QSettings s(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                    QLatin1String(kBxSettingsApplication));
        // Three kinds of bad value: text that is no number, a number that cannot be a grid step,
        // and a word that is no flag. The grid sizes must then come back as the default 8, not as
        // the 10 and 5 saved earlier.
        s.setValue(QStringLiteral("Designer/GridSizeX"), QStringLiteral("abc"));
        s.setValue(QStringLiteral("Designer/GridSizeY"), 0);
        s.setValue(QStringLiteral("Designer/Flat"), QStringLiteral("maybe"));
    }
    TBxDesignerOptions fresh;
    LoadLayout(fresh);
    EXPECT_EQ(fresh.GridSizeX, 8);
    EXPECT_EQ(fresh.GridSizeY, 8);
    EXPECT_TRUE(fresh.Flat);
    EXPECT_TRUE(fresh.SnapToGrid);   // the readable values still come through
}

TEST_F(DesignerSettings, LayoutDialogEditsTheOptions)
{
    TBxDesignerOptions o;
    // Not edited in this test: Apply writes into the same record and must leave the 3 as it was.
    o.ActiveTool = 3;
    TfrmLayout dlg(0);
    dlg.Fill(o, bxmCentimetre);
    dlg.show();
    EXPECT_TRUE(dlg.rbCentimetre->isChecked());
    EXPECT_FALSE(dlg.cbBackup->isEnabled());
    EXPECT_FALSE(dlg.cbStandardToolbar->isEnabled());
    EXPECT_TRUE(dlg.cbStandardToolbar->isChecked());
    click(dlg.cbSnapToGrid);
    click(dlg.cbDisplayGrid);
    typeInto(dlg.edGridSizeX, QStringLiteral("12"));
    dlg.pcLayout->setCurrentIndex(2);
    click(dlg.cbFlat);
    dlg.pcLayout->setCurrentIndex(0);
    click(dlg.rbInch);
    // Starts as centimetre, so the inch expected below can only come from Apply.
    TBxMeasure m = bxmCentimetre;
    dlg.Apply(o, m);
    EXPECT_TRUE(o.SnapToGrid);
    EXPECT_FALSE(o.DisplayGrid);
    EXPECT_EQ(o.GridSizeX, 12);
    EXPECT_EQ(o.GridSizeY, 8);
    EXPECT_FALSE(o.Flat);
    EXPECT_EQ(o.ActiveTool, 3);
    EXPECT_EQ(m, bxmInch);
}

namespace {

class ReportSettings : public ::testing::Test {
protected:
    // Declared before report, because members are initialised in this order and the report's
    // initialiser takes the owner's address. GoogleTest constructs the fixture anew for each test,
    // so no report is shared.
    TComponent owner;
    TBxReport* report = new TBxReport(&owner);
};

}   // namespace

// Edits controls on all the tabs first and calls Apply once, so values that overwrite one another
// or land in the wrong property are caught by the checks that follow.
TEST_F(ReportSettings, EveryControlWritesItsPropertyBack)
{
    TfrmReportSet dlg(report);
    dlg.show();
    typeInto(dlg.edTitle, QStringLiteral("Sales"));
    typeInto(dlg.edAuthor, QStringLiteral("Ann"));
    typeInto(dlg.edSubject, QStringLiteral("Q3"));
    typeInto(dlg.edKeywords, QStringLiteral("a, b"));
    dlg.mmComments->setFocus();
    QTest::keyClicks(dlg.mmComments, QStringLiteral("one"));
    click(dlg.cbReportTitle);
    click(dlg.cbTitleNewPage);
    click(dlg.cbReportSummary);
    dlg.pcReportSet->setCurrentIndex(2);
    click(dlg.cbDefaultMargins);   // on by default: now off
    // Four different margins, so that two sides swapped on the way to the report would fail.
    typeInto(dlg.edMarginLeft, QStringLiteral("200"));
    typeInto(dlg.edMarginTop, QStringLiteral("210"));
    typeInto(dlg.edMarginRight, QStringLiteral("220"));
    typeInto(dlg.edMarginBottom, QStringLiteral("230"));
    dlg.lbPaperSize->setCurrentItem(dlg.lbPaperSize->topLevelItem(9));   // A3
    // Choosing a size fills the width at once, before Apply. The unit is a tenth of a millimetre:
    // A3 is 297 mm wide, hence 2970. Landscape, chosen next, does not swap the stored width, which
    // is still 2970 after Apply.
    EXPECT_EQ(dlg.edPaperWidth->text(), QStringLiteral("2970"));
    click(dlg.rbLandscape);
    dlg.pcPageSetup->setCurrentIndex(1);
    dlg.lbBins->setCurrentRow(5);
    click(dlg.rbDuplexVertical);
    dlg.pcPageSetup->setCurrentIndex(2);
    click(dlg.cbFrameTop);
    click(dlg.cbFrameRight);
    dlg.cbFrameColor->SetColorValue(clRed);
    dlg.pcPageSetup->setCurrentIndex(3);
    dlg.cbBackColor->SetColorValue(clYellow);
    click(dlg.rbImageTile);
    dlg.pcReportSet->setCurrentIndex(3);
    typeInto(dlg.edStartAt, QStringLiteral("5"));
    typeInto(dlg.edCountBy, QStringLiteral("2"));
    dlg.cbFont->SetFontName(QStringLiteral("Liberation Serif"));
    dlg.cbFontSize->setEditText(QStringLiteral("14"));
    click(dlg.btnBold);
    click(dlg.btnItalic);
    dlg.btnFontColor->SetColor(clBlue);
    typeInto(dlg.edBarNumber, QStringLiteral("2"));
    typeInto(dlg.edColumnSpace, QStringLiteral("7"));
    click(dlg.cbTwoPass);

    EXPECT_TRUE(dlg.Apply());   // bands and bars changed
    TBxProperty* p = report->BxProperty();
    EXPECT_EQ(p->Title(), QStringLiteral("Sales"));
    EXPECT_EQ(p->Author(), QStringLiteral("Ann"));
    EXPECT_EQ(p->Subject(), QStringLiteral("Q3"));
    EXPECT_EQ(p->Keywords(), QStringLiteral("a, b"));
    EXPECT_EQ(p->Comments()->Text().trimmed(), QStringLiteral("one"));
    ASSERT_GE(report->GetIndexBand(btReportTitle), 0);
    EXPECT_TRUE(report->GetBand(report->GetIndexBand(btReportTitle))->NewPage());
    ASSERT_GE(report->GetIndexBand(btReportSummary), 0);
    // The new-page box was clicked for the title alone, so the summary band must not pick up the
    // flag.
    EXPECT_FALSE(report->GetBand(report->GetIndexBand(btReportSummary))->NewPage());
    TBxrPrinter* ps = report->PrinterSetting();
    EXPECT_FALSE(ps->Margins()->ByDefault());
    EXPECT_EQ(ps->Margins()->Left(), 200);
    EXPECT_EQ(ps->Margins()->Top(), 210);
    EXPECT_EQ(ps->Margins()->Right(), 220);
    EXPECT_EQ(ps->Margins()->Bottom(), 230);
    EXPECT_EQ(ps->PaperSize(), TBxrPrinter::psA3);
    EXPECT_EQ(ps->PaperSizeWidth(), 2970);
    EXPECT_EQ(ps->Orientation(), TBxrPrinter::spoLandscape);
    EXPECT_EQ(ps->OutputBin(), TBxrPrinter::sbManual);
    EXPECT_EQ(ps->Duplex(), TBxrPrinter::sdVertical);
    TBxrFrame* f = report->Frame();
    EXPECT_TRUE(f->TopSide());
    EXPECT_TRUE(f->RightSide());
    // A side that was not clicked stays off, which shows that the sides are kept apart.
    EXPECT_FALSE(f->BottomSide());
    EXPECT_EQ(f->Color(), clRed);
    EXPECT_EQ(f->BackColor(), clYellow);
    EXPECT_EQ(f->PicType(), TBxrFrame::btTile);
    EXPECT_EQ(report->PageNoStartAt(), 5);
    EXPECT_EQ(report->PageNoCountBy(), 2);
    EXPECT_EQ(report->Font()->Name(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(report->Font()->Size(), 14);
    EXPECT_EQ(report->Font()->Style(), TFont::fsBold | TFont::fsItalic);
    EXPECT_EQ(report->Font()->Color(), clBlue);
    EXPECT_EQ(report->BarNumber(), 2);
    EXPECT_EQ(report->ColumnSpace(), 7);
    EXPECT_TRUE(report->TwoPass());
}

TEST_F(ReportSettings, CancelWritesNothingAndOnlyTitleChangesAreNotStructural)
{
    // The bytes cover the whole report, so comparing them also catches a change to a property this
    // test does not name.
    const QByteArray before = ReportBytes(report);
    {
        TfrmReportSet dlg(report);
        dlg.show();
        typeInto(dlg.edTitle, QStringLiteral("Changed"));
        // The page footer and column count would alter the bands if applied, so Cancel is tried on
        // structural edits as well as on the title.
        click(dlg.cbPageFooter);
        typeInto(dlg.edColumnNumber, QStringLiteral("3"));
        click(dlg.btnCancel);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ReportBytes(report), before);

    TfrmReportSet dlg(report);
    typeInto(dlg.edTitle, QStringLiteral("Only the title"));
    // False means the bands and bars are as before, although the title has been written. The
    // dialog was not shown, and Apply works all the same.
    EXPECT_FALSE(dlg.Apply());
    EXPECT_EQ(report->BxProperty()->Title(), QStringLiteral("Only the title"));
}

// Takes the column count to 3 and back to 1, which adds and then removes the column header and
// footer. Group headers and footers refer to each other by band index, so bands that come or go
// before them shift those numbers and the links have to follow.
TEST_F(ReportSettings, ColumnsAndBandSwitchesAddAndRemoveBandsKeepingGroupsLinked)
{
    int h = 0, f = 0;
    report->AddGroup(h, f, false, false, 0, QStringLiteral("Orders.id"));
    report->AddBand(btReportTitle, true);
    // Gives the page footer an element, so the band removed further down is not an empty one.
    report->GetBand(report->GetIndexBand(btPageFooter))->AddElement<TBxrLabel>();
    // Checks the links in both directions: if the header at index 2 links to 4, band 4 must be a
    // group footer that links back to 2.
    auto linked = [this] {
        for (int i = 0; i < report->BandCount(); ++i) {
            TBxrBand* b = report->GetBand(i);
            if (b->BandType() == btGroupHeader) {
                TBxrBand* partner = report->GetBand(b->LinkedBand());
                if (!partner || partner->BandType() != btGroupFooter || partner->LinkedBand() != i) {
                    return false;
                }
            }
        }
        return true;
    };
    {
        TfrmReportSet dlg(report);
        typeInto(dlg.edColumnNumber, QStringLiteral("3"));
        EXPECT_TRUE(dlg.Apply());
    }
    EXPECT_GE(report->GetIndexBand(btColumnHeader), 0);
    EXPECT_GE(report->GetIndexBand(btColumnFooter), 0);
    EXPECT_TRUE(linked());
    {
        TfrmReportSet dlg(report);
        typeInto(dlg.edColumnNumber, QStringLiteral("1"));
        // The report has both bands at this point, so these clicks switch them off. Without a page
        // footer its last-page option has no use and is disabled.
        click(dlg.cbReportTitle);
        click(dlg.cbPageFooter);
        EXPECT_FALSE(dlg.cbFooterLastPage->isEnabled());
        EXPECT_TRUE(dlg.Apply());
    }
    EXPECT_LT(report->GetIndexBand(btColumnHeader), 0);
    EXPECT_LT(report->GetIndexBand(btColumnFooter), 0);
    EXPECT_LT(report->GetIndexBand(btReportTitle), 0);
    EXPECT_LT(report->GetIndexBand(btPageFooter), 0);
    EXPECT_TRUE(linked());
}

TEST_F(ReportSettings, TypingAWidthChoosesCustomSizeAndOkStoresIt)
{
    TfrmReportSet dlg(report);
    dlg.show();
    dlg.pcReportSet->setCurrentIndex(2);
    typeInto(dlg.edPaperWidth, QStringLiteral("1500"));
    // Typing a width moves the list to the custom entry straight away, so the size is no longer
    // tied to a named paper. In tenths of a millimetre, 1500 by 2500 is 150 by 250 mm.
    EXPECT_EQ(dlg.lbPaperSize->indexOfTopLevelItem(dlg.lbPaperSize->currentItem()), dlg.CustomSizeIndex());
    typeInto(dlg.edPaperHeight, QStringLiteral("2500"));
    dlg.Apply();
    EXPECT_EQ(report->PrinterSetting()->PaperSize(), TBxrPrinter::psCustom);
    EXPECT_EQ(report->PrinterSetting()->PaperSizeWidth(), 1500);
    EXPECT_EQ(report->PrinterSetting()->PaperSizeHeight(), 2500);
}

// The orientation picture shows the report's orientation on opening and follows every choice.
TEST_F(ReportSettings, TheOrientationPictureFollowsTheChosenButton)
{
    // Set before the dialog is constructed, so the first check covers what the dialog reads from
    // the report and not a click.
    report->PrinterSetting()->SetOrientation(TBxrPrinter::spoLandscape);
    TfrmReportSet dlg(report);
    dlg.show();
    dlg.pcReportSet->setCurrentIndex(2);
    // The picture's name is kept in a dynamic property, read afresh at each call, because a pixmap
    // itself cannot tell which drawing it holds.
    const auto shown = [&] { return dlg.imgOrientation->property("glyph").toString(); };
    EXPECT_EQ(shown(), "landscape");
    EXPECT_FALSE(dlg.imgOrientation->pixmap().isNull());
    const struct {
        QRadioButton* button;
        // Landscape comes last although the dialog opened with it, so each click has to change the
        // picture and none can pass on the opening state.
        const char* glyph;
    } cases[] = {{dlg.rbPortrait, "portrait"}, {dlg.rbOrientDefault, "orientDefault"}, {dlg.rbLandscape, "landscape"}};
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(shown(), c.glyph);
    }
}

// The colour lists name the colours in the report's language and still hold the colour values.
TEST_F(ReportSettings, ColourListsSpeakTheReportsLanguage)
{
    const struct {
        TBxrLangID lang;
        const char* black;
        const char* buttonFace;
    } cases[] = {{TBxrLangID(0), "Black", "Button face"},
                 {TBxrLangID(1), "Чёрный", "Кнопка"},
                 {TBxrLangID(3), "Schwarz", "Schaltfläche"}};
    // With detection off, the language set in each case is the one that counts.
    report->Language()->SetAutoDetect(false);
    for (const auto& c : cases) {
        report->Language()->SetLanguageID(c.lang);
        // Constructed after the language is set, a new dialog for each case, so its lists are
        // filled in that language.
        TfrmReportSet dlg(report);
        for (TBxColorsCombo* combo : {dlg.cbFrameColor, dlg.cbBackColor}) {
            // Finds the entry by its colour value and then compares the text. If the value were
            // missing, findData would give -1 and the text would be empty, so the check also
            // proves that the data does not depend on the language.
            EXPECT_EQ(combo->itemText(combo->findData(int(clBlack))), c.black);
            EXPECT_EQ(combo->itemText(combo->findData(int(clBtnFace))), c.buttonFace);
        }
        EXPECT_EQ(dlg.cbFrameColor->ColorValue(), report->Frame()->Color());
    }
}

TEST_F(ReportSettings, BackgroundPictureStaysUnlessRemoved)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bg.png"));
    ASSERT_TRUE(img.save(file));
    {
        TfrmReportSet dlg(report);
        // Apply loads the picture from the file named here.
        dlg.edImage->setText(file);
        dlg.Apply();
    }
    EXPECT_FALSE(report->Frame()->Picture()->Empty());
    {
        TfrmReportSet dlg(report);   // the name edit starts empty; OK keeps the picture
        EXPECT_TRUE(dlg.edImage->text().isEmpty());
        dlg.Apply();
    }
    EXPECT_FALSE(report->Frame()->Picture()->Empty());
    {
        TfrmReportSet dlg(report);
        dlg.show();
        dlg.pcReportSet->setCurrentIndex(2);
        dlg.pcPageSetup->setCurrentIndex(3);
        // Removal needs this button, since an empty name means that the picture stays.
        click(dlg.btnImageRemove);
        dlg.Apply();
    }
    EXPECT_TRUE(report->Frame()->Picture()->Empty());
    TfrmReportSet bad(report);
    bad.edImage->setText(dir.filePath(QStringLiteral("missing.png")));
    typeInto(bad.edTitle, QStringLiteral("before the picture"));
    // A file that cannot be loaded makes Apply throw. The title is written before the picture is
    // loaded, so it is already in the report: a caller that catches the exception must expect a
    // partly updated report.
    EXPECT_ANY_THROW(bad.Apply());
    EXPECT_EQ(report->BxProperty()->Title(), QStringLiteral("before the picture"));
}

TEST_F(ReportSettings, TheWatermarkFieldsWriteItAndAWrongPageListKeepsTheDialogOpen)
{
    TfrmReportSet dlg(report);
    dlg.show();
    dlg.pcReportSet->setCurrentIndex(3);
    typeInto(dlg.edWatermarkText, QStringLiteral("'DRAFT'"));
    typeInto(dlg.edWatermarkAngle, QStringLiteral("-30"));
    typeInto(dlg.edWatermarkOpacity, QStringLiteral("40"));
    click(dlg.cbWatermarkOver);
    // A range that runs backwards, which OK must refuse.
    typeInto(dlg.edWatermarkPages, QStringLiteral("2-1"));
    QString told;
    // Queued before the click because the message box runs its own event loop inside click(),
    // which does not return until the box is closed. The timer fires in that loop, notes the text
    // and dismisses the box. If no box is up, told stays empty and the check on it fails.
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->reject();
        }
    });
    click(dlg.btnOK);
    EXPECT_TRUE(told.contains(QLatin1String("'2-1'"))) << told.toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.isVisible());

    // An open-ended range such as "3-" is valid, and the list is stored as typed.
    typeInto(dlg.edWatermarkPages, QStringLiteral("1,3-"));
    click(dlg.btnOK);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    dlg.Apply();
    const TBxrWatermark* w = report->Watermark();
    // The quotes belong to the stored text and are not stripped.
    EXPECT_EQ(w->Text(), QStringLiteral("'DRAFT'"));
    EXPECT_EQ(w->Angle(), -30);
    EXPECT_EQ(w->Opacity(), 40);
    EXPECT_EQ(w->Position(), wpOver);
    EXPECT_EQ(w->Pages(), QStringLiteral("1,3-"));
}

TEST_F(ReportSettings, AWatermarkPictureIsLoadedFromItsFileAndRemovedByItsButton)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stamp.png"));
    // Sides of 30 and 10 differ, so the width read back also shows that the picture was not
    // turned.
    QImage img(30, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(file));
    {
        TfrmReportSet dlg(report);
        typeInto(dlg.edWatermarkImage, file);
        dlg.Apply();
    }
    // Stops the test here on failure, because the next line reads the picture's width.
    ASSERT_FALSE(report->Watermark()->Picture()->Empty());
    EXPECT_EQ(report->Watermark()->Picture()->Width(), 30);
    {
        TfrmReportSet dlg(report);   // an empty name keeps it
        dlg.Apply();
    }
    EXPECT_FALSE(report->Watermark()->Picture()->Empty());
    TfrmReportSet dlg(report);
    dlg.show();
    // The report already holds a picture when this dialog is constructed, so the empty result
    // comes from the button together with Apply.
    click(dlg.btnWatermarkImageRemove);
    dlg.Apply();
    EXPECT_TRUE(report->Watermark()->Picture()->Empty());
}

/*
 * Drives a live designer window with simulated clicks, keys and drags, then checks the report, its
 * bands and the widgets. The tests share the fixture's report and window, and its answer, asked,
 * lastQuestion and nextFileName stand in for what a user would reply to questions and file
 * dialogs. A modal dialog blocks the call that opens it, so the code that handles it is queued on
 * a timer before that call. Changes made straight on the report are announced with Changed or
 * ReportChanged, or shown with ReCreateBands. Undo is checked mostly by comparing serialised
 * reports.
 */
#include "DesignerFixture.h"

#include "controls/StyleCombos.h"
#include "controls/NumberEdit.h"
#include "controls/ColorPickers.h"
#include "designer/DesignerOptionsDialog.h"
#include "designer/ReportSettingsDialog.h"
#include "designer/Glyphs.h"
#include "platform/data/MemDataSet.h"
#include "print/PrinterSettings.h"
#include "report/Parameter.h"
#include "report/SubReport.h"
#include "report/gui/ParameterDialog.h"

#include "platform/printer/Printer.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

using namespace Bxr;

namespace {

// Applies the report's settings to the printer before reading the page width and offsets, so the
// result is what the report gets there. The printer's own settings are captured first and put back
// before returning, because later code uses the same printer.
int printableWidth(TBxReport* r)
{
    TBxrPrinter saved;
    saved.GetPrinterSettings();
    r->PrinterSetting()->SetPrinterSettings(Printer());
    const int w = r->PrinterSetting()->GetPageWidth() - r->PrinterSetting()->GetPageOffsetLeft() -
        r->PrinterSetting()->GetPageOffsetRight();
    saved.SetPrinterSettings(Printer());
    return w;
}

}   // namespace

TEST_F(DesignerWindow, ANewReportStartsWithTenMillimetreMargins)
{
    // Decides the matter if NewReport asks about unsaved changes, so the test cannot stall on a
    // question.
    answer = TfrmReportDesigner::saDiscard;
    ASSERT_TRUE(w->NewReport());
    const TBxrPageMargins* m = report->PrinterSetting()->Margins();
    EXPECT_FALSE(m->ByDefault());
    // Ten millimetres are held as 100, so the margins count in tenths of a millimetre.
    EXPECT_EQ(QList<int>({m->Left(), m->Top(), m->Right(), m->Bottom()}), QList<int>({100, 100, 100, 100}));
}

TEST_F(DesignerWindow, NewShowsTheThreeDefaultBandsInOrder)
{
    // A fourth band that is not among the defaults: NewReport has to remove it. It goes straight
    // into the report and is not announced as an edit, which is why no question is expected below.
    report->AddBand(btReportTitle, true);
    w->ReCreateBands();
    ASSERT_EQ(w->Sections().size(), 4);
    EXPECT_TRUE(w->NewReport());   // nothing was edited: no question
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(w->Sections().size(), 3);
    EXPECT_EQ(w->Sections()[0]->Band()->BandType(), btPageHeader);
    EXPECT_EQ(w->Sections()[1]->Band()->BandType(), btDetail);
    EXPECT_EQ(w->Sections()[2]->Band()->BandType(), btPageFooter);
    // each section sits directly above its splitter, top to bottom in band order
    EXPECT_LT(w->Sections()[0]->y(), w->Sections()[0]->Splitter()->y());
    EXPECT_LT(w->Sections()[0]->Splitter()->y(), w->Sections()[1]->y());
    EXPECT_EQ(w->Sections()[1]->Title()->TitleText().trimmed(), QStringLiteral("Detail"));
}

TEST_F(DesignerWindow, SurfaceIsAsWideAsThePrintableWidthTimesTheBars)
{
    // Measured with a single bar, before SetBarNumber, so the expected widths below are true
    // multiples of it.
    const int one = printableWidth(report);
    // A width of zero would make the comparisons with 3 * one meaningless.
    ASSERT_GT(one, 100);
    report->SetBarNumber(3);
    w->ReCreateBands();
    EXPECT_EQ(w->Sections()[0]->View()->width(), 3 * one);
    // The ruler is 25 pixels wider than the surface: with a printable width of 700 it would be 25
    // + 2100 = 2125.
    EXPECT_EQ(w->BxRulerUp->width(), 25 + 3 * one);
    EXPECT_EQ(band(btDetail)->Width(), 3 * one);
}

TEST_F(DesignerWindow, SplitterStopsAtTheTitleStripWithABandHeightOfZero)
{
    TBxBandSection* s = w->SectionOf(band(btDetail));
    TBxBandSplitter* sp = s->Splitter();
    const int before = band(btDetail)->Height();
    // Drag points are in the splitter's own coordinates, so from 1 to 31 is 30 pixels down and the
    // band grows by 30.
    drag(sp, QPoint(50, 1), QPoint(50, 31));
    EXPECT_EQ(band(btDetail)->Height(), before + 30);
    // Far above the top of the section: the height stops at the 21 pixels of the title strip,
    // which leaves 0 for the band.
    drag(sp, QPoint(50, 1), QPoint(50, -1000));
    EXPECT_EQ(s->height(), 21);
    EXPECT_EQ(band(btDetail)->Height(), 0);
    EXPECT_TRUE(w->Modified());
    // One whole drag is one undo step, so this returns to the height after the first drag, not to
    // the original one.
    w->UndoStack()->undo();
    EXPECT_EQ(band(btDetail)->Height(), before + 30);
}

TEST_F(DesignerWindow, SpaceEquallyAndAlignLeftAcrossBands)
{
    TBxrControl* a = add(btDetail, 0, 10);
    TBxrControl* b = add(btDetail, 10, 40);
    select(a);
    selectAlso(b);
    click(w->AlignButtons[3]);
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(b->Left(), 10);   // two elements: nothing moves

    TBxrControl* c = add(btDetail, 100, 70);
    // Elements are listed in the order they were added, so a and b are found at 0 and 1, before c.
    a = band(btDetail)->Elements()[0];
    b = band(btDetail)->Elements()[1];
    select(a);
    selectAlso(b);
    selectAlso(c);
    click(w->AlignButtons[3]);
    EXPECT_EQ(a->Left(), 0);
    // The outer two stay in place. 33 is a third of the 100 pixels between their left edges,
    // rounded down.
    EXPECT_EQ(b->Left(), 33);
    EXPECT_EQ(c->Left(), 100);

    TBxrControl* h = add(btPageHeader, 60, 5);
    TBxrControl* d = add(btDetail, 40, 5);
    select(h);
    selectAlso(d);
    click(w->AlignButtons[0]);
    // The common edge is the leftmost one, 40, and not the 60 of the element selected first. The
    // two elements lie in different bands, so alignment works on the whole selection.
    EXPECT_EQ(h->Left(), 40);
    EXPECT_EQ(d->Left(), 40);
    click(w->AlignButtons[4]);   // right edges
    EXPECT_EQ(h->Left() + h->Width(), d->Left() + d->Width());
}

TEST_F(DesignerWindow, ToolbarPropertyCommandsApplyToTheSelection)
{
    TBxrControl* a = add(btDetail, 10, 10);
    TBxrControl* b = add(btDetail, 80, 10);
    select(a);
    selectAlso(b);
    // a size text that is no number applies 8
    w->cbFontSize->lineEdit()->selectAll();
    QTest::keyClicks(w->cbFontSize->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(w->cbFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(a->Font()->Size(), 8);
    EXPECT_EQ(b->Font()->Size(), 8);
    // Without selecting the old text the new digits would be added to the 8 instead of replacing
    // it.
    w->cbFontSize->lineEdit()->selectAll();
    QTest::keyClicks(w->cbFontSize->lineEdit(), QStringLiteral("16"));
    QTest::keyClick(w->cbFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(a->Font()->Size(), 16);
    click(w->btnBold);
    EXPECT_TRUE(b->Font()->Style().testFlag(TFont::fsBold));
    click(w->btnRightJustify);
    EXPECT_EQ(a->Alignment(), taRightJustify);
    // Each button switches one side of the frame, so both can be on together while the left side
    // stays off.
    click(w->btnUpLine);
    click(w->btnDownLine);
    EXPECT_TRUE(a->Frame()->TopSide());
    EXPECT_TRUE(b->Frame()->BottomSide());
    EXPECT_FALSE(b->Frame()->LeftSide());
    w->btnFontColor->SetColor(clRed);   // as a pick from the palette does
    EXPECT_EQ(a->Font()->Color(), clRed);
    // the tool bar shows the first selected element
    click(view(btDetail), QPoint(5, 60));   // on the band: unselects
    EXPECT_TRUE(w->pnlControl->text().isEmpty());
    EXPECT_FALSE(w->btnCut->isEnabled());
    select(a);
    // An element added without a size is 50 wide and 20 high.
    EXPECT_EQ(w->pnlControl->text(), QStringLiteral("(L:10,T:10),(W:50,H:20)"));
    EXPECT_TRUE(w->btnBold->isChecked());
    EXPECT_EQ(w->cbFontSize->currentText(), QStringLiteral("16"));
    EXPECT_TRUE(w->btnCopy->isEnabled());
}

TEST_F(DesignerWindow, ClipboardCopiesCutsAndPastesStreamedCopies)
{
    click(w->btnCopy);   // disabled with nothing selected
    // The disabled button swallows the click, so the command is also called directly to show that
    // an empty selection leaves the clipboard empty.
    w->CopyToClipboard();
    EXPECT_TRUE(lstClipboard().isEmpty());
    w->PasteFromClipboard(band(btDetail));
    EXPECT_TRUE(band(btDetail)->Elements().isEmpty());

    TBxrControl* a = add(btDetail, 12, 14);
    // The name marks the element, so the copies can be recognised after they have gone through the
    // clipboard.
    a->SetDisplayName(QStringLiteral("Total"));
    select(a);
    click(w->btnCopy);
    ASSERT_EQ(lstClipboard().size(), 1);
    w->PasteFromClipboard(band(btPageFooter));
    w->PasteFromClipboard(band(btPageFooter));
    ASSERT_EQ(band(btPageFooter)->Elements().size(), 2);
    for (TBxrControl* c : band(btPageFooter)->Elements()) {
        EXPECT_EQ(c->DisplayName(), QStringLiteral("Total"));
        EXPECT_EQ(c->Report(), report);
    }
    // the first where the original was, the second a grid step apart from it, and selected alone
    const QList<TBxrControl*>& pasted = band(btPageFooter)->Elements();
    EXPECT_EQ(QPoint(pasted[0]->Left(), pasted[0]->Top()), QPoint(12, 14));
    // The step is the default grid size of 8 in both directions: 12 + 8 = 20 and 14 + 8 = 22.
    EXPECT_EQ(QPoint(pasted[1]->Left(), pasted[1]->Top()), QPoint(20, 22));
    EXPECT_FALSE(pasted[0]->Selected());
    EXPECT_TRUE(pasted[1]->Selected());
    EXPECT_EQ(w->SelectedControls(), QList<TBxrControl*>{pasted[1]});
    // cut frees the element; the clipboard still pastes it
    select(band(btDetail)->Elements()[0]);
    click(w->btnCut);
    EXPECT_TRUE(band(btDetail)->Elements().isEmpty());
    click(view(btDetail), QPoint(5, 50));   // select the band: the tool bar pastes there
    click(w->btnPaste);
    ASSERT_EQ(band(btDetail)->Elements().size(), 1);
    EXPECT_EQ(band(btDetail)->Elements()[0]->DisplayName(), QStringLiteral("Total"));
}

TEST_F(DesignerWindow, UndoAndRedoEveryKindOfEdit)
{
    TBxrControl* a = add(btDetail, 10, 10);
    // Announces the element added directly to the report. Clearing the stack then makes this state
    // the floor that the undo loop at the end comes back to.
    w->Changed();
    w->UndoStack()->clear();
    const QByteArray start = ReportBytes(report);
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    // The order matters: redo leaves an edit in place for the next one, so the edits that need an
    // element in the detail come before the delete. Bands and elements are looked up when an edit
    // runs, so no pointer has to survive the undo and redo before it.
    const QList<Edit> edits = {
        {"move",
         [&] {
             TBxrControl* c = band(btDetail)->Elements()[0];
             select(c);
             // The grab point lies inside the element, which starts at (10, 10), and the drag
             // moves it by (+40, +20).
             drag(view(btDetail), QPoint(20, 15), QPoint(60, 35));
         }},
        {"resize key",
         [&] {
             select(band(btDetail)->Elements()[0]);
             QTest::keyClick(view(btDetail), Qt::Key_Right);
         }},
        {"property",
         [&] {
             select(band(btDetail)->Elements()[0]);
             click(w->btnItalic);
         }},
        {"alignment",
         [&] {
             select(band(btDetail)->Elements()[0]);
             // Has to change the report even with a single element selected, or the ASSERT_NE in
             // the loop fails.
             click(w->AlignButtons[2]);
         }},
        {"paste",
         [&] {
             select(band(btDetail)->Elements()[0]);
             // Copying alone leaves the report as it is; the paste on the next line is the edit to
             // be undone.
             w->CopyToClipboard();
             w->PasteFromClipboard(band(btPageHeader));
         }},
        {"delete",
         [&] {
             select(band(btDetail)->Elements()[0]);
             QTest::keyClick(view(btDetail), Qt::Key_Delete);
         }},
        {"band height", [&] { drag(w->SectionOf(band(btDetail))->Splitter(), QPoint(5, 1), QPoint(5, 41)); }},
        {"report settings",
         [&] {
             report->AddBand(btReportTitle, true);
             w->ReCreateBands();
             // The band was added behind the window's back, so without this call there would be no
             // undo step for it.
             w->ReportChanged();
         }},
        {"placing",
         [&] {
             // The first click picks the tool and the second places the element, yet together they
             // must be one undo step.
             click(w->PaletteButtons[4]);
             click(view(btDetail), QPoint(100, 30));
         }},
    };
    for (const Edit& e : edits) {
        const QByteArray before = ReportBytes(report);
        e.run();
        const QByteArray after = ReportBytes(report);
        // An edit that changed nothing would let the undo and redo checks pass without proving
        // anything.
        ASSERT_NE(after, before) << e.name;
        EXPECT_TRUE(w->Modified()) << e.name;
        EXPECT_TRUE(w->btnUndo->isEnabled()) << e.name;
        click(w->btnUndo);
        EXPECT_EQ(ReportBytes(report), before) << e.name;
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ReportBytes(report), after) << e.name;
    }
    // All nine edits are in place again after their redo, so this walks back through the whole
    // stack to the starting state.
    while (w->UndoStack()->canUndo()) {
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(ReportBytes(report), start);
    // Reaching the start by undo counts as unmodified, although edits were made on the way.
    EXPECT_FALSE(w->Modified());
    (void)a;
}

TEST_F(DesignerWindow, SaveKeepsTheFileNameAndTheCaptionShowsTheModifiedMark)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mine.bxr"));
    EXPECT_FALSE(w->isWindowModified());
    add(btDetail, 10, 10);
    w->ReportChanged();
    EXPECT_TRUE(w->isWindowModified());
    // Qt keeps the [*] placeholder in the title text and replaces it only on screen, so it is
    // compared literally, whether or not the report is modified.
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Untitled[*]")));
    nextFileName = file;
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("mine.bxr[*]")));
    // Ctrl+S saves there again without asking for a name
    nextFileName = dir.filePath(QStringLiteral("other.bxr"));
    select(band(btDetail)->Elements()[0]);
    // Makes the element one pixel taller, 20 to 21, which is the height looked for in the saved
    // file at the end.
    QTest::keyClick(view(btDetail), Qt::Key_Down);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    // This name was on offer, so the file would exist if saving had asked again.
    EXPECT_FALSE(QFileInfo::exists(nextFileName));
    EXPECT_EQ(w->FileName(), file);
    // an undo after saving is a change again
    w->UndoStack()->undo();
    EXPECT_TRUE(w->Modified());
    ASSERT_TRUE(QFileInfo::exists(file));
    // The undo changed only the report in the window; the file must still hold the height of 21
    // from the last save.
    TBxReport loaded;
    loaded.LoadReport(file);
    EXPECT_EQ(loaded.GetBand(loaded.GetIndexBand(btDetail))->Elements()[0]->Height(), 21);
}

TEST_F(DesignerWindow, SaveAsTheTextFormWritesTextThatOpensAgain)
{
    QTemporaryDir dir;
    add(btDetail, 10, 10);
    w->ReportChanged();
    TfrmReportDesigner::FileNameHook = nullptr;   // the real file dialog
    QStringList filters;
    // Picks the text form in the dialog's list of types and gives a name without an extension.
    const auto answer = [&](const QString& name) {
        // Fires once the dialog's own event loop is running. The name is captured by value,
        // because the caller's string may be gone by then.
        QTimer::singleShot(0, [&filters, name] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            filters = dlg->nameFilters();
            auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            // Setting the index does not emit the activated signals, so they are sent by hand for
            // the dialog to take up the new type.
            types->setCurrentIndex(1);
            types->activated(1);   // what a click on the entry sends
            types->textActivated(types->itemText(1));
            dlg->selectFile(name);
            // QFileDialog::accept is protected, so it is invoked by name.
            QMetaObject::invokeMethod(dlg, "accept");
        });
    };
    answer(dir.filePath(QStringLiteral("mine")));
    ASSERT_TRUE(w->SaveReportAs());
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[1].contains(QLatin1String("*.txt"))) << filters[1].toStdString();
    // The name was given without an extension, so the .txt comes from the chosen type.
    const QString file = dir.filePath(QStringLiteral("mine.txt"));
    EXPECT_EQ(w->FileName().toStdString(), file.toStdString());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("object "));
    // and it opens again, in the designer and from the library
    TBxReport loaded;
    loaded.LoadReport(file);
    EXPECT_EQ(loaded.GetBand(loaded.GetIndexBand(btDetail))->Elements().size(), 1);
    EXPECT_TRUE(w->OpenReportFile(file));
}

TEST_F(DesignerWindow, AReportWhoseDataDoesNotOpenSaysWhichOnceByName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stored.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A report in the text form, written by hand, whose query names a database that is not there.
    out.write("object R: TBxReport\n  object Lines: TSqlQuery\n    DatabaseName = 'missing.db'\n"
              "    SQL = 'SELECT 1'\n  end\nend\n");
    out.close();
    QString told;
    TfrmReportDesigner::MessageHook = [&](QWidget*, const QString& text) { told = text; };
    // Data that does not open is reported in a message but does not make the opening of the report
    // fail.
    EXPECT_TRUE(w->OpenReportFile(file));
    // The hook refers to the local string told, so it must not stay installed after the test.
    TfrmReportDesigner::MessageHook = nullptr;
    EXPECT_TRUE(told.contains(QLatin1String("\nLines: "))) << told.toStdString();
    // The data set's name stands in front of the error once, not a second time from within the
    // error text.
    EXPECT_FALSE(told.contains(QLatin1String("Lines: Lines:"))) << told.toStdString();
}

TEST_F(DesignerWindow, AskBeforeDiscardingOnNewOpenAndClose)
{
    QTemporaryDir dir;
    add(btDetail, 10, 10);
    w->ReportChanged();

    // With Cancel, the new, open and close commands each ask once and leave the report and the
    // window as they were.
    answer = TfrmReportDesigner::saCancel;
    click(w->btnNewReport);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(lastQuestion.contains(QStringLiteral("Untitled")));
    EXPECT_EQ(band(btDetail)->Elements().size(), 1);
    nextFileName = dir.filePath(QStringLiteral("x.bxr"));
    click(w->btnOpenReport);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(band(btDetail)->Elements().size(), 1);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(asked, 3);

    answer = TfrmReportDesigner::saSave;   // saving asks for a name, then goes on
    nextFileName = dir.filePath(QStringLiteral("kept.bxr"));
    click(w->btnNewReport);
    EXPECT_TRUE(QFileInfo::exists(nextFileName));
    EXPECT_TRUE(band(btDetail)->Elements().isEmpty());
    EXPECT_FALSE(w->Modified());

    add(btDetail, 10, 10);
    w->ReportChanged();
    answer = TfrmReportDesigner::saDiscard;
    click(w->btnOpenReport);   // opens kept.bxr, saved with its one element
    EXPECT_EQ(w->FileName(), nextFileName);
    EXPECT_EQ(band(btDetail)->Elements().size(), 1);
    add(btDetail, 10, 10);
    w->ReportChanged();
    // The steps above have raised the counter too, so only the difference is checked.
    const int before = asked;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(asked, before + 1);
}

TEST_F(DesignerWindow, AFailedOpenKeepsTheReport)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.bxr"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a report");
    f.close();
    add(btDetail, 10, 10);
    // Closes the message box that a failed open may show, which would otherwise block the test. It
    // is queued first because OpenReportFile returns only after the box is gone.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    EXPECT_FALSE(w->OpenReportFile(bad));
    // The element and the three bands are still there, so the failed load has not replaced or
    // emptied the report.
    ASSERT_EQ(band(btDetail)->Elements().size(), 1);
    EXPECT_EQ(w->Sections().size(), 3);
}

TEST_F(DesignerWindow, EmptyHooksLeaveTheirButtonsDisabled)
{
    // The hooks are shared by the whole program, so they are copied here and put back at the end
    // for the other tests.
    TBxDesignerDialogs saved = DesignerDialogs();
    DesignerDialogs() = TBxDesignerDialogs();
    // This call also decides which buttons are enabled, so it has to run again whenever the hooks
    // change.
    w->FillStringsFromRes();
    EXPECT_FALSE(w->btnWizardReport->isEnabled());
    EXPECT_FALSE(w->btnGroups->isEnabled());
    EXPECT_FALSE(w->btnBxrExplorer->isEnabled());
    EXPECT_FALSE(w->btnTypeLine->isEnabled());
    int runs = 0;
    // Plays a dialog confirmed by the user: it writes the choice through the references and
    // returns true. Style 2 arrives at the frame as psDot.
    DesignerDialogs().EditPenStyle = [&](int& width, int& style, QWidget*) {
        ++runs;
        width = 3;
        style = 2;
        return true;
    };
    w->FillStringsFromRes();
    ASSERT_TRUE(w->btnTypeLine->isEnabled());
    TBxrControl* a = add(btDetail, 10, 10);
    select(a);
    click(w->btnTypeLine);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(a->Frame()->Width(), 3);
    EXPECT_EQ(a->Frame()->Style(), psDot);
    DesignerDialogs() = saved;
}

TEST_F(DesignerWindow, DesignReportShowsTheWindowModallyThroughTheInstalledProc)
{
    ASSERT_TRUE(bool(TBxReport::DesignerWindowProc));
    TComponent o;
    auto* r = new TBxReport(&o);
    bool seen = false;
    // DesignReport blocks until the window closes, so what holds only during the design is checked
    // from inside its event loop and kept in seen.
    QTimer::singleShot(0, [&] {
        auto* win = qobject_cast<TfrmReportDesigner*>(QApplication::activeModalWidget());
        seen = win && win->Report() == r && r->State() == rsDesign && win->Sections().size() == 3;
        if (win) {
            win->close();
        }
    });
    r->DesignReport();
    EXPECT_TRUE(seen);
    EXPECT_EQ(r->State(), rsNone);
}

TEST_F(DesignerWindow, TextsFollowTheReportLanguage)
{
    // Detection is switched off so that the language set by number is the one that counts.
    report->Language()->SetAutoDetect(false);
    report->Language()->SetLanguageID(TBxrLangID(3));   // German
    w->FillStringsFromRes();
    EXPECT_EQ(w->btnCut->toolTip(), QStringLiteral("Ausschneiden"));
    EXPECT_EQ(w->AlignButtons[0]->toolTip(), QStringLiteral("Linke Kanten ausrichten"));
}

TEST_F(DesignerWindow, OptionsChosenInTheDialogSurviveANewDesignerWindow)
{
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmLayout*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        // Clicks near the left end at half height, where the box itself is. The centre of a wide
        // check box can lie beyond its text, where a click has no effect.
        QTest::mouseClick(dlg->cbSnapToGrid, Qt::LeftButton, {}, QPoint(5, dlg->cbSnapToGrid->height() / 2));
        dlg->edGridSizeX->selectAll();
        QTest::keyClicks(dlg->edGridSizeX, QStringLiteral("10"));
        QTest::mouseClick(dlg->rbPixels, Qt::LeftButton, {}, QPoint(5, dlg->rbPixels->height() / 2));
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    click(w->btnLayout);
    EXPECT_TRUE(DesignerOptions().SnapToGrid);
    EXPECT_EQ(w->Measure(), bxmPixels);
    EXPECT_EQ(w->Sections()[0]->Ruler()->Measure(), bxmPixels);
    w.reset();   // the window saves the options when it goes
    // Wipes the values in memory, so the ones found after the next window is created must have
    // come from storage.
    DesignerOptions() = TBxDesignerOptions();
    TfrmReportDesigner again;
    EXPECT_TRUE(DesignerOptions().SnapToGrid);
    EXPECT_EQ(DesignerOptions().GridSizeX, 10);
    // The height of the grid was not touched in the dialog and still has its default.
    EXPECT_EQ(DesignerOptions().GridSizeY, 8);
    EXPECT_EQ(again.Measure(), bxmCentimetre);   // the ruler unit is not kept
    // The defaults go back into memory and into storage for the tests that follow. Memory matters
    // too, because the second window saves the options when it is destroyed at the end of this
    // scope.
    DesignerOptions() = TBxDesignerOptions();
    SaveLayout(DesignerOptions(), QString());
}

TEST_F(DesignerWindow, PreviewShowsTheReportOverItsDataAndTheDesignGoesOn)
{
    auto* data = new TMemDataSet(&owner);
    data->SetName(QStringLiteral("Rows"));
    data->AddFieldDef(QStringLiteral("name"), ftString, 20);
    data->AppendRecord({Variant(QStringLiteral("Tea"))});
    data->AppendRecord({Variant(QStringLiteral("Coffee"))});
    data->Open();
    report->SetDataSet(data);
    auto* e = band(btDetail)->AddElement<TBxrExpression>();
    e->SetExpression(QStringLiteral("Rows.name"));
    e->SetDisplayName(QStringLiteral("Rows.name"));
    report->FillDSList();
    w->ReCreateBands();
    // Stays -1 if no modal window ever turned up, which cannot be mistaken for a page count.
    int pages = -1;
    QString shown;
    QTimer poll;
    int tries = 0;
    // The moment the preview opens is not known, so the timer looks every 20 ms for a modal window
    // other than the designer. It gives up after 500 empty looks, about ten seconds.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != w.get()) {
            poll.stop();
            shown = ClassicName(m->metaObject());
            // If a message box comes up instead of the preview, its text goes into the failed
            // comparison and tells why.
            if (auto* box = qobject_cast<QMessageBox*>(m)) {
                shown += QStringLiteral(": ") + box->text();
            }
            // Read while the preview is still open, before closing it ends the run.
            pages = report->GetNumPages();
            m->close();
        } else if (++tries > 500) {
            poll.stop();
        }
    });
    poll.start(20);
    click(w->btnPreview);
    EXPECT_EQ(shown, QStringLiteral("TfrmBxPreview")) << shown.toStdString();
    EXPECT_EQ(pages, 1);
    // After the preview the report must be back in its design state, and the run must not count as
    // an edit.
    EXPECT_EQ(report->State(), rsDesign);
    EXPECT_EQ(w->Sections().size(), 3);
    EXPECT_FALSE(w->Modified());
}

// Each preview asks for the parameters again: the values typed for one run are not the
// design's (the second preview showed the first one's values and asked nothing).
TEST_F(DesignerWindow, EveryPreviewAsksForTheReportParametersAgain)
{
    auto* data = new TMemDataSet(&owner);
    data->SetName(QStringLiteral("Rows"));
    data->AddFieldDef(QStringLiteral("name"), ftString, 20);
    data->AppendRecord({Variant(QStringLiteral("Tea"))});
    data->Open();
    report->SetDataSet(data);
    auto* country = new TBxrParameter(report);
    country->SetName(QStringLiteral("Country"));
    country->SetDefaultValue(QStringLiteral("France"));
    report->FillDSList();
    w->ReCreateBands();
    QStringList shown;   // what each run showed: the dialog's start value, the value previewed
    QString typed;
    QTimer poll;
    int tries = 0;
    // One handler serves both windows of a run: it confirms the parameter dialog with the typed
    // value, then notes the parameter's value while the preview is open and closes it. The timer
    // keeps running for the second round.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<TfrmBxrParameters*>(m)) {
            auto* edit = qobject_cast<QLineEdit*>(dialog->Editors().value(0));
            if (!edit) return dialog->reject();
            shown << QStringLiteral("asked ") + edit->text();
            edit->setText(typed);
            dialog->accept();
        } else if (m && m != w.get()) {
            shown << QStringLiteral("preview ") + country->Value().toString();
            m->close();
        } else if (++tries > 500) {
            poll.stop();
        }
    });
    poll.start(20);
    // Two rounds with different values: the second dialog must start from the default France
    // again, not from the Spain typed in the first.
    for (const char* value : {"Spain", "Norway"}) {
        typed = QLatin1String(value);
        tries = 0;
        click(w->btnPreview);
    }
    poll.stop();
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), "asked France|preview Spain|asked France|preview Norway");
    // The typed value is dropped after the run, so the parameter is back to its default and the
    // design is unmodified.
    EXPECT_FALSE(country->IsGiven());
    EXPECT_FALSE(w->Modified());
}

// An undo after a Save As into another folder gives back a sub-report that still finds its
// report file: the name recorded before was relative to the folder of then.
TEST_F(DesignerWindow, UndoAfterSaveAsElsewhereKeepsTheSubReportsFile)
{
    QTemporaryDir dir;
    auto* sub = band(btDetail)->AddElement<TBxrSubReport>();
    sub->SetFileName(QStringLiteral("inner/orders.txt"));
    w->ReCreateBands();
    nextFileName = dir.filePath(QStringLiteral("outer.bxr"));
    ASSERT_TRUE(w->SaveReportAs());
    sub->SetLeft(sub->Left() + 30);
    w->Changed();
    // The target folder has to exist before the report can be saved into it.
    QDir().mkpath(dir.filePath(QStringLiteral("deeper")));
    nextFileName = dir.filePath(QStringLiteral("deeper/moved.bxr"));
    ASSERT_TRUE(w->SaveReportAs());
    ASSERT_EQ(sub->FileName(), QStringLiteral("../inner/orders.txt"));
    w->UndoStack()->undo();
    // The undo may have replaced the element, so it is looked up again instead of using sub. Had
    // the recorded name come back unchanged, it would point to deeper/inner/orders.txt.
    auto* back = qobject_cast<TBxrSubReport*>(band(btDetail)->Elements().value(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FileName(), QStringLiteral("../inner/orders.txt"));
}

TEST_F(DesignerWindow, GlyphsAreDrawnAtTheDevicePixelRatio)
{
    for (const char* name : {"save", "alignHSpace", "TBxrLabel", "TBxBarCode"}) {
        ASSERT_TRUE(HasBxGlyph(QLatin1String(name))) << name;
        // A size of 24 at a ratio of 2.0 must give 48 real pixels a side, not a 24 pixel image
        // scaled up.
        const QPixmap pm = BxGlyph(QLatin1String(name)).pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(pm.size(), QSize(48, 48)) << name;
        EXPECT_EQ(pm.devicePixelRatio(), 2.0) << name;
        // drawn at full resolution: some pixel is opaque, some is clear
        const QImage img = pm.toImage();
        int opaque = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                opaque += qAlpha(img.pixel(x, y)) == 255;
            }
        }
        // Of the 2304 pixels more than 20 must be opaque but not all of them, which rules out both
        // an empty image and a filled square.
        EXPECT_GT(opaque, 20) << name;
        EXPECT_LT(opaque, 48 * 48) << name;
    }
    // every palette entry shows its own glyph, the arrow too
    for (QToolButton* b : w->PaletteButtons) {
        EXPECT_FALSE(b->icon().isNull());
    }
}

TEST_F(DesignerWindow, UndoOfTheReportSettingsPutsTheReportPropertiesBack)
{
    const QByteArray before = ReportBytes(report);
    // Fills in the modal settings dialog, changing properties of several kinds at once, so that a
    // single undo has to bring them all back.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmReportSet*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->edTitle->setText(QStringLiteral("Undone"));
        dlg->cbTwoPass->setChecked(true);
        dlg->edBarNumber->setText(QStringLiteral("2"));
        dlg->edColumnNumber->setText(QStringLiteral("2"));
        dlg->cbFrameTop->setChecked(true);
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    click(w->btnReportSet);
    ASSERT_TRUE(report->TwoPass());
    ASSERT_EQ(report->BarNumber(), 2);
    // The three default bands and the two that come with a second column.
    EXPECT_EQ(w->Sections().size(), 5);   // column header and footer added
    click(w->btnUndo);
    EXPECT_FALSE(report->TwoPass());
    EXPECT_EQ(report->BarNumber(), 1);
    EXPECT_EQ(report->ColumnNumber(), 1);
    EXPECT_TRUE(report->BxProperty()->Title().isEmpty());
    EXPECT_FALSE(report->Frame()->TopSide());
    EXPECT_EQ(w->Sections().size(), 3);
    // The byte comparison also covers properties that are not checked one by one above.
    EXPECT_EQ(ReportBytes(report), before);
}

// The designer's workspace: the property grid docked beside the page (typed editors, several
// elements at once, the filter, undo), the menu bar with every command and its shortcut, the
// files opened last, and the panels' places kept for the next window.
#include "DesignerFixture.h"

#include "designer/DesignerHooks.h"
#include "designer/PropertyGrid.h"
#include "platform/data/MemDataSet.h"
#include "report/Chart.h"
#include "report/Registry.h"
#include "print/PrintComponent.h"
#include "print/PrinterSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

using namespace Bxr;

namespace {

// Adds two helpers to the inherited designer window fixture. The tests share the window w, the
// report and the undo stack, and mostly go one way: select something, take an editor from the grid
// by its property path, operate it as a user would, then check the report and the undo index.
class Workspace : public DesignerWindow {
protected:
    // Reads the grid from the window at the time of the call, so it must not be used once w has
    // been reset.
    TBxPropertyGrid* grid() const { return w->PropertyGrid; }
    static void typeInto(QLineEdit* e, const QString& text)
    {
        // The callers pass the result of a qobject_cast, which is null when the path has no editor
        // or one of another type. The assertion then fails the test but leaves just this helper;
        // the calling test runs on.
        ASSERT_TRUE(e);
        e->setFocus();
        // Selecting the old text first makes the typed keys replace it instead of adding to it;
        // Return then confirms the value.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

// Two elements share Top = 2 but differ in Left (10 and 100), so one selection covers both a
// common value and a mixed one. Five edits of different kinds follow, and the undo stack is then
// walked back through them.
TEST_F(Workspace, TheGridShowsTheSelectionAndEditsEveryElementAtOnceOnTheUndoStack)
{
    EXPECT_TRUE(w->dkProperties->isVisible());
    TBxrControl* a = add(btDetail, 10, 2, 50, 20);
    TBxrControl* b = add(btDetail, 100, 2, 60, 20);
    w->Changed();
    // Taken after Changed(), so the two added elements lie below this index and the later
    // difference counts the grid's edits alone.
    const int added = w->UndoStack()->index();
    select(a);
    EXPECT_TRUE(grid()->Paths().contains(QStringLiteral("Font.Name")));
    EXPECT_TRUE(grid()->Paths().contains(QStringLiteral("Frame.Color")));
    EXPECT_EQ(grid()->ValueText(QStringLiteral("Left")), QStringLiteral("10"));
    selectAlso(b);
    ASSERT_EQ(grid()->Subjects().size(), 2);
    EXPECT_EQ(grid()->ValueText(QStringLiteral("Left")), QString());   // they differ
    EXPECT_EQ(grid()->ValueText(QStringLiteral("Top")), QStringLiteral("2"));

    // typed editors: a number, a yes/no, an enumeration, a text
    auto* top = qobject_cast<QSpinBox*>(grid()->Editor(QStringLiteral("Top")));
    ASSERT_TRUE(top);
    // A programmatic setValue still emits valueChanged, so a spin box needs neither focus nor a
    // Return here.
    top->setValue(7);
    EXPECT_EQ(a->Top(), 7);
    EXPECT_EQ(b->Top(), 7);
    auto* transparent = qobject_cast<QCheckBox*>(grid()->Editor(QStringLiteral("Transparent")));
    ASSERT_TRUE(transparent);
    transparent->click();
    EXPECT_EQ(a->Transparent(), b->Transparent());
    // The value after the toggle is kept, not the one before, so after the full undo the element
    // has to differ from it.
    const bool nowTransparent = a->Transparent();
    auto* alignment = qobject_cast<QComboBox*>(grid()->Editor(QStringLiteral("Alignment")));
    ASSERT_TRUE(alignment);
    alignment->setCurrentIndex(alignment->findText(QStringLiteral("taRightJustify")));
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to have the choice taken as an edit.
    emit alignment->activated(alignment->currentIndex());
    EXPECT_EQ(a->Alignment(), taRightJustify);
    EXPECT_EQ(b->Alignment(), taRightJustify);
    typeInto(qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("Font.Name"))), QStringLiteral("Courier"));
    EXPECT_EQ(a->Font()->Name(), QStringLiteral("Courier"));
    EXPECT_EQ(b->Font()->Name(), QStringLiteral("Courier"));
    ASSERT_TRUE(grid()->SetValue(QStringLiteral("BackColor"), 0x0000FF));
    // The number holds red in its lowest byte while the text starts with red: 0x0000FF has FF at
    // the bottom and 00 for green and blue, which reads #FF0000.
    EXPECT_EQ(grid()->ValueText(QStringLiteral("BackColor")), QStringLiteral("#FF0000"));
    // the status bar follows
    EXPECT_TRUE(w->pnlControl->text().contains(QStringLiteral("T:7")));

    // each edit one step back on the window's undo stack, the grid reading the report back
    EXPECT_EQ(w->UndoStack()->index() - added, 5);
    // The five steps are Top, Transparent, Alignment, Font.Name and BackColor, and they come off
    // in reverse. Two undos therefore leave the alignment in place.
    w->UndoStack()->undo();   // the colour
    w->UndoStack()->undo();   // the font
    // The element is looked up in its band again, so the checks do not depend on the earlier
    // pointer still being the report's element after an undo.
    TBxrControl* a2 = band(btDetail)->Elements()[0];
    EXPECT_NE(a2->Font()->Name(), QStringLiteral("Courier"));
    EXPECT_EQ(a2->Alignment(), taRightJustify);
    EXPECT_EQ(grid()->Subjects().size(), 2);
    EXPECT_EQ(grid()->ValueText(QStringLiteral("Alignment")), QStringLiteral("taRightJustify"));
    while (w->UndoStack()->index() > added) w->UndoStack()->undo();
    // Back at the index taken before the edits, Top is 2 again and the toggle is reversed.
    EXPECT_EQ(band(btDetail)->Elements()[0]->Top(), 2);
    EXPECT_NE(band(btDetail)->Elements()[0]->Transparent(), nowTransparent);
}

TEST_F(Workspace, TheFilterKeepsMatchingRowsAndABandShowsWhenNoElementIsSelected)
{
    TBxrBand* detail = band(btDetail);
    report->SelectElements(1);
    // The band is selected on the report object itself, not by a click, so WMChangeSelected has to
    // follow before the grid is asked about its rows.
    detail->SetSelected(true);
    w->WMChangeSelected();
    EXPECT_TRUE(grid()->Paths().contains(QStringLiteral("NewPage")));
    EXPECT_FALSE(grid()->Paths().contains(QStringLiteral("IsGroup")));   // read only
    grid()->SetFilter(QStringLiteral("page"));
    int shown = 0;
    // The filter hides rows and leaves them in the tree, so the item count alone would not show
    // its effect; the loop counts the top-level items that are not hidden.
    for (int i = 0; i < grid()->tvProperties->topLevelItemCount(); ++i)
        if (!grid()->tvProperties->topLevelItem(i)->isHidden()) ++shown;
    EXPECT_EQ(shown, 1);
    grid()->SetFilter(QString());
    auto* newPage = qobject_cast<QCheckBox*>(grid()->Editor(QStringLiteral("NewPage")));
    ASSERT_TRUE(newPage);
    newPage->click();
    EXPECT_TRUE(band(btDetail)->NewPage());
    EXPECT_TRUE(w->Modified());
}

TEST_F(Workspace, AnExpressionHasItsBuilderBehindTheDots)
{
    // The hooks are shared by the whole test program. The present one is kept and put back at the
    // end, so that later tests do not get the stub.
    auto saved = DesignerDialogs().EditExpression;
    // Stands in for the dialog, which would wait for a user. It writes its answer through the
    // reference and returns true for an accepted dialog.
    DesignerDialogs().EditExpression = [](QString& text, TBxReport*, QWidget*) {
        text = QStringLiteral("Orders.Amount * 2");
        return true;
    };
    // The element goes straight into the band, past the window, so ReCreateBands has to run before
    // it can be selected and edited there.
    auto* e = band(btDetail)->AddElement<TBxrExpression>();
    e->SetBounds(10, 2, 80, 20);
    w->ReCreateBands();
    w->WMChangeSelected();   // the grid takes the new hook with its next rows
    select(e);
    // The button is found by its object name, which carries the property's name between "ed" and
    // "Builder".
    auto* dots = grid()->findChild<QToolButton*>(QStringLiteral("edDisplayNameBuilder"));
    ASSERT_TRUE(dots);
    dots->click();
    EXPECT_EQ(band(btDetail)->Elements().last()->DisplayName(), QStringLiteral("Orders.Amount * 2"));
    DesignerDialogs().EditExpression = saved;
}

TEST_F(Workspace, TheMenuBarHoldsEveryCommandWithItsShortcut)
{
    QStringList titles;
    for (QAction* a : w->mbMain->actions()) titles << a->text();
    // The lists are compared whole, so a missing, extra or moved menu fails. The ampersand marks
    // the access key and is part of the text.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Insert", "&Report", "&Help"}));
    // The keys are Qt's standard keys, not fixed letters, so the expected shortcut is the one of
    // the platform the test runs on.
    const struct {
        const char* name;
        QKeySequence keys;
    } shortcuts[] = {{"miFileNew", QKeySequence::New},   {"miFileOpen", QKeySequence::Open},
                     {"miFileSave", QKeySequence::Save}, {"miEditUndo", QKeySequence::Undo},
                     {"miEditCopy", QKeySequence::Copy}, {"miEditPaste", QKeySequence::Paste}};
    for (const auto& s : shortcuts) {
        QAction* a = w->MenuAction(QLatin1String(s.name));
        // The name is added to the message because the loop would otherwise not tell which command
        // failed.
        ASSERT_TRUE(a) << s.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(s.keys)) << s.name;
        EXPECT_FALSE(a->text().isEmpty()) << s.name;
    }
    // a shortcut reaches its command through the menu bar
    TBxrControl* c = add(btDetail, 10, 2);
    select(c);
    // The keys go to the window, not to a menu entry, so this covers the way from a key press to
    // the copy command. One selected element gives one clipboard entry.
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(lstClipboard().size(), 1);
    // Insert chooses the palette tool of the element
    QAction* label = w->MenuAction(QStringLiteral("miInsertTBxrLabel"));
    ASSERT_TRUE(label);
    label->trigger();
    EXPECT_GT(DesignerOptions().ActiveTool, 0);
    w->WMInsertedControl();
}

TEST_F(Workspace, RecentFilesListTheNewestFirstAndTheDocksKeepTheirPlace)
{
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("one.bxr")), two = dir.filePath(QStringLiteral("two.bxr"));
    ASSERT_TRUE(w->SaveReportTo(one));
    ASSERT_TRUE(w->SaveReportTo(two));
    // Saving the first file again must move its entry up instead of adding a second one: one, two,
    // one gives the list one, two.
    ASSERT_TRUE(w->SaveReportTo(one));
    // Just the first two entries are compared, so the list may hold older ones behind them.
    EXPECT_EQ(w->RecentFiles().mid(0, 2), (QStringList{one, two}));
    auto* recent = w->mbMain->findChild<QMenu*>(QStringLiteral("mnRecent"));
    ASSERT_TRUE(recent);
    // The menu is never opened here, so the signal that it is about to show is sent by hand to
    // have its entries brought up to date before they are read.
    emit recent->aboutToShow();
    ASSERT_GE(recent->actions().size(), 2);
    // The path is checked in the tool tip, so the entry's visible text is free to be something
    // else. Index 1 is the second newest file.
    EXPECT_EQ(recent->actions()[1]->toolTip(), two);

    // Adding a dock that the main window already holds moves it to the given area.
    w->mwWorkspace->addDockWidget(Qt::LeftDockWidgetArea, w->dkProperties);
    ASSERT_EQ(w->mwWorkspace->dockWidgetArea(w->dkProperties), Qt::LeftDockWidgetArea);
    // From here on w is null, so the rest works on the second window alone, and grid() is out of
    // reach.
    w.reset();   // saves the workspace
    TfrmReportDesigner again;
    again.SetReport(report);
    EXPECT_EQ(again.mwWorkspace->dockWidgetArea(again.dkProperties), Qt::LeftDockWidgetArea);
    // The report belongs to the fixture's side of the test, so it is taken out of the second
    // window before that window is destroyed at the end of the scope.
    again.SetReport(nullptr);
}

// With nothing selected the grid shows the report itself: its title, two passes, margins.
TEST_F(Workspace, WithNothingSelectedTheGridEditsTheReport)
{
    // After these two calls no element or band is left selected, which the check of Subjects()
    // below confirms by finding the report alone.
    report->SelectElements(1);
    report->SelectElements(4);
    w->WMChangeSelected();
    ASSERT_EQ(grid()->Subjects(), QList<QObject*>{report});
    const QStringList paths = grid()->Paths();
    // A dotted path leads into an object held by the report: PrinterSetting.Margins.Left is
    // reached through two of them.
    for (const char* path : {"TwoPass", "BxProperty.Title", "PrinterSetting.Margins.Left"})
        EXPECT_TRUE(paths.contains(QLatin1String(path))) << path;
    EXPECT_FALSE(paths.contains(QStringLiteral("DataSet.Active")));   // a component it refers to
    typeInto(qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("BxProperty.Title"))), QStringLiteral("Invoices"));
    EXPECT_EQ(report->BxProperty()->Title(), QStringLiteral("Invoices"));
    auto* twoPass = qobject_cast<QCheckBox*>(grid()->Editor(QStringLiteral("TwoPass")));
    ASSERT_TRUE(twoPass);
    const bool before = report->TwoPass();
    twoPass->click();
    EXPECT_NE(report->TwoPass(), before);
    auto* left = qobject_cast<QSpinBox*>(grid()->Editor(QStringLiteral("PrinterSetting.Margins.Left")));
    ASSERT_TRUE(left);
    left->setValue(150);
    EXPECT_EQ(report->PrinterSetting()->Margins()->Left(), 150);
    // The edits were title, TwoPass and left margin. Two undos take back the margin and TwoPass,
    // so the title must still be there; the third one clears it.
    w->UndoStack()->undo();
    w->UndoStack()->undo();
    EXPECT_EQ(report->TwoPass(), before);
    EXPECT_EQ(report->BxProperty()->Title(), QStringLiteral("Invoices"));
    w->UndoStack()->undo();
    EXPECT_TRUE(report->BxProperty()->Title().isEmpty());
    // a text longer than its box shows its start, not its end
    report->BxProperty()->SetSubject(QStringLiteral("Order lines grouped by order, with their totals and the customer"));
    // The subject was set on the report directly, which the grid is not told about here, so it has
    // to read the values again.
    grid()->RefreshValues();
    auto* subject = qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("BxProperty.Subject")));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->cursorPosition(), 0);
}

// A value typed into the grid and not yet confirmed is in what Save writes (the toolbar's
// button takes no focus from the editor), and in what closing asks about.
TEST_F(Workspace, SaveWritesTheValueStillBeingTyped)
{
    report->SelectElements(1);
    report->SelectElements(4);
    w->WMChangeSelected();
    auto* title = qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("BxProperty.Title")));
    ASSERT_TRUE(title);
    title->setFocus();
    // Without Return the text is in the editor but not yet confirmed, which is the state this test
    // needs.
    QTest::keyClicks(title, QStringLiteral("Rechnungen"));   // no Return
    QTemporaryDir dir;
    // The report has no file yet, so saving has to ask for a name; the fixture answers with this
    // one.
    nextFileName = dir.filePath(QStringLiteral("typed.bxr"));
    QAction* save = nullptr;
    // The action is found by its shortcut. Both forms are compared because the platform may not
    // define a standard key for Save, or may define another one than Ctrl+S.
    for (QAction* a : w->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence::Save || a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_S)) save = a;
    ASSERT_TRUE(save);
    // trigger() runs the command without moving the focus, so the title editor gets no focus
    // change that could confirm its text. Saving has to fetch it.
    save->trigger();
    TBxReport loaded;
    // A fresh report is read from the file, so the check is on what was written and not on what
    // the designer holds in memory.
    loaded.LoadReport(nextFileName);
    EXPECT_EQ(loaded.BxProperty()->Title(), QStringLiteral("Rechnungen"));
    // The pending text must become an edit before the save marks the report as unchanged; in the
    // other order the window would count as modified here.
    EXPECT_FALSE(w->Modified());

    title->setFocus();
    // Nothing is selected first, so the keys continue the title that is there instead of replacing
    // it.
    QTest::keyClicks(title, QStringLiteral(" 2027"));
    answer = TfrmReportDesigner::saCancel;
    EXPECT_FALSE(w->ConfirmDiscard());   // asked: the typed text is an edit
    EXPECT_EQ(asked, 1);
    // Cancelling keeps the window open, and the typed text has already gone into the report by
    // then.
    EXPECT_EQ(report->BxProperty()->Title(), QStringLiteral("Rechnungen 2027"));
}

// The band menu adds bands in context: a title once, a group as its header and footer around the
// details; each one step of undo.
TEST_F(Workspace, TheBandMenuAddsBandsWhereTheyBelong)
{
    const int bands = report->BandCount();
    // Opens the context menu over the detail band, triggers the entry for one band type and
    // returns whether it was enabled. A disabled entry is a valid outcome, so it is reported to
    // the caller and not treated as a failure.
    auto addFromMenu = [&](TBandType type) {
        QTest::mouseClick(view(btDetail), Qt::RightButton, {}, QPoint(300, 10));
        QAction* add = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miAddBand"));
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a lambda
        // that returns bool.
        EXPECT_TRUE(add && add->isVisible());
        // The entry's object name ends in the number of the band type, so the lookup does not
        // depend on its caption.
        QAction* item = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miAddBand%1").arg(int(type)));
        EXPECT_TRUE(item);
        const bool enabled = item && item->isEnabled();
        if (enabled) item->trigger();
        // Triggering an action from code does not close the menu, so it is hidden before the next
        // right click.
        w->pmBxrControl->hide();
        return enabled;
    };
    ASSERT_TRUE(addFromMenu(btReportTitle));
    EXPECT_EQ(report->BandCount(), bands + 1);
    EXPECT_EQ(report->GetBand(0)->BandType(), btReportTitle);
    EXPECT_FALSE(addFromMenu(btReportTitle));   // once
    ASSERT_TRUE(addFromMenu(btGroupHeader));
    // One title plus a header and a footer make three more than at the start.
    EXPECT_EQ(report->BandCount(), bands + 3);
    TBxrBand* header = band(btGroupHeader);
    ASSERT_TRUE(header);
    // The footer is reached through the header's link and not by its type, so this also checks
    // that the two are tied together.
    TBxrBand* footer = report->GetBand(header->LinkedBand());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->BandType(), btGroupFooter);
    EXPECT_LT(report->Bands().indexOf(header), report->GetIndexBand(btDetail));
    EXPECT_GT(report->Bands().indexOf(footer), report->GetIndexBand(btDetail));
    w->UndoStack()->undo();
    // A single undo takes away header and footer together and leaves the title, hence one more
    // than at the start and not two.
    EXPECT_EQ(report->BandCount(), bands + 1);
    // the line before the sub-detail bands is a plain line, no heading
    for (QAction* a : w->pmBxrControl->findChild<QMenu*>(QStringLiteral("mnAddBand"))->actions())
        if (a->isSeparator()) EXPECT_TRUE(a->text().isEmpty()) << a->text().toStdString();
}

// The band menu adds a sub-detail band for a data set the report has and no band prints yet,
// then its header before it and its footer after it; the grid sets its link.
TEST_F(Workspace, TheBandMenuAddsASubDetailWithItsHeaderAndFooterAndTheGridLinksIt)
{
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("id"), ftInteger);
    orders->Open();
    auto* lines = new TMemDataSet(&owner);
    lines->SetName(QStringLiteral("Lines"));
    lines->AddFieldDef(QStringLiteral("order_id"), ftInteger);
    lines->Open();
    // Orders becomes the report's own data set, so Lines is the one left for a sub-detail band.
    // The menu must pick it without being told, as the check of DataSetName shows.
    report->SetDataSet(orders);
    // The view is a parameter here because the header and footer are asked for from the sub-detail
    // band's own menu.
    auto addFromMenu = [&](QWidget* on, TBandType type) {
        QTest::mouseClick(on, Qt::RightButton, {}, QPoint(300, 10));
        QAction* item = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miAddBand%1").arg(int(type)));
        const bool enabled = item && item->isEnabled();
        if (enabled) item->trigger();
        w->pmBxrControl->hide();
        return enabled;
    };
    const int steps = w->UndoStack()->index();
    EXPECT_FALSE(addFromMenu(view(btDetail), btSubDetailHeader)) << "no sub-detail band to head yet";
    ASSERT_TRUE(addFromMenu(view(btDetail), btSubDetail));
    TBxrBand* sub = band(btSubDetail);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->DataSetName(), QStringLiteral("Lines"));
    // The footer is added before the header on purpose of order: each must find its place beside
    // the band whichever comes first.
    ASSERT_TRUE(addFromMenu(view(sub), btSubDetailFooter));
    ASSERT_TRUE(addFromMenu(view(sub), btSubDetailHeader));
    EXPECT_FALSE(addFromMenu(view(sub), btSubDetailHeader)) << "one header for a data set";
    const QList<TBxrBand*>& bands = report->Bands();
    const int at = int(bands.indexOf(sub));
    // Keeps at - 2 inside the list. The expected run is detail, header, sub-detail, footer at the
    // indexes at - 2 to at + 1.
    ASSERT_GT(at, 1);
    EXPECT_EQ(bands[at - 1]->BandType(), btSubDetailHeader);
    EXPECT_EQ(bands[at - 2]->BandType(), btDetail);
    EXPECT_EQ(bands[at + 1]->BandType(), btSubDetailFooter);
    EXPECT_EQ(bands[at + 1]->DataSetName(), QStringLiteral("Lines"));

    report->SelectElements(1);
    sub->SetSelected(true);
    w->WMChangeSelected();
    ASSERT_EQ(grid()->Subjects(), QList<QObject*>{sub});
    ASSERT_TRUE(grid()->Paths().contains(QStringLiteral("MasterLink")));
    typeInto(qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("MasterLink"))),
             QStringLiteral("order_id = Orders.id"));
    EXPECT_EQ(sub->MasterLink(), QStringLiteral("order_id = Orders.id"));
    EXPECT_TRUE(w->SectionOf(sub) != nullptr);
    // Each addition and the edit are one undo step each.
    w->UndoStack()->undo();
    // The last step is the link alone, so the band itself is still there after one undo.
    EXPECT_TRUE(band(btSubDetail)->MasterLink().isEmpty());
    while (w->UndoStack()->index() > steps) w->UndoStack()->undo();
    // An index of -1 means that no band of this type is left.
    EXPECT_EQ(report->GetIndexBand(btSubDetail), -1);
}

// A group made from the band menu: its header and its footer, linked.
std::pair<TBxrBand*, TBxrBand*> addGroup(TfrmReportDesigner* w, TBxReport* report, QWidget* detailView)
{
    QTest::mouseClick(detailView, Qt::RightButton, {}, QPoint(300, 10));
    QAction* item = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miAddBand%1").arg(int(btGroupHeader)));
    // The empty braces give a pair of two null pointers, which callers must test before using
    // either band.
    if (!item || !item->isEnabled()) return {};
    item->trigger();
    w->pmBxrControl->hide();
    TBxrBand* header = nullptr;
    // The loop does not stop at the first match, so with several groups the last header in the
    // list is returned.
    for (TBxrBand* b : report->Bands())
        if (b->BandType() == btGroupHeader) header = b;
    if (!header) return {};
    return {header, report->GetBand(header->LinkedBand())};
}

// A group's expression typed into the grid for its header is its footer's too (the footer would
// otherwise print after every record), as the groups dialog keeps them; one undo takes back both.
TEST_F(Workspace, AGroupHeadersExpressionInTheGridIsItsFootersTooInOneUndoStep)
{
    auto [header, footer] = addGroup(w.get(), report, view(btDetail));
    ASSERT_TRUE(header && footer);
    ASSERT_EQ(footer->BandType(), btGroupFooter);
    const int before = w->UndoStack()->index();
    report->SelectElements(1);
    header->SetSelected(true);
    w->WMChangeSelected();
    ASSERT_EQ(grid()->Subjects(), QList<QObject*>{header});
    typeInto(qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("Expression"))), QStringLiteral("Orders.Customer"));
    EXPECT_EQ(header->Expression(), QStringLiteral("Orders.Customer"));
    EXPECT_EQ(footer->Expression(), QStringLiteral("Orders.Customer"));
    // Two bands changed but the index grew by one, so the pair is a single step for the user.
    EXPECT_EQ(w->UndoStack()->index(), before + 1);
    w->UndoStack()->undo();
    EXPECT_EQ(header->Expression(), QString());
    EXPECT_EQ(footer->Expression(), QString());
    w->UndoStack()->redo();
    EXPECT_EQ(header->Expression(), QStringLiteral("Orders.Customer"));
    EXPECT_EQ(footer->Expression(), QStringLiteral("Orders.Customer"));

    // and the other way round: the footer's expression is its header's
    report->SelectElements(1);
    // Both bands would otherwise be candidates for the grid; it has to hold the footer alone for
    // this direction.
    header->SetSelected(false);
    footer->SetSelected(true);
    w->WMChangeSelected();
    ASSERT_EQ(grid()->Subjects(), QList<QObject*>{footer});
    typeInto(qobject_cast<QLineEdit*>(grid()->Editor(QStringLiteral("Expression"))), QStringLiteral("Orders.City"));
    EXPECT_EQ(header->Expression(), QStringLiteral("Orders.City"));
    w->UndoStack()->undo();
    // The undo goes back to the value before this edit, which is the redone Orders.Customer and
    // not the empty start.
    EXPECT_EQ(header->Expression(), QStringLiteral("Orders.Customer"));
    EXPECT_EQ(footer->Expression(), QStringLiteral("Orders.Customer"));
}

// A running total first given in a group footer starts over at that group unless its reset was
// chosen; elsewhere, or with a reset already chosen, the reset stays. One undo takes back both.
TEST_F(Workspace, ARunningTotalInAGroupFooterResetsAtItsGroup)
{
    auto [header, footer] = addGroup(w.get(), report, view(btDetail));
    ASSERT_TRUE(header && footer);
    // Set on the bands directly, past the grid that keeps the pair equal, so both have to be given
    // the expression. It is also the value expected in ResetGroup later.
    header->SetExpression(QStringLiteral("Orders.Id"));
    footer->SetExpression(QStringLiteral("Orders.Id"));
    // Three expressions cover the cases: one in the footer with its default reset, one in the
    // footer with a reset already chosen, and one in the detail band, outside the group.
    auto* total = footer->AddElement<TBxrExpression>();
    total->SetBounds(10, 2, 80, 20);
    total->SetExpression(QStringLiteral("Orders.Amount"));
    auto* chosen = footer->AddElement<TBxrExpression>();
    chosen->SetBounds(100, 2, 80, 20);
    chosen->Calculation()->SetResetType(rtEndPage);
    auto* detailTotal = band(btDetail)->AddElement<TBxrExpression>();
    detailTotal->SetBounds(10, 2, 80, 20);
    w->ReCreateBands();
    // Records the setup before the undo index is taken, so that the first choice in the grid adds
    // just its own step.
    w->Changed();
    // Selects an element and chooses a calculation in its combo box as a user would. A failed
    // assertion leaves the lambda, not the test.
    auto pickCalc = [&](TBxrControl* c, TCalcType type) {
        select(c);
        auto* box = qobject_cast<QComboBox*>(grid()->Editor(QStringLiteral("Calculation.CalcType")));
        ASSERT_TRUE(box);
        // The box lists the enumeration's key names, so the text to look for comes from the
        // meta-object. findText gives -1 when it is not there.
        const int i = box->findText(QString::fromLatin1(QMetaEnum::fromType<TCalcType>().valueToKey(type)));
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    const int before = w->UndoStack()->index();
    pickCalc(total, ctSum);
    EXPECT_EQ(total->Calculation()->CalcType(), ctSum);
    EXPECT_EQ(total->Calculation()->ResetType(), rtEndGroup);
    EXPECT_EQ(total->Calculation()->ResetGroup(), QStringLiteral("Orders.Id"));
    EXPECT_EQ(grid()->ValueText(QStringLiteral("Calculation.ResetGroup")), QStringLiteral("Orders.Id"));
    // Calculation, reset type and reset group all changed, yet they make one step, so no undo can
    // leave a total with half of them.
    EXPECT_EQ(w->UndoStack()->index(), before + 1);
    w->UndoStack()->undo();
    EXPECT_EQ(total->Calculation()->CalcType(), ctNothing);
    EXPECT_EQ(total->Calculation()->ResetType(), rtEndReport);
    EXPECT_EQ(total->Calculation()->ResetGroup(), QString());
    w->UndoStack()->redo();
    EXPECT_EQ(total->Calculation()->ResetType(), rtEndGroup);
    EXPECT_EQ(total->Calculation()->ResetGroup(), QStringLiteral("Orders.Id"));

    // a reset chosen before stays; so does a total outside a group footer
    pickCalc(chosen, ctCount);
    EXPECT_EQ(chosen->Calculation()->ResetType(), rtEndPage);
    EXPECT_EQ(chosen->Calculation()->ResetGroup(), QString());
    pickCalc(detailTotal, ctSum);
    EXPECT_EQ(detailTotal->Calculation()->ResetType(), rtEndReport);
    // a reset put back to the whole report after the first choice stays as the user left it
    total->Calculation()->SetResetType(rtEndReport);
    total->Calculation()->SetResetGroup(QString());
    // The reset is rtEndReport here just as it was before the first choice. The difference is that
    // the calculation is already ctSum, so going to ctAverage is a change and not a first choice,
    // and the group is not filled in again.
    pickCalc(total, ctAverage);
    EXPECT_EQ(total->Calculation()->ResetType(), rtEndReport);
}

}   // namespace

TEST_F(Workspace, AChartFromThePaletteShowsInTheGridAndKeepsItsSeriesThroughUndo)
{
    int chartTool = -1;
    for (int i = 0; i < lstBxrControls().size(); ++i) {
        // The class is recognised by the address of its meta-object. The index found is also that
        // of its palette button, as both lists run in the same order.
        if (lstBxrControls()[i].Class == &TBxrChart::staticMetaObject) chartTool = i;
    }
    ASSERT_GE(chartTool, 0);
    EXPECT_EQ(w->PaletteButtons[chartTool]->toolTip(), QStringLiteral("Add a chart"));
    click(w->PaletteButtons[chartTool]);
    // The first click chose the tool; this one, on the detail band, places the element.
    click(view(btDetail), QPoint(20, 4));
    ASSERT_EQ(band(btDetail)->Elements().size(), 1);
    auto* chart = qobject_cast<TBxrChart*>(band(btDetail)->Elements()[0]);
    ASSERT_TRUE(chart);
    chart->AddSeries(QStringLiteral("Amount"), QStringLiteral("Orders.Amount"), QStringLiteral("Orders.Customer"));
    // The series was added past the window, so it is recorded here; an undo of the later edit then
    // returns to a state that includes it.
    w->Changed();
    select(chart);
    const int placed = w->UndoStack()->index();
    for (const char* path : {"Kind", "Aggregate", "Period", "ResetGroup", "Title", "Legend", "GridLines", "DataLabels",
                             "ValueFormat", "CategoryFormat", "AxisMin", "AxisMax"}) {
        EXPECT_TRUE(grid()->Paths().contains(QString::fromLatin1(path))) << path;
    }
    auto* kind = qobject_cast<QComboBox*>(grid()->Editor(QStringLiteral("Kind")));
    ASSERT_TRUE(kind);
    kind->setCurrentIndex(kind->findText(QStringLiteral("ckDoughnut")));
    emit kind->activated(kind->currentIndex());
    EXPECT_EQ(chart->Kind(), BxrChartTypes::ckDoughnut);
    EXPECT_EQ(w->UndoStack()->index(), placed + 1);
    w->UndoStack()->undo();
    // value(0) gives null for an empty list where [0] would be out of range, so a lost chart fails
    // the assertion below instead of crashing.
    auto* back = qobject_cast<TBxrChart*>(band(btDetail)->Elements().value(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), BxrChartTypes::ckBar);
    ASSERT_EQ(back->Series()->Count(), 1);
    EXPECT_EQ(back->Series()->Series(0)->Value(), QStringLiteral("Orders.Amount"));
}

namespace {

// In a narrow dock the values keep their column: the names take what they need up to half the
// width, every editor ends inside the grid; names dragged wider keep their share of the width.
TEST_F(Workspace, TheGridsColumnsShareTheWidthOfANarrowDock)
{
    TBxrControl* c = add(btDetail, 10, 2);
    // A grid of its own, outside the designer window, so its width can be set freely without a
    // dock's limits.
    TBxPropertyGrid g;
    g.SetSubjects({c});
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTreeWidget* tree = g.tvProperties;
    for (int width : {180, 260, 700}) {
        SCOPED_TRACE(width);
        g.resize(width, 600);
        // Lets the event loop run, so that the resize and the new column widths have taken effect
        // before they are measured.
        QTest::qWait(20);
        // The viewport leaves out the frame and a vertical scroll bar, so this is the width the
        // two columns really share.
        const int room = tree->viewport()->width();
        // The one pixel allows for rounding. With a room of 181, half is 90: the names may take up
        // to 91 and the values must get at least 90.
        EXPECT_LE(tree->columnWidth(0), room / 2 + 1);
        EXPECT_GE(tree->columnWidth(1), room - room / 2 - 1);
        if (g.NameColumnHint() < room / 2) EXPECT_EQ(tree->columnWidth(0), g.NameColumnHint());
        for (const QString& path : g.Paths()) {
            QWidget* e = g.Editor(path);
            if (!e || !e->isVisible()) continue;
            // An editor with a button beside it sits in a parent whose name ends in "Box". The
            // parent is measured then, or a button pushed out of the grid would go unnoticed.
            QWidget* cell = e->parentWidget() && e->parentWidget()->objectName().endsWith(QLatin1String("Box"))
                ? e->parentWidget()
                : e;
            // The cell's position is relative to its own parent, so it is mapped to the viewport
            // before it is compared with the column edges.
            const QRect r(cell->mapTo(tree->viewport(), QPoint(0, 0)), cell->size());
            EXPECT_LE(r.right(), room) << path.toStdString();
            EXPECT_GE(r.left(), tree->columnWidth(0) - 1) << path.toStdString();
        }
    }
    // the user's share stays when the dock grows
    tree->header()->resizeSection(0, int(tree->viewport()->width() * 0.7));
    // A share of 0.7 is above the half that the automatic widths stop at, so keeping it shows that
    // a width set by hand overrides that limit.
    g.resize(900, 600);
    QTest::qWait(20);
    // Compared with the new viewport width, so the share has to be kept and not the old number of
    // pixels; three pixels allow for rounding.
    EXPECT_NEAR(tree->columnWidth(0), tree->viewport()->width() * 0.7, 3);
}

}   // namespace

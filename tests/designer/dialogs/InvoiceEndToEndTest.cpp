// The invoice sample rebuilt through the designer window alone: its query added in the
// explorer's data-source editor, the bands made by the wizard (grouped by order, with order
// totals, line counts and the page count), the order fields and system data dragged from the
// explorer, the captions typed into label dialogs, expressions and formats into expression
// dialogs, places and sizes into the sizes dialog, band heights by their splitters, margins and
// title into the report settings; saved, then rendered by `bxr render` without --data. Its text
// is the shipped invoice's text, page by page, line by line (blanks between words aside).
#include "../DesignerFixture.h"

#include "controls/NumberEdit.h"
#include "controls/StyleCombos.h"
#include "designer/DesignerHooks.h"
#include "designer/PropertyGrid.h"
#include "designer/ReportSettingsDialog.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/DialogKit.h"
#include "designer/dialogs/Explorer.h"
#include "designer/dialogs/FormatDialog.h"
#include "designer/dialogs/GroupsDialog.h"
#include "designer/dialogs/Wizard.h"
#include "report/Registry.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDate>
#include <QDropEvent>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace Bxr;

namespace {

QString render(const QStringList& args)
{
    QProcess bxr;
    bxr.start(QStringLiteral(BXR_BINARY_DIR "/apps/bxr/bxr"), QStringList{QStringLiteral("render")} + args);
    if (!bxr.waitForFinished(60000)) return QStringLiteral("bxr render did not finish");
    return bxr.exitCode() == 0 ? QString() : QString::fromUtf8(bxr.readAllStandardError());
}

QString readText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A text export page by page, each page its non-blank lines with runs of blanks made one: the
// words, their lines and their order are compared, not the columns they stand in.
QList<QStringList> pagesOf(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<QStringList> pages;
    for (const QString& page : text.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            const QString words = line.simplified();
            if (!words.isEmpty()) lines << words;
        }
        if (!lines.isEmpty()) pages << lines;
    }
    return pages;
}

}   // namespace

class InvoiceEndToEnd : public DesignerWindow {
protected:
    void SetUp() override
    {
        DesignerWindow::SetUp();
        // A refused OK would show a message box nobody answers: record it and go on.
        DialogMessageHook() = [this](QWidget*, const QString& text, bool) {
            messages << text;
            return true;
        };
    }
    void TearDown() override
    {
        DialogMessageHook() = nullptr;
        DesignerWindow::TearDown();
    }

    // Runs `open`, which opens a modal dialog, and answers the dialog with `fill`. A dialog that
    // does not come up within 20 s, or is still open 10 s after it was answered, fails the test
    // and is closed, so that the test never hangs. Works from inside another dialog's answer.
    void withDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& fill)
    {
        QWidget* outer = QApplication::activeModalWidget();
        bool answered = false;
        auto* poll = new QTimer;
        QElapsedTimer clock;
        clock.start();
        QPointer<QWidget> dialog;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* m = QApplication::activeModalWidget();
            if (!answered && m && m != w.get() && m != outer) {
                answered = true;
                dialog = m;
                clock.restart();
                fill(m);
                return;
            }
            if (clock.elapsed() > (answered ? 10000 : 20000)) {
                ADD_FAILURE() << (answered ? "a dialog stayed open after its answer" : "no dialog came up");
                if (auto* d = qobject_cast<QDialog*>(dialog.data())) d->reject();
                poll->stop();
            }
        });
        poll->start(20);
        open();
        poll->stop();
        delete poll;
        EXPECT_TRUE(answered);
    }

    static void type(QLineEdit* e, const QString& text)
    {
        ASSERT_TRUE(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    static void ok(QWidget* d)
    {
        auto* b = d->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QPoint centre(const TBxrControl* c)
    {
        return QPoint(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2);
    }

    // The element's property dialog, by a double click on it.
    void properties(TBxrControl* c, const std::function<void(QWidget*)>& fill)
    {
        withDialog([&] { QTest::mouseDClick(view(c->Band()), Qt::LeftButton, {}, centre(c)); }, fill);
    }
    void caption(TBxrControl* c, const QString& text)
    {
        properties(c, [&](QWidget* d) {
            type(d->findChild<QLineEdit*>(QStringLiteral("edDisplayName")), text);
            ok(d);
        });
        EXPECT_EQ(c->DisplayName(), text);
    }
    // An expression's expression (when given) typed into its dialog, and its format chosen in
    // the format dialog that the dialog's "..." button opens.
    void expression(TBxrControl* c, const QString& expr, const std::function<void(TfrmFormat*)>& choose)
    {
        properties(c, [&](QWidget* d) {
            if (!expr.isEmpty()) {
                auto* combo = d->findChild<QComboBox*>(QStringLiteral("cbExpression"));
                type(combo->lineEdit(), expr);
            }
            withDialog(
                [&] { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnFormat")), Qt::LeftButton); },
                [&](QWidget* f) {
                    auto* format = qobject_cast<TfrmFormat*>(f);
                    ASSERT_TRUE(format);
                    choose(format);
                    click(format->btnOK);
                });
            ok(d);
        });
    }
    // Number formats: the given decimals, rounded to them, no currency sign.
    static std::function<void(TfrmFormat*)> decimals(int n)
    {
        return [n](TfrmFormat* f) {
            f->rbNumber->click();
            f->pcFormat->setCurrentWidget(f->tsNumber);
            if (f->cbDefaultNumber->isChecked()) f->cbDefaultNumber->click();
            f->cbDecimals->setCurrentIndex(f->cbDecimals->findText(QString::number(n)));
            f->cbRoundBy->setCurrentIndex(
                f->cbRoundBy->findText(n == 0 ? QStringLiteral("1") : QStringLiteral("0.01")));
            if (f->cbCurrencySign->isChecked()) f->cbCurrencySign->click();
        };
    }
    // The short date and no time.
    static void shortDate(TfrmFormat* f)
    {
        f->rbDateTime->click();
        f->cbDateType->setCurrentIndex(1);
        f->cbTimeType->setCurrentIndex(f->cbTimeType->count() - 1);
    }
    // Place and size through the element menu's "Sizes..." (a right click on the element).
    void place(TBxrControl* c, int left, int top, int width, int height)
    {
        TBxBandView* v = view(c->Band());
        QTest::mouseClick(v, Qt::RightButton, {}, centre(c));
        QAction* sizes = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miSizes"));
        withDialog([&] { sizes->trigger(); },
                   [&](QWidget* d) {
                       type(d->findChild<QLineEdit*>(QStringLiteral("edLeft")), QString::number(left));
                       type(d->findChild<QLineEdit*>(QStringLiteral("edTop")), QString::number(top));
                       type(d->findChild<QLineEdit*>(QStringLiteral("edWidth")), QString::number(width));
                       type(d->findChild<QLineEdit*>(QStringLiteral("edHeight")), QString::number(height));
                       ok(d);
                   });
        w->pmBxrControl->hide();
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), QRect(left, top, width, height))
            << c->DisplayName().toStdString();
    }
    // A new label from the palette, put down where it goes, its caption typed in, then placed.
    TBxrControl* newLabel(TBxrBand* b, const QString& text, const QRect& r)
    {
        int i = 0;
        while (lstBxrControls()[i].Class != &TBxrLabel::staticMetaObject) ++i;
        click(w->PaletteButtons[i]);
        const qsizetype before = b->Elements().size();
        click(view(b), r.topLeft() + QPoint(2, 2));   // just inside, clear of a neighbour's edge
        EXPECT_EQ(b->Elements().size(), before + 1) << text.toStdString();
        TBxrControl* c = b->Elements().last();
        caption(c, text);
        place(c, r.left(), r.top(), r.width(), r.height());
        return c;
    }
    // The band's height by dragging its splitter.
    void height(TBxrBand* b, int h)
    {
        QWidget* splitter = w->SectionOf(b)->Splitter();
        const int delta = h - b->Height();
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(20, 1));
        QTest::mouseMove(splitter, QPoint(20, 1 + delta));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(20, 1 + delta));
        EXPECT_EQ(b->Height(), h) << b->GetBandName().toStdString();
    }
    // A band's "Stretch" switched off through its menu (a right click on an empty spot).
    void noStretch(TBxrBand* b, const QPoint& emptySpot)
    {
        if (!b->Stretch()) return;
        QTest::mouseClick(view(b), Qt::RightButton, {}, emptySpot);
        w->pmBxrControl->findChild<QAction*>(QStringLiteral("miStretch"))->trigger();
        w->pmBxrControl->hide();
        EXPECT_FALSE(b->Stretch()) << b->GetBandName().toStdString();
    }
    // Frame sides through the element menu, the line's thickness through the line type dialog
    // (text starts inside the frame).
    void frame(TBxrControl* c, bool top, bool bottom, int width)
    {
        const std::pair<const char*, bool> sides[] = {{"miFrameTop", top}, {"miFrameBottom", bottom}};
        for (auto [action, wanted] : sides) {
            const bool has =
                QLatin1String(action) == QLatin1String("miFrameTop") ? c->Frame()->TopSide() : c->Frame()->BottomSide();
            if (has == wanted) continue;
            QTest::mouseClick(view(c->Band()), Qt::RightButton, {}, centre(c));
            w->pmBxrControl->findChild<QAction*>(QLatin1String(action))->trigger();
            w->pmBxrControl->hide();
        }
        click(w->btnUnGroup);
        click(view(c->Band()), centre(c));
        withDialog([&] { click(w->btnTypeLine); },
                   [&](QWidget* d) {
                       auto* thickness = d->findChild<QWidget*>(QStringLiteral("edThickness"));
                       ASSERT_TRUE(thickness);
                       thickness->setFocus();
                       QTest::keyClick(thickness, Qt::Key_A, Qt::ControlModifier);
                       QTest::keyClicks(thickness, QString::number(width));
                       ok(d);
                   });
        EXPECT_EQ(c->Frame()->TopSide(), top);
        EXPECT_EQ(c->Frame()->BottomSide(), bottom);
        EXPECT_EQ(c->Frame()->Width(), width);
    }
    // Font size and boldness of elements through the font tool bar.
    void font(const QList<TBxrControl*>& elements, int size, bool bold)
    {
        click(w->btnUnGroup);
        for (TBxrControl* c : elements) click(view(c->Band()), centre(c), Qt::ShiftModifier);
        typeFontSize(size);
        if (w->btnBold->isChecked() != bold) click(w->btnBold);
        for (TBxrControl* c : elements) {
            EXPECT_EQ(c->Font()->Size(), size) << c->DisplayName().toStdString();
            EXPECT_EQ(c->Font()->Style().testFlag(TFont::fsBold), bold) << c->DisplayName().toStdString();
        }
    }
    // Deletes elements picked by clicks (shift adds to the choice) and the Delete key.
    void remove(const QList<TBxrControl*>& elements)
    {
        report->SelectElements(1);
        for (TBxrControl* c : elements) click(view(c->Band()), centre(c), Qt::ShiftModifier);
        QTest::keyClick(view(elements.first()->Band()), Qt::Key_Delete);
    }
    // A drag from an explorer tree dropped onto a band's surface.
    void dropOn(TBxrBand* b, QMimeData* mime, const QPoint& at)
    {
        ASSERT_TRUE(mime);
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(view(b), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(view(b), &drop);
        delete mime;
    }
    template <class T>
    T* last(TBxrBand* b)
    {
        return qobject_cast<T*>(b->Elements().last());
    }

    QStringList messages;
};

TEST_F(InvoiceEndToEnd, TheInvoiceBuiltWithWizardExplorerAndDialogsRendersLikeTheSample)
{
    const QString db = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");
    const QString sql = readText(QStringLiteral(BXR_SOURCE_DIR "/examples/reports/invoice.sql")).trimmed();
    ASSERT_FALSE(sql.isEmpty());

    // The explorer, and the query through its data-source editor.
    click(w->btnBxrExplorer);
    auto* explorer = w->findChild<TfrmBxrExplorer*>();
    ASSERT_TRUE(explorer && explorer->isVisible());
    explorer->pcExplorer->setCurrentIndex(1);
    withDialog([&] { click(explorer->btnAdd); },
               [&](QWidget* d) {
                   auto* ds = qobject_cast<TfrmEditDS*>(d);
                   ASSERT_TRUE(ds);
                   QTest::keyClicks(ds->edName, QStringLiteral("Lines"));
                   ds->rbQuery->click();
                   ds->cbDatabaseName->setEditText(db);
                   ds->memoSQL->setPlainText(sql);
                   click(ds->btnOK);
               });
    ASSERT_EQ(explorer->tvDataSources->topLevelItemCount(), 1);
    ASSERT_EQ(report->StoredDataSets().size(), 1);

    // The wizard: columnar, "Presentative" (the date and "Page n of m" in the footer),
    // the line fields, grouped by order, with the order total, the line count and the grand total.
    answer = TfrmReportDesigner::saDiscard;   // the wizard replaces the (only just begun) layout
    withDialog([&] { click(w->btnWizardReport); },
               [&](QWidget* d) {
                   auto* wiz = qobject_cast<TfrmBxrWizard*>(d);
                   ASSERT_TRUE(wiz);
                   wiz->rbTypes[1]->click();
                   wiz->rbStyles[2]->click();
                   click(wiz->btnNext);
                   const QStringList wanted{"product", "quantity", "unit_price", "discount", "amount"};
                   for (int i = 0; i < wiz->lvFields->topLevelItemCount(); ++i) {
                       QTreeWidgetItem* row = wiz->lvFields->topLevelItem(i);
                       row->setCheckState(0, wanted.contains(row->text(2)) ? Qt::Checked : Qt::Unchecked);
                   }
                   click(wiz->btnNext);
                   click(wiz->cbGroup[0]);
                   wiz->cbGroupBy[0]->setCurrentIndex(wiz->cbGroupBy[0]->findText(QStringLiteral("Lines.order_id")));
                   ASSERT_FALSE(wiz->cbGroup[1]->isChecked());   // one level: one click
                   click(wiz->btnNext);
                   wiz->SetCalculation(1, QStringLiteral("Lines.amount"), int(ctSum), QStringLiteral("Lines.order_id"));
                   wiz->SetCalculation(2, QStringLiteral("Lines.product"), int(ctCount),
                                       QStringLiteral("Lines.order_id"));
                   wiz->SetCalculation(3, QStringLiteral("Lines.amount"), int(ctSum), QStringLiteral("End Of Report"));
                   click(wiz->btnCancel);   // "Create"
               });
    ASSERT_NE(band(btGroupHeader), nullptr);
    ASSERT_NE(band(btReportSummary), nullptr);

    // Report settings: the title the page footer shows, no title band, the sample's margins, two
    // passes for the page count.
    withDialog([&] { click(w->btnReportSet); },
               [&](QWidget* d) {
                   auto* set = qobject_cast<TfrmReportSet*>(d);
                   ASSERT_TRUE(set);
                   type(set->edTitle, QStringLiteral("Invoices"));
                   if (set->cbReportTitle->isChecked()) click(set->cbReportTitle);
                   if (set->cbDefaultMargins->isChecked()) click(set->cbDefaultMargins);
                   type(set->edMarginLeft, QStringLiteral("150"));
                   type(set->edMarginTop, QStringLiteral("120"));
                   type(set->edMarginRight, QStringLiteral("150"));
                   type(set->edMarginBottom, QStringLiteral("120"));
                   if (!set->cbTwoPass->isChecked()) click(set->cbTwoPass);
                   click(set->btnOK);
               });
    ASSERT_EQ(band(btReportTitle), nullptr);
    ASSERT_TRUE(report->TwoPass());

    // Groups dialog: a new page for an order when less than 120 pixels are left.
    withDialog([&] { click(w->btnGroups); },
               [&](QWidget* d) {
                   auto* g = qobject_cast<TfrmGroups*>(d);
                   ASSERT_TRUE(g);
                   g->lbGroups->setCurrentRow(0);
                   click(g->cbLessThan);
                   g->edLessThan->setFocus();
                   g->edLessThan->selectAll();
                   QTest::keyClicks(g->edLessThan, QStringLiteral("120"));
                   QTest::keyClick(g->edLessThan, Qt::Key_Tab);
                   click(g->btnClose);
               });
    TBxrBand* ph = band(btPageHeader);
    TBxrBand* gh = band(btGroupHeader);
    TBxrBand* detail = band(btDetail);
    TBxrBand* gf = report->GetBand(gh->LinkedBand());
    TBxrBand* pf = band(btPageFooter);
    TBxrBand* summary = band(btReportSummary);
    ASSERT_EQ(gh->LessThan(), 120);
    ASSERT_TRUE(gf && gf->BandType() == btGroupFooter);

    // The sample's band heights (again at the end: the surface grows a band to what it holds).
    const std::pair<TBxrBand*, int> heights[] = {{ph, 72}, {gh, 34}, {detail, 20}, {gf, 40}, {pf, 30}, {summary, 50}};
    for (auto [b, h] : heights) height(b, h);

    // The page header: the wizard's captions renamed and placed, the title and "Printed on".
    const QList<TBxrControl*> captions = ph->Elements();
    ASSERT_EQ(captions.size(), 5);
    const struct {
        const char* text;
        QRect at;
    } columns[] = {{"Product", {20, 50, 280, 18}},
                   {"Qty", {310, 50, 60, 18}},
                   {"Unit price", {380, 50, 100, 18}},
                   {"Disc. %", {490, 50, 70, 18}},
                   {"Amount", {570, 50, 110, 18}}};
    for (int i = 0; i < 5; ++i) {
        place(captions[i], columns[i].at.left(), columns[i].at.top(), columns[i].at.width(), columns[i].at.height());
        caption(captions[i], QLatin1String(columns[i].text));
    }
    newLabel(ph, QStringLiteral("Invoices"), {0, 4, 300, 30});
    newLabel(ph, QStringLiteral("Printed on"), {430, 12, 130, 18});

    // The footer's date moves to the page header in the explorer's report tree.
    explorer->pcExplorer->setCurrentIndex(0);
    auto nodeOf = [&](TBxrControl* c) -> QTreeWidgetItem* {
        const int code = TfrmReportDesigner::ElementCode(c);
        QTreeWidgetItem* bandNode = explorer->tvReport->topLevelItem(code / 1000);
        return bandNode ? bandNode->child(code % 1000) : nullptr;
    };
    TBxrSysData* date = nullptr;
    TBxrExpression* pageOf = nullptr;   // "Page n of m", one element
    for (TBxrControl* c : pf->Elements()) {
        if (auto* s = qobject_cast<TBxrSysData*>(c); s && s->SysData() == sdDate) date = s;
        if (auto* e = qobject_cast<TBxrExpression*>(c); e && e->Expression().contains(QLatin1String("PageCount")))
            pageOf = e;
    }
    ASSERT_TRUE(date && pageOf);
    {
        std::unique_ptr<QMimeData> mime(explorer->tvReport->MimeFor(nodeOf(date)));
        ASSERT_TRUE(mime);
        QTreeWidgetItem* target = explorer->tvReport->topLevelItem(report->Bands().indexOf(ph));
        const QPoint at = explorer->tvReport->visualItemRect(target).center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(explorer->tvReport->viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(explorer->tvReport->viewport(), &drop);
    }
    ASSERT_EQ(date->Band(), ph);
    place(date, 570, 12, 110, 18);

    // The group header: the order's title, customer, city and date dragged from the explorer's
    // data sources; the captions the drops make and the wizard's "Expression:" line go.
    explorer->pcExplorer->setCurrentIndex(1);
    QTreeWidgetItem* lines = explorer->tvDataSources->topLevelItem(0);
    auto fieldItem = [&](const QString& name) -> QTreeWidgetItem* {
        for (int i = 0; i < lines->childCount(); ++i)
            if (lines->child(i)->text(0).startsWith(name + QLatin1String("  "))) return lines->child(i);
        return nullptr;
    };
    const QList<TBxrControl*> wizardHeader = gh->Elements();
    remove(wizardHeader);
    ASSERT_TRUE(gh->Elements().isEmpty());
    const struct {
        const char* field;
        QRect at;
    } orderFields[] = {{"order_title", {0, 10, 100, 20}},
                       {"customer", {110, 10, 330, 20}},
                       {"city", {440, 10, 130, 20}},
                       {"order_date", {580, 10, 100, 20}}};
    for (const auto& f : orderFields) {
        QTreeWidgetItem* item = fieldItem(QLatin1String(f.field));
        ASSERT_TRUE(item) << f.field;
        dropOn(gh, explorer->tvDataSources->MimeFor(item), QPoint(2, 2));
        TBxrControl* value = gh->Elements().last();
        TBxrControl* dropCaption = gh->Elements()[gh->Elements().size() - 2];
        ASSERT_TRUE(qobject_cast<TBxrExpression*>(value));
        remove({dropCaption});
        place(value, f.at.left(), f.at.top(), f.at.width(), f.at.height());
    }
    expression(gh->Elements().last(), QString(), shortDate);

    // The detail: the wizard's values placed, the discount in per cent, money with two decimals.
    QList<TBxrControl*> values;
    for (TBxrControl* c : detail->Elements()) {
        if (qobject_cast<TBxrExpression*>(c))
            values << c;
        else
            remove({c});   // the wizard's rule under each line
    }
    ASSERT_EQ(values.size(), 5);
    const auto money = decimals(2);
    const QRect valueAt[] = {
        {20, 1, 280, 18}, {310, 1, 60, 18}, {380, 1, 100, 18}, {490, 1, 70, 18}, {570, 1, 110, 18}};
    for (int i = 0; i < 5; ++i)
        place(values[i], valueAt[i].left(), valueAt[i].top(), valueAt[i].width(), valueAt[i].height());
    expression(values[1], QString(), decimals(0));
    expression(values[2], QString(), money);
    expression(values[3], QStringLiteral("Lines.discount * 100"), decimals(0));
    expression(values[4], QString(), money);
    EXPECT_EQ(static_cast<TBxrExpression*>(values[3])->Expression(), QStringLiteral("Lines.discount * 100"));

    // The group footer: the wizard's total and count (laid on top of each other) placed apart,
    // with their captions.
    ASSERT_EQ(gf->Elements().size(), 2);
    TBxrControl* orderTotal = gf->Elements()[0];
    TBxrControl* lineCount = gf->Elements()[1];
    place(lineCount, 70, 4, 60, 18);
    place(orderTotal, 570, 3, 110, 22);
    expression(orderTotal, QString(), money);
    frame(lineCount, false, false, 1);
    frame(orderTotal, true, false, 1);
    newLabel(gf, QStringLiteral("Lines:"), {20, 4, 50, 18});
    newLabel(gf, QStringLiteral("Order total"), {380, 4, 180, 18});

    // The page footer: the report title dragged from the explorer's variables, the wizard's "Page n of m".
    explorer->pcExplorer->setCurrentIndex(2);
    QTreeWidgetItem* system = explorer->tvVariables->topLevelItem(0);
    QTreeWidgetItem* titleItem = nullptr;
    for (int i = 0; i < system->childCount(); ++i)
        if (system->child(i)->text(0) == QLatin1String("ReportTitle")) titleItem = system->child(i);
    ASSERT_TRUE(titleItem);
    place(pageOf, 540, 8, 140, 18);
    dropOn(pf, explorer->tvVariables->MimeFor(titleItem), QPoint(2, 2));
    TBxrSysData* title = last<TBxrSysData>(pf);
    ASSERT_TRUE(title && title->SysData() == sdReportTitle);
    place(title, 0, 8, 300, 18);

    // The summary: the grand total and its caption.
    ASSERT_EQ(summary->Elements().size(), 1);
    TBxrControl* grandTotal = summary->Elements()[0];
    place(grandTotal, 570, 12, 110, 24);
    expression(grandTotal, QString(), money);
    newLabel(summary, QStringLiteral("Total of all orders"), {300, 14, 260, 20});
    // The sample's fonts (the text's place on its line follows its font): all elements plain at
    // 9 points through "select all", then the bold, the large and the small ones.
    click(w->btnGroup);
    typeFontSize(9);
    if (!w->btnBold->isChecked()) click(w->btnBold);
    click(w->btnBold);   // on for all, then off: every element's style is set
    auto named = [](TBxrBand* b, const QString& text) -> TBxrControl* {
        for (TBxrControl* c : b->Elements())
            if (c->DisplayName() == text) return c;
        return nullptr;
    };
    font(captions, 9, true);
    font({named(ph, QStringLiteral("Invoices"))}, 18, true);
    font({gh->Elements()[0], gh->Elements()[1]}, 10, true);
    font({orderTotal, named(gf, QStringLiteral("Order total"))}, 9, true);
    font({grandTotal, named(summary, QStringLiteral("Total of all orders"))}, 10, true);
    font(pf->Elements(), 8, false);

    // No band stretches (each menu opened on a spot clear of elements).
    const std::pair<TBxrBand*, QPoint> spots[] = {{ph, {5, 42}},   {gh, {105, 20}}, {detail, {305, 10}},
                                                  {gf, {200, 10}}, {pf, {400, 10}}, {summary, {100, 10}}};
    for (auto [b, spot] : spots) noStretch(b, spot);
    for (auto [b, h] : heights) height(b, h);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

    // Saved, then rendered from its own data beside the sample's rendering.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("invoice.bxr"));
    ASSERT_TRUE(w->SaveReportTo(file));
    const QString ours = dir.filePath(QStringLiteral("ours.txt"));
    const QString shipped = dir.filePath(QStringLiteral("shipped.txt"));
    ASSERT_EQ(render({file, QStringLiteral("-o"), ours, QStringLiteral("--locale"), QStringLiteral("en_US")}),
              QString());
    ASSERT_EQ(render({QStringLiteral(BXR_BINARY_DIR "/examples/reports/invoice.bxr"), QStringLiteral("-o"), shipped,
                      QStringLiteral("--locale"), QStringLiteral("en_US")}),
              QString());

    const QList<QStringList> expected = pagesOf(readText(shipped));
    const QList<QStringList> got = pagesOf(readText(ours));
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(got.size(), expected.size());
    for (int p = 0; p < qMin(got.size(), expected.size()); ++p) {
        if (got[p] == expected[p]) continue;
        int l = 0;
        while (l < qMin(got[p].size(), expected[p].size()) && got[p][l] == expected[p][l]) ++l;
        ADD_FAILURE() << "page " << p + 1 << " line " << l + 1 << ": got \"" << got[p].value(l).toStdString()
                      << "\", expected \"" << expected[p].value(l).toStdString() << "\"";
        break;
    }
}

// The same invoice made in the docked workspace: the query added from the docked explorer,
// the bands from the band menu, the fields and system data dragged from its data tree, every
// caption, place, format and calculation typed into the docked property grid; no element,
// sizes, report settings or groups dialog, no wizard. Each user action (a click, a drag, what
// is typed into one field) is counted.
class WorkspaceInvoice : public InvoiceEndToEnd {
protected:
    TBxPropertyGrid* grid() const { return w->PropertyGrid; }
    // Types into the grid's editor of the path (a number box or a text), then Return.
    void gridType(const QString& path, const QString& text)
    {
        ++actions;
        QWidget* e = grid()->Editor(path);
        ASSERT_TRUE(e) << path.toStdString();
        auto* line = qobject_cast<QLineEdit*>(e);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(e)) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, text);
            QTest::keyClick(spin, Qt::Key_Return);
            return;
        }
        ASSERT_TRUE(line) << path.toStdString();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Picks an entry of the grid's list editor: a click to open it, one on the entry.
    void gridPick(const QString& path, const QString& entry)
    {
        actions += 2;
        auto* box = qobject_cast<QComboBox*>(grid()->Editor(path));
        ASSERT_TRUE(box) << path.toStdString();
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    void gridTick(const QString& path, bool on)
    {
        auto* box = qobject_cast<QCheckBox*>(grid()->Editor(path));
        ASSERT_TRUE(box) << path.toStdString();
        if (box->isChecked() == on) return;
        ++actions;
        box->click();
    }
    void pick(TBxrControl* c, Qt::KeyboardModifiers mods = {})
    {
        ++actions;
        click(view(c->Band()), centre(c), mods);
    }
    // A palette element put down at p.
    TBxrControl* put(const QMetaObject* mo, TBxrBand* b, const QPoint& p)
    {
        int i = 0;
        while (lstBxrControls()[i].Class != mo) ++i;
        actions += 2;
        click(w->PaletteButtons[i]);
        click(view(b), p);
        return b->Elements().last();
    }
    TBxrControl* label(TBxrBand* b, const QString& text, const QPoint& p)
    {
        TBxrControl* c = put(&TBxrLabel::staticMetaObject, b, p);
        gridType(QStringLiteral("DisplayName"), text);
        EXPECT_EQ(c->DisplayName(), text);
        return c;
    }
    // Drops a field of the data tree on the band; its value stays, the caption the drop makes
    // is returned to be deleted with others.
    std::pair<TBxrControl*, TBxrControl*> field(TBxrBand* b, const QString& name, const QPoint& at)
    {
        QTreeWidgetItem* lines = explorer->tvDataSources->topLevelItem(0);
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < lines->childCount(); ++i)
            if (lines->child(i)->text(0).startsWith(name + QLatin1String("  "))) item = lines->child(i);
        EXPECT_TRUE(item) << name.toStdString();
        if (!item) return {};
        ++actions;
        dropOn(b, explorer->tvDataSources->MimeFor(item), at);
        // on the detail the caption goes to the header above, elsewhere beside the value
        if (TBxrBand* header = CaptionBandFor(b)) return {header->Elements().last(), b->Elements().last()};
        const qsizetype n = b->Elements().size();
        return {b->Elements()[n - 2], b->Elements()[n - 1]};
    }
    void removeAll(const QList<TBxrControl*>& elements)
    {
        report->SelectElements(1);
        for (TBxrControl* c : elements) pick(c, Qt::ShiftModifier);
        ++actions;
        QTest::keyClick(view(elements.first()->Band()), Qt::Key_Delete);
    }
    void addBand(TBandType type)
    {
        actions += 2;
        QTest::mouseClick(view(btDetail), Qt::RightButton, {}, QPoint(300, 10));
        QAction* item = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miAddBand%1").arg(int(type)));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        w->pmBxrControl->hide();
    }
    void bandHeight(TBxrBand* b, int h)
    {
        ++actions;
        height(b, h);
    }
    // A band chosen by a click on an empty spot of it.
    void pickBand(TBxrBand* b, const QPoint& emptySpot)
    {
        ++actions;
        report->SelectElements(1);
        click(view(b), emptySpot);
        ASSERT_EQ(grid()->Subjects(), QList<QObject*>{b});
    }
    void place(TBxrControl* c, int left, int top, int width, int height)
    {
        pick(c);
        if (c->Left() != left) gridType(QStringLiteral("Left"), QString::number(left));
        if (c->Top() != top) gridType(QStringLiteral("Top"), QString::number(top));
        if (c->Width() != width) gridType(QStringLiteral("Width"), QString::number(width));
        if (c->Height() != height) gridType(QStringLiteral("Height"), QString::number(height));
    }

    TfrmBxrExplorer* explorer = nullptr;
    int actions = 0;
};

TEST_F(WorkspaceInvoice, TheInvoiceBuiltInTheDockedPanelsRendersLikeTheSample)
{
    const QString db = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");
    const QString sql = readText(QStringLiteral(BXR_SOURCE_DIR "/examples/reports/invoice.sql")).trimmed();
    ASSERT_FALSE(sql.isEmpty());

    // The query, from the docked explorer's data tree.
    ++actions;
    click(w->btnBxrExplorer);
    explorer = w->findChild<TfrmBxrExplorer*>();
    ASSERT_TRUE(explorer && explorer->isVisible());
    ASSERT_TRUE(w->dkExplorer->isVisible());
    ++actions;
    explorer->pcExplorer->setCurrentIndex(1);
    withDialog(
        [&] {
            ++actions;
            click(explorer->btnAdd);
        },
        [&](QWidget* d) {
            auto* ds = qobject_cast<TfrmEditDS*>(d);
            ASSERT_TRUE(ds);
            actions += 5;   // the name, "Query", the database, the SQL, OK
            QTest::keyClicks(ds->edName, QStringLiteral("Lines"));
            ds->rbQuery->click();
            ds->cbDatabaseName->setEditText(db);
            ds->memoSQL->setPlainText(sql);
            click(ds->btnOK);
        });
    ASSERT_EQ(report->StoredDataSets().size(), 1);

    // The report in the grid (nothing selected): its title and margins.
    report->SelectElements(1);
    w->WMChangeSelected();
    ASSERT_EQ(grid()->Subjects(), QList<QObject*>{report});
    gridType(QStringLiteral("BxProperty.Title"), QStringLiteral("Invoices"));
    gridTick(QStringLiteral("PrinterSetting.Margins.ByDefault"), false);
    gridType(QStringLiteral("PrinterSetting.Margins.Left"), QStringLiteral("150"));
    gridType(QStringLiteral("PrinterSetting.Margins.Top"), QStringLiteral("120"));
    gridType(QStringLiteral("PrinterSetting.Margins.Right"), QStringLiteral("150"));
    gridType(QStringLiteral("PrinterSetting.Margins.Bottom"), QStringLiteral("120"));
    EXPECT_EQ(report->PrinterSetting()->Margins()->Top(), 120);

    // The bands from the band menu; the group by order, a new page when less than 120 is left.
    addBand(btGroupHeader);
    addBand(btReportSummary);
    TBxrBand* ph = band(btPageHeader);
    TBxrBand* gh = band(btGroupHeader);
    TBxrBand* detail = band(btDetail);
    TBxrBand* pf = band(btPageFooter);
    TBxrBand* summary = band(btReportSummary);
    ASSERT_TRUE(ph && gh && detail && pf && summary);
    TBxrBand* gf = report->GetBand(gh->LinkedBand());
    ASSERT_TRUE(gf);
    pickBand(gh, QPoint(5, 5));
    gridType(QStringLiteral("Expression"), QStringLiteral("Lines.order_id"));
    gridType(QStringLiteral("LessThan"), QStringLiteral("120"));
    EXPECT_EQ(gh->Expression(), QStringLiteral("Lines.order_id"));
    EXPECT_EQ(gh->LessThan(), 120);
    EXPECT_EQ(gf->Expression(), QStringLiteral("Lines.order_id"));   // the footer goes with it
    const std::pair<TBxrBand*, int> heights[] = {{ph, 72}, {gh, 34}, {detail, 20}, {gf, 40}, {pf, 30}, {summary, 50}};
    for (auto [b, h] : heights) bandHeight(b, h);

    // The page header: the title, "Printed on" and the date, the column captions.
    label(ph, QStringLiteral("Invoices"), QPoint(0, 4));
    label(ph, QStringLiteral("Printed on"), QPoint(430, 12));
    explorer->pcExplorer->setCurrentIndex(2);
    ++actions;
    QTreeWidgetItem* system = explorer->tvVariables->topLevelItem(0);
    auto variable = [&](TBxrBand* b, const QString& name, const QPoint& at) {
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < system->childCount(); ++i)
            if (system->child(i)->text(0) == name) item = system->child(i);
        EXPECT_TRUE(item) << name.toStdString();
        ++actions;
        dropOn(b, explorer->tvVariables->MimeFor(item), at);
        return b->Elements().last();
    };
    TBxrControl* printedDate = variable(ph, QStringLiteral("Date"), QPoint(570, 12));
    variable(pf, QStringLiteral("ReportTitle"), QPoint(0, 8));

    // The group header and the detail: fields dragged from the data tree.
    explorer->pcExplorer->setCurrentIndex(1);
    ++actions;
    QList<TBxrControl*> dropCaptions;
    QList<TBxrControl*> order;
    const struct {
        const char* field;
        QPoint at;
    } orderFields[] = {
        {"order_title", {0, 10}}, {"customer", {110, 10}}, {"city", {440, 10}}, {"order_date", {580, 10}}};
    for (const auto& f : orderFields) {
        auto [caption, value] = field(gh, QLatin1String(f.field), f.at);
        dropCaptions << caption;
        order << value;
    }
    removeAll(dropCaptions);
    dropCaptions.clear();
    // the dropped values are as wide as their fields, the printing date as its text
    EXPECT_GE(printedDate->Width(),
              QFontMetrics(printedDate->Font()->ToQFont()).horizontalAdvance(QDate::currentDate().toString(Qt::ISODate)));
    // the line fields: each drop's caption heads its column in the page header, renamed there
    QList<TBxrControl*> values;
    const struct {
        const char* field;
        QPoint at;
        const char* caption;
    } lineFields[] = {{"product", {20, 1}, "Product"},
                      {"quantity", {310, 1}, "Qty"},
                      {"unit_price", {380, 1}, "Unit price"},
                      {"discount", {490, 1}, "Disc. %"},
                      {"amount", {570, 1}, "Amount"}};
    for (const auto& f : lineFields) {
        auto [caption, value] = field(detail, QLatin1String(f.field), f.at);
        EXPECT_EQ(caption->Band(), ph);
        EXPECT_EQ(caption->Left(), f.at.x());
        values << value;
        pick(caption);
        gridType(QStringLiteral("DisplayName"), QLatin1String(f.caption));
    }
    pick(values[3]);
    gridType(QStringLiteral("DisplayName"), QStringLiteral("Lines.discount * 100"));
    gridType(QStringLiteral("Format"), QStringLiteral("@N @ND0 "));

    // The group footer: the line count and the order total.
    // the count's caption, made by the drop, renamed
    auto [countCaption, lineCount] = field(gf, QStringLiteral("product"), QPoint(20, 4));
    pick(countCaption);
    gridType(QStringLiteral("DisplayName"), QStringLiteral("Lines:"));
    label(gf, QStringLiteral("Order total"), QPoint(380, 4));
    gridType(QStringLiteral("Width"), QStringLiteral("180"));
    auto [totalCaption, orderTotal] = field(gf, QStringLiteral("amount"), QPoint(570, 3));
    removeAll({totalCaption});
    pick(lineCount);
    gridPick(QStringLiteral("Calculation.CalcType"), QStringLiteral("ctCount"));
    pick(orderTotal);
    gridPick(QStringLiteral("Calculation.CalcType"), QStringLiteral("ctSum"));
    // both start over at the order, the footer's group
    for (TBxrControl* c : {lineCount, orderTotal}) {
        const TBxrCalculation* calc = qobject_cast<TBxrExpression*>(c)->Calculation();
        EXPECT_EQ(calc->ResetType(), rtEndGroup);
        EXPECT_EQ(calc->ResetGroup(), QStringLiteral("Lines.order_id"));
    }

    // The page footer (its report title dropped with the date): "Page n of m" in one expression.
    put(&TBxrExpression::staticMetaObject, pf, QPoint(540, 8));
    gridType(QStringLiteral("DisplayName"), QStringLiteral("'Page ' + STR(PageNo) + ' of ' + STR(PageCount)"));
    gridType(QStringLiteral("Width"), QStringLiteral("140"));

    // The summary: the grand total and its caption.
    label(summary, QStringLiteral("Total of all orders"), QPoint(300, 14));
    gridType(QStringLiteral("Width"), QStringLiteral("260"));
    auto [grandCaption, grandTotal] = field(summary, QStringLiteral("amount"), QPoint(570, 12));
    removeAll({grandCaption});
    pick(grandTotal);
    gridPick(QStringLiteral("Calculation.CalcType"), QStringLiteral("ctSum"));
    // The money: prices, amounts and totals chosen together, their format typed once.
    pick(values[2]);
    for (TBxrControl* c : {values[4], orderTotal, grandTotal}) pick(c, Qt::ShiftModifier);
    ASSERT_EQ(grid()->Subjects().size(), 4);
    gridType(QStringLiteral("Format"), QStringLiteral("@N @ND2 @NR0.01 "));
    for (TBxrControl* c : {values[2], values[4], orderTotal, grandTotal})
        EXPECT_EQ(qobject_cast<TBxrExpression*>(c)->Format(), QStringLiteral("@N @ND2 @NR0.01 "));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

    // Saved (counted as Ctrl+S, the name typed and Return: the file dialog is driven in the page
    // end-to-end test), then rendered beside the sample.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("invoice.bxr"));
    actions += 3;
    ASSERT_TRUE(w->SaveReportTo(file));
    std::printf("[ actions  ] %d user actions\n", actions);
    EXPECT_LT(actions, 112) << "LimeReport's designer takes 112 for the same job";
    const QString ours = dir.filePath(QStringLiteral("ours.txt"));
    const QString shipped = dir.filePath(QStringLiteral("shipped.txt"));
    ASSERT_EQ(render({file, QStringLiteral("-o"), ours, QStringLiteral("--locale"), QStringLiteral("en_US")}),
              QString());
    ASSERT_EQ(render({QStringLiteral(BXR_BINARY_DIR "/examples/reports/invoice.bxr"), QStringLiteral("-o"), shipped,
                      QStringLiteral("--locale"), QStringLiteral("en_US")}),
              QString());
    const QList<QStringList> expected = pagesOf(readText(shipped));
    const QList<QStringList> got = pagesOf(readText(ours));
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(got.size(), expected.size());
    for (int p = 0; p < qMin(got.size(), expected.size()); ++p) {
        if (got[p] == expected[p]) continue;
        int l = 0;
        while (l < qMin(got[p].size(), expected[p].size()) && got[p][l] == expected[p][l]) ++l;
        ADD_FAILURE() << "page " << p + 1 << " line " << l + 1 << ": got \"" << got[p].value(l).toStdString()
                      << "\", expected \"" << expected[p].value(l).toStdString() << "\"";
        break;
    }
}

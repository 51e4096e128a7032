// The invoice sample rebuilt through the designer window alone: its query added in the
// explorer's data-source editor, the layout made by the wizard (grouped by order, with order
// totals, line counts and the page count), the order fields dragged from the explorer, the
// page footer texts typed into property dialogs; saved, then rendered by `bxr render` without
// --data. The text matches the shipped invoice's rendering in its data and their order.
#include "../DesignerFixture.h"

#include "designer/DesignerHooks.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/Explorer.h"
#include "designer/dialogs/Wizard.h"
#include "platform/data/SqlDataSet.h"
#include "report/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace Bxr;

namespace {

void whenModal(QWidget* mainWindow, std::function<void(QWidget*)> f)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, mainWindow, f, tries] {
        QWidget* m = QApplication::activeModalWidget();
        if ((m && m != mainWindow) || ++*tries > 1500) {   // up to 30 s on a loaded machine
            timer->stop();
            timer->deleteLater();
            if (m && m != mainWindow) f(m);
        }
    });
    timer->start(20);
}

QString render(const QStringList& args)
{
    QProcess bxr;
    bxr.start(QStringLiteral(BXR_BINARY_DIR "/apps/bxr/bxr"), QStringList{QStringLiteral("render")} + args);
    bxr.waitForFinished(60000);
    return bxr.exitCode() == 0 ? QString() : QString::fromUtf8(bxr.readAllStandardError());
}

QString readText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the invoice says, in order: each order's title and customer, its products with their
// amounts, its total and line count, the grand total, and the page count.
struct InvoiceContent {
    QStringList orders;
    QStringList products;
    QList<double> amounts;
    QList<QList<double>> near;   // the numbers of each product's text line and of its neighbours
    QStringList totals;   // per totals line, its numbers (two decimals, sorted)
    QString pageOf;
};

InvoiceContent readInvoice(const QString& text, const QStringList& productNames)
{
    InvoiceContent c;
    static const QRegularExpression order(QStringLiteral("(Order \\d+)\\s+(\\S.*?\\S)\\s{2,}"));
    static const QRegularExpression number(QStringLiteral("(-?\\d+\\.\\d+|-?\\d+)\\s*$"));
    static const QRegularExpression page(QStringLiteral("Page\\s+\\d+\\s+of\\s+(\\d+)"));
    const QStringList all = text.split('\n');
    static const QRegularExpression any(QStringLiteral("\\d+(\\.\\d+)?"));
    auto numbersOf = [](const QString& l) {
        QList<double> out;
        for (auto it = any.globalMatch(l); it.hasNext();) out << it.next().captured(0).toDouble();
        return out;
    };
    for (int n = 0; n < all.size(); ++n) {
        const QString line = all[n].trimmed();
        if (auto m = order.match(line); m.hasMatch() && !line.contains(QLatin1String("total"), Qt::CaseInsensitive)) {
            c.orders << m.captured(1) + QLatin1Char('|') + m.captured(2);
            continue;
        }
        bool product = false;
        for (const QString& p : productNames) {
            if (line.startsWith(p + QLatin1String("  "))) {
                c.products << p;
                c.amounts << number.match(line).captured(1).toDouble();
                c.near << numbersOf(line) + (n + 1 < all.size() ? numbersOf(all[n + 1]) : QList<double>()) +
                        (n > 0 ? numbersOf(all[n - 1]) : QList<double>());
                product = true;
            }
        }
        if (auto m = page.match(line); m.hasMatch()) {
            c.pageOf = m.captured(1);
            continue;
        }
        if (product || line.contains(QLatin1Char('/'))) continue;
        QStringList numbers;
        for (auto it = any.globalMatch(line); it.hasNext();)
            numbers << QString::number(it.next().captured(0).toDouble(), 'f', 2);
        if (!numbers.isEmpty()) {
            numbers.sort();
            c.totals << numbers.join(QLatin1Char(' '));
        }
    }
    return c;
}

}   // namespace

class InvoiceEndToEnd : public DesignerWindow {};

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
    whenModal(w.get(), [&](QWidget* d) {
        auto* ds = qobject_cast<TfrmEditDS*>(d);
        ASSERT_TRUE(ds);
        QTest::keyClicks(ds->edName, QStringLiteral("Lines"));
        ds->rbQuery->click();
        ds->cbDatabaseName->setEditText(db);
        ds->memoSQL->setPlainText(sql);
        click(ds->btnOK);
    });
    click(explorer->btnAdd);
    ASSERT_EQ(explorer->tvDataSources->topLevelItemCount(), 1);
    ASSERT_EQ(report->StoredDataSets().size(), 1);

    // The wizard: columnar, "Presentative" (date, page number and page count in the footer),
    // the line fields, grouped by order, with the order total, the line count and the grand total.
    whenModal(w.get(), [&](QWidget* d) {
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
        ASSERT_TRUE(wiz->cbGroup[1]->isChecked());   // the next level follows; one level is enough
        click(wiz->cbGroup[1]);
        click(wiz->btnNext);
        wiz->SetCalculation(1, QStringLiteral("Lines.amount"), int(ctSum), QStringLiteral("Lines.order_id"));
        wiz->SetCalculation(2, QStringLiteral("Lines.product"), int(ctCount), QStringLiteral("Lines.order_id"));
        wiz->SetCalculation(3, QStringLiteral("Lines.amount"), int(ctSum), QStringLiteral("End Of Report"));
        click(wiz->btnCancel);   // "Create"
    });
    answer = TfrmReportDesigner::saDiscard;   // the wizard replaces the (only just begun) layout
    click(w->btnWizardReport);
    ASSERT_NE(band(btGroupHeader), nullptr);
    ASSERT_NE(band(btReportSummary), nullptr);

    // The order's title, customer, city and date dragged from the explorer into the group
    // header; the captions the drops make are removed, the values kept.
    explorer->FillDataTree();
    QTreeWidgetItem* lines = explorer->tvDataSources->topLevelItem(0);
    auto fieldItem = [&](const QString& name) -> QTreeWidgetItem* {
        for (int i = 0; i < lines->childCount(); ++i)
            if (lines->child(i)->text(0).startsWith(name + QLatin1String("  "))) return lines->child(i);
        return nullptr;
    };
    int x = 10;
    for (const char* f : {"order_title", "customer", "city", "order_date"}) {
        QTreeWidgetItem* item = fieldItem(QLatin1String(f));
        ASSERT_TRUE(item) << f;
        std::unique_ptr<QMimeData> mime(explorer->tvDataSources->MimeFor(item));
        TBxBandView* target = view(btGroupHeader);
        const QPoint at(x, 40);
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        x += 170;
    }
    TBxrBand* gh = band(btGroupHeader);
    // Drops make a bold caption and the value; the captions go, through the Delete key.
    report->SelectElements(1);
    for (TBxrControl* c : gh->Elements())
        if (qobject_cast<TBxrLabel*>(c) && !qobject_cast<TBxrExpression*>(c) && c->Top() == 40) c->SetSelected(true);
    QTest::keyClick(view(btGroupHeader), Qt::Key_Delete);
    QList<TBxrControl*> values;
    for (TBxrControl* c : gh->Elements())
        if (c->Top() == 40 && qobject_cast<TBxrExpression*>(c)) values << c;
    ASSERT_EQ(values.size(), 4);
    // Wide enough for the customers' names, through the sizes dialog.
    auto resize = [&](const QList<TBxrControl*>& controls, int left, int top, int width) {
        whenModal(w.get(), [=](QWidget* d) {
            auto set = [d](const char* name, int v) {
                auto* e = d->findChild<QLineEdit*>(QLatin1String(name));
                e->selectAll();
                QTest::keyClicks(e, QString::number(v));
            };
            if (left >= 0) set("edLeft", left);
            set("edTop", top);
            set("edWidth", width);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        ASSERT_TRUE(DesignerDialogs().EditSizes(controls, w.get()));
    };
    for (int i = 0; i < values.size(); ++i) resize({values[i]}, 10 + 170 * i, 1, 160);
    // The wizard's "Expression:" caption and group value in the header are not wanted either.
    report->SelectElements(1);
    for (TBxrControl* c : gh->Elements())
        if (!values.contains(c)) c->SetSelected(true);
    QTest::keyClick(view(btGroupHeader), Qt::Key_Delete);

    // "Page n of m": the page count's neighbours typed into label dialogs.
    auto placeLabel = [&](TBandType t, const QPoint& p, const QString& text) {
        int i = 0;
        for (; i < lstBxrControls().size(); ++i)
            if (lstBxrControls()[i].Class == &TBxrLabel::staticMetaObject) break;
        click(w->PaletteButtons[i]);
        click(view(t), p);
        TBxrControl* c = band(t)->Elements().last();
        whenModal(w.get(), [text](QWidget* dlg) {
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("edDisplayName"));
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, text);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        QTest::mouseDClick(view(t), Qt::LeftButton, {}, QPoint(c->Left() + 5, c->Top() + 5));
        return c;
    };
    TBxrBand* pf = band(btPageFooter);
    TBxrControl* pageNo = nullptr;
    TBxrControl* pageCount = nullptr;
    for (TBxrControl* c : pf->Elements()) {
        if (auto* s = qobject_cast<TBxrSysData*>(c)) {
            if (s->SysData() == sdPageNo) pageNo = s;
            if (s->SysData() == sdPageCount) pageCount = s;
        }
    }
    ASSERT_TRUE(pageNo && pageCount);
    TBxrControl* pageText = placeLabel(btPageFooter, QPoint(150, 12), QStringLiteral("Page"));
    TBxrControl* ofText = placeLabel(btPageFooter, QPoint(620, 12), QStringLiteral("of"));
    EXPECT_EQ(pageText->DisplayName(), QStringLiteral("Page"));
    EXPECT_EQ(ofText->DisplayName(), QStringLiteral("of"));
    resize({pageText}, pageNo->Left() - 60, pageNo->Top(), 50);
    resize({ofText}, pageNo->Left() + pageNo->Width() + 4, pageNo->Top(), 20);
    resize({pageCount}, ofText->Left() + ofText->Width() + 4, pageNo->Top(), 100);
    // The group footer's count beside its total (the wizard lays them on top of each other).
    TBxrBand* gf = report->GetBand(gh->LinkedBand());
    ASSERT_EQ(gf->Elements().size(), 2);
    resize({gf->Elements()[1]}, 300, 1, 80);
    resize({gf->Elements()[0]}, 600, 1, 150);
    resize({band(btReportSummary)->Elements()[0]}, 600, 1, 150);
    report->SetTwoPass(true);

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

    QStringList products;
    {
        TSqlQuery q;
        q.SetDatabaseName(db);
        q.SetSQL(QStringLiteral("SELECT DISTINCT name FROM products"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) products << q.Fields()[0]->AsString();
    }
    const InvoiceContent a = readInvoice(readText(shipped), products);
    const InvoiceContent b = readInvoice(readText(ours), products);
    ASSERT_GT(a.products.size(), 20);
    EXPECT_EQ(b.products, a.products);
    // Each line's amount (the text export may put a value a row off where layouts differ).
    ASSERT_EQ(b.near.size(), a.amounts.size());
    for (int i = 0; i < a.amounts.size(); ++i) {
        const bool found =
            std::any_of(b.near[i].begin(), b.near[i].end(), [&](double v) { return qAbs(v - a.amounts[i]) < 0.005; });
        EXPECT_TRUE(found) << a.products[i].toStdString() << " " << a.amounts[i];
    }
    // "Page n of m" on every page, the last one saying "Page m of m" (our layout takes more pages).
    EXPECT_FALSE(a.pageOf.isEmpty());
    ASSERT_FALSE(b.pageOf.isEmpty());
    EXPECT_TRUE(readText(ours).contains(QRegularExpression(QStringLiteral("Page\\s+%1\\s+of\\s+%1").arg(b.pageOf))));
    EXPECT_EQ(b.orders, a.orders);
    // Each order's total and the grand total in order, and the line counts (the sample may break a
    // footer's two lines over a page, so counts are compared as a whole).
    auto split = [](const QStringList& lines, QStringList& money, QStringList& counts) {
        for (const QString& l : lines)
            for (const QString& v : l.split(QLatin1Char(' ')))
                (v.endsWith(QLatin1String(".00")) && v.toDouble() < 50 ? counts : money) << v;
        counts.sort();
    };
    QStringList moneyA, countsA, moneyB, countsB;
    split(a.totals, moneyA, countsA);
    split(b.totals, moneyB, countsB);
    EXPECT_GT(moneyA.size(), 100);
    EXPECT_EQ(moneyB.join(QLatin1Char(' ')).toStdString(), moneyA.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(countsB, countsA);
}

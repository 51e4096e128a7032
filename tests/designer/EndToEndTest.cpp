// A page built with the mouse and the keys only, saved through the file dialog, loaded again
// and rendered by `bxr render` into text.
#include "DesignerFixture.h"
#include "ToolRun.h"

#include "controls/StyleCombos.h"
#include "designer/ReportSettingsDialog.h"
#include "report/Registry.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace Bxr;

namespace {

// Runs f on the next modal dialog as soon as it is up; a dialog already answered (and maybe
// still closing) is never answered twice.
void whenModal(QWidget* mainWindow, std::function<void(QWidget*)> f)
{
    static QList<QPointer<QWidget>> answered;
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, mainWindow, f, tries] {
        QWidget* m = QApplication::activeModalWidget();
        const bool fresh = m && m != mainWindow && m->isVisible() && !answered.contains(m);
        if (fresh || ++*tries > 1500) {   // 30 s: a loaded machine is slow to show a dialog
            timer->stop();
            timer->deleteLater();
            if (fresh) {
                answered.append(m);
                f(m);
            }
        }
    });
    timer->start(20);
}

int paletteIndex(const QMetaObject* mo)
{
    for (int i = 0; i < lstBxrControls().size(); ++i) {
        if (lstBxrControls()[i].Class == mo) {
            return i;
        }
    }
    return -1;
}

}   // namespace

class DesignerEndToEnd : public DesignerWindow {
protected:
    void SetUp() override
    {
        DesignerWindow::SetUp();
        TfrmReportDesigner::AskSaveHook = nullptr;
        TfrmReportDesigner::FileNameHook = nullptr;   // the real file dialog
    }
    // Places an element of the class with the palette at p of the band's view.
    TBxrControl* place(const QMetaObject* mo, TBandType t, const QPoint& p)
    {
        const int i = paletteIndex(mo);
        click(w->PaletteButtons[i]);
        click(view(t), p);
        return band(t)->Elements().last();
    }
    // Double-clicks the element and types its text into its property dialog.
    void setText(TBxrControl* c, const QString& text)
    {
        whenModal(w.get(), [text](QWidget* dlg) {
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("edDisplayName"));
            if (name) {
                name->setFocus();
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, text);
            }
            auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOK"));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseDClick(view(c->Band()), Qt::LeftButton, {}, QPoint(c->Left() + 5, c->Top() + 5));
    }
    void keys(TBxrControl* c, Qt::Key key, int times, Qt::KeyboardModifiers mods = {})
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(view(c->Band()), key, mods);
        }
    }
};

TEST_F(DesignerEndToEnd, APageBuiltWithMouseAndKeysRendersAsDesigned)
{
    if (!TBxrControl::EditPropertiesHook) {
        GTEST_SKIP() << "no element property dialog in this build";
    }
    // a dialog nobody answered fails the test instead of hanging it
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != w.get()) {
            ADD_FAILURE() << "unanswered dialog " << m->metaObject()->className();
            m->close();
        }
    });
    watchdog.start(90000);
    // a report title band, from the report settings dialog
    whenModal(w.get(), [](QWidget* dlg) {
        auto* set = qobject_cast<TfrmReportSet*>(dlg);
        ASSERT_TRUE(set);
        set->pcReportSet->setCurrentIndex(1);
        QTest::mouseClick(set->cbReportTitle, Qt::LeftButton, {}, QPoint(5, set->cbReportTitle->height() / 2));
        QTest::mouseClick(set->btnOK, Qt::LeftButton);
    });
    click(w->btnReportSet);
    ASSERT_NE(band(btReportTitle), nullptr);

    // the title: larger and bold
    TBxrControl* title = place(&TBxrLabel::staticMetaObject, btReportTitle, QPoint(16, 8));
    typeFontSize(16);
    click(w->btnBold);
    keys(title, Qt::Key_Right, 250);   // wider
    keys(title, Qt::Key_Down, 10);   // taller
    setText(title, QStringLiteral("Sales report"));
    EXPECT_EQ(title->Font()->Size(), 16);
    EXPECT_TRUE(title->Font()->Style().testFlag(TFont::fsBold));

    // three column labels at uneven heights, then lined up with "Align tops"
    TBxrControl* product = place(&TBxrLabel::staticMetaObject, btPageHeader, QPoint(16, 12));
    setText(product, QStringLiteral("Product"));
    TBxrControl* qty = place(&TBxrLabel::staticMetaObject, btPageHeader, QPoint(300, 18));
    setText(qty, QStringLiteral("Qty"));
    TBxrControl* amount = place(&TBxrLabel::staticMetaObject, btPageHeader, QPoint(500, 15));
    setText(amount, QStringLiteral("Amount"));
    drag(view(btPageHeader), QPoint(8, 6), QPoint(620, 44));   // rubber band round all three
    ASSERT_TRUE(product->Selected() && qty->Selected() && amount->Selected());
    click(w->AlignButtons[5]);
    EXPECT_EQ(qty->Top(), 12);
    EXPECT_EQ(amount->Top(), 12);
    // a rectangle and a line under them
    place(&TBxrRectangle::staticMetaObject, btPageHeader, QPoint(640, 8));
    TBxrControl* line = place(&TBxrLine::staticMetaObject, btPageHeader, QPoint(16, 60));
    keys(line, Qt::Key_Right, 550);

    // the date in the page footer
    TBxrControl* date = place(&TBxrSysData::staticMetaObject, btPageFooter, QPoint(16, 10));
    keys(date, Qt::Key_Right, 60);
    EXPECT_EQ(qobject_cast<TBxrSysData*>(date)->SysData(), sdDateTime);
    EXPECT_TRUE(w->Modified());

    // save through the file dialog, typing the name
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.bxr"));
    whenModal(w.get(), [file](QWidget* dlg) {
        auto* fd = qobject_cast<QFileDialog*>(dlg);
        ASSERT_TRUE(fd) << dlg->metaObject()->className();
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
        // On a loaded machine the name completer's popup can take that Return for itself;
        // the dialog then still waits for its OK, with the typed name.
        QCoreApplication::processEvents();
        if (fd->isVisible()) QMetaObject::invokeMethod(fd, "accept");
    });
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(w->Modified());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("page.bxr")));

    // load it again
    TComponent o;
    auto* loaded = new TBxReport(&o);
    loaded->LoadReport(file);
    ASSERT_EQ(loaded->BandCount(), 4);
    const TBxrBand* header = loaded->GetBand(loaded->GetIndexBand(btPageHeader));
    ASSERT_EQ(header->Elements().size(), 5);
    EXPECT_EQ(header->Elements()[1]->DisplayName(), QStringLiteral("Qty"));
    EXPECT_EQ(header->Elements()[1]->Top(), 12);

    // and render it
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    QFile data(csv);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("product,qty\nTea,2\nCoffee,3\n");
    data.close();
    const QString out = dir.filePath(QStringLiteral("page.txt"));
    const ToolRun bxr =
        RunBxr({QStringLiteral("render"), file, QStringLiteral("-o"), out, QStringLiteral("--data"),
                QStringLiteral("Rows=csv:") + csv, QStringLiteral("--locale"), QStringLiteral("en_US")});
    ASSERT_EQ(bxr.status, 0) << bxr.err.toStdString();
    QFile text(out);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QString& l : QString::fromUtf8(text.readAll()).split('\n')) {
        if (!l.trimmed().isEmpty()) {
            lines.append(l.trimmed());
        }
    }
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Sales report"));
    const QRegularExpression columns(QStringLiteral("^Product\\s+Qty\\s+Amount$"));
    EXPECT_TRUE(columns.match(lines[1]).hasMatch()) << lines[1].toStdString();
    const QRegularExpression day(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4} \\d{1,2}:\\d{2}(:\\d{2})?( [AP]M)?$"));
    EXPECT_TRUE(day.match(lines[2]).hasMatch()) << lines[2].toStdString();
}

// The Qt Designer plugin as Qt Designer loads it: its palette, the widgets it creates, the
// component verbs in the task menu, and a form that keeps its report through a .ui file.
#include "designer/DesignerWindow.h"
#include "designer/widgets/ComponentWidget.h"
#include "platform/data/MemDataSet.h"
#include "report/Band.h"
#include "report/Report.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>
#include <QtDesigner/QExtensionManager>
#include <QtDesigner/QFormBuilder>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Loads the plugin library and returns its root object as a widget collection. A failed load
// records a test failure with the loader's message but does not stop the test. The cast then gives
// null, so a caller that must stop has to assert on the result itself.
QDesignerCustomWidgetCollectionInterface* Collection()
{
    // Static, so later calls reuse the same loader and get the same root object. What one test
    // does to a plugin object, such as initialize(), is therefore seen by later tests in the
    // process.
    static QPluginLoader loader(QStringLiteral(BXR_DESIGNER_PLUGIN));
    QObject* instance = loader.instance();
    EXPECT_TRUE(instance) << loader.errorString().toStdString();
    return qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
}

// Finds a widget's plugin object by exact class name, or gives nullptr when none matches. The
// object belongs to the collection, so callers must not delete it.
QDesignerCustomWidgetInterface* Widget(const QString& name)
{
    for (QDesignerCustomWidgetInterface* w : Collection()->customWidgets())
        if (w->name() == name) return w;
    return nullptr;
}

// Closes the next modal window once it is up (preview, designer, message box), noting its class.
QString g_closed;
void CloseNextModal(bool* seen)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, tries] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            *seen = true;
            g_closed = ClassicName(m->metaObject());
            m->close();
        }
        if (*seen || ++*tries > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// A property sheet that, as Qt Designer's does, keeps the dynamic properties of a widget as it
// found them when it first saw the widget, and sets them through itself.
class TCachingSheet : public QObject, public QDesignerPropertySheetExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)
public:
    TCachingSheet(QObject* widget, QObject* parent) : QObject(parent), m_widget(widget)
    {
        for (const QByteArray& name : widget->dynamicPropertyNames()) {
            m_names << QString::fromLatin1(name);
            m_values << widget->property(name.constData());
        }
    }
    int count() const override { return int(m_names.size()); }
    int indexOf(const QString& name) const override { return int(m_names.indexOf(name)); }
    QString propertyName(int index) const override { return m_names.value(index); }
    QString propertyGroup(int) const override { return QString(); }
    void setPropertyGroup(int, const QString&) override {}
    bool hasReset(int) const override { return false; }
    bool reset(int) override { return false; }
    bool isVisible(int) const override { return true; }
    void setVisible(int, bool) override {}
    bool isAttribute(int) const override { return false; }
    void setAttribute(int, bool) override {}
    QVariant property(int index) const override { return m_values.value(index); }
    void setProperty(int index, const QVariant& value) override
    {
        m_values[index] = value;
        m_widget->setProperty(m_names[index].toLatin1().constData(), value);
    }
    bool isChanged(int) const override { return false; }
    void setChanged(int, bool) override {}
    bool isEnabled(int) const override { return true; }

private:
    QObject* m_widget;
    QStringList m_names;
    QVariantList m_values;
};

class TCachingSheetFactory : public QExtensionFactory {
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override
    {
        if (iid != QLatin1String(Q_TYPEID(QDesignerPropertySheetExtension))) return nullptr;
        return new TCachingSheet(object, parent);
    }
};

// A form editor core of our own, as Qt Designer hands one to its plugins; one for the whole run,
// as Qt Designer has, since a plugin is initialized once.
class TFormEditor : public QDesignerFormEditorInterface {
public:
    TFormEditor()
    {
        setExtensionManager(new QExtensionManager(this));
        extensionManager()->registerExtensions(new TCachingSheetFactory(extensionManager()),
                                               Q_TYPEID(QDesignerPropertySheetExtension));
    }
};

TFormEditor& Core()
{
    static auto* core = new TFormEditor;
    return *core;
}

}   // namespace

TEST(DesignerPlugin, OffersEveryComponentAndControlInItsPaletteGroup)
{
    ASSERT_TRUE(Collection());
    QMap<QString, QStringList> groups;
    for (QDesignerCustomWidgetInterface* w : Collection()->customWidgets()) {
        groups[w->group()] << w->name();
        std::unique_ptr<QWidget> made(w->createWidget(nullptr));
        ASSERT_TRUE(made) << w->name().toStdString();
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), w->name());
        EXPECT_FALSE(w->icon().isNull()) << w->name().toStdString();
        EXPECT_TRUE(w->domXml().contains(w->name()));
        EXPECT_FALSE(w->includeFile().isEmpty());
    }
    EXPECT_EQ(groups.value(QStringLiteral("BxReport Designer")),
              QStringList({"Bxr::TBxReportWidget", "Bxr::TBxPrintDataWidget", "Bxr::TBxPrintStringGridWidget",
                           "Bxr::TBxPrintTextWidget", "Bxr::TBxrCompositeReportWidget", "Bxr::TBxrPreview",
                           "Bxr::TBxRuler", "Bxr::TBxPrintDecisionGridWidget"}));
    EXPECT_EQ(groups.value(QStringLiteral("ZuZedoduzuvo")),
              QStringList({"Bxr::TBxNumberEdit", "Bxr::TColorButton", "Bxr::TBxColorsCombo", "Bxr::TBxFontNamesCombo",
                           "Bxr::TBxFontSizesCombo", "Bxr::TBxBrushPenStyleCombo"}));
}

TEST(DesignerPlugin, ComponentPropertiesAreMirroredForThePropertyEditor)
{
    std::unique_ptr<QWidget> w(Widget(QStringLiteral("Bxr::TBxReportWidget"))->createWidget(nullptr));
    auto* host = qobject_cast<TBxReportWidget*>(w.get());
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->MirroredProperties().contains("TwoPass"));
    EXPECT_TRUE(host->MirroredProperties().contains("Frame.Color"));
    host->setProperty("TwoPass", true);   // as the property editor or uic sets it
    host->setProperty("BarNumber", 2);
    EXPECT_TRUE(host->Report()->TwoPass());
    EXPECT_EQ(host->Report()->BarNumber(), 2);
}

TEST(DesignerPlugin, TaskMenuVerbsPreviewPrintAndDesignTheComponent)
{
    TFormEditor& core = Core();
    QDesignerCustomWidgetInterface* reportPlugin = Widget(QStringLiteral("Bxr::TBxReportWidget"));
    reportPlugin->initialize(&core);
    Widget(QStringLiteral("Bxr::TBxPrintTextWidget"))->initialize(&core);

    std::unique_ptr<QWidget> text(Widget(QStringLiteral("Bxr::TBxPrintTextWidget"))->createWidget(nullptr));
    auto* textMenu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), text.get());
    ASSERT_TRUE(textMenu);
    ASSERT_EQ(textMenu->taskActions().size(), 2);
    EXPECT_EQ(textMenu->taskActions()[0]->text(), QStringLiteral("Preview..."));
    EXPECT_EQ(textMenu->taskActions()[1]->text(), QStringLiteral("Print..."));
    EXPECT_EQ(textMenu->preferredEditAction(), textMenu->taskActions()[0]);

    // With nothing to print on the form, "Preview..." and "Print..." say so instead of doing nothing.
    std::unique_ptr<QWidget> table(Widget(QStringLiteral("Bxr::TBxPrintDataWidget"))->createWidget(nullptr));
    bool seen = false;
    for (QAction* verb :
         qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), table.get())->taskActions()) {
        seen = false;
        CloseNextModal(&seen);
        verb->trigger();
        EXPECT_TRUE(seen) << "no message for " << verb->text().toStdString();
        EXPECT_EQ(g_closed, QStringLiteral("QMessageBox")) << verb->text().toStdString();
    }

    std::unique_ptr<QWidget> w(reportPlugin->createWidget(nullptr));
    auto* host = qobject_cast<TBxReportWidget*>(w.get());
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), host);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->taskActions().size(), 3);
    QAction* design = menu->taskActions()[2];
    EXPECT_EQ(design->text(), QStringLiteral("Design report..."));
    EXPECT_EQ(menu->preferredEditAction(), design);   // what a double click runs

    // "Design report..." opens the designer on the component; what it changes stays with it.
    const auto designer = TBxReport::DesignerWindowProc;
    TBxReport* designed = nullptr;
    TBxReport::DesignerWindowProc = [&designed](TBxReport* r) {
        designed = r;
        r->AddBand(btReportTitle, false);
    };
    design->trigger();
    TBxReport::DesignerWindowProc = designer;
    EXPECT_EQ(designed, host->Report());
    EXPECT_TRUE(host->ComponentText().contains(QStringLiteral("btReportTitle")));

    // The real designer window opens, modal, and is closed again.
    seen = false;
    CloseNextModal(&seen);
    design->trigger();
    EXPECT_TRUE(seen) << "the designer window did not open";
    EXPECT_EQ(g_closed, QStringLiteral("TfrmReportDesigner"));

    // "Preview..." prepares the report and shows it in the preview window.
    TMemDataSet data;
    data.AddFieldDef(QStringLiteral("n"), ftInteger);
    data.AppendRecord({Variant(1)});
    data.Open();
    host->Report()->SetDataSet(&data);
    seen = false;
    CloseNextModal(&seen);
    menu->taskActions()[0]->trigger();
    EXPECT_TRUE(seen) << "the preview window did not open";
    EXPECT_EQ(g_closed, QStringLiteral("TfrmBxPreview"));
    host->Report()->SetDataSet(nullptr);
}

// The form editor's copy of the mirrored properties follows the component: when a form being
// loaded gives it its text, and after the report designer changed it.
TEST(DesignerPlugin, TheFormEditorSeesTheComponentsPropertiesAfterANewTextAndADesignerEdit)
{
    TFormEditor& core = Core();
    QDesignerCustomWidgetInterface* plugin = Widget(QStringLiteral("Bxr::TBxReportWidget"));
    plugin->initialize(&core);
    std::unique_ptr<QWidget> w(plugin->createWidget(nullptr));
    auto* host = qobject_cast<TBxReportWidget*>(w.get());
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core.extensionManager(), host);
    ASSERT_TRUE(sheet);
    const int language = sheet->indexOf(QStringLiteral("Language.LanguageID"));
    const int twoPass = sheet->indexOf(QStringLiteral("TwoPass"));
    ASSERT_GE(language, 0);
    ASSERT_GE(twoPass, 0);

    TBxReportWidget german;
    german.Report()->Language()->SetLanguageID(lnGerman);
    host->SetComponentText(german.ComponentText());
    EXPECT_EQ(sheet->property(language).toString(), QStringLiteral("lnGerman"));

    const bool before = host->Report()->TwoPass();
    const auto designer = TBxReport::DesignerWindowProc;
    TBxReport::DesignerWindowProc = [](TBxReport* r) { r->SetTwoPass(!r->TwoPass()); };
    qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), host)->taskActions().last()->trigger();
    TBxReport::DesignerWindowProc = designer;
    EXPECT_EQ(host->Report()->TwoPass(), !before);
    EXPECT_EQ(sheet->property(twoPass).toBool(), !before);
    EXPECT_EQ(host->Report()->Language()->LanguageID(), lnGerman);   // the sheet wrote back what it had
}

// In Qt Designer a component shows on the form and is in design state, so that "Preview..."
// shows the preview window rather than the program's handler; built by uic it stays hidden.
TEST(DesignerPlugin, AComponentShowsAndIsDesignedInQtDesignerOnly)
{
    QWidget form;
    auto* atRunTime = new TBxReportWidget(&form);
    QDesignerCustomWidgetInterface* plugin = Widget(QStringLiteral("Bxr::TBxReportWidget"));
    plugin->initialize(&Core());
    auto* inDesigner = qobject_cast<TBxReportWidget*>(plugin->createWidget(&form));
    ASSERT_TRUE(inDesigner);
    form.show();
    EXPECT_FALSE(atRunTime->isVisible());
    EXPECT_FALSE(atRunTime->Report()->IsDesigning());
    EXPECT_TRUE(inDesigner->isVisible());
    inDesigner->SetComponentText(atRunTime->ComponentText());   // the form being loaded
    EXPECT_TRUE(inDesigner->Report()->IsDesigning());

    TMemDataSet data;
    data.AddFieldDef(QStringLiteral("n"), ftInteger);
    data.AppendRecord({Variant(1)});
    data.Open();
    inDesigner->Report()->SetDataSet(&data);
    bool handled = false;
    inDesigner->Report()->OnPreview = [&handled](TComponent*) { handled = true; };
    bool seen = false;
    CloseNextModal(&seen);
    qt_extension<QDesignerTaskMenuExtension*>(Core().extensionManager(), inDesigner)->taskActions()[0]->trigger();
    EXPECT_TRUE(seen) << "the preview window did not open";
    EXPECT_EQ(g_closed, QStringLiteral("TfrmBxPreview"));
    EXPECT_FALSE(handled);
    inDesigner->Report()->SetDataSet(nullptr);
}

TEST(DesignerPlugin, AFormKeepsItsReportThroughTheUiFile)
{
    QWidget form;
    form.setObjectName(QStringLiteral("Form"));
    auto* host = qobject_cast<TBxReportWidget*>(Widget(QStringLiteral("Bxr::TBxReportWidget"))->createWidget(&form));
    host->setObjectName(QStringLiteral("invoiceReport"));
    TBxReport* report = host->Report();
    report->AddBand(btPageHeader, false);
    const int detail = report->AddBand(btDetail, false);
    report->GetBand(detail)->SetHeight(33);
    report->SetBarNumber(2);
    const QString original = host->ComponentText();

    QFormBuilder builder;
    builder.addPluginPath(QFileInfo(QStringLiteral(BXR_DESIGNER_PLUGIN)).absolutePath());
    QBuffer ui;
    ui.open(QIODevice::WriteOnly);
    builder.save(&ui, &form);
    ui.close();
    ASSERT_TRUE(ui.data().contains("class=\"Bxr::TBxReportWidget\"")) << ui.data().toStdString();

    ui.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> loaded(builder.load(&ui));
    ASSERT_TRUE(loaded) << builder.errorString().toStdString();
    auto* again = loaded->findChild<TBxReportWidget*>(QStringLiteral("invoiceReport"));
    ASSERT_TRUE(again) << ui.data().toStdString();
    EXPECT_EQ(again->ComponentText(), original);
    EXPECT_EQ(again->Report()->Bands().size(), report->Bands().size());
    EXPECT_EQ(again->Report()->GetBand(detail)->Height(), 33);
    EXPECT_EQ(again->Report()->BarNumber(), 2);
}

// The designer opened from the task menu edits the form's report: closing it goes back to the
// form with the edits, asking for no report file.
TEST(DesignerPlugin, ClosingTheDesignerOfAFormsReportAsksForNoFile)
{
    TFormEditor& core = Core();
    QDesignerCustomWidgetInterface* plugin = Widget(QStringLiteral("Bxr::TBxReportWidget"));
    plugin->initialize(&core);
    std::unique_ptr<QWidget> w(plugin->createWidget(nullptr));
    auto* host = qobject_cast<TBxReportWidget*>(w.get());
    int asked = 0;
    TfrmReportDesigner::AskSaveHook = [&](QWidget*, const QString&) {
        ++asked;
        return TfrmReportDesigner::saCancel;   // a question would keep the window open
    };
    bool closed = false;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* designer = qobject_cast<TfrmReportDesigner*>(QApplication::activeModalWidget());
        if (!designer) return;
        designer->Report()->AddBand(btReportTitle, false);
        designer->ReCreateBands();
        designer->Changed();   // an edit: the window has something to save
        EXPECT_TRUE(designer->Modified());
        designer->close();
        closed = !designer->isVisible();
        if (!closed) designer->reject();   // do not leave the test hanging
        timer->stop();
        timer->deleteLater();
    });
    timer->start(20);
    qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), host)->taskActions().last()->trigger();
    TfrmReportDesigner::AskSaveHook = {};
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(host->ComponentText().contains(QStringLiteral("btReportTitle"))) << "the edit went to the form";
    EXPECT_FALSE(host->Report()->KeptByHolder());
}

// A form as Qt Designer's writer saves it, built by uic: the report is set up once and left out
// of retranslateUi (so also out of the program's translation files).
TEST(DesignerPlugin, AFormSavedByTheDesignersWriterKeepsTheReportOutOfTranslation)
{
    QWidget form;
    form.setObjectName(QStringLiteral("SavedForm"));
    auto* host = qobject_cast<TBxReportWidget*>(Widget(QStringLiteral("Bxr::TBxReportWidget"))->createWidget(&form));
    host->setObjectName(QStringLiteral("invoiceReport"));
    const int title = host->Report()->AddBand(btReportTitle, false);
    host->Report()->GetBand(title)->SetHeight(44);
    const int bands = int(host->Report()->Bands().size());
    QTemporaryDir dir;
    const QString uiFile = dir.filePath("saved.ui");
    {
        QFormBuilder builder;
        QFile ui(uiFile);
        ASSERT_TRUE(ui.open(QIODevice::WriteOnly));
        builder.save(&ui, &form);
    }
    QProcess uic;
    uic.start(QStringLiteral(BXR_UIC), {uiFile});
    ASSERT_TRUE(uic.waitForFinished(60000));
    ASSERT_EQ(uic.exitCode(), 0) << uic.readAllStandardError().toStdString();
    const QString code = QString::fromUtf8(uic.readAllStandardOutput());
    const qsizetype retranslate = code.indexOf(QStringLiteral("void retranslateUi("));
    ASSERT_GT(retranslate, 0) << code.toStdString();
    const QString setup = code.left(retranslate), translated = code.mid(retranslate);
    EXPECT_TRUE(setup.contains(QStringLiteral("btReportTitle"))) << setup.toStdString();
    EXPECT_FALSE(translated.contains(QStringLiteral("btReportTitle"))) << translated.toStdString();
    EXPECT_FALSE(translated.contains(QStringLiteral("ComponentText"))) << translated.toStdString();

    // And the form reads back: the report arrives whole.
    QFormBuilder builder;
    builder.addPluginPath(QFileInfo(QStringLiteral(BXR_DESIGNER_PLUGIN)).absolutePath());
    QFile ui(uiFile);
    ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> loaded(builder.load(&ui));
    ASSERT_TRUE(loaded);
    auto* again = loaded->findChild<TBxReportWidget*>(QStringLiteral("invoiceReport"));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->Report()->Bands().size(), bands);
    EXPECT_EQ(again->Report()->GetBand(title)->Height(), 44);
}

#include "DesignerPluginTest.moc"

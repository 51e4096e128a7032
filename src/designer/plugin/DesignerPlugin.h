#pragma once
// The Qt Designer plugin of the report components: every widget of the two palette groups and
// the component verbs ("Preview...", "Print...", "Design report...") in the task menu.

#include "platform/core/BxrGlobal.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QIcon>
#include <functional>

class QDesignerFormEditorInterface;

namespace Bxr {

// One widget on the widget box.
class BXR_EXPORT TBxWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    struct TEntry {
        QString className;
        QString group;
        QString header;
        QString toolTip;
        bool container;
        std::function<QWidget*(QWidget*)> create;
    };
    TBxWidgetPlugin(TEntry entry, QObject* parent);

    // The class as uic writes it into a host's code, with its namespace ("Bxr::TBxRuler").
    QString name() const override { return QStringLiteral("Bxr::") + m_entry.className; }
    QString group() const override { return m_entry.group; }
    QString toolTip() const override { return m_entry.toolTip; }
    QString whatsThis() const override { return m_entry.toolTip; }
    QString includeFile() const override { return m_entry.header; }
    QIcon icon() const override;
    bool isContainer() const override { return m_entry.container; }
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    TEntry m_entry;
    bool m_initialized = false;
    QDesignerFormEditorInterface* m_core = nullptr;
};

class BXR_EXPORT TBxrDesignerPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit TBxrDesignerPlugins(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return m_widgets; }

private:
    QList<QDesignerCustomWidgetInterface*> m_widgets;
};

}   // namespace Bxr

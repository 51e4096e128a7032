#pragma once
// The explorer: a tool window beside the designer with three trees, the report's structure
// (bands and their elements, which move between bands by drag and drop), its data sources
// (data sets and fields, which are dragged onto bands) and the system variables (also dragged).

#include "platform/core/BxrGlobal.h"
#include "report/Controls.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QPushButton;
class QTabWidget;
class QTimer;

namespace Bxr {

class TBxDesignerWindowLink;
class TBxReport;

// A tree whose drags carry the designer's drag formats.
class BXR_EXPORT TBxrExplorerTree : public QTreeWidget {
    Q_OBJECT
public:
    TBxrExplorerTree(int kind, QWidget* parent);
    int Kind() const { return m_kind; }   // 0 structure, 1 data sources, 2 variables
    std::function<void(int sourceCode, QTreeWidgetItem* target)> OnMoveElement;
    // Whether an element node still shows the element at its code (structure tree only).
    std::function<bool(const QTreeWidgetItem* item)> IsCurrent;

    // The drag contents of an item; null when it cannot be dragged.
    QMimeData* MimeFor(QTreeWidgetItem* item) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool canDrop(const QMimeData* mime, QTreeWidgetItem* target) const;
    int m_kind;
};

class BXR_EXPORT TfrmBxrExplorer : public QWidget {
    Q_OBJECT
public:
    TfrmBxrExplorer(TBxReport* report, TBxDesignerWindowLink* window, QWidget* parent);

    virtual void FillStringsFromRes();
    // Refills the three trees from the report.
    void Refill();
    void FillReportTree();
    void FillDataTree();
    void FillVariablesTree();
    // Moves an element (by code) onto a band node (to its end) or before an element node.
    void MoveElement(int sourceCode, QTreeWidgetItem* target);

    // Refills the structure tree when the report's bands or elements changed since the last
    // fill. The designer window calls it after each change of structure; while the explorer is
    // shown it also looks twice a second, for changes made behind the window's back.
    void CheckForChanges();
    // True when an element node still stands for the element at its code.
    bool IsCurrentNode(const QTreeWidgetItem* item) const;

    void AddDataSet();
    void EditDataSet();
    void DeleteDataSet();
    // The report's declared parameters, listed under the custom variables: the parameter
    // dialog opens on them (Add: with a new one), Delete removes the one chosen.
    void EditParameters(bool add);
    void DeleteParameter();

    QTabWidget* pcExplorer;
    TBxrExplorerTree* tvReport;
    TBxrExplorerTree* tvDataSources;
    TBxrExplorerTree* tvVariables;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnVarAdd;
    QPushButton* btnVarEdit;
    QPushButton* btnVarDelete;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateButtons();
    QString fieldDescription(const class TField* field) const;
    QString structureSignature() const;
    QString dataSignature();
    TBxReport* m_report;
    TBxDesignerWindowLink* m_window;
    int m_shift;
    QString m_signature;
    QString m_dataSignature;
    QHash<const QTreeWidgetItem*, QPointer<TBxrControl>> m_nodeElements;
    QTimer* m_watch;
};

// The designer glyph that stands for a band of this type, and for a data set (table, query or
// another kind) in the explorer's trees; elements show the glyph of their class.
BXR_EXPORT QString ExplorerGlyphName(TBandType type);
BXR_EXPORT QString ExplorerGlyphName(const class TDataSet* dataSet);

// The explorer of a designer window (owned by parent).
BXR_EXPORT QWidget* CreateReportExplorer(TBxReport* report, TBxDesignerWindowLink* window, QWidget* parent);

}   // namespace Bxr

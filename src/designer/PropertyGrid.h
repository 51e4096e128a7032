#pragma once
// The property grid of the designer's workspace: every published property of the selected
// elements (or of the selected band), grouped by the objects they belong to (Font, Frame,
// Calculation), each with a typed editor: numbers, yes/no, lists of an enumeration, colours,
// texts, and expressions with a "..." to the expression builder. Several selected elements are
// edited at once; a value they do not share shows empty. A filter box keeps the rows whose name
// holds its text. Edits go to the subjects and then to OnEdited, which records them for undo.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Bxr {

class TBxReport;
class TBxrControl;

// One subject's part of an edit: the value it had before.
struct TBxPropertyChange {
    QObject* Subject;
    QVariant Before;
};

class BXR_EXPORT TBxPropertyGrid : public QWidget {
    Q_OBJECT
public:
    explicit TBxPropertyGrid(QWidget* parent = nullptr);

    // The elements (or bands, or the report) whose properties show; the first one's class gives
    // the rows, the others keep those they share.
    void SetSubjects(const QList<QObject*>& subjects);
    QList<QObject*> Subjects() const;
    // Reads the values again (after an edit elsewhere).
    void RefreshValues();
    void SetLanguageShift(int shift);
    void SetFilter(const QString& text);

    // The paths shown ("Left", "Font.Name", ...), in order; the value text a path shows (empty
    // where the subjects differ).
    QStringList Paths() const;
    QString ValueText(const QString& path) const;
    // The editor of a path (its object name is "ed" + the path with the dots left out).
    QWidget* Editor(const QString& path) const;
    // Writes Value into the property at Path of every subject, as its editor does; false when
    // no subject took it.
    bool SetValue(const QString& path, const QVariant& value);
    // The width the name column needs for the names shown (their depth included).
    int NameColumnHint() const;
    // Applies a value typed into an editor and not yet confirmed (Return, or leaving it): the
    // window's buttons take no focus, so Save would otherwise write the report without it.
    void CommitPendingEdit();

    // Writes Value into the property at Path of one subject (Before: what it was); false when
    // it has no such property or the value stays.
    static bool WriteProperty(QObject* subject, const QString& path, const QVariant& value, QVariant* before = nullptr);

    // Called after each edit that changed subjects: the path, what each changed subject had, the value.
    std::function<void(const QString& path, const QList<TBxPropertyChange>& changes, const QVariant& value)> OnEdited;
    // Asks for an expression (the builder); true with Text replaced on OK. Empty: no "..." button.
    std::function<bool(QString& text, QWidget* parent)> EditExpression;

    QLineEdit* edFilter;
    QTreeWidget* tvProperties;

private:
    struct TRow {
        QString Path;   // "Font.Name"
        QMetaProperty Property;   // of the object the path's head leads to
        QTreeWidgetItem* Item = nullptr;
        QWidget* Editor = nullptr;
    };
    void Rebuild();
    void AddRows(const QMetaObject* meta, const QString& prefix, QTreeWidgetItem* parent, int depth);
    QWidget* MakeEditor(TRow& row);
    void ShowValue(TRow& row);
    // The object at the path's head ("Font" of "Font.Name") of one subject; null when none.
    static QObject* Target(QObject* subject, const QString& path);
    // The value every subject has at the path; invalid when they differ.
    QVariant CommonValue(const TRow& row) const;
    void ApplyFilter();
    // Shares the width between the name and value columns (see the constructor).
    void FitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QList<QPointer<QObject>> m_subjects;
    QList<TRow> m_rows;
    int m_shift = 0;
    bool m_showing = false;
    bool m_fitting = false;
    double m_nameShare = 0;   // of the width, once the user drags the names' edge; 0: as they need
};

}   // namespace Bxr

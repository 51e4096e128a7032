/*
 * Turns the meta-object properties of the selected objects into a two-column tree of rows with
 * editors, and writes what is entered back into those objects. SetSubjects either keeps the rows
 * and reads their values again, or rebuilds them: AddRows walks the meta-object, MakeEditor gives
 * a row its widget and ShowValue fills it. An edit goes from the widget's signal to SetValue,
 * which calls WriteProperty for each subject, refreshes the rows and reports through OnEdited. The
 * flag m_showing is on while editors are being filled, so that filling them is not taken for an
 * edit.
 */
#include "designer/PropertyGrid.h"

#include "designer/DesignerTexts.h"
#include "platform/component/Color.h"
#include "platform/component/Component.h"
#include "platform/graphics/Graphics.h"
#include "report/Controls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QTreeWidgetItemIterator>
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <climits>

namespace Bxr {

namespace T = BxDesignerText;

namespace {

// Properties the grid leaves to their dialogs or that only the engine reads.
bool Hidden(const QString& path)
{
    // Compared with the whole path, not the last name: "Font.Height" hides the Height inside Font,
    // while a Height of the subject itself would still get a row.
    static const QStringList hidden = {
        QStringLiteral("Comments"),        QStringLiteral("IsGroup"),          QStringLiteral("LinkedBand"),
        QStringLiteral("Font.Charset"),    QStringLiteral("Font.Height"),      QStringLiteral("Font.Pitch"),
        QStringLiteral("Font.Escapement"), QStringLiteral("Font.Orientation"), QStringLiteral("Tag")};
    return hidden.contains(path);
}

// Colours are whole numbers to the meta-object system (TColor): known by their names.
bool IsColor(const QMetaProperty& p)
{
    return p.metaType().id() == QMetaType::Int && QByteArray(p.name()).endsWith("Color");
}

// The grid's kinds of editor.
enum TKind { kNone, kInt, kDouble, kBool, kEnum, kFlags, kColor, kText, kObject };

TKind KindOf(const QMetaProperty& p)
{
    // The order matters: a colour is also an int, and Qt reports a flags property as an
    // enumeration too, so the narrower test has to come first or the row gets the wrong editor.
    if (IsColor(p)) return kColor;
    if (p.isFlagType()) return kFlags;
    if (p.isEnumType()) return kEnum;
    switch (p.metaType().id()) {
    case QMetaType::Int: return kInt;
    case QMetaType::Double: return kDouble;
    case QMetaType::Bool: return kBool;
    case QMetaType::QString: return kText;
    default: break;
    }
    // Without a meta-object for the pointed-to class there would be nothing for AddRows to walk,
    // so such a pointer gets no row.
    if (p.metaType().flags().testFlag(QMetaType::PointerToQObject) && p.metaType().metaObject()) return kObject;
    return kNone;
}

// Gives "#RRGGBB" in capitals, so pure red reads "#FF0000". The colour button and ValueText share
// it and therefore agree.
QString ColorText(int color)
{
    return ColorToQColor(color).name().toUpper();
}

QIcon Swatch(int color)
{
    QPixmap pm(14, 14);
    pm.fill(ColorToQColor(color));
    QPainter p(&pm);
    p.setPen(Qt::gray);
    // A one-pixel outline reaches one pixel beyond the given width and height, so 13 puts the
    // frame on the last row and column of the 14-pixel square.
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

// "Font.Name" becomes "edFontName". Editor and ShowValue look a line edit up by this name, so the
// rule must stay the same for all of them.
QString EditorName(const QString& path)
{
    return QStringLiteral("ed") + QString(path).remove(QLatin1Char('.'));
}

}   // namespace

TBxPropertyGrid::TBxPropertyGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPropertyGrid"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setClearButtonEnabled(true);
    main->addWidget(edFilter);
    tvProperties = new QTreeWidget(this);
    tvProperties->setObjectName(QStringLiteral("tvProperties"));
    tvProperties->setColumnCount(2);
    tvProperties->setRootIsDecorated(true);
    tvProperties->setUniformRowHeights(true);
    // The names take what they need up to half the width (or the share the user dragged them
    // to), the values the rest: in a narrow dock every value still shows.
    tvProperties->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tvProperties->header()->setStretchLastSection(false);   // both set by FitColumns, from the viewport
    tvProperties->header()->setMinimumSectionSize(24);
    tvProperties->viewport()->installEventFilter(this);
    // The header sends this signal for FitColumns' own changes as well; m_fitting tells those from
    // a drag. The share is kept between 0.15 and 0.85: with a viewport 200 wide, dragging the edge
    // to 190 gives 0.95, held to 0.85, so the names get 170 and the values 30.
    connect(tvProperties->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        const int width = tvProperties->viewport()->width();
        if (section != 0 || m_fitting || width <= 0) return;
        m_nameShare = qBound(0.15, double(size) / width, 0.85);
        FitColumns();   // the values take the rest
    });
    main->addWidget(tvProperties, 1);
    connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // Comes last because it writes into both the filter box and the tree, which must exist by
    // then.
    SetLanguageShift(0);
}

void TBxPropertyGrid::SetLanguageShift(int shift)
{
    m_shift = shift;
    edFilter->setPlaceholderText(GetString(shift, T::PropertyFilter));
    tvProperties->setHeaderLabels({GetString(shift, T::PropertyName), GetString(shift, T::PropertyValue)});
}

void TBxPropertyGrid::SetFilter(const QString& text)
{
    edFilter->setText(text);
}

// The subjects are held by QPointer, so one destroyed in the meantime is left out here instead of
// being returned as a dangling pointer.
QList<QObject*> TBxPropertyGrid::Subjects() const
{
    QList<QObject*> list;
    for (const QPointer<QObject>& c : m_subjects)
        if (c) list.append(c);
    return list;
}

void TBxPropertyGrid::SetSubjects(const QList<QObject*>& subjects)
{
    QList<QPointer<QObject>> next;
    for (QObject* c : subjects) next.append(c);
    // Classes are compared position by position. A different count, an empty list, a changed class
    // or an old subject that has since been destroyed all lead to a rebuild.
    const bool sameClasses = next.size() == m_subjects.size() && !next.isEmpty() && [&] {
        for (int i = 0; i < next.size(); ++i)
            if (!m_subjects[i] || m_subjects[i]->metaObject() != next[i]->metaObject()) return false;
        return true;
    }();
    // Has to be stored before either branch below, since both read the subjects back through
    // Subjects().
    m_subjects = next;
    // The same kinds of element again (the usual case: another element of the same class, or
    // the same ones read back by undo): the rows stay, their values are read again.
    if (sameClasses && !m_rows.isEmpty()) {
        RefreshValues();
        return;
    }
    Rebuild();
}

// Follows all parts of the path but the last: "Left" gives the subject itself, "Font.Name" the
// object its Font property points to. A missing property or a null pointer on the way ends the
// walk with null, which callers must expect.
QObject* TBxPropertyGrid::Target(QObject* subject, const QString& path)
{
    QObject* obj = subject;
    const QStringList parts = path.split(QLatin1Char('.'));
    for (int i = 0; obj && i + 1 < parts.size(); ++i) {
        const int index = obj->metaObject()->indexOfProperty(parts[i].toLatin1().constData());
        obj = index < 0 ? nullptr : obj->metaObject()->property(index).read(obj).value<QObject*>();
    }
    return obj;
}

void TBxPropertyGrid::Rebuild()
{
    // Stays on until all editors are filled, so that their change signals write nothing into the
    // subjects.
    m_showing = true;
    tvProperties->clear();
    m_rows.clear();
    const QList<QObject*> subjects = Subjects();
    if (!subjects.isEmpty()) AddRows(subjects.first()->metaObject(), QString(), nullptr, 0);
    // Editors are made only once AddRows has finished, when m_rows no longer grows and references
    // into it stay valid. The tree takes over the widget given to setItemWidget.
    for (TRow& row : m_rows) {
        row.Editor = MakeEditor(row);
        if (row.Editor) tvProperties->setItemWidget(row.Item, 1, row.Editor);
        ShowValue(row);
    }
    tvProperties->expandAll();
    m_showing = false;
    // New items start out visible, so the filter is applied again; the columns are fitted after it
    // because NameColumnHint skips hidden rows.
    ApplyFilter();
    FitColumns();
}

void TBxPropertyGrid::CommitPendingEdit()
{
    // The editors apply their value when they lose the focus.
    QWidget* focus = QApplication::focusWidget();
    // The filter box is left alone because it holds no property value.
    if (focus && focus != edFilter && isAncestorOf(focus)) focus->clearFocus();
}

int TBxPropertyGrid::NameColumnHint() const
{
    const QFontMetrics fm(tvProperties->font());
    int widest = tvProperties->header()->sectionSizeHint(0);
    for (QTreeWidgetItemIterator it(tvProperties); *it; ++it) {
        if ((*it)->isHidden()) continue;
        int depth = 1;   // the root's decoration
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        // With an indentation of 20, a name 60 wide inside a group needs 2 * 20 + 60 + 12 = 112.
        // The widest visible row or the header's own hint decides, whichever is larger.
        widest = qMax(widest, depth * tvProperties->indentation() + fm.horizontalAdvance((*it)->text(0)) + 12);
    }
    return widest;
}

// Until the user drags the edge, the names get what they need but at most half: at a width of 200,
// names needing 80 get 80 and names needing 150 get 100. After a drag the stored share alone
// decides, and it is applied again at each new width.
void TBxPropertyGrid::FitColumns()
{
    const int width = tvProperties->viewport()->width();
    if (width <= 0) return;
    const int names = NameColumnHint();
    const int share = int(width * (m_nameShare > 0 ? m_nameShare : 0.5));
    m_fitting = true;
    const int nameWidth = qMax(24, m_nameShare > 0 ? share : qMin(names, share));
    tvProperties->setColumnWidth(0, nameWidth);
    tvProperties->setColumnWidth(1, qMax(24, width - nameWidth));
    m_fitting = false;
}

bool TBxPropertyGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only listens: the event still reaches the viewport, which needs it for its own layout.
    if (watched == tvProperties->viewport() && event->type() == QEvent::Resize) FitColumns();
    return QWidget::eventFilter(watched, event);
}

// Calls itself for the parts a subject owns. Depth 0 is the subject, depth 1 a part with a group
// row of its own, depth 2 a part within that part, whose rows join the same group. Rows are
// appended in meta-object order, which is also the order Paths returns.
void TBxPropertyGrid::AddRows(const QMetaObject* meta, const QString& prefix, QTreeWidgetItem* parent, int depth)
{
    const QList<QObject*> subjects = Subjects();
    // Starts behind QObject's own properties, so objectName gets no row, neither for the subject
    // nor for its parts.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QString path = prefix + QLatin1String(p.name());
        if (Hidden(path) || !p.isReadable()) continue;
        const TKind kind = KindOf(p);
        // A part may be read-only as a property, because the edits go to the properties inside it
        // and the pointer itself is never replaced.
        if (kind == kNone || (kind != kObject && !p.isWritable())) continue;
        // Rows the subjects share: every one has the property.
        bool shared = true;
        for (QObject* s : subjects) {
            // ... of the same type (a line's Stretch is a kind, a label's a yes or no)
            QObject* target = Target(s, path);
            const int index = target ? target->metaObject()->indexOfProperty(p.name()) : -1;
            if (index < 0 || target->metaObject()->property(index).metaType() != p.metaType()) shared = false;
        }
        if (!shared) continue;
        if (kind == kObject) {
            // parts the subject owns (a font, a frame, margins), not components it refers to
            const QMetaObject* part = p.metaType().metaObject();
            if (depth > 1 || part->inherits(&TComponent::staticMetaObject)) continue;
            if (depth == 1) {
                AddRows(part, path + QLatin1Char('.'), parent, depth + 1);   // shown in the same group
                continue;
            }
            auto* group = parent ? new QTreeWidgetItem(parent, {QLatin1String(p.name())})
                                 : new QTreeWidgetItem(tvProperties, {QLatin1String(p.name())});
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setData(0, Qt::UserRole, path);
            AddRows(part, path + QLatin1Char('.'), group, depth + 1);
            // Happens when the part has no property that is editable and shared by the subjects;
            // deleting the item also takes it out of the tree.
            if (group->childCount() == 0) delete group;
            continue;
        }
        TRow row;
        row.Path = path;
        row.Property = p;
        // within a group, the path below it ("Margins.Left")
        const QString shown = depth > 1 ? path.section(QLatin1Char('.'), 1) : QLatin1String(p.name());
        row.Item = parent ? new QTreeWidgetItem(parent, {shown}) : new QTreeWidgetItem(tvProperties, {shown});
        row.Item->setData(0, Qt::UserRole, path);
        m_rows.append(row);
    }
}

// An invalid result means that the values differ or that no subject could be read. A subject whose
// path leads nowhere is passed over and does not count as a difference.
QVariant TBxPropertyGrid::CommonValue(const TRow& row) const
{
    QVariant common;
    bool first = true;
    const QByteArray name = QByteArray(row.Property.name());
    for (QObject* s : Subjects()) {
        QObject* target = Target(s, row.Path);
        if (!target) continue;
        // Read by name, not through row.Property: that one comes from the first subject's class,
        // and the others may be of another class with the property at another index.
        const QVariant v = target->property(name.constData());
        if (first) {
            common = v;
            first = false;
        } else if (v != common) {
            return QVariant();
        }
    }
    return common;
}

QWidget* TBxPropertyGrid::MakeEditor(TRow& row)
{
    const QString path = row.Path;
    // Holds its own copy of the path, as the editor's signals arrive long after this call. While
    // m_showing is on it does nothing, which keeps ShowValue from writing back what it has just
    // read.
    auto apply = [this, path](const QVariant& v) {
        if (!m_showing) SetValue(path, v);
    };
    QWidget* editor = nullptr;
    switch (KindOf(row.Property)) {
    case kInt: {
        auto* e = new QSpinBox;
        // The lower end doubles as the mark for differing values: ShowValue sets the minimum and
        // shows a blank for it.
        e->setRange(INT_MIN / 2, INT_MAX / 2);
        // Typing 120 then applies one value on Return or on leaving the box, not 1, 12 and 120 as
        // three edits with three undo records.
        e->setKeyboardTracking(false);
        connect(e, &QSpinBox::valueChanged, this, [apply](int v) { apply(v); });
        editor = e;
        break;
    }
    case kDouble: {
        auto* e = new QDoubleSpinBox;
        e->setRange(-1e9, 1e9);
        // Rounds only what is shown: a property of 1.234 reads 1.23 and keeps its full value until
        // the user changes the number.
        e->setDecimals(2);
        e->setKeyboardTracking(false);
        connect(e, &QDoubleSpinBox::valueChanged, this, [apply](double v) { apply(v); });
        editor = e;
        break;
    }
    case kBool: {
        auto* e = new QCheckBox;
        connect(e, &QCheckBox::toggled, this, [apply](bool v) { apply(v); });
        editor = e;
        break;
    }
    case kEnum: {
        auto* e = new QComboBox;
        // as narrow as the column: a long entry is cut in the box, not the box at the dock's edge
        e->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        e->setMinimumContentsLength(3);
        const QMetaEnum en = row.Property.enumerator();
        // Each entry carries its numeric value, because enumeration values need not match the
        // positions in the list; ShowValue finds the entry by that number.
        for (int k = 0; k < en.keyCount(); ++k) e->addItem(QLatin1String(en.key(k)), en.value(k));
        connect(e, &QComboBox::activated, this, [apply, e](int i) { apply(e->itemData(i)); });
        editor = e;
        break;
    }
    case kFlags: {
        auto* e = new QLineEdit;
        const QMetaEnum en = row.Property.enumerator();
        // The text uses the form ShowValue writes, keys joined by "|". A text with an unknown key
        // is not applied.
        connect(e, &QLineEdit::editingFinished, this, [apply, e, en] {
            bool ok = false;
            const int v = en.keysToValue(e->text().toLatin1().constData(), &ok);
            if (ok || e->text().trimmed().isEmpty()) apply(ok ? v : 0);
        });
        editor = e;
        break;
    }
    case kColor: {
        auto* e = new QPushButton;
        e->setFlat(true);
        // the window is a dialog: Return in another row's editor must not press this button
        e->setAutoDefault(false);
        e->setStyleSheet(QStringLiteral("text-align: left"));
        connect(e, &QPushButton::clicked, this, [this, apply, path] {
            QColor start = Qt::black;
            // The row is looked up at the click, so the dialog starts from the current value; it
            // starts from black where the subjects differ.
            for (const TRow& r : m_rows)
                if (r.Path == path && CommonValue(r).isValid()) start = ColorToQColor(CommonValue(r).toInt());
            const QColor c = QColorDialog::getColor(start, this);
            // A cancelled dialog returns an invalid colour, and the property then stays as it is.
            if (c.isValid()) apply(QColorToColor(c));
        });
        editor = e;
        break;
    }
    case kText: {
        auto* e = new QLineEdit;
        e->setFrame(false);
        connect(e, &QLineEdit::editingFinished, this, [apply, e] {
            // Leaving a box that was not typed in must not write: where the subjects differ it
            // shows empty, and that empty text would otherwise replace all their values.
            if (e->isModified()) apply(e->text());
            e->setModified(false);
        });
        const bool expression = path == QLatin1String("Expression") ||
            (path == QLatin1String("DisplayName") && !Subjects().isEmpty() &&
             qobject_cast<TBxrExpression*>(Subjects().first()));
        // The button exists only if EditExpression is set when the rows are built, so it has to be
        // assigned before SetSubjects; setting it later does not add the button to existing rows.
        if (expression && EditExpression) {
            auto* box = new QWidget;
            auto* row2 = new QHBoxLayout(box);
            row2->setSizeConstraint(QLayout::SetNoConstraint);   // as narrow as its column
            row2->setContentsMargins(0, 0, 0, 0);
            row2->setSpacing(0);
            row2->addWidget(e, 1);
            auto* more = new QToolButton(box);
            more->setText(QStringLiteral("..."));
            more->setObjectName(EditorName(path) + QStringLiteral("Builder"));
            row2->addWidget(more);
            connect(more, &QToolButton::clicked, this, [this, apply, e] {
                QString text = e->text();
                if (EditExpression && EditExpression(text, this)) {
                    e->setText(text);
                    // Applied explicitly because setText does not emit editingFinished.
                    apply(text);
                }
            });
            // The line edit gets the plain name and the wrapper the name with "Box", which is how
            // Editor and ShowValue reach the inner field. This branch returns early and so has to
            // set the names itself.
            e->setObjectName(EditorName(path));
            box->setObjectName(EditorName(path) + QStringLiteral("Box"));
            return box;
        }
        editor = e;
        break;
    }
    case kObject:
    case kNone: break;
    }
    if (editor) editor->setObjectName(EditorName(path));
    return editor;
}

QWidget* TBxPropertyGrid::Editor(const QString& path) const
{
    for (const TRow& r : m_rows)
        if (r.Path == path) {
            if (r.Editor && r.Editor->objectName().endsWith(QLatin1String("Box")))
                return r.Editor->findChild<QLineEdit*>(EditorName(path));
            return r.Editor;
        }
    return nullptr;
}

void TBxPropertyGrid::ShowValue(TRow& row)
{
    const QVariant v = CommonValue(row);
    const bool same = v.isValid();
    QWidget* e = row.Editor;
    if (!e) return;
    if (auto* box = e->findChild<QLineEdit*>(EditorName(row.Path))) e = box;
    // Saved and put back rather than simply cleared: during Rebuild the flag must still be on
    // after this row, for the rows that follow.
    const bool was = m_showing;
    m_showing = true;
    if (auto* s = qobject_cast<QSpinBox*>(e)) {
        // A spin box shows its special text in place of the minimum, so a blank stands for
        // differing values. Once the values agree the text is cleared, and the number shows again.
        s->setSpecialValueText(same ? QString() : QStringLiteral(" "));
        s->setValue(same ? v.toInt() : s->minimum());
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(e)) {
        d->setSpecialValueText(same ? QString() : QStringLiteral(" "));
        d->setValue(same ? v.toDouble() : d->minimum());
    } else if (auto* c = qobject_cast<QCheckBox*>(e)) {
        c->setTristate(!same);
        c->setCheckState(!same ? Qt::PartiallyChecked : v.toBool() ? Qt::Checked : Qt::Unchecked);
    } else if (auto* b = qobject_cast<QComboBox*>(e)) {
        // Index -1 leaves the box without a selection, both for differing values and for a number
        // the enumeration has no key for.
        b->setCurrentIndex(same ? b->findData(v.toInt()) : -1);
    } else if (auto* p = qobject_cast<QPushButton*>(e)) {
        p->setText(same ? ColorText(v.toInt()) : QString());
        p->setIcon(same ? Swatch(v.toInt()) : QIcon());
    } else if (auto* l = qobject_cast<QLineEdit*>(e)) {
        const QString text = !same ? QString()
            : row.Property.isFlagType() ? QString::fromLatin1(row.Property.enumerator().valueToKeys(v.toInt()))
                                        : v.toString();
        // a text longer than the box shows its start; the same text keeps the cursor where
        // the person left it
        if (l->text() != text) {
            l->setText(text);
            if (!l->hasFocus()) l->setCursorPosition(0);
        }
        l->setModified(false);
    }
    m_showing = was;
}

void TBxPropertyGrid::RefreshValues()
{
    for (TRow& row : m_rows) ShowValue(row);
}

QStringList TBxPropertyGrid::Paths() const
{
    QStringList paths;
    for (const TRow& r : m_rows) paths << r.Path;
    return paths;
}

// Gives the text in the form the editors use: a colour as "#RRGGBB", flags as joined keys, an
// enumeration as its key. An unknown path gives an empty text, just as differing values do.
QString TBxPropertyGrid::ValueText(const QString& path) const
{
    for (const TRow& r : m_rows) {
        if (r.Path != path) continue;
        const QVariant v = CommonValue(r);
        if (!v.isValid()) return QString();
        if (IsColor(r.Property)) return ColorText(v.toInt());
        if (r.Property.isFlagType()) return QString::fromLatin1(r.Property.enumerator().valueToKeys(v.toInt()));
        if (r.Property.isEnumType()) return QString::fromLatin1(r.Property.enumerator().valueToKey(v.toInt()));
        return v.toString();
    }
    return QString();
}

bool TBxPropertyGrid::WriteProperty(QObject* subject, const QString& path, const QVariant& value, QVariant* before)
{
    QObject* target = Target(subject, path);
    if (!target) return false;
    const QByteArray name = path.section(QLatin1Char('.'), -1).toLatin1();
    const int index = target->metaObject()->indexOfProperty(name.constData());
    if (index < 0) return false;
    const QMetaProperty p = target->metaObject()->property(index);
    const QVariant old = p.read(target);
    // An equal value is no edit, so the subject stays out of the list handed to OnEdited.
    if (old == value) return false;
    QVariant v = value;
    // The editors hand over plain integers for enumerations and flags, and the write is made with
    // an integer whatever type the caller's value has.
    if (p.isEnumType() || p.isFlagType()) v = QVariant(value.toInt());
    bool written = false;
    try {
        written = p.write(target, v);
    } catch (const std::exception&) {
        // a value the element refuses (a band type it cannot take): the others go on
    }
    // Before is filled only after a successful write; otherwise the caller's variable stays
    // untouched.
    if (written && before) *before = old;
    // Repaints the subject, not the target: for "Font.Name" the target is the font object, but it
    // is the control that has to be drawn again.
    if (auto* c = qobject_cast<TBxrControl*>(subject)) c->Repaint();
    return written;
}

// If three subjects hold 10, 10 and 20 and the value 20 is set, the changes list the first two,
// each with 10 as its old value, and OnEdited is called once for both.
bool TBxPropertyGrid::SetValue(const QString& path, const QVariant& value)
{
    QList<TBxPropertyChange> changes;
    for (QObject* s : Subjects()) {
        QVariant before;
        if (WriteProperty(s, path, value, &before)) changes.append({s, before});
    }
    // Runs even if nothing was written, so that an editor whose value was refused goes back to
    // what the subjects really hold.
    RefreshValues();
    if (!changes.isEmpty() && OnEdited) OnEdited(path, changes, value);
    return !changes.isEmpty();
}

// Two levels are enough, because AddRows puts the rows of deeper parts into the top-level group.
void TBxPropertyGrid::ApplyFilter()
{
    const QString text = edFilter->text().trimmed();
    for (int g = 0; g < tvProperties->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = tvProperties->topLevelItem(g);
        bool any = false;
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem* child = top->child(c);
            // Children are matched by their full path, so "font" finds "Font.Name" although the
            // row shows only "Name".
            const bool show =
                text.isEmpty() || child->data(0, Qt::UserRole).toString().contains(text, Qt::CaseInsensitive);
            child->setHidden(!show);
            any = any || show;
        }
        const bool self = text.isEmpty() || top->text(0).contains(text, Qt::CaseInsensitive);
        if (top->childCount() > 0 && self && !text.isEmpty()) {
            for (int c = 0; c < top->childCount(); ++c) top->child(c)->setHidden(false);
            any = true;
        }
        // A group shows as long as one of its rows does; a row without children is judged by its
        // own name.
        top->setHidden(top->childCount() > 0 ? !any : !self);
    }
}

}   // namespace Bxr

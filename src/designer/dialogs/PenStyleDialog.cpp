/*
 * Lets the user choose a pen width and a line style, and draws every style in the list as a sample
 * line at the width now in the edit. EditPenStyle puts the caller's two values in, runs the dialog
 * and copies them back only after OK, so a cancel leaves the caller's variables alone. The list
 * row serves as the style's number throughout: the name table, the Qt style table and the value
 * passed in and out share one order, and a new style has to go into both tables at the same place.
 */
#include "designer/dialogs/PenStyleDialog.h"

#include "controls/NumberEdit.h"
#include "designer/dialogs/DialogKit.h"
#include "resources/TextTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// The names are the pen styles' own; the list order is the TPenStyle order.
const char* const penStyleNames[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"};
// Indexed by list row, so it needs one entry for each name above. InsideFrame has no Qt style of
// its own and is sampled as a solid line; Clear shows its name without a line.
const Qt::PenStyle qtStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                 Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};

// Name at the item's left, the sample from 100 pixels in to 5 before the right edge.
class TPenStyleDelegate : public QStyledItemDelegate {
public:
    TPenStyleDelegate(TBxNumberEdit* thickness, QObject* parent) : QStyledItemDelegate(parent), m_thickness(thickness)
    {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString name = opt.text;
        opt.text.clear();
        QStyledItemDelegate::paint(p, opt, index);
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QColor ink = selected ? option.palette.highlightedText().color() : option.palette.text().color();
        p->save();
        p->setPen(ink);
        p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
        // The edit isn't checked while it is typed in, so the number can be out of range here: 250
        // is drawn 100 thick and 0 is drawn 1 thick.
        const int width = qBound(1, m_thickness->GetIntValue(), 100);
        // Flat caps end the line exactly at its end points. A square cap would add half the width
        // at both ends, 20 pixels for a 40 pixel pen, and run towards the name.
        QPen pen(ink, width, qtStyles[index.row()], Qt::FlatCap);
        p->setPen(pen);
        const int y = r.top() + r.height() / 2;
        p->drawLine(r.left() + 100, y, r.right() - 5, y);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // At the least width of 220 the sample still runs from pixel 100 to pixel 214.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        return QSize(qMax(s.width(), 220), qMax(s.height(), 20));
    }

private:
    // Not owned. It is read at each paint, so a new number needs nothing but a repaint of the
    // list.
    TBxNumberEdit* m_thickness;
};

}   // namespace

TfrmPenStyle::TfrmPenStyle(int shift, QWidget* parent) : QDialog(parent), m_shift(shift)
{
    setObjectName(QStringLiteral("frmPenStyle"));
    auto* main = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    lblThickness = new QLabel(this);
    lblThickness->setObjectName(QStringLiteral("lblThickness"));
    edThickness = new TBxNumberEdit(this);
    edThickness->setObjectName(QStringLiteral("edThickness"));
    edThickness->SetIntegerOnly(true);
    edThickness->SetMinValue(1);
    edThickness->SetMaxValue(100);
    edThickness->SetCheckOnExit(false);   // OK checks it, in the dialog's words
    edThickness->SetValue(1);
    edThickness->setMaximumWidth(60);
    lblThickness->setBuddy(edThickness);
    row->addWidget(lblThickness);
    row->addWidget(edThickness);
    row->addStretch(1);
    main->addLayout(row);
    lbPenStyle = new QListWidget(this);
    lbPenStyle->setObjectName(QStringLiteral("lbPenStyle"));
    for (const char* name : penStyleNames) lbPenStyle->addItem(QLatin1String(name));
    lbPenStyle->setItemDelegate(new TPenStyleDelegate(edThickness, lbPenStyle));
    // Height for seven rows, one per style, at 22 pixels each.
    lbPenStyle->setMinimumSize(280, 7 * 22 + 6);
    main->addWidget(lbPenStyle, 1);
    main->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));
    // The samples follow the thickness as it is typed, and when the edit is left.
    connect(edThickness, &QLineEdit::textChanged, lbPenStyle->viewport(), qOverload<>(&QWidget::update));
    // The items are drawn on the viewport, so that is the widget to update and not the list
    // itself.
    connect(edThickness, &QLineEdit::editingFinished, lbPenStyle->viewport(), qOverload<>(&QWidget::update));
    FillStringsFromRes();
}

void TfrmPenStyle::FillStringsFromRes()
{
    setWindowTitle(GetString(m_shift, 11950));
    lblThickness->setText(GetString(m_shift, 11951));
}

int TfrmPenStyle::Thickness() const
{
    return edThickness->GetIntValue();
}

void TfrmPenStyle::SetThickness(int width)
{
    // Brought into range so that the dialog opens on a number OK will take: 0 becomes 1.
    edThickness->SetValue(qBound(1, width, 100));
}

void TfrmPenStyle::accept()
{
    bool ok = false;
    // toInt reports through ok whether the text is a whole number at all; empty text fails here
    // and gets the same message as 0 or 101.
    const int width = edThickness->text().trimmed().toInt(&ok);
    if (!ok || width < 1 || width > 100) {
        ShowDialogError(this, GetString(m_shift, 11952));
        return;
    }
    QDialog::accept();
}

int TfrmPenStyle::PenStyle() const
{
    return lbPenStyle->currentRow();
}

void TfrmPenStyle::SetPenStyle(int style)
{
    // An index outside the list is passed over and leaves the selection as it is.
    if (style >= 0 && style < lbPenStyle->count()) lbPenStyle->setCurrentRow(style);
}

bool EditPenStyle(int& width, int& penStyle, int shift, QWidget* parent)
{
    TfrmPenStyle dlg(shift, parent);
    dlg.SetThickness(width);
    dlg.SetPenStyle(penStyle);
    if (dlg.exec() != QDialog::Accepted) return false;
    width = dlg.Thickness();
    penStyle = dlg.PenStyle();
    return true;
}

}   // namespace Bxr

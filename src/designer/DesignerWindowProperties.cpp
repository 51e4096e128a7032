// The tool bars' property commands on the selected elements: font, frame, colours, alignment,
// order, selection; and aligning elements to each other.
#include "designer/DesignerWindow.h"

#include "controls/ColorPickers.h"
#include "controls/StyleCombos.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "designer/PropertyGrid.h"
#include "report/Calculation.h"
#include "report/Controls.h"
#include "report/Report.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QToolButton>

namespace Bxr {

// ---- selection and tool bars ----------------------------------------------------------------------

void TfrmReportDesigner::WMChangeSelected()
{
    // Shows the first selected element in the tool bars, then brings the command states and the
    // property grid up to date. Without a report it returns before all of that. With a report but
    // no selection the buttons and boxes keep their last values and only the position text is
    // cleared.
    if (!m_report) {
        return;
    }
    // Setting the boxes and buttons below makes them emit their change signals. The flag is up for
    // exactly that stretch, to tell these changes from the user's own; an early return added in
    // between would leave it set.
    m_refreshing = true;
    TBxrControl* c = m_report->GetFirstSelected();
    if (c) {
        cbFont->SetFontName(c->Font()->Name());
        cbFontSize->setEditText(QString::number(c->Font()->Size()));
        btnBold->setChecked(c->Font()->Style().testFlag(TFont::fsBold));
        btnItalic->setChecked(c->Font()->Style().testFlag(TFont::fsItalic));
        btnUnderline->setChecked(c->Font()->Style().testFlag(TFont::fsUnderline));
        switch (c->Alignment()) {
        case taLeftJustify: btnLeftJustify->setChecked(true); break;
        case taRightJustify: btnRightJustify->setChecked(true); break;
        case taCenter: btnCenterJustify->setChecked(true); break;
        }
        TBxrFrame* f = c->Frame();
        btnUpLine->setChecked(f->TopSide());
        btnLeftLine->setChecked(f->LeftSide());
        btnDownLine->setChecked(f->BottomSide());
        btnRightLine->setChecked(f->RightSide());
        btnBackColor->SetColor(c->BackColor());
        btnFrameColor->SetColor(f->Color());
        btnFontColor->SetColor(c->Font()->Color());
        // The width and pen style are also kept in members. ApplyToControl writes the same two
        // when a frame pen is applied, so both places have to stay in step.
        FrameWidth = f->Width();
        FramePenStyle = int(f->Style());
        cbPenStyle->SetPenStyle(f->Style());
        cbBrushStyle->SetBrushStyle(c->BrushStyle());
        // An element at left 10 and top 20, 100 wide and 30 high, shows as
        // (L:10,T:20),(W:100,H:30).
        pnlControl->setText(QString::asprintf("(L:%d,T:%d),(W:%d,H:%d)", c->Left(), c->Top(), c->Width(), c->Height()));
    } else {
        pnlControl->clear();
    }
    m_refreshing = false;
    UpdateCommandStates();
    RefreshPropertyGrid();
}

// Chooses what the grid edits, in falling order of priority: the selected controls, else the
// selected bands, else the report itself. Without a report and a selection the grid is given an
// empty list.
void TfrmReportDesigner::RefreshPropertyGrid()
{
    QList<QObject*> subjects;
    for (TBxrControl* c : SelectedControls()) {
        subjects.append(c);
    }
    if (subjects.isEmpty() && m_report) {
        for (TBxrBand* b : m_report->Bands()) {
            if (b->Selected()) {
                subjects.append(b);
            }
        }
    }
    // nothing selected: the report itself (title, two passes, margins, ...)
    if (subjects.isEmpty() && m_report) {
        subjects.append(m_report);
    }
    PropertyGrid->SetSubjects(subjects);
}

// Makes the edits that must go along with one the user has just made, and returns them with their
// old and new values. The writes are done by the time it returns. The new state is read from the
// subjects themselves, not from value, so the user's edit has to be applied before this is called.
QList<TfrmReportDesigner::TFollowingEdit> TfrmReportDesigner::FollowingEdits(const QString& path,
                                                                              const QList<TBxPropertyChange>& changes,
                                                                              const QVariant& value)
{
    Q_UNUSED(value);
    QList<TFollowingEdit> following;
    if (!m_report) {
        return following;
    }
    // The subjects the user edited directly. A linked band among them already has its new value
    // and is not written a second time.
    QList<QObject*> subjects;
    for (const TBxPropertyChange& c : changes) {
        subjects.append(c.Subject);
    }
    auto write = [&](QObject* subject, const QString& p, const QVariant& v) {
        QVariant before;
        // WriteProperty fills in the old value. A write that fails is left out of the result, so
        // the list holds just what was really changed.
        if (TBxPropertyGrid::WriteProperty(subject, p, v, &before)) {
            following.append({ControlCode(subject), p, before, v});
        }
    };
    for (const TBxPropertyChange& c : changes) {
        if (path == QLatin1String("Expression")) {
            // a group header and its footer go together, as in the groups dialog
            auto* band = qobject_cast<TBxrBand*>(c.Subject);
            if (!band || !band->IsGroup()) {
                continue;
            }
            TBxrBand* linked = m_report->GetBand(band->LinkedBand());
            // The partner must be another group band of the other type. If the expression of a
            // header is changed from A to B, its footer gets B too, and the same holds the other
            // way round.
            if (linked && linked != band && linked->IsGroup() && linked->BandType() != band->BandType() &&
                !subjects.contains(linked)) {
                write(linked, path, band->Expression());
            }
        } else if (path == QLatin1String("Calculation.CalcType")) {
            // a running total first given in a group footer, its reset untouched, starts over
            // at that group
            auto* e = qobject_cast<TBxrExpression*>(c.Subject);
            TBxrBand* band = e ? e->Band() : nullptr;
            if (!band || band->BandType() != btGroupFooter || !e->Calculation()) {
                continue;
            }
            const TBxrCalculation* calc = e->Calculation();
            // Applies only when the calculation goes from none to some kind while its reset still
            // stands at report end with no group named. A change from one kind of total to
            // another, or a reset already set by the user, is left as it is.
            if (c.Before.toInt() != int(ctNothing) || calc->CalcType() == ctNothing ||
                calc->ResetType() != rtEndReport || !calc->ResetGroup().isEmpty()) {
                continue;
            }
            // The group to reset at is known by the header's expression, so a footer without a
            // linked header, or with a header whose expression is empty, gives nothing to follow.
            TBxrBand* header = m_report->GetBand(band->LinkedBand());
            if (!header || header->BandType() != btGroupHeader || header->Expression().isEmpty()) {
                continue;
            }
            // The two values belong together: the type says that the total starts over at a
            // group's end, the second names the group. They are recorded as two separate edits.
            write(e, QStringLiteral("Calculation.ResetType"), QVariant::fromValue(rtEndGroup));
            write(e, QStringLiteral("Calculation.ResetGroup"), header->Expression());
        }
    }
    return following;
}

void TfrmReportDesigner::WMInsertedControl()
{
    btnArrow->setChecked(true);
    ChoosePaletteTool(0);
}

// Makes a tool the active one: tag 0 is the arrow, tag i + 1 the control at place i of the
// registered list, so the first control has tag 1. The tag goes into the shared options; the
// button and the cursors of the present sections follow it. A tag without a button is still set.
void TfrmReportDesigner::ChoosePaletteTool(int Tag)
{
    DesignerOptions().ActiveTool = Tag;
    if (QAbstractButton* b = m_paletteGroup->button(Tag)) {
        b->setChecked(true);
    }
    for (TBxBandSection* s : m_sections) {
        s->View()->setCursor(Tag > 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    }
}

// Applies one property to one element if it is selected. Most cases take the new value from v,
// where a missing entry counts as 0 or an empty text; the frame sides and the font style are read
// from the tool bar buttons instead, so those buttons must be set before the call.
void TfrmReportDesigner::ApplyToControl(TBxrControl* c, TPropertySet ps, const QList<QVariant>& v)
{
    if (!c->Selected()) {
        return;
    }
    TBxrFrame* f = c->Frame();
    switch (ps) {
    case psFrameType: {
        // The set starts empty, so the buttons decide all four sides. With just top and left
        // pressed, an element that had a bottom line loses it.
        TBxFrameTypes sides;
        if (btnUpLine->isChecked()) sides |= ftTop;
        if (btnDownLine->isChecked()) sides |= ftBottom;
        if (btnLeftLine->isChecked()) sides |= ftLeft;
        if (btnRightLine->isChecked()) sides |= ftRight;
        f->SetFrameType(sides);
        break;
    }
    case psFramePen:
        f->SetWidth(v.value(0).toInt());
        f->SetStyle(TPenStyle(v.value(1).toInt()));
        // Read back from the frame, so the members hold what the frame now has. With several
        // elements selected the last one handled decides.
        FrameWidth = f->Width();
        FramePenStyle = int(f->Style());
        break;
    case psFrameColor: f->SetColor(v.value(0).toInt()); break;
    case psPenStyle: f->SetStyle(TPenStyle(v.value(0).toInt())); break;
    case psBrushStyle: c->SetBrushStyle(TBrushStyle(v.value(0).toInt())); break;
    case psBackColor: c->SetBackColor(v.value(0).toInt()); break;
    case psFontColor: c->Font()->SetColor(v.value(0).toInt()); break;
    case psFontName: c->Font()->SetName(v.value(0).toString()); break;
    case psFontSize: c->Font()->SetSize(v.value(0).toInt()); break;
    case psFontStyle: {
        // Strikeout has no button here and is carried over from the element; the other three come
        // from the buttons. Struck-out italic text with only the bold button pressed becomes
        // struck-out bold.
        TFont::TFontStyles st = c->Font()->Style() & TFont::fsStrikeOut;
        if (btnBold->isChecked()) st |= TFont::fsBold;
        if (btnItalic->isChecked()) st |= TFont::fsItalic;
        if (btnUnderline->isChecked()) st |= TFont::fsUnderline;
        c->Font()->SetStyle(st);
        break;
    }
    case psAlignment: c->SetAlignment(TAlignment(v.value(0).toInt())); break;
    // Order and selection concern a band's list or the whole report, not a single element, and are
    // dealt with in SetProperty.
    case psBringToFront:
    case psSendToBack:
    case psSelectAll: break;
    }
    c->Repaint();
}

void TfrmReportDesigner::SetProperty(TPropertySet PropertySet, const QList<QVariant>& Values)
{
    if (!m_report) {
        return;
    }
    // Selecting alters no property of an element, so this path leaves out Changed() and just
    // refreshes the tool bars and the grid.
    if (PropertySet == psSelectAll) {
        m_report->SelectElements(Values.value(0).toInt());
        WMChangeSelected();
        return;
    }
    for (TBxrBand* band : m_report->Bands()) {
        // A band is a control too and can be selected itself, so it gets the property just like
        // its elements. ApplyToControl skips what is not selected, which lets this loop pass
        // everything.
        ApplyToControl(band, PropertySet, Values);
        if (PropertySet == psBringToFront) {
            band->ChangeOrder(true);
        } else if (PropertySet == psSendToBack) {
            band->ChangeOrder(false);
        } else {
            const QList<TBxrControl*>& list = band->Elements();
            for (int i = int(list.size()) - 1; i >= 0; --i) {
                ApplyToControl(list[i], PropertySet, Values);
            }
        }
    }
    Changed();
    WMChangeSelected();
}

void TfrmReportDesigner::AlignElements(int Tag)
{
    if (!m_report) {
        return;
    }
    const QList<TBxrControl*> sel = SelectedControls();
    const int n = int(sel.size());
    if (n == 0) {
        return;
    }
    int minL = 2147483647, maxL = -2147483647, maxR = -2147483647;
    int minT = 2147483647, maxT = -2147483647, maxB = -2147483647;
    // All edges are measured before the first element moves. Measuring inside the loop below would
    // let elements already moved shift the target for the rest.
    for (TBxrControl* c : sel) {
        minL = qMin(minL, c->Left());
        maxL = qMax(maxL, c->Left());
        maxR = qMax(maxR, c->Left() + c->Width());
        minT = qMin(minT, c->Top());
        maxT = qMax(maxT, c->Top());
        maxB = qMax(maxB, c->Top() + c->Height());
    }
    const int hstep = (maxL - minL) / n;
    const int vstep = (maxT - minT) / n;
    int px = minL;
    int py = minT;
    int k = 0;
    for (TBxrControl* c : sel) {
        ++k;
        TBxrBand* band = c->Band();
        const int cw = band ? band->Width() : 0;
        const int ch = band ? band->Height() : 0;
        switch (Tag) {
        case 0: c->SetLeft(minL); break;
        // Centres on the middle of the selection's outer edges. With edges at 10 and 110, an
        // element 40 wide goes to (10 + 110 - 40) / 2 = 40 and covers 40 to 80, around the middle
        // 60.
        case 1: c->SetLeft((minL + maxR - c->Width()) / 2); break;
        // Here the middle is that of the element's own band, so elements in bands of different
        // widths can end up at different places. In a band 600 wide, an element 100 wide goes to
        // 250.
        case 2: c->SetLeft((cw - c->Width()) / 2); break;
        case 3:
            if (k > 1 && k < n) {
                c->SetLeft(px + hstep);
                px = c->Left();
            }
            break;
        // The right edges meet at the outermost one, so the left edge depends on the element's own
        // width: with maxR 110, a width of 40 gives left 70.
        case 4: c->SetLeft(maxR - c->Width()); break;
        case 5: c->SetTop(minT); break;
        case 6: c->SetTop((minT + maxB - c->Height()) / 2); break;
        case 7: c->SetTop((ch - c->Height()) / 2); break;
        case 8:
            if (k > 1 && k < n) {
                c->SetTop(py + vstep);
                py = c->Top();
            }
            break;
        case 9: c->SetTop(maxB - c->Height()); break;
        default: break;
        }
    }
    Changed();
    WMChangeSelected();
}

}   // namespace Bxr

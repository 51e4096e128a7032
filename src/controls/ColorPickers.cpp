/*
 * Draws and drives three kinds of colour button plus the popup that joins two of them. A left
 * press and release inside a button ends in the virtual Click(), which the plain button turns into
 * clicked() and the split button routes by the part that was pressed. Its arrow part opens a popup
 * of swatches; a picked swatch writes its colour back to the owning button through SetColor(), the
 * one place that stores a colour and reports the change. The popup keeps no colour of its own: its
 * selection marks are recomputed from the owner each time it drops down.
 */
#include "controls/ColorPickers.h"

#include "platform/core/SetIfChanged.h"
#include "platform/graphics/Graphics.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Bxr {

const QList<TColor>& BxPaletteColors()
{
    static const QList<TColor> colors = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                         clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    return colors;
}

QString BxColorName(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident)) {
        return ident.mid(2);
    }
    return ColorToString(color);
}

// ---- TBxCustomColorBtn ------------------------------------------------------------------------

TBxCustomColorBtn::TBxCustomColorBtn(QWidget* parent) : QWidget(parent)
{
    resize(18, 18);
    // Needed here because SetColor() returns early for the initial black and would leave a black
    // button without a tool tip.
    setToolTip(BxColorName(m_color));
}

void TBxCustomColorBtn::SetColor(TColor v)
{
    // An unchanged colour notifies nobody, so a handler that sets the same colour again does not
    // loop.
    if (v == m_color) {
        return;
    }
    // Stored before the notifications, so handlers reading Color() get the new value.
    m_color = v;
    setToolTip(BxColorName(v));
    update();
    if (OnChange) {
        OnChange();
    }
    emit changed();
}

void TBxCustomColorBtn::SetFlat(bool v)
{
    if (SetIfChanged(m_flat, v)) update();
}

void TBxCustomColorBtn::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
    if (OnMouseEnter) {
        OnMouseEnter();
    }
    emit mouseEntered();
}

void TBxCustomColorBtn::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
    if (OnMouseLeave) {
        OnMouseLeave();
    }
    emit mouseLeft();
}

void TBxCustomColorBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void TBxCustomColorBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press on this button.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        return;
    }
    // Cleared before Click(), so handlers run with the button already raised, and also when the
    // pointer was dragged off and no click follows.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint())) {
        Click();
    }
}

void TBxCustomColorBtn::Click()
{
    emit clicked();
}

void TBxCustomColorBtn::PaintFrame(QPainter& p, const QRect& r, bool pressed) const
{
    // A flat button shows its frame only while hovered or pressed. Swapping the light and dark
    // edges below makes the pressed frame look sunken.
    if (m_flat && !m_hover && !pressed) {
        return;
    }
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    p.setPen(pressed ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pressed ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void TBxCustomColorBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    PaintFrame(p, r, m_pressed);
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(ColorToQColor(m_color));
    // The inset leaves room for the frame and the selection ring: in an 18 pixel button the
    // outline runs from pixel 3 to pixel 14 both ways.
    p.drawRect(r.adjusted(3, 3, -3, -3));
}

// ---- TDropColorBtn ------------------------------------------------------------------------------

void TDropColorBtn::SetSelected(bool v)
{
    if (SetIfChanged(m_selected, v)) update();
}

void TDropColorBtn::paintEvent(QPaintEvent* event)
{
    // The base's painter has ended when this call returns, so a second one may be opened on the
    // widget for the ring on top.
    TBxCustomColorBtn::paintEvent(event);
    if (m_selected) {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// ---- TBxColorWin --------------------------------------------------------------------------------

TBxColorWin::TBxColorWin(TColorButton* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner)
{
    setObjectName(QStringLiteral("ColorWin"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QList<TColor>& colors = BxPaletteColors();
    for (int i = 0; i < colors.size(); ++i) {
        auto* swatch = new TDropColorBtn(this);
        swatch->setObjectName(QStringLiteral("Swatch%1").arg(i));
        // Four swatches to a row at a pitch of 19 pixels, one of them the gap. Swatch 5 is column
        // 1, row 1 and lands at (24, 24).
        swatch->setGeometry(19 * (i % 4) + 5, 19 * (i / 4) + 5, 18, 18);
        swatch->SetColor(colors[i]);
        connect(swatch, &TBxCustomColorBtn::clicked, this, [this, swatch] { SwatchClicked(swatch); });
        m_swatches.append(swatch);
    }
    // Room for exactly four rows: the last swatch ends at 3 * 19 + 5 + 18 = 80, and 85 leaves the
    // same margin of 5 as at the top left. A palette of more than 16 colours would be cut off.
    setFixedSize(19 * 4 + 9, 19 * 4 + 9);
    UpdateSelection();
}

void TBxColorWin::UpdateSelection()
{
    for (TDropColorBtn* s : m_swatches) {
        // Compared by value, so an owner whose colour is not in the palette leaves every swatch
        // unmarked.
        s->SetSelected(s->Color() == m_owner->Color());
    }
}

void TBxColorWin::leaveEvent(QEvent*)
{
    // Asks for the real pointer position, as a leave event may come while the pointer is still
    // over the window.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        hide();
    }
}

void TBxColorWin::SwatchClicked(TDropColorBtn* swatch)
{
    // Picking the colour the owner already has raises no change and just closes the popup.
    m_owner->SetColor(swatch->Color());
    m_owner->SetDownButton(dbNone);
    UpdateSelection();
    hide();
}

// ---- TColorButton -------------------------------------------------------------------------------

TColorButton::TColorButton(QWidget* parent) : TBxCustomColorBtn(parent)
{
    resize(33, 24);
}

void TColorButton::SetColorType(TColorType v)
{
    if (SetIfChanged(m_colorType, v)) update();
}

void TColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // At the default width of 33, x from 22 on is the arrow part. Click() and paintEvent()
        // both rely on this choice.
        m_down = event->position().x() >= width() - DropWidth ? dbDropDown : dbColor;
    }
    TBxCustomColorBtn::mousePressEvent(event);
}

void TColorButton::Click()
{
    if (m_colorWin && m_colorWin->isVisible()) {
        m_colorWin->hide();
    }
    // Taken and reset before any signal goes out, so handlers find DownButton() at dbNone. With no
    // part pressed, nothing is sent.
    const TDownButton down = m_down;
    m_down = dbNone;
    if (down == dbColor) {
        emit clicked();
    } else if (down == dbDropDown) {
        emit dropClicked();
        if (OnDropClick) {
            OnDropClick();
        } else {
            DropDown();
        }
    }
}

void TColorButton::DropDown()
{
    // Created once, owned by this button as its child, and only hidden between uses.
    if (!m_colorWin) {
        m_colorWin = new TBxColorWin(this);
    }
    // The colour may have changed while the popup was hidden.
    m_colorWin->UpdateSelection();
    const QPoint corner = mapToGlobal(QPoint(0, height()));
    m_colorWin->move(corner);
    m_colorWin->show();
    // Puts the pointer inside the popup, over the first swatch, so that moving out of it later
    // brings the leave event that closes it.
    QCursor::setPos(corner + QPoint(10, 10));
}

namespace {

// The glyph of a colour type in a 16 x 12 box above the colour bar.
void paintGlyph(QPainter& p, TColorType type, const QRectF& box, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // The shapes below use 16 x 12 coordinates. At the default 33 x 24 button the box is exactly
    // that size, so they are drawn unscaled.
    p.scale(box.width() / 16.0, box.height() / 12.0);
    QPen pen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (type) {
    case ctcText: {
        QPainterPath a;
        a.moveTo(3.5, 11.5);
        a.lineTo(8, 1);
        a.lineTo(12.5, 11.5);
        // Starts a separate stroke for the crossbar; at height 7.5 the left leg is at about x =
        // 5.2, so the bar meets both legs.
        a.moveTo(5.2, 7.5);
        a.lineTo(10.8, 7.5);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(a);
        break;
    }
    case ctcFill: {
        QPainterPath bucket;
        bucket.moveTo(3, 5);
        bucket.lineTo(8, 0.8);
        bucket.lineTo(13, 5.8);
        bucket.lineTo(8, 11);
        bucket.closeSubpath();
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(bucket);
        p.setBrush(ink);
        p.drawEllipse(QRectF(12.5, 7.5, 2.6, 3.6));
        break;
    }
    case ctcLine:
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 10.5), QPointF(13, 1.5));
        p.drawLine(QPointF(11, 1.5), QPointF(14, 4.2));
        break;
    case ctcHighlight: {
        QPainterPath pen2;
        pen2.moveTo(5, 10.5);
        pen2.lineTo(3.5, 8.5);
        pen2.lineTo(10, 1.5);
        pen2.lineTo(13.5, 5);
        pen2.lineTo(7, 11.5);
        pen2.closeSubpath();
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(pen2);
        break;
    }
    }
    // Keeps the scaling, pen and antialiasing from reaching the colour bar drawn next.
    p.restore();
}

}   // namespace

void TColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect colorPart(0, 0, width() - DropWidth, height());
    const QRect dropPart(width() - DropWidth, 0, DropWidth, height());
    PaintFrame(p, colorPart.adjusted(0, 0, -1, -1), m_pressed && m_down == dbColor);
    PaintFrame(p, dropPart.adjusted(0, 0, -1, -1), m_pressed && m_down == dbDropDown);
    const QColor ink = isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid);
    const int gw = qMin(16, colorPart.width() - 6);
    const QRectF glyph(colorPart.left() + (colorPart.width() - gw) / 2.0, 3, gw, qMax(6, height() - 12));
    paintGlyph(p, m_colorType, glyph, ink);
    const QRect bar(colorPart.left() + 3, height() - 7, colorPart.width() - 6, 4);
    p.fillRect(bar, ColorToQColor(Color()));
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(Qt::NoBrush);
    // A one pixel outline covers one pixel more than its rectangle each way, so the shrunken one
    // falls on the edge of the filled bar.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // the drop-down arrow
    p.setRenderHint(QPainter::Antialiasing);
    // QRect::center() gives a whole pixel; the half moves to its middle. For an arrow part over
    // pixels 22 to 32 that is 27.5, its true centre.
    const QPointF c(dropPart.center().x() + 0.5, dropPart.center().y() + 0.5);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-3, -1.5));
    arrow.lineTo(c + QPointF(3, -1.5));
    arrow.lineTo(c + QPointF(0, 1.8));
    arrow.closeSubpath();
    p.fillPath(arrow, ink);
}

}   // namespace Bxr

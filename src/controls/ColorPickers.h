#pragma once
// Colour pickers of the tool bars and dialogs: a swatch button, the drop-down palette of the 16
// standard colours, and the split button that shows a glyph over the current colour and drops
// the palette down.

#include "platform/component/Color.h"
#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace Bxr {

class TColorButton;

class BXR_EXPORT TBxColorTypes {
    Q_GADGET
public:
    enum TDownButton { dbNone, dbColor, dbDropDown };
    Q_ENUM(TDownButton)
    enum TColorType { ctcText, ctcFill, ctcLine, ctcHighlight };
    Q_ENUM(TColorType)
};
using TDownButton = TBxColorTypes::TDownButton;
using TColorType = TBxColorTypes::TColorType;
constexpr TDownButton dbNone = TBxColorTypes::dbNone, dbColor = TBxColorTypes::dbColor,
                      dbDropDown = TBxColorTypes::dbDropDown;
constexpr TColorType ctcText = TBxColorTypes::ctcText, ctcFill = TBxColorTypes::ctcFill,
                     ctcLine = TBxColorTypes::ctcLine, ctcHighlight = TBxColorTypes::ctcHighlight;

// The 16 colours of the palette, row by row.
BXR_EXPORT const QList<TColor>& BxPaletteColors();
// The colour's name without its "cl" prefix ("Red"), or its number when it has no name.
BXR_EXPORT QString BxColorName(TColor color);

class BXR_EXPORT TBxCustomColorBtn : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor NOTIFY changed)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
    explicit TBxCustomColorBtn(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor v);
    bool Flat() const { return m_flat; }
    void SetFlat(bool v);

    // The classic handlers; the signal of each follows it (both fire).
    std::function<void()> OnChange;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

Q_SIGNALS:
    void clicked();
    void changed();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The frame of the flat, hovered and pressed states.
    void PaintFrame(QPainter& p, const QRect& r, bool pressed) const;
    virtual void Click();

    bool m_hover = false;
    bool m_pressed = false;

private:
    TColor m_color = clBlack;
    bool m_flat = true;
};

// One swatch of the palette.
class BXR_EXPORT TDropColorBtn : public TBxCustomColorBtn {
    Q_OBJECT
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
public:
    explicit TDropColorBtn(QWidget* parent = nullptr) : TBxCustomColorBtn(parent) {}
    bool Selected() const { return m_selected; }
    void SetSelected(bool v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};

// The drop-down palette of a colour button.
class BXR_EXPORT TBxColorWin : public QWidget {
    Q_OBJECT
public:
    explicit TBxColorWin(TColorButton* owner);
    TColorButton* Owner() const { return m_owner; }
    const QList<TDropColorBtn*>& Swatches() const { return m_swatches; }
    void UpdateSelection();

protected:
    void leaveEvent(QEvent* event) override;

private:
    void SwatchClicked(TDropColorBtn* swatch);
    TColorButton* m_owner;
    QList<TDropColorBtn*> m_swatches;
};

class BXR_EXPORT TColorButton : public TBxCustomColorBtn {
    Q_OBJECT
    Q_PROPERTY(Bxr::TBxColorTypes::TColorType ColorType READ ColorType WRITE SetColorType)
    Q_PROPERTY(Bxr::TBxColorTypes::TDownButton DownButton READ DownButton WRITE SetDownButton STORED false)
public:
    explicit TColorButton(QWidget* parent = nullptr);

    TColorType ColorType() const { return m_colorType; }
    void SetColorType(TColorType v);
    TDownButton DownButton() const { return m_down; }
    void SetDownButton(TDownButton v) { m_down = v; }
    // Created on first use.
    TBxColorWin* ColorWin() const { return m_colorWin; }
    void DropDown();
    // Width of the arrow part at the right.
    static constexpr int DropWidth = 11;

    // Replaces the drop-down when assigned; dropClicked() is sent either way, before it.
    std::function<void()> OnDropClick;

Q_SIGNALS:
    void dropClicked();

public:
    QSize sizeHint() const override { return QSize(33, 24); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void Click() override;

private:
    TColorType m_colorType = ctcText;
    TDownButton m_down = dbNone;
    TBxColorWin* m_colorWin = nullptr;
};

}   // namespace Bxr

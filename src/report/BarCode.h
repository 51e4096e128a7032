#pragma once
// The barcode report element: Code 39, Interleaved 2 of 5, POSTNET or UPC-A bars drawn from a
// fixed value or from a field's current text. Bars start at the top-left corner of the inner
// rectangle and advance by the module widths; there is no quiet zone and no human-readable text.
// The kinds from bcQRCode on are drawn by libzint, scaled to whole pixels per module to fit the
// inner rectangle (NarrowWidth the smallest module), with the options ErrorLevel, QuietZone and
// ShowText; the four classic kinds ignore those options.

#include "barcode/BarCodeSymbols.h"
#include "expr/ExprTypes.h"
#include "platform/core/BxrGlobal.h"
#include "report/Controls.h"

#include <QPointer>

namespace Bxr {

// The framework control properties the barcode publishes besides its own.
class BXR_EXPORT BxControlTypes {
    Q_GADGET
public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
    Q_ENUM(TAlign)
    enum TDragMode { dmManual, dmAutomatic };
    Q_ENUM(TDragMode)
};
using TAlign = BxControlTypes::TAlign;
using TDragMode = BxControlTypes::TDragMode;

class BXR_EXPORT TBxBarCode : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxBarCodeTypes::TBarCodeType BarCodeType READ BarCodeType WRITE SetBarCodeType)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(bool Vertical READ Vertical WRITE SetVertical)
    Q_PROPERTY(int NarrowWidth READ NarrowWidth WRITE SetNarrowWidth)
    Q_PROPERTY(int WideWidth READ WideWidth WRITE SetWideWidth)
    // Options of the libzint kinds; stored only when changed, so files of the classic kinds stay
    // as they were.
    Q_PROPERTY(Bxr::BxBarCodeTypes::TBarCodeErrorLevel ErrorLevel READ ErrorLevel WRITE SetErrorLevel)
    Q_PROPERTY(bool QuietZone READ QuietZone WRITE SetQuietZone)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    // Kept so that report files holding them load; they do not change the drawing.
    Q_PROPERTY(Bxr::BxControlTypes::TAlign Align MEMBER m_align)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color MEMBER m_color)
    Q_PROPERTY(int DragCursor MEMBER m_dragCursor)
    Q_PROPERTY(Bxr::BxControlTypes::TDragMode DragMode MEMBER m_dragMode)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(bool ParentColor MEMBER m_parentColor)
    Q_PROPERTY(bool ParentFont MEMBER m_parentFont)
    Q_PROPERTY(bool ParentShowHint MEMBER m_parentShowHint)
    Q_PROPERTY(TComponent* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(bool ShowHint MEMBER m_showHint)
    Q_PROPERTY(bool Visible MEMBER m_visible)
    Q_CLASSINFO("Default:ErrorLevel", "elAuto")
    Q_CLASSINFO("Default:QuietZone", "True")
    Q_CLASSINFO("Default:ShowText", "True")
    Q_CLASSINFO("Default:Align", "alNone")
    Q_CLASSINFO("Default:Color", "clWindow")
    Q_CLASSINFO("Default:DragCursor", "-12")
    Q_CLASSINFO("Type:DragCursor", "TCursor")
    Q_CLASSINFO("Default:DragMode", "dmManual")
    Q_CLASSINFO("Default:Enabled", "True")
    Q_CLASSINFO("Default:ParentColor", "True")
    Q_CLASSINFO("Default:ParentFont", "True")
    Q_CLASSINFO("Default:ParentShowHint", "True")
    Q_CLASSINFO("Default:ShowHint", "False")
    Q_CLASSINFO("Default:Visible", "True")
public:
    Q_INVOKABLE explicit TBxBarCode(TComponent* owner = nullptr);

    TBarCodeType BarCodeType() const { return m_type; }
    void SetBarCodeType(TBarCodeType v);
    QString Value() const { return m_value; }
    void SetValue(const QString& v);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v);
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool v);
    int NarrowWidth() const { return m_narrow; }
    void SetNarrowWidth(int v);
    int WideWidth() const { return m_wide; }
    void SetWideWidth(int v);
    TBarCodeErrorLevel ErrorLevel() const { return m_errorLevel; }
    void SetErrorLevel(TBarCodeErrorLevel v);
    bool QuietZone() const { return m_quietZone; }
    void SetQuietZone(bool v);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool v);

    // The control's caption follows the display name; a stored caption is kept as it was read.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v) { m_caption = v; }
    void SetDisplayName(const QString& v) override;
    // Not owned; cleared when that component goes.
    TComponent* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TComponent* v) { m_popupMenu = v; }

    // The code text: Value, or the current text of the field DisplayName names; upper-cased for
    // the four classic kinds, as it is for the libzint ones.
    QString GetBarCode() const;
    // Why the field reference names nothing ("'S.nosuch' names no field of data set 'S'"); empty
    // when the element takes Value, or its field is there. DataSets: the data it would read.
    QString ReferenceProblem(const TDataSetList* DataSets) const;
    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;
    // Whether bars reaching the element's right or bottom edge are left out (the designer).
    bool ClipToBounds = false;

private:
    // Returns whether the symbol encoded.
    bool DrawZint(TCanvas& Canvas, const TRect& Rect, const QString& text);
    // While the report is prepared: a code that draws nothing (or less than its text) is told.
    void TellProblem(const QString& problem);
    TBarCodeType m_type = bcPostnet;
    int m_narrow = 1;
    int m_wide = 3;
    bool m_vertical = false;
    QString m_value = QStringLiteral("00000-0000");
    QString m_expression;
    TBarCodeErrorLevel m_errorLevel = BxBarCodeTypes::elAuto;
    bool m_quietZone = true;
    bool m_showText = true;
    QString m_caption;
    TAlign m_align = BxControlTypes::alNone;
    TColor m_color = clWindow;
    int m_dragCursor = -12;   // crDrag
    TDragMode m_dragMode = BxControlTypes::dmManual;
    bool m_enabled = true;
    bool m_parentColor = true;
    bool m_parentFont = true;
    bool m_parentShowHint = true;
    QPointer<TComponent> m_popupMenu;
    bool m_showHint = false;
    bool m_visible = true;
};

}   // namespace Bxr

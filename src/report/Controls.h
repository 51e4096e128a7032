#pragma once
// Report elements: the positioned objects inside a band. Elements are model objects, not
// widgets: the designer shows each through a small view that forwards painting to Paint and
// mouse input to the element. At preparation time the same object draws itself onto a page
// canvas through Draw, which either measures the height it needs or paints.

#include "platform/component/Alignment.h"
#include "platform/component/Color.h"
#include "platform/component/Component.h"
#include "platform/component/Strings.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Rect.h"
#include "print/PrintTexts.h"
#include "print/Frame.h"
#include "report/Calculation.h"
#include "report/ReportTypes.h"

#include <functional>

namespace Bxr {

struct TCellComment;

class TCanvas;
class TBxReport;
class TBxrBand;

/// The base of every report element: its place in the band (SetBounds, in screen pixels),
/// frame, font, colours and display text.
class BXR_EXPORT TBxrControl : public TComponent, public TBxrFrameParent {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE SetDisplayName)
    Q_PROPERTY(TBxrFrame* Frame READ Frame WRITE SetFrame)
    Q_PROPERTY(Bxr::BxAlignmentTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(Bxr::TBrush::TBrushStyle BrushStyle READ BrushStyle WRITE SetBrushStyle)
    Q_PROPERTY(TStrings* Comments READ Comments WRITE SetComments)
    Q_PROPERTY(Bxr::BxrReportTypes::TBxrObjectPosition ObjectPosition READ ObjectPosition WRITE SetObjectPosition)
    Q_PROPERTY(TColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(QString Bookmark READ Bookmark WRITE SetBookmark)
    Q_PROPERTY(QString Hyperlink READ Hyperlink WRITE SetHyperlink)
public:
    /// Owned by a band, an element takes the band's report and the report's default font.
    Q_INVOKABLE explicit TBxrControl(TComponent* owner = nullptr);
    ~TBxrControl() override;

    int Left() const { return m_left; }
    void SetLeft(int v);
    int Top() const { return m_top; }
    void SetTop(int v);
    int Width() const { return m_width; }
    void SetWidth(int v);
    int Height() const { return m_height; }
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect(m_left, m_top, m_left + m_width, m_top + m_height); }

    QString DisplayName() const { return m_displayName; }
    virtual void SetDisplayName(const QString& v);
    QString Caption() const { return m_displayName; }
    TBxrFrame* Frame() const { return m_frame; }
    void SetFrame(TBxrFrame* v);
    TAlignment Alignment() const { return m_alignment; }
    virtual void SetAlignment(TAlignment v);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool v);
    TBrushStyle BrushStyle() const { return m_brushStyle; }
    void SetBrushStyle(TBrushStyle v);
    TStrings* Comments() const { return m_comments; }
    void SetComments(TStrings* v);
    TBxrObjectPosition ObjectPosition() const { return m_objectPosition; }
    void SetObjectPosition(TBxrObjectPosition v);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor v);
    TFont* Font() const { return m_font; }
    void SetFont(TFont* v);

    /// An expression whose value titles an entry of the document's outline (PDF outline, HTML
    /// anchors and contents) where the element prints; empty: none.
    QString Bookmark() const { return m_bookmark; }
    void SetBookmark(const QString& v) { m_bookmark = v; }
    /// An expression whose value makes the element a link: a URL (http, https, mailto, ftp),
    /// or "#" and a bookmark's title; empty: none.
    QString Hyperlink() const { return m_hyperlink; }
    void SetHyperlink(const QString& v) { m_hyperlink = v; }

    bool Selected() const { return m_selected; }
    virtual void SetSelected(bool v);
    TBxPrintWhen& PrintWhen() { return m_printWhen; }
    const TBxPrintWhen& PrintWhen() const { return m_printWhen; }
    TBxReport* Report() const { return m_report; }
    void SetReport(TBxReport* r) { m_report = r; }
    TBxrBand* Band() const;   // the owning band, or null
    /// Left, Top, Width and Height are kept within +-MaxCoordinate pixels (about 4 km).
    static constexpr int MaxCoordinate = 1 << 24;

    /// The value pipeline.
    Variant PrevValue() const { return m_prevValue; }
    Variant CurValue() const { return m_curValue; }
    Variant GetPrevValue() const { return m_prevValue; }
    Variant GetCurValue() const { return m_curValue; }
    void SetPrevValue(const Variant& v) { m_prevValue = v; }
    void SetCurValue(const Variant& v) { m_curValue = v; }
    /// True when CurValue or PrevValue is unassigned, or the two differ.
    bool ValueChanged() const;
    virtual void UpdateCurValue();

    /// Measures (Flags has BXR_MEASURE) or paints the element in Rect (page coordinates);
    /// returns the height it needs or used. MaxHeight is the band's running maximum.
    virtual int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight);
    /// Design-time painting at the element's own bounds, with selection marks when selected.
    virtual void Paint(TCanvas& Canvas);
    /// Opens the element's property dialog (through the hook the designer installs).
    virtual bool EditProperties(bool Show);

    /// The text painting helper: an empty text occupies one line (as a blank) unless blank
    /// lines are removed; rotated text is written as one line.
    int DrawWrapText(TCanvas& Canvas, QString Text, TRect& Rect, unsigned Flags, int Angle);

    /// Views (the designer) repaint on this.
    std::function<void(TBxrControl*)> OnRepaint;
    void Repaint() override;

    /// Streaming: elements read into a band append themselves to it.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    /// Whether the report is laying out pages (values are shown instead of design texts).
    bool ReportPreparing() const;

    /// Design-time state of the surface editing.
    TBxrControlResize ResizeHandle = scrNone;
    TBxrControlState MouseState = scsNothing;
    QPoint MouseDownPoint;

    /// Set by the designer module: opens the property dialog of an element.
    static std::function<bool(TBxrControl*, bool)> EditPropertiesHook;

protected:
    int FrameWidth() const { return m_frame->Width(); }

    Variant m_prevValue = Variant::null();
    Variant m_curValue;

private:
    int m_left = 10;
    int m_top = 40;
    int m_width = 50;
    int m_height = 20;
    QString m_displayName;
    TBxrFrame* m_frame;
    TAlignment m_alignment = taLeftJustify;
    bool m_transparent = true;
    TBrushStyle m_brushStyle = bsSolid;
    TStrings* m_comments;
    TBxrObjectPosition m_objectPosition = opDesigned;
    TColor m_backColor = clWhite;
    TFont* m_font;
    bool m_selected = false;
    TBxPrintWhen m_printWhen;
    TBxReport* m_report = nullptr;
    bool m_listed = false;   // in its band's element list (kept by the band)
    QString m_bookmark;
    QString m_hyperlink;
    friend class TBxrBand;
};

/// A fixed text: the display text (SetDisplayName) printed as it is.
class BXR_EXPORT TBxrLabel : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
public:
    /// The most characters one text element lays out: more than a page of the smallest type holds.
    static constexpr int MaxLaidOutText = 65536;
    Q_INVOKABLE explicit TBxrLabel(TComponent* owner = nullptr);

    int Angle() const { return m_angle; }
    void SetAngle(int v);   // outside 0..359 gives 0
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);

    void UpdateCurValue() override;
    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;
    virtual QString GetValueForShow(const Variant& Value) const;
    /// Rotation and alignment offsets, then DrawWrapText; returns the text height.
    int DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags, const QString& Text);

protected:
    // A caption's "&" marks a prefix ("&&" prints "&"); the values of data elements print as
    // they are.
    virtual bool ShowsPrefixes() const { return true; }
    // The kind and raw value of the value being drawn, for the exports that rebuild tables
    // (the label's is its text).
    virtual void DescribeValue(TCellComment& Comment) const;

private:
    // Records what the value drawn in Box stands for (on page metafiles only).
    void WriteCellComment(TCanvas& Canvas, const TRect& Box) const;

private:
    bool m_wordWrap = false;
    int m_angle = 0;
    bool m_stretch = false;
};

/// The formatted text of the value last shown: an element is measured and then painted with the
/// same value, and formatting is the dearer half of drawing a text. Cleared with each new value.
struct BXR_EXPORT TShownTextCache {
    QString Raw;
    QString Text;
    bool Valid = false;
    QString Get(const QString& raw, const QString& format);
};

/// A value computed from an expression (a field, "Lines.amount", or any expression of the
/// language), shown in a display format, optionally folded into a running total (Calculation()).
class BXR_EXPORT TBxrExpression : public TBxrLabel {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(TBxrCalculation* Calculation READ Calculation WRITE SetCalculation)
public:
    Q_INVOKABLE explicit TBxrExpression(TComponent* owner = nullptr);

    /// The expression to print ("Lines.amount", "'Page ' + STR(PageNo)"). Preparing evaluates
    /// the element's display text: SetExpression sets it too unless it is a text of its own.
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v);
    /// The display format of the value ("@N @ND2 @NT, ", docs/format-codes.md).
    QString Format() const { return m_format; }
    void SetFormat(const QString& v);
    TBxrCalculation* Calculation() const { return m_calculation; }
    void SetCalculation(TBxrCalculation* v);

    void UpdateCurValue() override;
    QString GetValueForShow(const Variant& Value) const override;
    /// The last evaluation asked for a page, bar or column number or count.
    bool UsesLayoutCounters() const { return m_usesLayoutCounters; }

protected:
    bool ShowsPrefixes() const override { return false; }
    void DescribeValue(TCellComment& Comment) const override;

private:
    bool m_usesLayoutCounters = false;
    Variant m_value;   // the evaluated value behind m_curValue's text
    QString m_expression;
    QString m_format;
    TBxrCalculation* m_calculation;
    TCalcRunning m_running;   // the running calculation's state beside m_prevValue/m_curValue
    mutable TShownTextCache m_shown;
};

/// A value the system knows: date, time, page number, page count, bar and column numbers.
class BXR_EXPORT TBxrSysData : public TBxrLabel {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrCnst::TBxrSysDataType SysData READ SysData WRITE SetSysData)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
public:
    Q_INVOKABLE explicit TBxrSysData(TComponent* owner = nullptr);

    TBxrSysDataType SysData() const { return m_sysData; }
    void SetSysData(TBxrSysDataType v);
    QString Format() const { return m_format; }
    void SetFormat(const QString& v);

    void UpdateCurValue() override;
    QString GetValueForShow(const Variant& Value) const override;
    /// A page or bar count that prints on every page: a report that asks for two passes only
    /// for it gets one, the count drawn when the pages are counted (print/DeferredCounts.h);
    /// should its size come out otherwise with the final count, the second pass runs.
    bool DrawsCountLater() const;
    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;

protected:
    bool ShowsPrefixes() const override { return false; }
    void DescribeValue(TCellComment& Comment) const override;

private:
    QString ShownFormat() const;
    TBxrSysDataType m_sysData = sdDate;
    QString m_format;
    mutable TShownTextCache m_shown;
    // The report's page-count stamp when a page or bar count was last taken.
    quint64 m_countStamp = ~quint64(0);
};

/// The base of the drawn shapes: lines, rectangles and ellipses.
class BXR_EXPORT TBxrShape : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrReportTypes::TShapeStretch Stretch READ Stretch WRITE SetStretch)
public:
    Q_INVOKABLE explicit TBxrShape(TComponent* owner = nullptr);

    TShapeStretch Stretch() const { return m_stretch; }
    void SetStretch(TShapeStretch v);
    TShapeType ShapeType() const { return m_shapeType; }
    TLineType LineType() const { return m_lineType; }
    void SetLineType(TLineType v);
    TRectangleType RectangleType() const { return m_rectangleType; }
    void SetRectangleType(TRectangleType v);
    TEllipseType EllipseType() const { return m_ellipseType; }
    void SetEllipseType(TEllipseType v);

    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;

protected:
    TShapeType m_shapeType = stRectangle;

private:
    TShapeStretch m_stretch = ssNoStretch;
    TLineType m_lineType = ltTop;
    TRectangleType m_rectangleType = rtRectangle;
    TEllipseType m_ellipseType = etEllipse;
};

/// A line (LineType: horizontal, vertical, diagonal).
class BXR_EXPORT TBxrLine : public TBxrShape {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrReportTypes::TLineType LineType READ LineType WRITE SetLineType)
public:
    Q_INVOKABLE explicit TBxrLine(TComponent* owner = nullptr);
};

/// A rectangle, square or rounded.
class BXR_EXPORT TBxrRectangle : public TBxrShape {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrReportTypes::TRectangleType RectangleType READ RectangleType WRITE SetRectangleType)
public:
    Q_INVOKABLE explicit TBxrRectangle(TComponent* owner = nullptr);
};

/// An ellipse or circle.
class BXR_EXPORT TBxrEllipse : public TBxrShape {
    Q_OBJECT
    Q_PROPERTY(Bxr::BxrReportTypes::TEllipseType EllipseType READ EllipseType WRITE SetEllipseType)
public:
    Q_INVOKABLE explicit TBxrEllipse(TComponent* owner = nullptr);
};

/// A picture: from a file (FileName), or from a blob field named by Expression.
class BXR_EXPORT TBxrImage : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
public:
    Q_INVOKABLE explicit TBxrImage(TComponent* owner = nullptr);

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);
    bool Center() const { return m_center; }
    void SetCenter(bool v);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v);
    TPicture* Picture() const { return m_picture; }

    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;

private:
    QString m_expression;
    TPicture* m_picture;
    QString m_fileName;
    bool m_stretch = false;
    bool m_center = false;
};

/// Reads a blob field named by a source-qualified reference ("Orders.Picture") from the report's
/// data sources; empty when the source, the field or a blob is missing.
BXR_EXPORT QByteArray ReadBlobReference(const TBxReport* report, const QString& reference);

}   // namespace Bxr

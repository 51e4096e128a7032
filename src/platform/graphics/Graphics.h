#pragma once
// Pen, brush and font: the drawing attributes of a canvas, persistent so that they stream as
// sub-objects ("Font.Name", "Pen.Width").
//
// Every change bumps Generation(), which a canvas compares to know when to select new
// drawing objects; OnChange is called after each change.

#include "platform/component/Color.h"
#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

#include <QColor>
#include <QFont>
#include <functional>

namespace Bxr {

// Resolves system colours to their fixed RGB value (the same on every machine) and returns the
// 0x00BBGGRR value; clNone and clDefault give white.
BXR_EXPORT int ColorToRGB(TColor color);
BXR_EXPORT QColor ColorToQColor(TColor color);
BXR_EXPORT TColor QColorToColor(const QColor& color);

class BXR_EXPORT TGraphicsObject : public TPersistent {
    Q_OBJECT
public:
    explicit TGraphicsObject(QObject* parent = nullptr) : TPersistent(parent) {}
    quint64 Generation() const { return m_generation; }
    std::function<void(TGraphicsObject*)> OnChange;

protected:
    void Changed();

private:
    quint64 m_generation = 1;
};

class BXR_EXPORT TPen : public TGraphicsObject {
    Q_OBJECT
public:
    enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    Q_ENUM(TPenStyle)
    enum TPenMode {
        pmBlack,
        pmWhite,
        pmNop,
        pmNot,
        pmCopy,
        pmNotCopy,
        pmMergePenNot,
        pmMaskPenNot,
        pmMergeNotPen,
        pmMaskNotPen,
        pmMerge,
        pmNotMerge,
        pmMask,
        pmNotMask,
        pmXor,
        pmNotXor
    };
    Q_ENUM(TPenMode)

private:
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TPenMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Default:Color", "clBlack")
    Q_CLASSINFO("Default:Mode", "pmCopy")
    Q_CLASSINFO("Default:Style", "psSolid")
    Q_CLASSINFO("Default:Width", "1")

public:
    explicit TPen(QObject* parent = nullptr) : TGraphicsObject(parent) {}
    TColor Color() const { return m_color; }
    void SetColor(TColor v);
    TPenMode Mode() const { return m_mode; }
    void SetMode(TPenMode v);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle v);
    int Width() const { return m_width; }
    void SetWidth(int v);   // below 0 becomes 0; 0 and 1 both draw one device pixel
    void Assign(const TPersistent* source) override;

private:
    TColor m_color = clBlack;
    TPenMode m_mode = pmCopy;
    TPenStyle m_style = psSolid;
    int m_width = 1;
};

class BXR_EXPORT TBrush : public TGraphicsObject {
    Q_OBJECT
public:
    enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
    Q_ENUM(TBrushStyle)

private:
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TBrushStyle Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Default:Color", "clWhite")
    Q_CLASSINFO("Default:Style", "bsSolid")

public:
    explicit TBrush(QObject* parent = nullptr) : TGraphicsObject(parent) {}
    TColor Color() const { return m_color; }
    // Setting a colour on a clear brush makes it solid, as the classic brush does.
    void SetColor(TColor v);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle v);
    void Assign(const TPersistent* source) override;

private:
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
};

class BXR_EXPORT TFont : public TGraphicsObject {
    Q_OBJECT
public:
    enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)
    enum TFontPitch { fpDefault, fpVariable, fpFixed };
    Q_ENUM(TFontPitch)

private:
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TFontPitch Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Escapement READ Escapement WRITE SetEscapement)
    Q_PROPERTY(int Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Type:Charset", "TFontCharset")
    Q_CLASSINFO("Default:Pitch", "fpDefault")
    Q_CLASSINFO("Default:Escapement", "0")
    Q_CLASSINFO("Default:Orientation", "0")

public:
    explicit TFont(QObject* parent = nullptr);
    int Charset() const { return m_charset; }   // DEFAULT_CHARSET 1, ANSI 0, RUSSIAN 204 ...
    void SetCharset(int v);
    TColor Color() const { return m_color; }
    void SetColor(TColor v);
    // Pixels at the screen PPI; negative = character (em) height, positive = cell height.
    int Height() const { return m_height; }
    void SetHeight(int v);
    QString Name() const { return m_name; }
    void SetName(const QString& v);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch v);
    int Size() const;   // points, derived from Height at the screen PPI
    void SetSize(int points);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles v);
    int Escapement() const { return m_escapement; }   // tenths of a degree, counter-clockwise
    void SetEscapement(int v);
    int Orientation() const { return m_orientation; }   // tenths of a degree
    void SetOrientation(int v);
    void Assign(const TPersistent* source) override;

    bool IsBold() const { return m_style.testFlag(fsBold); }
    // The Qt font of this font at a pixel size of |Height| (for a positive Height: the size whose
    // ascent + descent equals it), with hinting off so that widths scale linearly.
    QFont ToQFont() const;

private:
    int m_charset = 1;
    TColor m_color = clWindowText;
    int m_height = -11;
    QString m_name = QStringLiteral("Arial");
    TFontPitch m_pitch = fpDefault;
    TFontStyles m_style;
    int m_escapement = 0;
    int m_orientation = 0;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)

// The classic global names of the enumeration values.
using TPenStyle = TPen::TPenStyle;
using TPenMode = TPen::TPenMode;
using TBrushStyle = TBrush::TBrushStyle;
using TFontStyle = TFont::TFontStyle;
using TFontStyles = TFont::TFontStyles;
using TFontPitch = TFont::TFontPitch;
constexpr TPenStyle psSolid = TPen::psSolid, psDash = TPen::psDash, psDot = TPen::psDot, psDashDot = TPen::psDashDot,
                    psDashDotDot = TPen::psDashDotDot, psClear = TPen::psClear, psInsideFrame = TPen::psInsideFrame;
constexpr TPenMode pmBlack = TPen::pmBlack, pmWhite = TPen::pmWhite, pmNop = TPen::pmNop, pmNot = TPen::pmNot,
                   pmCopy = TPen::pmCopy, pmNotCopy = TPen::pmNotCopy, pmMergePenNot = TPen::pmMergePenNot,
                   pmMaskPenNot = TPen::pmMaskPenNot, pmMergeNotPen = TPen::pmMergeNotPen,
                   pmMaskNotPen = TPen::pmMaskNotPen, pmMerge = TPen::pmMerge, pmNotMerge = TPen::pmNotMerge,
                   pmMask = TPen::pmMask, pmNotMask = TPen::pmNotMask, pmXor = TPen::pmXor, pmNotXor = TPen::pmNotXor;
constexpr TBrushStyle bsSolid = TBrush::bsSolid, bsClear = TBrush::bsClear, bsHorizontal = TBrush::bsHorizontal,
                      bsVertical = TBrush::bsVertical, bsFDiagonal = TBrush::bsFDiagonal,
                      bsBDiagonal = TBrush::bsBDiagonal, bsCross = TBrush::bsCross, bsDiagCross = TBrush::bsDiagCross;
constexpr TFontStyle fsBold = TFont::fsBold, fsItalic = TFont::fsItalic, fsUnderline = TFont::fsUnderline,
                     fsStrikeOut = TFont::fsStrikeOut;
constexpr TFontPitch fpDefault = TFont::fpDefault, fpVariable = TFont::fpVariable, fpFixed = TFont::fpFixed;

// Font charsets by their classic identifiers ("DEFAULT_CHARSET" 1, "RUSSIAN_CHARSET" 204 ...),
// as the stream writes Font.Charset.
BXR_EXPORT bool CharsetToIdent(int charset, QString& ident);
BXR_EXPORT bool IdentToCharset(const QString& ident, int& charset);

// "Arial", "Times New Roman", "Courier New" (and a few other common names) → the metric
// compatible Liberation families; other names pass through.
BXR_EXPORT QString ResolveFontFamily(const QString& name);

}   // namespace Bxr

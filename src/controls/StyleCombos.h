#pragma once
// Owner-drawn combo boxes of the tool bars and dialogs: colours, font names, font sizes and
// brush or pen styles. Each keeps its value in a typed property (a Q_PROPERTY, for Qt Designer
// and QML) and, when the user picks an item, fires OnChange and then its changed() signal.

#include "platform/component/Color.h"
#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphics.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

namespace Bxr {

class BXR_EXPORT TBxComboTypes {
    Q_GADGET
public:
    enum TBxColorModeItem { cmColor = 0x1, cmName = 0x2, cmStandardColors = 0x4, cmSystemColors = 0x8 };
    Q_DECLARE_FLAGS(TBxColorMode, TBxColorModeItem)
    Q_FLAG(TBxColorMode)
    enum TBxFontDevice { fdScreen, fdPrinter, fdBoth };
    Q_ENUM(TBxFontDevice)
    enum TBxFontOption {
        foAnsiOnly = 0x1,
        foTrueTypeOnly = 0x2,
        foFixedPitchOnly = 0x4,
        foNoOEMFonts = 0x8,
        foOEMFontsOnly = 0x10,
        foScalableOnly = 0x20
    };
    Q_DECLARE_FLAGS(TBxFontOptions, TBxFontOption)
    Q_FLAG(TBxFontOptions)
    enum TBxBrushPenMode { bpmBrush, bpmPen };
    Q_ENUM(TBxBrushPenMode)
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TBxComboTypes::TBxColorMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBxComboTypes::TBxFontOptions)
using TBxColorMode = TBxComboTypes::TBxColorMode;
using TBxFontDevice = TBxComboTypes::TBxFontDevice;
using TBxFontOptions = TBxComboTypes::TBxFontOptions;
using TBxBrushPenMode = TBxComboTypes::TBxBrushPenMode;
constexpr auto cmColor = TBxComboTypes::cmColor, cmName = TBxComboTypes::cmName,
               cmStandardColors = TBxComboTypes::cmStandardColors, cmSystemColors = TBxComboTypes::cmSystemColors;
constexpr auto fdScreen = TBxComboTypes::fdScreen, fdPrinter = TBxComboTypes::fdPrinter, fdBoth = TBxComboTypes::fdBoth;
constexpr auto foAnsiOnly = TBxComboTypes::foAnsiOnly, foTrueTypeOnly = TBxComboTypes::foTrueTypeOnly,
               foFixedPitchOnly = TBxComboTypes::foFixedPitchOnly, foNoOEMFonts = TBxComboTypes::foNoOEMFonts,
               foOEMFontsOnly = TBxComboTypes::foOEMFontsOnly, foScalableOnly = TBxComboTypes::foScalableOnly;
constexpr auto bpmBrush = TBxComboTypes::bpmBrush, bpmPen = TBxComboTypes::bpmPen;

// The colour table: the 16 standard colours, then the 25 system colours in index order.
BXR_EXPORT const QList<TColor>& BxColorTable();

class BXR_EXPORT TBxColorsCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(Bxr::TBxComboTypes::TBxColorMode ColorMode READ ColorMode WRITE SetColorMode)
    Q_PROPERTY(QStringList ColorNames READ ColorNames WRITE SetColorNames)
    Q_PROPERTY(int ColorValue READ ColorValue WRITE SetColorValue NOTIFY changed USER true)
public:
    explicit TBxColorsCombo(QWidget* parent = nullptr);

    TBxColorMode ColorMode() const { return m_mode; }
    void SetColorMode(TBxColorMode v);
    // Names by position in the colour table; an empty entry keeps the colour's own name.
    QStringList ColorNames() const { return m_names; }
    void SetColorNames(const QStringList& v);
    TColor ColorValue() const;
    // Selects the first item of that colour; a colour not listed changes nothing.
    void SetColorValue(TColor v);

    std::function<void()> OnChange;

Q_SIGNALS:
    // The user picked an item (after OnChange).
    void changed();

private:
    void BuildList();
    TBxColorMode m_mode = cmColor | cmName | cmStandardColors | cmSystemColors;
    QStringList m_names;
};

class BXR_EXPORT TBxFontSizesCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize NOTIFY changed USER true)
public:
    explicit TBxFontSizesCombo(QWidget* parent = nullptr);
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& v);
    // The size typed or chosen; fallback when the text is no whole number.
    int FontSize(int fallback = 8) const;
    void SetFontSize(int v);
    // The sizes listed for a font: the standard ones for scalable fonts.
    static QList<int> SizesOf(const QString& family);

    std::function<void()> OnChange;

Q_SIGNALS:
    // The user picked an item (after OnChange).
    void changed();

private:
    void BuildList();
    QString m_fontName;
};

class BXR_EXPORT TBxFontNamesCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(Bxr::TBxComboTypes::TBxFontDevice Device READ Device WRITE SetDevice)
    Q_PROPERTY(Bxr::TBxComboTypes::TBxFontOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(Bxr::TBxFontSizesCombo* FontSizesCombo READ FontSizesCombo WRITE SetFontSizesCombo)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName NOTIFY changed USER true)
public:
    explicit TBxFontNamesCombo(QWidget* parent = nullptr);
    TBxFontDevice Device() const { return m_device; }
    void SetDevice(TBxFontDevice v);
    TBxFontOptions Options() const { return m_options; }
    void SetOptions(TBxFontOptions v);
    TBxFontSizesCombo* FontSizesCombo() const { return m_sizes; }
    void SetFontSizesCombo(TBxFontSizesCombo* v);
    QString FontName() const { return currentText(); }
    void SetFontName(const QString& v);

    std::function<void()> OnChange;

Q_SIGNALS:
    // The user picked an item (after OnChange).
    void changed();

private:
    void BuildList();
    void NameChosen();
    TBxFontDevice m_device = fdScreen;
    TBxFontOptions m_options;
    TBxFontSizesCombo* m_sizes = nullptr;
};

class BXR_EXPORT TBxBrushPenStyleCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(Bxr::TBxComboTypes::TBxBrushPenMode BrushPenMode READ BrushPenMode WRITE SetBrushPenMode)
    Q_PROPERTY(Bxr::TBrush::TBrushStyle BrushStyle READ BrushStyle WRITE SetBrushStyle NOTIFY changed)
    Q_PROPERTY(Bxr::TPen::TPenStyle PenStyle READ PenStyle WRITE SetPenStyle NOTIFY changed)
    Q_PROPERTY(QStringList BrushNames READ BrushNames WRITE SetBrushNames)
    Q_PROPERTY(QStringList PenNames READ PenNames WRITE SetPenNames)
    Q_PROPERTY(bool ShowNames READ ShowNames WRITE SetShowNames)
public:
    explicit TBxBrushPenStyleCombo(QWidget* parent = nullptr);
    TBxBrushPenMode BrushPenMode() const { return m_mode; }
    void SetBrushPenMode(TBxBrushPenMode v);
    TBrushStyle BrushStyle() const { return m_brushStyle; }
    void SetBrushStyle(TBrushStyle v);
    TPenStyle PenStyle() const { return m_penStyle; }
    void SetPenStyle(TPenStyle v);
    QStringList BrushNames() const { return m_brushNames; }
    void SetBrushNames(const QStringList& v);
    QStringList PenNames() const { return m_penNames; }
    void SetPenNames(const QStringList& v);
    bool ShowNames() const { return m_showNames; }
    void SetShowNames(bool v);

    std::function<void()> OnChange;

Q_SIGNALS:
    // The user picked an item (after OnChange).
    void changed();

private:
    void BuildList();
    void Picked(int index);
    TBxBrushPenMode m_mode = bpmBrush;
    TBrushStyle m_brushStyle = bsSolid;
    TPenStyle m_penStyle = psSolid;
    QStringList m_brushNames;
    QStringList m_penNames;
    bool m_showNames = false;
};

}   // namespace Bxr

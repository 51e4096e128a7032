#pragma once
// The barcode report element: Code 39, Interleaved 2 of 5, POSTNET or UPC-A bars drawn from a
// fixed value or from a field's current text. Bars start at the top-left corner of the inner
// rectangle and advance by the module widths; there is no quiet zone and no human-readable text.

#include "barcode/BarCodeSymbols.h"
#include "report/Controls.h"

class TBxBarCode : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(BxBarCodeTypes::TBarCodeType BarCodeType READ BarCodeType WRITE SetBarCodeType)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(bool Vertical READ Vertical WRITE SetVertical)
    Q_PROPERTY(int NarrowWidth READ NarrowWidth WRITE SetNarrowWidth)
    Q_PROPERTY(int WideWidth READ WideWidth WRITE SetWideWidth)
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

    // The code text: Value, or the current text of the field DisplayName names; upper-cased.
    QString GetBarCode() const;
    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;
    // Whether bars reaching the element's right or bottom edge are left out (the designer).
    bool ClipToBounds = false;

private:
    TBarCodeType m_type = bcPostnet;
    int m_narrow = 1;
    int m_wide = 3;
    bool m_vertical = false;
    QString m_value = QStringLiteral("00000-0000");
    QString m_expression;
};

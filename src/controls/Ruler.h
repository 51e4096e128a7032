#pragma once
// A ruler along one edge of the designer's page: ticks and numbers in centimetres, inches or
// pixels at the page's zoom, shaded margins and a position line that follows the mouse.

#include "platform/component/Color.h"
#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace Bxr {

class BXR_EXPORT TBxRulerTypes {
    Q_GADGET
public:
    enum TBxDirection { bxdHorizontalDown, bxdHorizontalUp, bxdVerticalLeft, bxdVerticalRight };
    Q_ENUM(TBxDirection)
    enum TBxMeasure { bxmCentimetre, bxmInch, bxmPixels };
    Q_ENUM(TBxMeasure)
};
using TBxDirection = TBxRulerTypes::TBxDirection;
using TBxMeasure = TBxRulerTypes::TBxMeasure;
constexpr TBxDirection bxdHorizontalDown = TBxRulerTypes::bxdHorizontalDown,
                       bxdHorizontalUp = TBxRulerTypes::bxdHorizontalUp,
                       bxdVerticalLeft = TBxRulerTypes::bxdVerticalLeft,
                       bxdVerticalRight = TBxRulerTypes::bxdVerticalRight;
constexpr TBxMeasure bxmCentimetre = TBxRulerTypes::bxmCentimetre, bxmInch = TBxRulerTypes::bxmInch,
                     bxmPixels = TBxRulerTypes::bxmPixels;

// One tick of the scale: its coordinate along the ruler, whether it is long and its number
// (0 for none).
struct BXR_EXPORT TBxRulerTick {
    int Pos = 0;
    bool Long = false;
    int Number = 0;
    bool operator==(const TBxRulerTick& o) const { return Pos == o.Pos && Long == o.Long && Number == o.Number; }
};

class BXR_EXPORT TBxRuler : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TColor PositionColor READ PositionColor WRITE SetPositionColor)
    Q_PROPERTY(Bxr::TBxRulerTypes::TBxDirection Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(Bxr::TBxRulerTypes::TBxMeasure Measure READ Measure WRITE SetMeasure)
    Q_PROPERTY(int MarginStart READ MarginStart WRITE SetMarginStart)
    Q_PROPERTY(int MarginEnd READ MarginEnd WRITE SetMarginEnd)
    Q_PROPERTY(TColor MarginColor READ MarginColor WRITE SetMarginColor)
    Q_PROPERTY(int OffsetStart READ OffsetStart WRITE SetOffsetStart)
    Q_PROPERTY(int OffsetEnd READ OffsetEnd WRITE SetOffsetEnd)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int PositionStep READ PositionStep WRITE SetPositionStep)
public:
    explicit TBxRuler(QWidget* parent = nullptr);

    TColor PositionColor() const { return m_positionColor; }
    void SetPositionColor(TColor v);
    TBxDirection Direction() const { return m_direction; }
    void SetDirection(TBxDirection v);
    TBxMeasure Measure() const { return m_measure; }
    void SetMeasure(TBxMeasure v);
    int MarginStart() const { return m_marginStart; }
    void SetMarginStart(int v);
    int MarginEnd() const { return m_marginEnd; }
    void SetMarginEnd(int v);
    TColor MarginColor() const { return m_marginColor; }
    void SetMarginColor(TColor v);
    int OffsetStart() const { return m_offsetStart; }
    void SetOffsetStart(int v);
    int OffsetEnd() const { return m_offsetEnd; }
    void SetOffsetEnd(int v);
    int Position() const { return m_position; }
    void SetPosition(int v);
    int PositionStep() const { return m_positionStep; }
    void SetPositionStep(int v) { m_positionStep = v; }
    // The zoom the page is drawn at: ticks and margins are report pixels times this.
    double Scale() const { return m_scale_; }
    void SetScale(double v);

    // The control's background (its Color).
    TColor Color() const { return m_color; }
    void SetColor(TColor v);

    bool Horizontal() const { return m_direction == bxdHorizontalDown || m_direction == bxdHorizontalUp; }
    // The ticks of the current scale, in drawing order.
    QList<TBxRulerTick> Ticks() const;
    // Tick step in pixels and every how many ticks one is long, for a measure.
    static int TickStep(TBxMeasure measure);
    static int LongEvery(TBxMeasure measure);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Changed();
    void PaintScale(QPainter& p);
    int Size() const { return Horizontal() ? width() : height(); }

    TColor m_positionColor = clWhite;
    TBxDirection m_direction = bxdHorizontalUp;
    TBxMeasure m_measure = bxmCentimetre;
    int m_marginStart = 0;
    int m_marginEnd = 0;
    TColor m_marginColor = clBtnShadow;
    int m_offsetStart = 0;
    int m_offsetEnd = 0;
    int m_position = 0;
    int m_positionStep = 1;
    double m_scale_ = 1.0;
    TColor m_color = clBtnFace;
    // The scale drawn once per change; the position line moves over it without redrawing.
    QPixmap m_scale;
    bool m_scaleValid = false;
};

}   // namespace Bxr

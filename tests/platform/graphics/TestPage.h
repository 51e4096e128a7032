/*
 * Supplies a small bitmap with known colours and a 400 x 300 page that draws texts, lines, shapes,
 * hatches and that bitmap on whichever canvas it is given. Since the page takes a plain TCanvas,
 * the same calls can be painted directly or recorded. Tests rely on the sizes, positions and
 * colours, so a change here also changes what they must expect.
 */
#pragma once
// A page that uses every kind of drawing the recorder writes, for the fidelity tests.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <QImage>
#include <QPainter>

using namespace Bxr;

// Red at the top left, green at the top right, blue at the bottom right, white at the bottom left.
// No two quarters are alike, so a flipped, shifted or wrongly cropped copy shows.
inline QImage TestBitmap()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 15, QColor(200, 30, 30));
    p.fillRect(20, 15, 20, 15, QColor(30, 30, 200));
    p.fillRect(20, 0, 20, 15, QColor(30, 160, 30));
    return img;
}

inline void DrawTestPage(TCanvas& c)
{
    c.Brush()->SetColor(clWhite);
    // Fills the whole page first, so the result does not depend on what the target held.
    c.FillRect(TRect(0, 0, 400, 300));

    struct FontCase {
        const char* name;
        int size;
        TFontStyles style;
        int escapement;
        int y;
    };
    const FontCase fonts[] = {
        {"Arial", 10, {}, 0, 10},
        {"Times New Roman", 14, TFont::fsBold, 0, 30},
        {"Courier New", 12, TFont::fsItalic, 0, 55},
        {"Arial", 18, TFont::fsBold | TFont::fsItalic, 0, 75},
    };
    // Texts are drawn without a background box, so only the letters mark the page.
    c.Brush()->SetStyle(bsClear);
    for (const FontCase& f : fonts) {
        c.Font()->SetName(QString::fromLatin1(f.name));
        c.Font()->SetSize(f.size);
        c.Font()->SetStyle(f.style);
        c.Font()->SetColor(clBlack);
        c.Font()->SetEscapement(f.escapement);
        c.TextOut(10, f.y, QStringLiteral("Hxg Report %1").arg(f.size));
    }
    c.Font()->SetName(QStringLiteral("Arial"));
    c.Font()->SetSize(12);
    c.Font()->SetStyle({});
    c.Font()->SetColor(clBlue);
    // Escapement is in tenths of a degree counterclockwise: 900 runs straight up, 450 slants
    // upwards.
    c.Font()->SetEscapement(900);
    c.TextOut(240, 120, QStringLiteral("Up 90"));
    c.Font()->SetEscapement(450);
    c.Font()->SetColor(clMaroon);
    c.TextOut(270, 110, QStringLiteral("Angle 45"));
    // Back to level, so text a caller adds after the page is not turned.
    c.Font()->SetEscapement(0);

    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    // Five one-pixel lines, 8 apart, at y = 120, 128, 136, 144 and 152.
    int y = 120;
    for (TPenStyle s : styles) {
        c.Pen()->SetStyle(s);
        c.Pen()->SetWidth(1);
        c.Pen()->SetColor(clBlack);
        c.MoveTo(10, y);
        c.LineTo(200, y);
        y += 8;
    }
    // The loop leaves the last dash style selected; the wide line and the outlines after it need a
    // solid pen.
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(3);
    c.Pen()->SetColor(clGreen);
    c.Polyline({QPoint(10, 170), QPoint(60, 160), QPoint(110, 175), QPoint(200, 162)});

    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetColor(clYellow);
    c.Rectangle(10, 185, 70, 225);
    c.Brush()->SetColor(clAqua);
    c.RoundRect(80, 185, 140, 225, 16, 16);
    c.Brush()->SetColor(clFuchsia);
    c.Ellipse(150, 185, 210, 225);

    const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    // Six boxes 30 wide in steps of 35, from x = 10 to x = 185, one for each hatch.
    int x = 10;
    for (TBrushStyle h : hatches) {
        c.Brush()->SetColor(clRed);
        c.Brush()->SetStyle(h);
        c.Rectangle(x, 235, x + 30, 265);
        x += 35;
    }
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clGray);
    c.FrameRect(TRect(230, 185, 300, 230));

    TBitmap bmp;
    bmp.SetImage(TestBitmap());
    // The target is 80 x 60, so the 40 x 30 bitmap is drawn at twice its size.
    c.StretchDraw(TRect(310, 185, 390, 245), &bmp);
}

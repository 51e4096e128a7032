#pragma once
// Metafiles played onto white images, the form in which the graphics tests compare drawings.

#include "platform/graphics/Metafile.h"

#include <QImage>
#include <QPainter>

using namespace Bxr;

inline QImage WhiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// mf played onto a white w x h image, into target (the whole image when target is null).
inline QImage PlayedOnWhite(const TMetafile& mf, int w, int h, const QRectF& target = QRectF(),
                            QPainter::RenderHints hints = {})
{
    QImage img = WhiteImage(w, h);
    QPainter p(&img);
    p.setRenderHints(hints);
    mf.Play(p, target.isNull() ? QRectF(0, 0, w, h) : target);
    return img;
}

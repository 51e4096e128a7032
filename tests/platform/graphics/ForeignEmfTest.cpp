// A metafile written by another library, with its own mapping mode, read and played by us.

#include "TestPaths.h"

#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

extern "C" {
#include <uemf.h>
}

namespace {

QString WriteForeignEmf()
{
    QDir().mkpath(binaryPath(QStringLiteral("test-output/graphics")));
    const QString file = binaryPath(QStringLiteral("test-output/graphics/foreign.emf"));
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    EXPECT_EQ(emf_start(file.toLocal8Bit().constData(), 4096, 4096, &et), 0);
    EXPECT_EQ(emf_htable_create(16, 16, &eht), 0);
    // A 100 mm x 50 mm frame on a 96 pixels-per-inch device, 1000 x 500 logical units.
    U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(10000, 5000));
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRHEADER_set(rectl_set(point32_set(0, 0), point32_set(377, 188)), frame, nullptr, 0, nullptr,
                                                                  sizel_set(1920, 1440), sizel_set(508, 381), 0)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETWINDOWORGEX_set(point32_set(0, 0))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 500))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETVIEWPORTEXTEX_set(sizel_set(378, 189))), et, 1);
    uint32_t brush = 0, pen = 0;
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(createpen_set(&pen, eht, logpen_set(U_PS_NULL, point32_set(0, 0), U_RGB(0, 0, 0)))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(pen, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(255, 0, 0), 0))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(brush, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRRECTANGLE_set(rectl_set(point32_set(100, 100), point32_set(500, 400)))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(deleteobject_set(&brush, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 0, 255), 0))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(brush, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRELLIPSE_set(rectl_set(point32_set(600, 100), point32_set(900, 400)))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMREOF_set(0, nullptr, et)), et, 1);
    EXPECT_EQ(emf_finish(et, eht), 0);
    emf_free(&et);
    emf_htable_free(&eht);
    return file;
}

} // namespace

TEST(ForeignMetafile, MappingModesPlaceTheDrawing)
{
    TMetafile mf;
    mf.LoadFromFile(WriteForeignEmf());
    EXPECT_EQ(mf.Width(), 378);
    EXPECT_EQ(mf.Height(), 189);
    EXPECT_EQ(mf.MMWidth(), 10000);

    // Played at twice the size.
    QImage img(756, 378, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        mf.Play(p, QRectF(0, 0, 756, 378));
    }
    img.save(binaryPath(QStringLiteral("test-output/graphics/foreign.png")));
    struct Probe { int x, y; QColor c; };
    for (Probe pr : {Probe{227, 189, Qt::red}, Probe{80, 80, Qt::red}, Probe{70, 70, Qt::white}, Probe{567, 189, Qt::blue},
                     Probe{460, 90, Qt::white}, Probe{700, 189, Qt::white}}) {
        EXPECT_EQ(img.pixelColor(pr.x, pr.y), pr.c) << pr.x << "," << pr.y;
    }
}

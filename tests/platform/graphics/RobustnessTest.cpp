// Damaged metafiles: loading fails cleanly or the result plays, converts and enumerates without
// touching memory outside the data (run under the sanitizers to make that visible).

#include "RecordedText.h"
#include "TestPage.h"

#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <random>

using namespace Bxr;

namespace {

QByteArray Mutated(const QByteArray& good, std::mt19937& rng)
{
    QByteArray d = good;
    std::uniform_int_distribution<int> pos(0, int(d.size()) - 1), byte(0, 255), kind(0, 3);
    switch (kind(rng)) {
    case 0:   // a few random bytes
        for (int i = 0; i < 4; ++i) d[pos(rng)] = char(byte(rng));
        break;
    case 1:   // a large value in some 32-bit field
        d[pos(rng) & ~3] = char(0xFF), d[(pos(rng) & ~3) + 3 < d.size() ? (pos(rng) & ~3) + 3 : 0] = char(0x7F);
        break;
    case 2:   // cut short
        d.truncate(pos(rng));
        break;
    default:   // a run of bytes moved over
        d.replace(pos(rng), 16, d.mid(pos(rng), 16));
        break;
    }
    return d;
}

void Exercise(const QByteArray& data)
{
    TPicture pic;
    try {
        pic.LoadFromData(data);
    } catch (const EInvalidGraphic&) {
        return;
    }
    auto* mf = qobject_cast<TMetafile*>(pic.Graphic());
    ASSERT_NE(mf, nullptr);
    QImage img(64, 48, QImage::Format_RGB32);
    QPainter p(&img);
    mf->Play(p, QRectF(0, 0, 64, 48));
    mf->EnumerateRecords([](const TMetafileRecord& r, const TMetafileHandleTable& h) {
        if (r.IsText()) {
            try {
                r.Text();
            } catch (const EInvalidGraphic&) {}
        }
        h.CurrentFont();
        return true;
    });
    mf->ToWMF();
}

}   // namespace

TEST(MetafileRobustness, DamagedEmfAndWmfNeverBreakReadingPlayingOrConverting)
{
    TMetafile page;
    Record(
        page, [](TCanvas& c) { DrawTestPage(c); }, 200, 150);
    const QByteArray emf = page.Data();
    const QByteArray wmf = page.ToWMF();
    std::mt19937 rng(12345);
    for (int i = 0; i < 1000; ++i) {
        Exercise(Mutated(emf, rng));
        Exercise(Mutated(wmf, rng));
    }
}

// Our recorded pages against other programs' reading of them, and the two canvas back ends
// against each other.

#include "PlayedImage.h"
#include "TestPage.h"
#include "TestPaths.h"

#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>

using namespace Bxr;

namespace {

// Draws one shared test page by several routes and compares the resulting images: played by our
// player, converted to SVG by an external tool, painted directly through the painter canvas, and
// exported to SVG and read back. Comparisons with another renderer allow a tolerance, while our
// two canvases must agree exactly. The files and images go to the directory made here and stay
// there for a look after a failure. Checks that need an external program are skipped where it is
// not installed.
QString OutDir()
{
    QString dir = binaryPath(QStringLiteral("test-output/graphics"));
    QDir().mkpath(dir);
    return dir;
}

bool HaveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Runs a converter; returns its stderr, or an error text when it failed.
QString RunTool(const QString& program, const QStringList& args, bool* ok)
{
    QProcess p;
    // A program that cannot start, runs longer than 60 seconds, crashes or exits with a code other
    // than 0 leaves ok false.
    p.start(program, args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardError());
}

// Uses antialiasing as SvgRaster does, so that edges in the two images are comparable.
QImage Played(const TMetafile& mf, int w, int h)
{
    return PlayedOnWhite(mf, w, h, QRectF(), QPainter::Antialiasing);
}

// The SVG is stretched over a white image of the given size, because its own background may be
// transparent.
QImage SvgRaster(const QString& svgFile, int w, int h)
{
    QSvgRenderer r(svgFile);
    QImage img = WhiteImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(0, 0, w, h));
    return img;
}

// Share of pixels whose colour differs by more than tolerance in any channel, after letting
// each pixel match its neighbours (antialiasing and half-pixel placement differ).
double DifferentShare(const QImage& a, const QImage& b, int tolerance, const QRect& skip = QRect())
{
    int bad = 0;
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (skip.contains(x, y)) {
                continue;
            }
            QRgb pa = a.pixel(x, y);
            bool match = false;
            // Looks for the colour of a's pixel in the 3 x 3 block around the same place in b, and
            // stops at the first match. An edge moved by one pixel therefore does not count as a
            // difference.
            for (int dy = -1; dy <= 1 && !match; ++dy) {
                for (int dx = -1; dx <= 1 && !match; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    QRgb pb = b.pixel(xx, yy);
                    match = std::abs(qRed(pa) - qRed(pb)) <= tolerance &&
                        std::abs(qGreen(pa) - qGreen(pb)) <= tolerance && std::abs(qBlue(pa) - qBlue(pb)) <= tolerance;
                }
            }
            bad += !match;
        }
    }
    // Skipped pixels are never counted as different but stay in the divisor. For a 400 x 300 page
    // a limit of 0.02 means fewer than 2400 differing pixels.
    return double(bad) / (w * h);
}

TMetafile* RecordTestPage(QObject* parent)
{
    auto* mf = new TMetafile(parent);
    mf->SetWidth(400);
    mf->SetHeight(300);
    // The canvas is a local object, so it is destroyed before a caller can play or save the page.
    TMetafileCanvas c(mf, TReferenceDevice::ScreenDevice(), QStringLiteral("Bxr tests"), QStringLiteral("Test page"));
    DrawTestPage(c);
    return mf;
}

}   // namespace

TEST(MetafileFidelity, TestPageMatchesAnotherEmfReaderWithinTolerance)
{
    if (!HaveTool("emf2svg-conv")) {
        GTEST_SKIP() << "emf2svg-conv is not installed";
    }
    QObject owner;
    TMetafile* mf = RecordTestPage(&owner);
    const QString emf = OutDir() + QStringLiteral("/testpage.emf");
    const QString svg = OutDir() + QStringLiteral("/testpage-emf2svg.svg");
    mf->SaveToFile(emf);
    bool ok = false;
    QString err = RunTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg}, &ok);
    // Without a converted file there is nothing to compare, so the test stops here and shows the
    // tool's own message.
    ASSERT_TRUE(ok) << err.toStdString();

    QImage ours = Played(*mf, 400, 300);
    QImage theirs = SvgRaster(svg, 400, 300);
    ours.save(OutDir() + QStringLiteral("/testpage-ours.png"));
    theirs.save(OutDir() + QStringLiteral("/testpage-emf2svg.png"));
    // emf2svg fills hatched brushes solid, so the hatch row is left out.
    EXPECT_LT(DifferentShare(ours, theirs, 60, QRect(8, 233, 210, 35)), 0.02);
}

TEST(MetafileFidelity, PainterCanvasDrawsWhatThePlayerDraws)
{
    QObject owner;
    TMetafile* mf = RecordTestPage(&owner);
    QImage played = Played(*mf, 400, 300);
    QImage direct = WhiteImage(400, 300);
    {
        // The painter lives in its own block so that it has ended before the image is saved and
        // compared.
        QPainter p(&direct);
        p.setRenderHint(QPainter::Antialiasing);
        TPainterCanvas c(&p);
        DrawTestPage(c);
    }
    direct.save(OutDir() + QStringLiteral("/testpage-painter.png"));
    // No tolerance here: the page, drawn with the same antialiasing, must match pixel for pixel.
    EXPECT_EQ(played, direct);
}

TEST(MetafilePlayback, PdfAndSvgKeepTextAsText)
{
    QObject owner;
    TMetafile* mf = RecordTestPage(&owner);
    const QString pdf = OutDir() + QStringLiteral("/testpage.pdf");
    const QString svg = OutDir() + QStringLiteral("/testpage-player.svg");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        // Turns the page's pixels at 96 per inch into millimetres: 400 gives about 105.8 and 300
        // about 79.4. With no margins the metafile then fills the PDF page without distortion.
        writer.setPageSize(QPageSize(QSizeF(400 / 96.0 * 25.4, 300 / 96.0 * 25.4), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        // Leaving the block ends the painter and then the writer, so the file is complete before
        // pdftotext reads it.
        QPainter p(&writer);
        mf->Play(p, QRectF(0, 0, writer.width(), writer.height()));
    }
    {
        QSvgGenerator gen;
        gen.setFileName(svg);
        gen.setSize(QSize(400, 300));
        gen.setViewBox(QRect(0, 0, 400, 300));
        QPainter p(&gen);
        mf->Play(p, QRectF(0, 0, 400, 300));
    }
    QFile s(svg);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(s.readAll().contains("<image")) << "the bitmap reached the SVG";
    // Rasterised again, the SVG shows the page.
    QImage fromSvg = SvgRaster(svg, 400, 300);
    EXPECT_LT(DifferentShare(Played(*mf, 400, 300), fromSvg, 60), 0.02);

    // The SVG checks come first, so they run even where this tool is missing.
    if (!HaveTool("pdftotext")) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    QProcess p;
    // The "-" sends the extracted text to standard output, where the test reads it.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // These texts can be found only if the PDF holds characters and not just outlines. "Up 90"
    // must survive too.
    for (const char* expected : {"Hxg Report 10", "Hxg Report 14", "Hxg Report 12", "Hxg Report 18", "Up 90"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << " in " << text.toStdString();
    }
}

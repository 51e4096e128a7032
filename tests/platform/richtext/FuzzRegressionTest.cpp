// Inputs kept from fuzzing runs and the fuzzing seeds: each must load, lay out and draw without
// crashing, in bounded time.

#include "platform/graphics/Metafile.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextError.h"

#include "TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace Bxr;

TEST(RichTextFuzzRegression, KeptInputsLoadMeasureAndDraw)
{
    QFileInfoList files;
    for (const char* folder : {"tests/platform/richtext/data/fuzz", "tests/fuzz/richtext/corpus"}) {
        files += QDir(sourcePath(folder)).entryInfoList(QDir::Files);
    }
    // Without this check a wrong source path would give an empty list, and the test would pass
    // without reading an input.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Started anew for each file, so the limit below covers loading, measuring and drawing of
        // one input.
        QElapsedTimer timer;
        timer.start();
        TRichTextDocument doc;
        try {
            doc.LoadFromBytes(file.readAll());
        } catch (const ERichTextError&) {
            // Refusing an input with ERichTextError is an accepted result. Another exception type
            // is not caught and fails the test.
            continue;
        }
        int height = doc.MeasureHeight(200);
        TMetafile metafile;
        TMetafileCanvas canvas(&metafile);
        // Drawing into a rectangle of exactly the measured height must use all of it, so both
        // passes have to break the lines alike.
        EXPECT_EQ(doc.Draw(canvas, TRect::Bounds(0, 0, 200, height)), height);
        EXPECT_LT(timer.elapsed(), 10000);
    }
}

// Inputs kept from fuzzing runs: each must load, lay out and draw without crashing.

#include "platform/graphics/Metafile.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextError.h"

#include "TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

TEST(RichTextFuzzRegression, KeptInputsLoadMeasureAndDraw)
{
    QDir dir(sourcePath("tests/platform/richtext/data/fuzz"));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QElapsedTimer timer;
        timer.start();
        TRichTextDocument doc;
        try {
            doc.LoadFromBytes(file.readAll());
        } catch (const ERichTextError&) {
            continue;
        }
        int height = doc.MeasureHeight(200);
        TMetafile metafile;
        TMetafileCanvas canvas(&metafile);
        EXPECT_LE(doc.Draw(canvas, TRect::Bounds(0, 0, 200, height)), height);
        EXPECT_LT(timer.elapsed(), 10000);
    }
}

#include <QApplication>
#include <gtest/gtest.h>

#ifdef BXR_TSAN_SUPPRESSIONS
// ThreadSanitizer asks the program for its suppressions (tests/tsan.supp) as it starts.
extern "C" const char* __tsan_default_suppressions()
{
    return
#include "TsanSuppressions.inc"
        ;
}
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

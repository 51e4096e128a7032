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

namespace {
// What every test runs under, unless the run sets it: no display, one locale whatever the
// machine's, the screen resolution the expected figures were measured at.
void setDefault(const char* name, const char* value)
{
    if (qgetenv(name).isEmpty()) qputenv(name, value);
}
}   // namespace

int main(int argc, char** argv)
{
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("LC_ALL", "C.UTF-8");
    setDefault("BXR_SCREEN_PPI", "96");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include <QApplication>
#include <QTemporaryDir>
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
    // The user's settings (the designer's options and recent files, the "PDF file" printer's
    // file, defined connections) live in a folder of this program's own, removed at its end:
    // no test reads or writes the real ones, nor do the tools the tests start. A test that
    // wrote them changed where the user's next `bxr print` went.
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Pins down the progress protocol without a window: which calls reach the presentation, in what
 * order and with what text and range. Most tests install a recorder and compare its log, so an
 * added, missing or reordered call makes them fail. Others let the presentation fail and check
 * that report preparation still produces its pages. The console presentation is tested through
 * captured output, first with callbacks and then on the real stderr.
 */
#include "PrintTestSupport.h"

#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace Bxr;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { UseFilePrinter(); }
};

TEST_F(ProgressTest, OneDialogAtATimeWithACooperativeCancelFlag)
{
    TProgressRecorder progress;
    // With no dialog open, these calls return false and leave the log empty.
    EXPECT_FALSE(UpdateProgressDlg(QStringLiteral("x"), 1));
    EXPECT_FALSE(ProgressCanceled());
    EXPECT_FALSE(DestroyProgressDlg());

    ASSERT_TRUE(CreateProgressDlg(0, "A", "first", "&Cancel", 0, 0, 100));
    ProgressDlg()->Cancel();
    EXPECT_TRUE(ProgressCanceled());
    // The log expects "close" before the second "open", so two presentations are not open
    // together.
    ASSERT_TRUE(CreateProgressDlg(0, "B", "second", "&Cancel", 0, 5, 0));   // closes the first
    EXPECT_FALSE(ProgressCanceled());   // a new dialog starts uncancelled
    EXPECT_TRUE(UpdateProgressDlg(QStringLiteral("step"), 3));
    EXPECT_TRUE(DestroyProgressDlg());
    EXPECT_EQ(progress.Log,
              QStringList({"open 0|A|first|&Cancel|0|0|100", "close", "open 0|B|second|&Cancel|0|5|0", "update step|3",
                           "close"}));
}

TEST_F(ProgressTest, ADialogThatCannotOpenReportsItInItsLanguageAndWorkGoesOn)
{
    TProgressRecorder progress(true);
    // Language 3 selects the German message. The view was created but did not open, so neither
    // "open" nor "close" is logged.
    EXPECT_FALSE(CreateProgressDlg(3, "A", "x", "y", 0, 0, 0));
    EXPECT_EQ(progress.Log, QStringList({"error Das Fortschrittsfenster kann nicht erstellt werden!"}));
    EXPECT_EQ(ProgressDlg(), nullptr);

    TTestReport report;
    report.PagesPerBar = {2};
    // Preparing tries to open a dialog of its own, which fails in the same way, yet both pages are
    // produced.
    report.Prepare();
    EXPECT_EQ(report.Pages().size(), 2);
}

TEST_F(ProgressTest, AFormThatCannotBeCreatedIsReportedAndWorkGoesOn)
{
    // Here the factory itself throws, so there is no view that could show the error. The exception
    // must not leave CreateProgressDlg or Prepare.
    const TBxrProgressViewFactory previous =
        SetProgressViewFactory([]() -> std::unique_ptr<TBxrProgressView> { throw std::bad_alloc(); });
    EXPECT_FALSE(CreateProgressDlg(0, "A", "x", "y", 0, 0, 0));
    EXPECT_EQ(ProgressDlg(), nullptr);
    TTestReport report;
    report.PagesPerBar = {2};
    EXPECT_NO_THROW(report.Prepare());
    EXPECT_EQ(report.Pages().size(), 2);
    // Without a TProgressRecorder the factory has to be put back by hand, or later tests would
    // inherit the throwing one.
    SetProgressViewFactory(previous);
}

TEST_F(ProgressTest, PreparingShowsPassesPagesAndTheBarOnlyInTheSecondPass)
{
    TProgressRecorder progress;
    TTestReport report;
    report.SetTwoPass(true);
    // The first pass opens with a maximum of 0. It produces 2 + 1 = 3 pages, which is the maximum
    // of the second pass, where the position counts the pages before the current one: 0, 1, 2.
    report.PagesPerBar = {2, 1};
    report.Prepare();
    const QString c = QStringLiteral("Bxr Report|Preparing...|&Cancel|0|");
    EXPECT_EQ(progress.Log,
              QStringList({"open 0|" + c + "0|100", "update First pass: Preparing 1 page on the 1st bar...|0",
                           "update First pass: Preparing 2 page on the 1st bar...|0",
                           "update First pass: Preparing 1 page on the 2st bar...|0", "close", "open 0|" + c + "3|100",
                           "update Second pass: Preparing 1 page on the 1st bar...|0",
                           "update Second pass: Preparing 2 page on the 1st bar...|1",
                           "update Second pass: Preparing 1 page on the 2st bar...|2", "close"}));
}

TEST_F(ProgressTest, OnePassUsesTheTitleAndTheComponentLanguage)
{
    TProgressRecorder progress;
    TTestReport report;
    report.BxProperty()->SetTitle(QStringLiteral("Umsatz"));
    // German appears in the log as language 3, and the title takes the place of "Bxr Report".
    report.Language()->SetLanguageID(lnGerman);
    report.Prepare();
    // PrintStart opens a second dialog with the range 0 to 1, and PrintEnd closes it.
    report.PrintStart();
    report.PrintEnd();
    EXPECT_EQ(progress.Log,
              QStringList({"open 3|Umsatz|Vorbereitung...|&Abbrechen|0|0|100",
                           "update Seite 1 auf Streifen 1 wird vorbereitet...|0", "close",
                           "open 3|Umsatz|Drucken...|&Abbrechen|0|1|0", "close"}));

    progress.Log.clear();
    // With the animated status off, Prepare opens no dialog, so not even a "close" is logged.
    report.SetAnimatedStatus(false);
    report.Prepare();
    EXPECT_TRUE(progress.Log.isEmpty());
}

TEST_F(ProgressTest, ConsoleLineIsRewrittenInPlaceAndClearedAtTheEnd)
{
    QString out, errors;
    TBxrConsoleProgress line([&out](const QString& s) { out += s; }, [&errors](const QString& s) { errors += s; });
    line.Open(0, QStringLiteral("Sales"), QStringLiteral("Preparing..."), QStringLiteral("&Cancel"), 0, 0, 100);
    line.Update(QStringLiteral("Go"), 0);
    // "Sales: Preparing..." has 19 characters and "Sales: Go" has 9, so 10 spaces cover the rest
    // of the longer text.
    EXPECT_EQ(out, QStringLiteral("\rSales: Preparing...\rSales: Go") + QString(10, ' '));
    out.clear();
    line.Close();
    // Blanking 9 characters is enough, because the padding has already cleared everything after
    // "Sales: Go".
    EXPECT_EQ(out, QLatin1Char('\r') + QString(9, ' ') + QLatin1Char('\r'));

    out.clear();
    TBxrConsoleProgress bar([&out](const QString& s) { out += s; }, [&errors](const QString& s) { errors += s; });
    bar.Open(0, QString(), QStringLiteral("Printing..."), QString(), 0, 4, 0);
    bar.Update(QStringLiteral("Page"), 2);
    // An empty caption drops the "caption: " prefix, and a maximum above 0 adds the counter. The
    // text shrinks from 17 characters to 10, hence 7 spaces.
    EXPECT_EQ(out, QStringLiteral("\rPrinting... [0/4]\rPage [2/4]") + QString(7, ' '));
    bar.ShowError(QStringLiteral("Can't create a process dialog!"));
    EXPECT_EQ(errors, QStringLiteral("Can't create a process dialog!\n"));
}

// What the default console line writes to stderr (here a file, not a terminal).
QByteArray StderrOfDefaultLine()
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    // Flushes text buffered earlier, which would otherwise end up in the file.
    std::fflush(stderr);
    // Keeps a duplicate of the real stderr, the only way back once dup2 has redirected the
    // descriptor.
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    {
        // The inner scope destroys the line while stderr still points to the file, so anything its
        // destructor wrote would be captured too.
        TBxrConsoleProgress line;
        line.Open(0, QStringLiteral("Sales"), QStringLiteral("Preparing..."), QString(), 0, 0, 0);
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // A second handle reads from the start, while the first shares its file position with the
    // redirected stderr.
    QFile read(file.fileName());
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    return read.readAll();
}

TEST_F(ProgressTest, ConsoleLineIsSilentOffATerminalUnlessAskedFor)
{
    // Removes a value inherited from the environment, which would make the first check fail.
    qunsetenv("BXR_PROGRESS");
    EXPECT_EQ(StderrOfDefaultLine(), QByteArray());
    qputenv("BXR_PROGRESS", "1");
    // Close is not called on the line, so the text stays and no clearing sequence follows it.
    EXPECT_EQ(StderrOfDefaultLine(), QByteArray("\rSales: Preparing..."));
    qunsetenv("BXR_PROGRESS");
}

}   // namespace

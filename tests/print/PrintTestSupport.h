#pragma once
// Shared fixtures of the print framework tests: a producer component with a chosen page
// layout, a recording progress presentation, and metafile record readers.

#include "platform/graphics/Metafile.h"
#include "print/Progress.h"
#include "print/PrintComponent.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>

using namespace Bxr;

// Produces PagesPerBar[b] pages on bar b, starting each bar after the first with NewPage(true).
class TTestReport : public TBxPrintComponent {
    Q_OBJECT
    Q_PROPERTY(bool AnimatedStatus READ AnimatedStatus WRITE SetAnimatedStatus)
    Q_PROPERTY(TBxrFrame* Frame READ Frame WRITE SetFrame)
    Q_PROPERTY(TBxrPrinter* PrinterSetting READ PrinterSetting WRITE SetPrinterSettings)

public:
    explicit TTestReport(TComponent* owner = nullptr) : TBxPrintComponent(owner) {}

    QList<int> PagesPerBar{1};
    // Called after every NewPage; may raise to make the pass fail.
    std::function<void(TTestReport*)> AfterPage;

    void PrepareReport() override;
    int LayoutCurY() const { return CurY; }
    int LayoutBottomY() const { return BottomY; }
};

// Records every call of the progress interface as a line of text.
class TRecordingProgress : public TBxrProgressView {
public:
    explicit TRecordingProgress(QStringList* log, bool failOpen = false) : m_log(log), m_failOpen(failOpen) {}
    void Open(int LanguageShift, const QString& Caption, const QString& Text, const QString& CancelCaption, int Min,
              int Max, int Position) override;
    void Update(const QString& Text, int Position) override;
    void Close() override;
    void ShowError(const QString& Message) override;

private:
    QStringList* m_log;
    bool m_failOpen;
};

// Installs TRecordingProgress for the lifetime of the object and restores the previous factory.
class TProgressRecorder {
public:
    explicit TProgressRecorder(bool failOpen = false);
    ~TProgressRecorder();
    QStringList Log;

private:
    TBxrProgressViewFactory m_previous;
};

// One drawing record of a metafile: its type and its points / box.
struct TRec {
    quint32 Type;
    QPoint Point;   // EMR_MOVETOEX, EMR_LINETO
    TRect Box;   // EMR_RECTANGLE
    int BrushColor;   // EMR_CREATEBRUSHINDIRECT
};
QList<TRec> Records(const TMetafile& metafile);
int CountRecords(const TMetafile& metafile, quint32 type);
// The edges drawn as "x1,y1-x2,y2" from the MOVETOEX / LINETO pairs, in order.
QStringList Segments(const TMetafile& metafile);

// The file printer with its default settings (the test processes use no spooler).
void UseFilePrinter();

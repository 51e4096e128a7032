#pragma once
// A document with chosen texts on chosen pages, raw text records, and file helpers for the
// export tests.

#include "output/ExportFilters.h"
#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <ostream>

using namespace Bxr;

// Readable failure messages for texts and text lists.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// No spooler in tests: the page size is the built-in file printer's.
inline const bool exportNoSpooler = [] {
    qputenv("CUPS_SERVER", "/nonexistent/bxr-export-test.sock");
    return true;
}();

struct TPlacedText {
    QPoint At;
    QString Text;
};

// Pages[bar][page] lists the texts drawn on that page with TextOut, over a framed box and a
// red ellipse that every page has (shapes the text export must pass over).
class TExportDoc : public TBxPrintComponent {
public:
    explicit TExportDoc(QList<QList<QList<TPlacedText>>> Bars) : m_bars(std::move(Bars))
    {
        SetAnimatedStatus(false);
        Prepare();
    }
    void PrepareReport() override
    {
        TBxPrintComponent::PrepareReport();
        BeginDoc();
        for (int b = 0; b < m_bars.size(); ++b) {
            for (int p = 0; p < m_bars[b].size(); ++p) {
                NewPage(b > 0 && p == 0);
                TCanvas* c = PageCanvas();
                c->Brush()->SetColor(clWhite);
                c->Rectangle(5, 5, 400, 90);
                c->Brush()->SetColor(clRed);
                c->Ellipse(420, 5, 500, 60);
                c->Brush()->SetColor(clWhite);
                for (const TPlacedText& t : m_bars[b][p]) {
                    c->TextOut(t.At.x(), t.At.y(), t.Text);
                }
            }
        }
        EndDoc();
    }

private:
    QList<QList<QList<TPlacedText>>> m_bars;
};

// A one-bar document.
inline QList<QList<QList<TPlacedText>>> OneBar(QList<QList<TPlacedText>> Pages)
{
    return {std::move(Pages)};
}

// An EMR_EXTTEXTOUTW record with the given bounds (left, top) and text.
inline QByteArray TextRecord(int Left, int Top, const QString& Text)
{
    const int n = int(Text.size());
    const int size = 76 + ((n * 2 + 3) & ~3);
    QByteArray rec(size, '\0');
    auto put = [&rec](int at, quint32 v) { qToLittleEndian<quint32>(v, rec.data() + at); };
    put(0, EMR_EXTTEXTOUTW);
    put(4, quint32(size));
    put(8, quint32(Left));
    put(12, quint32(Top));
    put(16, quint32(Left + 10 * n));
    put(20, quint32(Top + 15));
    put(36, quint32(Left));
    put(40, quint32(Top));
    put(44, quint32(n));
    put(48, 76);
    std::memcpy(rec.data() + 76, Text.utf16(), size_t(n) * 2);
    return rec;
}

inline QByteArray ReadAll(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

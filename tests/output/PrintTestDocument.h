#pragma once
// A prepared document whose pages can be told apart on paper: the page of number n (1-based)
// on bar b carries a black band across the full width, Code(n, b) twelfths of the paper tall.
// Text does not survive every spooler's conversion; the share of black does.

#include "PdfCheck.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "print/Progress.h"
#include "print/PrintComponent.h"

#include <QList>
#include <functional>

using namespace Bxr;

constexpr int kBandLevels = 12;

inline int Code(int page, int bar)
{
    return page + 5 * bar;
}

class TMarkedDocument : public TBxPrintBaseComponent {
public:
    TMarkedDocument(int pages, int bars = 1) : m_pages(pages), m_bars(bars) { SetAnimatedStatus(false); }

    int Prepared = 0;   // PrepareReport calls

    void PrepareReport() override
    {
        ++Prepared;
        TBxPrintBaseComponent::PrepareReport();
        BeginDoc();
        for (int b = 0; b < m_bars; ++b) {
            for (int p = 0; p < m_pages; ++p) {
                NewPage(b > 0 && p == 0);
                const TPageInfo* page = Pages().last();
                PageCanvas()->Brush()->SetColor(clBlack);
                PageCanvas()->FillRect(TRect(0, 0, page->Width, page->Height * Code(p + 1, b) / kBandLevels));
            }
        }
        EndDoc();
    }

private:
    int m_pages;
    int m_bars;
};

// The band code of every page of a printed PDF, in sheet order; -1 for a page that cannot be
// rendered.
inline QList<int> PrintedCodes(const QString& pdf)
{
    QList<int> codes;
    const int count = PdfPageCount(pdf);
    for (int page = 1; page <= count; ++page) {
        const QImage image = PdfPageImage(pdf, page);
        codes.append(image.isNull() ? -1 : qRound(DarkShare(image) * kBandLevels));
    }
    return codes;
}

// A progress presentation that hands every update to a test.
class TProgressProbe : public TBxrProgressView {
public:
    using THook = std::function<void(const QString& Text, int Position)>;
    explicit TProgressProbe(THook hook) : m_hook(std::move(hook)) {}
    void Open(int, const QString&, const QString&, const QString&, int, int, int) override {}
    void Update(const QString& Text, int Position) override { m_hook(Text, Position); }
    void Close() override {}
    void ShowError(const QString&) override {}

private:
    THook m_hook;
};

// Installs a probe for the progress dialogs opened while it lives.
class TProgressProbeScope {
public:
    explicit TProgressProbeScope(TProgressProbe::THook hook)
    {
        m_previous = SetProgressViewFactory([hook] { return std::make_unique<TProgressProbe>(hook); });
    }
    ~TProgressProbeScope() { SetProgressViewFactory(m_previous); }

private:
    TBxrProgressViewFactory m_previous;
};

#pragma once
// A prepared document for the preview tests: Pages pages on each of Bars bars, every sheet of
// the given size in screen pixels, each page with its number written on it.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"

using namespace Bxr;

class TPreviewDoc : public TBxPrintBaseComponent {
public:
    TPreviewDoc(int pages, int bars = 1, int width = 794, int height = 1123)
        : m_pages(pages), m_bars(bars), m_width(width), m_height(height)
    {
        SetAnimatedStatus(false);
    }

    void PrepareReport() override
    {
        TBxPrintBaseComponent::PrepareReport();
        BeginDoc();
        for (int b = 0; b < m_bars; ++b) {
            for (int p = 0; p < m_pages; ++p) {
                NewPage(b > 0 && p == 0);
                TPageInfo* page = Pages().last();
                page->Width = m_width;
                page->Height = m_height;
                page->OffsetLeft = page->OffsetTop = 40;
                page->OffsetRight = page->OffsetBottom = 30;
                PageCanvas()->TextOut(100, 100, QStringLiteral("Page %1 bar %2").arg(p + 1).arg(b + 1));
                PageCanvas()->Brush()->SetColor(clBlack);
                PageCanvas()->FillRect(TRect(100, 200, 100 + 40 * (p + 1), 240));
            }
        }
        EndDoc();
    }

private:
    int m_pages, m_bars, m_width, m_height;
};

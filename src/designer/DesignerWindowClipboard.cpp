// Copy, cut, paste and delete of elements, and moving an element between bands.
#include "designer/DesignerWindow.h"

#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "platform/component/Filer.h"
#include "report/Report.h"

namespace Bxr {

// Holds copied elements as byte streams in one list for the whole process and makes new elements
// from them on each paste, so one copy can be pasted repeatedly and in another designer window.
// Cut is a copy followed by a delete. Paste, delete and move change the report's bands directly,
// then call ReCreateBands to show the result and Changed to record it for undo.
QList<QByteArray>& lstClipboard()
{
    static QList<QByteArray> list;
    return list;
}

// ---- clipboard ----------------------------------------------------------------------------------

void TfrmReportDesigner::CopyToClipboard()
{
    // Cleared before the selection is looked at, so copying with nothing selected leaves the
    // clipboard empty.
    lstClipboard().clear();
    for (TBxrControl* c : SelectedControls()) {
        QByteArray bytes;
        TWriter w(bytes);
        w.WriteRootComponent(c);
        lstClipboard().append(bytes);
    }
    UpdateCommandStates();
}

void TfrmReportDesigner::CutToClipboard()
{
    CopyToClipboard();
    DeleteSelected();
}

namespace {

// Compares the top left corner only; elements that merely overlap do not count.
bool placeTaken(const TBxrBand* band, int left, int top)
{
    for (const TBxrControl* e : band->Elements()) {
        if (e->Left() == left && e->Top() == top) {
            return true;
        }
    }
    return false;
}

}   // namespace

void TfrmReportDesigner::PasteFromClipboard(TBxrBand* Band)
{
    if (!m_report || lstClipboard().isEmpty()) {
        return;
    }
    // The first hit wins: the band of the first selected element, the first selected band, the
    // detail band, then band 0. A report without bands ends the paste.
    if (!Band) {
        // the toolbar pastes into the band of the first selected element, or the selected band
        TBxrControl* first = m_report->GetFirstSelected();
        Band = first ? first->Band() : nullptr;
        for (TBxrBand* b : m_report->Bands()) {
            if (!Band && b->Selected()) {
                Band = b;
            }
        }
        if (!Band) {
            Band = m_report->GetBand(m_report->GetIndexBand(btDetail));
        }
        if (!Band) {
            Band = m_report->GetBand(0);
        }
        if (!Band) {
            return;
        }
    }
    // Changes the selection, so it has to follow the search above, which reads it.
    m_report->SelectElements(1);
    for (const QByteArray& bytes : lstClipboard()) {
        // One try for each stream: an element that cannot be read is reported and the others are
        // still pasted.
        try {
            TReader r(bytes);
            auto* c = qobject_cast<TBxrControl*>(r.ReadRootComponent(nullptr, Band));
            if (!c) {
                continue;
            }
            c->SetReport(m_report);
            // A copy on the place of an element of the band lies one grid step further, so that
            // it shows (and is dragged) apart from the original.
            const TBxDesignerOptions& o = DesignerOptions();
            // With a grid of 8, a copy of an element at 16, 16 goes to 24, 24, and the next paste
            // to 32, 32. qMax keeps it moving when the grid size is 0, and the count stops the
            // search after 100 steps.
            for (int tries = 0; tries < 100 && placeTaken(Band, c->Left(), c->Top()); ++tries) {
                c->SetLeft(c->Left() + qMax(1, o.GridSizeX));
                c->SetTop(c->Top() + qMax(1, o.GridSizeY));
            }
            Band->AttachElement(c);
            c->SetSelected(true);
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
        }
    }
    ReCreateBands();
    WMInsertedControl();
    Changed();
}

void TfrmReportDesigner::DeleteSelected()
{
    if (!m_report) {
        return;
    }
    bool any = false;
    for (TBxrBand* band : m_report->Bands()) {
        // Runs backwards because each delete shortens the list; the indexes still to visit stay
        // valid.
        for (int i = int(band->Elements().size()) - 1; i >= 0; --i) {
            TBxrControl* c = band->Elements()[i];
            if (c->Selected()) {
                c->OnRepaint = nullptr;
                delete c;   // leaves the band's list by itself
                any = true;
            }
        }
    }
    // With nothing selected no undo step is recorded.
    if (any) {
        ReCreateBands();
        Changed();
    }
}

void TfrmReportDesigner::MoveControl(int sourceCode, int targetCode)
{
    if (!m_report) {
        return;
    }
    // Codes are those of ElementCode: source 2004 and target 1003 move element 4 of band 2 to
    // position 3 of band 1.
    TBxrBand* from = m_report->GetBand(sourceCode / 1000);
    TBxrBand* to = m_report->GetBand(targetCode / 1000);
    if (!from || !to || sourceCode % 1000 >= from->Elements().size()) {
        return;
    }
    TBxrControl* c = from->Elements()[sourceCode % 1000];
    // The sections go before the element changes its band, so no view is left showing a band's
    // former contents.
    DetachBands();
    if (from != to) {
        from->RemoveElement(c);
        to->InsertComponent(c);
        c->SetReport(m_report);
    }
    to->InsertElement(targetCode % 1000, c);
    ReCreateBands();
    Changed();
}

}   // namespace Bxr

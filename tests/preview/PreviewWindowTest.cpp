// The preview window: bar controls, navigation and its keys, the scale list, number entry, the
// lens, the texts of the component's language, when the view starts afresh, and Preview().
#include "PreviewTestDoc.h"

#include "controls/NumberEdit.h"
#include "output/gui/PageView.h"
#include "output/gui/PrintExportDialog.h"
#include "platform/printer/Printer.h"
#include "output/gui/OutputHooks.h"
#include "output/gui/Preview.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Opens preview windows on small generated documents, works them by clicks, keys and direct calls,
// and reads the result back from the controls and the view inside. Open() shows the window without
// Preview(), so the test goes on while it is open, and turns the event loop twice because the view
// is set up only after the window shows. The window keeps the address of the document, so a test
// declares the document first and it outlives the window. Print procedures and hooks are shared by
// the whole program: TearDown puts the standard dialogs back, and a test that sets another hook
// clears it itself.
class PreviewWindowTest : public ::testing::Test {
protected:
    // A window on doc, shown and started as on opening.
    std::unique_ptr<TfrmBxPreview> Open(TBxPrintBaseComponent& doc)
    {
        doc.Prepare();
        auto form = std::make_unique<TfrmBxPreview>();
        form->SetPrintComponent(&doc);
        form->resize(900, 700);
        form->show();
        QApplication::processEvents();
        QApplication::processEvents();
        return form;
    }
    void TearDown() override { InstallOutputDialogs(); }
};

TEST_F(PreviewWindowTest, BarControlsShowOnlyForMoreThanOneBar)
{
    // Three pages on one bar. The page total is still shown; only the bar controls go.
    TPreviewDoc one(3, 1);
    auto a = Open(one);
    EXPECT_FALSE(a->edNumBar->isVisible());
    EXPECT_FALSE(a->btnNextBar->isVisible());
    EXPECT_FALSE(a->btnNextBar->isEnabled());
    EXPECT_FALSE(a->lblBars->isVisible());
    EXPECT_FALSE(a->lblNumBars->isVisible());
    EXPECT_EQ(a->lblNumPages->text(), "of 3");

    // Two pages on each of three bars make six sheets, yet the total beside the bar field must
    // read 3, the number of bars.
    TPreviewDoc three(2, 3);
    auto b = Open(three);
    EXPECT_TRUE(b->edNumBar->isVisible());
    EXPECT_TRUE(b->lblNumBars->isVisible());
    EXPECT_EQ(b->lblNumBars->text(), "of 3");
}

TEST_F(PreviewWindowTest, KeysNavigatePagesAndBarsAndTheStatesFollow)
{
    TPreviewDoc doc(4, 2);
    auto f = Open(doc);
    TBxrPreview* v = f->BxrPreview;
    QWidget* target = f->edNumPage;   // keys reach the window before the focused control
    EXPECT_FALSE(f->btnPrevPage->isEnabled());
    EXPECT_TRUE(f->btnNextPage->isEnabled());
    // Already on page 1: the key is taken without effect, and the field must not move either.
    QTest::keyClick(target, Qt::Key_PageUp);
    EXPECT_EQ(v->PageNumber(), 1);
    EXPECT_EQ(f->edNumPage->text(), "1");
    QTest::keyClick(target, Qt::Key_PageDown);
    EXPECT_EQ(v->PageNumber(), 2);
    EXPECT_EQ(f->edNumPage->text(), "2");
    EXPECT_TRUE(f->btnPrevPage->isEnabled());
    QTest::keyClick(target, Qt::Key_End);
    EXPECT_EQ(v->PageNumber(), 4);
    EXPECT_FALSE(f->btnNextPage->isEnabled());
    // On the last page of bar 1 the key stays at 4 and does not run on into bar 2.
    QTest::keyClick(target, Qt::Key_PageDown);
    EXPECT_EQ(v->PageNumber(), 4);
    QTest::keyClick(target, Qt::Key_Home);
    EXPECT_EQ(v->PageNumber(), 1);
    QTest::keyClick(target, Qt::Key_Right);
    EXPECT_EQ(v->BarNumber(), 2);
    EXPECT_EQ(f->edNumBar->text(), "2");
    // A second step right at the last bar stays there and does not wrap round to bar 1.
    QTest::keyClick(target, Qt::Key_Right);
    EXPECT_EQ(v->BarNumber(), 2);
    QTest::keyClick(target, Qt::Key_Left);
    EXPECT_EQ(v->BarNumber(), 1);
    // Comes last since it closes the window. It is sent to the view this time, so the keys are
    // seen to work from there as well as from the page field.
    QTest::keyClick(f->BxrPreview, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(PreviewWindowTest, PageButtonsGoByTheirTags)
{
    TPreviewDoc doc(4, 1);
    auto f = Open(doc);
    // The order makes each button tell itself from its neighbour: from page 1 Last gives 4 where
    // Next would give 2, from 4 Previous gives 3 where First would give 1, from 3 First gives 1
    // where Previous would give 2, and from 1 Next gives 2 where Last would give 4.
    QTest::mouseClick(f->btnLastPage, Qt::LeftButton);
    EXPECT_EQ(f->BxrPreview->PageNumber(), 4);
    QTest::mouseClick(f->btnPrevPage, Qt::LeftButton);
    EXPECT_EQ(f->BxrPreview->PageNumber(), 3);
    QTest::mouseClick(f->btnFirstPage, Qt::LeftButton);
    EXPECT_EQ(f->BxrPreview->PageNumber(), 1);
    QTest::mouseClick(f->btnNextPage, Qt::LeftButton);
    EXPECT_EQ(f->BxrPreview->PageNumber(), 2);
}

// A page number beyond the document is ignored without a message (no "out of range" in the
// page and bar fields): the field shows the page shown again.
TEST_F(PreviewWindowTest, EnteredPageNumbersOutsideTheDocumentAreIgnored)
{
    QStringList errors;
    // Catches what a number field would report as an error. The list must still be empty at the
    // end, which shows that the refusals were silent.
    TBxNumberEdit::SetErrorProc([&](TBxNumberEdit*, const QString& m) { errors << m; });
    TPreviewDoc doc(5, 1);
    auto f = Open(doc);
    f->edNumPage->setText("3");
    emit f->edNumPage->EnterPressed();
    EXPECT_EQ(f->BxrPreview->PageNumber(), 3);
    // Beyond the five pages: the view stays on 3 and the field is put back from 9 to 3.
    f->edNumPage->setText("9");
    emit f->edNumPage->EnterPressed();
    EXPECT_EQ(f->BxrPreview->PageNumber(), 3);
    EXPECT_EQ(f->edNumPage->text(), "3");
    // typed, then left for another control
    f->edNumPage->setFocus();
    f->edNumPage->setText("99");
    f->cbScale->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->BxrPreview->PageNumber(), 3);
    EXPECT_EQ(f->edNumPage->text(), "3");
    EXPECT_EQ(errors, QStringList());
    // The procedure is shared by all number fields and refers to the local list, so it must not
    // outlive this test.
    TBxNumberEdit::SetErrorProc({});
}

TEST_F(PreviewWindowTest, ScaleListFollowsTheZoomAndCustomRestoresTheLastChoice)
{
    TPreviewDoc doc(2, 1);
    auto f = Open(doc);
    TBxrPreview* v = f->BxrPreview;
    EXPECT_EQ(v->Zoom(), v->GetZoomFitToWidth());
    // Places in the list used by these tests: 2 is 200%, 4 is 100%, 9 the page width, 10 the whole
    // page and 11 custom.
    EXPECT_EQ(f->cbScale->currentIndex(), 9);
    v->SetZoom(100);
    v->SetZoomByClick(zcInc);
    QTest::mouseClick(v->GetPaintCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A click enlarges by half: 100 becomes 150, which the list has. Further down 75 becomes
    // 112.5, kept as the whole number 112, which the list lacks, so it reads custom.
    EXPECT_EQ(v->Zoom(), 150);
    EXPECT_EQ(f->cbScale->currentText(), "150%");
    EXPECT_EQ(f->cbScale->toolTip(), "Scale: 150%");
    v->SetZoom(75);
    QTest::mouseClick(v->GetPaintCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(v->Zoom(), 112);
    EXPECT_EQ(f->cbScale->currentText(), "custom");
    f->ScaleChosen(11);
    EXPECT_EQ(v->Zoom(), 75);   // the remembered scale at first
    f->ScaleChosen(2);
    EXPECT_EQ(v->Zoom(), 200);
    v->SetZoom(120);
    // Custom goes back to the 200 chosen from the list, not to the 120 set from code: SetZoom()
    // does not count as a choice.
    f->ScaleChosen(11);
    EXPECT_EQ(v->Zoom(), 200);
    f->ScaleChosen(10);
    EXPECT_EQ(v->Zoom(), v->GetZoomFitToPage());
    // When both fits come to the same zoom the list cannot tell them apart and shows the earlier
    // entry, the page width.
    EXPECT_EQ(f->cbScale->currentIndex(), v->GetZoomFitToPage() == v->GetZoomFitToWidth() ? 9 : 10);
}

TEST_F(PreviewWindowTest, AFittedScaleStaysFittedWhenTheWindowGrows)
{
    TPreviewDoc doc(2, 1);
    auto f = Open(doc);
    f->resize(1400, 900);
    QApplication::processEvents();
    EXPECT_EQ(f->BxrPreview->Zoom(), f->BxrPreview->GetZoomFitToWidth());
    EXPECT_EQ(f->cbScale->currentIndex(), 9);
    // A fixed 100% replaces the fit, so the next resize must leave the zoom alone.
    f->ScaleChosen(4);
    f->resize(1000, 800);
    QApplication::processEvents();
    EXPECT_EQ(f->BxrPreview->Zoom(), 100);
}

TEST_F(PreviewWindowTest, ZoomMarginAndGridButtonsSetTheView)
{
    TPreviewDoc doc(1, 1);
    auto f = Open(doc);
    QTest::mouseClick(f->btnZoomIn, Qt::LeftButton);
    EXPECT_EQ(f->BxrPreview->ZoomByClick(), zcInc);
    // The two zoom buttons exclude each other: pressing this one releases the other. A second
    // press on the same button releases it too and leaves no zoom on click.
    QTest::mouseClick(f->btnZoomOut, Qt::LeftButton);
    EXPECT_FALSE(f->btnZoomIn->isChecked());
    EXPECT_EQ(f->BxrPreview->ZoomByClick(), zcDec);
    QTest::mouseClick(f->btnZoomOut, Qt::LeftButton);
    EXPECT_EQ(f->BxrPreview->ZoomByClick(), zcNone);
    QTest::mouseClick(f->btnRuler, Qt::LeftButton);
    QTest::mouseClick(f->btnGrid, Qt::LeftButton);
    EXPECT_TRUE(f->BxrPreview->ShowMargins());
    EXPECT_TRUE(f->BxrPreview->ShowGrid());
}

TEST_F(PreviewWindowTest, LensCopiesTheFactorsShareOfItsPaintBox)
{
    TPreviewDoc doc(1, 1);
    auto f = Open(doc);
    QTest::mouseClick(f->btnLens, Qt::LeftButton);
    ASSERT_TRUE(f->Lens());
    EXPECT_TRUE(f->Lens()->isVisible());
    EXPECT_TRUE(f->btnLens->isChecked());
    EXPECT_EQ(f->Lens()->cbFactor->currentText(), "x2");
    // The factor list takes its own height from the lens window, so that height is added to leave
    // exactly 250 by 129 for the paint box.
    f->Lens()->resize(250, 129 + f->Lens()->cbFactor->height());
    QApplication::processEvents();
    ASSERT_EQ(f->Lens()->pbLens->size(), QSize(250, 129));
    f->Lens()->cbFactor->setCurrentIndex(4);   // "x10"
    // A tenth of the paint box: 250 / 10 = 25 and 129 / 10 = 12.9, cut to 12.
    EXPECT_EQ(f->LensSourceRect(100, 100), QRect(100, 100, 25, 12));
    // A point outside the view is pulled back to its edge, so the lens copies only from inside the
    // paint area.
    EXPECT_EQ(f->LensSourceRect(-5, -7).topLeft(), QPoint(0, 0));
    const QSize area = f->BxrPreview->GetPaintCanvas()->size();
    // QRect's bottom right corner is its last pixel, hence the 1 taken off. At the far corner the
    // rectangle is moved back to end exactly there.
    EXPECT_EQ(f->LensSourceRect(area.width(), area.height()).bottomRight(),
              QPoint(area.width() - 1, area.height() - 1));
    f->UpdateLens(100, 100);
    // Measured in device independent units, since on a screen with a pixel ratio of 2 the bitmap
    // would hold 500 by 258 real pixels.
    EXPECT_EQ(f->LensBitmap().deviceIndependentSize().toSize(), QSize(250, 129));
    QTest::mouseClick(f->btnLens, Qt::LeftButton);
    EXPECT_FALSE(f->Lens()->isVisible());
    EXPECT_FALSE(f->btnLens->isChecked());
}

TEST_F(PreviewWindowTest, TextsComeInTheComponentsLanguage)
{
    TPreviewDoc doc(2, 2);
    // The language and title are set before Open(), because the window takes its texts from the
    // component it is given.
    doc.Language()->SetAutoDetect(false);
    doc.Language()->SetLanguageID(TBxrLanguage::lnGerman);
    doc.BxProperty()->SetTitle("Rechnung");
    auto f = Open(doc);
    // The window's own caption, a slash and the report title; without a title the caption stands
    // alone.
    EXPECT_EQ(f->windowTitle(), "Berichtsvorschau / Rechnung");
    EXPECT_EQ(f->lblPages->text(), "Seite Nr.");
    EXPECT_EQ(f->lblNumBars->text(), "von 2");
    EXPECT_EQ(f->cbScale->itemText(9), "Seitenbreite");
    EXPECT_EQ(f->btnNextPage->toolTip(), "Nächste Seite");
}

TEST_F(PreviewWindowTest, OwnDialogsStartTheViewAfreshSwitchingApplicationsDoesNot)
{
    TPreviewDoc doc(5, 1);
    int printed = 0;
    // Stands in for the print dialog and reports success, so the window acts as after a real print
    // and no printer is needed.
    SetPrintProc([&](TBxPrintBaseComponent*) {
        ++printed;
        return orDone;
    });
    auto f = Open(doc);
    TBxrPreview* v = f->BxrPreview;
    // A page and zoom that differ from the opening state, so that both a reset and its absence can
    // be seen.
    v->SetPageNumber(3);
    v->SetZoom(200);
    // Away to another application and back.
    QEvent out(QEvent::WindowDeactivate), in(QEvent::WindowActivate);
    // The events are sent straight to the window, so the test does not depend on a window manager
    // moving the focus.
    QApplication::sendEvent(f.get(), &out);
    QApplication::sendEvent(f.get(), &in);
    EXPECT_EQ(v->PageNumber(), 3);
    EXPECT_EQ(v->Zoom(), 200);
    QTest::mouseClick(f->btnPrint, Qt::LeftButton);
    EXPECT_EQ(printed, 1);
    // After a print that was done the view starts afresh, on page 1 at page width. Ctrl+P below
    // must lead to the same result as the button.
    EXPECT_EQ(v->PageNumber(), 1);
    EXPECT_EQ(v->Zoom(), v->GetZoomFitToWidth());
    v->SetPageNumber(2);
    QTest::keyClick(f->BxrPreview, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(v->PageNumber(), 1);
}

// The reader cancels the print or export dialog: nothing happened, so the page and zoom stay.
TEST_F(PreviewWindowTest, CancellingItsPrintOrExportDialogKeepsThePageAndZoom)
{
    TPreviewDoc doc(5, 1);
    auto f = Open(doc);
    TBxrPreview* v = f->BxrPreview;
    int asked = 0;
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        ++asked;
        d->btnCancel->click();
    });
    for (QToolButton* b : {f->btnPrint, f->btnSaveToFile}) {
        // Set again for each button, so the second is judged on its own and not on what the first
        // left.
        v->SetPageNumber(3);
        v->SetZoom(200);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(v->PageNumber(), 3) << b->objectName().toStdString();
        EXPECT_EQ(v->Zoom(), 200) << b->objectName().toStdString();
    }
    // TearDown does not clear this hook, and it refers to the local counter.
    TfrmPrintSetup::SetShownHook({});
    EXPECT_EQ(asked, 2);
}

TEST_F(PreviewWindowTest, TheTitleWithoutAReportTitleIsThePreviewsAlone)
{
    TPreviewDoc doc(1, 1);
    auto f = Open(doc);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Report preview mode"));
}

// Printing to the "PDF file" printer writes a file the reader did not name: the window says where.
TEST_F(PreviewWindowTest, PrintingToThePdfFilePrinterSaysWhichFileItWrote)
{
    QTemporaryDir dir;
    // The file name belongs to the printer class and not to this test, so it is kept and put back
    // at the end.
    const QString saved = TPrinter::PdfFileName();
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    TPrinter::SetPdfFileName(file);
    TPreviewDoc doc(2, 1);
    auto f = Open(doc);
    TfrmPrintSetup::SetShownHook([](TfrmPrintSetup* d) {
        d->cbPrinterName->setCurrentIndex(d->cbPrinterName->findText(TPrinter::PdfPrinterName()));
        d->btnOk->click();
    });
    QString told;
    QTimer poll;
    // The message box blocks the click on Print until it is answered. The timer goes on firing
    // inside the box's event loop and closes it there; the cast passes over the setup dialog,
    // which is modal as well.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    poll.start(20);
    QTest::mouseClick(f->btnPrint, Qt::LeftButton);
    poll.stop();
    TfrmPrintSetup::SetShownHook({});
    TPrinter::SetPdfFileName(saved);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(told.contains(file)) << told.toStdString();
}

TEST_F(PreviewWindowTest, PreviewOpensTheWindowModalAndMaximised)
{
    TPreviewDoc doc(2, 1);
    bool seen = false;
    // Preview() returns only after the window is closed, so the checks have to be made inside the
    // hook.
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        seen = true;
        EXPECT_TRUE(f->isModal());
        EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(f->PrintComponent(), &doc);
        EXPECT_EQ(f->BxrPreview->Report(), &doc);
        f->close();
    });
    doc.Preview();
    TfrmBxPreview::SetShownHook({});
    // If the hook were never called its checks would pass unseen; this one would fail.
    EXPECT_TRUE(seen);
}

}   // namespace

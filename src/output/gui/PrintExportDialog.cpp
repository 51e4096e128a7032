/*
 * Runs one modal dialog that serves either as print setup or as export setup, with a page range
 * group common to both. SetPrinterMode shows one of two panels, and FillStringsFromRes and done
 * tell the mode from whether the printer panel is hidden. A printer picked here acts at once on
 * the global Printer(), and done puts the earlier selection back unless the dialog is accepted. On
 * the export side the chosen filter and the extension of the file name follow each other.
 * LanguageShift and the mode have to be set before FillStringsFromRes, and LanguageShift before
 * FillExportTypes, because captions are read at that moment.
 */
#include "output/gui/PrintExportDialog.h"

#include "controls/NumberEdit.h"
#include "expr/TextHelpers.h"
#include "output/ExportFilters.h"
#include "output/PrintDocument.h"
#include "output/gui/PdfOptionsDialog.h"
#include "output/gui/PreviewGlyphs.h"
#include "output/gui/PreviewTexts.h"
#include "platform/printer/DevMode.h"
#include "platform/printer/Printer.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// A function-local static is built on first use, so the procedure can be set at any point of
// start-up. One value serves all dialogs of the process; while it is empty, ChooseFileName opens
// Qt's own file dialog.
TfrmPrintSetup::TSaveDialogProc& saveDialogProc()
{
    static TfrmPrintSetup::TSaveDialogProc proc;
    return proc;
}

TfrmPrintSetup::TPrinterSetupProc& printerSetupProc()
{
    static TfrmPrintSetup::TPrinterSetupProc proc;
    return proc;
}

std::function<void(TfrmPrintSetup*)>& shownHook()
{
    static std::function<void(TfrmPrintSetup*)> hook;
    return hook;
}

QFrame* Panel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(1);
    f->setMinimumSize(273, 85);
    return f;
}

// The global printer's properties through Qt's print dialog on the selected printer; a printer
// chosen there becomes the selection.
bool RunQtPrinterSetup(TfrmPrintSetup* sender)
{
    TPrinter& printer = *Printer();
    QPrinter qp(QPrinter::HighResolution);
    if (printer.IsPdfPrinter()) {
        qp.setOutputFormat(QPrinter::PdfFormat);
        qp.setOutputFileName(TPrinter::PdfFileName());
    } else {
        qp.setPrinterName(printer.PrinterName());
    }
    TDevMode dm = printer.DevMode();
    // A field that is flagged but zero is skipped, which leaves the temporary printer's own
    // default in force.
    if (dm.Has(DM_ORIENTATION) && dm.dmOrientation) qp.setPageOrientation(DevModeOrientation(dm.dmOrientation));
    if (dm.Has(DM_PAPERSIZE)) {
        const QPageSize size = DevModePageSize(dm.dmPaperSize);
        if (size.isValid()) qp.setPageSize(size);
    }
    if (dm.Has(DM_DUPLEX) && dm.dmDuplex) qp.setDuplex(DevModeDuplex(dm.dmDuplex));
    QPrintDialog dialog(&qp, sender);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The user may have switched to or from file output in the dialog, so the format is read back
    // here instead of asking IsPdfPrinter.
    const bool pdf = qp.outputFormat() == QPrinter::PdfFormat;
    const int index = printer.Printers().indexOf(pdf ? TPrinter::PdfPrinterName() : qp.printerName());
    // indexOf gives -1 for a printer that the global list lacks; the selection then stays as it
    // was.
    if (index >= 0 && index != printer.PrinterIndex()) printer.SetPrinterIndex(index);
    if (pdf && !qp.outputFileName().isEmpty()) TPrinter::SetPdfFileName(qp.outputFileName());
    // Read again because the selection may just have changed; the copy that seeded the dialog was
    // taken for the printer selected before.
    dm = printer.DevMode();
    dm.dmOrientation = qint16(DevModeOrientationCode(qp.pageLayout().orientation()));
    dm.dmPaperSize = qint16(DevModePaperCode(qp.pageLayout().pageSize()));
    // The mask removes flags and sets none: of the three named here, a field stays flagged just
    // where the record had it already.
    dm.dmFields &= DM_ORIENTATION | DM_PAPERSIZE | DM_DUPLEX;
    if (dm.Has(DM_DUPLEX)) dm.dmDuplex = qint16(DevModeDuplexCode(qp.duplex(), qp.pageLayout().orientation()));
    printer.SetDevMode(dm);
    return true;
}

}   // namespace

// Only a dot after the last slash starts an extension. With Ext "pdf", "a.b/report" has its dot at
// 1 and its slash at 3, so it is kept whole and becomes "a.b/report.pdf", while "report.txt"
// becomes "report.pdf".
QString ReplaceFileExtension(const QString& FileName, const QString& Ext)
{
    const int slash = FileName.lastIndexOf('/');
    const int dot = FileName.lastIndexOf('.');
    const QString stem = dot > slash ? FileName.left(dot) : FileName;
    return stem + QLatin1Char('.') + Ext;
}

// Both panels are built whatever the mode, and the dialog starts as print setup. Most captions and
// the list of export types stay empty until FillStringsFromRes and FillExportTypes are called.
TfrmPrintSetup::TfrmPrintSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintSetup"));
    setModal(true);

    // -- printer panel
    pnlPrinter = Panel(this, QStringLiteral("pnlPrinter"));
    cbPrinterName = new QComboBox(pnlPrinter);
    cbPrinterName->setObjectName(QStringLiteral("cbPrinterName"));
    cbPrinterName->setIconSize(QSize(18, 16));
    btnPrinter = new QPushButton(pnlPrinter);
    btnPrinter->setObjectName(QStringLiteral("btnPrinter"));
    // An auto-default button takes over Enter while it has the focus. Turning that off here and on
    // the other side buttons leaves Enter to btnOk.
    btnPrinter->setAutoDefault(false);
    lblCopy = new QLabel(pnlPrinter);
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    edCopy = new TBxNumberEdit(pnlPrinter);
    edCopy->setObjectName(QStringLiteral("edCopy"));
    edCopy->SetIntegerOnly(true);
    edCopy->SetMinValue(1);
    edCopy->SetMaxValue(999999999);
    edCopy->SetValue(1);
    edCopy->setFixedWidth(60);
    lblCopy->setBuddy(edCopy);
    cbCollate = new QCheckBox(pnlPrinter);
    cbCollate->setObjectName(QStringLiteral("cbCollate"));
    imgPrinter = new QLabel(pnlPrinter);
    imgPrinter->setObjectName(QStringLiteral("imgPrinter"));
    imgPrinter->setPixmap(PreviewGlyph(QStringLiteral("printer")).pixmap(QSize(18, 16)));
    imgPrinter->setVisible(false);
    auto* pg = new QGridLayout(pnlPrinter);
    pg->setContentsMargins(8, 8, 8, 8);
    pg->addWidget(cbPrinterName, 0, 0, 1, 3);
    pg->addWidget(btnPrinter, 0, 3);
    pg->addWidget(lblCopy, 1, 0);
    pg->addWidget(edCopy, 1, 1);
    pg->addWidget(cbCollate, 1, 2, 1, 2);
    pg->setColumnStretch(2, 1);

    // -- export panel
    pnlExport = Panel(this, QStringLiteral("pnlExport"));
    lblExportType = new QLabel(pnlExport);
    lblExportType->setObjectName(QStringLiteral("lblExportType"));
    cbExportType = new QComboBox(pnlExport);
    cbExportType->setObjectName(QStringLiteral("cbExportType"));
    cbExportType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblExportType->setBuddy(cbExportType);
    lblFileName = new QLabel(pnlExport);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    edFileName = new QLineEdit(QStringLiteral("REPORT"), pnlExport);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    lblFileName->setBuddy(edFileName);
    pnlFileName = new QToolButton(pnlExport);
    pnlFileName->setObjectName(QStringLiteral("pnlFileName"));
    pnlFileName->setText(QStringLiteral("..."));
    QFont bold = pnlFileName->font();
    bold.setBold(true);
    bold.setPointSize(10);
    pnlFileName->setFont(bold);
    cbSeparateFile = new QCheckBox(pnlExport);
    cbSeparateFile->setObjectName(QStringLiteral("cbSeparateFile"));
    btnPdfOptions = new QPushButton(pnlExport);
    btnPdfOptions->setObjectName(QStringLiteral("btnPdfOptions"));
    btnPdfOptions->setAutoDefault(false);
    btnPdfOptions->setVisible(false);
    auto* eg = new QGridLayout(pnlExport);
    eg->setContentsMargins(8, 8, 8, 8);
    eg->addWidget(lblExportType, 0, 0);
    eg->addWidget(cbExportType, 0, 1, 1, 2);
    eg->addWidget(lblFileName, 1, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(pnlFileName);
    eg->addLayout(fileRow, 1, 1, 1, 2);
    eg->addWidget(cbSeparateFile, 2, 0, 1, 3);
    eg->addWidget(btnPdfOptions, 3, 0, 1, 3, Qt::AlignLeft);
    eg->setColumnStretch(1, 1);

    // -- page range
    gbPageRange = new QGroupBox(this);
    gbPageRange->setObjectName(QStringLiteral("gbPageRange"));
    rbAll = new QRadioButton(gbPageRange);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAll->setChecked(true);
    rbCurrent = new QRadioButton(gbPageRange);
    rbCurrent->setObjectName(QStringLiteral("rbCurrent"));
    rbEven = new QRadioButton(gbPageRange);
    rbEven->setObjectName(QStringLiteral("rbEven"));
    rbOdd = new QRadioButton(gbPageRange);
    rbOdd->setObjectName(QStringLiteral("rbOdd"));
    rbRange = new QRadioButton(gbPageRange);
    rbRange->setObjectName(QStringLiteral("rbRange"));
    edPages = new QLineEdit(gbPageRange);
    edPages->setObjectName(QStringLiteral("edPages"));
    edPages->installEventFilter(this);
    lblPrompt = new QLabel(gbPageRange);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->setMinimumWidth(257);
    auto* rg = new QGridLayout(gbPageRange);
    rg->addWidget(rbAll, 0, 0);
    rg->addWidget(rbCurrent, 1, 0);
    rg->addWidget(rbEven, 0, 1);
    rg->addWidget(rbOdd, 1, 1);
    rg->addWidget(rbRange, 2, 0);
    rg->addWidget(edPages, 2, 1);
    rg->addWidget(lblPrompt, 3, 0, 1, 2);
    rg->setRowStretch(4, 1);

    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(pnlPrinter);
    left->addWidget(pnlExport);
    left->addWidget(gbPageRange, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(btnOk);
    right->addWidget(btnCancel);
    right->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addLayout(left, 1);
    main->addLayout(right);
    setMinimumSize(376, 258);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(rbRange, &QRadioButton::clicked, edPages, [this] { edPages->setFocus(); });
    connect(btnPrinter, &QPushButton::clicked, this, &TfrmPrintSetup::ShowPrinterProperties);
    connect(pnlFileName, &QToolButton::clicked, this, &TfrmPrintSetup::ChooseFileName);
    connect(btnPdfOptions, &QPushButton::clicked, this, &TfrmPrintSetup::ChoosePdfOptions);
    // This signal also comes from changes made in code, so FollowFileExtension only has to set the
    // row for ExportTypeChanged to run.
    connect(cbExportType, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmPrintSetup::ExportTypeChanged);
    connect(edFileName, &QLineEdit::editingFinished, this, &TfrmPrintSetup::FollowFileExtension);
    // activated comes from the user's choice alone, so filling the list or calling
    // SelectGlobalPrinter does not write back to the printer.
    connect(cbPrinterName, qOverload<int>(&QComboBox::activated), this, [](int index) {
        if (index >= 0 && index != Printer()->PrinterIndex()) Printer()->SetPrinterIndex(index);
    });

    // The printer list and the selection to go back to unless the dialog is confirmed.
    TPrinter& printer = *Printer();
    m_savedPrinterIndex = printer.PrinterIndex();
    const QIcon glyph = PreviewGlyph(QStringLiteral("printer"));
    // Rows are added in the order of Printers(), which is what lets a row number serve as a
    // printer index.
    for (const QString& name : printer.Printers()) cbPrinterName->addItem(glyph, name);
    cbPrinterName->setCurrentIndex(m_savedPrinterIndex);
    SetPrinterMode(true);
}

void TfrmPrintSetup::SetPrinterMode(bool printer)
{
    pnlPrinter->setVisible(printer);
    pnlExport->setVisible(!printer);
}

// Counts the closings without acceptance over all dialogs of the process; done raises it. The
// returned reference also lets a caller reset it.
int& TfrmPrintSetup::cancelCount()
{
    static int count = 0;
    return count;
}

void TfrmPrintSetup::FillStringsFromRes()
{
    const int s = LanguageShift;
    setProperty("bxrLanguageShift", s);   // the number edits' messages read it
    // isHidden reports the explicit hide and so works before the dialog is shown, when isVisible
    // would be false for both panels.
    setWindowTitle(GetString(s, pnlPrinter->isHidden() ? sSetExportCaption : sSetPrintCaption));
    btnPrinter->setText(GetString(s, sSetProperty));
    lblCopy->setText(GetString(s, sSetCopies));
    cbCollate->setText(GetString(s, sSetCollate));
    lblExportType->setText(GetString(s, sSetSaveAs));
    lblFileName->setText(GetString(s, sSetFile) + QLatin1Char(':'));
    cbSeparateFile->setText(GetString(s, sSetSeparate));
    btnPdfOptions->setText(GetString(s, sSetPdfOptions));
    gbPageRange->setTitle(GetString(s, sSetPageRange));
    rbAll->setText(GetString(s, sSetAll));
    rbCurrent->setText(GetString(s, sSetCurrent));
    rbEven->setText(GetString(s, sSetEven));
    rbOdd->setText(GetString(s, sSetOdd));
    rbRange->setText(GetString(s, sSetPages));
    lblPrompt->setText(GetString(s, sSetPrompt).replace(QLatin1String("%s"), QLatin1String("\n")));
    // The built-in file printer keeps its name for the printer list; the user reads it in the
    // dialog's language.
    const int pdf = Printer()->Printers().indexOf(TPrinter::PdfPrinterName());
    // Only the shown text changes. Selection goes by row, so the translated name is not looked up
    // in Printers(). The bounds cover a list without this printer or one longer than the rows
    // added by the constructor.
    if (pdf >= 0 && pdf < cbPrinterName->count()) cbPrinterName->setItemText(pdf, GetString(s, sSetPdfPrinter));
    btnOk->setText(GetString(s, sSetOk));
    btnCancel->setText(GetString(s, sSetCancel));
}

// Each row carries the class name as item data, since the caption depends on the language and
// cannot identify the filter. Calling this again rebuilds the list and goes back to the first
// filter.
void TfrmPrintSetup::FillExportTypes()
{
    cbExportType->clear();
    for (const TBxrExportEntry& e : lstBxrExports())
        cbExportType->addItem(e.second->CaptionText(LanguageShift), e.first);
    cbExportType->setCurrentIndex(0);
    // Row 0 is already current once the first item has been added, so setCurrentIndex may signal
    // nothing. The direct call makes sure that the button and the extension match the first
    // filter.
    ExportTypeChanged(0);
}

void TfrmPrintSetup::ExportTypeChanged(int index)
{
    const QList<TBxrExportEntry>& list = lstBxrExports();
    const QString className = cbExportType->itemData(index).toString();
    btnPdfOptions->setVisible(FindExportClass(className) == &TBxrExportToPDF::staticMetaObject);
    for (const TBxrExportEntry& e : list) {
        if (e.first == className) {
            const QString name = ReplaceFileExtension(edFileName->text(), e.second->Ext);
            // Comparing without case keeps "Report.PDF" as typed when the filter's extension is
            // "pdf". setText does not raise editingFinished, so this does not run back into
            // FollowFileExtension.
            if (name.compare(edFileName->text(), Qt::CaseInsensitive) != 0) edFileName->setText(name);
            return;
        }
    }
}

// A file named "invoice.xlsx" while the list still shows the text filter would get text under
// a workbook's name; the command line picks the format by the extension, and so does this.
void TfrmPrintSetup::FollowFileExtension()
{
    const QString name = edFileName->text();
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Skips names without an extension and names that merely start with a dot: "REPORT" gives -1
    // <= 0 and "dir/.pdf" gives 4 <= 4, while "a.pdf" gives 1 > 0 and goes on.
    if (dot <= slash + 1) return;
    const QMetaObject* type = ExportClassForExtension(name.mid(dot + 1));
    // With no filter for the extension, the listed choice and the typed name both stay as they
    // are.
    if (!type || type == SelectedExportClass()) return;
    for (int i = 0; i < cbExportType->count(); ++i) {
        if (FindExportClass(cbExportType->itemData(i).toString()) == type) {
            cbExportType->setCurrentIndex(i);
            return;
        }
    }
}

const QMetaObject* TfrmPrintSetup::SelectedExportClass() const
{
    return FindExportClass(cbExportType->currentData().toString());
}

QVariantMap TfrmPrintSetup::ExportProperties() const
{
    // The PDF options survive a switch to another filter and back, but are handed out only while
    // PDF is selected.
    return SelectedExportClass() == &TBxrExportToPDF::staticMetaObject ? m_pdfProperties : QVariantMap();
}

void TfrmPrintSetup::ChoosePdfOptions()
{
    TfrmPdfOptions options(LanguageShift, this);
    options.SetProperties(m_pdfProperties);
    // Cancelling keeps the options from the last accepted round.
    if (options.exec() == QDialog::Accepted) m_pdfProperties = options.Properties();
}

// The selected filter comes first, which ChooseFileName relies on for the default suffix, and the
// entry for all files comes last.
QList<QPair<QString, QString>> TfrmPrintSetup::SaveDialogFilter() const
{
    QList<QPair<QString, QString>> filter;
    const QString className = cbExportType->currentData().toString();
    for (const TBxrExportEntry& e : lstBxrExports()) {
        if (e.first == className)
            filter.append({e.second->FilterText(LanguageShift), QStringLiteral("*.") + e.second->Ext});
    }
    // "All files (*.*)|*.*": description and pattern in one text.
    const QStringList all = GetString(LanguageShift, sSetAllFiles).split(QLatin1Char('|'));
    filter.append({all.value(0), all.value(1, QStringLiteral("*.*"))});
    return filter;
}

void TfrmPrintSetup::ChooseFileName()
{
    QStringList filters;
    for (const auto& f : SaveDialogFilter()) {
        // Qt reads the patterns from the parentheses; both cases, as file systems here tell them apart.
        QString description = f.first;
        // Cuts the pattern that the caption already carries, so "All files (*.*)" becomes "All
        // files" and then "All files (*)". The plain * is needed because *.* would pass over names
        // without a dot.
        const int paren = description.lastIndexOf(QLatin1String(" ("));
        if (paren > 0) description.truncate(paren);
        const QString patterns = f.second == QLatin1String("*.*")
            ? QStringLiteral("*")
            : f.second.toLower() + QLatin1Char(' ') + f.second.toUpper();
        filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    const QString title = GetString(LanguageShift, sSetSaveTitle);
    // mid(2) drops the "*." of the first pattern, so "*.pdf" gives "pdf".
    const QString ext = SelectedExportClass() ? SaveDialogFilter().value(0).second.mid(2) : QString();
    QString chosen;
    if (saveDialogProc()) {
        chosen = saveDialogProc()(this, title, filters.join(QLatin1String(";;")), ext, edFileName->text());
    } else {
        QFileDialog dialog(this, title, QString(), filters.join(QLatin1String(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(ext);
        dialog.selectFile(edFileName->text());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!chosen.isEmpty()) {
        edFileName->setText(chosen);
        // setText does not raise editingFinished, so the filter has to be matched to the chosen
        // name here. A cancelled dialog leaves chosen empty and the old name in place.
        FollowFileExtension();
    }
}

void TfrmPrintSetup::ShowPrinterProperties()
{
    if (printerSetupProc())
        printerSetupProc()(this);
    else
        RunQtPrinterSetup(this);
    // Done whatever the outcome of the setup, since either path may have changed the global
    // selection.
    SelectGlobalPrinter();
}

void TfrmPrintSetup::SelectGlobalPrinter()
{
    cbPrinterName->setCurrentIndex(Printer()->PrinterIndex());
}

TBxPrintOptions TfrmPrintSetup::PrintOptions() const
{
    TBxPrintOptions o;
    // The buttons are tested in turn, with all pages as the fallback. PageList carries the text of
    // the field even when another range is chosen, so Range has to be looked at first.
    o.Range = rbCurrent->isChecked() ? prCurrentPage
        : rbEven->isChecked()        ? prEvenPages
        : rbOdd->isChecked()         ? prOddPages
        : rbRange->isChecked()       ? prPages
                                     : prAllPages;
    o.PageList = edPages->text();
    o.Copies = edCopy->GetIntValue();
    o.Collate = cbCollate->isChecked();
    return o;
}

QStringList TfrmPrintSetup::SelectedPageList(int NumPages, int CurPage) const
{
    QStringList pages;
    for (int p : SelectedPages(PrintOptions(), NumPages, CurPage)) pages.append(QString::number(p));
    return pages;
}

bool TfrmPrintSetup::eventFilter(QObject* watched, QEvent* e)
{
    // The event is passed on after this, so the same click still reaches the field and places the
    // cursor.
    if (watched == edPages && e->type() == QEvent::MouseButtonPress) rbRange->setChecked(true);
    return QDialog::eventFilter(watched, e);
}

void TfrmPrintSetup::done(int r)
{
    // A page list that cannot be read is told at once, with the dialog still open to mend it.
    if (r == QDialog::Accepted && rbRange->isChecked()) {
        try {
            // Called just for the exception it may throw; the numbers are not used here.
            GetValidPageNumbers(edPages->text());
        } catch (const EConvertError&) {
            // every way a list fails to read is a number or a range beyond what can be printed
            QMessageBox::warning(this, windowTitle(), GetString(LanguageShift, sSetPageListTooLong));
            edPages->setFocus();
            // Returning without QDialog::done keeps the dialog open. The check stands first so
            // that a refused confirmation changes neither the filter, the printer nor the cancel
            // count.
            return;
        }
    }
    // Acceptance can come from code, without the field having raised editingFinished, so the
    // filter is matched to the name once more. When they already agree this changes nothing.
    if (r == QDialog::Accepted && pnlPrinter->isHidden()) FollowFileExtension();
    // A printer chosen in a dialog that is not confirmed does not stay selected.
    if (r != QDialog::Accepted && Printer()->PrinterIndex() != m_savedPrinterIndex)
        Printer()->SetPrinterIndex(m_savedPrinterIndex);
    if (r != QDialog::Accepted) ++cancelCount();
    QDialog::done(r);
}

void TfrmPrintSetup::SetSaveDialogProc(TSaveDialogProc Proc)
{
    // Takes effect for all dialogs from the next ChooseFileName on; an empty procedure brings Qt's
    // file dialog back.
    saveDialogProc() = std::move(Proc);
}
void TfrmPrintSetup::SetPrinterSetupProc(TPrinterSetupProc Proc)
{
    printerSetupProc() = std::move(Proc);
}
void TfrmPrintSetup::SetShownHook(std::function<void(TfrmPrintSetup*)> Hook)
{
    shownHook() = std::move(Hook);
}

int TfrmPrintSetup::exec()
{
    // The timer is set before exec blocks and fires from its event loop, so the hook meets a
    // dialog that is already shown and may operate or close it. The hook is tested again there
    // because it can be cleared in the meantime.
    if (shownHook()) {
        QTimer::singleShot(0, this, [this] {
            if (shownHook()) shownHook()(this);
        });
    }
    return QDialog::exec();
}

}   // namespace Bxr

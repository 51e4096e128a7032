#pragma once
// TfrmPrintSetup: the one dialog that asks for printing (printer, copies, collation) or for an
// export (type, file name, one file per page), and the page range of both. The caller shows one
// of the two panels and reads the controls after OK. Printer choices act on the global printer;
// a dialog that is not confirmed puts the printer that was selected before back.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QPair>
#include <QVariantMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Bxr {

class TBxNumberEdit;
struct TBxPrintOptions;

class BXR_EXPORT TfrmPrintSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintSetup(QWidget* parent = nullptr);

    int LanguageShift = 0;
    // Shows the printer panel (true) or the export panel; call before FillStringsFromRes.
    void SetPrinterMode(bool Printer);
    virtual void FillStringsFromRes();
    // One line per registered export filter in the dialog's language; selects the first.
    void FillExportTypes();

    // The choices as print options (printer left to the global printer's selection).
    TBxPrintOptions PrintOptions() const;
    // The 1-based pages the range choice selects on NumPages pages, CurPage (0-based) shown.
    QStringList SelectedPageList(int NumPages, int CurPage) const;
    // The registered filter class of the selected export type, or null.
    const QMetaObject* SelectedExportClass() const;
    // The selected filter's properties chosen in the dialog (the PDF options), for ExportTo.
    QVariantMap ExportProperties() const;
    // Asks for the PDF options (archive format, attachments, encryption, signature).
    void ChoosePdfOptions();

    // The save dialog's entries for the selected export type: (description, pattern) pairs.
    QList<QPair<QString, QString>> SaveDialogFilter() const;
    void ChooseFileName();
    void ShowPrinterProperties();

    // Replace the save dialog (returns the chosen name, empty when cancelled) and the printer
    // properties dialog (returns whether confirmed). Process-wide; tests answer through them.
    using TSaveDialogProc = std::function<QString(TfrmPrintSetup* Sender, const QString& Title, const QString& Filter,
                                                  const QString& DefaultSuffix, const QString& FileName)>;
    using TPrinterSetupProc = std::function<bool(TfrmPrintSetup* Sender)>;
    static void SetSaveDialogProc(TSaveDialogProc Proc);
    static void SetPrinterSetupProc(TPrinterSetupProc Proc);
    // Called once the dialog is shown; the tests answer the dialog through it. Process-wide.
    static void SetShownHook(std::function<void(TfrmPrintSetup*)> Hook);
    int exec() override;
    // How many of these dialogs were cancelled in the process so far.
    static int CancelCount() { return cancelCount(); }

    QFrame* pnlPrinter;
    QComboBox* cbPrinterName;
    QPushButton* btnPrinter;
    QLabel* lblCopy;
    TBxNumberEdit* edCopy;
    QCheckBox* cbCollate;
    QLabel* imgPrinter;
    QFrame* pnlExport;
    QLabel* lblExportType;
    QComboBox* cbExportType;
    QLabel* lblFileName;
    QLineEdit* edFileName;
    QToolButton* pnlFileName;
    QCheckBox* cbSeparateFile;
    QPushButton* btnPdfOptions;   // shown for the PDF export only
    QGroupBox* gbPageRange;
    QRadioButton* rbAll;
    QRadioButton* rbCurrent;
    QRadioButton* rbEven;
    QRadioButton* rbOdd;
    QRadioButton* rbRange;
    QLineEdit* edPages;
    QLabel* lblPrompt;
    QPushButton* btnOk;
    QPushButton* btnCancel;

public Q_SLOTS:
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    static int& cancelCount();
    void ExportTypeChanged(int Index);
    // The type whose extension the file name ends with, chosen in the list.
    void FollowFileExtension();
    void SelectGlobalPrinter();

    int m_savedPrinterIndex;
    QVariantMap m_pdfProperties;
};

// "REPORT" or "REPORT.TXT" with the extension Ext: "REPORT.EMF". Folders are left alone.
BXR_EXPORT QString ReplaceFileExtension(const QString& FileName, const QString& Ext);

}   // namespace Bxr

/*
 * Builds a modal dialog for the PDF export options and converts its state to and from a property
 * map. SetProperties fills the widgets from such a map, and Properties builds one from what is
 * enabled and chosen. UpdateEnabled runs on each change of archive level or attachment text and
 * keeps the choices compatible. Pressing OK goes through accept, which tries the map on a
 * temporary export filter and closes the dialog only if that raises no error. The dialog stores
 * the result nowhere else, so the caller reads Properties afterwards.
 */
#include "output/gui/PdfOptionsDialog.h"

#include "output/ExportFilters.h"
#include "output/PdfFinish.h"
#include "output/PdfSignature.h"
#include "output/gui/PreviewTexts.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// Text numbers, which GetString takes together with the language shift.
constexpr int sPdfOptionsCaption = 16301;
constexpr int sPdfArchive = 16302;
constexpr int sPdfArchiveNone = 16303;
constexpr int sPdfAttach = 16304;
constexpr int sPdfRelationship = 16305;
constexpr int sPdfEncryption = 16306;
constexpr int sPdfUserPassword = 16307;
constexpr int sPdfOwnerPassword = 16308;
// The constructor reaches the other three by adding 1 to 3, so the four numbers must stay
// consecutive and in this order.
constexpr int sPdfAllowPrint = 16309;   // .. 16312: print, copy, modify, annotate
constexpr int sPdfSignature = 16313;
constexpr int sPdfKeyFile = 16314;
constexpr int sPdfKeyPassword = 16315;
constexpr int sPdfReason = 16316;
constexpr int sPdfLocation = 16317;
constexpr int sPdfVisible = 16318;
constexpr int sPdfKeyFilter = 16319;
constexpr int sPdfAttachTitle = 16320;

QLineEdit* passwordEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// A line edit with a "..." button beside it that fills it from a file dialog.
QWidget* withBrowse(QLineEdit* Edit, const std::function<void()>& Browse)
{
    // The row takes the edit's place under its old parent, then adopts the edit, so the edit must
    // already have a parent when it comes in.
    auto* row = new QWidget(Edit->parentWidget());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    Edit->setParent(row);
    h->addWidget(Edit, 1);
    auto* b = new QToolButton(row);
    b->setText(QStringLiteral("..."));
    h->addWidget(b);
    // With the row as context the connection ends when the row is destroyed, so Browse cannot run
    // after that.
    QObject::connect(b, &QToolButton::clicked, row, Browse);
    return row;
}

}   // namespace

TfrmPdfOptions::TfrmPdfOptions(int LanguageShift, QWidget* parent) : QDialog(parent), m_shift(LanguageShift)
{
    setObjectName(QStringLiteral("frmPdfOptions"));
    setModal(true);
    const int s = LanguageShift;
    setWindowTitle(GetString(s, sPdfOptionsCaption));

    auto* top = new QFormLayout;
    cbArchive = new QComboBox(this);
    cbArchive->setObjectName(QStringLiteral("cbArchive"));
    // The empty item data marks "no archive format"; UpdateEnabled and Properties both test for
    // it.
    cbArchive->addItem(GetString(s, sPdfArchiveNone), QString());
    // The item data is the bare level, such as "2b", while the list shows "PDF/A-2b". Properties
    // hands out the data, not the label.
    for (const char* level : {"1b", "2b", "3b"})
        cbArchive->addItem(QStringLiteral("PDF/A-") + QLatin1String(level), QLatin1String(level));
    top->addRow(GetString(s, sPdfArchive), cbArchive);
    edAttachments = new QLineEdit(this);
    edAttachments->setObjectName(QStringLiteral("edAttachments"));
    top->addRow(GetString(s, sPdfAttach), withBrowse(edAttachments, [this, s] {
                    const QStringList files = QFileDialog::getOpenFileNames(this, GetString(s, sPdfAttachTitle));
                    // A cancelled dialog returns an empty list and leaves the text alone;
                    // otherwise the selection replaces the whole list, joined with the semicolons
                    // that Properties splits on.
                    if (!files.isEmpty()) edAttachments->setText(files.join(QLatin1Char(';')));
                }));
    cbRelationship = new QComboBox(this);
    cbRelationship->setObjectName(QStringLiteral("cbRelationship"));
    // One choice for the whole list: Properties attaches it to each file name.
    for (const char* r : {"Data", "Source", "Alternative", "Supplement", "Unspecified"})
        cbRelationship->addItem(QLatin1String(r));
    top->addRow(GetString(s, sPdfRelationship), cbRelationship);

    gbEncryption = new QGroupBox(GetString(s, sPdfEncryption), this);
    gbEncryption->setObjectName(QStringLiteral("gbEncryption"));
    gbEncryption->setCheckable(true);
    // An unchecked group box also disables the widgets inside it.
    gbEncryption->setChecked(false);
    auto* enc = new QFormLayout(gbEncryption);
    edUserPassword = passwordEdit(gbEncryption, "edUserPassword");
    edOwnerPassword = passwordEdit(gbEncryption, "edOwnerPassword");
    enc->addRow(GetString(s, sPdfUserPassword), edUserPassword);
    enc->addRow(GetString(s, sPdfOwnerPassword), edOwnerPassword);
    // Addresses of the members, so that one loop can create all four boxes. The order has to match
    // both names and the text numbers from sPdfAllowPrint on.
    QCheckBox** allow[] = {&cbPrint, &cbCopy, &cbModify, &cbAnnotate};
    const char* names[] = {"cbPrint", "cbCopy", "cbModify", "cbAnnotate"};
    auto* grid = new QHBoxLayout;
    // The first two boxes, print and copy, start ticked; modify and annotate do not.
    for (int i = 0; i < 4; ++i) {
        *allow[i] = new QCheckBox(GetString(s, sPdfAllowPrint + i), gbEncryption);
        (*allow[i])->setObjectName(QLatin1String(names[i]));
        (*allow[i])->setChecked(i < 2);
        grid->addWidget(*allow[i]);
    }
    enc->addRow(grid);

    gbSignature = new QGroupBox(GetString(s, sPdfSignature), this);
    gbSignature->setObjectName(QStringLiteral("gbSignature"));
    gbSignature->setCheckable(true);
    gbSignature->setChecked(false);
    auto* sig = new QFormLayout(gbSignature);
    edKeyFile = new QLineEdit(gbSignature);
    edKeyFile->setObjectName(QStringLiteral("edKeyFile"));
    sig->addRow(GetString(s, sPdfKeyFile), withBrowse(edKeyFile, [this, s] {
                    const QString f = QFileDialog::getOpenFileName(this, GetString(s, sPdfKeyFile), edKeyFile->text(),
                                                                   GetString(s, sPdfKeyFilter));
                    if (!f.isEmpty()) edKeyFile->setText(f);
                }));
    edKeyPassword = passwordEdit(gbSignature, "edKeyPassword");
    sig->addRow(GetString(s, sPdfKeyPassword), edKeyPassword);
    edReason = new QLineEdit(gbSignature);
    edReason->setObjectName(QStringLiteral("edReason"));
    sig->addRow(GetString(s, sPdfReason), edReason);
    edLocation = new QLineEdit(gbSignature);
    edLocation->setObjectName(QStringLiteral("edLocation"));
    sig->addRow(GetString(s, sPdfLocation), edLocation);
    cbVisible = new QCheckBox(GetString(s, sPdfVisible), gbSignature);
    cbVisible->setObjectName(QStringLiteral("cbVisible"));
    sig->addRow(cbVisible);

    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(GetString(s, sSetOk), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    buttons->addButton(GetString(s, sSetCancel), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    // OK leads to the dialog's own accept with its checks, whereas Cancel closes without any.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmPdfOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(gbEncryption);
    main->addWidget(gbSignature);
    main->addWidget(buttons);
    setMinimumWidth(420);

    // Connected only after all widgets exist: filling cbArchive already changes its current index,
    // and UpdateEnabled touches widgets created after it.
    connect(cbArchive, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmPdfOptions::UpdateEnabled);
    connect(edAttachments, &QLineEdit::textChanged, this, &TfrmPdfOptions::UpdateEnabled);
    // Sets the starting state by hand, as no signal has reached the slot yet: with no attachment
    // the relationship list is disabled.
    UpdateEnabled();
    cbArchive->setFocus();
}

// The levels forbid encryption, and PDF/A-1b and 2b forbid attachments: what does not fit the
// archive format chosen cannot be chosen.
void TfrmPdfOptions::UpdateEnabled()
{
    const QString level = cbArchive->currentData().toString();
    const bool archive = !level.isEmpty();
    gbEncryption->setEnabled(!archive);
    // The tick is removed but the passwords stay in their fields. Going back to no archive format
    // enables the group again without ticking it.
    if (archive) gbEncryption->setChecked(false);
    // With no level or "3b" files can be attached; with "1b" or "2b" the field is disabled but
    // keeps its text, which counts again once the level allows it.
    const bool attachable = !archive || level == QLatin1String("3b");
    edAttachments->setEnabled(attachable);
    // A relationship means something only when at least one file is named, so blanks alone do not
    // enable it.
    cbRelationship->setEnabled(attachable && !edAttachments->text().trimmed().isEmpty());
}

// Options not in use leave no key, so a missing key means "not chosen", and SetProperties reads it
// that way for all but the permissions.
QVariantMap TfrmPdfOptions::Properties() const
{
    QVariantMap p;
    const QString level = cbArchive->currentData().toString();
    if (!level.isEmpty()) p.insert(QStringLiteral("PdfA"), level);
    QStringList files;
    // Text left over from before a level that forbids attachments is not passed on.
    if (edAttachments->isEnabled()) {
        // Each entry becomes name, colon, relationship: "a.csv; b.xml" with "Data" gives
        // "a.csv:Data" and "b.xml:Data".
        for (const QString& f : edAttachments->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            files << f.trimmed() + QLatin1Char(':') + cbRelationship->currentText();
    }
    if (!files.isEmpty()) p.insert(QStringLiteral("Attachments"), files);
    if (gbEncryption->isEnabled() && gbEncryption->isChecked()) {
        // Both passwords are passed on even when empty; either key is enough for SetProperties to
        // tick the group again.
        p.insert(QStringLiteral("UserPassword"), edUserPassword->text());
        p.insert(QStringLiteral("OwnerPassword"), edOwnerPassword->text());
        QStringList allowed;
        const QCheckBox* boxes[] = {cbPrint, cbCopy, cbModify, cbAnnotate};
        const char* words[] = {"print", "copy", "modify", "annotate"};
        for (int i = 0; i < 4; ++i) {
            if (boxes[i]->isChecked()) allowed << QLatin1String(words[i]);
        }
        // Print and copy give "print,copy". With nothing ticked the word "none" is written, so
        // that the map states the refusal instead of an empty text.
        p.insert(QStringLiteral("Permissions"), allowed.isEmpty() ? QStringLiteral("none") : allowed.join(','));
    }
    // No test of isEnabled as for encryption, since UpdateEnabled never disables this group.
    if (gbSignature->isChecked()) {
        p.insert(QStringLiteral("SignKeyFile"), edKeyFile->text().trimmed());
        // Unlike the file name, the password is not trimmed: blanks at its ends may belong to it.
        p.insert(QStringLiteral("SignPassword"), edKeyPassword->text());
        if (!edReason->text().isEmpty()) p.insert(QStringLiteral("SignReason"), edReason->text());
        if (!edLocation->text().isEmpty()) p.insert(QStringLiteral("SignLocation"), edLocation->text());
        if (cbVisible->isChecked()) p.insert(QStringLiteral("SignVisible"), true);
    }
    return p;
}

void TfrmPdfOptions::SetProperties(const QVariantMap& p)
{
    const int level = cbArchive->findData(p.value(QStringLiteral("PdfA")).toString());
    // findData gives -1 for an unknown level, which falls back to item 0, no archive format.
    cbArchive->setCurrentIndex(qMax(0, level));
    QStringList files;
    for (const QString& f : p.value(QStringLiteral("Attachments")).toStringList()) {
        const TPdfAttachment at = TPdfAttachment::Parse(f);
        // The list can show a single relationship, so with several files that of the last entry is
        // the one tried last.
        cbRelationship->setCurrentText(at.Relationship);
        files << at.FileName;
    }
    edAttachments->setText(files.join(QLatin1Char(';')));
    // The presence of a key decides, not its text, so an empty password still ticks the group.
    gbEncryption->setChecked(p.contains(QStringLiteral("UserPassword")) || p.contains(QStringLiteral("OwnerPassword")));
    edUserPassword->setText(p.value(QStringLiteral("UserPassword")).toString());
    edOwnerPassword->setText(p.value(QStringLiteral("OwnerPassword")).toString());
    // Without this key the boxes stay as they are. The words are searched for inside the text, and
    // "none" contains not one of them, so it clears all four.
    if (p.contains(QStringLiteral("Permissions"))) {
        const QString list = p.value(QStringLiteral("Permissions")).toString();
        cbPrint->setChecked(list.contains(QLatin1String("print")));
        cbCopy->setChecked(list.contains(QLatin1String("copy")));
        cbModify->setChecked(list.contains(QLatin1String("modify")));
        cbAnnotate->setChecked(list.contains(QLatin1String("annotate")));
    }
    gbSignature->setChecked(p.contains(QStringLiteral("SignKeyFile")));
    // A missing key gives an empty text here and in the lines below, which wipes what an earlier
    // map had put in.
    edKeyFile->setText(p.value(QStringLiteral("SignKeyFile")).toString());
    edKeyPassword->setText(p.value(QStringLiteral("SignPassword")).toString());
    edReason->setText(p.value(QStringLiteral("SignReason")).toString());
    edLocation->setText(p.value(QStringLiteral("SignLocation")).toString());
    cbVisible->setChecked(p.value(QStringLiteral("SignVisible")).toBool());
    // Has to come last: if the map holds both an archive level and a password, the group was
    // ticked above and this call unticks it.
    UpdateEnabled();
}

// The filter's own check runs here, so that a wrong key password or a missing file is told
// while the choices can still be mended.
void TfrmPdfOptions::accept()
{
    // A filter made for this check alone; it is dropped at the end without exporting anything.
    TBxrExportToPDF probe;
    const QVariantMap p = Properties();
    // The map's keys serve as property names. Qt reports no error for a name the class does not
    // declare, so a key renamed in Properties would escape the check.
    for (auto it = p.begin(); it != p.end(); ++it) probe.setProperty(it.key().toLatin1(), it.value());
    try {
        const TPdfFinishOptions o = probe.FinishOptions();
        o.Validate();
        if (o.Signed()) {
            const TPdfSigner check(o);   // reads the key: a wrong password is told now
        }
    } catch (const Exception& e) {
        // The dialog stays open with its entries intact, because the base accept is not reached.
        QMessageBox::warning(this, windowTitle(), e.message());
        return;
    }
    QDialog::accept();
}

}   // namespace Bxr

#pragma once
// TfrmPdfOptions: what the PDF export adds to the document — archive format, attached files,
// encryption and a signature — asked for before the export. Its result is the PDF filter's
// properties, handed to ExportTo as the command line hands its options.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Bxr {

class BXR_EXPORT TfrmPdfOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPdfOptions(int LanguageShift, QWidget* parent = nullptr);

    // The choices as the PDF filter's properties; only what differs from a plain PDF.
    QVariantMap Properties() const;
    // Shows earlier choices again.
    void SetProperties(const QVariantMap& Properties);

    QComboBox* cbArchive;
    QLineEdit* edAttachments;   // files separated by ";"
    QComboBox* cbRelationship;
    QGroupBox* gbEncryption;   // checkable: on encrypts
    QLineEdit* edUserPassword;
    QLineEdit* edOwnerPassword;
    QCheckBox* cbPrint;
    QCheckBox* cbCopy;
    QCheckBox* cbModify;
    QCheckBox* cbAnnotate;
    QGroupBox* gbSignature;   // checkable: on signs
    QLineEdit* edKeyFile;
    QLineEdit* edKeyPassword;
    QLineEdit* edReason;
    QLineEdit* edLocation;
    QCheckBox* cbVisible;
    QPushButton* btnOk;

public Q_SLOTS:
    void accept() override;

private:
    void UpdateEnabled();
    int m_shift;
};

}   // namespace Bxr

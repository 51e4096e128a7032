#pragma once
// What a PDF gets after its pages are written: archival form (PDF/A), attached files,
// encryption and a digital signature. The finished file is rewritten once through libqpdf; the
// signature is then computed over the bytes of that file and written into the space it left.

#include "output/PdfNavigation.h"
#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>

class QIODevice;

namespace Bxr {

class TOutputFile;

// One file embedded in the document; Relationship is the PDF/A-3 AFRelationship
// (Source, Data, Alternative, Supplement, Unspecified).
struct BXR_EXPORT TPdfAttachment {
    QString FileName;
    QString Relationship = QStringLiteral("Unspecified");

    // "FILE" or "FILE:Relationship" (the relationship after the last colon, unless a folder
    // follows it), as the command line and the PDF filter's Attachments property give them.
    static TPdfAttachment Parse(const QString& Text);
};

struct BXR_EXPORT TPdfFinishOptions {
    // Archival level: empty (none), "1b", "2b" or "3b".
    QString PdfA;
    QList<TPdfAttachment> Attachments;

    // Encryption (AES-256) is on when either password is set; an empty user password opens the
    // document without asking. Permissions apply to readers without the owner password.
    QByteArray UserPassword;
    QByteArray OwnerPassword;
    bool AllowPrint = true;
    bool AllowCopy = true;
    bool AllowModify = true;
    bool AllowAnnotate = true;

    // Signing is on when SignKeyFile is set: a PKCS#12 file with the key and its certificate.
    QString SignKeyFile;
    QByteArray SignPassword;
    QString SignerName;   // empty: the certificate's common name
    QString SignReason;
    QString SignLocation;
    QString SignContact;
    bool SignVisible = false;   // a visible signature box on the last page
    // Its place in millimetres from the page's top left corner (x, y, width, height); empty: at
    // the bottom right of the page.
    QRectF SignBox;
    QDateTime SignTime;   // invalid: now

    // The outline and the links of the pages, found by the export.
    TPdfNavigation Navigation;

    bool Any() const
    {
        return !PdfA.isEmpty() || !Attachments.isEmpty() || Encrypted() || Signed() || !Navigation.Empty();
    }
    bool Encrypted() const { return !UserPassword.isEmpty() || !OwnerPassword.isEmpty(); }
    bool Signed() const { return !SignKeyFile.isEmpty(); }

    // Raises EInOutError for an unknown level or relationship, a combination the levels forbid
    // (encryption or attachments with PDF/A-1b/2b), a missing attachment or key file.
    void Validate() const;
    // Sets the permissions from a comma-separated list of print, copy, modify, annotate (an
    // empty list allows none of them); raises EInOutError naming an unknown word.
    void SetPermissions(const QString& List);
};

// Rewrites the PDF in SourceFile with Options into Out (which is not committed here); raises
// EInOutError. Title, Author, Subject and Keywords go into the archival metadata.
BXR_EXPORT void FinishPdf(const QString& SourceFile, const TPdfFinishOptions& Options, TOutputFile& Out);

}   // namespace Bxr

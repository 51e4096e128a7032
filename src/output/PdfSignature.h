#pragma once
// A digital signature of a finished PDF: a detached CMS signature (CAdES, SHA-256) over every
// byte of the file but the signature itself, with the signer's certificate from a PKCS#12 key
// file. The field and its placeholder go into the document before it is written; the byte
// ranges and the signature are filled in afterwards, in place.

#include "output/PdfFinish.h"

#include <memory>

class QPDF;

namespace Bxr {

class BXR_EXPORT TPdfSigner {
public:
    // Reads the key and certificate; raises EInOutError for an unreadable file or a wrong password.
    explicit TPdfSigner(const TPdfFinishOptions& Options);
    ~TPdfSigner();
    TPdfSigner(const TPdfSigner&) = delete;
    TPdfSigner& operator=(const TPdfSigner&) = delete;

    // The signature field on the last page (visible when the options ask for it), its value a
    // signature dictionary with room for the signature.
    void AddField(QPDF& Pdf);
    // Copies the written PDF in FileName to Out with its byte ranges and signature filled in.
    void SignInto(const QString& FileName, TOutputFile& Out);

    // The certificate's common name.
    QString SignerName() const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
    TPdfFinishOptions m_options;
    QByteArray m_appearanceData;   // the visible box's drawing, a PDF page
    std::unique_ptr<QPDF> m_appearance;   // reading it, until the document is written
};

}   // namespace Bxr

/*
 * Signs a PDF in two stages around the writing of the file. The constructor loads the key and
 * certificate, and AddField puts a signature field with fixed-width placeholders into the document
 * on its last page. Once that document has been written to disk, SignInto finds the placeholders,
 * computes the byte ranges, signs the bytes around the signature's place and copies the file with
 * both filled in. The copy has the same length as the input, so the offsets in its cross-reference
 * data stay right. The placeholders must appear in the written file as plain text, neither
 * compressed nor encrypted.
 */
#include "output/PdfSignature.h"

#include "output/ExportFilters.h"
#include "output/OutputFile.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace Bxr {

namespace {

// Room for the DER signature: the signer's certificate and its chain fit with plenty to spare.
constexpr int kSignatureBytes = 16384;
// The byte ranges' placeholder; each number is rewritten in place, padded to the same width.
constexpr long long kRangePlaceholder = 9999999999LL;
// Three times kRangePlaceholder as the PDF writer prints it, with single spaces. The two constants
// must be changed together, or SignInto no longer finds the place.
const QByteArray kRangeText = "9999999999 9999999999 9999999999";
// The start of the zero-filled /Contents string in hexadecimal form; SignInto takes the position
// of the opening '<' from it.
const QByteArray kContentsText = "/Contents <0000000000000000";
// The visible box by default, in points.
constexpr double kBoxWidth = 200;
constexpr double kBoxHeight = 50;
constexpr double kBoxMargin = 36;
// An inch is 25.4 mm or 72 points, so 10 mm are about 28.35 points.
constexpr double kPointsPerMm = 72 / 25.4;

[[noreturn]] void fail(const QString& Text)
{
    throw EInOutError(Text);
}

// Reports the oldest queued error and empties the queue, so that a later failure does not show a
// stale cause.
QString opensslError()
{
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0) {
        return QStringLiteral("unknown cause");
    }
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

QByteArray pdfDate(const QDateTime& t)
{
    // The time is converted to UTC before the Z is added: 14:30 in a zone two hours ahead gives
    // 123000Z.
    return "D:" + t.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
}

// Offset of Needle in the file, from From on, or -1; reads in overlapping blocks.
qint64 findInFile(QFile& File, const QByteArray& Needle, qint64 From)
{
    constexpr qint64 kBlock = 1 << 20;
    qint64 at = From;
    while (File.seek(at)) {
        // Reading the needle's length beyond the block finds a match that straddles two blocks.
        // The 32 characters of kRangeText starting 6 bytes before a block's end are still read
        // whole.
        const QByteArray block = File.read(kBlock + Needle.size());
        // Too few bytes are left to hold the needle, which is also how the search ends at the end
        // of the file.
        if (block.size() < Needle.size()) {
            return -1;
        }
        const int hit = block.indexOf(Needle);
        if (hit >= 0) {
            return at + hit;
        }
        at += kBlock;
    }
    return -1;
}

// May return fewer bytes than asked for, or none if the seek fails; callers have to check what
// they got.
QByteArray readAt(QFile& File, qint64 At, qint64 Size)
{
    if (!File.seek(At)) {
        return {};
    }
    return File.read(Size);
}

}   // namespace

// Owns the three OpenSSL objects. The free functions accept null, so a partly filled Key is
// released correctly when the constructor throws.
struct TPdfSigner::Key {
    EVP_PKEY* PrivateKey = nullptr;
    X509* Certificate = nullptr;
    STACK_OF(X509)* Chain = nullptr;
    ~Key()
    {
        EVP_PKEY_free(PrivateKey);
        X509_free(Certificate);
        sk_X509_pop_free(Chain, X509_free);
    }
};

TPdfSigner::TPdfSigner(const TPdfFinishOptions& Options) : m_key(std::make_unique<Key>()), m_options(Options)
{
    QFile f(Options.SignKeyFile);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot sign: cannot read the key file \"%1\": %2").arg(Options.SignKeyFile, f.errorString()));
    }
    // At most 1 MB is read; a larger key file would be cut off here.
    const QByteArray der = f.read(1 << 20);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, der.size());
    if (!p12) {
        fail(QStringLiteral("Cannot sign: \"%1\" is not a PKCS#12 key file").arg(Options.SignKeyFile));
    }
    const int ok = PKCS12_parse(p12, Options.SignPassword.constData(), &m_key->PrivateKey, &m_key->Certificate,
                                &m_key->Chain);
    PKCS12_free(p12);
    if (!ok || !m_key->PrivateKey || !m_key->Certificate) {
        // The message below names the cause itself, so the queued OpenSSL errors are dropped.
        ERR_clear_error();
        fail(QStringLiteral("Cannot sign: wrong password for the key file \"%1\", or it holds no key and certificate")
                 .arg(Options.SignKeyFile));
    }
    // The time is fixed once, so that /M and the visible box show the same moment.
    if (!m_options.SignTime.isValid()) {
        m_options.SignTime = QDateTime::currentDateTimeUtc();
    }
    if (m_options.SignerName.isEmpty()) {
        // Needs the certificate, so it must come after the key file is parsed.
        m_options.SignerName = SignerName();
    }
}

// Defined here because the unique_ptr can delete Key only where that type is complete.
TPdfSigner::~TPdfSigner() = default;

QString TPdfSigner::SignerName() const
{
    X509_NAME* subject = X509_get_subject_name(m_key->Certificate);
    // Starting from -1 finds the first common name in the subject. Without one the result is
    // empty, and AddField then writes no /Name.
    const int at = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (at < 0) {
        return {};
    }
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at));
    unsigned char* utf8 = nullptr;
    // Converts from whichever string type the certificate uses into a buffer that OpenSSL
    // allocates and the caller must free.
    const int n = ASN1_STRING_to_UTF8(&utf8, data);
    if (n < 0) {
        return {};
    }
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return name;
}

// Must run before Pdf is written. In a visible signature the document then depends on
// m_appearance, so this object has to live until the writing is done.
void TPdfSigner::AddField(QPDF& Pdf)
{
    auto pages = QPDFPageDocumentHelper(Pdf).getAllPages();
    if (pages.empty()) {
        fail(QStringLiteral("Cannot sign a PDF without pages"));
    }
    QPDFObjectHandle page = pages.back().getObjectHandle();

    QPDFObjectHandle sig = QPDFObjectHandle::newDictionary();
    sig.replaceKey("/Type", QPDFObjectHandle::newName("/Sig"));
    sig.replaceKey("/Filter", QPDFObjectHandle::newName("/Adobe.PPKLite"));
    // This format requires the signing certificate attribute that SignInto adds.
    sig.replaceKey("/SubFilter", QPDFObjectHandle::newName("/ETSI.CAdES.detached"));
    QPDFObjectHandle range = QPDFObjectHandle::newArray();
    // /ByteRange holds two pairs of offset and length. The first offset is always 0; the other
    // three numbers are known only after the file is written.
    range.appendItem(QPDFObjectHandle::newInteger(0));
    for (int i = 0; i < 3; ++i) {
        range.appendItem(QPDFObjectHandle::newInteger(kRangePlaceholder));
    }
    sig.replaceKey("/ByteRange", range);
    // Written in hexadecimal, these bytes reserve two digits each, 32768 in all, which is the
    // length SignInto checks for.
    sig.replaceKey("/Contents", QPDFObjectHandle::newString(std::string(kSignatureBytes, '\0')));
    sig.replaceKey("/M", QPDFObjectHandle::newString(pdfDate(m_options.SignTime).toStdString()));
    auto setText = [&sig](const char* key, const QString& v) {
        if (!v.isEmpty()) {
            sig.replaceKey(key, QPDFObjectHandle::newUnicodeString(v.toStdString()));
        }
    };
    setText("/Name", m_options.SignerName);
    setText("/Reason", m_options.SignReason);
    setText("/Location", m_options.SignLocation);
    setText("/ContactInfo", m_options.SignContact);

    QPDFObjectHandle field = QPDFObjectHandle::newDictionary();
    field.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    field.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    field.replaceKey("/FT", QPDFObjectHandle::newName("/Sig"));
    field.replaceKey("/T", QPDFObjectHandle::newUnicodeString("Signature1"));
    field.replaceKey("/F", QPDFObjectHandle::newInteger(132));   // printed, locked
    field.replaceKey("/P", page);
    field.replaceKey("/V", Pdf.makeIndirectObject(sig));
    QPDFObjectHandle rect = QPDFObjectHandle::newArray();
    if (m_options.SignVisible) {
        const QPDFObjectHandle::Rectangle media = pages.back().getMediaBox().getArrayAsRectangle();
        // Bottom right corner by default: on a page 595 points wide with its origin at 0, the box
        // spans 359 to 559 across and 36 to 86 upwards.
        QRectF box(media.urx - kBoxMargin - kBoxWidth, media.lly + kBoxMargin, kBoxWidth, kBoxHeight);
        if (!m_options.SignBox.isEmpty()) {
            const QRectF mm = m_options.SignBox;
            // SignBox is in millimetres from the page's top left corner, so y is flipped. With y
            // 10 and height 20 on a page 842 points high, the lower edge is at 842 - 30 * 2.8346,
            // about 757 points.
            box = QRectF(media.llx + mm.x() * kPointsPerMm, media.ury - (mm.y() + mm.height()) * kPointsPerMm,
                         mm.width() * kPointsPerMm, mm.height() * kPointsPerMm);
        }
        for (double v : {box.left(), box.top(), box.right(), box.bottom()}) {
            rect.appendItem(QPDFObjectHandle::newReal(v, 2));
        }
        const double boxWidth = box.width();
        const double boxHeight = box.height();
        // The box is drawn by the same PDF writer as the pages, so its font is embedded.
        QBuffer drawing;
        drawing.open(QIODevice::WriteOnly);
        {
            // This scope ends the painter and then the writer, which completes the PDF in the
            // buffer before its data is taken below.
            QPdfWriter writer(&drawing);
            // At 72 dots per inch one drawing unit is one point, so the page matches the box
            // without scaling.
            writer.setResolution(72);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setPageSize(QPageSize(QSizeF(boxWidth, boxHeight), QPageSize::Point, QString(),
                                         QPageSize::ExactMatch));
            QPainter p(&writer);
            p.setPen(QPen(Qt::black, 1));
            // The half-point inset keeps the whole width of the 1-point pen on the page.
            p.drawRect(QRectF(0.5, 0.5, boxWidth - 1, boxHeight - 1));
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(7.5);
            p.setFont(font);
            QStringList lines = {m_options.SignerName,
                                 m_options.SignTime.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))};
            if (!m_options.SignReason.isEmpty()) {
                lines.append(m_options.SignReason);
            }
            if (!m_options.SignLocation.isEmpty()) {
                lines.append(m_options.SignLocation);
            }
            p.drawText(QRectF(6, 4, boxWidth - 12, boxHeight - 8), Qt::AlignLeft | Qt::AlignVCenter,
                       lines.join(QLatin1Char('\n')));
        }
        // libqpdf reads the drawing from this memory when the document is written.
        m_appearanceData = drawing.data();
        // Both the bytes and the QPDF reading them are members because the copied form still draws
        // its stream data from them after this method returns.
        m_appearance = std::make_unique<QPDF>();
        m_appearance->processMemoryFile("signature box", m_appearanceData.constData(), size_t(m_appearanceData.size()));
        auto ap = QPDFPageDocumentHelper(*m_appearance).getAllPages().front().getFormXObjectForPage();
        QPDFObjectHandle normal = Pdf.copyForeignObject(ap);
        QPDFObjectHandle appearance = QPDFObjectHandle::newDictionary();
        appearance.replaceKey("/N", normal);
        field.replaceKey("/AP", appearance);
    } else {
        // An invisible signature still needs a widget on a page; its empty rectangle shows
        // nothing, and it gets no appearance.
        for (int i = 0; i < 4; ++i) {
            rect.appendItem(QPDFObjectHandle::newInteger(0));
        }
    }
    field.replaceKey("/Rect", rect);
    // One object serves as form field and as widget annotation, so the same reference goes into
    // the page's /Annots and the form's /Fields.
    QPDFObjectHandle fieldRef = Pdf.makeIndirectObject(field);

    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) {
        annots = QPDFObjectHandle::newArray();
        page.replaceKey("/Annots", annots);
    }
    annots.appendItem(fieldRef);
    QPDFObjectHandle root = Pdf.getRoot();
    QPDFObjectHandle form = root.getKey("/AcroForm");
    if (!form.isDictionary()) {
        form = Pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        root.replaceKey("/AcroForm", form);
    }
    QPDFObjectHandle fields = form.getKey("/Fields");
    if (!fields.isArray()) {
        fields = QPDFObjectHandle::newArray();
        form.replaceKey("/Fields", fields);
    }
    fields.appendItem(fieldRef);
    // The sum of two flags: 1 says that the document has signatures, 2 that it should be changed
    // only by appending.
    form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
}

// Reads the input several times, so the file must not change during the call. Out receives nothing
// until the signature is complete, so a failure to sign leaves no partial output from here.
void TPdfSigner::SignInto(const QString& FileName, TOutputFile& Out)
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot read \"%1\": %2").arg(FileName, in.errorString()));
    }
    const qint64 size = in.size();
    // The placeholders as written: "/ByteRange [ 0 9999999999 ... ]" and "/Contents <00...>".
    const qint64 rangeHit = findInFile(in, kRangeText, 0);
    const qint64 contentsHit = findInFile(in, kContentsText, 0);
    if (rangeHit < 0 || contentsHit < 0) {
        fail(QStringLiteral("Cannot sign \"%1\": the signature's place was not found").arg(Out.FileName()));
    }
    // The brackets are looked for within 32 bytes on either side of the numbers. Near the start of
    // the file the window begins at 0, hence the separate aroundAt.
    const QByteArray around = readAt(in, qMax<qint64>(0, rangeHit - 32), 32 + kRangeText.size() + 32);
    const qint64 aroundAt = qMax<qint64>(0, rangeHit - 32);
    const qint64 open = aroundAt + around.lastIndexOf('[', int(rangeHit - aroundAt));
    const qint64 close = aroundAt + around.indexOf(']', int(rangeHit - aroundAt));
    // With a hit at 1000, lt is 1010 and gt is 1010 + 1 + 32768 = 33779.
    const qint64 lt = contentsHit + kContentsText.indexOf('<');
    const qint64 gt = lt + 1 + 2 * kSignatureBytes;
    // A bracket that was not found gives -1 and so a position before the window, which the first
    // two tests catch. A '>' exactly at gt shows that the string has the expected length.
    if (open < aroundAt || close < rangeHit || readAt(in, gt, 1) != ">") {
        fail(QStringLiteral("Cannot sign \"%1\": the signature's place is malformed").arg(Out.FileName()));
    }
    const qint64 width = close - open + 1;
    // The signed ranges leave out the hex string with both its angle brackets. For lt 1010, gt
    // 33779 and a size of 50000 this gives [0 1010 33780 16220].
    QByteArray ranges = "[0 " + QByteArray::number(lt) + ' ' + QByteArray::number(gt + 1) + ' ' +
        QByteArray::number(size - gt - 1) + ']';
    if (ranges.size() > width) {
        fail(QStringLiteral("Cannot sign \"%1\": the file is too large").arg(Out.FileName()));
    }
    // Spaces after the closing bracket are plain white space in PDF and keep the following bytes
    // at their offsets.
    ranges = ranges.leftJustified(int(width), ' ');

    // The bytes that are signed: everything but the hex string, with the ranges filled in.
    auto copyRange = [&](qint64 from, qint64 to, const std::function<void(const QByteArray&)>& sink) {
        // Passes the bytes from up to, but not including, to in blocks of at most 1 MB. A short
        // read raises an error, so that a truncated range is neither signed nor written.
        for (qint64 at = from; at < to;) {
            const qint64 n = qMin<qint64>(to - at, 1 << 20);
            const QByteArray block = readAt(in, at, n);
            if (block.size() != n) {
                fail(QStringLiteral("Cannot read \"%1\": %2").arg(FileName, in.errorString()));
            }
            sink(block);
            at += n;
        }
    };
    auto signedBytes = [&](const std::function<void(const QByteArray&)>& sink) {
        // The spans are taken in file order, so /ByteRange must stand before /Contents. The
        // filled-in ranges are signed in place of the placeholder, as a verifier will read them.
        copyRange(0, open, sink);
        sink(ranges);
        copyRange(close + 1, lt, sink);
        copyRange(gt + 1, size, sink);
    };

    // Partial mode leaves the structure open, so that attributes can be added before the content
    // is hashed. Detached keeps the content out of the signature, and binary prevents any
    // conversion of line ends.
    const int flags = CMS_BINARY | CMS_DETACHED | CMS_PARTIAL | CMS_NOSMIMECAP;
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(nullptr, nullptr, m_key->Chain, nullptr, flags), CMS_ContentInfo_free);
    // The signer info belongs to cms and is not freed separately.
    CMS_SignerInfo* si = cms ? CMS_add1_signer(cms.get(), m_key->Certificate, m_key->PrivateKey, EVP_sha256(), flags)
                             : nullptr;
    if (!si) {
        fail(QStringLiteral("Cannot sign \"%1\": %2").arg(Out.FileName(), opensslError()));
    }
    // The signing certificate named in the signed attributes, as CAdES asks.
    ESS_SIGNING_CERT_V2* ess = OSSL_ESS_signing_cert_v2_new_init(EVP_sha256(), m_key->Certificate, nullptr, 0);
    unsigned char* essDer = nullptr;
    // With essDer null, OpenSSL allocates the buffer. Adding the attribute copies the bytes, so
    // the buffer is freed here in either case.
    const int essLen = ess ? i2d_ESS_SIGNING_CERT_V2(ess, &essDer) : -1;
    ESS_SIGNING_CERT_V2_free(ess);
    const bool essAdded = essLen > 0 &&
        CMS_signed_add1_attr_by_NID(si, NID_id_smime_aa_signingCertificateV2, V_ASN1_SEQUENCE, essDer, essLen);
    OPENSSL_free(essDer);
    if (!essAdded) {
        fail(QStringLiteral("Cannot sign \"%1\": %2").arg(Out.FileName(), opensslError()));
    }
    // Writing to this BIO feeds the digest. The attribute above has to be in place by now, because
    // CMS_dataFinal signs the attributes together with that digest.
    BIO* content = CMS_dataInit(cms.get(), nullptr);
    if (!content) {
        fail(QStringLiteral("Cannot sign \"%1\": %2").arg(Out.FileName(), opensslError()));
    }
    bool written = true;
    // After a failed write the remaining blocks are still read but no longer passed on.
    signedBytes([&](const QByteArray& b) { written = written && BIO_write(content, b.constData(), int(b.size())) == b.size(); });
    const bool finished = written && CMS_dataFinal(cms.get(), content);
    BIO_free_all(content);
    if (!finished) {
        fail(QStringLiteral("Cannot sign \"%1\": %2").arg(Out.FileName(), opensslError()));
    }
    unsigned char* der = nullptr;
    const int derLen = i2d_CMS_ContentInfo(cms.get(), &der);
    // The place in the file cannot grow, so a signature longer than 16384 bytes is refused rather
    // than cut.
    if (derLen <= 0 || derLen > kSignatureBytes) {
        OPENSSL_free(der);
        fail(QStringLiteral("Cannot sign \"%1\": the signature does not fit its place").arg(Out.FileName()));
    }
    // DER states its own length, so the zeros after it are padding: 2000 bytes give 4000 digits
    // and 28768 zeros.
    const QByteArray hex =
        QByteArray(reinterpret_cast<const char*>(der), derLen).toHex().leftJustified(2 * kSignatureBytes, '0');
    OPENSSL_free(der);

    copyRange(0, open, [&](const QByteArray& b) { Out.Write(b); });
    Out.Write(ranges);
    // Unlike the signed spans, the copy includes the '<' here and the '>' at gt below, with the
    // hex digits between them.
    copyRange(close + 1, lt + 1, [&](const QByteArray& b) { Out.Write(b); });
    Out.Write(hex);
    copyRange(gt, size, [&](const QByteArray& b) { Out.Write(b); });
}

}   // namespace Bxr

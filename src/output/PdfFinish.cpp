/*
 * Rewrites a finished PDF once through libqpdf, adding what the options ask for: navigation,
 * archival metadata, embedded files, a signature field and encryption. FinishPdf drives the work:
 * it checks the options, changes the document in memory, writes it to a temporary file and passes
 * that file on to the output, through the signer when there is one. The archival step checks fonts
 * and transparency first, then completes the Info dictionary, and only then builds the XMP packet
 * from it, so the order of those steps matters. Problems found on the way are raised as
 * EInOutError through one small helper, with a text meant for the user.
 */
#include "output/PdfFinish.h"

#include "output/ExportFilters.h"
#include "output/OutputFile.h"
#include "output/PdfSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>

namespace Bxr {

namespace {

// Where Debian keeps an sRGB profile: icc-profiles-free first, Ghostscript's and colord's next.
const char* const kSrgbProfiles[] = {"/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/ghostscript/srgb.icc",
                                     "/usr/share/color/icc/colord/sRGB.icc"};

// The e-invoice file names whose attachment makes the document a hybrid invoice (the XMP then
// carries the Factur-X extension schema).
const char* const kInvoiceXmlNames[] = {"factur-x.xml", "zugferd-invoice.xml", "xrechnung.xml", "order-x.xml"};

// Marked noreturn so that a function with a result, such as srgbProfile, may end in a call to it
// without a return statement.
[[noreturn]] void fail(const QString& Text)
{
    throw EInOutError(Text);
}

// Gives UTF-8 bytes, the form in which names, dates and descriptions are handed to libqpdf here.
std::string str(const QString& s)
{
    return s.toStdString();
}

// A missing key or a value that is not a string gives an empty string, so callers need no check of
// their own. getUTF8Value converts from the encodings a PDF text string may have.
QString text(QPDFObjectHandle o)
{
    return o.isString() ? QString::fromStdString(o.getUTF8Value()) : QString();
}

// Escapes the markup characters, so that a title such as "A & B" becomes "A &amp; B" and cannot
// break the XMP packet it is placed in.
QByteArray escapeXml(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

// "D:20270103215500Z" or "D:20270103215500+01'00'" as an XMP date.
QByteArray xmpDate(const QString& pdfDate)
{
    // For example "D:20270103215500+01'00'" loses its prefix, its first 14 digits become
    // "2027-01-03T21:55:00" and the rest, "+01'00'", is the zone.
    QString d = pdfDate.startsWith(QLatin1String("D:")) ? pdfDate.mid(2) : pdfDate;
    if (d.size() < 14) {
        d = d.leftJustified(14, QLatin1Char('0'));
    }
    QString out = QStringLiteral("%1-%2-%3T%4:%5:%6")
                      .arg(d.mid(0, 4), d.mid(4, 2), d.mid(6, 2), d.mid(8, 2), d.mid(10, 2), d.mid(12, 2));
    const QString zone = d.mid(14);
    // A date without a zone is written as UTC, the same as one ending in Z.
    if (zone.isEmpty() || zone.startsWith(QLatin1Char('Z'))) {
        out += QLatin1Char('Z');
    } else {
        // Takes the sign, the two hour digits and the two minute digits, stepping over the
        // apostrophe at index 3: "+01'00'" becomes "+01:00".
        out += zone.left(1) + zone.mid(1, 2) + QLatin1Char(':') + zone.mid(4, 2);
    }
    return out.toLatin1();
}

// The current time in UTC as a PDF date, which is why the closing Z is right without any
// conversion.
QString pdfNow()
{
    return QStringLiteral("D:") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")) +
        QLatin1Char('Z');
}

// Finds the first attachment whose bare file name, ignoring case and folder, is one of the known
// invoice names. The result points into the static table and so stays valid. Null means no
// invoice, and archivalXmp then leaves out the whole Factur-X part.
const char* invoiceXmlName(const QList<TPdfAttachment>& Attachments)
{
    for (const auto& a : Attachments) {
        const QString name = QFileInfo(a.FileName).fileName().toLower();
        for (const char* known : kInvoiceXmlNames) {
            if (name == QLatin1String(known)) {
                return known;
            }
        }
    }
    return nullptr;
}

// The XMP packet of an archival document, made from its Info dictionary so that the two agree.
QByteArray archivalXmp(QPDFObjectHandle Info, const QString& Level, const char* InvoiceXml)
{
    // Builds a language alternative, the form XMP requires for dc:title and dc:description, with a
    // single default entry. An empty value gives no element at all rather than an empty one.
    auto alt = [](const char* tag, const QString& v) -> QByteArray {
        return v.isEmpty() ? QByteArray()
                           : QByteArray("<") + tag + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escapeXml(v) +
                "</rdf:li></rdf:Alt></" + tag + ">\n";
    };
    const QString title = text(Info.getKey("/Title"));
    const QString author = text(Info.getKey("/Author"));
    const QString subject = text(Info.getKey("/Subject"));
    const QString keywords = text(Info.getKey("/Keywords"));
    QByteArray x = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                   "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                   "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                   "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                   "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
    // Splits the level into its part and conformance: "2b" gives part 2 and conformance B. This
    // relies on the level having passed Validate, which admits only a digit followed by a letter.
    x += "<pdfaid:part>" + Level.left(1).toLatin1() + "</pdfaid:part>\n<pdfaid:conformance>" +
        Level.mid(1).toUpper().toLatin1() + "</pdfaid:conformance>\n";
    x += alt("dc:title", title);
    if (!author.isEmpty()) {
        x += "<dc:creator><rdf:Seq><rdf:li>" + escapeXml(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    }
    x += alt("dc:description", subject);
    if (!keywords.isEmpty()) {
        x += "<pdf:Keywords>" + escapeXml(keywords) + "</pdf:Keywords>\n";
    }
    x += "<pdf:Producer>" + escapeXml(text(Info.getKey("/Producer"))) + "</pdf:Producer>\n";
    x += "<xmp:CreatorTool>" + escapeXml(text(Info.getKey("/Creator"))) + "</xmp:CreatorTool>\n";
    // makeArchival has made sure that both dates are present before it calls this function;
    // xmpDate has no special case for an empty string.
    x += "<xmp:CreateDate>" + xmpDate(text(Info.getKey("/CreationDate"))) + "</xmp:CreateDate>\n";
    x += "<xmp:ModifyDate>" + xmpDate(text(Info.getKey("/ModDate"))) + "</xmp:ModifyDate>\n";
    x += "</rdf:Description>\n";
    if (InvoiceXml) {
        // The Factur-X fields, and the extension schema that declares them to PDF/A readers.
        x += "<rdf:Description rdf:about=\"\" xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">\n"
             "<fx:DocumentType>INVOICE</fx:DocumentType>\n<fx:DocumentFileName>";
        x += InvoiceXml;
        x += "</fx:DocumentFileName>\n<fx:Version>1.0</fx:Version>\n"
             "<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>\n</rdf:Description>\n"
             "<rdf:Description rdf:about=\"\" xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
             "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
             "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
             "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">\n"
             "<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>\n"
             "<pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#</pdfaSchema:namespaceURI>\n"
             "<pdfaSchema:prefix>fx</pdfaSchema:prefix>\n<pdfaSchema:property><rdf:Seq>\n";
        // PDF/A accepts properties outside its predefined schemas only when they are declared, so
        // each of the four fx fields written above needs its entry here. A field added above must
        // be added to this list too.
        for (const char* p : {"DocumentFileName", "DocumentType", "Version", "ConformanceLevel"}) {
            x += QByteArray("<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>") + p +
                "</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType>"
                "<pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>" +
                p + "</pdfaProperty:description></rdf:li>\n";
        }
        x += "</rdf:Seq></pdfaSchema:property>\n</rdf:li></rdf:Bag></pdfaExtension:schemas>\n</rdf:Description>\n";
    }
    x += "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return x;
}

// Returns the contents of the first profile in the table that can be opened. When none can, the
// error names the first path as the one to install.
QByteArray srgbProfile()
{
    for (const char* path : kSrgbProfiles) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            return f.readAll();
        }
    }
    fail(QStringLiteral("Cannot write a PDF/A document: no sRGB colour profile is installed (%1)")
             .arg(QString::fromLatin1(kSrgbProfiles[0])));
}

// The archival rules that can be checked on the document as written: every font embedded and,
// for PDF/A-1, nothing transparent. Raises EInOutError naming the page.
void checkArchivalRules(QPDF& Pdf, const QString& Level)
{
    const bool noTransparency = Level == QLatin1String("1b");
    // Fonts already checked, by object number and generation. Pages written together usually share
    // their fonts, so each indirect font is examined once, and an error names the first page that
    // uses it.
    std::set<QPDFObjGen> seen;
    int pageNo = 0;
    for (auto& page : QPDFPageDocumentHelper(Pdf).getAllPages()) {
        ++pageNo;
        QPDFObjectHandle po = page.getObjectHandle();
        // Removed before the page's drawing has been examined. If transparency is found further
        // down, the exception ends the export before anything is written, so the removal does no
        // harm.
        if (noTransparency && po.getKey("/Group").isDictionary()) {
            po.removeKey("/Group");   // a transparency group without transparency in it
        }
        QPDFObjectHandle res = po.getKey("/Resources");
        if (!res.isDictionary()) {
            continue;
        }
        QPDFObjectHandle fonts = res.getKey("/Font");
        if (fonts.isDictionary()) {
            for (auto& key : fonts.getKeys()) {
                QPDFObjectHandle font = fonts.getKey(key);
                // A font held directly in the resources has no object number of its own to
                // remember, so it is checked on every page.
                if (font.isIndirect() && !seen.insert(font.getObjGen()).second) {
                    continue;
                }
                if (font.getKey("/Subtype").isNameAndEquals("/Type3")) {
                    continue;   // its glyphs are drawings inside the file
                }
                QPDFObjectHandle described = font;
                // A composite font has no descriptor itself; it belongs to its single descendant
                // font, so the check moves there while the error below still names the outer font.
                if (font.getKey("/DescendantFonts").isArray()) {
                    described = font.getKey("/DescendantFonts").getArrayItem(0);
                }
                QPDFObjectHandle fd = described.getKey("/FontDescriptor");
                // The three keys hold Type 1, TrueType and other font programs in that order; any
                // one of them means the font is embedded. A font without a descriptor is refused
                // as well.
                if (!fd.isDictionary() ||
                    !(fd.hasKey("/FontFile") || fd.hasKey("/FontFile2") || fd.hasKey("/FontFile3"))) {
                    fail(QStringLiteral("Cannot write a PDF/A document: the font %1 on page %2 is not embedded")
                             .arg(QString::fromStdString(font.getKey("/BaseFont").unparse()))
                             .arg(pageNo));
                }
            }
        }
        if (!noTransparency) {
            continue;
        }
        // Judges one graphics state: a stroke (CA) or fill (ca) opacity below 1, a soft mask other
        // than None, or a blend mode other than Normal or Compatible counts as transparent. So a
        // state with ca 0.5 is refused, while one that sets ca to 1 passes. Absent keys count as
        // opaque.
        auto transparent = [](QPDFObjectHandle gs) {
            if (!gs.isDictionary()) {
                return false;
            }
            for (const char* k : {"/CA", "/ca"}) {
                QPDFObjectHandle v = gs.getKey(k);
                if (v.isNumber() && v.getNumericValue() < 1.0) {
                    return true;
                }
            }
            QPDFObjectHandle mask = gs.getKey("/SMask");
            QPDFObjectHandle blend = gs.getKey("/BM");
            return (!mask.isNull() && !mask.isNameAndEquals("/None")) ||
                (blend.isName() && !blend.isNameAndEquals("/Normal") && !blend.isNameAndEquals("/Compatible"));
        };
        QPDFObjectHandle states = res.getKey("/ExtGState");
        bool found = false;
        if (states.isDictionary()) {
            for (auto& key : states.getKeys()) {
                found = found || transparent(states.getKey(key));
            }
        }
        QPDFObjectHandle xobjects = res.getKey("/XObject");
        if (xobjects.isDictionary()) {
            for (auto& key : xobjects.getKeys()) {
                QPDFObjectHandle x = xobjects.getKey(key);
                // An image with an alpha channel carries it as a soft mask in its stream
                // dictionary, not in a graphics state, so it has to be looked for separately.
                found = found || (x.isStream() && x.getDict().hasKey("/SMask"));
            }
        }
        if (found) {
            fail(QStringLiteral("Cannot write a PDF/A-1b document: page %1 has transparent drawing, which PDF/A-1 "
                                "forbids (choose PDF/A-2b)")
                     .arg(pageNo));
        }
    }
}

// Adds what PDF/A asks for beyond the page contents: a complete Info dictionary, matching XMP
// metadata and an output intent with an sRGB profile.
void makeArchival(QPDF& Pdf, const TPdfFinishOptions& Options)
{
    // Comes first so that a document that cannot become archival is refused before any metadata is
    // built.
    checkArchivalRules(Pdf, Options.PdfA);
    QPDFObjectHandle trailer = Pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A document without an Info dictionary gets a new one as an indirect object, since the
    // trailer has to refer to it by reference.
    if (!info.isDictionary()) {
        info = Pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const QString now = pdfNow();
    if (!info.getKey("/CreationDate").isString()) {
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(str(now)));
    }
    // Overwrites any earlier modification date, so both dates in Info, and both in the XMP made
    // from it, are equal.
    info.replaceKey("/ModDate", info.getKey("/CreationDate"));
    if (!info.getKey("/Producer").isString()) {
        info.replaceKey("/Producer", QPDFObjectHandle::newString("Bxr"));
    }
    if (!info.getKey("/Creator").isString()) {
        info.replaceKey("/Creator", QPDFObjectHandle::newString("Bxr"));
    }
    QPDFObjectHandle root = Pdf.getRoot();
    // Must follow the completion of Info above, because the packet copies the dates, producer and
    // creator from it. The invoice name comes from the options, so the files need not be attached
    // yet.
    const QByteArray xmp = archivalXmp(info, Options.PdfA, invoiceXmlName(Options.Attachments));
    QPDFObjectHandle metadata = Pdf.newStream(std::string(xmp.constData(), size_t(xmp.size())));
    metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", metadata);

    const QByteArray icc = srgbProfile();
    QPDFObjectHandle profile = Pdf.newStream(std::string(icc.constData(), size_t(icc.size())));
    // The number of colour components in the profile: three for RGB.
    profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    // This subtype name is the same for all parts of PDF/A, so it does not depend on the level.
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFA1"));
    intent.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/DestOutputProfile", profile);
    QPDFObjectHandle intents = QPDFObjectHandle::newArray();
    intents.appendItem(Pdf.makeIndirectObject(intent));
    root.replaceKey("/OutputIntents", intents);
}

// Goes by the extension alone, ignoring case; an unknown or missing one gives the general binary
// type.
QString mimeOf(const QString& FileName)
{
    const QString ext = QFileInfo(FileName).suffix().toLower();
    if (ext == QLatin1String("xml")) {
        return QStringLiteral("text/xml");
    }
    if (ext == QLatin1String("pdf")) {
        return QStringLiteral("application/pdf");
    }
    if (ext == QLatin1String("csv")) {
        return QStringLiteral("text/csv");
    }
    if (ext == QLatin1String("txt")) {
        return QStringLiteral("text/plain");
    }
    return QStringLiteral("application/octet-stream");
}

// Embeds each file under its bare name and lists it twice: in the document's embedded files, where
// readers show attachments, and in the catalog's AF array, which ties it to the document with its
// relationship. Each file is read into memory whole.
void attachFiles(QPDF& Pdf, const QList<TPdfAttachment>& Attachments)
{
    QPDFEmbeddedFileDocumentHelper embedded(Pdf);
    QPDFObjectHandle root = Pdf.getRoot();
    QPDFObjectHandle af = QPDFObjectHandle::newArray();
    for (const auto& a : Attachments) {
        QFile f(a.FileName);
        // Validate has already found the file to exist, but it may still be unreadable or have
        // gone since, so opening is checked again.
        if (!f.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("Cannot attach \"%1\": %2").arg(a.FileName, f.errorString()));
        }
        const QByteArray data = f.readAll();
        const QFileInfo fi(a.FileName);
        const QString name = fi.fileName();
        auto stream = QPDFEFStreamObjectHelper::createEFStream(Pdf, std::string(data.constData(), size_t(data.size())));
        const QString modified = QStringLiteral("D:") +
            fi.lastModified().toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('Z');
        stream.setModDate(str(modified)).setSubtype(str(mimeOf(name)));
        auto fileSpec = QPDFFileSpecObjectHelper::createFileSpec(Pdf, str(name), stream);
        fileSpec.setDescription(str(name));
        QPDFObjectHandle so = fileSpec.getObjectHandle();
        // A PDF name object is given to libqpdf with its leading slash, so "Data" becomes "/Data".
        so.replaceKey("/AFRelationship", QPDFObjectHandle::newName(str(QLatin1Char('/') + a.Relationship)));
        embedded.replaceEmbeddedFile(str(name), fileSpec);
        af.appendItem(so);
    }
    // Sets the whole array, so an AF list already in the catalog is replaced and not extended.
    root.replaceKey("/AF", af);
}

// The owner password when only the user's is given: a random one, so that the permissions hold.
QByteArray ownerPassword(const TPdfFinishOptions& Options)
{
    if (!Options.OwnerPassword.isEmpty()) {
        return Options.OwnerPassword;
    }
    // Two UUIDs in their plain form make 64 hexadecimal digits. The value is not reported to the
    // caller, so whoever needs owner access later must set an owner password.
    return QUuid::createUuid().toByteArray(QUuid::Id128) + QUuid::createUuid().toByteArray(QUuid::Id128);
}

}   // namespace

// Splits only and does not judge the relationship; Validate does that. "invoice.xml:Data" gives
// the file invoice.xml with Data, while in "/data:old/invoice.xml" a slash follows the colon, so
// the whole text is the file name and the relationship stays Unspecified.
TPdfAttachment TPdfAttachment::Parse(const QString& Text)
{
    TPdfAttachment at;
    const int colon = Text.lastIndexOf(QLatin1Char(':'));
    // A colon at the very start is not a separator, as it would leave an empty file name.
    if (colon > 0 && !Text.mid(colon + 1).contains(QLatin1Char('/'))) {
        at.FileName = Text.left(colon);
        at.Relationship = Text.mid(colon + 1);
    } else {
        at.FileName = Text;
    }
    return at;
}

// Checks need no access to the PDF, so a bad combination is reported before any file is written.
// Levels and relationships are compared with case: "2B" or "data" is refused.
void TPdfFinishOptions::Validate() const
{
    static const QStringList levels = {QStringLiteral("1b"), QStringLiteral("2b"), QStringLiteral("3b")};
    static const QStringList relations = {QStringLiteral("Source"), QStringLiteral("Data"),
                                          QStringLiteral("Alternative"), QStringLiteral("Supplement"),
                                          QStringLiteral("Unspecified")};
    if (!PdfA.isEmpty() && !levels.contains(PdfA)) {
        fail(QStringLiteral("Unknown PDF/A level \"%1\" (1b, 2b or 3b)").arg(PdfA));
    }
    if (!PdfA.isEmpty() && Encrypted()) {
        fail(QStringLiteral("A PDF/A document cannot be encrypted: choose one of the two"));
    }
    // Only 3b, or a document with no archival level, passes with attachments.
    if (!Attachments.isEmpty() && (PdfA == QLatin1String("1b") || PdfA == QLatin1String("2b"))) {
        fail(QStringLiteral("PDF/A-%1 does not take attached files: use PDF/A-3b").arg(PdfA));
    }
    for (const auto& a : Attachments) {
        if (!relations.contains(a.Relationship)) {
            fail(QStringLiteral("Unknown relationship \"%1\" of the attachment \"%2\" (%3)")
                     .arg(a.Relationship, a.FileName, relations.join(QStringLiteral(", "))));
        }
        if (!QFileInfo(a.FileName).isFile()) {
            fail(QStringLiteral("Cannot attach \"%1\": no such file").arg(a.FileName));
        }
    }
    if (Signed() && !QFileInfo(SignKeyFile).isFile()) {
        fail(QStringLiteral("Cannot sign: no key file \"%1\"").arg(SignKeyFile));
    }
}

void TPdfFinishOptions::SetPermissions(const QString& List)
{
    // Starts from nothing allowed, so the list states the full set: "print, copy" allows those two
    // and withdraws modify and annotate. An empty list withdraws all four.
    AllowPrint = AllowCopy = AllowModify = AllowAnnotate = false;
    for (const QString& word : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString w = word.trimmed().toLower();
        if (w == QLatin1String("print")) {
            AllowPrint = true;
        } else if (w == QLatin1String("copy")) {
            AllowCopy = true;
        } else if (w == QLatin1String("modify")) {
            AllowModify = true;
        } else if (w == QLatin1String("annotate")) {
            // The word "none" is accepted but changes nothing; it does not cancel other words, so
            // "none,print" still allows printing.
            AllowAnnotate = true;
        } else if (w != QLatin1String("none")) {
            fail(QStringLiteral("Unknown PDF permission \"%1\" (print, copy, modify, annotate)").arg(word.trimmed()));
        }
    }
}

void FinishPdf(const QString& SourceFile, const TPdfFinishOptions& Options, TOutputFile& Out)
{
    Options.Validate();
    // Opened only to create the file and reserve a unique name; it is closed again because libqpdf
    // writes to it by name. The object must live until the end of the function, as its destructor
    // deletes the file.
    QTemporaryFile rewritten(QDir(QDir::tempPath()).filePath(QStringLiteral("bxr-finish.XXXXXX.pdf")));
    if (!rewritten.open()) {
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(Out.FileName(), rewritten.errorString()));
    }
    rewritten.close();
    std::unique_ptr<TPdfSigner> signer;
    if (Options.Signed()) {
        signer = std::make_unique<TPdfSigner>(Options);   // reads the key before any work is done
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // libqpdf reads objects from the source as it needs them, so SourceFile has to stay in
        // place until the writer is done.
        pdf.processFile(SourceFile.toLocal8Bit().constData());
        if (!Options.Navigation.Empty()) {
            AddPdfNavigation(pdf, Options.Navigation);
        }
        if (!Options.PdfA.isEmpty()) {
            makeArchival(pdf, Options);
        }
        if (!Options.Attachments.isEmpty()) {
            attachFiles(pdf, Options.Attachments);
        }
        if (signer) {
            // Only adds the field to the document; the signature itself has to wait for the final
            // bytes, which exist after the write below.
            signer->AddField(pdf);
        }
        QPDFWriter writer(pdf, rewritten.fileName().toLocal8Bit().constData());
        // PDF/A-1 is based on PDF 1.4, so the version is fixed there even if the source states a
        // later one. The later parts build on 1.7, which is set as a minimum only.
        if (Options.PdfA == QLatin1String("1b")) {
            writer.forcePDFVersion("1.4");
        } else if (!Options.PdfA.isEmpty()) {
            writer.setMinimumPDFVersion("1.7");
        }
        // Object streams came with PDF 1.5, so a 1b file may not have them either.
        if (Options.PdfA == QLatin1String("1b") || signer) {
            writer.setObjectStreamMode(qpdf_o_disable);   // the signature's place must be found in plain text
        }
        if (Options.Encrypted()) {
            const QByteArray owner = ownerPassword(Options);
            // In order: access for assistive tools, which stays on whatever the options say, then
            // copying, assembling pages, annotating, filling in forms and other changes. The
            // modify option covers both assembling and other changes; the annotate option covers
            // both annotating and form filling. Printing is either full or off, and the last
            // argument encrypts the metadata too.
            writer.setR6EncryptionParameters(Options.UserPassword.constData(), owner.constData(), true,
                                             Options.AllowCopy, Options.AllowModify, Options.AllowAnnotate,
                                             Options.AllowAnnotate, Options.AllowModify,
                                             Options.AllowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
        }
        // Everything before this changed only the document in memory or the writer's settings.
        writer.write();
    } catch (const EInOutError&) {
        // Passes our own errors on unchanged, so that texts such as the one naming a font and page
        // are not wrapped in the general message below.
        throw;
    } catch (const std::exception& e) {
        fail(QStringLiteral("Cannot finish the PDF \"%1\": %2").arg(Out.FileName(), QString::fromUtf8(e.what())));
    }
    if (signer) {
        // The signer writes to Out itself, so the plain copy that follows must be skipped.
        signer->SignInto(rewritten.fileName(), Out);
        return;
    }
    QFile in(rewritten.fileName());
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot read \"%1\": %2").arg(in.fileName(), in.errorString()));
    }
    // Copies in pieces of 1 MiB, so that a large document need not be held in memory whole.
    // Committing Out is left to the caller.
    while (!in.atEnd()) {
        Out.Write(in.read(1 << 20));
    }
}

}   // namespace Bxr

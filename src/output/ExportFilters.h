#pragma once
// Export filters: a filter receives the drawing records of the chosen pages one by one and
// writes a file. Built in: plain text, EMF, WMF; then PDF, PNG and SVG. Filters live in a
// process-wide registry (lstBxrExports) that the export dialog lists; ExportTo drives one.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <deque>
#include <memory>

class QPainter;
class QRectF;

namespace Bxr {

class TBxPrintBaseComponent;
class TPageInfo;
class TMetafile;
class TMetafileCanvas;
class TMetafileHandleTable;
class TMetafileRecord;
class TSpillFile;
struct TCellComment;
struct TPdfFinishOptions;

/// A file that cannot be created or written.
class BXR_EXPORT EInOutError : public Exception {
public:
    using Exception::Exception;
};

/// The base of every filter. Filters are created from their class (QMetaObject::newInstance),
/// so each one has a Q_INVOKABLE constructor taking the parent.
class BXR_EXPORT TBxrExport : public TPersistent {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxrExport(QObject* parent = nullptr);

    /// Place of the current page within the output, and the output frame; screen pixels.
    int OffsetX = 0;
    int OffsetY = 0;
    int Width = 0;
    int Height = 0;
    /// The document being exported; set by ExportTo before StartExport (filters that need the
    /// paper size or the document properties read them here). May be null.
    TBxPrintBaseComponent* Component = nullptr;
    /// Set by ExportTo: each SaveToFile gets one page and bar, already named for it.
    bool SeparateFiles = false;
    /// Worker threads of the filters that paint pages: 0 follows the machine, 1 keeps one.
    /// The output does not depend on it.
    int Jobs = 0;

    virtual void StartExport();
    virtual void EndExport();
    /// Before the records of one page (0-based page and bar).
    virtual void NewPage(int Page, int Bar);
    virtual void ExportEMF();
    /// False when the filter reads the pages from Component itself: ExportTo then calls NewPage
    /// and SaveToFile but feeds no records.
    virtual bool WantsRecords() const { return true; }
    /// One record of the page's metafile, as the enumeration delivers it.
    virtual void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int Objects);
    /// Writes what was collected; the base version resets the four fields to 0.
    virtual void SaveToFile(const QString& FileName);
};

/// Rebuilds text lines from the text records on a grid of CharWidth x LineHeight pixels.
class BXR_EXPORT TBxrExportToText : public TBxrExport {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxrExportToText(QObject* parent = nullptr);
    ~TBxrExportToText() override;

    double CharWidth = 6.5;
    double LineHeight = 16.0;
    /// The lines still open, from line FirstLine of the document on; created by StartExport,
    /// freed by EndExport. Lines above the page before the current one are complete: they go
    /// out to a buffer that spills to a temporary file, so that a long document does not stay in
    /// memory. A text drawn more than a page above its own page lands on the first open line.
    std::unique_ptr<QStringList> Lines;
    int FirstLine = 0;

    void StartExport() override;
    void EndExport() override;
    void NewPage(int Page, int Bar) override;
    void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int Objects) override;
    /// UTF-8 lines ending in CR LF; trailing empty lines dropped. Raises EInOutError.
    void SaveToFile(const QString& FileName) override;

private:
    // A text of the current page, placed when the page is complete.
    struct TPendingText {
        double Y;   // its top on the page, in pixels with the page offset
        int Row;
        int Col;
        QString Text;
        // A text of a table printout: the row it belongs to (its part and number), and which
        // line of its cell it is. The row's texts are placed together, below the rows before.
        qint64 Unit = -1;
        int Line = 0;
    };
    void FlushPage();
    void PlaceText(int Row, int Col, const QString& S);
    // Moves the first Count open lines out to the complete ones.
    void CloseLines(int Count);
    void ResetText();
    QList<TPendingText> m_pending;
    // The note of the table cell being drawn (platform/graphics/CellComment.h), and how many
    // of its lines came.
    std::unique_ptr<TCellComment> m_cell;
    int m_cellLines = 0;
    // Inside a page decoration (the watermark), whose texts are not the page's.
    bool m_decoration = false;
    // The first line free for the rows of a table printout, on the current page and bar.
    int m_pageFloor = 0;
    QHash<int, int> m_barFloors;
    int m_bar = 0;
    // The complete lines, encoded: the start in m_spill, the rest in m_closed.
    std::unique_ptr<TSpillFile> m_spill;
    QByteArray m_closed;
    qint64 m_keptBytes = 0;   // up to the end of the last line that is not blank
};

/// Copies the records into one metafile of Width x Height, each page placed at its offset
/// (bars side by side, pages one under another).
class BXR_EXPORT TBxrExportToEMF : public TBxrExport {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxrExportToEMF(QObject* parent = nullptr);
    ~TBxrExportToEMF() override;

    void StartExport() override;
    void EndExport() override;
    void NewPage(int Page, int Bar) override;
    void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int Objects) override;
    /// Raises EInOutError.
    void SaveToFile(const QString& FileName) override;

    TMetafile* Metafile() const { return m_metafile.get(); }

private:
    std::unique_ptr<TMetafile> m_metafile;
    std::unique_ptr<TMetafileCanvas> m_canvas;
};

/// As the EMF filter, written in the 16-bit format with a placeable header.
class BXR_EXPORT TBxrExportToWMF : public TBxrExportToEMF {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxrExportToWMF(QObject* parent = nullptr);
    void NewPage(int Page, int Bar) override;
};

/// The base of the filters that paint whole pages (PDF, PNG, SVG). With a Component the pages
/// are painted from its store in SaveToFile, several at once; without one, each page's records
/// are collected into a metafile of its own first.
class BXR_EXPORT TBxrExportPages : public TBxrExport {
    Q_OBJECT
public:
    explicit TBxrExportPages(QObject* parent = nullptr);
    ~TBxrExportPages() override;

    struct TCollectedPage {
        int Page = 0;
        int Bar = 0;
        QSize Size;   // paper size, screen pixels
        std::unique_ptr<TMetafile> Metafile;   // the collected records, or
        const TPageInfo* Source = nullptr;   // the stored page
    };

    bool WantsRecords() const override { return !Component; }
    /// Paints a page so that its frame fills Target; may run in a worker thread.
    static void PlayPage(const TCollectedPage& Page, QPainter& Painter, const QRectF& Target);

    void StartExport() override;
    void EndExport() override;
    void NewPage(int Page, int Bar) override;
    void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int Objects) override;
    void SaveToFile(const QString& FileName) override;

protected:
    // Writes the collected pages (at least zero) for one SaveToFile call.
    virtual void WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages) = 0;

private:
    void FinishPage();
    QList<TCollectedPage*> m_pages;
    std::deque<TCollectedPage> m_collected;   // what m_pages points to: no allocation a page
    std::unique_ptr<TMetafileCanvas> m_canvas;
};

/// All chosen pages in one PDF, each at its paper size; document properties as metadata.
/// The finishing options (archival form, attachments, encryption, signature) are published
/// properties, so that ExportTo's Properties, the export dialog and the command line set them alike.
class BXR_EXPORT TBxrExportToPDF : public TBxrExportPages {
    Q_OBJECT
    // "", "1b", "2b" or "3b"
    Q_PROPERTY(QString PdfA READ PdfA WRITE SetPdfA)
    // "FILE" or "FILE:Relationship" (Data, Source, Alternative, Supplement, Unspecified)
    Q_PROPERTY(QStringList Attachments READ Attachments WRITE SetAttachments)
    Q_PROPERTY(QString UserPassword READ UserPassword WRITE SetUserPassword)
    Q_PROPERTY(QString OwnerPassword READ OwnerPassword WRITE SetOwnerPassword)
    // Comma-separated: print, copy, modify, annotate; "" allows all four, "none" none
    Q_PROPERTY(QString Permissions READ Permissions WRITE SetPermissions)
    // A PKCS#12 key file signs the document
    Q_PROPERTY(QString SignKeyFile READ SignKeyFile WRITE SetSignKeyFile)
    Q_PROPERTY(QString SignPassword READ SignPassword WRITE SetSignPassword)
    Q_PROPERTY(QString SignerName READ SignerName WRITE SetSignerName)
    Q_PROPERTY(QString SignReason READ SignReason WRITE SetSignReason)
    Q_PROPERTY(QString SignLocation READ SignLocation WRITE SetSignLocation)
    Q_PROPERTY(QString SignContact READ SignContact WRITE SetSignContact)
    Q_PROPERTY(bool SignVisible READ SignVisible WRITE SetSignVisible)
    // "X,Y,W,H" in millimetres from the last page's top left corner; "" puts it bottom right
    Q_PROPERTY(QString SignBox READ SignBox WRITE SetSignBox)
public:
    Q_INVOKABLE explicit TBxrExportToPDF(QObject* parent = nullptr);

    QString PdfA() const { return m_pdfA; }
    void SetPdfA(const QString& v) { m_pdfA = v; }
    QStringList Attachments() const { return m_attachments; }
    void SetAttachments(const QStringList& v) { m_attachments = v; }
    QString UserPassword() const { return m_userPassword; }
    void SetUserPassword(const QString& v) { m_userPassword = v; }
    QString OwnerPassword() const { return m_ownerPassword; }
    void SetOwnerPassword(const QString& v) { m_ownerPassword = v; }
    QString Permissions() const { return m_permissions; }
    void SetPermissions(const QString& v) { m_permissions = v; }
    QString SignKeyFile() const { return m_signKeyFile; }
    void SetSignKeyFile(const QString& v) { m_signKeyFile = v; }
    QString SignPassword() const { return m_signPassword; }
    void SetSignPassword(const QString& v) { m_signPassword = v; }
    QString SignerName() const { return m_signerName; }
    void SetSignerName(const QString& v) { m_signerName = v; }
    QString SignReason() const { return m_signReason; }
    void SetSignReason(const QString& v) { m_signReason = v; }
    QString SignLocation() const { return m_signLocation; }
    void SetSignLocation(const QString& v) { m_signLocation = v; }
    QString SignContact() const { return m_signContact; }
    void SetSignContact(const QString& v) { m_signContact = v; }
    bool SignVisible() const { return m_signVisible; }
    void SetSignVisible(bool v) { m_signVisible = v; }
    QString SignBox() const { return m_signBox; }
    void SetSignBox(const QString& v) { m_signBox = v; }

    /// The properties as finishing options; raises EInOutError for unknown permissions.
    TPdfFinishOptions FinishOptions() const;

protected:
    void WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages) override;

private:
    QString m_pdfA;
    QStringList m_attachments;
    QString m_userPassword;
    QString m_ownerPassword;
    QString m_permissions;
    QString m_signKeyFile;
    QString m_signPassword;
    QString m_signerName;
    QString m_signReason;
    QString m_signLocation;
    QString m_signContact;
    bool m_signVisible = false;
    QString m_signBox;
};

/// One PNG per page at Resolution dots per inch. Without SeparateFiles the pages of one
/// SaveToFile are named as ExportPageFileName names them (r.png -> r0_0.png, r1_0.png ...).
class BXR_EXPORT TBxrExportToPNG : public TBxrExportPages {
    Q_OBJECT
    Q_PROPERTY(int Resolution READ Resolution WRITE SetResolution)
public:
    Q_INVOKABLE explicit TBxrExportToPNG(QObject* parent = nullptr);
    int Resolution() const { return m_resolution; }
    void SetResolution(int v);   // raises std::invalid_argument below 1 or above 2400

protected:
    void WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages) override;

private:
    int m_resolution = 150;
};

/// One SVG per page, named as the PNG filter names them.
class BXR_EXPORT TBxrExportToSVG : public TBxrExportPages {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxrExportToSVG(QObject* parent = nullptr);

protected:
    void WritePages(const QString& FileName, const QList<TCollectedPage*>& Pages) override;
};

/// One registration of a filter class.
struct BXR_EXPORT TBxrRegisterExport {
    QString Ext;   // without the dot, e.g. "TXT"
    int CaptionResId = 0;   // text id of the name; Caption when < 1
    QString Caption;
    int FilterResId = 0;   // text id of the file-dialog filter entry; Filter when < 1
    QString Filter;
    int Module = 0;   // the registering module (0: this library)

    QString CaptionText(int LanguageShift) const;
    QString FilterText(int LanguageShift) const;
};

// (class name, registration), in registration order.
using TBxrExportEntry = QPair<QString, std::shared_ptr<TBxrRegisterExport>>;
BXR_EXPORT const QList<TBxrExportEntry>& lstBxrExports();

/// Replaces any registration of the class, registers it with the class registry and appends it.
/// A class without a name is ignored.
BXR_EXPORT void RegisterBxrExport(const QMetaObject* FilterClass, const QString& Ext, int CaptionResId,
                                  const QString& Caption, int FilterResId, const QString& Filter, int Module = 0);
BXR_EXPORT void UnRegisterBxrExport(const QMetaObject* FilterClass);

/// The registered class of that name (case-insensitive), or null unless it derives from TBxrExport.
BXR_EXPORT const QMetaObject* FindExportClass(const QString& className);
/// The extensions of the registered filters in lower case, in registration order.
BXR_EXPORT QStringList ExportFormatNames();
/// The first registered filter whose Ext matches (case-insensitive, dot optional), or null.
BXR_EXPORT const QMetaObject* ExportClassForExtension(const QString& ext);
/// A new filter of the class; raises std::invalid_argument unless it is a filter class.
BXR_EXPORT std::unique_ptr<TBxrExport> CreateExport(const QMetaObject* FilterClass);

/// The file name of one page in a one-file-per-page export: "REPORT.TXT", 1, 0 -> "REPORT1_0.TXT".
/// The indices go before the first "." of the name itself, never into a folder name.
BXR_EXPORT QString ExportPageFileName(const QString& FileName, int Page, int Bar);

/// Exports the listed 1-based pages of a prepared component with a new filter of that class
/// (&TBxrExportToPDF::staticMetaObject): into one file, or one file per page and bar with
/// SeparateFiles; Jobs as the filter's. Each item of Pages is a page number ("7") or a page
/// range as `bxr render --pages` takes it ("1-3", "1,3,5-12"); pages the document does not
/// have are left out. Properties names the filter's published properties to set before it
/// starts (a PNG "Resolution", say). Raises EInOutError when a file cannot be written,
/// std::invalid_argument for a class that is not a filter, EBxPrintError for a component
/// without pages or a property the filter does not have or refuses, EConvertError for a range
/// of more than MaxValidPages pages.
BXR_EXPORT void ExportTo(TBxPrintBaseComponent* Component, const QString& FileName, bool SeparateFiles,
                         const QStringList& Pages, const QMetaObject* FilterClass, int Jobs = 0,
                         const QVariantMap& Properties = {});
/// The same with the pages as numbers; those the document does not have are left out.
BXR_EXPORT void ExportPagesTo(TBxPrintBaseComponent* Component, const QString& FileName, bool SeparateFiles,
                              const QList<int>& Pages, const QMetaObject* FilterClass, int Jobs = 0,
                              const QVariantMap& Properties = {});

}   // namespace Bxr

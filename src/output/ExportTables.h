#pragma once
// The export filters that rebuild what the pages show as tables and web pages: XLSX and CSV
// write the cells of the grid inferred from the pages' texts (ExportGrid.h), HTML writes each
// page with its texts as real text over its shapes and images.

#include "output/ExportFilters.h"
#include "output/ExportGrid.h"
#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace Bxr {

// Collects the texts of the exported pages, with the element values the report recorded
// beside them (platform/graphics/CellComment.h), page by page into a scratch file; SaveToFile
// hands their grid to WriteCells, which reads it a page at a time. The cells of a table
// printout keep the table's own rows and columns (ExportGrid.h).
class BXR_EXPORT TBxrExportCells : public TBxrExport {
    Q_OBJECT
public:
    explicit TBxrExportCells(QObject* parent = nullptr);
    ~TBxrExportCells() override;

    void StartExport() override;
    void EndExport() override;
    void NewPage(int Page, int Bar) override;
    void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int Objects) override;
    void SaveToFile(const QString& FileName) override;

    // The texts collected so far (read back from the scratch file).
    TGridTexts Texts() const { return m_spool.ReadAll(); }

protected:
    // Writes the grid of the texts collected for one SaveToFile call (maybe none); raises
    // EInOutError.
    virtual void WriteCells(const QString& FileName, const TExportGrid& Grid) = 0;
    // The charts of the pages exported so far.
    const QList<TGridChart>& Charts() const;

private:
    std::unique_ptr<TGridCollector> m_collector;
    TGridSpool m_spool;
};

// An Excel workbook: one sheet for the whole document, or one per page with SheetPerPage.
// Values the report recorded as numbers or dates are typed cells with the number format of
// their format codes; fonts, bold, italic, alignment and fill colours are kept. A chart of the
// report becomes a spreadsheet chart of the same kind where it printed (the rows below it moved
// down to make room), over its values on a sheet "Chart data".
class BXR_EXPORT TBxrExportToXLSX : public TBxrExportCells {
    Q_OBJECT
    Q_PROPERTY(bool SheetPerPage MEMBER m_sheetPerPage)
public:
    Q_INVOKABLE explicit TBxrExportToXLSX(QObject* parent = nullptr);
    bool SheetPerPage() const { return m_sheetPerPage; }

protected:
    void WriteCells(const QString& FileName, const TExportGrid& Grid) override;

private:
    bool m_sheetPerPage = false;
};

// Comma-separated values: one line per grid row, the cells' texts as shown, or with Raw the
// values as recorded (numbers with a "." and no grouping, dates as ISO 8601). Separator is one
// character ("\t" for a tab); Encoding any name Qt's converters know (UTF-8 by default, with no
// byte order mark; "UTF-8-BOM", "UTF-16" and "UTF-32" start with one).
class BXR_EXPORT TBxrExportToCSV : public TBxrExportCells {
    Q_OBJECT
    Q_PROPERTY(bool Raw MEMBER m_raw)
    Q_PROPERTY(QString Separator READ Separator WRITE SetSeparator)
    Q_PROPERTY(QString Encoding READ Encoding WRITE SetEncoding)
public:
    Q_INVOKABLE explicit TBxrExportToCSV(QObject* parent = nullptr);
    bool Raw() const { return m_raw; }
    QString Separator() const { return QString(m_separator); }
    // One character, or "\t" / "tab"; raises std::invalid_argument otherwise.
    void SetSeparator(const QString& v);
    QString Encoding() const { return m_encoding; }
    // Raises std::invalid_argument for an encoding that cannot be written.
    void SetEncoding(const QString& v);

    // The lines of the file, without line ends (for tests and tools).
    QStringList Lines(const TGridTexts& Texts) const;

protected:
    void WriteCells(const QString& FileName, const TExportGrid& Grid) override;

private:
    void ForEachLine(const TExportGrid& Grid, const std::function<void(const QString&)>& Each) const;
    bool m_raw = false;
    QChar m_separator = QLatin1Char(',');
    QString m_encoding = QStringLiteral("UTF-8");
};

// One self-contained HTML file (or one per page with separate files): pages one below another
// at their paper size, texts as positioned, selectable text in the page's fonts, shapes and
// images as inline SVG under them; prints one page to a sheet. The pages of a table printout
// become one HTML table instead: its header lines, the column titles, a row per record and
// total, its footer lines, in the cells' fonts; the bars' columns side by side.
class BXR_EXPORT TBxrExportToHTML : public TBxrExport {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBxrExportToHTML(QObject* parent = nullptr);
    ~TBxrExportToHTML() override;

    void StartExport() override;
    void EndExport() override;
    void NewPage(int Page, int Bar) override;
    void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int Objects) override;
    void SaveToFile(const QString& FileName) override;

private:
    struct PageState;
    void FinishPage();
    QByteArray TableMarkup(quint32 Table, const TExportGrid& Grid) const;
    std::unique_ptr<PageState> m_page;
    // The texts of the table printouts' pages, and where in the pages each table goes.
    std::unique_ptr<TGridCollector> m_cells;
    TGridSpool m_tables;
    QList<QPair<qint64, quint32>> m_tableAt;
    // The finished pages' markup waits in a scratch file until the file is written.
    std::unique_ptr<TSpillFile> m_pages;
    int m_pageCount = 0;
    QSize m_paper;   // of the first page in the file
    // The bookmarks met so far, for the contents list at the top: outline level, title, anchor.
    struct TOutlineEntry {
        int Level;
        QString Title;
        QString Anchor;
    };
    QList<TOutlineEntry> m_outline;
    // The contents list of the bookmarks (nothing when there are none).
    QByteArray ContentsMarkup() const;
    QHash<QString, int> m_anchorUses;
};

}   // namespace Bxr

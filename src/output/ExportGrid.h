#pragma once
// The table behind a document's pages, for the exports that write cells (XLSX, CSV, and HTML
// for the table printouts). Columns
// stand at the edges the texts are aligned to (the left edge of left-aligned texts, the right
// edge of right-aligned ones, the middle of centred ones): the edges of all pages of one bar
// are gathered and those closer than a few pixels taken as one, so every page of a bar shares
// its columns and a heading stands over its values; the bars of a page lie side by side. Rows
// start at the tops of the texts of one page, again with close tops taken as one.
//
// The table printouts say where their cells belong (CellComment.h), and keep their own rows and
// columns: below a page's other texts come the rows of its table that it shows first (header
// lines printed once, column titles, records and totals, footer lines), each row once however
// many pages and bars repeat it, the bars' cells side by side; their page header and footer
// lines are left out.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/CellComment.h"
#include "platform/graphics/ChartComment.h"
#include "platform/graphics/Rect.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace Bxr {

class TSpillFile;

// How a text looks; shared by the texts that look alike.
struct BXR_EXPORT TGridStyle {
    QString Face;
    double SizePt = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    quint32 Color = 0;   // RGB
    TCellComment::TAlign Align = TCellComment::caLeft;
    quint32 Fill = 0xFFFFFFFF;   // RGB, or none
    bool operator==(const TGridStyle& o) const;
};
BXR_EXPORT size_t qHash(const TGridStyle& s, size_t seed = 0);

// One text of a page: an element's value (all its lines), a cell of a table printout, or a
// text record of its own.
struct BXR_EXPORT TGridText {
    int Page = 0;
    int Bar = 0;
    TRect Box;   // the element's rectangle, or the text's own bounds
    QString Text;   // as shown; a table cell's whole text
    int Style = 0;   // index into the styles
    TCellComment::TKind Kind = TCellComment::ckText;
    double Raw = 0;
    int Format = -1;   // index into the format codes, -1 for none
    int Picture = -1;   // index into the pictures, -1 for none
    // Where a cell of a table printout belongs (TCellComment); cpElement for everything else.
    TCellComment::TPart Part = TCellComment::cpElement;
    quint32 Table = 0;
    int Column = -1;
    int Row = 0;
    // The URL the element links to (platform/graphics/LinkComment.h); empty for none.
    QString Link;
};

// The texts of a document, in drawing order, with their styles, format codes and pictures.
struct BXR_EXPORT TGridTexts {
    QList<TGridText> Texts;
    QList<TGridStyle> Styles;
    QStringList Formats;
    QStringList Pictures;
    int StyleIndex(const TGridStyle& style);
    int FormatIndex(const QString& codes);
    int PictureIndex(const QString& picture);
    void Clear();

private:
    QHash<TGridStyle, int> m_styles;
    QHash<QString, int> m_formats;
    QHash<QString, int> m_pictures;
};

class TMetafileRecord;
class TMetafileHandleTable;

// A chart of a page as the report marked it (ChartComment.h): its values, for the exports that
// write charts of their own.
struct BXR_EXPORT TGridChart {
    int Page = 0;
    int Bar = 0;
    TChartComment Chart;
};

// Turns the records of a page into its texts, as the exports replay them: each text with its
// font and colour, and with the value note recorded before it (CellComment.h). The lines of one
// element's value make one text; a table cell is its note's whole text. A chart's drawn texts
// (its labels and legend) make none: its values go to Charts instead.
class BXR_EXPORT TGridCollector {
public:
    TGridCollector();
    ~TGridCollector();
    void NewPage(int Page, int Bar);
    // Adds the record's text, if it has one, to Into.
    void Record(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, TGridTexts& Into);
    // The charts met so far, in drawing order.
    QList<TGridChart> Charts;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Where the columns of a document stand, gathered text by text: for each bar and alignment the
// anchors of its texts (see TExportGrid), each with the widest text at it; and the widest cell
// of each column of the table printouts.
struct BXR_EXPORT TGridAnchors {
    QList<std::array<QMap<int, int>, 3>> Bars;
    QList<int> TableWidths;
    void Add(const TGridText& t, TCellComment::TAlign align);
};

// A document's texts as they come, page by page, held in a scratch file: in memory stay the
// styles, the format codes, the column anchors and the texts of the page being collected, so
// that a long document costs disk and not memory.
class BXR_EXPORT TGridSpool {
public:
    TGridSpool();
    ~TGridSpool();
    TGridSpool(const TGridSpool&) = delete;
    TGridSpool& operator=(const TGridSpool&) = delete;

    // Styles and formats of the whole document; Texts only those of the current page.
    TGridTexts Current;
    // Sends the current page's texts to the scratch file. Raises EInOutError.
    void EndPage();
    void Clear();

    const TGridAnchors& Anchors() const { return m_anchors; }
    // The pages that have texts, in order.
    QList<int> Pages() const { return m_pages.keys(); }
    // The texts of one page in drawing order, as far as its pages ended. Raises EInOutError.
    QList<TGridText> ReadPage(int Page) const;
    // Every text, page after page, the current page's last (for tests and tools).
    TGridTexts ReadAll() const;

private:
    struct Chunk {
        qint64 Offset, Size;
    };
    std::unique_ptr<TSpillFile> m_file;
    QMap<int, QList<Chunk>> m_pages;   // page -> its chunks of the scratch file, in order
    TGridAnchors m_anchors;
    int m_currentPage = -1;
};

struct BXR_EXPORT TGridCell {
    int Row = 0;   // within its page, from 0
    int Col = 0;   // within the document, bars side by side
    int Text = 0;   // index of the first text in the cell
    QString Shown;   // the cell's text: texts of one cell joined by blanks
    bool Joined = false;   // more than one text: the cell holds text, not a typed value
};

struct BXR_EXPORT TGridPage {
    int Page = 0;
    int Rows = 0;
    QList<TGridCell> Cells;   // by row, then column
    QList<int> RowTops;   // page pixels, one per row
};

// The columns of one bar: the edges of each alignment, the column of each edge.
struct BXR_EXPORT TGridBarColumns {
    QList<int> Edges[3];   // by alignment
    QList<int> Column[3];   // the column of each edge
    QList<int> Positions;   // of the columns, in order
    int ColumnOf(int anchor, int align) const;
};

class BXR_EXPORT TExportGrid {
public:
    // Texts closer than this (pixels) start the same column or row.
    static constexpr int Tolerance = 3;

    // Every page at once, from texts in memory (Pages()).
    explicit TExportGrid(const TGridTexts& texts);
    // The columns of the spooled texts; the pages are read one at a time by ForEachPage.
    explicit TExportGrid(const TGridSpool& spool);

    // Of the grid made from texts in memory.
    const QList<TGridPage>& Pages() const { return m_pages; }
    int Columns() const { return int(m_columnWidths.size()); }
    // Pixels from a column's edge to the next one (the last: its widest text).
    const QList<int>& ColumnWidths() const { return m_columnWidths; }
    const QList<TGridStyle>& Styles() const { return m_looks->Styles; }
    const QStringList& Formats() const { return m_looks->Formats; }
    const QStringList& Pictures() const { return m_looks->Pictures; }

    // Calls Each for every page in page order with its texts (which the cells' Text indexes).
    using TPageVisitor = std::function<void(const TGridPage& Page, const QList<TGridText>& Texts)>;
    void ForEachPage(const TPageVisitor& Each) const;

private:
    struct TableRows;
    void BuildColumns(const TGridAnchors& anchors);
    TGridPage BuildPage(int page, const QList<TGridText>& texts, const QList<int>& indexes, TableRows& tables) const;
    const TGridTexts* m_looks;   // styles and formats
    const TGridTexts* m_texts = nullptr;   // in memory, or
    const TGridSpool* m_spool = nullptr;   // spooled
    QList<TGridBarColumns> m_bars;
    QList<int> m_barOffset;   // the first column of each bar
    QList<TGridPage> m_pages;
    QList<int> m_columnWidths;
};

}   // namespace Bxr

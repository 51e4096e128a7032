#pragma once
// The table behind a document's pages, for the exports that write cells (XLSX, CSV). Columns
// stand at the edges the texts are aligned to (the left edge of left-aligned texts, the right
// edge of right-aligned ones, the middle of centred ones): the edges of all pages of one bar
// are gathered and those closer than a few pixels taken as one, so every page of a bar shares
// its columns and a heading stands over its values; the bars of a page lie side by side. Rows
// start at the tops of the texts of one page, again with close tops taken as one.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/CellComment.h"
#include "platform/graphics/Rect.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace Bxr {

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

// Gathers the texts of the pages as the exports replay their records: each text with its font
// and colour, and with the value note recorded before it (CellComment.h). The lines of one
// element's value make one text; a table cell is its note's whole text.
class BXR_EXPORT TGridCollector {
public:
    TGridCollector();
    ~TGridCollector();
    void NewPage(int Page, int Bar);
    void Record(const TMetafileRecord& Record, const TMetafileHandleTable& Handles);
    TGridTexts& Texts() { return m_texts; }
    const TGridTexts& Texts() const { return m_texts; }
    void Clear();

private:
    struct State;
    std::unique_ptr<State> m_state;
    TGridTexts m_texts;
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

class BXR_EXPORT TExportGrid {
public:
    // Texts closer than this (pixels) start the same column or row.
    static constexpr int Tolerance = 3;

    explicit TExportGrid(const TGridTexts& texts);

    const QList<TGridPage>& Pages() const { return m_pages; }
    int Columns() const { return int(m_columnWidths.size()); }
    // Pixels from a column's edge to the next one (the last: its widest text).
    const QList<int>& ColumnWidths() const { return m_columnWidths; }

private:
    QList<TGridPage> m_pages;
    QList<int> m_columnWidths;
};

}   // namespace Bxr

/*
 * Prints a grid of texts in bars, each a slice of the columns that runs through the rows from the
 * top. PrepareReport sets the bar's state (m_bar, m_barWidth) before a row is drawn; PrintRow
 * reads it and moves CurY down by the row's height. RowHeight measures a row before it is drawn,
 * so that the row can go whole to the next page. PrintHeaderGrid clears m_newPage, the sign that a
 * page still lacks its title rows.
 */
#include "autoprint/PrintCellGrid.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "print/Progress.h"

namespace Bxr {

TBxPrintCellGrid::TBxPrintCellGrid(TComponent* owner) : TBxAutoPrint(owner) {}

void TBxPrintCellGrid::FillColumnInfo()
{
    m_layout = TColumnLayout();
    m_layout.GapHorizontal = m_gapHorizontal;
    for (int i = 0; i < CellColumnCount(); ++i) {
        TColumnInfo c;
        c.Width = CellColumnWidth(i);
        c.WordWrap = WordWrap();
        c.RepeatOnBar = i < FixedColumnCount();
        m_layout.Columns.append(c);
    }
    const int p = PrintableWidth();
    m_layout.Fit(m_layout.AutoFitCoef(m_autoFit, p), m_autoFit, p, TruncateFit());
}

int TBxPrintCellGrid::RowHeight(int Row)
{
    TCanvas* canvas = PageCanvas();
    canvas->SetFont(CellFont());
    TRect wg(0, 0, 10000, 0);
    // One line of text is the least height, so a row of empty cells still takes its place.
    int h = canvas->DrawText(QStringLiteral("Wg"), wg, DT_CALCRECT | DT_NOPREFIX);
    unsigned flags = AlignmentFlags(taLeftJustify) | DT_CALCRECT;
    if (WordWrap()) flags |= DT_WORDBREAK;
    // All columns are measured, not only those of the bar, which makes a row equally high on every
    // bar. With lines of 13 and gaps of 2, a cell wrapped to three lines gives 39 + 4 = 43.
    for (int i = 0; i < m_layout.Count(); ++i) {
        const QString text = CellText(i, Row);
        if (!text.isEmpty()) {
            TRect r(0, 0, m_layout.Columns[i].Width, 0);
            h = qMax(h, canvas->DrawText(text, r, flags));
        }
    }
    return h + 2 * m_gapVertical;
}

void TBxPrintCellGrid::DescribeCell(int, int, TCellComment&) const {}

void TBxPrintCellGrid::PrintRow(int Row, int Height, TCellComment::TPart Part, int TableRow)
{
    TCanvas* canvas = PageCanvas();
    TPen pen;
    pen.SetColor(clBtnShadow);
    canvas->SetPen(&pen);
    TBrush clear;
    clear.SetStyle(bsClear);
    canvas->SetBrush(&clear);
    // This is the table's right edge; the loop below draws the left edge of each column's box.
    if (VerticalLines()) {
        canvas->MoveTo(PageLeft() + m_barWidth, CurY);
        canvas->LineTo(PageLeft() + m_barWidth, CurY + Height);
    }
    canvas->SetFont(CellFont());
    unsigned flags = AlignmentFlags(taLeftJustify);
    if (WordWrap()) flags |= DT_WORDBREAK;
    for (const TBarColumn& b : m_bar) {
        const int left = PageLeft() + b.BoxLeft + m_gapHorizontal;
        const QString text = CellText(b.Index, Row);
        if (!text.isEmpty()) {
            TRect r(left, CurY + m_gapVertical, left + m_layout.Columns[b.Index].Width, CurY + Height - m_gapVertical);
            TCellComment cell;
            cell.Part = Part;
            cell.Row = TableRow;
            cell.Column = b.Index;
            cell.Box = r;
            if (WordWrap() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
                cell.Text = text;   // else its one text record holds it
            }
            // Called once the common fields are filled, so a descendant can still change them
            // before the cell is noted.
            DescribeCell(b.Index, Row, cell);
            NoteCell(cell);
            canvas->DrawText(text, r, flags);
        }
        if (VerticalLines()) {
            canvas->MoveTo(PageLeft() + b.BoxLeft, CurY);
            canvas->LineTo(PageLeft() + b.BoxLeft, CurY + Height);
        }
    }
    // The line under a row lies at the new CurY and serves as the top line of the next row, so
    // PrintHeaderGrid has only the first one to draw itself.
    CurY += Height;
    if (HorizontalLines()) {
        canvas->MoveTo(PageLeft(), CurY);
        canvas->LineTo(PageLeft() + m_barWidth, CurY);
    }
}

int TBxPrintCellGrid::PrintHeaderGrid()
{
    if (TitleRowCount() == 0) {
        m_newPage = false;
        return 0;
    }
    const int top = CurY;
    if (HorizontalLines()) {
        TPen pen;
        pen.SetColor(clBtnShadow);
        PageCanvas()->SetPen(&pen);
        PageCanvas()->MoveTo(PageLeft(), CurY);
        PageCanvas()->LineTo(PageLeft() + m_barWidth, CurY);
    }
    for (int r = FirstTitleRow(); r < FirstTitleRow() + TitleRowCount(); ++r) {
        PrintRow(r, RowHeight(r), TCellComment::cpTitle, r - FirstTitleRow());
    }
    m_newPage = false;
    return CurY - top;
}

void TBxPrintCellGrid::PrepareReport()
{
    TBxAutoPrint::PrepareReport();
    if (!HasCells()) {
        FreePages();   // no cells: an empty document, not the last one
        return;
    }
    BeginDoc();
    NewPage(false);
    FillColumnInfo();
    m_firstColumn = 0;
    bool furtherBar = m_layout.Count() > 0;
    while (furtherBar) {
        const int p = PrintableWidth();
        // The result is at least m_firstColumn, so each bar takes a new column and the loop comes
        // to an end.
        m_lastColumn = m_layout.MaxColumn(m_firstColumn, p);
        furtherBar = m_lastColumn < m_layout.Count() - 1;
        // Each repeated column counts once per bar, so the lines end at the bar's last column.
        m_barWidth = qMin(p, m_layout.TableWidth(m_firstColumn, m_lastColumn));
        m_bar = m_layout.BarColumns(m_firstColumn, m_lastColumn);
        PrintStrings(Header(), HeaderFont(), false, false);
        for (int r = FirstBodyRow(); r < FirstBodyRow() + BodyRowCount() && !ProgressCanceled(); ++r) {
            if (m_newPage) {
                PrintHeaderGrid();
            }
            const int h = RowHeight(r);
            // A row whose bottom would just reach BottomY moves on too. The check is made once, so
            // a row taller than a page is printed on the fresh page instead of breaking again and
            // again.
            if (CurY + h >= BottomY) {
                NewPage(false);
                PrintHeaderGrid();
            }
            PrintRow(r, h, TCellComment::cpBody, r - FirstBodyRow());
        }
        if (m_newPage) {
            PrintHeaderGrid();   // a grid of title rows only still shows them
        }
        PrintOnceOnlyFooter();
        if (furtherBar) {
            m_firstColumn = m_lastColumn + 1;
            NewPage(true);
        }
    }
    EndDoc();
    SetCurPage(0);
    SetCurBar(0);
}

}   // namespace Bxr

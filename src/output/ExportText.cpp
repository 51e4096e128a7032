#include "output/ExportFilters.h"

#include "output/OutputFile.h"
#include "platform/core/SpillFile.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CellComment.h"
#include "platform/graphics/DecorationComment.h"
#include "platform/graphics/Metafile.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace Bxr {

TBxrExportToText::TBxrExportToText(QObject* parent) : TBxrExport(parent) {}
TBxrExportToText::~TBxrExportToText() = default;

namespace {
// Complete lines wait in memory up to this many bytes, then move to the spill file.
constexpr qsizetype kClosedBytesInMemory = 1 << 20;
}   // namespace

void TBxrExportToText::StartExport()
{
    Lines = std::make_unique<QStringList>();
    ResetText();
    LineHeight = 16.0;
    CharWidth = 6.5;
}

void TBxrExportToText::EndExport()
{
    ResetText();
    Lines.reset();
}

void TBxrExportToText::ResetText()
{
    m_pending.clear();
    m_cell.reset();
    m_cellLines = 0;
    m_pageFloor = 0;
    m_barFloors.clear();
    m_bar = 0;
    m_spill.reset();
    m_closed.clear();
    m_keptBytes = 0;
    FirstLine = 0;
    if (Lines) {
        Lines->clear();
    }
}

static bool BlankLine(const QString& Line)
{
    for (QChar c : Line) {
        if (c > QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

// Rounded to the nearest integer, halves to the even neighbour; far values are clamped to the
// output frame (cells cells of it, at least 100,000) so that damaged bounds cannot ask for
// millions of lines, while a long document keeps every line.
static int GridIndex(double v, double cells)
{
    const double limit = std::max(100000.0, cells + 1);
    return int(std::nearbyint(std::clamp(v, -limit, limit)));
}

void TBxrExportToText::NewPage(int Page, int Bar)
{
    FlushPage();
    m_cell.reset();
    m_decoration = false;
    m_bar = Bar;
    if (!Lines || Page == 0 || Bar != 0) {
        return;
    }
    // Marks the end of the previous page in a single-file export.
    if (FirstLine + Lines->size() >= 2 && !Lines->isEmpty()) {
        Lines->last().append(QChar(12));
    }
    // The rows of a table printout go below what the pages before hold.
    m_pageFloor = FirstLine + int(Lines->size());
    m_barFloors.clear();
    // The offset is still the previous page's: what lies above it is complete, unless a later
    // page draws more than a page above itself.
    const int pageTop = GridIndex((OffsetY - 1) / LineHeight, Height / LineHeight);
    CloseLines(std::min(pageTop - FirstLine, int(Lines->size()) - 1));
}

void TBxrExportToText::CloseLines(int Count)
{
    if (Count <= 0) {
        return;
    }
    for (int i = 0; i < Count; ++i) {
        const QString& line = Lines->at(i);
        m_closed += line.toUtf8();
        m_closed += "\r\n";
        if (!BlankLine(line)) {
            m_keptBytes = (m_spill ? m_spill->Size() : 0) + m_closed.size();
        }
    }
    Lines->erase(Lines->begin(), Lines->begin() + Count);
    FirstLine += Count;
    if (m_closed.size() >= kClosedBytesInMemory) {
        if (!m_spill) {
            m_spill = std::make_unique<TSpillFile>();
        }
        if (const int error = m_spill->Write(m_closed.constData(), m_closed.size(), m_spill->Size())) {
            throw EInOutError(
                QStringLiteral("Cannot keep the text in \"%1\": %2").arg(QDir::tempPath(), qt_error_string(error)));
        }
        m_closed.clear();
    }
}

void TBxrExportToText::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int)
{
    if (!Lines) {
        return;
    }
    if (Record.Type() == EMR_GDICOMMENT) {
        if (DecodeDecorationComment(Record, m_decoration)) {
            return;
        }
        TCellComment note;
        if (TCellComment::Decode(Record, note)) {
            m_cell = note.InTable() ? std::make_unique<TCellComment>(std::move(note)) : nullptr;
            m_cellLines = 0;
        }
        return;
    }
    if (!Record.IsText() || m_decoration) {
        return;
    }
    TMetafileText text;
    try {
        text = Record.Text();
    } catch (const std::exception&) {
        return;   // a damaged record is skipped
    }
    const TMetafileFont font = Handles.CurrentFont();
    const bool clipped = (text.Options & ETO_CLIPPED) != 0;
    // Only what the page shows: a line the clip hides (wholly, or more than half of its
    // height) is left out, and so are the characters the clip cuts off at its sides.
    const TRect shown = text.Bounds;   // inclusive; the clipped extent
    if (clipped) {
        // In 64 bits: a damaged record can carry any bounds and font height.
        const qint64 visible = qint64(shown.Bottom) - shown.Top + 1;
        if (shown.Right < shown.Left || visible <= 0 || 2 * visible < std::abs(qint64(font.Height))) {
            return;
        }
    }
    QString s = text.Text;
    bool keptEnd = true;   // the clip left the text's last character
    double x = text.Reference.x();
    if (clipped && font.Escapement == 0 && text.Dx.size() == s.size()) {
        int first = -1, last = -1;
        double at = x, firstX = x;
        for (int i = 0; i < s.size(); ++i) {
            const double mid = at + text.Dx.at(i) / 2.0;
            if (mid >= text.Rect.Left && mid < text.Rect.Right) {
                if (first < 0) {
                    first = i;
                    firstX = at;
                }
                last = i;
            }
            at += text.Dx.at(i);
        }
        if (first < 0) {
            return;
        }
        keptEnd = last == s.size() - 1;
        s = s.mid(first, last - first + 1);
        x = firstX;
    }
    // A cell's line drawn only as far as the paper shows goes on with the rest of its value, as
    // when the whole line was drawn.
    if (keptEnd && m_cell && m_cell->Cut && m_cellLines == 0 && m_cell->Text.size() > text.Text.size() &&
        m_cell->Text.startsWith(text.Text)) {
        s += QStringView(m_cell->Text).mid(text.Text.size());
    }
    // Placed by the reference point (the top left of unrotated text), moved up and left by one
    // pixel; rotated text by its bounds.
    const bool rotated = font.Escapement != 0 && shown.Right >= shown.Left;
    const double top = (rotated ? double(shown.Top) : double(text.Reference.y())) - 1;
    const double left = (rotated ? double(shown.Left) : x) - 1;
    TPendingText pending{OffsetY + top, GridIndex((OffsetY + top) / LineHeight, Height / LineHeight),
                         GridIndex((OffsetX + left) / CharWidth, Width / CharWidth), s};
    constexpr int tol = 3;   // pixels: the text belongs to the cell whose box it starts in
    const TCellComment* cell = m_cell.get();
    if (cell && text.Reference.x() >= cell->Box.Left - tol && text.Reference.x() <= cell->Box.Right + tol &&
        text.Reference.y() >= cell->Box.Top - tol && text.Reference.y() <= cell->Box.Bottom + tol) {
        pending.Unit = (qint64(cell->Part) << 32) | quint32(cell->Row);
        pending.Line = m_cellLines++;
        const bool column = cell->Column >= 0 &&
            (cell->Part == TCellComment::cpTitle || cell->Part == TCellComment::cpBody ||
             cell->Part == TCellComment::cpTotal);
        if (column && font.Escapement == 0) {
            // The cell's characters stay in its column, one blank before the next: aligned in
            // it as on the page, cut where longer.
            const int from = GridIndex((OffsetX + cell->Box.Left - 1) / CharWidth, Width / CharWidth);
            const int to =
                std::max(from + 1, GridIndex((OffsetX + cell->Box.Right - 1) / CharWidth, Width / CharWidth) - 1);
            const int room = to - from;
            QString& t = pending.Text;
            if (t.size() > room) {
                t.truncate(room);
            }
            const int spare = room - int(t.size());
            pending.Col = cell->Align == TCellComment::caRight ? from + spare
                : cell->Align == TCellComment::caCenter        ? from + spare / 2
                                                               : from;
        }
    }
    m_pending.append(std::move(pending));
}

// Lays the texts of one page into the lines, from top to bottom. A text lands on its own row
// unless another line of the page already holds text there that it would overwrite; it then
// goes to the next row that is free for it. Texts of the same line overwrite each other where
// they overlap, the later one winning.
void TBxrExportToText::FlushPage()
{
    if (!Lines || m_pending.isEmpty()) {
        m_pending.clear();
        return;
    }
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const TPendingText& a, const TPendingText& b) { return a.Y < b.Y; });
    struct Span {
        int From, To;   // columns, half-open
        double Y;
    };
    QHash<int, QList<Span>> taken;
    const auto span = [](const TPendingText& t) {
        const int from = std::max(t.Col, 1) - 1;
        return qMakePair(from, from + int(t.Text.size()));
    };
    const auto clashes = [&](int r, const TPendingText& t, bool anyY) {
        const auto [from, to] = span(t);
        for (const Span& sp : taken.value(r)) {
            if ((anyY || sp.Y != t.Y) && sp.From < to && from < sp.To) {
                return true;
            }
        }
        return false;
    };
    // The rows of a table printout, each its texts in order.
    QHash<qint64, QList<int>> units;
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].Unit >= 0) {
            units[m_pending[i].Unit].append(i);
        }
    }
    int& floor = m_barFloors.insert(m_bar, m_barFloors.value(m_bar, m_pageFloor)).value();
    // Texts that start within a quarter line of each other belong to one printed line (a label
    // and the framed value beside it sit a pixel or two apart) and share the row of the first,
    // even where rounding would have put them on either side of a row's boundary.
    const double sameLine = LineHeight / 4;
    double lineY = 0;
    int lineRow = -1;
    for (int i = 0; i < m_pending.size(); ++i) {
        const TPendingText& t = m_pending[i];
        if (t.Unit < 0) {
            if (lineRow < 0 || t.Y - lineY > sameLine) {
                lineY = t.Y;
                lineRow = t.Row;
            }
            int row = std::max(lineRow, FirstLine);
            while (clashes(row, t, false)) {
                ++row;
            }
            const auto [from, to] = span(t);
            taken[row].append({from, to, t.Y});
            PlaceText(row, t.Col, t.Text);
            continue;
        }
        const QList<int> unit = units.take(t.Unit);
        if (unit.isEmpty()) {
            continue;   // placed with its first text
        }
        // The row on its own lines, below the rows before it and clear of other texts; the
        // lines of a cell one under another.
        int base = t.Row;
        for (int k : unit) {
            base = std::min(base, m_pending[k].Row);
        }
        base = std::max({base, floor, FirstLine});
        const auto unitClashes = [&](int at) {
            for (int k : unit) {
                if (clashes(at + m_pending[k].Line, m_pending[k], true)) {
                    return true;
                }
            }
            return false;
        };
        while (unitClashes(base)) {
            ++base;
        }
        for (int k : unit) {
            const TPendingText& u = m_pending[k];
            const auto [from, to] = span(u);
            taken[base + u.Line].append({from, to, u.Y});
            PlaceText(base + u.Line, u.Col, u.Text);
            floor = std::max(floor, base + u.Line + 1);
        }
    }
    m_pending.clear();
}

void TBxrExportToText::PlaceText(int Row, int Col, const QString& S)
{
    Row = std::max(Row, FirstLine) - FirstLine;
    while (Lines->size() < Row + 1) {
        Lines->append(QString());
    }
    QString l = Lines->at(Row);
    if (Col > l.size()) {
        l += QString(Col - l.size(), QLatin1Char(' '));
    }
    const int at = std::max(Col, 1) - 1;   // 1-based position
    l.remove(at, S.size());
    l.insert(at, S);
    (*Lines)[Row] = l;
}

void TBxrExportToText::SaveToFile(const QString& FileName)
{
    FlushPage();
    TBxrExport::SaveToFile(FileName);
    if (Lines) {
        CloseLines(int(Lines->size()));
    }
    // Trailing blank lines are left out.
    TOutputFile file(FileName);
    const qint64 spilled = m_spill ? m_spill->Size() : 0;
    QByteArray chunk;
    for (qint64 at = 0; at < qMin(spilled, m_keptBytes); at += chunk.size()) {
        chunk.resize(qsizetype(qMin<qint64>(kClosedBytesInMemory, qMin(spilled, m_keptBytes) - at)));
        if (const int error = m_spill->Read(chunk.data(), chunk.size(), at)) {
            throw EInOutError(QStringLiteral("Cannot read the text back from \"%1\": %2")
                                  .arg(QDir::tempPath(), qt_error_string(error)));
        }
        file.Write(chunk);
    }
    if (m_keptBytes > spilled) {
        file.Write(m_closed.left(qsizetype(m_keptBytes - spilled)));
    }
    file.Commit();
    ResetText();
}

}   // namespace Bxr

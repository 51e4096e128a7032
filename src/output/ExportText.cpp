#include "output/BxrExprt.h"

#include "output/OutputFile.h"
#include "platform/graphics/Metafile.h"

#include <cmath>

TBxrExportToText::TBxrExportToText(QObject* parent) : TBxrExport(parent) {}
TBxrExportToText::~TBxrExportToText() = default;

void TBxrExportToText::StartExport()
{
    Lines = std::make_unique<QStringList>();
    LineHeight = 16.0;
    CharWidth = 6.5;
}

void TBxrExportToText::EndExport() { Lines.reset(); }

void TBxrExportToText::NewPage(int Page, int Bar)
{
    // Marks the end of the previous page in a single-file export.
    if (Page > 0 && Bar == 0 && Lines && Lines->size() >= 2) {
        Lines->last().append(QChar(12));
    }
}

// Rounded to the nearest integer, halves to the even neighbour; far values are clamped to the
// output frame (cells cells of it, at least 100,000) so that damaged bounds cannot ask for
// millions of lines, while a long document keeps every line.
static int GridIndex(double v, double cells)
{
    const double limit = std::max(100000.0, cells + 1);
    return int(std::nearbyint(std::clamp(v, -limit, limit)));
}

void TBxrExportToText::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable&, int)
{
    if (!Lines || !Record.IsText()) {
        return;
    }
    TMetafileText text;
    try {
        text = Record.Text();
    } catch (const std::exception&) {
        return;   // a damaged record is skipped
    }
    // The bounds grown by one pixel, in floating point: damaged bounds at the ends of the integer
    // range must not wrap round to the far side of the page.
    const double top = double(text.Bounds.Top) - 1;
    const double left = double(text.Bounds.Left) - 1;
    PlaceText(GridIndex((OffsetY + top) / LineHeight, Height / LineHeight),
              GridIndex((OffsetX + left) / CharWidth, Width / CharWidth), text.Text);
}

void TBxrExportToText::PlaceText(int Row, int Col, const QString& S)
{
    Row = std::max(Row, 0);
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

static bool BlankLine(const QString& Line)
{
    for (QChar c : Line) {
        if (c > QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

void TBxrExportToText::SaveToFile(const QString& FileName)
{
    TBxrExport::SaveToFile(FileName);
    QStringList lines = Lines ? *Lines : QStringList();
    while (!lines.isEmpty() && BlankLine(lines.last())) {
        lines.removeLast();
    }
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    WriteExportFile(FileName, out);
    if (Lines) {
        Lines->clear();
    }
}

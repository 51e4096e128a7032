/*
 * Writes the collected grid as separated text, one line for each grid row. ForEachLine takes the
 * cells page by page, chooses the shown or the raw value, quotes where needed and passes complete
 * lines on. Lines gathers them in memory, while WriteCells encodes them into a file. The setters
 * check their input before storing it, so a refused value leaves the earlier setting in place.
 */
#include "output/ExportTables.h"
#include "output/SheetFormats.h"

#include "output/OutputFile.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringEncoder>
#include <cmath>

namespace Bxr {

TBxrExportToCSV::TBxrExportToCSV(QObject* parent) : TBxrExportCells(parent) {}

void TBxrExportToCSV::SetSeparator(const QString& v)
{
    // Accepts a backslash followed by "t", or the word "tab", for a character that is hard to type
    // as a setting.
    if (v == QLatin1String("\\t") || v.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0) {
        m_separator = QLatin1Char('\t');
        return;
    }
    if (v.size() != 1 || v[0] == QLatin1Char('"') || v[0] == QLatin1Char('\r') || v[0] == QLatin1Char('\n')) {
        throw std::invalid_argument(
            QStringLiteral("The CSV separator must be one character other than a quote or a line break, not \"%1\"")
                .arg(v)
                .toStdString());
    }
    m_separator = v[0];
}

namespace {

// UTF-16 and UTF-32 without a byte order named, and "UTF-8-BOM", start with a byte order mark.
QStringEncoder EncoderFor(const QString& name)
{
    const QString n = name.toUpper();
    // Handled apart because it is no encoding name that Qt knows.
    if (n == QLatin1String("UTF-8-BOM")) {
        return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    }
    const bool bom = n == QLatin1String("UTF-16") || n == QLatin1String("UTF-32");
    return QStringEncoder(name.toLatin1().constData(),
                          bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
}

}   // namespace

void TBxrExportToCSV::SetEncoding(const QString& v)
{
    QStringEncoder encoder = EncoderFor(v);
    if (!encoder.isValid()) {
        throw std::invalid_argument(QStringLiteral("Unknown CSV encoding \"%1\"").arg(v).toStdString());
    }
    m_encoding = v;
}

namespace {

// Day numbers count from 30 December 1899.
QString IsoDateTime(double days)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Floor keeps the time of day positive before the epoch: -0.25 is day -1 plus 0.75, so 18:00
    // on the day before it.
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    const QDateTime at = epoch.addDays(qint64(whole)).addMSecs(ms);
    // Whole days give a date alone and day 0 with a fraction gives a time alone, so 0.5 is
    // "12:00:00" and 2.25 is "1900-01-01T06:00:00". Zero itself counts as a date, as this test
    // comes first.
    if (ms == 0) {
        return at.date().toString(Qt::ISODate);
    }
    if (whole == 0) {
        return at.time().toString(Qt::ISODate);
    }
    return at.toString(Qt::ISODate);
}

QString RawText(const TGridText& t)
{
    switch (t.Kind) {
    case TCellComment::ckNumber: return RawNumberText(t.Raw);
    case TCellComment::ckDateTime: return IsoDateTime(t.Raw);
    default: return t.Text;
    }
}

// A text with the separator, a quote or a line break is put in quotes and its own quotes are
// doubled: a"b becomes "a""b".
QString Field(const QString& s, QChar separator)
{
    if (!s.contains(separator) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r'))) {
        return s;
    }
    QString q = s;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}   // namespace

void TBxrExportToCSV::ForEachLine(const TExportGrid& Grid, const std::function<void(const QString&)>& Each) const
{
    const int columns = Grid.Columns();
    Grid.ForEachPage([&](const TGridPage& page, const QList<TGridText>& texts) {
        // One cursor runs through all rows of the page, which needs the cells in row order: a cell
        // of an earlier row would stop it and lose the rest.
        int c = 0;
        for (int row = 0; row < page.Rows; ++row) {
            // As wide as the whole grid, so pages with fewer columns still give lines with the
            // same number of fields.
            QStringList fields(columns);
            for (; c < page.Cells.size() && page.Cells[c].Row == row; ++c) {
                const TGridCell& cell = page.Cells[c];
                // A joined cell has no single raw value, so its shown text is used even in raw
                // mode.
                const QString value = m_raw && !cell.Joined ? RawText(texts[cell.Text]) : cell.Shown;
                fields[cell.Col] = Field(value, m_separator);
            }
            Each(fields.join(m_separator));
        }
    });
}

QStringList TBxrExportToCSV::Lines(const TGridTexts& Texts) const
{
    QStringList lines;
    ForEachLine(TExportGrid(Texts), [&](const QString& line) { lines.append(line); });
    return lines;
}

void TBxrExportToCSV::WriteCells(const QString& FileName, const TExportGrid& Grid)
{
    // One encoder serves the whole file, so a byte order mark is written once, before the first
    // line.
    QStringEncoder encoder = EncoderFor(m_encoding);
    TOutputFile file(FileName);
    ForEachLine(Grid, [&](const QString& line) { file.Write(encoder.encode(line + QLatin1String("\r\n"))); });
    // The encoder remembers an error from any line, so one test after the last is enough. It must
    // come before Commit, so that a file with lost characters is not committed.
    if (encoder.hasError()) {
        throw EInOutError(
            QStringLiteral("Cannot write file \"%1\": some texts have no characters in %2").arg(FileName, m_encoding));
    }
    file.Commit();
}

}   // namespace Bxr

#include "output/ExportTables.h"

#include "output/OutputFile.h"
#include "output/SheetFormats.h"
#include "output/XlsxCharts.h"
#include "platform/core/PendingFiles.h"
#include "print/DocumentProperties.h"
#include "print/PrintComponent.h"
#include "resources/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <xlsxwriter.h>

namespace Bxr {

TBxrExportToXLSX::TBxrExportToXLSX(QObject* parent) : TBxrExportCells(parent) {}

namespace {

constexpr int kMaxRows = 1048576;   // of one worksheet

// libxlsxwriter tells what went wrong on stderr ("[ERROR] workbook_close(): ... System error =
// No space left on device"): while it may, stderr goes to a memory file, and its words join
// the one error line instead of standing on lines of their own.
class LibraryMessages {
public:
    LibraryMessages()
    {
        std::fflush(stderr);
        m_file = ::memfd_create("xlsxwriter-messages", MFD_CLOEXEC);
        m_saved = m_file >= 0 ? ::fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
        if (m_saved >= 0 && ::dup2(m_file, 2) < 0) {
            ::close(std::exchange(m_saved, -1));
        }
    }
    ~LibraryMessages()
    {
        Restore();
        if (m_file >= 0) {
            ::close(m_file);
        }
    }
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;
    // What the library said, on one line without its own prefixes.
    QString Take()
    {
        Restore();
        if (m_file < 0) {
            return QString();
        }
        QByteArray text;
        char chunk[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(m_file, chunk, sizeof chunk, at);
            if (n <= 0 || text.size() > 64 * 1024) {
                break;
            }
            text.append(chunk, int(n));
            at += n;
        }
        QStringList lines;
        for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            line = line.trimmed();
            for (const char* prefix : {"[ERROR]", "[WARNING]", ":"}) {
                if (line.startsWith(QLatin1String(prefix))) {
                    line = line.mid(int(std::strlen(prefix))).trimmed();
                }
            }
            if (!line.isEmpty()) {
                lines << line;
            }
        }
        return lines.join(QStringLiteral("; "));
    }

private:
    void Restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(std::exchange(m_saved, -1));
        }
    }
    int m_file = -1;
    int m_saved = -1;
};

// One workbook being written by libxlsxwriter into a scratch file; Close finishes it.
class Workbook {
public:
    Workbook(const QString& scratch, const QString& target) : m_target(target)
    {
        LibraryMessages messages;
        m_path = QFile::encodeName(scratch);
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;   // rows go to disk as they are written
        m_tmpdir = QFile::encodeName(QFileInfo(scratch).absolutePath());
        options.tmpdir = m_tmpdir.data();
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(m_path.constData(), &options);
        if (!m_book) {
            Fail(WithMessages(QStringLiteral("cannot start the workbook"), messages.Take()));
        }
    }
    ~Workbook()
    {
        if (m_book) {
            LibraryMessages quiet;   // an abandoned workbook has nothing to tell
            workbook_close(m_book);
        }
    }
    lxw_workbook* Book() const { return m_book; }
    void Close()
    {
        LibraryMessages messages;
        const lxw_error rc = workbook_close(std::exchange(m_book, nullptr));
        const QString said = messages.Take();
        if (rc != LXW_NO_ERROR) {
            Fail(WithMessages(QString::fromUtf8(lxw_strerror(rc)), said));
        }
    }
    [[noreturn]] void Fail(const QString& cause) const
    {
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(m_target, cause));
    }
    static QString WithMessages(const QString& cause, const QString& said)
    {
        return said.isEmpty() ? cause : QStringLiteral("%1 (%2)").arg(cause, said);
    }
    void Check(lxw_error rc) const
    {
        if (rc != LXW_NO_ERROR) {
            Fail(QString::fromUtf8(lxw_strerror(rc)));
        }
    }

private:
    QString m_target;
    QByteArray m_path;
    QByteArray m_tmpdir;
    lxw_workbook* m_book = nullptr;
};

// The cell formats: one per style and number format, made when first used.
class Formats {
public:
    Formats(lxw_workbook* book, const QList<TGridStyle>& styles) : m_book(book), m_styles(styles) {}

    lxw_format* For(int style, const QString& numberFormat, bool wrap = false)
    {
        const QString key = QString::number(style) + QLatin1Char(wrap ? 'w' : '|') + numberFormat;
        if (lxw_format* f = m_made.value(key)) {
            return f;
        }
        const TGridStyle& s = m_styles.at(style);
        lxw_format* f = workbook_add_format(m_book);
        if (!s.Face.isEmpty()) {
            format_set_font_name(f, Keep(s.Face.toUtf8()));
        }
        format_set_font_size(f, s.SizePt > 0 ? s.SizePt : 10);
        if (s.Color != 0) {
            format_set_font_color(f, lxw_color_t(s.Color));
        }
        if (s.Bold) {
            format_set_bold(f);
        }
        if (s.Italic) {
            format_set_italic(f);
        }
        if (s.Underline) {
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        }
        format_set_align(f,
                         s.Align == TCellComment::caRight        ? LXW_ALIGN_RIGHT
                             : s.Align == TCellComment::caCenter ? LXW_ALIGN_CENTER
                                                                 : LXW_ALIGN_LEFT);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (wrap) {
            format_set_text_wrap(f);   // the lines of a text show as lines
        }
        if (s.Fill != 0xFFFFFFFF) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(s.Fill));
        }
        if (!numberFormat.isEmpty() && numberFormat != QLatin1String("General")) {
            format_set_num_format(f, Keep(numberFormat.toUtf8()));
        }
        m_made.insert(key, f);
        return f;
    }

private:
    // libxlsxwriter copies most texts, but keeping them costs nothing and is safe.
    const char* Keep(const QByteArray& s)
    {
        m_kept.append(s);
        return m_kept.last().constData();
    }
    lxw_workbook* m_book;
    const QList<TGridStyle>& m_styles;
    QHash<QString, lxw_format*> m_made;
    QList<QByteArray> m_kept;
};

// Sheets are named in the document's language ("Seite 3", "Tabelle1"); the text ids of
// "Page %1" and "Sheet%1".
constexpr int kPageSheetName = 16741;
constexpr int kSheetName = 16803;

QByteArray SheetName(int n, bool perPage, int page, int languageShift)
{
    return GetString(languageShift, perPage ? kPageSheetName : kSheetName).arg(perPage ? page + 1 : n).toUtf8();
}

}   // namespace

void TBxrExportToXLSX::WriteCells(const QString& FileName, const TExportGrid& grid)
{
    // libxlsxwriter writes to a file of its own: a scratch folder beside the target (on the same
    // disk), else the system's.
    // A device or FIFO as the target has no folder to write beside.
    const QFileInfo target(FileName);
    auto scratch = std::make_unique<QTemporaryDir>(target.exists() && !target.isFile()
                                                       ? QDir::tempPath() + QStringLiteral("/bxr-xlsx-XXXXXX")
                                                       : target.absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
    if (!scratch->isValid()) {
        scratch = std::make_unique<QTemporaryDir>();
    }
    if (!scratch->isValid()) {
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": no folder for scratch files").arg(FileName));
    }
    const QString scratchFile = scratch->filePath(QStringLiteral("book.xlsx"));
    struct Pending {
        int Slot;
        ~Pending() { UnregisterPendingFile(Slot); }
    } pending{RegisterPendingFile(scratch->path(), scratchFile)};
    {
        Workbook book(scratchFile, FileName);
        QByteArray title, subject, author, keywords;
        if (Component) {
            title = Component->BxProperty()->Title().toUtf8();
            subject = Component->BxProperty()->Subject().toUtf8();
            author = Component->BxProperty()->Author().toUtf8();
            keywords = Component->BxProperty()->Keywords().toUtf8();
            lxw_doc_properties props = {};
            props.title = title.data();
            props.subject = subject.data();
            props.author = author.data();
            props.keywords = keywords.data();
            book.Check(workbook_set_properties(book.Book(), &props));
        }
        const int shift = Component ? Component->GetLanguageShift() : 0;
        Formats formats(book.Book(), grid.Styles());
        lxw_worksheet* sheet = nullptr;
        int sheets = 0;
        int row = 0;   // next row of the sheet
        const auto newSheet = [&](int page) {
            const QByteArray name = SheetName(++sheets, m_sheetPerPage, page, shift);
            sheet = workbook_add_worksheet(book.Book(), name.constData());
            if (!sheet) {
                book.Fail(QStringLiteral("cannot add a worksheet"));
            }
            for (int c = 0; c < grid.Columns(); ++c) {
                // about seven pixels to a character of the default font
                const double chars = std::clamp(grid.ColumnWidths().at(c) / 7.0, 0.5, 255.0);
                book.Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), chars, nullptr));
            }
            row = 0;
        };
        // The charts: each where it printed, the rows below it on its page moved down to make
        // room for it (its own drawn texts are no cells).
        TXlsxCharts charts(book.Book(), Charts(), GetString(shift, 16801));
        int nextChart = 0;
        const auto placeChart = [&](int index, lxw_row_t at, int xOffset) {
            book.Check(charts.Insert(index, sheet, at, xOffset));
        };
        // Constant-memory mode writes each row out when the next one starts: the cells come in
        // row order, page after page.
        grid.ForEachPage([&](const TGridPage& page, const QList<TGridText>& texts) {
            // Charts of the pages before this one (pages with no texts) go where the rows are.
            QList<int> here;
            for (; nextChart < charts.Count() && charts.At(nextChart).Page <= page.Page; ++nextChart) {
                if (charts.At(nextChart).Page == page.Page) {
                    here.append(nextChart);
                } else if (sheet) {
                    placeChart(nextChart, lxw_row_t(row), 0);
                    row += TXlsxCharts::RowsFor(charts.At(nextChart).Chart);
                }
            }
            // The row each chart of this page stands before. Charts before the same row stand
            // side by side: the rows below move down by the tallest of them.
            QList<QPair<int, int>> anchors;   // (page row, chart)
            int left = INT_MAX;
            for (int k : here) {
                const TRect& box = charts.At(k).Chart.Box;
                const int at = int(std::lower_bound(page.RowTops.begin(), page.RowTops.end(), box.Top) - page.RowTops.begin());
                anchors.append({at, k});
                left = std::min(left, box.Left);
            }
            for (const TGridText& t : texts) left = std::min(left, t.Box.Left);
            std::stable_sort(anchors.begin(), anchors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            QMap<int, int> extra;   // page row -> the rows added before it
            for (const auto& [at, k] : anchors) extra[at] = std::max(extra.value(at), TXlsxCharts::RowsFor(charts.At(k).Chart));
            int added = 0;
            for (int rows : extra) added += rows;
            if (!sheet || m_sheetPerPage || row + page.Rows + added > kMaxRows) {
                newSheet(page.Page);
            }
            // The rows a page row moves down by: those of the charts standing before it.
            const auto shift = [&](int pageRow, bool before) {
                int by = 0;
                for (auto it = extra.cbegin(); it != extra.cend() && (before ? it.key() < pageRow : it.key() <= pageRow); ++it)
                    by += it.value();
                return by;
            };
            int placed = 0;   // charts put so far, in row order
            const auto placeUpTo = [&](int pageRow) {
                for (; placed < anchors.size() && anchors[placed].first <= pageRow; ++placed) {
                    const auto& [at, k] = anchors[placed];
                    placeChart(k, lxw_row_t(row + at + shift(at, true)), charts.At(k).Chart.Box.Left - left);
                }
            };
            for (const TGridCell& cell : page.Cells) {
                placeUpTo(cell.Row);
                const TGridText& t = texts.at(cell.Text);
                const lxw_row_t r = lxw_row_t(row + cell.Row + shift(cell.Row, false));
                const lxw_col_t c = lxw_col_t(cell.Col);
                if (!t.Link.isEmpty() && !cell.Joined) {
                    // A linked element: the URL with the text it shows.
                    const QByteArray url = t.Link.toUtf8();
                    const QByteArray text = cell.Shown.toUtf8();
                    book.Check(worksheet_write_url_opt(sheet, r, c, url.constData(),
                                                       formats.For(t.Style, QString(), false), text.constData(),
                                                       nullptr));
                } else if (!cell.Joined && t.Kind != TCellComment::ckText && std::isfinite(t.Raw)) {
                    const QString codes = t.Format >= 0 ? grid.Formats().at(t.Format) : QString();
                    const QString numberFormat = t.Format < 0 && t.Picture >= 0
                        ? SheetPictureFormat(grid.Pictures().at(t.Picture), t.Kind)
                        : SheetNumberFormat(codes, t.Kind, t.Raw);
                    book.Check(worksheet_write_number(sheet, r, c, t.Raw, formats.For(t.Style, numberFormat)));
                } else {
                    const QByteArray text = cell.Shown.toUtf8();
                    const bool lines = cell.Shown.contains(QLatin1Char('\n'));
                    book.Check(
                        worksheet_write_string(sheet, r, c, text.constData(), formats.For(t.Style, QString(), lines)));
                }
            }
            placeUpTo(INT_MAX);
            row += page.Rows + added;
        });
        if (!sheet) {
            newSheet(0);   // a workbook needs one sheet, even for no pages
        }
        // Charts of pages after the last one with texts.
        for (; nextChart < charts.Count(); ++nextChart) {
            placeChart(nextChart, lxw_row_t(row), 0);
            row += TXlsxCharts::RowsFor(charts.At(nextChart).Chart);
        }
        book.Check(charts.WriteData());
        book.Close();
    }
    QFile built(scratchFile);
    if (!built.open(QIODevice::ReadOnly)) {
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, built.errorString()));
    }
    TOutputFile out(FileName);
    while (!built.atEnd()) {
        out.Write(built.read(1 << 20));
    }
    out.Commit();
}

}   // namespace Bxr

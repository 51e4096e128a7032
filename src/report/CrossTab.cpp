/*
 * Draws a pivot table as one report element. Records are folded into m_cube under a row key and a
 * column key, FinishCube closes the cube, FillGrid turns it into a matrix of text cells, and
 * Layout measures that matrix and cuts its columns into slices, one per bar. The records come
 * either from a walk over a data set in BuildCube or one by one through UpdateCurValue. Draw works
 * on the stored grid and lays it out again only after it has become invalid. Rows that do not fit
 * on a page are carried over through m_nextRow and m_pieceEnd, which Draw sets and NextPiece
 * advances.
 */
#include "report/CrossTab.h"

#include "expr/ExprParser.h"
#include "expr/FormatCodes.h"
#include "platform/core/SetIfChanged.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CellComment.h"
#include "platform/graphics/Metafile.h"
#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportTexts.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Bxr {

namespace {

// Counts twice in the row height: a text 14 high gives rows of 14 + 2 * 3 = 20.
constexpr int kPad = 3;   // between a cell's text and its lines, above and below
constexpr int kPadX = 6;   // ... and beside
constexpr int kMaxColumnWidth = 320;   // a longer text is cut at its cell's end
// Also the width of a column in which no text was measured, so an empty column still shows as a
// box.
constexpr int kMinColumnWidth = 24;
// The most cells a cross-tab lays out: a thousand rows by a thousand columns. More comes from
// grouping by a value that is nearly unique per record, and would take gigabytes.
constexpr qint64 kMaxCells = 1000000;

// The data set's place and controls come back when the walk ends, as the report's own walk does.
struct TWalk {
    // Not owned; the data set has to outlive the walk.
    TDataSet* ds;
    TBookmark mark;
    explicit TWalk(TDataSet* d) : ds(d)
    {
        // Controls are disabled before the first move, so nothing bound to the data set follows
        // the walk record by record.
        ds->DisableControls();
        mark = ds->GetBookmark();
    }
    // Runs on an exception too, so a record that stops the fold still leaves the data set where it
    // was. The place is restored before the controls are enabled, so they wake up on the original
    // record.
    ~TWalk()
    {
        if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
        ds->FreeBookmark(mark);
        ds->EnableControls();
    }
};

// A null or empty key gives a blank header without going through the format. Other values are
// first turned into their plain value text, because the format works on text.
QString keyText(const Variant& v, const QString& format)
{
    if (v.isNullOrEmpty()) return QString();
    return GetTextByFormat(GetValueStr(v, QString()), format);
}

}   // namespace

// ---- fields and values ----------------------------------------------------------------------

TBxrCrossTabField::TBxrCrossTabField(TCollection* collection) : TCollectionItem(collection) {}

// Copies the settings of another field item and leaves any other source to the base class. A
// property added to the class has to be added here as well, or copies made through Assign lose it.
void TBxrCrossTabField::Assign(const TPersistent* source)
{
    if (const auto* f = qobject_cast<const TBxrCrossTabField*>(source)) {
        m_expression = f->m_expression;
        m_caption = f->m_caption;
        m_format = f->m_format;
        return;
    }
    TCollectionItem::Assign(source);
}

TBxrCrossTabValue::TBxrCrossTabValue(TCollection* collection) : TCollectionItem(collection) {}

// The same rule as for the fields: each setting is copied by hand, so a new one needs its line
// here.
void TBxrCrossTabValue::Assign(const TPersistent* source)
{
    if (const auto* v = qobject_cast<const TBxrCrossTabValue*>(source)) {
        m_expression = v->m_expression;
        m_aggregate = v->m_aggregate;
        m_caption = v->m_caption;
        m_format = v->m_format;
        return;
    }
    TCollectionItem::Assign(source);
}

TBxrCrossTabFields::TBxrCrossTabFields(QObject* owner)
    : TCollection(TCollection::ItemClass<TBxrCrossTabField>(), owner)
{
}

// The format has no parameter here; the caller sets it on the returned item, which is already in
// the list.
TBxrCrossTabField* TBxrCrossTabFields::Add(const QString& Expression, const QString& Caption)
{
    TBxrCrossTabField* f = Add();
    f->SetExpression(Expression);
    f->SetCaption(Caption);
    return f;
}

TBxrCrossTabValues::TBxrCrossTabValues(QObject* owner)
    : TCollection(TCollection::ItemClass<TBxrCrossTabValue>(), owner)
{
}

TBxrCrossTabValue* TBxrCrossTabValues::Add(const QString& Expression, TCalcType Aggregate, const QString& Format,
                                           const QString& Caption)
{
    TBxrCrossTabValue* v = Add();
    v->SetExpression(Expression);
    v->SetAggregate(Aggregate);
    v->SetFormat(Format);
    v->SetCaption(Caption);
    return v;
}

// ---- the element ----------------------------------------------------------------------------

TBxrCrossTab::TBxrCrossTab(TComponent* owner)
    : TBxrControl(owner),
      m_rowFields(new TBxrCrossTabFields(this)),
      m_columnFields(new TBxrCrossTabFields(this)),
      m_values(new TBxrCrossTabValues(this))
{
    // Changes only the name of the font; its other settings stay as the base constructor left
    // them.
    Font()->SetName(QStringLiteral("Arial"));
    // Only an element created inside a band gets a caption and a starting size. The base
    // constructor has already set the report by then, so its language can be asked for; without a
    // report the shift is 0.
    if (Band()) {
        SetDisplayName(GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrCrossTabName));
        SetBounds(Left(), Top(), 300, 80);
    }
}

// Chooses who feeds the cube. With csBand, BuildCube only empties it and UpdateCurValue adds the
// records; with any other source BuildCube walks the data set itself and UpdateCurValue does
// nothing.
void TBxrCrossTab::SetSource(BxrCrossTabTypes::TCrossTabSource v)
{
    if (SetIfChanged(m_source, v)) Repaint();
}
// An empty name stands for the report's own data set. Another name is looked up in BuildCube,
// without regard to case.
void TBxrCrossTab::SetDataSetName(const QString& v)
{
    if (SetIfChanged(m_dataSetName, v)) Repaint();
}
// Copies the items into the element's own list; the list passed in is not kept. Null, or the
// element's own list, copies nothing.
void TBxrCrossTab::SetRowFields(TBxrCrossTabFields* v)
{
    if (v && v != m_rowFields) m_rowFields->Assign(v);
    Repaint();
}
void TBxrCrossTab::SetColumnFields(TBxrCrossTabFields* v)
{
    if (v && v != m_columnFields) m_columnFields->Assign(v);
    Repaint();
}
void TBxrCrossTab::SetValues(TBxrCrossTabValues* v)
{
    if (v && v != m_values) m_values->Assign(v);
    Repaint();
}
void TBxrCrossTab::SetRowTotals(bool v)
{
    if (SetIfChanged(m_rowTotals, v)) Repaint();
}
void TBxrCrossTab::SetColumnTotals(bool v)
{
    if (SetIfChanged(m_columnTotals, v)) Repaint();
}
// The cube is told of this in ResetValues, so a change takes effect with the next reset and not on
// records already folded.
void TBxrCrossTab::SetSubtotals(bool v)
{
    if (SetIfChanged(m_subtotals, v)) Repaint();
}
void TBxrCrossTab::SetTotalCaption(const QString& v)
{
    if (SetIfChanged(m_totalCaption, v)) Repaint();
}
void TBxrCrossTab::SetHeaderColor(TColor v)
{
    if (SetIfChanged(m_headerColor, v)) Repaint();
}
void TBxrCrossTab::SetLineColor(TColor v)
{
    if (SetIfChanged(m_lineColor, v)) Repaint();
}

// The caption set on the element wins; otherwise the word comes from the report's language, or
// from shift 0 without a report.
QString TBxrCrossTab::ShownTotal() const
{
    if (!m_totalCaption.isEmpty()) return m_totalCaption;
    return GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrCrossTabTotal);
}

// Starts an empty cube with the present aggregates and subtotal setting, and drops the grid and
// the row position along with it, since both describe the old contents. The aggregates are handed
// over in the order of m_values, the order in which FoldRecord passes the texts and FillGrid asks
// for results.
void TBxrCrossTab::ResetValues()
{
    QList<TCalcType> aggregates;
    for (int i = 0; i < m_values->Count(); ++i) aggregates << m_values->Values(i)->Aggregate();
    m_cube.Reset(aggregates, m_subtotals);
    m_cubeOpen = true;
    m_grid = TGrid();
    m_nextRow = m_pieceEnd = 0;
}

void TBxrCrossTab::BuildCube()
{
    ResetValues();
    // The bar count is kept across the layouts of one build, so it starts again here and not in
    // ResetValues.
    m_mostBars = 0;
    TBxReport* report = Report();
    // The cube stays open and empty for the band's records, which arrive through UpdateCurValue.
    if (!report || m_source == BxrCrossTabTypes::csBand) return;
    TDataSet* ds = report->DataSet();
    if (!m_dataSetName.isEmpty()) {
        ds = nullptr;
        for (TDataSet* d : report->DataSources()) {
            // The search runs through the whole list, so of two data sets with the same name the
            // later one is taken.
            if (d->Name().compare(m_dataSetName, Qt::CaseInsensitive) == 0) ds = d;
        }
        if (!ds) {
            throw EBxrExpressionError(TBxrEvaluationError{PlaceName(this), PlaceName(Band()),
                                                          QStringLiteral("no data set named '%1'").arg(m_dataSetName)}
                                          .Text());
        }
    }
    // A missing or inactive data set is no error: the cube is finished without records and the
    // table shows only its headers and totals. Only a name that is not found throws.
    if (ds && ds->Active()) {
        TWalk walk(ds);
        for (ds->First(); !ds->Eof(); ds->Next()) FoldRecord();
    }
    FinishCube();
}

// Adds the current record of the report's data set, for the csBand source only. Each call adds it
// again, so it has to be called once per record; at the end of the data there is no record to add.
void TBxrCrossTab::UpdateCurValue()
{
    TBxReport* report = Report();
    if (m_source != BxrCrossTabTypes::csBand || !report || !report->DataSet() || report->DataSet()->Eof()) return;
    FoldRecord();
    // The table may have been drawn since the last record, which closed the cube and left a valid
    // grid. Opening the one and invalidating the other makes the next Draw finish and lay out
    // again with this record in it.
    m_cubeOpen = true;
    m_grid.Valid = false;
}

// Where the totals start over is decided by the band the element lies in; the element has no
// setting for it. The group's name comes back through Group.
TResetType TBxrCrossTab::EffectiveReset(QString* Group) const
{
    return ResetOfBand(Band(), Group);
}

// Evaluates the row key, the column key and the values for the current record and adds them to the
// cube. An expression error is reported and the walk goes on, while a database error is thrown
// again with the element's place and ends the fold.
void TBxrCrossTab::FoldRecord()
{
    TBxReport* report = Report();
    const auto place = [&](const QString& message) {
        return TBxrEvaluationError{PlaceName(this), PlaceName(Band()), message};
    };
    const TDataSetList& sources = report->DataSources();
    // Evaluates one expression for the record; Null (and reported) when it fails.
    const auto evaluate = [&](const QString& text, const QString& what, bool& failed) {
        QString error;
        Variant value;
        try {
            // With ctNothing and null running values the expression is evaluated for this record
            // alone; the summing is left to the cube.
            GetCalculatedValue(&sources, text, QString(), ctNothing, Variant(), Variant(), report->VariableResolver(),
                               nullptr, &error, &value);
        } catch (const EDatabaseError& e) {
            throw EBxrExpressionError(place(what + QStringLiteral(": ") + e.message()).Text());
        }
        failed = !error.isEmpty();
        if (failed) report->ReportEvaluationError(place(what + QStringLiteral(": ") + error));
        return value;
    };
    // Stops at the first field that fails, and the failed flag is shared by both keys. A bad row
    // field therefore gives one message, and the column fields are not evaluated for that record.
    const auto keyOf = [&](const TBxrCrossTabFields* fields, const QString& what, bool& failed) {
        TCrossTabCube::TKey key;
        for (int i = 0; i < fields->Count() && !failed; ++i) {
            key << evaluate(fields->Fields(i)->Expression(), what.arg(i + 1), failed);
        }
        return key;
    };
    bool failed = false;
    const TCrossTabCube::TKey rowKey = keyOf(m_rowFields, QStringLiteral("row field %1"), failed);
    const TCrossTabCube::TKey colKey = keyOf(m_columnFields, QStringLiteral("column field %1"), failed);
    if (failed) return;   // a record that cannot be placed is left out
    QStringList texts;
    QList<bool> skip;
    for (int i = 0; i < m_values->Count(); ++i) {
        // Each value has its own flag, unlike the keys: if value 1 fails and value 2 does not, the
        // record still counts for value 2.
        bool bad = false;
        const Variant v = evaluate(m_values->Values(i)->Expression(), QStringLiteral("value %1").arg(i + 1), bad);
        const TCalcType aggregate = m_values->Values(i)->Aggregate();
        // Only a sum or an average needs a number, so other aggregates take texts without a
        // message. The text goes to the cube either way.
        if (!bad && v.isString() && (aggregate == ctSum || aggregate == ctAverage)) {
            bool number = true;
            try {
                v.toDouble();
            } catch (const EVariantError&) {
                number = false;
            }
            // Said once: the same text for every such record.
            if (!number) {
                report->ReportEvaluationError(place(QStringLiteral("value %1 (%2): a text that is no number counts as 0")
                                                        .arg(i + 1)
                                                        .arg(m_values->Values(i)->Expression())));
            }
        }
        // One text and one flag are added per value, failed or not, so that position i in both
        // lists stays value i of the cube.
        texts << (v.isNullOrEmpty() ? QString() : GetValueStr(v, QString()));
        skip << bad;
    }
    m_cube.Add(rowKey, colKey, texts, skip);
}

// Closes the cube once. Later calls return at once until a reset or a new band record opens it
// again, so Draw may call it each time.
void TBxrCrossTab::FinishCube()
{
    if (!m_cubeOpen) return;
    m_cubeOpen = false;
    m_cube.Finish();
    const qint64 rows = m_cube.RowCount() + 3;
    // Every column key, and one more for the totals, takes a column per value. With 2 values and
    // 200 column keys that is 201 * 2 + 1 = 403 columns; 2478 row keys count as 2481 rows and give
    // 999843 cells, which passes, and one more row key gives 1000246, which does not. The 64-bit
    // type keeps the product from overflowing.
    const qint64 columns = (qint64(m_cube.ColumnCount()) + 1) * std::max(1, m_values->Count()) + 1;
    if (rows * columns > kMaxCells) {
        const QString message = QStringLiteral("%1 rows by %2 columns are more than a cross-tab lays out (%3 cells); "
                                               "group by fields with fewer values")
                                    .arg(m_cube.RowCount())
                                    .arg(m_cube.ColumnCount())
                                    .arg(kMaxCells);
        // The cube is left empty and closed before the throw, so a later Draw does not raise the
        // same error again. ResetValues opens it, which is why the flag is cleared once more.
        ResetValues();
        m_cubeOpen = false;
        m_cube.Finish();
        throw EBxrExpressionError(TBxrEvaluationError{PlaceName(this), PlaceName(Band()), message}.Text());
    }
}

// Builds the texts of all header and body rows from the finished cube. Rows are appended, so
// m_grid has to be fresh, as Layout leaves it.
void TBxrCrossTab::FillGrid()
{
    TGrid& g = m_grid;
    const int nValues = std::max(1, m_values->Count());
    const int colFields = m_columnFields->Count();
    const int rowFields = m_rowFields->Count();
    const bool valueRow = m_values->Count() > 1;
    g.HeaderRows = std::max(1, colFields) + (valueRow ? 1 : 0);
    g.KeyColumns = std::max(1, rowFields);
    const int keys = m_cube.ColumnCount() + (m_rowTotals ? 1 : 0);
    // Data columns stand by key and then by value. With 2 row fields, 4 column keys, row totals
    // and 2 values there are 2 + 5 * 2 = 12 columns, and value 1 of key 3 stands in column 2 + 3 *
    // 2 + 1 = 9.
    const int columns = g.KeyColumns + keys * nValues;
    const QString total = ShownTotal();
    const auto valueCaption = [&](int v) {
        return v < m_values->Count() ? m_values->Values(v)->ShownCaption() : QString();
    };

    for (int h = 0; h < g.HeaderRows; ++h) {
        std::vector<TCell> row(static_cast<size_t>(columns));
        const bool captionRow = valueRow && h == g.HeaderRows - 1;
        for (int k = 0; k < g.KeyColumns; ++k) {
            TCell& c = row[size_t(k)];
            c.Header = true;
            if (h == g.HeaderRows - 1) {
                c.Text = k < rowFields ? m_rowFields->Fields(k)->ShownCaption() : QString();
            } else if (h == 0 && k == 0 && colFields == 0 && !valueRow) {
                c.Text = QString();
            }
            // In the last header row each row field keeps a cell of its own. In the rows above,
            // all corner cells get the same group and are drawn as one box.
            c.Group = QStringLiteral("corner%1").arg(h == g.HeaderRows - 1 ? k : -1);
        }
        for (int key = 0; key < keys; ++key) {
            // The index one past the last column key stands for the grand total, here and in the
            // body below.
            const bool isTotal = key == m_cube.ColumnCount();
            for (int v = 0; v < nValues; ++v) {
                TCell& c = row[size_t(g.KeyColumns + key * nValues + v)];
                c.Header = true;
                c.Centered = true;
                if (captionRow) {
                    c.Text = valueCaption(v);
                    c.Group = QStringLiteral("v%1-%2").arg(key).arg(v);
                } else if (isTotal) {
                    c.Text = h == 0 ? total : QString();
                    c.Group = QStringLiteral("total");
                    c.Tall = true;
                } else if (colFields == 0) {
                    c.Text = valueCaption(v);
                    c.Group = QStringLiteral("v%1-%2").arg(key).arg(v);
                } else {
                    // Columns of one key, and of one outer key, share their header cell; a
                    // subtotal's column says "Total" below its outer key's values.
                    const TCrossTabCube::TKey& k = m_cube.ColumnKey(key);
                    const int length = int(k.size());
                    QString id;
                    // The id joins the key's values down to this header row, so a caption merges
                    // only under the same outer values: "Jan" below 2023 stays apart from "Jan"
                    // below 2024. The separator keeps the pairs "ab", "c" and "a", "bc" from
                    // giving one id.
                    for (int i = 0; i <= std::min(h, length - 1); ++i) id += GetValueStr(k.value(i), QString()) + QChar(0x1f);
                    if (h < length) {
                        c.Text = keyText(k.value(h), m_columnFields->Fields(h)->Format());
                        c.Group = QStringLiteral("k%1:").arg(h) + id;
                    } else {
                        // A subtotal's key is shorter than the list of column fields. With three
                        // fields and a key of one value, row 0 shows that value, row 1 the total
                        // caption, and row 2 is blank in the same group, so DrawPiece draws rows 1
                        // and 2 as one tall cell.
                        c.Text = h == length ? total : QString();
                        c.Group = QStringLiteral("s%1:").arg(length) + id;
                        c.Tall = true;
                    }
                }
            }
        }
        g.Rows.push_back(std::move(row));
    }

    const int bodyRows = m_cube.RowCount() + (m_columnTotals ? 1 : 0);
    bool overflowTold = false;   // the first cell beyond the range of numbers is named
    for (int r = 0; r < bodyRows; ++r) {
        std::vector<TCell> row(static_cast<size_t>(columns));
        const bool isTotal = r == m_cube.RowCount();
        const bool subtotal = !isTotal && m_cube.IsRowSubtotal(r);
        for (int k = 0; k < g.KeyColumns; ++k) {
            TCell& c = row[size_t(k)];
            c.Header = true;
            if (isTotal) {
                c.Text = k == 0 ? total : QString();
            } else if (k < m_cube.RowKey(r).size()) {
                c.Text = keyText(m_cube.RowKey(r).value(k), m_rowFields->Fields(k)->Format());
            } else if (subtotal && k == m_cube.RowKey(r).size()) {
                c.Text = total;   // below the outer key's value: "West  Total"
            }
        }
        for (int key = 0; key < keys; ++key) {
            // Runs over the real values, not nValues: without any value the one column kept per
            // key stays blank.
            for (int v = 0; v < m_values->Count(); ++v) {
                TCell& c = row[size_t(g.KeyColumns + key * nValues + v)];
                const QString raw = m_cube.Result(r, key, v);
                c.Format = m_values->Values(v)->Format();
                c.Bold = isTotal || subtotal || key == m_cube.ColumnCount() || m_cube.IsColumnSubtotal(key);
                // An empty result means there is nothing to show for this crossing. It stays blank
                // and is not marked as a number, so it does not print as 0.
                c.Text = raw.isEmpty() ? QString() : GetTextByFormat(raw, c.Format);
                c.Number = !raw.isEmpty();
                c.Raw = raw.toDouble();
                // The running totals' text of a number beyond the range: "INF", "-INF", "NAN".
                static const QRegularExpression beyond(QStringLiteral("^-?(INF|NAN)$"),
                                                       QRegularExpression::CaseInsensitiveOption);
                if (c.Number && !overflowTold && (!std::isfinite(c.Raw) || beyond.match(raw).hasMatch())) {
                    // Set for the whole table, so one overflow that spreads into subtotals and
                    // totals gives one message and not one per cell.
                    overflowTold = true;
                    const auto keyName = [&](const TCrossTabCube::TKey& k, bool total) {
                        QStringList parts;
                        for (const Variant& x : k) parts << x.toString();
                        return total || parts.isEmpty() ? QStringLiteral("total") : parts.join(QStringLiteral(" / "));
                    };
                    const bool colTotal = key == m_cube.ColumnCount();
                    if (TBxReport* report = Report()) {
                        report->ReportEvaluationError(
                            {PlaceName(this), PlaceName(Band()),
                             QStringLiteral("value %1 in row '%2', column '%3' is beyond the range of numbers (%4)")
                                 .arg(v + 1)
                                 .arg(keyName(isTotal ? TCrossTabCube::TKey() : m_cube.RowKey(r), isTotal),
                                      keyName(colTotal ? TCrossTabCube::TKey() : m_cube.ColumnKey(key), colTotal),
                                      raw)});
                    }
                }
            }
        }
        g.Rows.push_back(std::move(row));
    }
}

// Rebuilds the grid from the cube, then sets column widths, the row height and the slices for the
// bars. Room is the width one bar offers, row headers included. The cube has to be finished first.
void TBxrCrossTab::Layout(TCanvas& Canvas, int Room)
{
    m_grid = TGrid();
    FillGrid();
    TGrid& g = m_grid;
    const size_t columns = g.Rows.empty() ? 0 : g.Rows.front().size();
    g.Widths.assign(columns, kMinColumnWidth);
    std::unique_ptr<TFont> bold(new TFont());
    bold->Assign(Font());
    bold->SetStyle(Font()->Style() | TFont::fsBold);
    for (size_t r = 0; r < g.Rows.size(); ++r) {
        for (size_t c = 0; c < columns; ++c) {
            const TCell& cell = g.Rows[r][c];
            if (cell.Text.isEmpty()) continue;
            // Neighbouring header cells of one group are drawn as a single box, so measuring the
            // caption in one column would widen that column for nothing. A merged caption longer
            // than all its columns together is clipped in DrawCell.
            const bool merges = cell.Header && int(r) < g.HeaderRows && int(c) >= g.KeyColumns &&
                ((c + 1 < columns && g.Rows[r][c + 1].Group == cell.Group) ||
                 (c > 0 && g.Rows[r][c - 1].Group == cell.Group));
            if (merges) continue;   // a merged caption spreads over its columns
            Canvas.SetFont(cell.Header || cell.Bold ? bold.get() : Font());
            // A width only grows, up to the maximum: a text of 50 needs 50 + 12 + 1 = 63, one of
            // 10 leaves the minimum of 24, and one of 400 stops at 320. The font has to be set
            // first, as bold text is wider.
            g.Widths[c] = std::clamp(Canvas.TextWidth(cell.Text) + 2 * kPadX + 1, g.Widths[c], kMaxColumnWidth);
        }
    }
    Canvas.SetFont(bold.get());
    // One height serves every row, which lets Draw find the rows that fit by a division. It is
    // taken from the bold font, and "Ag" has both an ascender and a descender.
    g.RowHeight = Canvas.TextHeight(QStringLiteral("Ag")) + 2 * kPad;
    Canvas.SetFont(Font());

    // Columns go to bars in whole keys (all values of one key), as many as the room holds
    // beside the row headers; a key wider than that has a bar of its own.
    int keyWidth = 0;
    for (int c = 0; c < g.KeyColumns && size_t(c) < columns; ++c) keyWidth += g.Widths[size_t(c)];
    const int nValues = std::max(1, m_values->Count());
    // Every slice repeats the row headers, so their width is taken off the room of each. With a
    // room of 500, headers of 100 and keys of 150, two keys fit in 400 and the third starts the
    // next slice.
    const int room = std::max(1, Room - keyWidth);
    int first = g.KeyColumns;
    int used = 0;
    for (int c = g.KeyColumns; c < int(columns); c += nValues) {
        int w = 0;
        for (int v = 0; v < nValues && c + v < int(columns); ++v) w += g.Widths[size_t(c + v)];
        // Without the test for used, a first key wider than the room would leave an empty slice in
        // front of it.
        if (used > 0 && used + w > room) {
            g.Slices.emplace_back(first, c);
            first = c;
            used = 0;
        }
        used += w;
    }
    // Closes the last slice. It is added even without data columns, so the row headers are still
    // drawn on one bar.
    g.Slices.emplace_back(first, int(columns));
    // A report has at most MaxBarNumber bars: the columns beyond them are told of, not drawn.
    TBxReport* report = Report();
    const int pw = report ? report->PrintableWidth() : 0;
    // The bars to the left of the element count against the limit: with a printable width of 700
    // and Left at 750, one bar is already gone.
    const int barsLeft = TBxReport::MaxBarNumber - (pw > 0 ? Left() / pw : 0);
    if (report && int(g.Slices.size()) > barsLeft) {
        g.Slices.resize(size_t(std::max(0, barsLeft)));
        report->ReportEvaluationError(
            {PlaceName(this), PlaceName(Band()),
             QStringLiteral("wider than %1 bars; the columns after them are left out").arg(TBxReport::MaxBarNumber)});
    }
    g.Valid = true;
    // A table fed by its band can be laid out several times, each time with other columns; the
    // widest layout decides the number of bars.
    m_mostBars = std::max(m_mostBars, (pw > 0 ? Left() / pw : 0) + int(g.Slices.size()));
}

// The width from the element's left edge to the page edge or to the nearest element on its right,
// whichever is closer. With Left 50, Width 300, a page room of 650 and a label at 400 on the same
// height, it is 350.
int TBxrCrossTab::RoomBeside(int PageRoom) const
{
    // The table grows right up to the first element beside it in its band, never over it; the
    // columns beyond go on the next bars. What lies wholly above or below it is not in the way
    // (what lies below moves down after its last row).
    int room = PageRoom;
    if (!Band()) return room;
    for (const TBxrControl* e : Band()->Elements()) {
        // Compared with the designed width, not the laid-out one: an element that starts within
        // the designed box does not limit the table.
        if (e == this || e->Left() < Left() + Width()) continue;
        if (e->Top() >= Top() + Height() || e->Top() + e->Height() <= Top()) continue;
        room = std::min(room, e->Left() - Left());
    }
    return room;
}

// The number of bars counted from the report's first one, so those left of the element are
// included. It is 0 as long as no valid grid exists.
int TBxrCrossTab::BarsNeeded() const
{
    TBxReport* report = Report();
    if (!m_grid.Valid || !report) return 0;
    const int pw = report->PrintableWidth();
    return std::max(m_mostBars, (pw > 0 ? Left() / pw : 0) + int(m_grid.Slices.size()));
}

// Moves on to the rows after the piece last painted and tells whether there are any. After the
// last row, or when nothing was painted, it goes back to row 0 and returns false, so the next
// print starts from the top.
bool TBxrCrossTab::NextPiece()
{
    if (!m_grid.Valid || m_pieceEnd <= m_nextRow || m_pieceEnd >= BodyRows()) {
        m_nextRow = m_pieceEnd = 0;
        return false;
    }
    m_nextRow = m_pieceEnd;
    return true;
}

// Outside preparation the element paints its design picture and keeps its designed height. During
// preparation it returns the height of the header rows plus the body rows that fit on this page;
// measuring and painting take the same path, so both come to the same number of rows.
int TBxrCrossTab::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int /*MaxHeight*/)
{
    TBxReport* report = Report();
    if (!ReportPreparing() || !report) {
        if (!(Flags & BXR_MEASURE)) PaintDesign(Canvas, Rect);
        return Height();
    }
    const int pw = report->PrintableWidth();
    FinishCube();
    // The remainder gives the element's place within its bar: a printable width of 700 and Left at
    // 750 leave 700 - 50 = 650. Without a printable width the room is so large that all columns
    // share one bar.
    if (!m_grid.Valid) Layout(Canvas, RoomBeside(pw > 0 ? pw - Left() % pw : INT_MAX / 4));
    // The rows of this piece: from where the last one ended when the band goes on with this
    // element alone, else from the first; as many as the page has room for, one at least.
    const bool goesOn = report->ContinuedElement() == this;
    const int first = goesOn ? m_nextRow : 0;
    // Measuring is given the band's top; the element prints Top below it unless it goes on.
    const int top = Rect.Top + ((Flags & BXR_MEASURE) && !goesOn && ObjectPosition() == opDesigned ? Top() : 0);
    // The table's last line lies one below its last row.
    const int room = report->LayoutBottomY() - top - m_grid.HeaderRows * m_grid.RowHeight - 1;
    // With the bottom at 1000, the top at 100 and two header rows of 20, the room is 1000 - 100 -
    // 40 - 1 = 859 and 42 rows fit. At least one row is taken even when there is no room, as a
    // piece without rows would never get the table to its end.
    const int fits = m_grid.RowHeight > 0 ? std::max(1, room / m_grid.RowHeight) : 1;
    const int count = std::min(fits, std::max(0, BodyRows() - first));
    const int height = (m_grid.HeaderRows + count) * m_grid.RowHeight + 1;
    // Set while measuring too, while the row position below moves only when painting. Measuring
    // can therefore be repeated without skipping rows.
    m_pieceEnds = first + count >= BodyRows();
    if (Flags & BXR_MEASURE) return height;
    m_nextRow = first;
    m_pieceEnd = first + count;
    // The first slice belongs to the bar the element starts in. On a bar before that one or after
    // the last slice nothing is drawn, but the height returned stays the same.
    const int slice = report->CurBar() - (pw > 0 ? Left() / pw : 0);
    if (slice >= 0 && slice < int(m_grid.Slices.size())) {
        DrawPiece(Canvas, TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Top + height), slice, first, count);
    }
    return height;
}

// Draws one cell: fill, border, a comment for the exports when the canvas records a metafile, then
// the clipped text. The border runs on the right and bottom edges of Box, which are also the left
// and top edges of the next cells, so neighbours share their lines.
void TBxrCrossTab::DrawCell(TCanvas& Canvas, const TCell& Cell, const TRect& Box, bool Header)
{
    if (Header) {
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(m_headerColor);
        Canvas.FillRect(Box);
    }
    Canvas.Pen()->SetStyle(psSolid);
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetColor(m_lineColor);
    // The fill is done by now; a clear brush keeps the text from painting a background over it.
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.MoveTo(Box.Left, Box.Top);
    Canvas.LineTo(Box.Right, Box.Top);
    Canvas.LineTo(Box.Right, Box.Bottom);
    Canvas.LineTo(Box.Left, Box.Bottom);
    Canvas.LineTo(Box.Left, Box.Top);
    // A blank cell ends here, with its lines but without a comment for the exports.
    if (Cell.Text.isEmpty()) return;
    if (dynamic_cast<TMetafileCanvas*>(&Canvas)) {
        TCellComment c;
        c.Box = Box;
        // A data column's caption and numbers stand at one edge, so the cell exports put them
        // in one column.
        c.Align = Cell.Number || Cell.Centered ? TCellComment::caRight : TCellComment::caLeft;
        if (Header) {
            // Swaps the lowest and the third byte, since the comment holds the colour in the
            // opposite byte order: 0x112233 becomes 0x332211.
            const quint32 ref = quint32(ColorToRGB(m_headerColor));
            c.Fill = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
        }
        // Only a cell marked here carries its raw number and format; a format with this code
        // leaves it to the exports as text.
        if (Cell.Number && !Cell.Format.contains(QLatin1String("@C "))) {
            c.Kind = TCellComment::ckNumber;
            c.Raw = Cell.Raw;
            c.Format = Cell.Format;
        }
        Canvas.Comment(c.Encode());
    }
    TRect inner(Box.Left + kPadX, Box.Top + kPad, Box.Right - kPadX, Box.Bottom - kPad + 1);
    // The clip keeps a long text inside its own lines. It is undone by RestoreDC, or the following
    // cells would be clipped to this one.
    Canvas.SaveDC();
    Canvas.IntersectClipRect(TRect(Box.Left + 1, Box.Top + 1, Box.Right, Box.Bottom));
    Canvas.DrawText(Cell.Text, inner,
                    DT_SINGLELINE | DT_NOPREFIX | (Cell.Tall ? DT_VCENTER : 0) |
                        (Cell.Number ? DT_RIGHT : Cell.Centered ? DT_CENTER : DT_LEFT));
    Canvas.RestoreDC(-1);
}

// Paints the header rows and Count body rows from First on, for the columns of one slice. Only the
// left and top of Rect are used; widths and heights come from the grid.
void TBxrCrossTab::DrawPiece(TCanvas& Canvas, const TRect& Rect, int Slice, int First, int Count)
{
    const TGrid& g = m_grid;
    std::unique_ptr<TFont> bold(new TFont());
    bold->Assign(Font());
    bold->SetStyle(Font()->Style() | TFont::fsBold);
    // The columns of this bar: the row headers, then the slice's data columns.
    std::vector<int> shown;
    for (int c = 0; c < g.KeyColumns; ++c) shown.push_back(c);
    for (int c = g.Slices[size_t(Slice)].first; c < g.Slices[size_t(Slice)].second; ++c) shown.push_back(c);
    std::vector<int> lefts;
    int x = Rect.Left;
    for (int c : shown) {
        lefts.push_back(x);
        x += g.Widths[size_t(c)];
    }
    const auto drawRow = [&](int r, int y) {
        const bool headerRow = r < g.HeaderRows;
        for (size_t i = 0; i < shown.size();) {
            // Merging goes over the columns shown on this bar, so a group cut by the end of a
            // slice is drawn again, with its caption, on the next bar.
            const TCell& cell = g.Rows[size_t(r)][size_t(shown[i])];
            size_t j = i + 1;
            if (headerRow && !cell.Group.isEmpty()) {
                while (j < shown.size() && g.Rows[size_t(r)][size_t(shown[j])].Group == cell.Group) ++j;
            }
            const int right = j < shown.size() ? lefts[j] : x;
            // A total's caption reaches down over the header rows of its group below it.
            const auto sameAt = [&](int row) {
                const TCell& other = g.Rows[size_t(row)][size_t(shown[i])];
                return other.Tall && other.Group == cell.Group;
            };
            // This cell was already covered by the tall box drawn from a header row above; drawing
            // it again would put a line through that box.
            if (headerRow && cell.Tall && r > 0 && sameAt(r - 1)) {
                i = j;
                continue;
            }
            int rows = 1;
            while (headerRow && cell.Tall && r + rows < g.HeaderRows && sameAt(r + rows)) ++rows;
            Canvas.SetFont(cell.Header || cell.Bold ? bold.get() : Font());
            // The right edge is the left edge of the next cell, or the end of the row for the last
            // one, so a merged box spans all its columns.
            DrawCell(Canvas, cell, TRect(lefts[i], y, right, y + rows * g.RowHeight), cell.Header);
            i = j;
        }
    };
    int y = Rect.Top;
    for (int r = 0; r < g.HeaderRows; ++r, y += g.RowHeight) drawRow(r, y);
    // First counts body rows, while the grid's rows begin with the headers, hence the offset. The
    // headers above are drawn for every piece, so each page shows them again.
    for (int r = First; r < First + Count; ++r, y += g.RowHeight) drawRow(g.HeaderRows + r, y);
    Canvas.SetFont(Font());
}

// Works from the settings alone, without cube or grid, as there may be no data at design time. It
// draws two rows, and a third for the column totals, at heights taken from the font and not from
// Rect.
void TBxrCrossTab::PaintDesign(TCanvas& Canvas, const TRect& Rect)
{
    // The designer shows the table's shape: the column fields over the value captions, the row
    // fields down the left, and a total column and row where they are asked for.
    Canvas.SetFont(Font());
    const int rowH = Canvas.TextHeight(QStringLiteral("Ag")) + 2 * kPad;
    const int w = Rect.Width();
    // For a width of 300 the row headers take 75 and the total column 50, which leaves 75 to 250
    // for the values.
    const int keyW = std::max(40, w / 4);
    const int totalW = m_rowTotals ? std::max(30, w / 6) : 0;
    const TCell blank;
    TCell cell;
    const auto box = [&](int x1, int y1, int x2, int y2) {
        // The right edge is held to the element's width, because the minimum widths can add up to
        // more than a narrow element has.
        return TRect(Rect.Left + x1, Rect.Top + y1, Rect.Left + std::min(x2, w), Rect.Top + y2);
    };
    QStringList cols;
    for (int i = 0; i < m_columnFields->Count(); ++i) cols << m_columnFields->Fields(i)->ShownCaption();
    QStringList rows;
    for (int i = 0; i < m_rowFields->Count(); ++i) rows << m_rowFields->Fields(i)->ShownCaption();
    QStringList values;
    for (int i = 0; i < m_values->Count(); ++i) values << m_values->Values(i)->ShownCaption();
    cell.Text = rows.join(QStringLiteral(" / "));
    cell.Group = QStringLiteral("corner");
    DrawCell(Canvas, cell, box(0, 0, keyW, rowH), true);
    // Without column fields the element's own name stands in the header.
    cell.Text = cols.isEmpty() ? DisplayName() : cols.join(QStringLiteral(" / "));
    cell.Group = QStringLiteral("k");
    cell.Centered = true;
    DrawCell(Canvas, cell, box(keyW, 0, w - totalW, rowH), true);
    if (m_rowTotals) {
        cell.Text = ShownTotal();
        DrawCell(Canvas, cell, box(w - totalW, 0, w, rowH), true);
    }
    cell.Text = QString();
    DrawCell(Canvas, cell, box(0, rowH, keyW, 2 * rowH), true);
    TCell value;
    value.Text = values.join(QStringLiteral(", "));
    value.Number = true;
    DrawCell(Canvas, value, box(keyW, rowH, w - totalW, 2 * rowH), false);
    if (m_rowTotals) DrawCell(Canvas, blank, box(w - totalW, rowH, w, 2 * rowH), false);
    if (m_columnTotals) {
        cell.Text = ShownTotal();
        cell.Centered = false;
        DrawCell(Canvas, cell, box(0, 2 * rowH, keyW, 3 * rowH), true);
        DrawCell(Canvas, blank, box(keyW, 2 * rowH, w - totalW, 3 * rowH), false);
        if (m_rowTotals) DrawCell(Canvas, blank, box(w - totalW, 2 * rowH, w, 3 * rowH), false);
    }
}

}   // namespace Bxr

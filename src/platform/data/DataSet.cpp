/*
 * Implements the walk over records that concrete datasets supply through the Internal methods, and
 * the fields that read the current record. Opening creates the fields, numbers the session and
 * builds the list of visible records; First, Next and the other moves all go through MoveTo, which
 * turns a position among visible records into a source index. Without a filter or row subset no
 * list is kept and rows may still be arriving while they are walked; with one, all rows are read
 * first. Fields hold no values: they ask the dataset each time, for whichever record is current.
 */
#include "platform/data/DataSet.h"

#include "platform/core/FormatSettings.h"

#include <algorithm>
#include <atomic>

namespace Bxr {

// ---- field types ----------------------------------------------------------------------------

QString FieldTypeName(TFieldType t)
{
    // Indexed by the enum's ordinal, so the order must stay that of TFieldType; a type added there
    // needs its name at the same place here.
    static const char* const names[] = {
        "ftUnknown",    "ftString",     "ftSmallint", "ftInteger",     "ftWord",      "ftBoolean",
        "ftFloat",      "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",      "ftDateTime",
        "ftBytes",      "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",      "ftGraphic",
        "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",    "ftFixedChar",
        "ftWideString", "ftLargeint",   "ftADT",      "ftArray",       "ftReference", "ftDataSet",
        "ftOraBlob",    "ftOraClob",    "ftVariant",  "ftInterface",   "ftIDispatch", "ftGuid"};
    const int n = int(sizeof(names) / sizeof(names[0]));
    return (t >= 0 && t < n) ? QString::fromLatin1(names[t]) : QStringLiteral("ftUnknown");
}

bool IsIntegerFieldType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool IsNumericFieldType(TFieldType t)
{
    return IsIntegerFieldType(t) || t == ftFloat || t == ftCurrency || t == ftBCD;
}

bool IsDateTimeFieldType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

bool IsTextFieldType(TFieldType t)
{
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftGuid;
}

bool IsBlobFieldType(TFieldType t)
{
    // The range relies on the enum order: from ftBlob to ftTypedBinary lie the memo, graphic and
    // OLE types.
    return (t >= ftBlob && t <= ftTypedBinary) || t == ftOraBlob || t == ftOraClob;
}

bool IsMemoFieldType(TFieldType t)
{
    return t == ftMemo || t == ftFmtMemo || t == ftOraClob;
}

// ---- filter compiler ------------------------------------------------------------------------

static TFilterCompiler& filterCompiler()
{
    // A function-local static is built on first use, so a compiler can be installed even while
    // other static objects are being initialised.
    static TFilterCompiler compiler;
    return compiler;
}

TFilterCompiler SetFilterCompiler(TFilterCompiler compiler)
{
    TFilterCompiler previous = std::move(filterCompiler());
    filterCompiler() = std::move(compiler);
    return previous;
}

// ---- TField ---------------------------------------------------------------------------------

TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size)
    : TComponent(nullptr), m_dataSet(dataSet), m_fieldName(fieldName), m_dataType(type), m_size(size)
{}

int TField::DisplayWidth() const
{
    // Any width from 0 up counts as set; a negative one returns to the default for the type. A
    // string field without a size takes 20.
    if (m_displayWidth >= 0) {
        return m_displayWidth;
    }
    switch (m_dataType) {
    case ftString:
    case ftFixedChar:
    case ftWideString: return m_size > 0 ? m_size : 20;
    case ftGuid: return 38;
    case ftSmallint: return 6;
    case ftInteger:
    case ftAutoInc: return 11;
    case ftWord: return 5;
    case ftLargeint: return 15;
    case ftBoolean: return 5;
    case ftDate:
    case ftTime: return 10;
    case ftDateTime: return 18;
    default: return 10;
    }
}

TAlignment TField::Alignment() const
{
    // A separate flag is needed because taLeftJustify is both the initial value and a valid
    // choice, for instance for a number field.
    if (m_alignmentSet) {
        return m_alignment;
    }
    return IsNumericFieldType(m_dataType) ? taRightJustify : taLeftJustify;
}

Variant TField::Value() const
{
    m_dataSet->CheckActive();
    // An open dataset without a current record reads as Null, whereas SetValue raises an error in
    // the same state.
    if (m_dataSet->m_current < 0) {
        return Variant::null();
    }
    return m_dataSet->GetFieldValue(m_index);
}

void TField::SetValue(const Variant& v)
{
    m_dataSet->CheckActive();
    if (m_dataSet->m_current < 0) {
        throw m_dataSet->DataSetError(QStringLiteral("No current record"));
    }
    m_dataSet->SetFieldValue(m_index, v);
}

bool TField::IsBlob() const
{
    return IsBlobFieldType(m_dataType);
}

QString TField::DateTimeText(double v) const
{
    const TFormatSettings& fs = DefaultFormatSettings();
    switch (m_dataType) {
    case ftDate: return FormatDateTime(fs.ShortDateFormat, v);
    case ftTime: return FormatDateTime(fs.LongTimeFormat, v);
    default:
        // The time is left out at midnight, as the classic date-time text does.
        if (v == double(qint64(v))) {
            return FormatDateTime(fs.ShortDateFormat, v);
        }
        return FormatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, v);
    }
}

QString TField::AsString() const
{
    const Variant v = Value();
    if (v.isNullOrEmpty()) {
        return QString();
    }
    if (IsDateTimeFieldType(m_dataType)) {
        return DateTimeText(v.toDateTime());
    }
    return v.toString();
}

// The classic currency text: symbol placement by CurrencyFormat, negatives by NegCurrFormat.
static QString currencyText(double value, const TFormatSettings& fs)
{
    // The number is formatted without its sign, since the negative pattern supplies it. With two
    // decimals the format becomes "#,##0.00".
    QString digits =
        FormatFloat(QStringLiteral("#,##0") +
                        (fs.CurrencyDecimals > 0 ? QStringLiteral(".") + QString(fs.CurrencyDecimals, '0') : QString()),
                    value < 0 ? -value : value, fs);
    static const char* const pos[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const neg[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                      "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    // Settings outside the tables are clamped to their ends. With NegCurrFormat 1, symbol "$", two
    // decimals and "." as decimal separator, -12.5 takes the pattern "-$1" and becomes "-$12.50".
    QString pattern = value >= 0 ? QString::fromLatin1(pos[qBound(0, fs.CurrencyFormat, 3)])
                                 : QString::fromLatin1(neg[qBound(0, fs.NegCurrFormat, 15)]);
    // Substitute through placeholders so that the symbol and the digits cannot collide.
    pattern.replace('$', QChar(0xE000)).replace('1', QChar(0xE001));
    return pattern.replace(QChar(0xE000), fs.CurrencyString).replace(QChar(0xE001), digits);
}

// Binary types are settled before the test for empty, so an empty one shows its label in lower
// case and not "". Memos are not among them and show their text through AsString.
QString TField::Text() const
{
    const Variant v = Value();
    if (m_dataType == ftBlob || m_dataType == ftGraphic || m_dataType == ftTypedBinary || m_dataType == ftParadoxOle ||
        m_dataType == ftDBaseOle || m_dataType == ftOraBlob) {
        const QString label = m_dataType == ftGraphic ? QStringLiteral("(GRAPHIC)") : QStringLiteral("(BLOB)");
        return v.isNullOrEmpty() ? label.toLower() : label;
    }
    if (v.isNullOrEmpty()) {
        return QString();
    }
    if (IsNumericFieldType(m_dataType)) {
        if (!m_displayFormat.isEmpty()) {
            return FormatFloat(m_displayFormat, v.toDouble());
        }
        if (m_dataType == ftCurrency) {
            return currencyText(v.toDouble(), DefaultFormatSettings());
        }
    } else if (IsDateTimeFieldType(m_dataType) && !m_displayFormat.isEmpty()) {
        return FormatDateTime(m_displayFormat, v.toDateTime());
    }
    return AsString();
}

QByteArray TField::AsBytes() const
{
    m_dataSet->CheckActive();
    if (m_dataSet->m_current < 0) {
        return QByteArray();
    }
    return m_dataSet->GetFieldBytes(m_index);
}

// ---- TDataSet -------------------------------------------------------------------------------

namespace {
// What a TBookmark points to. It keeps the index in the source and not the position in the walk,
// so it still finds its record after the filter has changed.
struct BookmarkData {
    const TDataSet* owner;
    quint64 generation;
    int source;
};
// One counter for all datasets, so a generation is not shared even when a new dataset is created
// at the address of a deleted one. It is atomic because datasets may be opened in different
// threads.
std::atomic<quint64> nextGeneration{1};
}   // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // InternalClose is not called here: the derived part is already destroyed, so a derived class
    // has to release its source in its own destructor.
    Destroying();
    qDeleteAll(m_fields);
}

EDatabaseError TDataSet::DataSetError(const QString& message) const
{
    return EDatabaseError(Name().isEmpty() ? message : Name() + QStringLiteral(": ") + message);
}

void TDataSet::CheckActive() const
{
    if (!m_active) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
}

// Opens or closes. While the component is loading the wish is only remembered, and Loaded carries
// it out; asking for the present state does nothing and sends no signal.
void TDataSet::SetActive(bool on)
{
    if (IsLoading()) {
        m_streamedActive = on;
        return;
    }
    if (on == m_active) {
        return;
    }
    if (!on) {
        m_active = false;
        InternalClose();
        ClearFields();
        m_current = -1;
        // A closed dataset is at both ends, so a loop that runs until Eof stops at once.
        m_eof = m_bof = true;
        m_visible.clear();
        m_filterApplied = false;
        NotifyChanged();
        return;
    }
    try {
        InternalOpen();
        // A new number for each opening makes every bookmark from an earlier one invalid.
        m_generation = nextGeneration++;
        // Must come before Rebuild: a filter predicate reads fields, and these refuse to work on a
        // dataset that is not active.
        m_active = true;
        Rebuild();
    } catch (...) {
        // Undoes a failed opening before passing the error on. InternalClose must therefore cope
        // with a source that InternalOpen left only partly opened.
        m_active = false;
        InternalClose();
        ClearFields();
        m_current = -1;
        throw;
    }
    First();
}

void TDataSet::Loaded()
{
    // The base comes first: if the component still counted as loading, SetActive would only store
    // the wish again.
    TComponent::Loaded();
    if (m_streamedActive) {
        m_streamedActive = false;
        SetActive(true);
    }
}

TField* TDataSet::FindField(const QString& name) const
{
    // Compares names in field order, so the first of several equal names is returned.
    for (TField* f : m_fields) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
            return f;
        }
    }
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name)) {
        return f;
    }
    throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList TDataSet::GetFieldNames() const
{
    QStringList names;
    for (TField* f : m_fields) {
        names << f->FieldName();
    }
    return names;
}

int TDataSet::RecordCount() const
{
    if (!m_active) {
        return 0;
    }
    if (!m_filterApplied) {
        // Counting has to fetch the rows still to come, which changes the dataset; hence the cast
        // in a const method. With a filter applied Rebuild has already read them all.
        const_cast<TDataSet*>(this)->ReadRest();
    }
    return m_filterApplied ? int(m_visible.size()) : InternalRecordCount();
}

void TDataSet::ReadRest()
{
    while (InternalReadMore()) {
    }
}

int TDataSet::SourceIndex(int position) const
{
    // With m_visible holding 2, 5 and 9, position 1 is source row 5. The position is not checked
    // here, so callers pass one that is in range.
    return m_filterApplied ? m_visible[size_t(position)] : position;
}

// Moves to a position among the visible records. When it returns false m_current is unchanged,
// which the callers rely on to stay on the last or first record.
bool TDataSet::MoveTo(int position)
{
    // Rows that are still to arrive are read as the walk reaches them.
    while (!m_filterApplied && position >= InternalRecordCount() && InternalReadMore()) {
    }
    const int count = m_filterApplied ? int(m_visible.size()) : InternalRecordCount();
    if (position < 0 || position >= count || !InternalGoto(SourceIndex(position))) {
        return false;
    }
    m_current = position;
    return true;
}

void TDataSet::First()
{
    CheckActive();
    // Runs before the move, so that a source which reads itself again does so before its first
    // record is fetched.
    BeforeFirst();
    if (MoveTo(0)) {
        m_bof = true;
        m_eof = false;
    } else {
        m_current = -1;
        m_bof = m_eof = true;
    }
    NotifyChanged();
}

void TDataSet::Next()
{
    CheckActive();
    if (m_eof) {
        return;
    }
    // Cleared even when the move fails. With three records and m_current at 2, MoveTo(3) fails,
    // Eof is set and the third record stays current.
    m_bof = false;
    if (!MoveTo(m_current + 1)) {
        m_eof = true;
    }
    NotifyChanged();
}

void TDataSet::Prior()
{
    CheckActive();
    if (m_bof) {
        return;
    }
    m_eof = false;
    if (!MoveTo(m_current - 1)) {
        m_bof = true;
    }
    NotifyChanged();
}

void TDataSet::Last()
{
    CheckActive();
    // RecordCount reads all rows that are still to come. On an empty dataset the target is -1,
    // MoveTo refuses it and both ends are set.
    if (MoveTo(RecordCount() - 1)) {
        m_bof = false;
        m_eof = true;
    } else {
        m_current = -1;
        m_bof = m_eof = true;
    }
    NotifyChanged();
}

int TDataSet::RecNo() const
{
    return (m_active && m_current >= 0) ? m_current + 1 : 0;
}

bool TDataSet::SetRecNo(int Value)
{
    CheckActive();
    // A place that does not exist leaves the record and both end flags as they were and sends no
    // signal.
    if (Value < 1 || !MoveTo(Value - 1)) {
        return false;
    }
    m_bof = m_eof = false;
    NotifyChanged();
    return true;
}

TBookmark TDataSet::GetBookmark() const
{
    if (!m_active || m_current < 0) {
        return TBookmark();
    }
    return std::make_shared<const BookmarkData>(BookmarkData{this, m_generation, SourceIndex(m_current)});
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    if (!bookmark || !m_active) {
        return false;
    }
    const auto* b = static_cast<const BookmarkData*>(bookmark.get());
    if (b->owner != this || b->generation != m_generation || b->source < 0 || b->source >= InternalRecordCount()) {
        return false;
    }
    // The binary search needs m_visible in ascending order. Rebuild keeps the order of the row
    // subset, which is why its indices must be ascending.
    return !m_filterApplied || std::binary_search(m_visible.begin(), m_visible.end(), b->source);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    if (!BookmarkValid(bookmark)) {
        throw DataSetError(QStringLiteral("Record not found"));
    }
    const int source = static_cast<const BookmarkData*>(bookmark.get())->source;
    // Turns the source index back into a position: with 2, 5 and 9 visible, source row 5 is at
    // position 1. BookmarkValid has already made sure that the row is in the list.
    const int position = m_filterApplied
        ? int(std::lower_bound(m_visible.begin(), m_visible.end(), source) - m_visible.begin())
        : source;
    MoveTo(position);
    m_bof = m_eof = false;
    NotifyChanged();
}

void TDataSet::EnableControls()
{
    // Calls nest, and only the one that brings the count to zero sends the signal. A surplus call
    // does nothing, as the count never falls below zero.
    if (m_disableCount > 0 && --m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit dataChanged();
    }
}

void TDataSet::NotifyChanged()
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
    } else {
        emit dataChanged();
    }
}

void TDataSet::SetFilter(const QString& f)
{
    m_filter = f;
    Refilter();
}

void TDataSet::SetFiltered(bool on)
{
    m_filtered = on;
    Refilter();
}

void TDataSet::SetFilterPredicate(TFilterPredicate predicate)
{
    m_predicate = std::move(predicate);
    Refilter();
}

void TDataSet::Refilter()
{
    // On a closed dataset a changed filter or subset is just stored; the next opening applies it.
    if (!m_active) {
        return;
    }
    try {
        Rebuild();
    } catch (...) {
        // A filter that cannot be evaluated hides nothing; the dataset stays usable.
        m_current = -1;
        // The failed Rebuild left m_filterApplied false and m_visible empty, so First walks all
        // records before the error goes on to the caller.
        First();
        throw;
    }
    First();
}

// An empty result means that no predicate applies. A predicate set in code takes precedence over
// the filter text, and neither counts unless Filtered is on.
TFilterPredicate TDataSet::ActivePredicate()
{
    if (!m_filtered) {
        return TFilterPredicate();
    }
    if (m_predicate) {
        return m_predicate;
    }
    if (m_filter.trimmed().isEmpty()) {
        return TFilterPredicate();
    }
    // Raising an error is deliberate: ignoring the text would show records that the user asked to
    // hide.
    if (!filterCompiler()) {
        throw DataSetError(
            QStringLiteral("Filter '%1' cannot be evaluated: no filter evaluator is installed").arg(m_filter));
    }
    return filterCompiler()(*this, m_filter);
}

void TDataSet::SetRowSubset(std::optional<std::vector<int>> Rows)
{
    m_subset = std::move(Rows);
    Refilter();
}

// Works out which source rows are visible, from the predicate and the row subset. With neither,
// the list stays unused and positions equal source indices.
void TDataSet::Rebuild()
{
    m_filterApplied = false;
    m_visible.clear();
    const TFilterPredicate predicate = ActivePredicate();
    if (!predicate && !m_subset) {
        return;
    }
    // The list is built once, so rows that arrived later would be missing from it.
    ReadRest();
    const int n = InternalRecordCount();
    if (!predicate) {
        for (int i : *m_subset) {
            // The subset outlives a Close, so its indices may not fit the source as it is now;
            // those out of range are skipped.
            if (i >= 0 && i < n) {
                m_visible.push_back(i);
            }
        }
        m_filterApplied = true;
        return;
    }
    // The predicate reads the fields, so each candidate is made the current record in turn.
    std::vector<int> visible;
    const int count = m_subset ? int(m_subset->size()) : n;
    for (int k = 0; k < count; ++k) {
        const int i = m_subset ? (*m_subset)[size_t(k)] : k;
        if (i < 0 || i >= n) {
            continue;
        }
        InternalGoto(i);
        // m_filterApplied is still false here, so the position is taken as a source index and
        // SourceRecord is right inside the predicate.
        m_current = i;
        bool pass = false;
        try {
            pass = predicate(*this);
        } catch (...) {
            // The row under test must not remain the current record once the evaluation has
            // failed.
            m_current = -1;
            throw;
        }
        if (pass) {
            visible.push_back(i);
        }
    }
    m_current = -1;
    // Results are published only after every candidate was tested. An empty list with
    // m_filterApplied set means that no record passes, not that there is no filter.
    m_visible = std::move(visible);
    m_filterApplied = true;
}

void TDataSet::SetFieldValue(int, const Variant&)
{
    throw DataSetError(QStringLiteral("Cannot modify a read-only dataset"));
}

QByteArray TDataSet::GetFieldBytes(int fieldIndex) const
{
    const Variant v = GetFieldValue(fieldIndex);
    if (v.isNullOrEmpty()) {
        return QByteArray();
    }
    // Binary objects are held as one character per byte, so Latin-1 restores the bytes: character
    // U+00E9 gives the byte E9. In text and memo fields the same character gives the UTF-8 bytes
    // C3 A9.
    return IsBlobFieldType(m_fields.at(fieldIndex)->DataType()) && !IsMemoFieldType(m_fields.at(fieldIndex)->DataType())
        ? v.toString().toLatin1()
        : v.toString().toUtf8();
}

// Takes ownership: ClearFields or the destructor deletes the field. Its index is the order of
// adding, and GetFieldValue receives that number, so implementations must add fields in the order
// of their columns.
void TDataSet::AddField(TField* field)
{
    field->m_dataSet = this;
    field->m_index = int(m_fields.size());
    m_fields.append(field);
}

void TDataSet::ClearFields()
{
    qDeleteAll(m_fields);
    m_fields.clear();
}

}   // namespace Bxr

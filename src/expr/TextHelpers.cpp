/*
 * Parses page lists, splits and joins dataset references, and offers small text operations that
 * the format codes also use. Both page functions share CollectPages, which removes duplicates and
 * enforces the limit, and then sort its result. GetDSName and GetFieldName cut at the first dot,
 * and SetExpression puts the halves together again.
 */
#include "expr/TextHelpers.h"

#include <QSet>
#include <algorithm>

namespace Bxr {

namespace {

[[noreturn]] void TooManyPages()
{
    throw EConvertError(QStringLiteral("The page list names more than %1 pages").arg(MaxValidPages));
}

// The pages in the order they are named; Pages keeps what was added when this raises.
void CollectPages(const QString& Text, QList<int>& Pages)
{
    QSet<int> seen;
    const auto add = [&](qint64 page) {
        // Duplicates are skipped before the limit is tested, so repeated pages do not count
        // towards it.
        if (seen.contains(int(page))) return;
        if (seen.size() >= MaxValidPages) TooManyPages();
        seen.insert(int(page));
        Pages.append(int(page));
    };
    // In "5-12" the 5 is added and start becomes 6; the "-" opens a range, and at the end 12 is
    // added, then 6 to 11. A start of 0 means that no range can open, so a leading "-" is ignored
    // and in "5-12-20" the 20 is a single page. A falling range such as "12-5" gives just its two
    // ends.
    QString current;
    qint64 start = 0;
    bool rangeOpen = false;
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        const bool digit = c >= '0' && c <= '9';
        if (digit) current.append(c);
        // The last character ends a number as well, or a list closing with a digit would lose its
        // last page.
        const bool ends = !digit || i == Text.size() - 1;
        if (ends && !current.isEmpty()) {
            const qint64 n = StrToInt(current);
            add(n);
            if (rangeOpen) {
                // Refuses a huge range at once instead of filling the list up to the limit first.
                if (n - start > MaxValidPages) TooManyPages();
                for (qint64 p = start; p < n; ++p) add(p);
                start = 0;
                rangeOpen = false;
            } else {
                start = n + 1;
            }
            current.clear();
        }
        if (c == '-' && start != 0) rangeOpen = true;
    }
}

}   // namespace

QList<int> GetValidPageNumbers(const QString& Text)
{
    QList<int> pages;
    CollectPages(Text, pages);
    std::sort(pages.begin(), pages.end());
    return pages;
}

void GetValidPages(const QString& Text, TStrings& List)
{
    List.Clear();
    QList<int> pages;
    try {
        CollectPages(Text, pages);
    } catch (...) {
        // These pages are unsorted: they stand in the order CollectPages added them, such as 3, 5,
        // 7, 6 for "3,5-7".
        for (int p : pages) List.Add(QString::number(p));
        throw;
    }
    std::sort(pages.begin(), pages.end());
    for (int p : pages) List.Add(QString::number(p));
}

// Null entries in the list are skipped, and a null list gives null.
TDataSet* GetDSByName(const TDataSetList* DataSets, const QString& Name)
{
    if (!DataSets) return nullptr;
    for (TDataSet* ds : *DataSets)
        if (ds && ds->Name().compare(Name, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

QString GetDSName(const QString& Reference)
{
    const int dot = Reference.indexOf('.');
    return dot < 0 ? Reference : Reference.left(dot);
}

QString GetFieldName(const QString& Reference)
{
    const int dot = Reference.indexOf('.');
    return dot < 0 ? QString() : Reference.mid(dot + 1);
}

// The dot appears only between two non-empty parts, so "Qty", split into "Qty" and an empty field
// name, joins to "Qty" again.
QString SetExpression(const QString& DataSetName, const QString& FieldName)
{
    if (!DataSetName.isEmpty() && !FieldName.isEmpty()) return DataSetName + QLatin1Char('.') + FieldName;
    return DataSetName + FieldName;
}

double StrToFloatDef(const QString& Text, double Default, const TFormatSettings& fs)
{
    if (Text.trimmed().isEmpty()) return Default;
    double v = 0;
    return TryStrToFloat(Text, v, fs) ? v : Default;
}

// The blanks go in front; a text longer than Width is returned whole.
QString PadLSpace(const QString& Text, int Width)
{
    return Text.rightJustified(Width, ' ');
}

QString PadRSpace(const QString& Text, int Width)
{
    return Text.leftJustified(Width, ' ');
}

QString ReplaceChr(const QString& Text, QChar From, QChar To)
{
    QString s = Text;
    s.replace(From, To);
    return s;
}

// Only a blank starts a new word, so "north-east side" becomes "North-east Side".
QString Proper(const QString& Text)
{
    QString s = Text;
    for (int i = 0; i < s.size(); ++i) s[i] = (i == 0 || Text[i - 1] == ' ') ? Text[i].toUpper() : Text[i].toLower();
    return s;
}

QString GetNextSpace(const QString& Text, int Position)
{
    // Positions below 1 count as 1. Callers rely on the result having at least one character.
    const int from = std::max(Position - 1, 0);
    if (from >= Text.size()) return QStringLiteral(" ");
    int end = Text.indexOf(' ', from);
    if (end < 0) end = int(Text.size());
    const QString s = Text.mid(from, end - from);
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

}   // namespace Bxr

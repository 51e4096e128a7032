/*
 * Turns an XML document into dataset rows. readTree builds a flat vector of elements linked by
 * index, select follows the path steps through it to the row elements, and findLists goes over all
 * of these to learn which names cannot be fields. Only then do the two walks start, the first
 * teaching TTreeRows the columns, the second storing the values; both use the same rows and the
 * same set of lists. With a master path, rows are selected once per master row and carry its
 * number.
 */
#include "platform/data/XmlDataSet.h"

#include "platform/data/TreePath.h"
#include "platform/data/TreeRows.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <vector>

namespace Bxr {

namespace {

struct TElement {
    QString name;   // as written, with its prefix
    QString localName;
    QList<QPair<QString, QString>> attributes;
    QString text;   // its own character data
    // Indices into the element vector, in document order; unlike pointers they stay valid while
    // the vector grows.
    std::vector<int> children;
};

// The elements of the document; element 0 stands for the document itself.
std::vector<TElement> readTree(const QByteArray& bytes, const QString& where)
{
    std::vector<TElement> elements(1);
    std::vector<int> open{0};
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The open list also counts the document, so its size is the depth of the element
            // about to start. The limit also bounds the recursion of descend, findLists and
            // addFields.
            if (int(open.size()) > TXmlDataSet::MaxDepth) {
                throw EDatabaseError(QStringLiteral("%1:%2:%3: elements nest deeper than %4")
                                         .arg(where)
                                         .arg(reader.lineNumber())
                                         .arg(reader.columnNumber())
                                         .arg(TXmlDataSet::MaxDepth));
            }
            TElement e;
            e.name = reader.qualifiedName().toString();
            e.localName = reader.name().toString();
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                e.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            }
            const int at = int(elements.size());
            elements[size_t(open.back())].children.push_back(at);
            elements.push_back(std::move(e));
            open.push_back(at);
            break;
        }
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters:
            // Appended, since child elements can split the text into pieces. Text outside the root
            // element is ignored.
            if (open.size() > 1) elements[size_t(open.back())].text += reader.text();
            break;
        default: break;
        }
    }
    // An error also ends the loop above, so it has to be told apart from a normal end here, before
    // the partial tree is used.
    if (reader.hasError()) {
        throw EDatabaseError(QStringLiteral("%1:%2:%3: %4")
                                 .arg(where)
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber())
                                 .arg(reader.errorString()));
    }
    return elements;
}

bool named(const TElement& e, const TTreeStep& step)
{
    // A step without a prefix matches any prefix: 'line' finds both 'line' and 'x:line', while
    // 'x:line' needs that prefix as written. Namespace URIs are not compared.
    return step.anyName || e.name == step.name || (!step.name.contains(QLatin1Char(':')) && e.localName == step.name);
}

void descend(const std::vector<TElement>& tree, int n, const TTreeStep& step, std::vector<int>& out)
{
    for (int c : tree[size_t(n)].children) {
        if (named(tree[size_t(c)], step)) out.push_back(c);
        // Goes on below a match as well, so nested elements of the same name are all found,
        // parents before their children.
        descend(tree, c, step, out);
    }
}

// From the root, or from element Start (a master row) where a name that finds nothing is no
// error (Strict false): that row has none.
std::vector<int> select(const std::vector<TElement>& tree, const QString& where, const QString& path, int Start = 0,
                        bool Strict = true)
{
    std::vector<TTreeStep> steps = ParseTreePath(path);
    if (steps.empty()) {
        steps.resize(2);
        steps[0].anyName = steps[1].anyName = true;   // the children of the root element
    }
    std::vector<int> nodes{Start};
    for (const TTreeStep& step : steps) {
        std::vector<int> next;
        // Nested starting elements can reach the same target: in '//a//b' a b under two nested a
        // elements is found twice but kept once, at its first place.
        QSet<int> seen;
        for (int n : nodes) {
            std::vector<int> mine;
            if (step.self) {
                mine.push_back(n);
            } else if (step.descendant) {
                descend(tree, n, step, mine);
            } else {
                for (int c : tree[size_t(n)].children) {
                    if (named(tree[size_t(c)], step)) mine.push_back(c);
                }
            }
            // [N] counts from 1 among what this step found under one element, as XPath does.
            for (int item : step.items) {
                // The brackets apply in turn. [*] is stored as -1 and leaves the list alone; [2]
                // on three elements leaves the second; a number past the end, or [0], leaves none.
                if (item > 0)
                    mine = item <= int(mine.size()) ? std::vector<int>{mine[size_t(item - 1)]} : std::vector<int>{};
                else if (item == 0)
                    mine.clear();
            }
            for (int m : mine) {
                if (!seen.contains(m)) {
                    seen.insert(m);
                    next.push_back(m);
                }
            }
        }
        // Only a plain name that finds nothing is an error. '*' and steps with brackets may come
        // up empty, and once they have, later steps are not blamed for it.
        if (Strict && next.empty() && !nodes.empty() && !step.anyName && !step.self && step.items.empty()) {
            throw EDatabaseError(
                QStringLiteral("%1: no element is named '%2' there (path '%3')").arg(where, step.name, path));
        }
        nodes = std::move(next);
    }
    return nodes;
}

// The names under a row that repeat (in any row) are lists, and those that hold elements (in
// any row) are groups: neither is a field. Keyed by the flattened name.
void findLists(const std::vector<TElement>& tree, int n, const QString& prefix, QSet<QString>& lists)
{
    // Counts within one parent: two 'line' elements under one row make a list, one in each of two
    // rows does not.
    QHash<QString, int> count;
    for (int c : tree[size_t(n)].children) ++count[tree[size_t(c)].name];
    for (int c : tree[size_t(n)].children) {
        const TElement& e = tree[size_t(c)];
        const QString name = prefix + e.name;
        if (count.value(e.name) > 1) {
            lists.insert(name.toUpper());
        } else if (!e.children.empty()) {
            // The slash marks a group, as opposed to a list. It cannot occur in an XML name, so
            // the two sorts of key never clash.
            lists.insert(name.toUpper() + QLatin1Char('/'));
            findLists(tree, c, name + QLatin1Char('_'), lists);
        }
    }
}

void addFields(const std::vector<TElement>& tree, int n, const QString& prefix, const QSet<QString>& lists,
               TTreeRows& rows)
{
    auto text = [](const QString& s) {
        TTreeCell cell;
        cell.kind = TTreeCell::Text;
        cell.text = s;
        return cell;
    };
    const TElement& self = tree[size_t(n)];
    // Serves the row and the groups inside it: the row's own attribute gives 'id', while that of a
    // nested customer arrives with the prefix and gives 'customer_id'.
    for (const auto& a : self.attributes) rows.Add(prefix + a.first, text(a.second));
    for (int c : self.children) {
        const TElement& e = tree[size_t(c)];
        const QString name = prefix + e.name;
        // One row that repeats the name drops the field from every row, so the columns do not
        // depend on how many items a row happens to have.
        if (lists.contains(name.toUpper())) continue;
        // An element that is empty here but holds elements in another row is a group there, and so
        // gives no field of its own here.
        if (e.children.empty() && !lists.contains(name.toUpper() + QLatin1Char('/'))) {
            rows.Add(name, text(e.text.trimmed()));
            for (const auto& a : e.attributes) rows.Add(name + QLatin1Char('_') + a.first, text(a.second));
        } else if (!e.children.empty()) {
            // A customer holding a city becomes the field customer_city.
            addFields(tree, c, name + QLatin1Char('_'), lists, rows);
        }
    }
}

}   // namespace

TXmlDataSet::TXmlDataSet(TComponent* owner) : TTreeDataSet(owner) {}

void TXmlDataSet::ReadRows(const QByteArray& bytes, TTreeRows& rows, TRowStore& store)
{
    const QString where = Where();
    const std::vector<TElement> tree = readTree(bytes, where);
    // The rows, each with the number of its master row (0 without MasterPath).
    std::vector<std::pair<int, qint64>> picked;
    const bool numbered = !MasterPath().trimmed().isEmpty();
    if (!numbered) {
        for (int r : select(tree, where, Path())) picked.emplace_back(r, 0);
    } else {
        const std::vector<int> masters = select(tree, where, MasterPath());
        for (size_t m = 0; m < masters.size(); ++m) {
            // Master rows keep their position as number even when some have no rows: if the second
            // of three has none, the numbers are 1 and 3. An element that lies under two nested
            // master rows can be picked for both.
            for (int r : select(tree, where, Path(), masters[m], false)) picked.emplace_back(r, qint64(m) + 1);
        }
        if (picked.empty() && !masters.empty()) {
            // a name no master row has anywhere is a typo: said as a whole path would say it
            (void)select(tree, where, MasterPath() + QLatin1Char('/') + Path());
        }
    }
    QSet<QString> lists;
    // Has to finish for all rows before the first walk, since a later row can turn a name into a
    // list or a group.
    for (const auto& [r, master] : picked) findLists(tree, r, QString(), lists);
    for (bool storing : {false, true}) {
        // Switches the collector over between the walks; from here on it takes no new columns.
        if (storing) rows.StartStoring(store);
        for (const auto& [r, master] : picked) {
            if (numbered) {
                TTreeCell number;
                number.kind = TTreeCell::Integer;
                number.integer = master;
                // Added before the document's fields, so it is the first column and wins over a
                // field of the same name in the row.
                rows.Add(MasterRowField(), number);
            }
            const TElement& row = tree[size_t(r)];
            addFields(tree, r, QString(), lists, rows);
            // A row without child elements, such as a tag element holding just 'red', would
            // otherwise lose its text. It comes after the attributes, so an attribute named value
            // takes precedence.
            if (row.children.empty() && !row.text.trimmed().isEmpty()) {
                rows.Add(QStringLiteral("value"), TTreeCell{TTreeCell::Text, 0, 0, row.text.trimmed()});
            }
            // Called even when the element gave no field at all, so that row still counts and is
            // stored with Nulls.
            rows.EndRow();
        }
    }
}

}   // namespace Bxr

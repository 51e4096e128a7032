/*
 * Reads JSON into a flat list of numbered nodes, picks rows from it by path and passes their
 * scalar members on as cells. Text goes through Qt's parser first and is then scanned a second
 * time for the order of its members, because a parsed object has them sorted by name. The tree
 * combines the two, and the selection walks it by node number, step by step along the path.
 * ReadRows runs these stages in turn and then feeds the picked rows to the collector twice, before
 * and after StartStoring. A document set by the host enters at the tree stage, having no text to
 * scan.
 */
#include "platform/data/JsonDataSet.h"

#include "platform/data/TreePath.h"
#include "platform/data/TreeRows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariant>
#include <vector>

namespace Bxr {

namespace {

// "WHERE:LINE:COLUMN: why", the place counted in characters from the byte Offset.
[[noreturn]] void failAt(const QString& where, const QByteArray& text, qsizetype offset, const QString& why)
{
    offset = qBound(qsizetype(0), offset, text.size());
    const qsizetype lineStart = text.lastIndexOf('\n', offset - 1) + 1;
    const int line = int(text.left(offset).count('\n')) + 1;
    const int column = int(QString::fromUtf8(text.mid(lineStart, offset - lineStart)).size()) + 1;
    throw EDatabaseError(QStringLiteral("%1:%2:%3: %4").arg(where).arg(line).arg(column).arg(why));
}

// The members of every object in the order the text gives them (a parsed QJsonObject keeps
// its keys sorted), objects numbered in the order their '{' appears. The text is valid JSON.
std::vector<QStringList> keyOrder(const QByteArray& text, const QString& where)
{
    std::vector<QStringList> keys;
    std::vector<int> open;   // the objects and arrays around (-1 an array)
    const char* p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '{') {
            // The number is taken before the list grows, so it is the index of the list added
            // next: the first '{' gets 0.
            open.push_back(int(keys.size()));
            keys.emplace_back();
        } else if (c == '[') {
            open.push_back(-1);
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == '"') {
            const qsizetype start = i;
            bool escaped = false;
            // A string is passed over whole, so braces and colons inside it do not count as
            // structure. The character after a backslash is skipped too, or an escaped quote would
            // end the string early.
            for (++i; i < n && p[i] != '"'; ++i) {
                if (p[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            }
            qsizetype j = i + 1;
            while (j < n && (p[j] == ' ' || p[j] == '\t' || p[j] == '\n' || p[j] == '\r')) ++j;
            // A string is a member's name only when a colon follows and the innermost open
            // container is an object; other strings are values.
            if (j < n && p[j] == ':' && !open.empty() && open.back() >= 0) {
                const QByteArray token = text.mid(start, i + 1 - start);
                const QString key = escaped ? QJsonDocument::fromJson("[" + token + "]").array().at(0).toString()
                                            : QString::fromUtf8(token.mid(1, token.size() - 2));
                QStringList& mine = keys[size_t(open.back())];
                // A parsed object holds one value per name, so a repeated name would read that
                // value twice and lose the other. The place reported is that of the repetition.
                if (mine.contains(key)) {
                    failAt(where, text, start, QStringLiteral("the member \"%1\" is given twice").arg(key));
                }
                mine << key;
            }
        }
    }
    return keys;
}

// The document as a tree that keeps the text's order of members.
struct TNode {
    QString key;   // its name in the object that holds it
    TTreeCell cell;   // a scalar's value
    bool object = false, array = false;
    // Numbers of the members or elements in reading order; empty for a scalar.
    std::vector<int> children;
};

// The nodes lie in one vector, numbered as they are entered: the root is 0 and a container comes
// before its content. Nothing is added after construction, so references from At stay good for the
// tree's life. Without an order list, members come in the sorted order of QJsonObject.
class TJsonTree {
public:
    TJsonTree(const QJsonDocument& doc, const std::vector<QStringList>* order) : m_order(order)
    {
        Add(QString(), doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    }
    const TNode& At(int i) const { return m_nodes[size_t(i)]; }

private:
    int Add(const QString& key, const QJsonValue& v)
    {
        // The node is known by its number, not by a reference, because the recursive calls below
        // grow m_nodes and may move it. The children are gathered in a local vector for the same
        // reason.
        const int at = int(m_nodes.size());
        m_nodes.emplace_back();
        m_nodes.back().key = key;
        std::vector<int> children;
        if (v.isObject()) {
            m_nodes[size_t(at)].object = true;
            const QJsonObject o = v.toObject();
            // The list is found by counting objects, which works only while this walk enters them
            // in the order of their '{'. For {"b":{"c":1},"a":{}} the lists are [b, a], [c] and
            // []; walking the sorted keys instead would give "a" the list of "b". The count must
            // therefore advance before the children are added.
            const QStringList keys = m_order && m_objects < m_order->size() ? (*m_order)[m_objects] : o.keys();
            ++m_objects;
            for (const QString& k : keys) children.push_back(Add(k, o.value(k)));
        } else if (v.isArray()) {
            m_nodes[size_t(at)].array = true;
            for (const QJsonValue e : v.toArray()) children.push_back(Add(QString(), e));
        } else {
            m_nodes[size_t(at)].cell = CellOf(v);
        }
        m_nodes[size_t(at)].children = std::move(children);
        return at;
    }

    static TTreeCell CellOf(const QJsonValue& v)
    {
        TTreeCell cell;
        switch (v.type()) {
        case QJsonValue::Bool:
            cell.kind = TTreeCell::Boolean;
            cell.integer = v.toBool() ? 1 : 0;
            break;
        case QJsonValue::Double:
            // Qt reports a number it holds as an integer as LongLong: 3 becomes an Integer cell,
            // 3.5 a Double. Going through toInteger keeps large whole numbers exact where a double
            // would round them.
            if (v.toVariant().typeId() == QMetaType::LongLong) {
                cell.kind = TTreeCell::Integer;
                cell.integer = v.toInteger();
            } else {
                cell.kind = TTreeCell::Double;
                cell.number = v.toDouble();
            }
            break;
        case QJsonValue::String:
            cell.kind = TTreeCell::String;
            cell.text = v.toString();
            break;
        default: break;
        }
        return cell;
    }

    std::vector<TNode> m_nodes;
    const std::vector<QStringList>* m_order;
    size_t m_objects = 0;
};

// The constructor does the whole selection; afterwards only the row numbers are read. It keeps a
// reference to the tree, which must outlive it.
class TJsonSelect {
public:
    // From the root, or from node Start (a master row) where a name that finds nothing is no
    // error (Strict false): that row has none.
    TJsonSelect(const TJsonTree& tree, const QString& where, const QString& path, int Start = 0, bool Strict = true)
        : m_tree(tree)
    {
        // The nodes reached so far; each step of the path replaces them with what it finds from
        // them.
        std::vector<int> nodes{Start};
        for (const TTreeStep& step : ParseTreePath(path)) {
            std::vector<int> next;
            if (step.self) {
                next = nodes;
            } else {
                for (int n : nodes) {
                    if (step.descendant) {
                        Descend(n, step, next);
                    } else {
                        Child(n, step, next);
                    }
                }
                // The error is for the step at which a name first finds nothing. A set already
                // empty, say after an index past the end of an array, passes through quietly, and
                // so does a wildcard.
                if (Strict && next.empty() && !nodes.empty() && !step.anyName) {
                    throw EDatabaseError(QStringLiteral("%1: nothing in the document is named '%2' (path '%3')")
                                             .arg(where, step.name, path));
                }
            }
            for (int item : step.items) next = Items(next, item);
            nodes = std::move(next);
        }
        // An array picked stands for its elements.
        for (int n : nodes) {
            // One level is opened: a root of [[1,2],[3]] gives two rows that are themselves
            // arrays.
            if (m_tree.At(n).array) {
                m_rows.insert(m_rows.end(), m_tree.At(n).children.begin(), m_tree.At(n).children.end());
            } else {
                m_rows.push_back(n);
            }
        }
    }
    const std::vector<int>& Rows() const { return m_rows; }

private:
    // Arrays are passed through to any depth, while a scalar has no children and so yields
    // nothing.
    void Child(int n, const TTreeStep& step, std::vector<int>& out) const
    {
        const TNode& node = m_tree.At(n);
        for (int c : node.children) {
            if (node.array) {
                Child(c, step, out);   // a name after an array means its elements' members
            } else if (step.anyName || m_tree.At(c).key == step.name) {
                out.push_back(c);
            }
        }
    }
    // Depth first, a match before its content, and matches are searched as well: looking for "a"
    // in {"a":{"a":1}} gives both nodes. Array elements have no name, so they match a wildcard
    // only.
    void Descend(int n, const TTreeStep& step, std::vector<int>& out) const
    {
        const TNode& node = m_tree.At(n);
        for (int c : node.children) {
            if (step.anyName || (node.object && m_tree.At(c).key == step.name)) out.push_back(c);
            Descend(c, step, out);
        }
    }
    // A negative item takes all the children, an object's members included. Any other is a
    // zero-based index applied to each array by itself: item 1 of [1,2] and [3] gives just the 2,
    // as the second array is too short.
    std::vector<int> Items(const std::vector<int>& nodes, int item) const
    {
        std::vector<int> out;
        for (int n : nodes) {
            const TNode& node = m_tree.At(n);
            if (item < 0 && (node.array || node.object)) {
                out.insert(out.end(), node.children.begin(), node.children.end());
            } else if (item >= 0 && node.array && item < int(node.children.size())) {
                out.push_back(node.children[size_t(item)]);
            }
        }
        return out;
    }

    const TJsonTree& m_tree;
    std::vector<int> m_rows;
};

// Nested objects are flattened into the row with their names joined: {"id":1,"to":{"city":"X"}}
// gives the fields id and to_city. Arrays inside a row give no field; a path has to pick them as
// rows.
void addFields(const TJsonTree& tree, int n, const QString& prefix, TTreeRows& rows)
{
    for (int c : tree.At(n).children) {
        const TNode& child = tree.At(c);
        if (child.object) {
            addFields(tree, c, prefix + child.key + QLatin1Char('_'), rows);
        } else if (!child.array) {
            rows.Add(prefix + child.key, child.cell);
        }
    }
}

}   // namespace

TJsonDataSet::TJsonDataSet(TComponent* owner) : TTreeDataSet(owner) {}

void TJsonDataSet::SetJson(const QJsonDocument& document)
{
    CheckInactive();
    m_document = document;
}

void TJsonDataSet::LoadStore(TRowStore& store)
{
    if (m_document.isNull()) {
        TTreeDataSet::LoadStore(store);
        return;
    }
    TTreeRows rows;
    // The empty bytes are never parsed here, since ReadRows prefers the document it finds in
    // m_document.
    ReadRows(QByteArray(), rows, store);
}

void TJsonDataSet::ReadRows(const QByteArray& bytes, TTreeRows& rows, TRowStore& store)
{
    const QString where = m_document.isNull() ? Where() : Kind();
    QJsonDocument parsed = m_document;
    std::vector<QStringList> order;
    if (parsed.isNull()) {
        // The byte order mark is cut off before parsing, scanning and error reporting, so that
        // their offsets all refer to the same text.
        const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        QJsonParseError error;
        parsed = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError) {
            // The offset is just past the character that stopped the reading.
            failAt(where, text, qMax(0, error.offset - 1), error.errorString());
        }
        order = keyOrder(text, where);
    }
    // The list is empty for a host's document and for a text without objects; the tree then does
    // without it.
    const TJsonTree tree(parsed, order.empty() ? nullptr : &order);
    // The rows, each with the number of its master row (0 without MasterPath).
    std::vector<std::pair<int, qint64>> picked;
    if (MasterPath().trimmed().isEmpty()) {
        const TJsonSelect select(tree, where, Path());
        for (int r : select.Rows()) picked.emplace_back(r, 0);
    } else {
        const TJsonSelect masterRows(tree, where, MasterPath());
        const std::vector<int>& masters = masterRows.Rows();
        for (size_t m = 0; m < masters.size(); ++m) {
            // Masters are numbered from 1 by their position, whether or not they have rows: if the
            // second of three has none, the numbers that appear are 1 and 3.
            const TJsonSelect under(tree, where, Path(), masters[m], false);
            for (int r : under.Rows()) picked.emplace_back(r, qint64(m) + 1);
        }
        if (picked.empty() && !masters.empty()) {
            // a name no master row has anywhere is a typo: said as a whole path would say it
            (void)TJsonSelect(tree, where, MasterPath() + QLatin1Char('.') + Path());
        }
    }
    const bool numbered = !MasterPath().trimmed().isEmpty();
    // Both passes add the same cells in the same order. The first shows the collector the fields
    // and their kinds, which must be known before the second stores anything.
    for (bool storing : {false, true}) {
        if (storing) rows.StartStoring(store);
        for (const auto& [r, master] : picked) {
            if (numbered) {
                TTreeCell number;
                number.kind = TTreeCell::Integer;
                number.integer = master;
                rows.Add(MasterRowField(), number);
            }
            const TNode& row = tree.At(r);
            // A scalar row becomes one field named "value". An array row adds no cell of its own
            // but still counts as a row.
            if (row.object) {
                addFields(tree, r, QString(), rows);
            } else if (!row.array) {
                rows.Add(QStringLiteral("value"), row.cell);
            }
            rows.EndRow();
        }
    }
}

}   // namespace Bxr

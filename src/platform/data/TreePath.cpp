/*
 * Parses a row path from left to right into a list of steps. Each pass of the main loop takes an
 * optional or required separator, then a name, then its brackets, with one shared position moving
 * through the text. '$.orders[*]' becomes a single step with the name orders and the items {-1}. A
 * malformed path ends in an exception that gives the column reached.
 */
#include "platform/data/TreePath.h"

#include "platform/data/DataSet.h"

namespace Bxr {

namespace {

class TPathReader {
public:
    explicit TPathReader(const QString& text) : m_text(text) {}

    std::vector<TTreeStep> Read()
    {
        std::vector<TTreeStep> steps;
        if (At('$')) {
            ++m_pos;
            // Brackets straight after '$' have no name to belong to, so '$[*]' becomes a self
            // step. In "$['unit price']" the bracket holds a name and is left to the loop below.
            if (At('[') && !QuotedNext()) {
                TTreeStep self;
                self.self = true;
                ReadItems(self);
                steps.push_back(self);
            }
        }
        bool first = true;
        while (m_pos < m_text.size()) {
            TTreeStep step;
            if (m_text.mid(m_pos, 2) == QLatin1String("//") || m_text.mid(m_pos, 2) == QLatin1String("..")) {
                step.descendant = true;
                m_pos += 2;
            } else if (At('/') || At('.')) {
                // A leading '/' is eaten here like any separator, so '/orders/order' gives two
                // steps, not an empty one before them.
                ++m_pos;
            } else if (!first && !(At('[') && QuotedNext())) {
                Fail(QStringLiteral("'.' or '/' expected"));
            }
            ReadName(step);
            ReadItems(step);
            steps.push_back(step);
            first = false;
        }
        // Empty text or a lone '$' gives no steps; the caller decides what that selects.
        return steps;
    }

private:
    bool At(char c) const { return m_pos < m_text.size() && m_text[m_pos] == QLatin1Char(c); }
    bool QuotedNext() const { return m_text.mid(m_pos + 1, 1) == QLatin1String("'"); }

    [[noreturn]] void Fail(const QString& why) const
    {
        throw EDatabaseError(QStringLiteral("bad path '%1' at column %2: %3").arg(m_text).arg(m_pos + 1).arg(why));
    }

    void ReadName(TTreeStep& step)
    {
        if (At('*')) {
            step.anyName = true;
            ++m_pos;
            return;
        }
        if (At('[') && QuotedNext()) {
            ++m_pos;
            step.name = ReadQuoted();
            Expect(']');
            return;
        }
        const int start = m_pos;
        while (m_pos < m_text.size() && !QStringLiteral("./[]*'").contains(m_text[m_pos]) && !m_text[m_pos].isSpace()) {
            ++m_pos;
        }
        // An empty name is refused, so a path ending in a separator fails: 'a.' stops at column 3.
        if (m_pos == start) Fail(QStringLiteral("a name or '*' expected"));
        step.name = m_text.mid(start, m_pos - start);
    }

    QString ReadQuoted()
    {
        ++m_pos;   // the quote
        // There is no escape for a quote: the name ends at the next one, but may hold dots,
        // slashes and spaces.
        const int end = int(m_text.indexOf(QLatin1Char('\''), m_pos));
        if (end < 0) Fail(QStringLiteral("the quoted name is not closed"));
        const QString name = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return name;
    }

    void Expect(char c)
    {
        if (!At(c)) Fail(QStringLiteral("'%1' expected").arg(QLatin1Char(c)));
        ++m_pos;
    }

    void ReadItems(TTreeStep& step)
    {
        while (At('[')) {
            ++m_pos;
            if (At('*')) {
                ++m_pos;
                step.items.push_back(-1);
            } else {
                const int start = m_pos;
                while (m_pos < m_text.size() && m_text[m_pos].isDigit()) ++m_pos;
                bool ok = false;
                const int n = m_text.mid(start, m_pos - start).toInt(&ok);
                // toInt fails on no digits as well as on a number too big for int, so '[]' and
                // '[99999999999]' both end here.
                if (!ok) Fail(QStringLiteral("'*' or an item number expected"));
                step.items.push_back(n);
            }
            Expect(']');
        }
    }

    // Only a reference: the text must outlive the reader. In ParseTreePath the trimmed temporary
    // lives until Read has returned.
    const QString& m_text;
    int m_pos = 0;
};

}   // namespace

std::vector<TTreeStep> ParseTreePath(const QString& text)
{
    return TPathReader(text.trimmed()).Read();
}

}   // namespace Bxr

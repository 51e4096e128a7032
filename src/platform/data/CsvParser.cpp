/*
 * Scans CSV text from front to back in one pass, cutting it into records and passing each to a
 * callback. The scanner keeps one position and one line number, which its reading methods share
 * and advance, so each method must leave the position just after what it has consumed. Errors are
 * thrown with the source name and line, after earlier records have already been handed over.
 * ParseCsv is the same scan with a callback that collects copies.
 */
#include "platform/data/CsvParser.h"

#include "platform/data/DataSet.h"

namespace Bxr {

namespace {
class CsvScanner {
public:
    CsvScanner(const QString& text, QChar delimiter, const QString& source)
        : m_text(text), m_delim(delimiter), m_source(source)
    {}

    void Run(const std::function<void(const TCsvRecord&)>& each)
    {
        TCsvRecord rec;
        while (m_pos < m_text.size()) {
            // Skipped lines still count in m_line. A line holding blanks is not empty: it gives a
            // record with one field.
            if (AtLineEnd()) {   // a blank line
                SkipLineEnd();
                continue;
            }
            ReadRecord(rec);
            each(rec);
        }
    }

private:
    bool AtLineEnd() const { return m_text[m_pos] == '\n' || m_text[m_pos] == '\r'; }

    // CR LF is taken as one line end and a lone CR or LF also counts, so m_line grows by one in
    // each case.
    void SkipLineEnd()
    {
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') {
            ++m_pos;
        }
        ++m_pos;
        ++m_line;
    }

    [[noreturn]] void Fail(int line, const QString& what) const
    {
        throw EDatabaseError(QStringLiteral("%1, line %2: %3").arg(m_source).arg(line).arg(what));
    }

    // Must start on a character that is neither a line end nor past the text, which Run ensures.
    // The two lists grow together, one quoted flag per field.
    void ReadRecord(TCsvRecord& rec)
    {
        rec.fields.clear();
        rec.quoted.clear();
        rec.line = m_line;
        for (;;) {
            // A quote opens a quoted field only as its first character; a blank before it makes
            // the field plain, and the quote is then an error.
            const bool quoted = m_text[m_pos] == '"';
            rec.fields.append(quoted ? ReadQuoted() : ReadPlain());
            rec.quoted.append(quoted);
            if (m_pos >= m_text.size()) {
                return;
            }
            if (AtLineEnd()) {
                SkipLineEnd();
                return;
            }
            ++m_pos;   // the delimiter
            // A delimiter at the end of a line has one more field after it: "a,b," gives "a", "b"
            // and an empty, unquoted third field.
            if (m_pos >= m_text.size() || AtLineEnd()) {   // a trailing empty field
                rec.fields.append(QString());
                rec.quoted.append(false);
            }
            if (m_pos >= m_text.size()) {
                return;
            }
            if (AtLineEnd()) {
                SkipLineEnd();
                return;
            }
        }
    }

    QString ReadPlain()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != m_delim && !AtLineEnd()) {
            if (m_text[m_pos] == '"') {
                Fail(m_line, QStringLiteral("a quote inside an unquoted field"));
            }
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    QString ReadQuoted()
    {
        // The starting line is kept because an unclosed quote swallows the rest of the text; the
        // last line would not show where the trouble began.
        const int startLine = m_line;
        QString value;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size()) {
                Fail(startLine, QStringLiteral("a quoted field is not closed"));
            }
            const QChar c = m_text[m_pos];
            if (c == '"') {
                // Two quotes inside the field stand for one: the quoted text "a""b" yields a"b.
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    value.append('"');
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            // Only LF is counted, so a CR LF inside the quotes adds one line. Both characters stay
            // in the value.
            if (c == '\n') {
                ++m_line;
            }
            value.append(c);
            ++m_pos;
        }
        if (m_pos < m_text.size() && m_text[m_pos] != m_delim && !AtLineEnd()) {
            Fail(m_line, QStringLiteral("text after a closing quote"));
        }
        return value;
    }

    // Held by reference, so the text must outlive the scanner.
    const QString& m_text;
    QChar m_delim;
    QString m_source;
    int m_pos = 0;
    int m_line = 1;
};
}   // namespace

QList<TCsvRecord> ParseCsv(const QString& text, QChar delimiter, const QString& sourceName)
{
    QList<TCsvRecord> records;
    // The append stores a copy, which is required because the scanner clears and refills the same
    // record.
    ForEachCsvRecord(text, delimiter, sourceName, [&records](const TCsvRecord& r) { records.append(r); });
    return records;
}

void ForEachCsvRecord(const QString& text, QChar delimiter, const QString& sourceName,
                      const std::function<void(const TCsvRecord&)>& Each)
{
    CsvScanner(text, delimiter, sourceName).Run(Each);
}

}   // namespace Bxr

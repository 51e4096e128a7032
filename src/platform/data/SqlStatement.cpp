/*
 * Reads an SQL text just closely enough to count its statements, keep the first word and notice a
 * quote or comment left open. WhyNotOneReadingStatement gets that summary from ScanSqlText and
 * turns it into an error text, or into an empty string when the text passes. ScanSqlText picks the
 * lexical rules of the dialect and hands them to scan, twice for MySQL; for an unknown dialect it
 * counts semicolons without looking at quotes. Nothing is kept between calls.
 */
#include "platform/data/SqlStatement.h"

#include <QStringList>

namespace Bxr {

namespace {

// '$' is not a word character here, so scan has to look at the character before a '$' itself to
// tell a dollar quote from the middle of a name.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

struct LexRules {
    bool backslashEscapes = false;   // in every '...' and "..." (MySQL's default)
    bool eStrings = false;   // E'...' knows backslash escapes (PostgreSQL)
    bool nestedComments = false;
    bool hashComments = false;
    bool dollarQuotes = false;
    bool backticks = false;
    bool dashDashNeedsBlank = false;   // MySQL: "--" starts a comment only before a blank
    bool executableComments = false;   // MySQL runs what /*! ... */ holds
};

// Quoted texts and ordinary comments are consumed whole by their own branch, so a semicolon the
// main loop meets lies outside them and ends a statement. Every branch must move i forward, or the
// loop would not end.
TSqlText scan(const QString& Sql, const LexRules& rules)
{
    TSqlText result;
    const qsizetype n = Sql.size();
    bool inStatement = false;   // the current statement holds something
    // Called for whatever is not a blank, a semicolon or an ordinary comment. Only the first such
    // token after a semicolon raises the count; later ones return at once.
    auto startToken = [&](qsizetype at) {
        if (inStatement) {
            return;
        }
        inStatement = true;
        ++result.Statements;
        if (result.Statements == 1) {
            qsizetype end = at;
            while (end < n && isWordChar(Sql[end])) {
                ++end;
            }
            // "select*" gives "SELECT", while "(SELECT 1)" gives just "(", as a token that starts
            // with no word character is recorded by that one character.
            result.FirstWord = end > at ? Sql.mid(at, end - at).toUpper() : Sql.mid(at, 1);
        }
    };
    // Looking past the end gives a null character, which equals none of the characters tested for,
    // so the lookaheads need no bounds check of their own.
    auto at = [&](qsizetype i) { return i < n ? Sql[i] : QChar(); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = Sql[i];
        const QChar next = at(i + 1);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char(';')) {
            // The count rises at the next token, not here, so "SELECT 1;;" is still one statement
            // and a text of semicolons alone holds none.
            inStatement = false;
            ++i;
        } else if ((c == QLatin1Char('-') && next == QLatin1Char('-') &&
                    (!rules.dashDashNeedsBlank || at(i + 2).isSpace() || i + 2 >= n)) ||
                   (c == QLatin1Char('#') && rules.hashComments)) {
            // Stops at the line break or the end of the text; such a comment needs no closing
            // mark, so it never sets Unterminated.
            while (i < n && Sql[i] != QLatin1Char('\n')) {
                ++i;
            }
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            if (rules.executableComments && (at(i + 2) == QLatin1Char('!') || at(i + 2) == QLatin1Char('+'))) {
                startToken(i);   // its content is read as statement text; "*/" is then punctuation
                i += 3;
                continue;
            }
            int depth = 1;
            i += 2;
            while (depth > 0 && i < n) {
                if (rules.nestedComments && Sql[i] == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (Sql[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            result.Unterminated = result.Unterminated || depth > 0;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (c == QLatin1Char('`') && rules.backticks)) {
            startToken(i);
            // E'...' is PostgreSQL's escape string: the letter E standing alone right before it.
            const bool eString = rules.eStrings && c == QLatin1Char('\'') && i > 0 &&
                (Sql[i - 1] == QLatin1Char('E') || Sql[i - 1] == QLatin1Char('e')) &&
                (i < 2 || !isWordChar(Sql[i - 2]));
            // An E before the quote was already consumed as a word, which is why it is found by
            // looking back. Backtick names take no backslash escapes under either setting.
            const bool escapes = c != QLatin1Char('`') && (rules.backslashEscapes || eString);
            bool closed = false;
            for (++i; i < n; ++i) {
                // Steps over the escaped character, so the quote in 'a\'b' does not close the
                // text.
                if (escapes && Sql[i] == QLatin1Char('\\')) {
                    ++i;
                } else if (Sql[i] == c) {
                    if (at(i + 1) == c) {
                        ++i;   // a doubled quote is one quote
                    } else {
                        closed = true;
                        ++i;
                        break;
                    }
                }
            }
            result.Unterminated = result.Unterminated || !closed;
        } else if (c == QLatin1Char('$') && rules.dollarQuotes && (i == 0 || !isWordChar(Sql[i - 1]))) {
            // $tag$ ... $tag$, the tag empty or an identifier not starting with a digit ($1 is a
            // parameter).
            qsizetype end = i + 1;
            if (end < n && !Sql[end].isDigit()) {
                while (end < n && isWordChar(Sql[end])) {
                    ++end;
                }
            }
            startToken(i);
            // For "$f$ a; b $f$" the tag is "$f$"; the search starts behind it and i lands after
            // the closing one, so the semicolon is skipped. For "$1" the character at end is the
            // digit, so only the '$' is consumed and the digit is read next as a word.
            if (at(end) == QLatin1Char('$')) {
                const QString tag = Sql.mid(i, end - i + 1);
                const qsizetype close = Sql.indexOf(tag, end + 1);
                result.Unterminated = result.Unterminated || close < 0;
                i = close < 0 ? n : close + tag.size();
            } else {
                i = end;
            }
        } else {
            startToken(i);
            if (isWordChar(c)) {
                while (i < n && isWordChar(Sql[i])) {
                    ++i;
                }
            } else {
                ++i;
            }
        }
    }
    return result;
}

}   // namespace

TSqlText ScanSqlText(const QString& Sql, TSqlDialect Dialect)
{
    LexRules rules;
    switch (Dialect) {
    case TSqlDialect::PostgreSQL:
        rules.eStrings = rules.nestedComments = rules.dollarQuotes = true;
        return scan(Sql, rules);
    case TSqlDialect::MySQL: {
        rules.hashComments = rules.backticks = rules.dashDashNeedsBlank = rules.executableComments = true;
        // Backslashes escape unless the server runs with NO_BACKSLASH_ESCAPES: the text must
        // read as one statement either way.
        rules.backslashEscapes = true;
        // The stricter result of both readings is kept. In "SELECT 'a\'; SELECT 'b'" the escaped
        // reading finds one statement and an open quote, the plain one two closed statements;
        // merged, that is two statements and Unterminated. The first word is the same in both,
        // since they can differ only after a quote.
        TSqlText escaped = scan(Sql, rules);
        rules.backslashEscapes = false;
        const TSqlText plain = scan(Sql, rules);
        escaped.Statements = qMax(escaped.Statements, plain.Statements);
        escaped.Unterminated = escaped.Unterminated || plain.Unterminated;
        return escaped;
    }
    case TSqlDialect::Other: break;
    }
    // Unknown quoting: any semicolon but a trailing one counts as the end of a statement.
    TSqlText result;
    QString rest = Sql.trimmed();
    // Trailing semicolons go in a loop with the blanks between them, so "SELECT 1; ;" counts as
    // one statement. A semicolon within quotes still counts: "SELECT ';' AS x" gives 2 and is
    // refused.
    while (rest.endsWith(QLatin1Char(';'))) {
        rest.chop(1);
        rest = rest.trimmed();
    }
    if (!rest.isEmpty()) {
        result.Statements = int(rest.count(QLatin1Char(';'))) + 1;
        qsizetype end = 0;
        while (end < rest.size() && isWordChar(rest[end])) {
            ++end;
        }
        result.FirstWord = end > 0 ? rest.left(end).toUpper() : rest.left(1);
    }
    return result;
}

QString WhyNotOneReadingStatement(const QString& Sql, TSqlDialect Dialect)
{
    const TSqlText text = ScanSqlText(Sql, Dialect);
    // Tested before the count, because an open quote or comment swallows the semicolons after it
    // and makes the count meaningless.
    if (text.Unterminated) {
        return QStringLiteral("a quote or comment of the SQL statement is not closed");
    }
    if (text.Statements == 0) {
        return QStringLiteral("no SQL statement given");
    }
    if (text.Statements > 1) {
        return QStringLiteral("only one statement may be given");
    }
    static const QStringList reading = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                        QStringLiteral("TABLE"),  QStringLiteral("SHOW"), QStringLiteral("(")};
    // The comparison is exact and relies on FirstWord being upper case. Only this first word is
    // looked at, so for "(" the word behind it is not checked.
    if (!reading.contains(text.FirstWord)) {
        return QStringLiteral("only a statement that reads may be given (SELECT, WITH, VALUES, TABLE or SHOW), not %1")
            .arg(text.FirstWord);
    }
    return QString();
}

}   // namespace Bxr

// The token reader of the expression parser.

#include "expr/ExprParser.h"

namespace Bxr {

namespace {

constexpr int MaxLiteralLength = 256;

bool IsBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}
bool IsAsciiLetter(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

// Beyond ASCII every letter or digit belongs to a name, so names in any script read whole.
bool IsWideNameChar(QChar c)
{
    return c.unicode() >= 0x80 && c.isLetterOrNumber();
}

bool IsNameStart(QChar c)
{
    const ushort u = c.unicode();
    return IsAsciiLetter(c) || c == '_' || (u >= 0x81 && u <= 0xFE) || IsWideNameChar(c);
}

bool IsNameChar(QChar c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '[' || c == ']' || IsWideNameChar(c);
}

bool IsExponentMark(QChar c)
{
    return c == 'E' || c == 'e';
}

}   // namespace

void TExprParser::Error(const QString& message) const
{
    throw EDatabaseError(message);
}

void TExprParser::SkipBlanks()
{
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
}

// Skips one comment; a comment ends at its first "*", which must be followed by "/".
bool TExprParser::SkipComment()
{
    if (m_text.mid(m_pos, 2) != QLatin1String("/*")) return false;
    m_pos += 2;
    while (m_pos < m_text.size() && m_text[m_pos] != '*') ++m_pos;
    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
        m_pos += 2;
        return true;
    }
    const QString stop = m_pos < m_text.size() ? QString(m_text[m_pos]) : QString();
    Error(QStringLiteral("Invalid expression character: '%1'").arg(stop));
}

void TExprParser::NextToken()
{
    m_prevTokenKind = m_tokenKind;
    m_token.clear();
    SkipBlanks();
    if (SkipComment()) SkipBlanks();
    m_tokenStart = m_pos;
    if (m_pos >= m_text.size()) {
        m_tokenKind = etEnd;
        return;
    }
    const QChar c = m_text[m_pos];
    if (IsNameStart(c)) {
        ReadName();
        return;
    }
    if (c == '[') {
        ReadBracketName();
        return;
    }
    if (c == '\'') {
        ReadString();
        return;
    }
    if (c == '-' || IsDigit(c)) {
        const bool afterOperand = m_prevTokenKind == etLiteral || m_prevTokenKind == etName ||
            m_prevTokenKind == etSymbol || m_prevTokenKind == etRParen;
        // Only a minus can be the operator; a digit after an operand starts a number, which
        // then fails as a stray token.
        // A minus before a name or "(" is the sign of that operand (the grammar reads it as 0 - x).
        const QChar next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : QChar();
        if (c == '-' && (afterOperand || !(IsDigit(next) || next == '.'))) {
            ++m_pos;
            m_tokenKind = etSUB;
            return;
        }
        ReadNumber();
        return;
    }
    ++m_pos;
    const QChar next = m_pos < m_text.size() ? m_text[m_pos] : QChar();
    switch (c.unicode()) {
    case '(': m_tokenKind = etLParen; return;
    case ')': m_tokenKind = etRParen; return;
    case ',': m_tokenKind = etComma; return;
    case '+': m_tokenKind = etADD; return;
    case '*': m_tokenKind = etMUL; return;
    case '/': m_tokenKind = etDIV; return;
    case '=': m_tokenKind = etEQ; return;
    case '<':
        if (next == '=') {
            ++m_pos;
            m_tokenKind = etLE;
        } else if (next == '>') {
            ++m_pos;
            m_tokenKind = etNE;
        } else
            m_tokenKind = etLT;
        return;
    case '>':
        if (next == '=') {
            ++m_pos;
            m_tokenKind = etGE;
        } else
            m_tokenKind = etGT;
        return;
    default: Error(QStringLiteral("Invalid expression character: '%1'").arg(c));
    }
}

void TExprParser::ReadName()
{
    const int start = m_pos++;
    while (m_pos < m_text.size() && IsNameChar(m_text[m_pos])) ++m_pos;
    m_token = m_text.mid(start, m_pos - start);
    m_tokenKind = etSymbol;
    if (m_token.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0)
        m_tokenKind = etLIKE;
    else if (m_token.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0)
        m_tokenKind = etIN;
    else if (m_token.compare(QLatin1String("IS"), Qt::CaseInsensitive) == 0)
        ReadIsRule();
}

QString TExprParser::ReadWord()
{
    SkipBlanks();
    const int start = m_pos;
    while (m_pos < m_text.size() && IsAsciiLetter(m_text[m_pos])) ++m_pos;
    return m_text.mid(start, m_pos - start);
}

// IS NULL / IS NOT NULL, in any letter case.
void TExprParser::ReadIsRule()
{
    QString word = ReadWord();
    bool negated = false;
    if (word.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0) {
        negated = true;
        word = ReadWord();
    }
    if (word.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0) Error(QStringLiteral("Invalid use of keyword"));
    m_tokenKind = negated ? etISNOTNULL : etISNULL;
}

void TExprParser::ReadBracketName()
{
    const int close = m_text.indexOf(']', m_pos + 1);
    if (close < 0) Error(QStringLiteral("Unterminated field name"));
    m_token = m_text.mid(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    m_tokenKind = etName;
}

void TExprParser::ReadString()
{
    ++m_pos;
    QString text;
    for (;;) {
        if (m_pos >= m_text.size()) Error(QStringLiteral("Unterminated string constant"));
        const QChar c = m_text[m_pos++];
        if (c == '\'') {
            if (m_pos < m_text.size() && m_text[m_pos] == '\'')
                ++m_pos;
            else
                break;
        }
        if (text.size() < MaxLiteralLength) text.append(c);
    }
    // The cut falls between characters, never inside a surrogate pair.
    if (text.size() == MaxLiteralLength && text.back().isHighSurrogate()) text.chop(1);
    m_token = text;
    m_tokenKind = etLiteral;
    m_numericLit = false;
}

// A number is digits and points, then an exponent: "E" or "e", a sign, digits. A sign anywhere
// else ends the number, so "5-3" and "Qty*2+1" read as the operations they spell.
void TExprParser::ReadNumber()
{
    const int start = m_pos++;
    const auto at = [this](int p) { return p < m_text.size() ? m_text[p] : QChar(); };
    while (IsDigit(at(m_pos)) || at(m_pos) == '.') ++m_pos;
    if (IsExponentMark(at(m_pos))) {
        int p = m_pos + 1;
        if (at(p) == '+' || at(p) == '-') ++p;
        // "2E" or "2E+" with no digit stays one token that fails as a number.
        while (IsDigit(at(p))) ++p;
        m_pos = p;
    }
    m_token = m_text.mid(start, m_pos - start);
    m_tokenKind = etLiteral;
    m_numericLit = true;
}

bool TExprParser::TokenSymbolIs(const char* keyword) const
{
    return m_tokenKind == etSymbol && m_token.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

QString TExprParser::TokenName() const
{
    if (m_tokenKind == etEnd) return QStringLiteral("nothing");
    return QLatin1Char('\'') + m_text.mid(m_tokenStart, m_pos - m_tokenStart) + QLatin1Char('\'');
}

bool TExprParser::NextIsLParen() const
{
    int p = m_pos;
    while (p < m_text.size() && IsBlank(m_text[p])) ++p;
    return p < m_text.size() && m_text[p] == '(';
}

}   // namespace Bxr

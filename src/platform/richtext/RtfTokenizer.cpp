/*
 * Cuts RTF bytes into tokens, one for each call, moving a single read position forward through the
 * data. A backslash leads to the control reader, which hands over to the word reader when a letter
 * follows. Text in a token is a view into the caller's bytes, so those bytes must outlive the
 * tokens. Running out of data gives the end token, and so does each later call.
 */
#include "platform/richtext/RtfTokenizer.h"

#include <algorithm>
#include <climits>

namespace Bxr {

namespace {
constexpr qsizetype kMaxWordLength = 32;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}   // namespace

TRtfToken TRtfTokenizer::Next()
{
    TRtfToken t;
    while (m_pos < m_data.size()) {
        char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            t.Kind = TRtfToken::tkGroupOpen;
            return t;
        case '}':
            ++m_pos;
            t.Kind = TRtfToken::tkGroupClose;
            return t;
        case '\\': return ReadControl();
        case '\r':
        case '\n':
        case '\0':
            ++m_pos;   // line ends and NULs in the source are not content
            continue;
        default: {
            qsizetype start = m_pos;
            while (m_pos < m_data.size()) {
                char d = m_data[m_pos];
                // The stop set matches the cases above, so "ab", a line end and "cd" come out as
                // two text tokens.
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == '\0') {
                    break;
                }
                ++m_pos;
            }
            t.Kind = TRtfToken::tkText;
            t.Text = m_data.sliced(start, m_pos - start);
            return t;
        }
        }
    }
    return t;
}

TRtfToken TRtfTokenizer::ReadControl()
{
    TRtfToken t;
    ++m_pos;   // the backslash
    if (m_pos >= m_data.size()) {
        return t;
    }
    char c = m_data[m_pos];
    if (IsLetter(c)) {
        return ReadWord();
    }
    ++m_pos;
    if (c == '\'') {
        int hi = m_pos < m_data.size() ? HexValue(m_data[m_pos]) : -1;
        int lo = m_pos + 1 < m_data.size() ? HexValue(m_data[m_pos + 1]) : -1;
        if (hi < 0 || lo < 0) {
            return Next();   // a broken escape is dropped
        }
        m_pos += 2;
        t.Kind = TRtfToken::tkHex;
        // For example \'e9 gives 14 * 16 + 9 = 233.
        t.Byte = static_cast<unsigned char>(hi * 16 + lo);
        return t;
    }
    // An escaped brace arrives here as a symbol, so it does not open or close a group.
    t.Kind = TRtfToken::tkSymbol;
    t.Symbol = c;
    return t;
}

TRtfToken TRtfTokenizer::ReadWord()
{
    TRtfToken t;
    t.Kind = TRtfToken::tkWord;
    qsizetype start = m_pos;
    while (m_pos < m_data.size() && IsLetter(m_data[m_pos])) {
        ++m_pos;
    }
    // The position has passed all the letters, so in a 40-letter word the last 8 are dropped and
    // do not turn into text.
    t.Text = m_data.sliced(start, std::min(m_pos - start, kMaxWordLength));
    // A minus sign counts only before a digit; otherwise it stays in the data as text.
    bool negative = m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && IsDigit(m_data[m_pos + 1]);
    if (negative) {
        ++m_pos;
    }
    if (m_pos < m_data.size() && IsDigit(m_data[m_pos])) {
        long long value = 0;
        while (m_pos < m_data.size() && IsDigit(m_data[m_pos])) {
            // Digits past the int range are still consumed but no longer added. The value stops
            // below 22 thousand million, which fits long long, and the clamp then brings it to
            // INT_MAX or INT_MIN.
            if (value <= INT_MAX) {
                value = value * 10 + (m_data[m_pos] - '0');
            }
            ++m_pos;
        }
        value = negative ? -value : value;
        t.Param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
        t.HasParam = true;
    }
    if (m_pos < m_data.size() && m_data[m_pos] == ' ') {
        ++m_pos;   // the delimiting blank belongs to the word
    }
    if (t.Text == "bin" && t.HasParam) {
        // Raw bytes follow; they may hold braces and backslashes of their own.
        qsizetype n = std::min<qsizetype>(std::max(t.Param, 0), m_data.size() - m_pos);
        m_pos += n;
        t.Kind = TRtfToken::tkBinary;
    }
    return t;
}

}   // namespace Bxr

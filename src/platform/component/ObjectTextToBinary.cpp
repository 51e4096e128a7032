/*
 * Parses the text form of a component tree and writes the matching binary stream as it goes,
 * without building a tree in between. A scanner produces one token at a time, and recursive
 * converters look at the current token, write through the shared writer and move on. Since output
 * follows input order, source places can be noted as stream offsets and looked up afterwards by
 * binary search. Syntax errors carry the line where the current token starts, and write errors
 * leave as parse errors too.
 */
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Bxr {

namespace {
enum class Tok { End, Ident, Integer, Float, String, Symbol };

// On entry to a converter for a part of the text, m_tok is the first token of that part, and on
// return it is the first token after it. A new converter must keep to this, or its caller will
// skip or reread a token.
class TextToBinary {
public:
    TextToBinary(const QString& text, TTextSourceMap* map) : m_text(text), m_map(map), m_writer(m_out) { Next(); }

    QByteArray Convert()
    {
        m_writer.WriteSignature();
        ConvertObject();
        if (m_tok != Tok::End) {
            Error(QStringLiteral("end of text expected"));
        }
        return m_out;
    }

private:
    [[noreturn]] void Error(const QString& what) const
    {
        // This is where the token began, so a bad character code late in a string is reported at
        // the string's opening, and bad hex data at its brace.
        if (m_map) {
            m_map->errorLine = m_tokLine;
            m_map->errorColumn = m_tokColumn;
        }
        throw EParserError(QStringLiteral("Line %1: %2").arg(m_tokLine).arg(what));
    }

    // Notes that what is written next comes from the current token's place.
    void Mark()
    {
        // Call this before writing: the size of m_out is then the offset at which the part will
        // begin. Since the output only grows, entries come out sorted, which At relies on.
        if (m_map) m_map->entries.append({int(m_out.size()), m_tokLine, m_tokColumn});
    }

    // at is the index of the line feed, so the character after it gets column 1. Code that steps
    // over a line feed must call this, or later error places are wrong.
    void NewLine(int at)
    {
        ++m_line;
        m_lineStart = at + 1;
    }

    // Past the end this gives a null character, which is no digit, quote or letter, so loops built
    // on it stop there.
    QChar Peek(int ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar(); }
    static bool identStart(QChar c) { return c == '_' || (c.unicode() < 128 && c.isLetter()); }
    static bool identPart(QChar c) { return identStart(c) || (c.unicode() < 128 && c.isDigit()); }

    void SkipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) {
            if (m_text[m_pos] == '\n') NewLine(m_pos);
            ++m_pos;
        }
    }

    void Next()
    {
        SkipSpace();
        m_tokLine = m_line;
        m_tokColumn = m_pos - m_lineStart + 1;
        m_value.clear();
        if (m_pos >= m_text.size()) {
            m_tok = Tok::End;
            return;
        }
        const QChar c = m_text[m_pos];
        if (identStart(c)) {
            ScanIdent();
        } else if (c.isDigit() || (c == '$' && m_pos + 1 < m_text.size())) {
            ScanNumber();
        } else if (c == '\'' || c == '#') {
            ScanString();
        } else {
            m_tok = Tok::Symbol;
            m_value = c;
            ++m_pos;
        }
    }

    void ScanIdent()
    {
        const int start = m_pos;
        // A dot joins only when a name follows it, so Frame.Color is one token, as property paths
        // are stored whole.
        while (m_pos < m_text.size() && (identPart(m_text[m_pos]) || (m_text[m_pos] == '.' && identStart(Peek(1))))) {
            ++m_pos;
        }
        m_tok = Tok::Ident;
        m_value = m_text.mid(start, m_pos - start);
    }

    static bool isHex(QChar c) { return c.unicode() < 128 && isxdigit(c.unicode()); }

    void ScanNumber()
    {
        const int start = m_pos;
        // Cleared at the start because the hex branch returns early and would otherwise leave the
        // suffix of an earlier number in place.
        m_suffix = QChar();
        m_tok = Tok::Integer;
        // Hex numbers take no suffix, as c and d are digits here: $1D is 29.
        if (m_text[m_pos] == '$') {
            ++m_pos;
            while (m_pos < m_text.size() && isHex(m_text[m_pos])) ++m_pos;
            m_value = m_text.mid(start, m_pos - start);
            return;
        }
        while (m_pos < m_text.size() && m_text[m_pos].isDigit()) ++m_pos;
        if (Peek() == '.' && Peek(1).isDigit()) {
            m_tok = Tok::Float;
            ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit()) ++m_pos;
        }
        if ((Peek() == 'e' || Peek() == 'E') &&
            (Peek(1).isDigit() || ((Peek(1) == '+' || Peek(1) == '-') && Peek(2).isDigit()))) {
            m_tok = Tok::Float;
            m_pos += 2;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit()) ++m_pos;
        }
        m_value = m_text.mid(start, m_pos - start);
        const QChar suffix = Peek().toLower();
        // A suffix counts only at the end of a word: 5s is a single, while 5sec is the integer 5
        // and the name sec.
        if ((suffix == 's' || suffix == 'c' || suffix == 'd') && !identPart(Peek(1))) {
            m_tok = Tok::Float;
            m_suffix = suffix;
            ++m_pos;
        } else {
            m_suffix = QChar();
        }
    }

    // 'abc'#13#10'def': quoted runs and character codes, one token.
    void ScanString()
    {
        m_tok = Tok::String;
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '#') {
                ++m_pos;
                const int start = m_pos;
                while (Peek().isDigit()) ++m_pos;
                bool ok = false;
                const uint code = m_text.mid(start, m_pos - start).toUInt(&ok);
                // Surrogate halves and values above 0x10FFFF are not characters; an empty or
                // overflowing number fails through ok.
                if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    Error(QStringLiteral("invalid character code"));
                m_value += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                continue;
            }
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size() || m_text[m_pos] == '\n') Error(QStringLiteral("unterminated string"));
                if (m_text[m_pos] == '\'') {
                    // A doubled quote stands for one: the first is stepped over and the second
                    // appended, so 'it''s' gives it's. A lone quote ends the run.
                    if (Peek(1) != '\'') break;
                    ++m_pos;
                }
                m_value += m_text[m_pos++];
            }
            ++m_pos;
        }
    }

    bool IsSymbol(char c) const { return m_tok == Tok::Symbol && m_value == QLatin1Char(c); }
    bool IsKeyword(const char* k) const
    {
        return m_tok == Tok::Ident && m_value.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    }

    void Expect(char c)
    {
        if (!IsSymbol(c)) Error(QStringLiteral("'%1' expected").arg(QLatin1Char(c)));
        Next();
    }

    QString ExpectIdent()
    {
        if (m_tok != Tok::Ident) Error(QStringLiteral("identifier expected"));
        const QString v = m_value;
        Next();
        return v;
    }

    // A child position or an item order: a 32-bit integer in brackets.
    int ExpectIndex()
    {
        Expect('[');
        bool negative = false;
        if (IsSymbol('-')) {
            negative = true;
            Next();
        }
        if (m_tok != Tok::Integer) Error(QStringLiteral("integer expected"));
        const qint64 v = IntegerValue(negative);
        if (v < INT_MIN || v > INT_MAX) Error(QStringLiteral("integer out of range"));
        Expect(']');
        return int(v);
    }

    void Enter()
    {
        if (++m_depth > TReader::MaxDepth) Error(QStringLiteral("nesting too deep"));
    }

    void ConvertObject()
    {
        Enter();
        Mark();
        int flags = 0;
        if (IsKeyword("inherited"))
            flags = ffInherited;
        else if (IsKeyword("inline"))
            flags = ffInline;
        else if (!IsKeyword("object"))
            Error(QStringLiteral("'object' expected"));
        Next();
        QString name;
        QString className = ExpectIdent();
        // The first name is the class unless a colon follows. Both are read before anything is
        // written because the stream puts the class first: Button1: TButton goes out as TButton,
        // Button1.
        if (IsSymbol(':')) {
            Next();
            name = className;
            className = ExpectIdent();
        }
        int childPos = 0;
        if (IsSymbol('[')) {
            childPos = ExpectIndex();
            flags |= ffChildPos;
        }
        m_writer.WritePrefix(flags, childPos);
        m_writer.WriteClassName(className);
        m_writer.WriteStr(name);
        // These keywords end the property list, so properties must come before child objects; a
        // property after a child meets the 'end' expected error.
        while (m_tok == Tok::Ident && !IsKeyword("end") && !IsKeyword("object") && !IsKeyword("inherited") &&
               !IsKeyword("inline")) {
            ConvertProperty();
        }
        m_writer.WriteListEnd();
        while (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline")) {
            ConvertObject();
        }
        m_writer.WriteListEnd();
        if (!IsKeyword("end")) Error(QStringLiteral("'end' expected"));
        Next();
        --m_depth;
    }

    void ConvertProperty()
    {
        Mark();
        m_writer.WriteStr(ExpectIdent());
        Expect('=');
        ConvertValue();
    }

    qint64 IntegerValue(bool negative)
    {
        bool ok = false;
        // Hex is read as 64 unsigned bits and reinterpreted, so $FFFFFFFFFFFFFFFF gives -1, while
        // decimal must fit the signed range.
        qint64 v = m_value.startsWith('$') ? qint64(m_value.mid(1).toULongLong(&ok, 16)) : m_value.toLongLong(&ok);
        // The lowest qint64 has no positive counterpart, so its digits overflow before the minus
        // is applied and need this case.
        if (!ok && negative && m_value == QLatin1String("9223372036854775808")) {
            Next();
            return std::numeric_limits<qint64>::min();
        }
        if (!ok) Error(QStringLiteral("integer out of range"));
        Next();
        return negative ? -v : v;
    }

    void ConvertNumber()
    {
        bool negative = false;
        if (IsSymbol('-')) {
            negative = true;
            Next();
        }
        if (m_tok == Tok::Integer && m_suffix.isNull()) {
            m_writer.WriteInteger(IntegerValue(negative));
            return;
        }
        if (m_tok != Tok::Float && m_tok != Tok::Integer) Error(QStringLiteral("number expected"));
        bool ok = false;
        double v = m_value.toDouble(&ok);
        if (!ok || !std::isfinite(v)) Error(QStringLiteral("invalid number"));
        v = negative ? -v : v;
        // 9.2e14 times 10000 is 9.2e18, just under the qint64 limit of about 9.22e18, so the
        // scaled currency cannot overflow.
        if ((m_suffix == 's' && std::fabs(v) > std::numeric_limits<float>::max()) ||
            (m_suffix == 'c' && std::fabs(v) > 9.2e14)) {
            Error(QStringLiteral("number out of range"));
        }
        // Currency is stored scaled by 10000 and rounded: 12.34c becomes 123400.
        if (m_suffix == 's')
            m_writer.WriteSingle(float(v));
        else if (m_suffix == 'c')
            m_writer.WriteCurrency(std::llround(v * 10000.0));
        else if (m_suffix == 'd')
            m_writer.WriteDate(v);
        else
            m_writer.WriteFloat(v);
        Next();
    }

    void ConvertString()
    {
        QString s = m_value;
        Next();
        while (IsSymbol('+')) {
            Next();
            if (m_tok != Tok::String) Error(QStringLiteral("string expected"));
            s += m_value;
            Next();
        }
        m_writer.WriteString(s);
    }

    void ConvertSet()
    {
        Next();
        QStringList members;
        while (!IsSymbol(']')) {
            members.append(ExpectIdent());
            // A comma may be followed directly by the closing bracket, so [a, b,] is accepted;
            // without a comma the loop stops and Expect demands the bracket.
            if (!IsSymbol(',')) break;
            Next();
        }
        Expect(']');
        m_writer.WriteSet(members);
    }

    void ConvertList()
    {
        Enter();
        Next();
        m_writer.WriteListBegin();
        while (!IsSymbol(')')) {
            if (m_tok == Tok::End) Error(QStringLiteral("')' expected"));
            ConvertValue();
        }
        Next();
        m_writer.WriteListEnd();
        --m_depth;
    }

    void ConvertBinary()
    {
        // Read hex digits directly: "{ 0A0B... }" may span lines.
        QByteArray hex;
        // The current token is the opening brace and m_pos stands right behind it, so raw reading
        // can start here. Scanning tokens instead would split data such as 0A1E5F into numbers and
        // names.
        while (m_pos < m_text.size() && m_text[m_pos] != '}') {
            const QChar c = m_text[m_pos++];
            if (c == '\n') NewLine(m_pos - 1);
            if (c.isSpace()) continue;
            if (!isHex(c)) Error(QStringLiteral("invalid binary data"));
            hex.append(c.toLatin1());
        }
        if (m_pos >= m_text.size() || hex.size() % 2 != 0) Error(QStringLiteral("invalid binary data"));
        ++m_pos;
        m_writer.WriteBinary(QByteArray::fromHex(hex));
        Next();
    }

    void ConvertCollection()
    {
        Enter();
        Next();
        m_writer.WriteValue(TValueType::vaCollection);
        while (IsKeyword("item")) {
            Next();
            if (IsSymbol('[')) {
                m_writer.WriteInteger(ExpectIndex());
            }
            m_writer.WriteListBegin();
            while (m_tok == Tok::Ident && !IsKeyword("end")) {
                ConvertProperty();
            }
            if (!IsKeyword("end")) Error(QStringLiteral("'end' expected"));
            Next();
            m_writer.WriteListEnd();
        }
        Expect('>');
        m_writer.WriteListEnd();
        --m_depth;
    }

    void ConvertValue()
    {
        if (m_tok == Tok::String) {
            ConvertString();
        } else if (m_tok == Tok::Integer || m_tok == Tok::Float || IsSymbol('-')) {
            ConvertNumber();
        } else if (m_tok == Tok::Ident) {
            m_writer.WriteIdent(m_value);
            Next();
        } else if (IsSymbol('[')) {
            ConvertSet();
        } else if (IsSymbol('(')) {
            ConvertList();
        } else if (m_tok == Tok::Symbol && m_value == QLatin1Char('{')) {
            ConvertBinary();
        } else if (IsSymbol('<')) {
            ConvertCollection();
        } else {
            Error(QStringLiteral("value expected"));
        }
    }

    const QString m_text;
    TTextSourceMap* m_map;
    int m_pos = 0;
    int m_line = 1;
    int m_lineStart = 0;
    int m_tokLine = 1;
    int m_tokColumn = 1;
    int m_depth = 0;
    Tok m_tok = Tok::End;
    QString m_value;
    QChar m_suffix;
    // m_writer holds a reference to m_out, so m_out must be declared, and thereby constructed,
    // before it.
    QByteArray m_out;
    TWriter m_writer;
};
}   // namespace

TTextSourceMap::Entry TTextSourceMap::At(int offset) const
{
    auto it =
        std::upper_bound(entries.cbegin(), entries.cend(), offset, [](int o, const Entry& e) { return o < e.offset; });
    return it == entries.cbegin() ? Entry{0, 1, 1} : *(it - 1);
}

QByteArray ObjectTextToBinary(const QString& text, TTextSourceMap* map)
{
    try {
        return TextToBinary(text, map).Convert();
    } catch (const EWriteError& e) {
        // A caller thus has one type to catch for bad text. No line is added to the message, and
        // the map's error place stays as it was.
        throw EParserError(e.message());
    }
}

QByteArray ObjectTextToResource(const QString& text)
{
    const QByteArray stream = ObjectTextToBinary(text);
    // The header needs the root's class name, which is read back from the finished stream. The
    // prefix has to be read first, as it comes before the class name.
    TReader reader(stream);
    reader.ReadSignature();
    int flags = 0;
    int childPos = 0;
    reader.ReadPrefix(flags, childPos);
    return WrapResource(reader.ReadStr(), stream);
}

}   // namespace Bxr

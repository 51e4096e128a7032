/*
 * Breaks PDF bytes into tokens, builds references, values and dictionaries from them, and uses
 * these to index a file's objects from its cross-reference table. The parsing functions keep no
 * state and return pointers into the caller's buffer, which must outlive the tokens and entries.
 * TPart reads the table in its constructor, so its objects are known before its other methods run.
 * CopyRenumbered() uses the same tokens to copy an object's text under new numbers.
 */
#include "output/PdfSyntax.h"

#include <algorithm>
#include <cstring>

namespace Bxr::PdfSyntax {

void Malformed(const char* What)
{
    throw TPdfReadError{QString::fromLatin1(What)};
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Any of these ends a name or number without white space, so "/Type/Page" is two tokens.
bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
        c == '%';
}

bool TToken::Is(const char* Text) const
{
    const size_t n = strlen(Text);
    return size_t(Stop - Begin) == n && memcmp(Begin, Text, n) == 0;
}

// Digits only: "-1" and "1.5" do not count, so they cannot start a reference.
bool TToken::IsInteger() const
{
    return Type == Regular && std::all_of(Begin, Stop, [](char c) { return c >= '0' && c <= '9'; });
}

long long TToken::Integer() const
{
    long long v = 0;
    // Stopping once v reaches 2^40 keeps a long run of digits from overflowing; the digits after
    // that are dropped, so such a result is merely large, not exact.
    for (const char* p = Begin; p < Stop && v < (1LL << 40); ++p) {
        v = v * 10 + (*p - '0');
    }
    return v;
}

// The token at P or after the white space and comments there; End at Stop.
TToken NextToken(const char* P, const char* Stop)
{
    for (;;) {
        while (P < Stop && IsWhite(*P)) {
            ++P;
        }
        if (P < Stop && *P == '%') {
            while (P < Stop && *P != '\n' && *P != '\r') {
                ++P;
            }
            continue;
        }
        break;
    }
    TToken t;
    t.Begin = P;
    if (P >= Stop) {
        t.Stop = P;
        return t;
    }
    const char c = *P;
    if (c == '(') {
        // Parentheses nest: "(a(b)c)" takes the depth through 1, 2, 1 and 0. A backslash skips the
        // character after it, so an escaped parenthesis is not counted.
        int depth = 0;
        for (; P < Stop; ++P) {
            if (*P == '\\') {
                ++P;
            } else if (*P == '(') {
                ++depth;
            } else if (*P == ')' && --depth == 0) {
                break;
            }
        }
        if (P >= Stop) {
            Malformed("a text string has no end");
        }
        t.Type = TToken::String;
        t.Stop = P + 1;
    } else if (c == '<' && P + 1 < Stop && P[1] == '<') {
        // Tested before the single "<", which would otherwise take a dictionary for a hex string.
        t.Type = TToken::Open;
        t.Stop = P + 2;
    } else if (c == '>' && P + 1 < Stop && P[1] == '>') {
        t.Type = TToken::Close;
        t.Stop = P + 2;
    } else if (c == '<') {
        const char* close = static_cast<const char*>(memchr(P, '>', size_t(Stop - P)));
        if (!close) {
            Malformed("a hex string has no end");
        }
        t.Type = TToken::String;
        t.Stop = close + 1;
    } else if (c == '[' || c == '{') {
        t.Type = TToken::Open;
        t.Stop = P + 1;
    } else if (c == ']' || c == '}') {
        t.Type = TToken::Close;
        t.Stop = P + 1;
    } else if (c == ')' || c == '>') {
        Malformed("a stray delimiter");
    } else {
        t.Type = c == '/' ? TToken::Name : TToken::Regular;
        // The first character is taken untested: a name's slash is itself a delimiter and would
        // end the token at once, leaving it empty and the caller's loop standing still.
        ++P;
        while (P < Stop && !IsWhite(*P) && !IsDelimiter(*P)) {
            ++P;
        }
        t.Stop = P;
    }
    return t;
}

// "N G R" at First: the object number, else -1; After is set past the R.
long long ReferenceAt(const TToken& First, const char* Stop, const char** After)
{
    // After is left alone when the result is -1. The generation must be a number but is not passed
    // on.
    if (!First.IsInteger()) {
        return -1;
    }
    const TToken gen = NextToken(First.Stop, Stop);
    if (!gen.IsInteger()) {
        return -1;
    }
    const TToken r = NextToken(gen.Stop, Stop);
    if (r.Type != TToken::Regular || !r.Is("R")) {
        return -1;
    }
    *After = r.Stop;
    return First.Integer();
}

// One whole value from T on (a dictionary or array with all it holds); returns its end.
const char* SkipValue(const TToken& T, const char* Stop)
{
    const char* after = nullptr;
    // A reference is tried first, or the value "5 0 R" would end after the 5.
    if (ReferenceAt(T, Stop, &after) >= 0) {
        return after;
    }
    // A closing bracket here means a key without a value, as in "<< /A >>".
    if (T.Type == TToken::End || T.Type == TToken::Close) {
        Malformed("a value is missing");
    }
    if (T.Type != TToken::Open) {
        return T.Stop;
    }
    // All kinds of bracket share one count: "[<< /A [1] >>]" goes 1, 2, 3, 2, 1, 0. Brackets
    // inside strings do not matter, as a string is one token.
    int depth = 1;
    const char* p = T.Stop;
    while (depth > 0) {
        const TToken t = NextToken(p, Stop);
        if (t.Type == TToken::End) {
            Malformed("a dictionary or array has no end");
        }
        depth += t.Type == TToken::Open ? 1 : t.Type == TToken::Close ? -1 : 0;
        p = t.Stop;
    }
    return p;
}

// The entries of the dictionary that starts at P.
std::vector<TEntry> DictionaryAt(const char* P, const char* Stop)
{
    TToken t = NextToken(P, Stop);
    if (t.Type != TToken::Open || !t.Is("<<")) {
        Malformed("a dictionary is missing");
    }
    std::vector<TEntry> entries;
    for (t = NextToken(t.Stop, Stop); t.Type != TToken::Close; t = NextToken(t.Stop, Stop)) {
        // Input that ends before the closing bracket also lands here, since End is not Name.
        if (t.Type != TToken::Name) {
            Malformed("a dictionary key is not a name");
        }
        const TToken value = NextToken(t.Stop, Stop);
        const char* end = SkipValue(value, Stop);
        entries.push_back({QByteArray(t.Begin, int(t.Stop - t.Begin)), value.Begin, end});
        // Moving the token's end past the value makes the loop go on at the next key, so nested
        // dictionaries add no entries of their own.
        t.Stop = end;
    }
    return entries;
}

// The first entry wins when a key is repeated. Key needs its slash, and the result points into
// Entries, so it lasts only while that vector is unchanged.
const TEntry* Find(const std::vector<TEntry>& Entries, const char* Key)
{
    for (const TEntry& e : Entries) {
        if (e.Key == Key) {
            return &e;
        }
    }
    return nullptr;
}

// The object a dictionary entry refers to; -1 when the entry is absent, an error when it is not
// a reference.
long long ReferenceOf(const std::vector<TEntry>& Entries, const char* Key)
{
    const TEntry* e = Find(Entries, Key);
    if (!e) {
        return -1;
    }
    const char* after = nullptr;
    const long long n = ReferenceAt(NextToken(e->Begin, e->Stop), e->Stop, &after);
    if (n < 0) {
        Malformed("an entry is not a reference");
    }
    return n;
}

TPart::TPart(const QString& FileName) : m_file(FileName)
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        throw TPdfReadError{m_file.errorString()};
    }
    ReadCrossReference();
}

QByteArray TPart::Read(const TObject& Object)
{
    if (!m_file.seek(Object.Offset)) {
        throw TPdfReadError{m_file.errorString()};
    }
    QByteArray bytes = m_file.read(Object.Stop - Object.Offset);
    if (bytes.size() != Object.Stop - Object.Offset) {
        Malformed("an object lies past the end of the file");
    }
    const char* stop = bytes.constData() + bytes.size();
    const TToken n = NextToken(bytes.constData(), stop);
    const TToken g = NextToken(n.Stop, stop);
    const TToken obj = NextToken(g.Stop, stop);
    // An offset that points at the wrong place shows up here, before the bytes are handed on.
    if (!n.IsInteger() || n.Integer() != Object.Number || !g.IsInteger() || !obj.Is("obj")) {
        Malformed("the cross-reference table does not point at its objects");
    }
    return bytes;
}

QByteArray TPart::ReadNumber(long long Number)
{
    // The objects are sorted by offset, not by number, hence the search from the start.
    for (const TObject& o : m_objects) {
        if (o.Number == Number) {
            return Read(o);
        }
    }
    Malformed("a referenced object is missing");
}

QByteArray TPart::Header()
{
    m_file.seek(0);
    return m_file.read(m_objects.empty() ? 0 : m_objects.front().Offset);
}

QByteArray TPart::ReadAll()
{
    if (!m_file.seek(0)) {
        throw TPdfReadError{m_file.errorString()};
    }
    QByteArray bytes = m_file.readAll();
    // readAll() does not raise on a failed read but returns fewer bytes, so the length is
    // compared.
    if (bytes.size() != m_file.size()) {
        throw TPdfReadError{m_file.errorString()};
    }
    return bytes;
}

void TPart::ReadCrossReference()
{
    const qint64 size = m_file.size();
    // Only the last 1024 bytes are searched: a file of 5000 bytes is read from 3976, one of 300
    // from 0.
    const qint64 tailAt = qMax<qint64>(0, size - 1024);
    m_file.seek(tailAt);
    const QByteArray tail = m_file.read(size - tailAt);
    const int at = tail.lastIndexOf("startxref");
    if (at < 0) {
        Malformed("no startxref");
    }
    const TToken x = NextToken(tail.constData() + at + 9, tail.constData() + tail.size());
    if (!x.IsInteger() || x.Integer() >= size) {
        Malformed("startxref points past the end");
    }
    m_xrefAt = x.Integer();
    m_file.seek(m_xrefAt);
    const QByteArray xref = m_file.read(size - m_xrefAt);
    const char* stop = xref.constData() + xref.size();
    TToken t = NextToken(xref.constData(), stop);
    if (!t.Is("xref")) {
        Malformed("no cross-reference table at startxref");
    }
    // Sections of "first count", then count entries of "offset generation n|f".
    for (t = NextToken(t.Stop, stop); t.IsInteger(); t = NextToken(t.Stop, stop)) {
        long long number = t.Integer();
        const TToken count = NextToken(t.Stop, stop);
        if (!count.IsInteger()) {
            Malformed("a cross-reference section has no count");
        }
        t = count;
        // A section headed "4 2" describes objects 4 and 5.
        for (long long i = 0; i < count.Integer(); ++i, ++number) {
            const TToken offset = NextToken(t.Stop, stop);
            const TToken gen = NextToken(offset.Stop, stop);
            t = NextToken(gen.Stop, stop);
            if (!offset.IsInteger() || !gen.IsInteger() || !(t.Is("n") || t.Is("f"))) {
                Malformed("a cross-reference entry is unreadable");
            }
            // Free entries are read past but not kept, so object 0, the head of the free list,
            // does not become an object.
            if (t.Is("n")) {
                if (offset.Integer() >= m_xrefAt) {
                    Malformed("an object lies past the cross-reference table");
                }
                m_objects.push_back({number, offset.Integer(), 0});
            }
        }
    }
    if (!t.Is("trailer")) {
        Malformed("no trailer after the cross-reference table");
    }
    const std::vector<TEntry> trailer = DictionaryAt(t.Stop, stop);
    // /Prev leads to an older table, whose objects would be missed, as a single table is read.
    if (Find(trailer, "/Prev")) {
        Malformed("the part was updated after it was written");
    }
    m_root = ReferenceOf(trailer, "/Root");
    m_info = ReferenceOf(trailer, "/Info");
    const TEntry* sizeEntry = Find(trailer, "/Size");
    const TToken sizeToken = sizeEntry ? NextToken(sizeEntry->Begin, sizeEntry->Stop) : TToken();
    if (m_root < 0 || !sizeToken.IsInteger()) {
        Malformed("the trailer has no root or size");
    }
    m_size = sizeToken.Integer();
    // The table gives no lengths, so an object is taken to end where the next begins. Offsets 15,
    // 120 and 300 with the table at 450 give ends of 120, 300 and 450.
    std::sort(m_objects.begin(), m_objects.end(),
              [](const TObject& a, const TObject& b) { return a.Offset < b.Offset; });
    for (size_t i = 0; i < m_objects.size(); ++i) {
        m_objects[i].Stop = i + 1 < m_objects.size() ? m_objects[i + 1].Offset : m_xrefAt;
        // TPdfSplit sizes its vectors by Size() and uses these numbers as indexes without a
        // further check.
        if (m_objects[i].Number <= 0 || m_objects[i].Number >= m_size) {
            Malformed("an object number is outside the table");
        }
    }
}

const char* CopyRenumbered(const char* P, const char* Stop, const TNumbering& Numbers, QByteArray& Out)
{
    for (;;) {
        const TToken t = NextToken(P, Stop);
        Out.append(P, int(t.Begin - P));
        if (t.Type == TToken::End) {
            return t.Stop;
        }
        const char* after = nullptr;
        const long long ref = ReferenceAt(t, Stop, &after);
        if (ref >= 0) {
            // With 12 mapped to 7, "/Font 12 0 R" becomes "/Font 7 0 R". Numbers raises for an
            // object without a new number, so no old number slips through.
            Out += QByteArray::number(Numbers(ref)) + " 0 R";
            P = after;
            continue;
        }
        Out.append(t.Begin, int(t.Stop - t.Begin));
        P = t.Stop;
        // Stream data must not be read as tokens; the caller copies it from the returned position.
        if (t.Type == TToken::Regular && t.Is("stream")) {
            return P;
        }
    }
}

const char* BodyOf(const QByteArray& Object)
{
    // The result points into Object and is valid only while that array lives unchanged.
    const char* stop = Object.constData() + Object.size();
    return NextToken(NextToken(NextToken(Object.constData(), stop).Stop, stop).Stop, stop).Stop;
}

}   // namespace Bxr::PdfSyntax

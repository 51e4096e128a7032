#include "output/PdfJoin.h"

#include "output/ExportFilters.h"
#include "output/OutputFile.h"
#include "platform/core/SpillFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace Bxr {

namespace {
// A part that is not laid out as expected; becomes the EInOutError of the join.
struct TPartError {
    QString Cause;
};

[[noreturn]] void Malformed(const char* What)
{
    throw TPartError{QString::fromLatin1(What)};
}

// ---- reading PDF syntax -----------------------------------------------------------------------

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
        c == '%';
}

struct TToken {
    enum Kind { End, Regular, Name, String, Open, Close };
    Kind Type = End;
    const char* Begin = nullptr;
    const char* Stop = nullptr;   // one past the token
    bool Is(const char* Text) const
    {
        const size_t n = strlen(Text);
        return size_t(Stop - Begin) == n && memcmp(Begin, Text, n) == 0;
    }
    bool IsInteger() const
    {
        return Type == Regular && std::all_of(Begin, Stop, [](char c) { return c >= '0' && c <= '9'; });
    }
    long long Integer() const
    {
        long long v = 0;
        for (const char* p = Begin; p < Stop && v < (1LL << 40); ++p) {
            v = v * 10 + (*p - '0');
        }
        return v;
    }
};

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
    if (ReferenceAt(T, Stop, &after) >= 0) {
        return after;
    }
    if (T.Type == TToken::End || T.Type == TToken::Close) {
        Malformed("a value is missing");
    }
    if (T.Type != TToken::Open) {
        return T.Stop;
    }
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

struct TEntry {
    QByteArray Key;   // with its slash
    const char* Begin;
    const char* Stop;
};

// The entries of the dictionary that starts at P.
std::vector<TEntry> DictionaryAt(const char* P, const char* Stop)
{
    TToken t = NextToken(P, Stop);
    if (t.Type != TToken::Open || !t.Is("<<")) {
        Malformed("a dictionary is missing");
    }
    std::vector<TEntry> entries;
    for (t = NextToken(t.Stop, Stop); t.Type != TToken::Close; t = NextToken(t.Stop, Stop)) {
        if (t.Type != TToken::Name) {
            Malformed("a dictionary key is not a name");
        }
        const TToken value = NextToken(t.Stop, Stop);
        const char* end = SkipValue(value, Stop);
        entries.push_back({QByteArray(t.Begin, int(t.Stop - t.Begin)), value.Begin, end});
        t.Stop = end;
    }
    return entries;
}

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

// ---- one part ---------------------------------------------------------------------------------

class TPart {
public:
    explicit TPart(const QString& FileName) : m_file(FileName)
    {
        if (!m_file.open(QIODevice::ReadOnly)) {
            throw TPartError{m_file.errorString()};
        }
        ReadCrossReference();
    }

    struct TObject {
        long long Number;
        qint64 Offset;
        qint64 Stop;   // where the next object or the cross-reference table starts
    };
    // The objects in the order of the file.
    const std::vector<TObject>& Objects() const { return m_objects; }
    long long Root() const { return m_root; }
    long long Info() const { return m_info; }
    long long Size() const { return m_size; }

    // The bytes of Object from its number on; checked to be that object.
    QByteArray Read(const TObject& Object)
    {
        if (!m_file.seek(Object.Offset)) {
            throw TPartError{m_file.errorString()};
        }
        QByteArray bytes = m_file.read(Object.Stop - Object.Offset);
        if (bytes.size() != Object.Stop - Object.Offset) {
            Malformed("an object lies past the end of the file");
        }
        const char* stop = bytes.constData() + bytes.size();
        const TToken n = NextToken(bytes.constData(), stop);
        const TToken g = NextToken(n.Stop, stop);
        const TToken obj = NextToken(g.Stop, stop);
        if (!n.IsInteger() || n.Integer() != Object.Number || !g.IsInteger() || !obj.Is("obj")) {
            Malformed("the cross-reference table does not point at its objects");
        }
        return bytes;
    }

    // Object Number as the cross-reference table places it.
    QByteArray ReadNumber(long long Number)
    {
        for (const TObject& o : m_objects) {
            if (o.Number == Number) {
                return Read(o);
            }
        }
        Malformed("a referenced object is missing");
    }

    // The bytes before the first object: the version line and the binary marker.
    QByteArray Header()
    {
        m_file.seek(0);
        return m_file.read(m_objects.empty() ? 0 : m_objects.front().Offset);
    }

private:
    void ReadCrossReference()
    {
        const qint64 size = m_file.size();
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
            for (long long i = 0; i < count.Integer(); ++i, ++number) {
                const TToken offset = NextToken(t.Stop, stop);
                const TToken gen = NextToken(offset.Stop, stop);
                t = NextToken(gen.Stop, stop);
                if (!offset.IsInteger() || !gen.IsInteger() || !(t.Is("n") || t.Is("f"))) {
                    Malformed("a cross-reference entry is unreadable");
                }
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
        std::sort(m_objects.begin(), m_objects.end(),
                  [](const TObject& a, const TObject& b) { return a.Offset < b.Offset; });
        for (size_t i = 0; i < m_objects.size(); ++i) {
            m_objects[i].Stop = i + 1 < m_objects.size() ? m_objects[i + 1].Offset : m_xrefAt;
            if (m_objects[i].Number <= 0 || m_objects[i].Number >= m_size) {
                Malformed("an object number is outside the table");
            }
        }
    }

    QFile m_file;
    std::vector<TObject> m_objects;
    qint64 m_xrefAt = 0;
    long long m_root = -1;
    long long m_info = -1;
    long long m_size = 0;
};

// ---- the joined file --------------------------------------------------------------------------

// Writes objects to the output, remembering where each one starts: the whole's own objects in
// memory, each part's (one run of numbers) in memory while it is copied and then in a spill
// file, so that the offsets of a long document do not stay in memory either.
class TJoinedFile {
public:
    explicit TJoinedFile(TOutputFile& Out) : m_out(Out), m_at(Out.Written()) {}

    // One of the whole's objects (catalog, page tree, ...): reserved before any part's run.
    int ReserveWhole()
    {
        m_whole.push_back(0);
        return int(m_whole.size());
    }
    // The numbers of the next part's Count objects; returns the first.
    int ReserveRun(int Count)
    {
        SpillRun();
        m_runFirst = int(m_whole.size() + m_spilled) + 1;
        m_run.assign(size_t(Count), 0);
        return m_runFirst;
    }
    void Write(const QByteArray& Bytes)
    {
        m_out.Write(Bytes);
        m_at += Bytes.size();
    }
    // Object Number starts here.
    void Begin(int Number)
    {
        if (Number <= int(m_whole.size())) {
            m_whole[size_t(Number) - 1] = m_at;
        } else {
            m_run.at(size_t(Number - m_runFirst)) = m_at;
        }
        Write(QByteArray::number(Number) + " 0 obj\n");
    }
    void Finish(int Root, int Info)
    {
        SpillRun();
        const qint64 xrefAt = m_at;
        const qint64 size = qint64(m_whole.size()) + m_spilled + 1;
        QByteArray xref = "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
        auto entry = [&xref, this](qint64 Offset) {
            xref += QByteArray::number(Offset).rightJustified(10, '0') + " 00000 n \n";
            if (xref.size() > (1 << 20)) {
                Write(xref);
                xref.clear();
            }
        };
        for (qint64 offset : m_whole) {
            entry(offset);
        }
        std::vector<qint64> chunk;
        for (qint64 at = 0; at < m_spilled; at += qint64(chunk.size())) {
            chunk.resize(size_t(qMin<qint64>(1 << 16, m_spilled - at)));
            if (const int error =
                    m_spill.Read(reinterpret_cast<char*>(chunk.data()), qint64(chunk.size()) * 8, at * 8)) {
                SpillFailed(error);
            }
            for (qint64 offset : chunk) {
                entry(offset);
            }
        }
        xref += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + QByteArray::number(Root) +
            " 0 R\n/Info " + QByteArray::number(Info) + " 0 R\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
            "\n%%EOF\n";
        Write(xref);
    }

private:
    void SpillRun()
    {
        if (m_run.empty()) {
            return;
        }
        if (const int error =
                m_spill.Write(reinterpret_cast<const char*>(m_run.data()), qint64(m_run.size()) * 8, m_spilled * 8)) {
            SpillFailed(error);
        }
        m_spilled += qint64(m_run.size());
        m_run.clear();
    }
    [[noreturn]] void SpillFailed(int Error) const
    {
        throw EInOutError(QStringLiteral("Cannot keep the object offsets of \"%1\" in \"%2\": %3")
                              .arg(m_out.FileName(), QDir::tempPath(), qt_error_string(Error)));
    }

    TOutputFile& m_out;
    qint64 m_at;
    std::vector<qint64> m_whole;   // of objects 1 .. m_whole.size()
    std::vector<qint64> m_run;   // of the current part's objects, from m_runFirst
    int m_runFirst = 0;
    TSpillFile m_spill;   // of the earlier parts' objects, in order
    qint64 m_spilled = 0;
};

// The numbers a part's objects take in the joined file.
class TNumbering {
public:
    explicit TNumbering(long long Size) : m_numbers(size_t(Size), 0) {}
    void Set(long long Old, int New) { m_numbers[size_t(Old)] = New; }
    int operator()(long long Old) const
    {
        if (Old < 0 || Old >= qint64(m_numbers.size()) || m_numbers[size_t(Old)] == 0) {
            Malformed("a reference to an object the part does not have");
        }
        return m_numbers[size_t(Old)];
    }

private:
    std::vector<int> m_numbers;
};

// Copies P .. Stop with every reference renumbered, up to and including a "stream" keyword;
// returns where it stopped.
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
            Out += QByteArray::number(Numbers(ref)) + " 0 R";
            P = after;
            continue;
        }
        Out.append(t.Begin, int(t.Stop - t.Begin));
        P = t.Stop;
        if (t.Type == TToken::Regular && t.Is("stream")) {
            return P;
        }
    }
}

// The body of an object read by TPart::Read: what follows "N G obj".
const char* BodyOf(const QByteArray& Object)
{
    const char* stop = Object.constData() + Object.size();
    return NextToken(NextToken(NextToken(Object.constData(), stop).Stop, stop).Stop, stop).Stop;
}

QByteArray PdfText(const QString& s)
{
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : s) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}
}   // namespace

QByteArray PdfInfoDictionary(const TPdfDocumentInfo& Info)
{
    QByteArray d = "<<\n";
    for (const auto& e : Info.Entries) {
        d += '/' + e.first + ' ' + PdfText(e.second) + '\n';
    }
    return d + "/CreationDate (" + Info.CreationDate + ")\n>>";
}

namespace {
// The objects of the joined file that stand for each part's own.
struct TWhole {
    int Catalog;
    int PageTree;
    int Info;
    int Metadata;   // 0: none
};

// The numbers Part's objects take in Joined: its catalog, page tree (Tree), Info and metadata
// (Xmp) are the whole's; the rest get new numbers in the order of their old ones.
TNumbering NumberPart(const TPart& Part, long long Tree, long long Xmp, const TWhole& Whole, TJoinedFile& Joined)
{
    TNumbering numbers(Part.Size());
    numbers.Set(Part.Root(), Whole.Catalog);
    numbers.Set(Tree, Whole.PageTree);
    if (Part.Info() >= 0) {
        numbers.Set(Part.Info(), Whole.Info);
    }
    if (Xmp >= 0 && Whole.Metadata) {
        numbers.Set(Xmp, Whole.Metadata);
    }
    std::vector<long long> own;
    for (const TPart::TObject& o : Part.Objects()) {
        if (o.Number != Part.Root() && o.Number != Tree && o.Number != Part.Info() && o.Number != Xmp) {
            own.push_back(o.Number);
        }
    }
    std::sort(own.begin(), own.end());
    const int first = Joined.ReserveRun(int(own.size()));
    for (size_t i = 0; i < own.size(); ++i) {
        numbers.Set(own[i], first + int(i));
    }
    return numbers;
}

// Appends the joined numbers of the pages in a part's page tree to Kids.
void AppendKids(const std::vector<TEntry>& Tree, const TNumbering& Numbers, std::vector<int>& Kids)
{
    const TEntry* kidList = Find(Tree, "/Kids");
    const TEntry* count = Find(Tree, "/Count");
    if (!kidList || !count) {
        Malformed("the page tree has no kids or count");
    }
    const size_t before = Kids.size();
    TToken t = NextToken(kidList->Begin, kidList->Stop);
    for (t = NextToken(t.Stop, kidList->Stop); t.Type != TToken::Close && t.Type != TToken::End;) {
        const char* after = nullptr;
        const long long kid = ReferenceAt(t, kidList->Stop, &after);
        if (kid < 0) {
            Malformed("a page in the page tree is not a reference");
        }
        Kids.push_back(Numbers(kid));
        t = NextToken(after, kidList->Stop);
    }
    // The writer's page tree is flat: its count is the number of its kids.
    const TToken countToken = NextToken(count->Begin, count->Stop);
    if (!countToken.IsInteger() || size_t(countToken.Integer()) != Kids.size() - before) {
        Malformed("the page tree is not flat");
    }
}

// Copies the part's own objects to Joined in the order of the file; a stream's data goes
// through as it is.
void CopyObjects(TPart& Part, const TNumbering& Numbers, const TWhole& Whole, TJoinedFile& Joined)
{
    for (const TPart::TObject& o : Part.Objects()) {
        const int number = Numbers(o.Number);
        if (number == Whole.Catalog || number == Whole.PageTree || number == Whole.Info || number == Whole.Metadata) {
            continue;
        }
        const QByteArray bytes = Part.Read(o);
        const char* stop = bytes.constData() + bytes.size();
        QByteArray copy;
        const char* rest = CopyRenumbered(BodyOf(bytes), stop, Numbers, copy);
        copy.append(rest, int(stop - rest));
        Joined.Begin(number);
        Joined.Write(copy);
    }
}

// The whole's page tree, catalog, Info and metadata, then the cross-reference table.
void FinishJoined(const TWhole& Whole, const std::vector<int>& Kids, const QByteArray& TreeEntries,
                  const TPdfDocumentInfo& Info, TJoinedFile& Joined)
{
    QByteArray tree = "<<\n/Type /Pages\n/Kids [\n";
    for (int kid : Kids) {
        tree += QByteArray::number(kid) + " 0 R\n";
    }
    tree += "]\n/Count " + QByteArray::number(qint64(Kids.size())) + '\n' + TreeEntries + ">>\nendobj\n";
    Joined.Begin(Whole.PageTree);
    Joined.Write(tree);
    Joined.Begin(Whole.Catalog);
    Joined.Write("<<\n/Type /Catalog\n/Pages " + QByteArray::number(Whole.PageTree) + " 0 R\n" +
                 (Whole.Metadata ? "/Metadata " + QByteArray::number(Whole.Metadata) + " 0 R\n" : QByteArray()) +
                 ">>\nendobj\n");
    Joined.Begin(Whole.Info);
    Joined.Write(PdfInfoDictionary(Info) + "\nendobj\n");
    if (Whole.Metadata) {
        Joined.Begin(Whole.Metadata);
        Joined.Write("<<\n/Type /Metadata /Subtype /XML\n/Length " + QByteArray::number(Info.Xmp.size()) +
                     "\n>>\nstream\n" + Info.Xmp + "\nendstream\nendobj\n");
    }
    Joined.Finish(Whole.Catalog, Whole.Info);
}
}   // namespace

void JoinPdfParts(const QStringList& Parts, const TPdfDocumentInfo& Info, TOutputFile& Out)
{
    try {
        TJoinedFile joined(Out);
        TWhole whole;
        whole.Catalog = joined.ReserveWhole();
        whole.PageTree = joined.ReserveWhole();
        whole.Info = joined.ReserveWhole();
        whole.Metadata = Info.Xmp.isEmpty() ? 0 : joined.ReserveWhole();
        std::vector<int> kids;
        QByteArray treeEntries;   // of the first part's page tree, but for its kids and count
        for (int k = 0; k < Parts.size(); ++k) {
            TPart part(Parts[k]);
            if (k == 0) {
                joined.Write(part.Header());
            }
            // Entries point into the bytes they were read from: those are kept while they are used.
            const QByteArray rootBytes = part.ReadNumber(part.Root());
            const std::vector<TEntry> root = DictionaryAt(BodyOf(rootBytes), rootBytes.constData() + rootBytes.size());
            const long long tree = ReferenceOf(root, "/Pages");
            if (tree < 0) {
                Malformed("the catalog has no page tree");
            }
            const TNumbering numbers = NumberPart(part, tree, ReferenceOf(root, "/Metadata"), whole, joined);
            const QByteArray treeBytes = part.ReadNumber(tree);
            const std::vector<TEntry> treeDict =
                DictionaryAt(BodyOf(treeBytes), treeBytes.constData() + treeBytes.size());
            AppendKids(treeDict, numbers, kids);
            if (k == 0) {
                for (const TEntry& e : treeDict) {
                    if (e.Key != "/Type" && e.Key != "/Kids" && e.Key != "/Count" && e.Key != "/Parent") {
                        treeEntries += e.Key + ' ';
                        CopyRenumbered(e.Begin, e.Stop, numbers, treeEntries);
                        treeEntries += '\n';
                    }
                }
            }
            CopyObjects(part, numbers, whole, joined);
        }
        FinishJoined(whole, kids, treeEntries, Info, joined);
    } catch (const TPartError& e) {
        throw EInOutError(QStringLiteral("Cannot join the PDF parts of \"%1\": %2").arg(Out.FileName(), e.Cause));
    }
}

}   // namespace Bxr

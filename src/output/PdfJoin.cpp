#include "output/PdfJoin.h"

#include "output/ExportFilters.h"
#include "output/OutputFile.h"
#include "output/PdfSyntax.h"
#include "platform/core/SpillFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace Bxr {

namespace {
using namespace PdfSyntax;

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
    } catch (const TPdfReadError& e) {
        throw EInOutError(QStringLiteral("Cannot join the PDF parts of \"%1\": %2").arg(Out.FileName(), e.Cause));
    }
}

}   // namespace Bxr

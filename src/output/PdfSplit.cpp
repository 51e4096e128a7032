/*
 * Cuts page ranges out of a shared PDF held in memory, copying raw object bytes and rewriting only
 * the object numbers in them. The constructor indexes where the objects lie and which are pages,
 * and refuses a layout it cannot handle. Document() then follows references from the wanted pages,
 * numbers what it finds and writes a catalog, page tree and cross-reference table around it.
 * References found on the way are kept for later calls, so even const calls change shared state
 * and must not overlap on one object.
 */
#include "output/PdfSplit.h"

#include "output/ExportFilters.h"
#include "output/PdfJoin.h"
#include "output/PdfSyntax.h"

#include <algorithm>
#include <vector>

namespace Bxr {

using namespace PdfSyntax;

// Places, PageOf, References and Scanned are indexed by object number and get the same size in the
// constructor, so one range check serves for all four.
struct TPdfSplit::Data {
    QByteArray Bytes;   // the whole shared file
    QByteArray Header;   // the version line and the binary marker
    struct TPlace {
        qint64 Offset = -1;
        qint64 Stop = -1;
    };
    std::vector<TPlace> Places;   // by object number
    long long Root = -1;
    long long Tree = -1;
    std::vector<long long> Kids;   // the pages, in order
    std::vector<int> PageOf;   // by object number: its page index, -1 for other objects
    QByteArray TreeEntries;   // of the shared page tree but for its type, kids, count and parent
    std::vector<long long> TreeReferences;   // what those entries refer to
    // What each object refers to, found when first needed.
    mutable std::vector<std::vector<long long>> References;
    mutable std::vector<char> Scanned;

    const char* Begin(long long Number) const { return Bytes.constData() + Places[size_t(Number)].Offset; }
    const char* Stop(long long Number) const { return Bytes.constData() + Places[size_t(Number)].Stop; }

    // What follows "N G obj" of Number.
    const char* Body(long long Number) const
    {
        if (Number < 0 || Number >= qint64(Places.size()) || Places[size_t(Number)].Offset < 0) {
            Malformed("a reference to an object the file does not have");
        }
        const char* stop = Stop(Number);
        return NextToken(NextToken(NextToken(Begin(Number), stop).Stop, stop).Stop, stop).Stop;
    }

    // The references in P .. Stop, up to a stream's data.
    static void Collect(const char* P, const char* Stop, std::vector<long long>& Out)
    {
        // Reading ends at the stream keyword because the data after it may be binary and must not
        // be taken for tokens.
        for (;;) {
            const TToken t = NextToken(P, Stop);
            if (t.Type == TToken::End || (t.Type == TToken::Regular && (t.Is("stream") || t.Is("endobj")))) {
                return;
            }
            const char* after = nullptr;
            // In "[0 12 0 R]" the first 0 is followed by 12 and 0, not by R, so only that 0 is
            // skipped and the next try finds object 12.
            const long long ref = ReferenceAt(t, Stop, &after);
            if (ref >= 0) {
                Out.push_back(ref);
                P = after;
            } else {
                P = t.Stop;
            }
        }
    }

    const std::vector<long long>& ReferencesOf(long long Number) const
    {
        // Objects that several documents share are scanned once. Scanned is a flag of its own
        // because an empty list is a valid result.
        if (!Scanned[size_t(Number)]) {
            Collect(Body(Number), Stop(Number), References[size_t(Number)]);
            Scanned[size_t(Number)] = 1;
        }
        return References[size_t(Number)];
    }
};

TPdfSplit::TPdfSplit(const QString& FileName) : d(std::make_unique<Data>())
{
    try {
        TPart part(FileName);
        d->Bytes = part.ReadAll();
        d->Header = d->Bytes.left(part.Objects().empty() ? 0 : part.Objects().front().Offset);
        d->Places.resize(size_t(part.Size()));
        for (const TPart::TObject& o : part.Objects()) {
            d->Places[size_t(o.Number)] = {o.Offset, o.Stop};
        }
        d->References.resize(d->Places.size());
        d->Scanned.assign(d->Places.size(), 0);
        d->PageOf.assign(d->Places.size(), -1);
        d->Root = part.Root();
        const std::vector<TEntry> root = DictionaryAt(d->Body(d->Root), d->Stop(d->Root));
        d->Tree = ReferenceOf(root, "/Pages");
        if (d->Tree < 0) {
            Malformed("the catalog has no page tree");
        }
        const std::vector<TEntry> tree = DictionaryAt(d->Body(d->Tree), d->Stop(d->Tree));
        const TEntry* kids = Find(tree, "/Kids");
        const TEntry* count = Find(tree, "/Count");
        if (!kids || !count) {
            Malformed("the page tree has no kids or count");
        }
        // The first token is the opening bracket and is stepped over. The loop has no step of its
        // own: the body moves on past each whole reference.
        TToken t = NextToken(kids->Begin, kids->Stop);
        for (t = NextToken(t.Stop, kids->Stop); t.Type != TToken::Close && t.Type != TToken::End;) {
            const char* after = nullptr;
            const long long kid = ReferenceAt(t, kids->Stop, &after);
            // A page listed twice is refused, since PageOf holds one index per object.
            if (kid < 0 || kid >= qint64(d->Places.size()) || d->PageOf[size_t(kid)] >= 0) {
                Malformed("a page in the page tree is not a reference to a page of its own");
            }
            d->PageOf[size_t(kid)] = int(d->Kids.size());
            d->Kids.push_back(kid);
            t = NextToken(after, kids->Stop);
        }
        // The writer's page tree is flat: its count is the number of its kids.
        const TToken countToken = NextToken(count->Begin, count->Stop);
        // /Count covers all pages below a node, so two nested nodes of five pages each would give
        // 10 against 2 kids.
        if (!countToken.IsInteger() || size_t(countToken.Integer()) != d->Kids.size()) {
            Malformed("the page tree is not flat");
        }
        // Type, kids and count are written anew for each document; what remains, such as entries
        // that pages inherit, is kept as text.
        for (const TEntry& e : tree) {
            if (e.Key != "/Type" && e.Key != "/Kids" && e.Key != "/Count" && e.Key != "/Parent") {
                d->TreeEntries += e.Key + ' ' + QByteArray(e.Begin, int(e.Stop - e.Begin)) + '\n';
            }
        }
        // Objects that only the page tree refers to must be copied too, so their numbers are among
        // the starting points of each walk.
        Data::Collect(d->TreeEntries.constData(), d->TreeEntries.constData() + d->TreeEntries.size(),
                      d->TreeReferences);
    } catch (const TPdfReadError& e) {
        throw EInOutError(QStringLiteral("Cannot split the PDF \"%1\": %2").arg(FileName, e.Cause));
    }
}

// Defined here because unique_ptr needs the complete Data to delete it.
TPdfSplit::~TPdfSplit() = default;

int TPdfSplit::PageCount() const
{
    return int(d->Kids.size());
}

QByteArray TPdfSplit::Document(int First, int Count, const TPdfDocumentInfo& Info) const
{
    try {
        if (First < 0 || Count < 1 || First + Count > PageCount()) {
            Malformed("the pages asked for are not in the file");
        }
        // The document's own objects: all its pages reach, the shared page tree and catalog
        // apart (they are made anew), in the order of their old numbers.
        constexpr int catalog = 1, tree = 2, info = 3;
        const int metadata = Info.Xmp.isEmpty() ? 0 : 4;
        TNumbering numbers(qint64(d->Places.size()));
        // Copied pages still name their old parent, so the old tree and catalog need new numbers
        // although their bytes are not copied.
        numbers.Set(d->Tree, tree);
        numbers.Set(d->Root, catalog);
        std::vector<char> seen(d->Places.size(), 0);
        // Marked as seen to keep the walk out of the shared tree, whose kids lead to the pages of
        // other documents and would fail the range check below.
        seen[size_t(d->Tree)] = seen[size_t(d->Root)] = 1;
        std::vector<long long> own;
        std::vector<long long> pending(d->TreeReferences);
        for (int p = First; p < First + Count; ++p) {
            pending.push_back(d->Kids[size_t(p)]);
        }
        while (!pending.empty()) {
            const long long n = pending.back();
            pending.pop_back();
            if (n < 0 || n >= qint64(d->Places.size())) {
                Malformed("a reference to an object the file does not have");
            }
            // Objects may refer to each other in circles; taking each one once makes the walk end.
            if (seen[size_t(n)]) {
                continue;
            }
            seen[size_t(n)] = 1;
            const int page = d->PageOf[size_t(n)];
            // With First 2 and Count 3, page indexes 2, 3 and 4 pass and a link to 5 raises.
            // Objects that are not pages have -1 and pass.
            if (page >= 0 && (page < First || page >= First + Count)) {
                Malformed("a page refers to a page of another document");
            }
            own.push_back(n);
            const std::vector<long long>& refs = d->ReferencesOf(n);
            pending.insert(pending.end(), refs.begin(), refs.end());
        }
        std::sort(own.begin(), own.end());
        const int first = (metadata ? metadata : info) + 1;
        for (size_t i = 0; i < own.size(); ++i) {
            // With metadata present, old objects 7, 9 and 12 become 5, 6 and 7; without it they
            // become 4, 5 and 6.
            numbers.Set(own[i], first + int(i));
        }

        const int size = first + int(own.size());
        std::vector<qint64> offsets(size_t(size), 0);
        QByteArray out = d->Header;
        out.reserve(d->Header.size() + 4096);
        auto begin = [&](int Number) {
            // The offset must be taken just before the number is written, as the cross-reference
            // table has to point at its first digit.
            offsets[size_t(Number)] = out.size();
            out += QByteArray::number(Number) + " 0 obj";
        };
        for (size_t i = 0; i < own.size(); ++i) {
            const long long n = own[i];
            begin(first + int(i));
            const char* stop = d->Stop(n);
            // References are renumbered only up to the stream keyword; the data after it goes out
            // byte for byte, so its length does not change. Without a stream, rest equals stop and
            // nothing more is added.
            const char* rest = CopyRenumbered(d->Body(n), stop, numbers, out);
            out.append(rest, qsizetype(stop - rest));
        }
        begin(tree);
        out += "\n<<\n/Type /Pages\n/Kids [\n";
        for (int p = First; p < First + Count; ++p) {
            out += QByteArray::number(numbers(d->Kids[size_t(p)])) + " 0 R\n";
        }
        out += "]\n/Count " + QByteArray::number(Count) + '\n';
        CopyRenumbered(d->TreeEntries.constData(), d->TreeEntries.constData() + d->TreeEntries.size(), numbers, out);
        out += ">>\nendobj\n";
        begin(catalog);
        // The 2 here, like the 1 and 3 in the trailer, repeats a constant from the top of the
        // method; they must change together.
        out += "\n<<\n/Type /Catalog\n/Pages 2 0 R\n" +
            (metadata ? "/Metadata " + QByteArray::number(metadata) + " 0 R\n" : QByteArray()) + ">>\nendobj\n";
        begin(info);
        out += '\n' + PdfInfoDictionary(Info) + "\nendobj\n";
        if (metadata) {
            begin(metadata);
            out += "\n<<\n/Type /Metadata /Subtype /XML\n/Length " + QByteArray::number(Info.Xmp.size()) +
                "\n>>\nstream\n" + Info.Xmp + "\nendstream\nendobj\n";
        }
        const qint64 xrefAt = out.size();
        out += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
        for (int n = 1; n < size; ++n) {
            // The format wants entries of exactly 20 bytes, hence the space before the line break:
            // offset 1234 gives "0000001234 00000 n ".
            out += QByteArray::number(offsets[size_t(n)]).rightJustified(10, '0') + " 00000 n \n";
        }
        out += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root 1 0 R\n/Info 3 0 R\n>>\nstartxref\n" +
            QByteArray::number(xrefAt) + "\n%%EOF\n";
        return out;
    } catch (const TPdfReadError& e) {
        throw EInOutError(QStringLiteral("Cannot split pages %1 to %2 from the shared PDF: %3")
                              .arg(First + 1)
                              .arg(First + Count)
                              .arg(e.Cause));
    }
}

}   // namespace Bxr

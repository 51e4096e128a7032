#pragma once
// Reading the PDF files that QPdfWriter writes, without a PDF object model: tokens, dictionaries,
// references and the cross-reference table, enough to copy objects from one file to another
// under new numbers (joining parts, splitting a run of documents). Everything raises
// TPdfReadError for a file that is not laid out as expected.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace Bxr::PdfSyntax {

// A file that is not laid out as expected; its users turn it into an EInOutError.
struct TPdfReadError {
    QString Cause;
};

[[noreturn]] void Malformed(const char* What);

bool IsWhite(char c);
bool IsDelimiter(char c);

struct TToken {
    enum Kind { End, Regular, Name, String, Open, Close };
    Kind Type = End;
    const char* Begin = nullptr;
    const char* Stop = nullptr;   // one past the token
    bool Is(const char* Text) const;
    bool IsInteger() const;
    long long Integer() const;
};

// The token at P or after the white space and comments there; End at Stop.
TToken NextToken(const char* P, const char* Stop);
// "N G R" at First: the object number, else -1; After is set past the R.
long long ReferenceAt(const TToken& First, const char* Stop, const char** After);
// One whole value from T on (a dictionary or array with all it holds); returns its end.
const char* SkipValue(const TToken& T, const char* Stop);

struct TEntry {
    QByteArray Key;   // with its slash
    const char* Begin;
    const char* Stop;
};

// The entries of the dictionary that starts at P.
std::vector<TEntry> DictionaryAt(const char* P, const char* Stop);
const TEntry* Find(const std::vector<TEntry>& Entries, const char* Key);
// The object a dictionary entry refers to; -1 when the entry is absent, an error when it is not
// a reference.
long long ReferenceOf(const std::vector<TEntry>& Entries, const char* Key);

// One file as QPdfWriter writes it: one cross-reference table, no update after it.
class TPart {
public:
    explicit TPart(const QString& FileName);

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
    QByteArray Read(const TObject& Object);
    // Object Number as the cross-reference table places it.
    QByteArray ReadNumber(long long Number);
    // The bytes before the first object: the version line and the binary marker.
    QByteArray Header();
    // The whole file.
    QByteArray ReadAll();

private:
    void ReadCrossReference();

    QFile m_file;
    std::vector<TObject> m_objects;
    qint64 m_xrefAt = 0;
    long long m_root = -1;
    long long m_info = -1;
    long long m_size = 0;
};

// The numbers objects of one file take in another.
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
const char* CopyRenumbered(const char* P, const char* Stop, const TNumbering& Numbers, QByteArray& Out);
// The body of an object read by TPart::Read: what follows "N G obj".
const char* BodyOf(const QByteArray& Object);

}   // namespace Bxr::PdfSyntax

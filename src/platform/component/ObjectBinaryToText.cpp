/*
 * Turns a binary component stream into indented text in one pass, reading each value by its tag
 * and appending to a single output string. An object is converted as a header line, its property
 * list, its child objects and a closing end, and the converters call each other for nested
 * objects, lists and collections. A depth counter shared by these bounds the recursion. Malformed
 * input ends in an exception, so a partial text is not returned.
 */
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/core/ControlChars.h"

#include <charconv>

namespace Bxr {

QString FloatToText(double value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf)).toUpper();
    if (!s.contains('.') && !s.contains('E') && !s.contains('N') && !s.contains('I')) {
        s += QStringLiteral(".0");
    }
    return s;
}

static QString singleToText(float value)
{
    char buf[64];
    // Formats the float itself, not its double value, so 0.1 stays 0.1 instead of
    // 0.10000000149011612.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf)).toUpper();
    if (!s.contains('.') && !s.contains('E')) {
        s += QStringLiteral(".0");
    }
    return s;
}

// Printable ASCII in quotes (quote doubled), everything else as #code.
static QString quoted(const QString& s)
{
    if (s.isEmpty()) {
        return QStringLiteral("''");
    }
    QString out;
    bool inString = false;
    const QList<uint> codes = s.toUcs4();
    for (uint c : codes) {
        const bool printable = c >= 32 && c < 127;
        // A quote is written just where printable and coded characters meet: ab, CR, LF, c gives
        // 'ab'#13#10'c'.
        if (printable != inString) {
            out += '\'';
            inString = printable;
        }
        if (!printable) {
            out += '#' + QString::number(c);
        } else {
            out += c == '\'' ? QStringLiteral("''") : QString(QChar(c));
        }
    }
    if (inString) {
        out += '\'';
    }
    return out;
}

namespace {
class BinaryToText {
public:
    // The reader keeps a reference to the stream, so the bytes must outlive this object.
    explicit BinaryToText(const QByteArray& stream) : m_reader(stream) {}

    QString Convert()
    {
        m_reader.ReadSignature();
        ConvertObject(0);
        // The root must be the last thing in the stream; bytes left over are an error rather than
        // being dropped.
        if (!m_reader.AtEnd()) {
            throw EReadError(
                QStringLiteral("Invalid stream format: %1 bytes after the end of the root component at offset %2")
                    .arg(m_reader.Size() - m_reader.Position())
                    .arg(m_reader.Position()));
        }
        return m_out;
    }

private:
    static QString indent(int level) { return QString(level * 2, ' '); }

    void Enter()
    {
        // Each Enter is paired with a decrement at the end of its converter, so the count is the
        // current nesting and not a total. Siblings don't add up; a 65th level inside the others
        // raises the error.
        if (++m_depth > TReader::MaxDepth) {
            throw EReadError(QStringLiteral("Stream nesting too deep"));
        }
    }

    void ConvertObject(int level)
    {
        Enter();
        int flags = 0;
        int childPos = 0;
        m_reader.ReadPrefix(flags, childPos);
        const QString keyword = (flags & ffInherited) ? QStringLiteral("inherited")
            : (flags & ffInline)                      ? QStringLiteral("inline")
                                                      : QStringLiteral("object");
        const QString className = EscapeControlChars(m_reader.ReadStr());
        const QString name = EscapeControlChars(m_reader.ReadStr());
        m_out += indent(level) + keyword + ' ' + (name.isEmpty() ? className : name + QStringLiteral(": ") + className);
        if (flags & ffChildPos) {
            m_out += QStringLiteral(" [%1]").arg(childPos);
        }
        m_out += '\n';
        // Two lists follow the header, first properties and then children, each with its own end
        // mark. Both marks must be read, or the next object would start at the wrong byte.
        while (!m_reader.EndOfList()) {
            ConvertProperty(level + 1);
        }
        m_reader.ReadListEnd();
        while (!m_reader.EndOfList()) {
            ConvertObject(level + 1);
        }
        m_reader.ReadListEnd();
        m_out += indent(level) + QStringLiteral("end\n");
        --m_depth;
    }

    void ConvertProperty(int level)
    {
        m_out += indent(level) + EscapeControlChars(m_reader.ReadStr()) + QStringLiteral(" = ");
        ConvertValue(level);
        m_out += '\n';
    }

    void ConvertList(int level)
    {
        Enter();
        m_reader.ReadValue();
        m_out += '(';
        while (!m_reader.EndOfList()) {
            m_out += '\n' + indent(level + 1);
            ConvertValue(level + 1);
        }
        m_reader.ReadListEnd();
        m_out += ')';
        --m_depth;
    }

    void ConvertCollection(int level)
    {
        Enter();
        m_reader.ReadValue();
        m_out += '<';
        while (!m_reader.EndOfList()) {
            const TValueType t = m_reader.NextValue();
            m_out += '\n' + indent(level + 1) + QStringLiteral("item");
            // An integer in front of the item's list is its optional order number, shown in
            // brackets as item [2].
            if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) {
                m_out += QStringLiteral(" [%1]").arg(m_reader.ReadInteger());
            }
            m_out += '\n';
            m_reader.ReadListBegin();
            while (!m_reader.EndOfList()) {
                ConvertProperty(level + 2);
            }
            m_reader.ReadListEnd();
            m_out += indent(level + 1) + QStringLiteral("end");
        }
        m_reader.ReadListEnd();
        m_out += '>';
        --m_depth;
    }

    void ConvertBinary(int level)
    {
        const QByteArray data = m_reader.ReadBinary();
        m_out += '{';
        // Each row holds up to 32 bytes, or 64 hex digits; empty data gives {}.
        for (int i = 0; i < data.size(); i += 32) {
            m_out += '\n' + indent(level + 1) + QString::fromLatin1(data.mid(i, 32).toHex().toUpper());
        }
        m_out += '}';
    }

    void ConvertValue(int level)
    {
        switch (m_reader.NextValue()) {
        case TValueType::vaList: ConvertList(level); break;
        case TValueType::vaCollection: ConvertCollection(level); break;
        case TValueType::vaBinary: ConvertBinary(level); break;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64: m_out += QString::number(m_reader.ReadInteger()); break;
        case TValueType::vaExtended:
        case TValueType::vaDouble: m_out += FloatToText(m_reader.ReadFloat()); break;
        // The suffixes s, c and d keep the value's stored type, which the parser picks again from
        // them.
        case TValueType::vaSingle: m_out += singleToText(float(m_reader.ReadFloat())) + 's'; break;
        case TValueType::vaCurrency: m_out += FloatToText(m_reader.ReadFloat()) + 'c'; break;
        case TValueType::vaDate: m_out += FloatToText(m_reader.ReadFloat()) + 'd'; break;
        case TValueType::vaString:
        case TValueType::vaLString:
        case TValueType::vaWString:
        case TValueType::vaUTF8String: m_out += quoted(m_reader.ReadString()); break;
        case TValueType::vaSet:
            m_out += '[' + EscapeControlChars(m_reader.ReadSet().join(QStringLiteral(", "))) + ']';
            break;
        default: m_out += EscapeControlChars(m_reader.ReadIdent()); break;
        }
    }

    TReader m_reader;
    QString m_out;
    int m_depth = 0;
};
}   // namespace

QString ObjectBinaryToText(const QByteArray& stream)
{
    return BinaryToText(stream).Convert();
}

QString ObjectResourceToText(const QByteArray& resource)
{
    int pos = 0;
    return ObjectBinaryToText(UnwrapResource(resource, pos));
}

}   // namespace Bxr

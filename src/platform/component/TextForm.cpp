/*
 * Converts the text to the binary stream with ObjectTextToBinary and lets TReader build the
 * components from that. The conversion also fills a source map, which leads from a stream offset
 * back to line and column, so faults of both steps can be reported with their place in the text.
 */
#include "platform/component/TextForm.h"

#include "platform/component/ClassRegistry.h"
#include "platform/component/ObjectText.h"

#include <QRegularExpression>

namespace Bxr {

bool LooksLikeObjectText(const QByteArray& data)
{
    int i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
    // Ten characters hold the longest keyword, "inherited ", with its space; the space keeps words
    // such as "objects" from matching.
    const QByteArray head = data.mid(i, 10).toLower();
    return head.startsWith("object ") || head.startsWith("inherited ") || head.startsWith("inline ");
}

namespace {

QString Place(const QString& source, int line, int column)
{
    return QStringLiteral("%1:%2:%3: ").arg(source).arg(line).arg(column);
}

// The reader's own words for a fault, short: "no such property", "invalid value".
QString Cause(const QString& message)
{
    // The caller puts the class and property in front, so only the part behind "Error reading ...:
    // " is kept.
    static const QRegularExpression wrapped(QStringLiteral("^Error reading [^:]*: (.*)$"));
    QString cause = message;
    const QRegularExpressionMatch m = wrapped.match(cause);
    if (m.hasMatch()) cause = m.captured(1);
    if (cause.startsWith(QLatin1String("Property ")) && cause.endsWith(QLatin1String(" does not exist")))
        return QStringLiteral("no such property");
    if (cause == QLatin1String("Invalid property value"))
        return QStringLiteral("invalid value (not of the property's kind, or not one of its names)");
    return cause;
}

}   // namespace

TComponent* ReadComponentText(const QByteArray& data, const QString& sourceName, TComponent* root, TComponent* owner,
                              TUnresolvedReferences* unresolved)
{
    const QByteArray body = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    TTextSourceMap map;
    QByteArray stream;
    try {
        stream = ObjectTextToBinary(QString::fromUtf8(body), &map);
    } catch (const EParserError& e) {
        static const QRegularExpression linePrefix(QStringLiteral("^Line \\d+: "));
        throw EReadError(Place(sourceName, map.errorLine, map.errorColumn) + e.message().remove(linePrefix));
    }
    TReader reader(stream);
    try {
        root = reader.ReadRootComponent(root, owner);
        // Set only after a complete read; on an error the caller's list keeps its content.
        if (unresolved) *unresolved = reader.UnresolvedReferences();
        return root;
    } catch (const EClassNotFound&) {
        // The reader notes the offset it last worked at, and the map turns that into a text
        // position.
        const TReader::TReadPlace& place = reader.LastPlace();
        const TTextSourceMap::Entry at = map.At(place.offset);
        throw EReadError(Place(sourceName, at.line, at.column) +
                         QStringLiteral("unknown class %1").arg(place.className));
    } catch (const EFilerError& e) {
        const TReader::TReadPlace& place = reader.LastPlace();
        const TTextSourceMap::Entry at = map.At(place.offset);
        // The path is empty when the fault belongs to no property; then the class stands alone.
        const QString what =
            place.propertyPath.isEmpty() ? place.className : place.className + QLatin1Char('.') + place.propertyPath;
        throw EReadError(Place(sourceName, at.line, at.column) + what + QStringLiteral(": ") + Cause(e.message()));
    }
}

}   // namespace Bxr

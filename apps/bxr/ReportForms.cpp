#include "ReportForms.h"

#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"

#include <QRegularExpression>

QByteArray ReportStream(const QString& fileName, const QByteArray& data)
{
    if (!LooksLikeObjectText(data) && !fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return ExtractComponentStream(data);
    TTextSourceMap map;
    try {
        return ObjectTextToBinary(QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data), &map);
    } catch (const EParserError& e) {
        static const QRegularExpression linePrefix(QStringLiteral("^Line \\d+: "));
        throw EReadError(QStringLiteral("%1:%2:%3: %4").arg(fileName).arg(map.errorLine).arg(map.errorColumn)
                             .arg(e.message().remove(linePrefix)));
    }
}

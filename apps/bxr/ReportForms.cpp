#include "ReportForms.h"
#include "Command.h"

#include "report/ReportCheck.h"

#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"

#include <QRegularExpression>

QByteArray ReportStream(const QString& fileName, const QByteArray& data)
{
    if (!LooksLikeObjectText(data) && !fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        try {
            return ExtractComponentStream(data);
        } catch (const EFilerError& e) {
            throw EReadError(InReportFile(fileName, e));
        }
    }
    TTextSourceMap map;
    try {
        return ObjectTextToBinary(QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data), &map);
    } catch (const EParserError& e) {
        static const QRegularExpression linePrefix(QStringLiteral("^Line \\d+: "));
        throw EReadError(QStringLiteral("%1:%2:%3: %4").arg(fileName).arg(map.errorLine).arg(map.errorColumn)
                             .arg(e.message().remove(linePrefix)));
    }
}

QString ReportText(const QString& fileName)
{
    const QByteArray stream = ReportStream(fileName, ReadReportBytes(fileName));
    try {
        return ObjectBinaryToText(stream);
    } catch (const EFilerError& e) {
        throw EReadError(InReportFile(fileName, e));
    }
}

void CheckBeforePreparing(TBxReport* report, const TDataSetList* dataSets)
{
    int errors = 0;
    for (const TReportProblem& p : CheckReport(report, dataSets)) {
        Err() << p.Text() << '\n';
        errors += p.Error ? 1 : 0;
    }
    Err().flush();
    if (errors > 0)
        throw std::runtime_error(QStringLiteral("%1 error(s) in the report (see above); nothing was done").arg(errors).toStdString());
}

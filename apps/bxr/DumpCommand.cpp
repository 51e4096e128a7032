// bxr dump FILE: the component tree of a report file (or a bare resource or stream) as text.
#include "Command.h"
#include "ReportForms.h"

#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <QFile>

namespace {
int runDump(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        throw EUsageError(QStringLiteral("one report file expected"));
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(args[0], file.errorString()).toStdString());
    }
    const QString text = ObjectBinaryToText(ReportStream(args[0], file.readAll()));
    Out() << text;
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("dump"), QStringLiteral("dump REPORT.bxr"),
                         QStringLiteral("the component tree of a report file as text"), BxrAppKind::Core, false,
                         &runDump});
}  // namespace

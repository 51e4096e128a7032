// bxr dump FILE: the component tree of a report file (or a bare resource or stream) as text.
#include "Command.h"
#include "ReportForms.h"

#include "platform/component/ObjectText.h"

using namespace Bxr;

namespace {
int runDump(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        throw EUsageError(QStringLiteral("one report file expected"));
    }
    const QString text = ReportText(args[0]);
    Out() << text;
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("dump"), QStringLiteral("dump REPORT.bxr"),
                         QStringLiteral("the component tree of a report file as text"), BxrAppKind::Core, false,
                         &runDump});
}   // namespace

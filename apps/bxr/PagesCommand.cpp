// bxr pages LIST: the page numbers a page-range text names, one per line.
#include "Command.h"

#include "expr/BxrUtils.h"

namespace {

int runPages(const QStringList& args)
{
    if (args.size() != 1)
        throw EUsageError(QStringLiteral("one page list expected"));
    for (int page : GetValidPageNumbers(args[0]))
        Out() << page << '\n';
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("pages"), QStringLiteral("pages LIST"),
                         QStringLiteral("the page numbers of a list such as 1,3,5-12, one per line"),
                         BxrAppKind::Core, false, &runPages});

} // namespace

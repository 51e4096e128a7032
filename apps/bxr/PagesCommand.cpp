// bxr pages LIST: the page numbers a page-range text names, one per line.
#include "Command.h"

#include "expr/TextHelpers.h"

using namespace Bxr;

namespace {

int runPages(const QStringList& args)
{
    if (args.size() != 1) throw EUsageError(QStringLiteral("one page list expected"));
    QList<int> pages;
    try {
        // The whole list is parsed before the first number is printed, so a malformed one leaves
        // no partial output.
        pages = GetValidPageNumbers(args[0]);
    } catch (const EConvertError& e) {
        throw EUsageError(e.message());
    }
    // A list can parse without an error and still name no page; that is refused too, so success
    // means at least one line of output.
    if (pages.isEmpty()) throw EUsageError(QStringLiteral("no page numbers in '%1'").arg(args[0]));
    for (int page : pages) Out() << page << '\n';
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("pages"), QStringLiteral("pages LIST"),
                         QStringLiteral("the page numbers of a list such as 1,3,5-12, one per line"), BxrAppKind::Core,
                         false, &runPages});

}   // namespace

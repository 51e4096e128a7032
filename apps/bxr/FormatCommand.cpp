// bxr format VALUE CODES: the display text of a value under display format codes.
#include "Command.h"

#include "expr/FormatCodes.h"
#include "platform/core/FormatSettings.h"

using namespace Bxr;

namespace {

int runFormat(const QStringList& args)
{
    QStringList positional;
    RefuseRepeatedOptions(args, {"--locale"}, {});
    for (int i = 0; i < args.size(); ++i) {
        // Any word but --locale is positional, so a negative value such as -5 can be given without
        // an escape.
        if (args[i] != QLatin1String("--locale")) {
            positional.append(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("--locale needs a value"));
        try {
            // The locale is in force before the formatting below the loop, wherever the option
            // stands. An unknown name is reported as a usage error, like a missing value.
            SetDefaultFormatSettings(TFormatSettings::fromName(args[++i]));
        } catch (const EConvertError& e) {
            throw EUsageError(e.message());
        }
    }
    // Checked after the loop, when the --locale pairs have been taken out of the count.
    if (positional.size() != 2) throw EUsageError(QStringLiteral("a value and format codes expected"));
    Out() << GetTextByFormat(positional[0], positional[1]) << '\n';
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("format"), QStringLiteral("format VALUE CODES [--locale NAME]"),
                         QStringLiteral("the display text of VALUE under format CODES"), BxrAppKind::Core, false,
                         &runFormat});

}   // namespace

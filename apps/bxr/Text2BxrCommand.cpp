// bxr text2bxr IN.txt OUT.bxr: builds a report file from the text form (a build helper).
#include "Command.h"

#include "platform/component/ObjectText.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QByteArray banner = QByteArrayLiteral("Bxr report");

int runText2Bxr(const QStringList& args)
{
    // The command's own name is already removed, so exactly the two paths remain.
    if (args.size() != 2) {
        throw EUsageError(QStringLiteral("an input text and an output file expected"));
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(args[0], in.errorString()).toStdString());
    }
    const QByteArray resource = ObjectTextToResource(QString::fromUtf8(in.readAll()));
    QSaveFile out(args[1]);
    // The file opens with the banner's length as four bytes, lowest first, then the banner, then
    // the resource. The banner has 10 characters, so the bytes are 0A 00 00 00 and the resource
    // starts at offset 14.
    QByteArray head(4, '\0');
    for (int i = 0; i < 4; ++i) {
        head[i] = char((banner.size() >> (8 * i)) & 0xFF);
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at
    // any of the three steps leaves an existing target as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(head + banner + resource) < 0 || !out.commit()) {
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2").arg(args[1], out.errorString()).toStdString());
    }
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("text2bxr"), QStringLiteral("text2bxr IN.txt OUT.bxr"),
                         QStringLiteral("build a report file from its text form"), BxrAppKind::Core, true,
                         &runText2Bxr});
}  // namespace

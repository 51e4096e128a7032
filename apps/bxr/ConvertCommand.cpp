// bxr convert IN OUT: a report file to its text form or back, by the extensions (.bxr, .txt).
// Text is checked as strictly as loading checks it, so a typo fails here with its line and
// column, and a failed conversion writes nothing.
#include "Command.h"
#include "ReportForms.h"

#include "output/OutputFile.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"
#include "platform/data/MemDataSet.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

using namespace Bxr;

namespace {

QByteArray ReadFile(const QString& name)
{
    return ReadReportBytes(name);
}

// As the exports write: a device or FIFO directly, through a link to its target, else in
// place only when complete.
void WriteFile(const QString& name, const QByteArray& data)
{
    WriteExportFile(name, data);
}

QByteArray ReportFileBytes(const QByteArray& resource)
{
    static const QByteArray banner = QByteArrayLiteral("Bxr Report File");
    QByteArray head(4, '\0');
    for (int i = 0; i < 4; ++i) head[i] = char((banner.size() >> (8 * i)) & 0xFF);
    return head + banner + resource;
}

// A report written to another folder: its relative data files and sub-report files are made
// relative to the new one, as the designer's Save As does, so that it reads the same data from
// there. That takes loading the report; a reference to a data set the file does not hold (one
// the host or --data gives) is written back by name through a stand-in of that name.
void ConvertToOtherFolder(const QString& in, const QString& out)
{
    std::vector<std::unique_ptr<TComponent>> standIns;   // outlive the report that points at them
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(in);
    for (const TUnresolvedReference& r : report->UnresolvedReferences()) {
        QObject* holder = r.Instance;
        const QString property = r.Property.section(QLatin1Char('.'), -1);
        const int index = holder ? holder->metaObject()->indexOfProperty(property.toLatin1().constData()) : -1;
        const QMetaProperty prop = index >= 0 ? holder->metaObject()->property(index) : QMetaProperty();
        const QMetaObject* want = prop.isValid() ? prop.metaType().metaObject() : nullptr;
        if (!want || !TMemDataSet::staticMetaObject.inherits(want)) {
            throw EUsageError(QStringLiteral("%1: %2.%3 names '%4', which the file does not hold; convert it within "
                                             "its folder, or open it with that component and save it there")
                                  .arg(in, r.Component, r.Property, r.Name));
        }
        // "Form.Orders" names a component of another root: a stand-in owner of that name.
        TComponent* parent = nullptr;
        if (r.Name.contains(QLatin1Char('.'))) {
            standIns.push_back(std::make_unique<TComponent>(nullptr));
            parent = standIns.back().get();
            parent->SetName(r.Name.section(QLatin1Char('.'), 0, 0));
        }
        auto* standIn = new TMemDataSet(parent);
        standIn->SetName(r.Name.section(QLatin1Char('.'), -1));
        if (!parent) standIns.emplace_back(standIn);
        QObject* obj = standIn;
        prop.write(holder, QVariant(prop.metaType(), &obj));
    }
    report->SaveReport(out);
}

int runConvert(const QStringList& given)
{
    // --keep-paths: a copy of a tree of reports and data (the build's examples) keeps its paths.
    QStringList args = given;
    const bool keepPaths = args.removeAll(QStringLiteral("--keep-paths")) > 0;
    if (args.size() != 2 || args[0].startsWith('-') || args[1].startsWith('-'))
        throw EUsageError(QStringLiteral("an input and an output file expected"));
    const QString outKind = QFileInfo(args[1]).suffix().toLower();
    if (outKind != QLatin1String("bxr") && outKind != QLatin1String("txt"))
        throw EUsageError(QStringLiteral("the output must be a .bxr or a .txt file"));
    const QByteArray data = ReadFile(args[0]);
    if (!keepPaths && QDir(QFileInfo(args[0]).absolutePath()) != QDir(QFileInfo(args[1]).absolutePath())) {
        ConvertToOtherFolder(args[0], args[1]);
        return 0;
    }

    if (outKind == QLatin1String("txt")) {
        WriteFile(args[1], ObjectBinaryToText(ReportStream(args[0], data)).toUtf8());
        return 0;
    }
    if (LooksLikeObjectText(data) ||
        QFileInfo(args[0]).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        // Loading the text checks classes, properties and values; the file is then written
        // from the text itself, so that nothing a loaded report would not keep is lost.
        TComponent owner;
        ReadComponentText(data, args[0], nullptr, &owner);
        const QString text = QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data);
        WriteFile(args[1], ReportFileBytes(ObjectTextToResource(text)));
    } else {
        const QByteArray stream = ReportStream(args[0], data);
        WriteFile(args[1], ReportFileBytes(ObjectTextToResource(ObjectBinaryToText(stream))));
    }
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("convert"), QStringLiteral("convert [--keep-paths] IN OUT"),
                         QStringLiteral("convert a report between its text form (.txt) and a report file (.bxr); "
                                        "written to another folder, its relative files are rebased unless "
                                        "--keep-paths"),
                         BxrAppKind::Core, false, &runConvert});
// The build's name for it, kept for scripts that use it.
BxrCommandRegistrar alias({QStringLiteral("text2bxr"), QStringLiteral("text2bxr IN.txt OUT.bxr"),
                           QStringLiteral("build a report file from its text form"), BxrAppKind::Core, true,
                           &runConvert});
}   // namespace

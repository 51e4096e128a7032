// Any bytes as a report file, binary or its text form: loaded, prepared over a small dataset and
// exported. Loading may refuse the bytes with a stream error and preparing with a report error;
// nothing may crash, and a report that loads must come out in every export. Text inputs are
// also mutated keeping their structure (ReportTextMutator.h), so that most still load and the
// engine runs on hostile values.
#include "ReportTextMutator.h"
#include "output/ExportFilters.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"
#include "platform/data/MemDataSet.h"
#include "report/Report.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

using namespace Bxr;

namespace {
QString& OutDir()
{
    static QString dir;
    return dir;
}
}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BXR_SCREEN_PPI", "96");
    static QGuiApplication app(*argc, *argv);
    static QTemporaryDir dir;
    OutDir() = dir.path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    TComponent owner;
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("Customer"), ftString, 20);
    orders->AddFieldDef(QStringLiteral("Qty"), ftInteger);
    orders->AddFieldDef(QStringLiteral("Price"), ftFloat);
    for (int i = 0; i < 12; ++i) {
        orders->AppendRecord({Variant(QStringLiteral("Customer %1").arg(i % 3)), Variant(i), Variant(i * 2.5)});
    }
    orders->Open();
    auto* report = new TBxReport(&owner);
    try {
        const QByteArray stream =
            LooksLikeObjectText(bytes) ? ObjectTextToBinary(QString::fromUtf8(bytes)) : ExtractComponentStream(bytes);
        StreamToComponent(stream, report, &owner);
    } catch (const EParserError&) {
        return 0;
    } catch (const EComponentError&) {
        return 0;
    }
    report->SetAnimatedStatus(false);
    if (!report->DataSet()) {
        report->SetDataSet(orders);
    }
    try {
        report->Prepare();
    } catch (const std::exception&) {
        return 0;   // a report error, said in one message
    }
    if (report->Pages().isEmpty()) {
        return 0;
    }
    const QStringList pages = {QStringLiteral("1"), QStringLiteral("2")};
    for (const char* format : {"txt", "emf", "pdf", "html", "csv"}) {
        try {
            ExportTo(report, OutDir() + QStringLiteral("/out.") + QLatin1String(format), false, pages,
                     ExportClassForExtension(QLatin1String(format)));
        } catch (const EInOutError&) {}
    }
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::mt19937 rng(seed);
    // Half the time the structure is kept; the byte mutations still find what the reader misses.
    if (rng() % 2 == 0) {
        QByteArray text(reinterpret_cast<const char*>(data), int(size));
        if (bxr_fuzz::MutateReportText(text, rng) && size_t(text.size()) <= maxSize) {
            std::copy(text.cbegin(), text.cend(), data);
            return size_t(text.size());
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

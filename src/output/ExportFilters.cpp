/*
 * Keeps the process-wide list of export filters and drives one filter over the chosen pages of a
 * prepared document. Registration puts each filter class in this list and in the class registry,
 * and the lookups by name and by extension read them back to get the class that CreateExport
 * instantiates. ExportTo turns page texts into numbers and hands them to ExportPagesTo, which sets
 * the filter's fields and properties before StartExport. Each chosen page and bar then goes
 * through NewPage and, if the filter wants them, its records. SaveToFile runs per page and bar or
 * once at the end, followed by EndExport and the commit of the output files.
 */
#include "output/ExportFilters.h"

#include "output/OutputFile.h"

#include "expr/TextHelpers.h"
#include "output/ExportTables.h"
#include "platform/component/ClassRegistry.h"
#include "platform/graphics/Metafile.h"
#include "print/Progress.h"
#include "print/PrintTexts.h"
#include "print/PrintComponent.h"
#include "resources/TextTable.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace Bxr {

TBxrExport::TBxrExport(QObject* parent) : TPersistent(parent) {}

// The hooks are empty rather than pure, so a filter overrides just the steps it needs.
void TBxrExport::StartExport() {}
void TBxrExport::EndExport() {}
void TBxrExport::NewPage(int, int) {}
void TBxrExport::ExportEMF() {}
void TBxrExport::ExportEMFRecord(const TMetafileRecord&, const TMetafileHandleTable&, int) {}

// Width and Height are set once per export, before StartExport, so a filter that needs the frame
// after calling this version must have read it earlier.
void TBxrExport::SaveToFile(const QString&)
{
    OffsetX = 0;
    OffsetY = 0;
    Width = 0;
    Height = 0;
}

// ---- registry ---------------------------------------------------------------------------------

static QString ResText(int LanguageShift, int Id, const QString& Fallback)
{
    // Ids start at 1. With id 0, as the SVG filter registers, the literal text is returned and the
    // language has no effect.
    return Id < 1 ? Fallback : GetString(LanguageShift, Id);
}

QString TBxrRegisterExport::CaptionText(int LanguageShift) const
{
    return ResText(LanguageShift, CaptionResId, Caption);
}

QString TBxrRegisterExport::FilterText(int LanguageShift) const
{
    return ResText(LanguageShift, FilterResId, Filter);
}

// A local static is built on first use, so filters can register while other static objects are
// still being initialised. It is first used inside the constructor of builtInExports, so it is
// destroyed after that object, whose destructor still needs it.
static QList<TBxrExportEntry>& exportList()
{
    static QList<TBxrExportEntry> list;
    return list;
}

// This is the live list, not a copy: registering or unregistering a filter while iterating over it
// changes it under the loop.
const QList<TBxrExportEntry>& lstBxrExports()
{
    return exportList();
}

static QString ClassNameOf(const QMetaObject* FilterClass)
{
    return FilterClass ? ClassicName(FilterClass) : QString();
}

void RegisterBxrExport(const QMetaObject* FilterClass, const QString& Ext, int CaptionResId, const QString& Caption,
                       int FilterResId, const QString& Filter, int Module)
{
    const QString name = ClassNameOf(FilterClass);
    if (name.isEmpty()) {
        return;
    }
    // Keeps one entry per class name. A class registered again moves to the end, which matters
    // because ExportClassForExtension takes the first match.
    UnRegisterBxrExport(FilterClass);
    auto rec = std::make_shared<TBxrRegisterExport>(
        TBxrRegisterExport{Ext, CaptionResId, Caption, FilterResId, Filter, Module});
    // Filters are found by name through the class registry but are not components.
    RegisterClass(FilterClass, [name](TComponent*) -> TComponent* {
        throw EComponentError(QStringLiteral("%1 is an export filter, not a component").arg(name));
    });
    // Appended last, so an exception from RegisterClass leaves no entry behind.
    exportList().append({name, rec});
}

void UnRegisterBxrExport(const QMetaObject* FilterClass)
{
    // A null class gives an empty name. Registration refuses empty names, so nothing matches and
    // the call does nothing.
    const QString name = ClassNameOf(FilterClass);
    QList<TBxrExportEntry>& list = exportList();
    for (int i = 0; i < list.size(); ++i) {
        // Entries match by name, not by pointer. The loop can stop at the first hit because a name
        // is listed once, and a class that is not listed leaves the class registry untouched.
        if (list[i].first == name) {
            list.removeAt(i);
            UnRegisterClass(FilterClass);
            return;
        }
    }
}

const QMetaObject* FindExportClass(const QString& className)
{
    const QMetaObject* meta = GetClass(className);
    // The class registry also serves components, so a name found there may belong to something
    // that is not a filter.
    return meta && meta->inherits(&TBxrExport::staticMetaObject) ? meta : nullptr;
}

QStringList ExportFormatNames()
{
    QStringList names;
    for (const TBxrExportEntry& entry : lstBxrExports()) {
        // Two classes registered with the same extension give that name twice.
        names.append(entry.second->Ext.toLower());
    }
    return names;
}

const QMetaObject* ExportClassForExtension(const QString& ext)
{
    // One leading dot is dropped: ".pdf" becomes "pdf", but "..pdf" keeps a dot.
    QString e = ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
    for (const TBxrExportEntry& entry : lstBxrExports()) {
        if (entry.second->Ext.compare(e, Qt::CaseInsensitive) == 0) {
            // An entry whose class can no longer be resolved is passed over, so a later filter
            // with the same extension can still be found.
            if (const QMetaObject* meta = FindExportClass(entry.first)) {
                return meta;
            }
        }
    }
    return nullptr;
}

std::unique_ptr<TBxrExport> CreateExport(const QMetaObject* FilterClass)
{
    if (!FilterClass || !FilterClass->inherits(&TBxrExport::staticMetaObject)) {
        throw std::invalid_argument(
            QStringLiteral("%1 is not an export filter class").arg(ClassNameOf(FilterClass)).toStdString());
    }
    // newInstance returns null for a class without a matching invokable constructor.
    // TBxrExportPages, for one, passes the inheritance test above but fails here. No parent is
    // given, so the returned pointer is the sole owner.
    auto* filter = qobject_cast<TBxrExport*>(FilterClass->newInstance());
    if (!filter) {
        throw std::invalid_argument(
            QStringLiteral("Export filter %1 cannot be created").arg(ClassNameOf(FilterClass)).toStdString());
    }
    return std::unique_ptr<TBxrExport>(filter);
}

namespace {
// The built-in filters, registered at load and unregistered at unload.
struct BuiltInExports {
    BuiltInExports()
    {
        RegisterBxrExport(&TBxrExportToText::staticMetaObject, QStringLiteral("TXT"), 16250, QString(), 16251,
                          QString());
        RegisterBxrExport(&TBxrExportToEMF::staticMetaObject, QStringLiteral("EMF"), 16252, QString(), 16253,
                          QString());
        RegisterBxrExport(&TBxrExportToWMF::staticMetaObject, QStringLiteral("WMF"), 16254, QString(), 16255,
                          QString());
        RegisterBxrExport(&TBxrExportToPDF::staticMetaObject, QStringLiteral("PDF"), 16256, QString(), 16257,
                          QString());
        RegisterBxrExport(&TBxrExportToPNG::staticMetaObject, QStringLiteral("PNG"), 16258, QString(), 16259,
                          QString());
        // The text ids of this module end at 16259: the SVG texts are given directly.
        RegisterBxrExport(&TBxrExportToSVG::staticMetaObject, QStringLiteral("SVG"), 0,
                          QStringLiteral("SVG export filter"), 0, QStringLiteral("SVG image (*.svg)"));
        RegisterBxrExport(&TBxrExportToXLSX::staticMetaObject, QStringLiteral("XLSX"), 16260, QString(), 16261,
                          QString());
        RegisterBxrExport(&TBxrExportToHTML::staticMetaObject, QStringLiteral("HTML"), 16262, QString(), 16263,
                          QString());
        RegisterBxrExport(&TBxrExportToCSV::staticMetaObject, QStringLiteral("CSV"), 16264, QString(), 16265,
                          QString());
    }
    ~BuiltInExports()
    {
        for (const QMetaObject* m : {&TBxrExportToText::staticMetaObject, &TBxrExportToEMF::staticMetaObject,
                                     &TBxrExportToWMF::staticMetaObject, &TBxrExportToPDF::staticMetaObject,
                                     &TBxrExportToPNG::staticMetaObject, &TBxrExportToSVG::staticMetaObject,
                                     &TBxrExportToXLSX::staticMetaObject, &TBxrExportToHTML::staticMetaObject,
                                     &TBxrExportToCSV::staticMetaObject}) {
            UnRegisterBxrExport(m);
        }
    }
};
const BuiltInExports builtInExports;
}   // namespace

// ---- ExportTo ---------------------------------------------------------------------------------

QString ExportPageFileName(const QString& FileName, int Page, int Bar)
{
    // For "out.d/report.tar.gz", page 2, bar 1, the slash is at 5 and the search starts at 6, past
    // the dot in the folder name. It finds the dot at 12, giving "out.d/report2_1.tar.gz". Without
    // a slash, -1 + 1 starts the search at 0.
    const int slash = FileName.lastIndexOf(QLatin1Char('/'));
    int dot = FileName.indexOf(QLatin1Char('.'), slash + 1);
    if (dot < 0) {
        // Without a dot the indices go at the end: "report" becomes "report1_0".
        dot = FileName.size();
    }
    return FileName.left(dot) + QString::number(Page) + QLatin1Char('_') + QString::number(Bar) + FileName.mid(dot);
}

namespace {
// Closes the progress dialog that ExportTo opened, also when a file cannot be written.
struct ProgressGuard {
    // Stays false when no dialog was opened here, so the destructor does not close one it does not
    // own.
    bool Opened = false;
    ~ProgressGuard()
    {
        if (Opened) {
            DestroyProgressDlg();
        }
    }
};

void OpenExportProgress(TBxPrintBaseComponent* C, ProgressGuard& Guard)
{
    const int shift = C->GetLanguageShift();
    QString caption = C->BxProperty()->Title();
    if (caption.isEmpty()) {
        caption = C->CaptionText();
    }
    Guard.Opened = CreateProgressDlg(shift, caption, GetString(shift, sBxrExporting), GetString(shift, sBxrCancel), 0,
                                     int(C->Pages().size()), 0);
}

void ExportOnePage(TBxrExport& Filter, TMetafile& M)
{
    M.EnumerateRecords([&Filter](const TMetafileRecord& Record, const TMetafileHandleTable& Handles) {
        Filter.ExportEMFRecord(Record, Handles, Handles.Count());
        return true;
    });
}
}   // namespace

void ExportTo(TBxPrintBaseComponent* Component, const QString& FileName, bool SeparateFiles, const QStringList& Pages,
              const QMetaObject* FilterClass, int Jobs, const QVariantMap& Properties)
{
    // A page is named by its number as written ("7", not "07", "+7" or "-7"); 0 names none. An
    // item of ranges and numbers joined by commas ("1-3", "1,3,5-12") is read as the command
    // line reads --pages.
    static const QRegularExpression range(
        QStringLiteral("^\\d+\\s*(-\\s*\\d+\\s*)?(,\\s*\\d+\\s*(-\\s*\\d+\\s*)?)*$"));
    QList<int> numbers;
    numbers.reserve(Pages.size());
    for (const QString& p : Pages) {
        const QString number = p.trimmed();
        // The test for "-" or "," is needed because the pattern also matches a plain number: "07"
        // would otherwise be read as a range instead of being refused below.
        if ((number.contains(QLatin1Char('-')) || number.contains(QLatin1Char(','))) && range.match(number).hasMatch()) {
            numbers.append(GetValidPageNumbers(number));
            continue;
        }
        bool ok = false;
        const int n = number.toInt(&ok);
        // Writing the number back catches other spellings: "07" parses as 7, but "7" differs from
        // "07", so 0 is stored. Text that overflows an int fails to parse and also gives 0. "-7"
        // survives as -7; ExportPagesTo drops it along with the zeros.
        numbers.append(ok && QString::number(n) == number ? n : 0);
    }
    ExportPagesTo(Component, FileName, SeparateFiles, numbers, FilterClass, Jobs, Properties);
}

void ExportPagesTo(TBxPrintBaseComponent* Component, const QString& FileName, bool SeparateFiles,
                   const QList<int>& Pages, const QMetaObject* FilterClass, int Jobs, const QVariantMap& Properties)
{
    if (!Component) {
        throw std::invalid_argument("ExportTo needs a component");
    }
    if (Component->Pages().isEmpty()) {
        throw EBxPrintError(QStringLiteral("The document has no pages to export"));
    }
    std::unique_ptr<TBxrExport> filter = CreateExport(FilterClass);
    // Must be set before the page loop: TBxrExportPages asks for records only while Component is
    // null.
    filter->Component = Component;
    filter->SeparateFiles = SeparateFiles;
    filter->Jobs = Jobs;
    // The map iterates in key order, so setters run alphabetically, not in the order the caller
    // added them.
    for (auto it = Properties.cbegin(); it != Properties.cend(); ++it) {
        const QByteArray name = it.key().toLatin1();
        // Checked first because setProperty would quietly add a dynamic property for an unknown
        // name.
        if (filter->metaObject()->indexOfProperty(name.constData()) < 0) {
            throw EBxPrintError(
                QStringLiteral("The %1 export has no setting %2").arg(ClassicName(FilterClass), it.key()));
        }
        // A setter may throw, as SetResolution does outside its range; the error is raised again
        // with the setting's name in front.
        try {
            filter->setProperty(name.constData(), it.value());
        } catch (const std::exception& e) {
            throw EBxPrintError(QStringLiteral("%1: %2").arg(it.key(), QString::fromStdString(e.what())));
        }
    }
    // A flag a stored page: a long document names hundreds of thousands.
    std::vector<bool> chosen(size_t(qMax(0, Component->GetNumPages())), false);
    int chosenCount = 0;
    for (int n : Pages) {
        // Testing n >= 1 first keeps a negative number from wrapping in the cast. With 5 pages,
        // the list 3, 1, 3, 9 flags pages 1 and 3 and counts 2, so a repeat does not enlarge the
        // frame. Output follows document order, not list order.
        if (n >= 1 && size_t(n) <= chosen.size() && !chosen[size_t(n) - 1]) {
            chosen[size_t(n) - 1] = true;
            ++chosenCount;
        }
    }
    // A file per page (or bar) appears with the others or not at all.
    TOutputFileSet files;
    ProgressGuard progress;
    if (Component->AnimatedStatus()) {
        OpenExportProgress(Component, progress);
    }
    const TPageInfo* current = Component->CurrentPage();
    const int numBars = Component->GetNumBars();
    // The current page's size stands for all pages. With 2 bars, 3 chosen pages and a page of 800
    // x 1100, a single file gets a frame of 1600 x 3300 and separate files get 800 x 1100.
    filter->Width = SeparateFiles ? current->Width : numBars * current->Width;
    filter->Height = SeparateFiles ? current->Height : chosenCount * current->Height;
    filter->StartExport();
    const int shift = Component->GetLanguageShift();
    int placed = 0;   // pages exported so far: the single-file output stacks them without gaps
    for (int p = 0; p < Component->GetNumPages(); ++p) {
        const bool wanted = chosen[size_t(p)];
        for (int b = 0; b < numBars; ++b) {
            if (progress.Opened) {
                // Skipped pages advance the position too: with 2 bars, p = 3 and b = 1 give 2 * 3
                // + 1 = 7.
                UpdateProgressDlg(FormatInts(GetString(shift, sBxrExportingPage), {p + 1, b + 1}), numBars * p + b);
            }
            if (!wanted) {
                continue;
            }
            // Comes before the offsets change, so in a single file a filter that finishes the
            // previous page here still sees that page's offsets.
            filter->NewPage(p, b);
            if (filter->WantsRecords()) {
                // A page out of memory is read for this one pass only: the export reads each page
                // once, and the page cache would keep megabytes of them for nothing.
                const TPageInfo* info = Component->FindPage(p, b);
                // Declared outside the branch below because m may point to it until ExportOnePage
                // returns. It is destroyed at the end of this block, so at most one such copy
                // exists at a time.
                TMetafile stored;
                TMetafile* m = info->Metafile;
                if (!info->Resident()) {
                    stored.Assign(info->Metafile);
                    stored.SetStoredData(info->EmfBytes());
                    m = &stored;
                }
                if (!SeparateFiles) {
                    // Bars go side by side and pages downwards. If pages 2 and 5 are chosen,
                    // placed is 0 and then 1, so page 5 starts one page height down.
                    filter->OffsetX = m->Width() * b;
                    filter->OffsetY = m->Height() * placed;
                }
                ExportOnePage(*filter, *m);
            }
            if (SeparateFiles) {
                // The indices are 0-based document positions, not a running count: pages 1 and 3
                // of a one-bar document go to "REPORT0_0.TXT" and "REPORT2_0.TXT".
                filter->SaveToFile(ExportPageFileName(FileName, p, b));
            }
        }
        // Raised after the bar loop, so all bars of a page share one vertical offset.
        placed += wanted ? 1 : 0;
    }
    if (!SeparateFiles) {
        filter->SaveToFile(FileName);
    }
    // Follows the last SaveToFile because filters release their collected output here, as the text
    // filter does with its lines.
    filter->EndExport();
    // Reached only when no earlier step threw, EndExport included.
    files.Commit();
}

}   // namespace Bxr

/*
 * Checks how export filters are registered, found and driven. One half works on the process-wide
 * list behind lstBxrExports: its order, its texts, lookup by class name or extension, and what
 * registering twice or removing does. The other half runs ExportTo with a recording filter and
 * compares the exact sequence of calls, offsets and file names. The list outlives a single test,
 * so a test that reorders it has to restore the built-in order before it ends.
 */
#include "ExportTestDoc.h"
#include "output/ExportTables.h"

#include "platform/component/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// An application's own filter: counts what it is given.
class TCountingExport : public TBxrExport {
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object system construct the class from its staticMetaObject,
    // which is all that the tests hand to ExportTo.
    Q_INVOKABLE explicit TCountingExport(QObject* parent = nullptr) : TBxrExport(parent) {}
    // Static because the test passes a class and never holds the filter object. It keeps growing
    // across runs, so clear it before each ExportTo.
    static inline QStringList Calls;
    void StartExport() override { Calls << QStringLiteral("start %1x%2").arg(Width).arg(Height); }
    void NewPage(int Page, int Bar) override { Calls << QStringLiteral("page %1 %2").arg(Page).arg(Bar); }
    void ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable&, int) override
    {
        // A metafile has a single header record, so this logs the page's offset once per page
        // instead of once per record.
        if (Record.Type() == EMR_HEADER) {
            Calls << QStringLiteral("at %1,%2").arg(OffsetX).arg(OffsetY);
        }
    }
    void SaveToFile(const QString& FileName) override
    {
        TBxrExport::SaveToFile(FileName);
        // Logs the name without its directory, so expectations don't depend on the path.
        Calls << "save " + QFileInfo(FileName).fileName();
    }
    void EndExport() override { Calls << "end"; }
};

// Class names in list order, so that position as well as presence can be checked.
QStringList Names()
{
    QStringList out;
    for (const TBxrExportEntry& e : lstBxrExports()) {
        out << e.first;
    }
    return out;
}

}   // namespace

TEST(ExportRegistry, BuiltInFiltersInOrderWithTheirTexts)
{
    const QStringList builtIn = {"TBxrExportToText", "TBxrExportToEMF",  "TBxrExportToWMF",
                                 "TBxrExportToPDF",  "TBxrExportToPNG",  "TBxrExportToSVG",
                                 "TBxrExportToXLSX", "TBxrExportToHTML", "TBxrExportToCSV"};
    // At least, not exactly: further filters may follow the built-in ones. The assertion stops the
    // test before the indexing below could run past the end.
    ASSERT_GE(lstBxrExports().size(), builtIn.size());
    EXPECT_EQ(Names().mid(0, builtIn.size()), builtIn);
    struct TTexts {
        QString Ext, Caption, Filter;
    };
    const QList<TTexts> english = {{"TXT", "Text export filter", "Text file (*.txt)"},
                                   {"EMF", "EMF export filter", "Enhanced Metafile (*.emf)"},
                                   {"WMF", "WMF export filter", "Metafile (*.wmf)"},
                                   {"PDF", "PDF export filter", "PDF document (*.pdf)"},
                                   {"PNG", "PNG export filter", "PNG image (*.png)"},
                                   {"SVG", "SVG export filter", "SVG image (*.svg)"},
                                   {"XLSX", "XLSX export filter", "Excel workbook (*.xlsx)"},
                                   {"HTML", "HTML export filter", "Web page (*.html)"},
                                   {"CSV", "CSV export filter", "CSV file (*.csv)"}};
    for (int i = 0; i < english.size(); ++i) {
        const TBxrRegisterExport& r = *lstBxrExports()[i].second;
        EXPECT_EQ(r.Ext, english[i].Ext);
        EXPECT_EQ(r.CaptionText(0), english[i].Caption);
        EXPECT_EQ(r.FilterText(0), english[i].Filter);
        for (int shift = 1; shift < 5; ++shift) {
            EXPECT_FALSE(r.CaptionText(shift).isEmpty());
            // An id of 0 means the literal caption is used at every shift, so only captions with a
            // resource id must differ from the English one.
            if (r.CaptionResId > 0) {   // translated
                EXPECT_NE(r.CaptionText(shift), english[i].Caption) << shift;
                // A translation may change the words but must keep the file pattern, such as
                // (*.pdf) for Ext "PDF".
                EXPECT_TRUE(r.FilterText(shift).contains("(*." + r.Ext.toLower() + ")")) << shift;
            }
        }
    }
    EXPECT_EQ(lstBxrExports()[0].second->CaptionResId, 16250);
    EXPECT_EQ(lstBxrExports()[2].second->FilterResId, 16255);
}

TEST(ExportRegistry, LookupByNameAndExtension)
{
    // Class names match regardless of case.
    EXPECT_EQ(FindExportClass("tbxrexporttopdf"), &TBxrExportToPDF::staticMetaObject);
    EXPECT_EQ(ExportClassForExtension("pdf"), &TBxrExportToPDF::staticMetaObject);
    // Extensions match regardless of case, with or without the leading dot.
    EXPECT_EQ(ExportClassForExtension(".Txt"), &TBxrExportToText::staticMetaObject);
    EXPECT_EQ(ExportClassForExtension("wmf"), &TBxrExportToWMF::staticMetaObject);
    EXPECT_EQ(ExportClassForExtension("doc"), nullptr);
    EXPECT_EQ(FindExportClass("TNoSuchFilter"), nullptr);
    // a registered class that is not a filter is not one
    RegisterClass<TComponent>();
    EXPECT_EQ(FindExportClass("TComponent"), nullptr);
    // The separation holds the other way too: a filter's name can't be used to create a component.
    EXPECT_THROW(CreateComponent("TBxrExportToText", nullptr), EComponentError);
}

TEST(ExportRegistry, ReRegisteringMovesTheClassToTheEndOnce)
{
    const int before = int(lstBxrExports().size());
    RegisterBxrExport(&TCountingExport::staticMetaObject, "CNT", 0, "Counting", 0, "Count (*.cnt)", 7);
    // Registering a known class moves its entry instead of adding a second. With 9 entries before,
    // TCountingExport lands at index 9; moving the text filter from 0 to the end shifts it to 8,
    // which is before - 1, and the size stays 10.
    RegisterBxrExport(&TBxrExportToText::staticMetaObject, "TXT", 16250, QString(), 16251, QString());
    EXPECT_EQ(lstBxrExports().size(), before + 1);
    EXPECT_EQ(Names().count("TBxrExportToText"), 1);
    EXPECT_EQ(Names().last(), "TBxrExportToText");
    EXPECT_EQ(Names()[before - 1], "TCountingExport");
    // Registered with caption id 0, so a nonzero shift still yields the literal text.
    EXPECT_EQ(lstBxrExports()[before - 1].second->CaptionText(3), "Counting");
    EXPECT_EQ(lstBxrExports()[before - 1].second->Module, 7);
    EXPECT_EQ(ExportClassForExtension("cnt"), &TCountingExport::staticMetaObject);

    UnRegisterBxrExport(&TCountingExport::staticMetaObject);
    EXPECT_EQ(Names().count("TCountingExport"), 0);
    EXPECT_EQ(FindExportClass("TCountingExport"), nullptr);
    UnRegisterBxrExport(&TCountingExport::staticMetaObject);   // not registered: nothing happens
    EXPECT_EQ(lstBxrExports().size(), before);
    // put the built-in order back for the other tests
    for (const QMetaObject* m :
         {&TBxrExportToEMF::staticMetaObject, &TBxrExportToWMF::staticMetaObject, &TBxrExportToPDF::staticMetaObject,
          &TBxrExportToPNG::staticMetaObject, &TBxrExportToSVG::staticMetaObject, &TBxrExportToXLSX::staticMetaObject,
          &TBxrExportToHTML::staticMetaObject, &TBxrExportToCSV::staticMetaObject}) {
        // Taken as a copy because registering again changes the list this entry is read from. The
        // text filter already stands last, so moving the other eight behind it one by one, in
        // their original order, brings it back to the front.
        const TBxrRegisterExport r = *lstBxrExports()[Names().indexOf(ClassicName(m))].second;
        RegisterBxrExport(m, r.Ext, r.CaptionResId, r.Caption, r.FilterResId, r.Filter, r.Module);
    }
    EXPECT_EQ(Names().first(), "TBxrExportToText");
}

TEST(ExportRegistry, ExportToDrivesAnApplicationFilter)
{
    // Two bars of three pages each.
    TExportDoc doc({{{}, {}, {}}, {{}, {}, {}}});
    TCountingExport::Calls.clear();
    const TPageInfo* page = doc.GetPage(0, 0);
    // Page choices are 1-based texts. "x" is no number and 9 is past the last page, so both are
    // dropped; 3 and 1 are put in ascending order and become page indexes 0 and 2.
    ExportTo(&doc, "/tmp/unused.cnt", false, {"3", "1", "x", "9"}, &TCountingExport::staticMetaObject);
    // One file holds a grid with bars side by side and chosen pages below each other, hence 2 x 2
    // page sizes. Page index 2 is the second chosen page, so it sits at one page height, not two.
    EXPECT_EQ(TCountingExport::Calls,
              (QStringList{QStringLiteral("start %1x%2").arg(2 * page->Width).arg(2 * page->Height), "page 0 0",
                           "at 0,0", "page 0 1", QStringLiteral("at %1,0").arg(page->Width), "page 2 0",
                           QStringLiteral("at 0,%1").arg(page->Height), "page 2 1",
                           QStringLiteral("at %1,%2").arg(page->Width).arg(page->Height), "save unused.cnt", "end"}));
    TCountingExport::Calls.clear();
    // With one file per page and bar, the size is that of a single page, every offset is 0,0 and
    // each page is saved on its own, yet start and end still come once. Page "2" has index 1,
    // which gives unused1_0 and unused1_1.
    ExportTo(&doc, "/tmp/dir.v1/unused.cnt", true, {"2"}, &TCountingExport::staticMetaObject);
    EXPECT_EQ(TCountingExport::Calls,
              (QStringList{QStringLiteral("start %1x%2").arg(page->Width).arg(page->Height), "page 1 0", "at 0,0",
                           "save unused1_0.cnt", "page 1 1", "at 0,0", "save unused1_1.cnt", "end"}));
}

TEST(ExportRegistry, BadArgumentsRaiseClearErrors)
{
    TExportDoc doc(OneBar({{}}));
    EXPECT_THROW(ExportTo(&doc, "x", false, {"1"}, &TComponent::staticMetaObject), std::invalid_argument);
    EXPECT_THROW(ExportTo(&doc, "x", false, {"1"}, nullptr), std::invalid_argument);
    EXPECT_THROW(ExportTo(nullptr, "x", false, {"1"}, &TBxrExportToText::staticMetaObject), std::invalid_argument);
    // A document without pages raises the print error, unlike the wrong class or null arguments
    // above, which raise invalid_argument.
    TExportDoc empty({});
    EXPECT_THROW(ExportTo(&empty, "x", false, {"1"}, &TBxrExportToText::staticMetaObject), EBxPrintError);
}

TEST(ExportRegistry, PageFileNames)
{
    // Page index and bar go before the first dot of the file name, so "a.b.emf" becomes
    // "a1_0.b.emf". Dots in directory names don't count, and a name without a dot gets the numbers
    // at its end.
    const QList<QPair<QString, QString>> cases = {{"REPORT.TXT", "REPORT1_0.TXT"},
                                                  {"out", "out1_0"},
                                                  {"a.b.emf", "a1_0.b.emf"},
                                                  {"/tmp/my.dir/r.png", "/tmp/my.dir/r1_0.png"},
                                                  {"/tmp/my.dir/r", "/tmp/my.dir/r1_0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExportPageFileName(c.first, 1, 0), c.second);
    }
}

#include "ExportRegistryTest.moc"

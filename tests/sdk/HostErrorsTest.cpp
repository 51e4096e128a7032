// What a host catches when loading, preparing, exporting or printing fails: the exception class
// tells the kind (report, data, file, print) and the message names what and where.
#include "TestPaths.h"
#include "output/ExportFilters.h"
#include "platform/component/Filer.h"
#include "platform/data/MemDataSet.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Provokes one failure per table row and checks that the exception's class gives the expected kind
// and its message contains the expected names. kindOf maps the class to a Kind by trying the casts
// in turn. The test first prepares a copied report and a text file with an unknown property, then
// runs the cases in a loop, each with an owner of its own.
enum Kind { Report, Data, File, Print };

// The kind by the classes docs/host.md lists.
Kind kindOf(const Exception& e)
{
    if (dynamic_cast<const EBxPrintError*>(&e)) return Report;
    if (dynamic_cast<const EDatabaseError*>(&e)) return Data;
    // Two unrelated-looking classes count as File: one for reading a report's content, one for
    // file access.
    if (dynamic_cast<const EFilerError*>(&e) || dynamic_cast<const EInOutError*>(&e)) return File;
    if (dynamic_cast<const EPrinter*>(&e)) return Print;
    // The failure is recorded here, so the Report returned below cannot let a case that expects
    // Report pass.
    ADD_FAILURE() << "an error of no listed kind: " << e.what();
    return Report;
}

}   // namespace

TEST(HostErrors, EachFailureHasItsKindAndNamesWhatAndWhere)
{
    QTemporaryDir dir;
    const QString invoice = binaryPath("examples/reports/invoice.bxr");
    const QString copied = dir.filePath("invoice.bxr");   // away from its database
    ASSERT_TRUE(QFile::copy(invoice, copied));
    const QString typo = dir.filePath("typo.txt");
    {
        // The block closes the file, and so writes it out, before a case loads it.
        QFile f(typo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The unknown property stands on the third line of the text, which is why the message must
        // contain typo.txt:3.
        f.write("object R: TBxReport\n  object TBxrBand\n    Hieght = 3\n  end\nend\n");
    }
    struct Case {
        const char* what;
        std::function<void(TComponent& owner)> run;
        Kind kind;
        QStringList named;   // what the message must name
    };
    // The lambdas hold dir and the paths by reference, so they may run only while this function's
    // locals exist.
    const QList<Case> cases = {
        {"a report file that is not there",
         [&](TComponent& o) { (new TBxReport(&o))->LoadReport(dir.filePath("missing.bxr")); }, File,
         {"missing.bxr"}},
        {"a typo in the text form", [&](TComponent& o) { (new TBxReport(&o))->LoadReport(typo); }, File,
         {"typo.txt:3", "Hieght"}},
        {"a stored data set whose database is not there",
         [&](TComponent& o) {
             auto* r = new TBxReport(&o);
             r->LoadReport(copied);
             r->Prepare();
         },
         Data, {"Lines", "sales.db"}},
        {"an element whose field the data lacks",
         [&](TComponent& o) {
             auto* data = new TMemDataSet(&o);
             data->SetName("Lines");
             // The data set bears the name the report expects but has only the field x, so the
             // lookup of the invoice's own fields must fail.
             data->AddFieldDef("x", ftInteger);
             data->AppendRecord({Variant(1)});
             data->Open();
             auto* r = new TBxReport(&o);
             r->LoadReport(invoice);
             r->SetDataSet(data);
             r->Prepare();
         },
         Report, {"band '", "Lines."}},
        {"an export to a folder that is not there",
         [&](TComponent& o) {
             auto* r = new TBxReport(&o);
             r->LoadReport(invoice);
             r->Prepare();
             // Loading and preparing use the original report beside its database; what is missing
             // is just the target folder.
             ExportTo(r, dir.filePath("no/such/folder/out.pdf"), false, {"1"}, &TBxrExportToPDF::staticMetaObject);
         },
         File, {"no/such/folder"}},
        {"a printer that is not there",
         [&](TComponent&) { Printer()->SetPrinter("No Such Printer", QString(), QString(), TDevMode()); }, Print,
         {"No Such Printer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the try block, so what a case created still has its owner while the
        // exception is examined.
        TComponent owner;
        try {
            c.run(owner);
            // Reached only when the case returned without throwing. An exception not derived from
            // Exception would pass the handler below and be reported by the test framework.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(kindOf(e), c.kind) << e.what();
            for (const QString& part : c.named) EXPECT_TRUE(e.message().contains(part)) << e.what();
        }
    }
}

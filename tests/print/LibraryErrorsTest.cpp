// A host catches every error of the library in one clause, with its message.

#include "output/ExportFilters.h"
#include "platform/component/ClassRegistry.h"
#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Variant.h"
#include "platform/data/MemDataSet.h"
#include "platform/graphics/Metafile.h"
#include "platform/printer/PrinterError.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextError.h"
#include "print/PrintComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

using namespace Bxr;

// The fold joins one base-class test per type with &&, so a single type outside the Exception
// hierarchy makes the whole constant false.
template <typename... E>
constexpr bool kAllAreExceptions = (std::is_base_of_v<Exception, E> && ...);
// Checked while compiling, so a type that loses the common base breaks the build even if no case
// below raises it.
static_assert(kAllAreExceptions<EConvertError, EVariantError, EComponentError, EFilerError, EReadError, EWriteError,
                                EParserError, EClassNotFound, EDatabaseError, EInvalidGraphic, ERichTextError, EPrinter,
                                EInOutError, EBxPrintError>);

TEST(LibraryErrors, AreCaughtAsOneType)
{
    // Each case holds a trace label, an action that must throw and a fragment its message must
    // contain. An empty fragment matches every message, which leaves the graphic case with only
    // the demand that the message is not empty.
    struct Case {
        const char* what;
        std::function<void()> raise;
        const char* inMessage;
    };
    const Case cases[] = {
        {"number", [] { StrToFloat(QStringLiteral("12x")); }, "12x"},
        {"variant", [] { Variant(QStringLiteral("abc")).toInt(); }, "convert"},
        {"field",
         [] {
             TMemDataSet ds;
             ds.FieldByName(QStringLiteral("Missing"));
         },
         "Missing"},
        {"component text", [] { ObjectTextToBinary(QStringLiteral("object X: TThing\n  Width = \n")); }, "Line"},
        {"graphic",
         [] {
             TMetafile mf;
             mf.LoadFromData(QByteArray("not a metafile"));
         },
         ""},
        {"rich text", [] { TRichTextDocument().LoadFromFile(QStringLiteral("/nonexistent/a.rtf")); }, "a.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.raise();
            // Reached only if the action returned normally. The failure is recorded and the loop
            // goes on, so the remaining cases still run.
            ADD_FAILURE() << "nothing raised";
        } catch (const Exception& e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_TRUE(e.message().contains(QLatin1String(c.inMessage))) << e.message().toStdString();
        }
    }
}

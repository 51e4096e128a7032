// A host program may define functions with the library's names; the library keeps calling its own.
// The shared libraries show a host their namespace and nothing else.
#include "print/PrintTexts.h"
#include "resources/TextTable.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Bxr;

// The host's own text lookup, with the very signature of the library's.
QString GetString(int, int)
{
    return QStringLiteral("host text");
}

TEST(SymbolBoundary, AHostFunctionOfTheSameNameDoesNotReplaceTheLibrarys)
{
    EXPECT_EQ(::GetString(0, 11030), QStringLiteral("host text"));   // the host sees its own
    EXPECT_EQ(GetSysDataName(0, sdDate), QStringLiteral("Date"));   // the library uses its own
}

namespace {

// The demangled names of the symbols a shared library defines for others to link to.
QStringList ExportedSymbols(const QString& library)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-DC"), QStringLiteral("--defined-only"), library});
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0) {
        ADD_FAILURE() << "nm failed on " << library.toStdString() << ": " << nm.readAllStandardError().toStdString();
        return {};
    }
    QStringList names;
    // "0000000000123450 T Bxr::TBxReport::Prepare()": address, type, name.
    static const QRegularExpression line(QStringLiteral("^[0-9a-f]+ [A-Za-z] (.+)$"));
    for (const QString& l : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch()) names << m.captured(1);
    }
    return names;
}

// Inside the namespace: its functions and variables, and what the compiler makes for its classes.
bool InNamespace(const QString& name)
{
    static const QRegularExpression inside(QStringLiteral(
        "^((typeinfo( name)? for |vtable for |VTT for |construction vtable for .*-in-|(non-)?virtual thunk to |"
        "covariant return thunk to |guard variable for )?Bxr::)"));
    return inside.match(name).hasMatch();
}


struct LibraryCase {
    const char* file;
    QStringList mustExport;   // proof the export list is not too narrow
};

}   // namespace

TEST(SymbolBoundary, TheSharedLibrariesExportTheirNamespaceOnly)
{
    const LibraryCase cases[] = {
        {BXR_LIBRARY,
         {QStringLiteral("Bxr::TBxReport::staticMetaObject"), QStringLiteral("typeinfo for Bxr::Exception"),
          QStringLiteral("vtable for Bxr::TBxReport")}},
        {BXR_EXT_LIBRARY, {QStringLiteral("Bxr::TBxPrintDecisionGrid::staticMetaObject")}},
    };
    for (const LibraryCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList symbols = ExportedSymbols(QString::fromLocal8Bit(c.file));
        ASSERT_FALSE(symbols.isEmpty());
        QStringList outside;
        for (const QString& s : symbols) {
            if (!InNamespace(s)) outside << s;
        }
        EXPECT_TRUE(outside.isEmpty()) << outside.size() << " symbols outside namespace Bxr, among them:\n"
                                       << outside.mid(0, 20).join('\n').toStdString();
        for (const QString& s : c.mustExport) EXPECT_TRUE(symbols.contains(s)) << s.toStdString();
    }
}

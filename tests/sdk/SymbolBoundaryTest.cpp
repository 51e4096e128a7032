// A host program may define functions with the library's names; the library keeps calling its own.
#include "print/BxrCnst.h"
#include "resources/TextTable.h"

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

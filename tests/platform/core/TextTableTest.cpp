/*
 * Checks the text table twice over: the entries built into the program, and the parser on small
 * files written in the test. The first tests compare the id sets of the languages, require an
 * empty problem list and look up known texts. The last test fills its own TTextTable through
 * AddFile and then reads back texts, ids and the collected problems.
 */
#include "resources/TextTable.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Indexed by language shift, so the order matters: shift 3 is "de", the one that yields "Datum"
// below.
const char* const kLanguages[] = {"en", "ru", "uk", "de", "fr"};

TEST(TextTable, EveryLanguageHasExactlyTheEnglishIds)
{
    const QList<int> english = TextTableIds(0);
    // Stops here on an empty English list, since two empty sets would otherwise compare as equal.
    ASSERT_FALSE(english.isEmpty());
    const QSet<int> en(english.begin(), english.end());
    for (int shift = 1; shift < TTextTable::LanguageCount; ++shift) {
        const QList<int> ids = TextTableIds(shift);
        const QSet<int> lang(ids.begin(), ids.end());
        for (int id : en - lang) ADD_FAILURE() << kLanguages[shift] << ".txt lacks " << id;
        for (int id : lang - en) ADD_FAILURE() << kLanguages[shift] << ".txt has " << id << ", which en.txt lacks";
    }
}

TEST(TextTable, CompiledFilesAreWellFormed)
{
    for (const QString& problem : TTextTable::Instance().Problems()) ADD_FAILURE() << problem.toStdString();
}

TEST(TextTable, LanguageShiftAndEnglishFallback)
{
    EXPECT_EQ(GetString(0, 11030), "Date");
    EXPECT_EQ(GetString(3, 11030), "Datum");
    EXPECT_EQ(GetString(1, 11030), QString::fromUtf8("Дата"));
    EXPECT_EQ(GetString(4, 11033), "Auteur");
    // A full id carries the language in front: 41030 is 3 * 10000 + 11030, the German entry.
    EXPECT_TRUE(HasString(41030));
    EXPECT_FALSE(HasString(17030));
    EXPECT_EQ(GetString(0, 17030), "");
    EXPECT_EQ(GetString(3, 17030), "");
    EXPECT_EQ(GetString(9, 11030), "Date");   // a language the table does not have
}

// The parser on its own, with a fixture that has one entry of each kind.
TEST(TextTable, ParsesEntriesEscapesAndReportsBadLines)
{
    TTextTable t;
    t.AddFile("en.txt",
              "# comment\n"
              "\n"
              "11001\tBring To Front\r\n"
              "11002\tLine one\\nLine two\\tTabbed \\\\ back\\x\n"
              "11003\tFirst\n"
              "11003\tSecond\n"
              "no tab here\n"
              "10000\tbelow the range\n"
              "17000\tabove the range\n"
              "abc\tnot a number\n"
              "11004\t\n",
              0);
    t.AddFile("de.txt", "11001\tIn den Vordergrund\n", 3);
    t.AddFile("fr.txt", QByteArray("11001\tMise au premier plan \xff\n"), 4);
    EXPECT_EQ(t.Text(11001), "Bring To Front");
    // An unknown escape such as \x stays as written, backslash included.
    EXPECT_EQ(t.Text(11002), "Line one\nLine two\tTabbed \\ back\\x");
    // The first entry wins over a later one with the same id.
    EXPECT_EQ(t.Text(11003), "First");
    EXPECT_EQ(t.Text(41001), "In den Vordergrund");
    EXPECT_FALSE(t.Has(11004));
    EXPECT_EQ(t.BaseIds(0), (QList<int>{11001, 11002, 11003}));
    EXPECT_EQ(t.BaseIds(3), QList<int>{11001});
    const QStringList problems = t.Problems();
    const char* const expected[] = {
        "en.txt:6:", "en.txt:7:", "en.txt:8:", "en.txt:9:", "en.txt:10:", "en.txt:11:", "fr.txt: not valid UTF-8"};
    // Must stop on a mismatch, because the loop below uses the problem index to read expected.
    ASSERT_EQ(problems.size(), int(std::size(expected))) << problems.join('\n').toStdString();
    for (int i = 0; i < problems.size(); ++i)
        EXPECT_TRUE(problems.at(i).startsWith(expected[i])) << problems.at(i).toStdString();
}

}   // namespace

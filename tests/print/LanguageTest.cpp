/*
 * Checks how the effective language is chosen, from the thread's locale or from a fixed ID, and
 * how a component's language shift follows it.
 */
#include "print/Language.h"
#include "print/PrintComponent.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

class LanguageTest : public ::testing::Test {
protected:
    // The locale outlives a single test, so it is reset here before another one can see it.
    void TearDown() override { ResetBxrThreadLocale(); }
};

TEST_F(LanguageTest, AutoDetectMapsTheLocaleLanguage)
{
    const QList<std::pair<const char*, TBxrLangID>> cases = {
        {"uk_UA", lnUkrainian}, {"ru_RU", lnRussian}, {"de_AT", lnGerman}, {"fr_CA", lnFrench},
        {"it_IT", lnEnglish},   {"en_GB", lnEnglish}, {"pl_PL", lnEnglish}};
    TBxrLanguage language;
    language.SetAutoDetect(true);
    // Detection must win over this fixed ID: fr_CA gives French, and an unmapped language such as
    // it_IT gives English, not German.
    language.SetLanguageID(lnGerman);
    for (const auto& [name, expected] : cases) {
        SetBxrThreadLocale(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(language.GetLangID(), expected) << name;
    }
}

TEST_F(LanguageTest, FixedLanguageIgnoresTheLocaleAndTheShiftFollowsTheEffectiveLanguage)
{
    SetBxrThreadLocale(QLocale(QStringLiteral("fr_FR")));
    TBxPrintComponent component;
    EXPECT_EQ(component.Language()->LanguageID(), lnEnglish);
    EXPECT_EQ(component.GetLanguageShift(), 0);
    component.Language()->SetLanguageID(lnUkrainian);
    EXPECT_EQ(component.GetLanguageShift(), 2);
    component.Language()->SetAutoDetect(true);
    EXPECT_EQ(component.GetLanguageShift(), 4);

    TBxrLanguage other;
    other.SetLanguageID(lnRussian);
    TBxrLanguage* own = component.Language();
    component.SetLanguage(&other);
    EXPECT_EQ(component.Language(), own);
    // The copied settings switch detection off, so the French locale no longer counts and the
    // shift falls from 4 to Russian's 1.
    EXPECT_FALSE(component.Language()->AutoDetect());
    EXPECT_EQ(component.GetLanguageShift(), 1);
}

}   // namespace

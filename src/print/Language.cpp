/*
 * Answers which language a component speaks: the fixed one, or one matched to a replaceable locale
 * that falls back to the system's.
 */
#include "print/Language.h"

#include "print/AssignEnums.h"

#include <optional>

namespace Bxr {

static std::optional<QLocale>& threadLocaleOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

QLocale BxrThreadLocale()
{
    return threadLocaleOverride().value_or(QLocale::system());
}
void SetBxrThreadLocale(const QLocale& locale)
{
    threadLocaleOverride() = locale;
}
void ResetBxrThreadLocale()
{
    threadLocaleOverride().reset();
}

void TBxrLanguage::Assign(const TPersistent* source)
{
    AssignWithEnums(this, source);
}

TBxrLangID TBxrLanguage::GetLangID()
{
    return m_autoDetect ? AutoDetectLangID() : m_languageID;
}

TBxrLangID TBxrLanguage::AutoDetectLangID()
{
    // Only the language of the locale counts, not its country: de_AT and de_CH both give lnGerman.
    // One without a case here, such as Spanish, gives lnEnglish.
    switch (BxrThreadLocale().language()) {
    case QLocale::German: m_detected = lnGerman; break;
    case QLocale::French: m_detected = lnFrench; break;
    case QLocale::Russian: m_detected = lnRussian; break;
    case QLocale::Ukrainian: m_detected = lnUkrainian; break;
    default: m_detected = lnEnglish; break;
    }
    return m_detected;
}

}   // namespace Bxr

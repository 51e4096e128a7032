#pragma once
// Language selection of a component: fixed, or detected from the locale on every call.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

#include <QLocale>

namespace Bxr {

class BXR_EXPORT TBxrLanguage : public TPersistent {
    Q_OBJECT
public:
    enum TBxrLangID { lnEnglish, lnRussian, lnUkrainian, lnGerman, lnFrench };
    Q_ENUM(TBxrLangID)

private:
    Q_PROPERTY(bool AutoDetect READ AutoDetect WRITE SetAutoDetect)
    Q_PROPERTY(TBxrLangID LanguageID READ LanguageID WRITE SetLanguageID)

public:
    explicit TBxrLanguage(QObject* parent = nullptr) : TPersistent(parent) {}

    bool AutoDetect() const { return m_autoDetect; }
    void SetAutoDetect(bool v) { m_autoDetect = v; }
    TBxrLangID LanguageID() const { return m_languageID; }
    void SetLanguageID(TBxrLangID v) { m_languageID = v; }

    void Assign(const TPersistent* source) override;

    // The effective language: LanguageID, or the detected one when AutoDetect is set.
    TBxrLangID GetLangID();
    // Recomputes the detected language from the thread locale.
    TBxrLangID AutoDetectLangID();

private:
    bool m_autoDetect = false;
    TBxrLangID m_languageID = lnEnglish;
    TBxrLangID m_detected = lnEnglish;
};

using TBxrLangID = TBxrLanguage::TBxrLangID;
constexpr TBxrLangID lnEnglish = TBxrLanguage::lnEnglish, lnRussian = TBxrLanguage::lnRussian,
                     lnUkrainian = TBxrLanguage::lnUkrainian, lnGerman = TBxrLanguage::lnGerman,
                     lnFrench = TBxrLanguage::lnFrench;

// The locale that language detection reads: QLocale::system() unless one was set (tests, the
// command line's --lang).
BXR_EXPORT QLocale BxrThreadLocale();
BXR_EXPORT void SetBxrThreadLocale(const QLocale& locale);
BXR_EXPORT void ResetBxrThreadLocale();

}   // namespace Bxr

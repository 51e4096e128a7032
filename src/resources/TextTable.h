#pragma once
// The localized text table: every dialog text, message and name of the system by id.
//
// Base ids 11001..16999 hold the English text; the same text in language L (0 English,
// 1 Russian, 2 Ukrainian, 3 German, 4 French) has id base + 10000 * L.
//
// The texts live in strings/{en,ru,uk,de,fr}.txt and strings/<area>/<language>.txt (a folder per
// subsystem), compiled in as a Qt resource and read once on
// first use. Each file lists base ids, one entry a line: "<id><TAB><text>", UTF-8; lines starting
// with "#" and blank lines are skipped; in texts "\n" is a line break, "\t" a tab and "\\" a
// backslash. Malformed lines are skipped and reported by Problems(), never fatal.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Bxr {

class BXR_EXPORT TTextTable {
public:
    static constexpr int LanguageCount = 5;
    static constexpr int MinBaseId = 11001;
    static constexpr int MaxBaseId = 16999;

    // Reads one language file; fileName only labels the problems.
    void AddFile(const QString& fileName, const QByteArray& utf8, int shift);

    bool Has(int id) const { return m_texts.contains(id); }
    QString Text(int id) const { return m_texts.value(id); }
    QList<int> BaseIds(int shift) const;   // ascending
    QStringList Problems() const { return m_problems; }

    // The compiled-in table, loaded on first use.
    static const TTextTable& Instance();

private:
    static TTextTable loadCompiled();
    void addLine(const QString& where, const QString& line, int shift);

    QHash<int, QString> m_texts;
    QStringList m_problems;
};

// The text of id Id + 10000 * Shift; the English text of Id when that one is missing or empty
// and Shift >= 1; the empty text when neither exists.
BXR_EXPORT QString GetString(int Shift, int Id);
// Whether the table holds the full resource id (base + 10000 * shift).
BXR_EXPORT bool HasString(int id);
// The base ids that the file of a language lists, ascending.
BXR_EXPORT QList<int> TextTableIds(int shift);

}   // namespace Bxr

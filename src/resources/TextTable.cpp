/*
 * Loads the localized texts into one hash and answers every lookup from it. The first call of
 * Instance() registers the resource, then reads the main file of each language and after that the
 * files in subfolders, passing each through AddFile() and addLine(). A text is stored under its
 * base id plus 10000 per language step, so one table serves all languages. Lines that break a rule
 * go to the problem list and loading carries on. After loading the table is const, and the free
 * functions at the end only read it.
 */
#include "resources/TextTable.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

// Qt's resource initialisers are global functions.
static void bxrInitResource_text_table()
{
    // Registers the resource explicitly, because a linker may drop its automatic initialiser when
    // the code sits in a static library.
    Q_INIT_RESOURCE(text_table);
}

namespace Bxr {

namespace {

// The position is the language shift, so "de" at index 3 gives ids from 41001. Reordering the
// names would file texts under the wrong language.
const char* const kLanguageFiles[TTextTable::LanguageCount] = {"en", "ru", "uk", "de", "fr"};

// Works in one pass from the left, so an escaped backslash followed by "n" stays a backslash and
// an "n". Unknown escapes and a lone backslash at the end are kept as written.
QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        if (c == '\\' && i + 1 < s.size()) {
            QChar n = s.at(i + 1);
            if (n == 'n' || n == 't' || n == '\\') {
                out += n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : QChar('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}   // namespace

void TTextTable::AddFile(const QString& fileName, const QByteArray& utf8, int shift)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(utf8);
    // Asked only after the conversion above, which sets the flag. The text is still read, with
    // replacement characters for the bad bytes.
    if (decoder.hasError()) m_problems << QStringLiteral("%1: not valid UTF-8").arg(fileName);
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        addLine(QStringLiteral("%1:%2").arg(fileName).arg(i + 1), lines.at(i), shift);
}

void TTextTable::addLine(const QString& where, const QString& rawLine, int shift)
{
    QString line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
    if (line.trimmed().isEmpty() || line.startsWith('#')) return;
    int tab = int(line.indexOf('\t'));
    bool ok = false;
    // Only the first tab separates; later tabs belong to the text. A line without a tab, or
    // starting with one, leaves ok false and is rejected below.
    int base = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    if (!ok || base < MinBaseId || base > MaxBaseId) {
        m_problems << QStringLiteral("%1: expected \"<id 11001..16999><TAB><text>\"").arg(where);
        return;
    }
    QString value = unescape(line.mid(tab + 1));
    int id = base + 10000 * shift;
    if (value.isEmpty())
        m_problems << QStringLiteral("%1: empty text for %2").arg(where).arg(base);
    else if (m_texts.contains(id))
        m_problems << QStringLiteral("%1: %2 is listed twice").arg(where).arg(base);
    else
        m_texts.insert(id, value);
}

QList<int> TTextTable::BaseIds(int shift) const
{
    QList<int> ids;
    // Base ids all lie between 10000 and 19999, so the leading digit tells the language: 41001 /
    // 10000 is 4, which is shift 3 + 1. The hash has no order, hence the sort.
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        if (it.key() / 10000 == shift + 1) ids << it.key() - 10000 * shift;
    std::sort(ids.begin(), ids.end());
    return ids;
}

TTextTable TTextTable::loadCompiled()
{
    ::bxrInitResource_text_table();
    TTextTable table;
    for (int shift = 0; shift < LanguageCount; ++shift) {
        QString name = QStringLiteral(":/bxr/strings/%1.txt").arg(QLatin1String(kLanguageFiles[shift]));
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            table.AddFile(name, f.readAll(), shift);
        else
            table.m_problems << QStringLiteral("%1: missing").arg(name);
    }
    // Each subsystem may keep its texts in a folder of its own, strings/<area>/<language>.txt.
    QStringList areaFiles;
    QDirIterator it(QStringLiteral(":/bxr/strings"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        // Files directly in the folder were read above; reading them again would report each text
        // as listed twice.
        if (QFileInfo(path).path() != QLatin1String(":/bxr/strings")) areaFiles << path;
    }
    // The first text of an id wins, so a fixed order of files keeps the result the same on each
    // run.
    areaFiles.sort();
    for (const QString& path : areaFiles) {
        QString base = QFileInfo(path).completeBaseName();
        for (int shift = 0; shift < LanguageCount; ++shift) {
            if (base != QLatin1String(kLanguageFiles[shift])) continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) table.AddFile(path, f.readAll(), shift);
        }
    }
    return table;
}

const TTextTable& TTextTable::Instance()
{
    static const TTextTable table = loadCompiled();
    return table;
}

QString GetString(int Shift, int Id)
{
    const TTextTable& t = TTextTable::Instance();
    // For shift 3 and id 11001 this asks for 41001 first, then falls back to 11001.
    QString s = t.Text(Shift * 10000 + Id);
    if (s.isEmpty() && Shift >= 1) s = t.Text(Id);
    return s;
}

bool HasString(int id)
{
    return TTextTable::Instance().Has(id);
}

QList<int> TextTableIds(int shift)
{
    return TTextTable::Instance().BaseIds(shift);
}

}   // namespace Bxr

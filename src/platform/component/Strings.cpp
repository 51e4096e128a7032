/*
 * Holds the lines in m_lines and reports each change through OnChange, after the list has its new
 * content. Loading, assigning and SetText all end in SetList, so a whole new list gives one
 * notification.
 */
#include "platform/component/Strings.h"

#include "platform/component/Filer.h"

#include <QRegularExpression>

namespace Bxr {

TStrings::TStrings(QObject* parent) : TPersistent(parent) {}

void TStrings::Changed()
{
    if (OnChange) {
        OnChange();
    }
}

void TStrings::SetStrings(int index, const QString& s)
{
    // index must name an existing line; only Insert also takes Count(), which appends.
    m_lines[index] = s;
    Changed();
}

int TStrings::Add(const QString& s)
{
    m_lines.append(s);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const QString& s)
{
    m_lines.insert(index, s);
    Changed();
}

void TStrings::Delete(int index)
{
    m_lines.removeAt(index);
    Changed();
}

void TStrings::Clear()
{
    // An already empty list stays silent, whereas SetList notifies even for equal lines.
    if (!m_lines.isEmpty()) {
        m_lines.clear();
        Changed();
    }
}

int TStrings::IndexOf(const QString& s) const
{
    // Among duplicates the first line wins.
    for (int i = 0; i < Count(); ++i) {
        if (m_lines[i].compare(s, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString TStrings::Text() const
{
    QString text;
    for (const QString& line : m_lines) {
        text += line + '\n';
    }
    return text;
}

void TStrings::SetText(const QString& text)
{
    // CR LF stands first in the pattern; otherwise it would split twice and add an empty line.
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped; empty text leaves no lines.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();   // the line end of the last line starts no new line
    }
    SetList(lines);
}

void TStrings::SetList(const QStringList& lines)
{
    m_lines = lines;
    Changed();
}

void TStrings::Assign(const TPersistent* source)
{
    if (auto* s = qobject_cast<const TStrings*>(source)) {
        SetList(s->m_lines);
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::AssignTo(TPersistent* dest) const
{
    if (auto* d = qobject_cast<TStrings*>(dest)) {
        d->SetList(m_lines);
        return;
    }
    TPersistent::AssignTo(dest);
}

void TStrings::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        QStringLiteral("Strings"),
        [this](TReader& reader) {
            // Collected aside, so a read error midway leaves the old lines in place.
            QStringList lines;
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                lines.append(reader.ReadString());
            }
            reader.ReadListEnd();
            SetList(lines);
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (const QString& line : m_lines) {
                writer.WriteString(line);
            }
            writer.WriteListEnd();
        },
        !m_lines.isEmpty());
}

TStringList::TStringList(QObject* parent) : TStrings(parent) {}

}   // namespace Bxr

#pragma once
// Mutations of a report's text form that keep its structure: a property gets a value from a
// table of hostile ones (limits of 32 and 64 bits, empty and long texts, expressions that
// name fields, divide or nest), two values swap, an object block is copied, dropped or moved
// into another band. The report still loads most of the time, so the engine and the exports
// run on it, not only the reader. Anything else falls back to the byte mutations.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

namespace bxr_fuzz {

inline const QStringList& HostileValues()
{
    static const QStringList values = {
        "0",
        "-1",
        "1",
        "2147483647",
        "-2147483648",
        "2147483646",
        "-2147483647",
        "65535",
        "65536",
        "16777216",
        "9223372036854775807",
        "-9223372036854775808",
        "4294967296",
        "1E308",
        "-1E308",
        "0.5",
        "''",
        "'x'",
        "'" + QString(300, 'W') + "'",
        "'Orders.Customer'",
        "'Orders.Qty'",
        "'Orders.Price'",
        "'Orders.Qty / 0'",
        "'Orders.Qty + 3000000000'",
        "'Copy(Orders.Customer, -5, 2147483647)'",
        "'IIF(Orders.Qty > 5, ''a'', 1)'",
        "'((((((((((1))))))))))'",
        "'Orders.Price * 1E308'",
        "'FormatFloat(''#,##0.00'', Orders.Price)'",
        "'PageNo'",
        "'Orders.Nosuch'",
        "True",
        "False",
        "[]",
        "[fsBold, fsItalic, fsUnderline, fsStrikeOut]",
        "btDetail",
        "btGroupHeader",
        "btPageHeader",
        "btReportSummary",
        "clRed",
        "clNone",
        "$7FFFFFFF",
        "'/dev/zero'",
        "'../../etc/passwd'",
        "lnEnglish",
    };
    return values;
}

// Lines [first, last] of the object block that starts at first (indented "object" ... "end").
inline int BlockEnd(const QStringList& lines, int first)
{
    const int indent = int(lines[first].indexOf(QLatin1String("object")));
    for (int i = first + 1; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (l.trimmed() == QLatin1String("end") && l.indexOf(QLatin1String("end")) == indent) {
            return i;
        }
    }
    return -1;
}

// Mutates the text form in place; false when it is not one (the caller mutates bytes instead).
inline bool MutateReportText(QByteArray& data, std::mt19937& rng)
{
    if (!data.trimmed().startsWith("object ")) {
        return false;
    }
    QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    QList<int> properties, objects;
    for (int i = 1; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(QLatin1String("object "))) {
            objects << i;
        } else if (t.contains(QLatin1String(" = ")) && !t.endsWith(QLatin1String("=")) &&
                   !t.endsWith(QLatin1Char('('))) {
            properties << i;
        }
    }
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int kind = pick(6);
    if (kind <= 2 && !properties.isEmpty()) {   // a hostile value
        const int at = properties[pick(int(properties.size()))];
        const int eq = int(lines[at].indexOf(QLatin1String(" = ")));
        lines[at] = lines[at].left(eq + 3) + HostileValues()[pick(int(HostileValues().size()))];
    } else if (kind == 3 && properties.size() > 1) {   // two values swap
        const int a = properties[pick(int(properties.size()))], b = properties[pick(int(properties.size()))];
        const int ea = int(lines[a].indexOf(QLatin1String(" = "))), eb = int(lines[b].indexOf(QLatin1String(" = ")));
        const QString va = lines[a].mid(ea + 3), vb = lines[b].mid(eb + 3);
        lines[a] = lines[a].left(ea + 3) + vb;
        lines[b] = lines[b].left(eb + 3) + va;
    } else if (!objects.isEmpty()) {   // a block copied, dropped or moved
        const int first = objects[pick(int(objects.size()))];
        const int last = BlockEnd(lines, first);
        if (last < 0) {
            return false;
        }
        const QStringList block = lines.mid(first, last - first + 1);
        const int action = pick(3);
        if (action == 1) {
            lines.erase(lines.begin() + first, lines.begin() + last + 1);
        } else {
            int to = last + 1;
            if (action == 2) {   // after another block of the same depth
                const int other = objects[pick(int(objects.size()))];
                const int otherEnd = BlockEnd(lines, other);
                if (otherEnd < 0 || (other >= first && other <= last) ||
                    lines[other].indexOf(QLatin1String("object")) != lines[first].indexOf(QLatin1String("object"))) {
                    return false;
                }
                to = otherEnd + 1;
                lines.erase(lines.begin() + first, lines.begin() + last + 1);
                if (to > first) {
                    to -= int(block.size());
                }
            }
            for (int i = 0; i < block.size(); ++i) {
                lines.insert(to + i, block[i]);
            }
        }
    } else {
        return false;
    }
    data = lines.join(QLatin1Char('\n')).toUtf8();
    return true;
}

}   // namespace bxr_fuzz

#pragma once
// What the screenshot takers share: letting the event loop paint, and writing a widget to a PNG.
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>

// Runs the event loop for ms so that pending layouts and paints are done before a grab.
inline void Settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The language a screenshot program is asked for (en, ru, uk, de, fr: the order of the language
// ids), English for any other.
inline int LanguageIndex(const QString& lang)
{
    return qMax(0, int(QStringList({"en", "ru", "uk", "de", "fr"}).indexOf(lang)));
}

// Grabs w into file and prints the file name, or says on stderr that it cannot be written.
inline void Save(QWidget* w, const QString& file)
{
    if (!w->grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

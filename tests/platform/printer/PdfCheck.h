#pragma once
// Reads a PDF back with poppler's command-line tools.

#include "ToolRun.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

inline bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// What a poppler tool wrote to stdout; empty when it failed to run.
inline QString ToolOutput(const QString& tool, const QStringList& args)
{
    return RunTool(tool, args, QProcessEnvironment::systemEnvironment(), 30000).out;
}

inline int PdfPageCount(const QString& file)
{
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(ToolOutput(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size of page (1-based) in points as shown, rotation applied.
inline QSizeF PdfPageSize(const QString& file, int page)
{
    const QString info =
        ToolOutput(QStringLiteral("pdfinfo"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), file});
    const auto size =
        QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(page)).match(info);
    const auto rot = QRegularExpression(QStringLiteral("Page\\s+%1 rot:\\s+(\\d+)").arg(page)).match(info);
    if (!size.hasMatch()) return QSizeF();
    QSizeF s(size.captured(1).toDouble(), size.captured(2).toDouble());
    if (rot.hasMatch() && rot.captured(1).toInt() % 180 == 90) s.transpose();
    return s;
}

inline QString PdfPageText(const QString& file, int page)
{
    return ToolOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), file,
                       QStringLiteral("-")})
        .simplified();
}

// Page (1-based) rendered in grey at dpi; a null image when it cannot be rendered.
inline QImage PdfPageImage(const QString& file, int page, int dpi = 24)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                file, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The share of dark pixels of an image and the box around them.
inline double DarkShare(const QImage& image, QRect* box = nullptr)
{
    int dark = 0;
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++dark;
                bounds |= QRect(x, y, 1, 1);
            }
    if (box) *box = bounds;
    return image.isNull() ? 0 : double(dark) / (image.width() * image.height());
}

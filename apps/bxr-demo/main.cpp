// bxr-demo [EXAMPLES]: the report components on a form. EXAMPLES is the folder with the sample
// reports and data; by default the build's or the installed one beside the program.
#include "DemoWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QString FindExamples()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {bin.filePath(QStringLiteral("../../examples")),   // the build tree
                                     bin.filePath(QStringLiteral("../share/bxr/examples"))}) {   // installed
        if (QFileInfo::exists(QDir(candidate).filePath(QStringLiteral("data/sales.db"))))
            return QDir(candidate).absolutePath();
    }
    return QString();
}
}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString examples = argc > 1 ? QString::fromLocal8Bit(argv[1]) : FindExamples();
    try {
        TDemoWindow window(examples);
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Bxr demo"),
                              QStringLiteral("The sample reports and data were not found in '%1': %2")
                                  .arg(examples, QString::fromUtf8(e.what())));
        return 1;
    }
}

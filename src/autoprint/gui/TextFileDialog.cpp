/*
 * Asks the user for a text file in a modal Qt dialog and returns the chosen path. A static
 * initialiser hands ChooseTextFile to SetTextFileDialogProc when the code is loaded. The title and
 * the filter come from the text table in the sender's language, the filter being rewritten into
 * Qt's form first.
 */
#include "autoprint/gui/TextFileDialog.h"

#include "autoprint/AutoPrintTexts.h"
#include "autoprint/PrintText.h"
#include "resources/TextTable.h"

#include <QApplication>
#include <QFileDialog>

namespace Bxr {

namespace {

// "All files (*.*)|*.*" as Qt writes filters: "All files (*)" (a name without a dot matches
// too on this system).
QString QtFilter(const QString& classic)
{
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList filters;
    // Captions and patterns come in pairs; a last caption without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int paren = int(name.lastIndexOf(QLatin1Char('(')));
        // Cuts the caption's own pattern, which is appended again below: "Text
        // (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
        if (paren > 0) name = name.left(paren).trimmed();
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1String("*.*"), QLatin1String("*")).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(name, pattern));
    }
    return filters.join(QLatin1String(";;"));
}

}   // namespace

QString ChooseTextFile(TBxPrintText* Sender)
{
    // Widgets need a QApplication; the cast is null for a console or plain GUI application, and
    // without any instance.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw EBxPrintError(
            QStringLiteral("No text file to print: FileName is empty and there is no desktop to ask in"));
    }
    const int shift = Sender->GetLanguageShift();
    QFileDialog dialog(nullptr, GetString(shift, sBxrSelectTextFile));
    dialog.setObjectName(QStringLiteral("dlgOpenTextFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(QtFilter(GetString(shift, sBxrAllFilesFilter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

namespace {
const bool installed = (SetTextFileDialogProc(&ChooseTextFile), true);
}

}   // namespace Bxr

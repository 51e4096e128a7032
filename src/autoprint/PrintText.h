#pragma once
// Prints a plain text file line by line between the every-page header and footer: long lines
// wrap, or continue on further bars. The bytes are read as UTF-8 when they are valid UTF-8,
// else in the ANSI code page of the component's language; with cpASCII in its OEM (DOS) code
// page. Russian and Ukrainian: Windows-1251 and CP866; English: Windows-1252 and CP437;
// German and French: Windows-1252 and CP850.

#include "autoprint/AutoPrint.h"
#include "platform/core/BxrGlobal.h"

#include <functional>

namespace Bxr {

class TBxPrintText;

// Asks the user for the text file to print; the empty text when cancelled. Installed by the
// GUI module; without it an empty FileName is an error.
using TTextFileDialogProc = std::function<QString(TBxPrintText* Sender)>;
BXR_EXPORT void SetTextFileDialogProc(TTextFileDialogProc Proc);

class BXR_EXPORT TBxPrintText : public TBxAutoPrint {
    Q_OBJECT
public:
    enum TCodePage { cpANSI, cpASCII };
    Q_ENUM(TCodePage)

private:
    Q_PROPERTY(TCodePage CodePage READ CodePage WRITE SetCodePage)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_CLASSINFO("Default:CodePage", "cpANSI")

public:
    Q_INVOKABLE explicit TBxPrintText(TComponent* owner = nullptr);

    TCodePage CodePage() const { return m_codePage; }
    void SetCodePage(TCodePage v) { m_codePage = v; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v) { m_fileName = v; }

    // The text of the file's bytes as this component reads them.
    QString DecodeText(const QByteArray& bytes) const;
    // The code pages used for the component's language.
    int AnsiCodePage() const;
    int OemCodePage() const;

    // The first character of S that lies at Offset pixels or beyond (0 with WordWrap).
    int GetStartChar(const QString& S, int Offset);
    // Draws one line at the cursor and moves the cursor below it; returns its height.
    int PrintLine(const QString& S);

    void PrepareReport() override;

private:
    void StartPage();
    TCodePage m_codePage = cpANSI;
    QString m_fileName;
};

using TCodePage = TBxPrintText::TCodePage;
constexpr TCodePage cpANSI = TBxPrintText::cpANSI, cpASCII = TBxPrintText::cpASCII;

}   // namespace Bxr

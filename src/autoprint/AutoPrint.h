#pragma once
// The base of the table printing components: header and footer lines written in a small macro
// language (page and bar numbers and counts, date and time, alignment, rules and frames, a
// picture), and the page step that draws them and keeps the table above the footer.
//
// Macros, with "%" as MacroChar: %A every-page line, %O once-only line (the default), %L %R %C
// alignment, %D date, %DT date and time, %T time, %Px page number (%PC page count), %Bx bar
// number (%BC bar count), %F + T B L R C S F rule or frame, %I + T B P picture (the rest of the
// line is its file name: top of the page, bottom, whole page), %% a literal macro character.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/CellComment.h"
#include "print/PrintComponent.h"

#include "platform/component/Alignment.h"
#include "platform/component/Strings.h"

namespace Bxr {

enum TBevels { bvNone, bvTopLine, bvBottomLine, bvLeftLine, bvRightLine, bvHCenterLine, bvVCenterLine, bvFrame };
enum TImageAlign { iaTopPage, iaBottomPage, iaWholePage };

// DrawText flags of the table printouts.
BXR_EXPORT unsigned AlignmentFlags(TAlignment alignment);   // DT_NOPREFIX | DT_EXPANDTABS | left/right/centre

class BXR_EXPORT TBxAutoPrint : public TBxPrintComponent {
    Q_OBJECT
    Q_PROPERTY(TStrings* Header READ Header WRITE SetHeader)
    Q_PROPERTY(TFont* HeaderFont READ HeaderFont WRITE SetHeaderFont)
    Q_PROPERTY(TStrings* Footer READ Footer WRITE SetFooter)
    Q_PROPERTY(TFont* FooterFont READ FooterFont WRITE SetFooterFont)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QString MacroChar READ MacroCharText WRITE SetMacroCharText)
    Q_PROPERTY(bool AnimatedStatus READ AnimatedStatus WRITE SetAnimatedStatus)
    Q_PROPERTY(TBxrFrame* Frame READ Frame WRITE SetFrame)
    Q_PROPERTY(TBxrPrinter* PrinterSetting READ PrinterSetting WRITE SetPrinterSettings)
    Q_CLASSINFO("Default:WordWrap", "False")
    Q_CLASSINFO("Default:AnimatedStatus", "True")

public:
    explicit TBxAutoPrint(TComponent* owner = nullptr);
    ~TBxAutoPrint() override;

    TStrings* Header() const { return m_header; }
    void SetHeader(TStrings* v);   // copies the lines
    TFont* HeaderFont() const { return m_headerFont; }
    void SetHeaderFont(TFont* v);
    TStrings* Footer() const { return m_footer; }
    void SetFooter(TStrings* v);
    TFont* FooterFont() const { return m_footerFont; }
    void SetFooterFont(TFont* v);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v) { m_wordWrap = v; }

    // The default lines, in the language of Shift.
    static QStringList DefaultHeader();
    static QStringList DefaultFooter(int Shift);

    QChar MacroChar() const { return m_macroChar; }
    // Changes the macro character and rewrites every header and footer line so that it means
    // what it meant: its macros start with C, a literal C in it is doubled, and a doubled old
    // character becomes a plain one.
    void SetMacroChar(QChar C);
    QString MacroCharText() const { return QString(m_macroChar); }
    void SetMacroCharText(const QString& v);
    // A line rewritten from one macro character to another (what SetMacroChar does to each).
    static QString RewriteMacroLine(const QString& line, QChar from, QChar to);

    // Expands the macros of line S. Alignment and Bevels are reset, ImageName and ImageAlign
    // kept unless the line sets them; true when the line prints in this call (every-page
    // lines with EveryPage, the others without).
    bool EvaluateMacro(QString& S, TAlignment& Alignment, TBevels& Bevels, QString& ImageName, TImageAlign& ImageAlign,
                       bool EveryPage) const;
    // Prints (or with CalcOnly only measures) the lines at the layout cursor; returns their
    // height and, unless CalcOnly, moves the cursor below them.
    int PrintStrings(const TStrings* Lines, const TFont* Font, bool CalcOnly, bool EveryPage);
    void PrintBevel(TBevels Bevels, int X1, int Y1, int X2, int Y2);

    // The page step: the page header, then the page footer at the bottom of the printable area,
    // whose room is taken from the page.
    void NewPage(bool NewBar) override;
    // Each preparation prints a table of its own (see NoteCell).
    void PrepareReport() override;

protected:
    // Set by every NewPage; the descendants clear it when they repeat their column titles.
    bool m_newPage = false;
    // The printable area of the current page, read at each NewPage.
    int PageLeft() const { return m_pageLeft; }
    int PageRight() const { return m_pageRight; }
    int PageTop() const { return m_pageTop; }
    int PrintableWidth() const { return m_pageRight - m_pageLeft; }
    // The once-only footer after the table: moved to a new page when it does not fit.
    void PrintOnceOnlyFooter();
    // Records what the text about to be drawn into Cell.Box stands for (its part, row and
    // column, its kind and value), so that the table exports rebuild the table the pages show
    // (platform/graphics/CellComment.h). Fills in the table; Cell.Text is the whole text.
    void NoteCell(TCellComment& Cell);
    static TCellComment::TAlign CellAlign(TAlignment Alignment);

private:
    TStrings* m_header;
    TFont* m_headerFont;
    TStrings* m_footer;
    TFont* m_footerFont;
    bool m_wordWrap = false;
    QChar m_macroChar = QLatin1Char('%');
    int m_pageLeft = 0;
    int m_pageRight = 0;
    int m_pageTop = 0;
    int m_pageBottomEdge = 0;   // Height - OffsetBottom
    quint32 m_table = 0;
    QByteArray m_note;   // the buffer of NoteCell
};

}   // namespace Bxr

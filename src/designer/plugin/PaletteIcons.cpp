#include "PaletteIcons.h"

#include "designer/GlyphColours.inc"
#include "designer/Glyphs.h"

#include <QHash>

namespace Bxr {

namespace {

// A sheet with a folded corner, the ground of every print component.
#define SHEET                                                                                                          \
    "<path d='M5 2h10l4 4v16H5z' fill='" PAPER "' stroke='" INK "'/><path d='M15 2v4h4' fill='none' stroke='" INK "'/" \
    ">"
// A table of three rows and three columns on the sheet; the fills before it shade its fixed parts.
#define TABLE                                                                                                          \
    "<path d='M7.5 8.5h9v11h-9z' fill='none' stroke='" INK "' stroke-width='0.8'/><path d='M7.5 12h9M7.5 15.7h9M10.5 " \
    "8.5v11M13.5 8.5v11' stroke='" INK "' stroke-width='0.6'/>"
// A combo box: the field and its drop-down button; the content goes in x 3..15.
#define COMBO                                                                                                          \
    "<path d='M1.5 6.5h21v11h-21z' fill='" PAPER "' stroke='" INK "'/><path d='M17 6.5v11' stroke='" INK               \
    "' stroke-width='0.6'/><path d='M18 10.5h3.5l-1.75 2.5z' fill='" INK "'/>"

const QHash<QString, QString>& drawings()
{
    static const QHash<QString, QString> d = {
        // a banded report: header and footer bands around the detail lines
        {"TBxReportWidget",
         SHEET "<path d='M7.5 8h9v2.5h-9zM7.5 18h9v2h-9z' fill='" BLUE "'/><path d='M7.5 12.5h9M7.5 "
               "14.5h9M7.5 16.5h6' stroke='#7d8894' stroke-width='1'/>"},
        // the records of a data set under their titles
        {"TBxPrintDataWidget", SHEET "<path d='M7.5 8.5h9V12h-9z' fill='" GREEN "'/>" TABLE},
        // a string grid with its fixed row and column
        {"TBxPrintStringGridWidget", SHEET "<path d='M7.5 8.5h9V12h-9zM7.5 12h3v7.5h-3z' fill='" PALE "'/>" TABLE},
        // lines of text
        {"TBxPrintTextWidget",
         SHEET "<path d='M7.5 9h9M7.5 12h9M7.5 15h6.5M7.5 18h8' stroke='" INK "' stroke-width='1.2'/>"},
        // one document of several reports
        {"TBxrCompositeReportWidget",
         "<path d='M2 6h9l3 3v13H2z' fill='#dfe7f1' stroke='" INK "'/><path d='M9 2h9l4 4v15H9z' fill='" PAPER
         "' stroke='" INK "'/><path d='M18 2v4h4' fill='none' stroke='" INK
         "'/><path d='M11 8h9v2h-9zM11 17h9v2h-9z' fill='" BLUE "'/><path d='M11 12.5h9M11 14.5h6' stroke='#7d8894'/>"},
        // a page under a lens
        {"TBxrPreview",
         SHEET "<circle cx='11' cy='12' r='4' fill='#dfe7f1' stroke='" BLUE
               "' stroke-width='1.6'/><path d='M14 15l5 5' stroke='" BLUE "' stroke-width='2.2'/>"},
        // a ruler with its marks
        {"TBxRuler",
         "<path d='M1.5 8.5h21v7h-21z' fill='" GOLD "' stroke='" INK "'/><path d='M4.5 8.5v4M7.5 8.5v2.5M10.5 "
         "8.5v4M13.5 8.5v2.5M16.5 8.5v4M19.5 8.5v2.5' stroke='" INK "'/>"},
        // a cross table: row and column headings, totals below
        {"TBxPrintDecisionGridWidget",
         SHEET "<path d='M7.5 8.5h9V12h-9zM7.5 12h3v7.5h-3z' fill='" GOLD
               "'/><path d='M10.5 15.7h6v3.8h-6z' fill='#f3d3cf'/>" TABLE},
        // an edit with a number in it
        {"TBxNumberEdit",
         "<path d='M1.5 6.5h21v11h-21z' fill='" PAPER "' stroke='" INK
         "'/><text x='3.5' y='15' font-family='sans-serif' font-size='8' font-weight='bold' fill='" INK
         "'>1,25</text><path d='M20 8.5v7' stroke='" BLUE "'/>"},
        // the letter over the chosen colour, and the palette's drop-down arrow
        {"TColorButton",
         "<path d='M3.5 14L7.5 3.5h1.5l4 10.5M5 10.5h6' fill='none' stroke='" INK
         "' stroke-width='1.6'/><path d='M2.5 16h13v4.5h-13z' fill='" RED "'/><path d='M17 10h5l-2.5 3z' fill='" INK
         "'/>"},
        {"TBxColorsCombo",
         COMBO "<path d='M3.5 9h4v6h-4z' fill='" RED "'/><path d='M7.5 9h4v6h-4z' fill='" GREEN
               "'/><path d='M11.5 9h4v6h-4z' fill='" BLUE "'/>"},
        {"TBxFontNamesCombo",
         COMBO "<text x='3' y='15.5' font-family='serif' font-size='9.5' fill='" INK "'>Ab</text>"},
        // a large and a small letter
        {"TBxFontSizesCombo",
         COMBO "<path d='M3 16l3.2-8.5h1.6L11 16M4.3 13h5.4' fill='none' stroke='" INK
               "' stroke-width='1.4'/><path d='M11.5 16l1.7-4.5h0.8L15.7 16' fill='none' stroke='" INK
               "' stroke-width='1.1'/>"},
        {"TBxBrushPenStyleCombo",
         COMBO "<path d='M3 12h12.5' stroke='" INK "' stroke-width='2' stroke-dasharray='3 1.6'/>"},
    };
    return d;
}

}   // namespace

QIcon PaletteIcon(const QString& widgetClass)
{
    const auto it = drawings().constFind(widgetClass);
    if (it == drawings().constEnd()) return QIcon();
    // Qt Designer's widget box takes only icons that list their sizes: drawn at each size it
    // and the object inspector use, at single and double density.
    const QIcon drawing = BxSvgGlyph(*it);
    QIcon icon;
    for (int size : {16, 22, 24, 32, 44, 48}) icon.addPixmap(drawing.pixmap(QSize(size, size), 1.0));
    return icon;
}

}   // namespace Bxr

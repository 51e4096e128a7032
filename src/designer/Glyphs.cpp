/*
 * Turns a name or a piece of SVG into a QIcon that is drawn anew for the size asked for. BxGlyph
 * looks the name up in a fixed table of drawings and falls back to the BXRCONTROL one; BxSvgGlyph
 * wraps the drawing in an SVG root and gives it to a TBxGlyphEngine, which the icon keeps. Nothing
 * is parsed or drawn until Qt asks the engine to paint or to make a pixmap. The table is built at
 * its first use and not changed afterwards.
 */
#include "designer/Glyphs.h"

#include "designer/GlyphColours.inc"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Bxr {

namespace {

// A page outline, the ground of every band glyph.
#define BAND_PAGE "<path d='M5 2.5h14v19H5z' fill='" PAPER "' stroke='" INK "'/>"

// Maps a glyph's name to the inside of its SVG: the shapes alone, without a root element, as
// BxSvgGlyph adds that. Names are compared exactly, case included, and a misspelt one compiles and
// shows the fallback, so a renamed key must be renamed at its callers too. Keep the BXRCONTROL
// entry: BxGlyph draws it for unknown names, which would be blank without it.
const QHash<QString, QString>& glyphs()
{
    // The shapes are laid out in a square of 24 by 24 units with y growing downwards. A path such
    // as M6 9h12 runs from x = 6 to 18, centred on 12, which is how justifyCenter differs from
    // justifyLeft, whose short lines run from 3 to 15. The colour words stand between string
    // literals, so each must be a macro for a literal, joined when compiling. Attributes take
    // single quotes to need no escaping in C++. TBxrExpression, variable and variables draw text,
    // so their look depends on the fonts installed.
    static const QHash<QString, QString> g = {
        // the orientation pictures of the page setup: a sheet upright, on its side, and one
        // that leaves the choice to the printer
        {"portrait",
         "<path d='M6 2h9l4 4v16H6z' fill='" PAPER "' stroke='" INK "'/><path d='M15 2v4h4' fill='none' stroke='" INK
         "'/><path d='M9 10h7M9 13h7M9 16h5' stroke='" BLUE "'/>"},
        {"landscape",
         "<path d='M2 6h16l4 4v9H2z' fill='" PAPER "' stroke='" INK "'/><path d='M18 6v4h4' fill='none' stroke='" INK
         "'/><path d='M5 12h13M5 15h10' stroke='" BLUE "'/>"},
        {"orientDefault",
         "<path d='M7 3h9l3 3v15H7z' fill='" PAPER "' stroke='" INK "'/><path d='M16 3v3h3' fill='none' stroke='" INK
         "'/><path d='M10.5 10a2.5 2.5 0 1 1 3 2.4v1.6M13 17v1' fill='none' stroke='" BLUE "' stroke-width='1.6'/>"},
        {"new",
         "<path d='M6 3h8l4 4v14H6z' fill='" PAPER "' stroke='" INK "'/><path d='M14 3v4h4' fill='none' stroke='" INK
         "'/>"},
        {"wizard",
         "<path d='M4 20L15 9' stroke='" INK
         "' stroke-width='2'/><path d='M17 3l1 2.5 2.5 1-2.5 1-1 2.5-1-2.5-2.5-1 2.5-1z' fill='" GOLD
         "'/><circle cx='8' cy='5' r='1.2' fill='" GOLD "'/><circle cx='20' cy='14' r='1.2' fill='" GOLD "'/>"},
        {"open",
         "<path d='M3 7h6l2 2h9v10H3z' fill='" GOLD "' stroke='" INK
         "'/><path d='M3 19l3-7h17l-3 7z' fill='#f5d27a' stroke='" INK "'/>"},
        {"save",
         "<path d='M4 4h13l3 3v13H4z' fill='" BLUE "' stroke='" INK "'/><path d='M7 4h9v6H7z' fill='" PAPER
         "'/><path d='M7 14h10v6H7z' fill='#dfe7f1'/>"},
        {"saveAs",
         "<path d='M4 4h13l3 3v13H4z' fill='" BLUE "' stroke='" INK "'/><path d='M7 4h9v6H7z' fill='" PAPER
         "'/><path d='M12 20l1-3 6-6 2 2-6 6z' fill='" GOLD "' stroke='" INK "' stroke-width='0.8'/>"},
        {"print",
         "<path d='M7 3h10v5H7z' fill='" PAPER "' stroke='" INK "'/><path d='M3 8h18v9H3z' fill='#9aa5b1' stroke='" INK
         "'/><path d='M7 14h10v7H7z' fill='" PAPER "' stroke='" INK "'/><circle cx='18' cy='11' r='1' fill='" GREEN
         "'/>"},
        {"preview",
         "<path d='M5 3h10l4 4v14H5z' fill='" PAPER "' stroke='" INK
         "'/><circle cx='11' cy='12' r='4' fill='#dfe7f1' stroke='" BLUE
         "' stroke-width='1.6'/><path d='M14 15l5 5' stroke='" BLUE "' stroke-width='2.2'/>"},
        {"cut",
         "<circle cx='7' cy='17' r='3' fill='none' stroke='" INK
         "' stroke-width='1.6'/><circle cx='17' cy='17' r='3' fill='none' stroke='" INK
         "' stroke-width='1.6'/><path d='M9 15L17 3M15 15L7 3' stroke='" INK "' stroke-width='1.6'/>"},
        {"copy",
         "<path d='M4 4h10v12H4z' fill='" PAPER "' stroke='" INK
         "'/><path d='M10 8h10v12H10z' fill='#dfe7f1' stroke='" INK "'/>"},
        {"paste",
         "<path d='M5 5h14v16H5z' fill='" GOLD "' stroke='" INK "'/><path d='M9 3h6v4H9z' fill='#9aa5b1' stroke='" INK
         "'/><path d='M10 10h9v11h-9z' fill='" PAPER "' stroke='" INK "'/>"},
        {"delete", "<path d='M6 6l12 12M18 6L6 18' stroke='" RED "' stroke-width='2.6' stroke-linecap='round'/>"},
        {"front",
         "<path d='M3 3h10v10H3z' fill='#c8d0d9' stroke='" INK "'/><path d='M9 9h12v12H9z' fill='" BLUE "' stroke='" INK
         "'/>"},
        {"back",
         "<path d='M9 9h12v12H9z' fill='#c8d0d9' stroke='" INK "'/><path d='M3 3h10v10H3z' fill='" BLUE "' stroke='" INK
         "'/>"},
        {"selectAll",
         "<path d='M3.5 3.5h17v17h-17z' fill='none' stroke='" INK
         "' stroke-dasharray='2 1.5'/><path d='M7 7h4v4H7zM13 13h4v4h-4z' fill='" BLUE "'/>"},
        {"unselectAll",
         "<path d='M3.5 3.5h17v17h-17z' fill='none' stroke='#9aa5b1' stroke-dasharray='2 1.5'/><path d='M7 7h4v4H7zM13 "
         "13h4v4h-4z' fill='none' stroke='" INK "'/>"},
        {"invert",
         "<path d='M3.5 3.5h17v17h-17z' fill='none' stroke='" INK
         "' stroke-dasharray='2 1.5'/><path d='M7 7h4v4H7z' fill='" BLUE
         "'/><path d='M13 13h4v4h-4z' fill='none' stroke='" INK "'/>"},
        {"layout",
         "<circle cx='12' cy='12' r='3' fill='none' stroke='" INK
         "' stroke-width='1.6'/><path d='M12 3v3M12 18v3M3 12h3M18 12h3M5.6 5.6l2.1 2.1M16.3 16.3l2.1 2.1M5.6 "
         "18.4l2.1-2.1M16.3 7.7l2.1-2.1' stroke='" INK "' stroke-width='2'/>"},
        {"reportSet",
         "<path d='M5 3h14v18H5z' fill='" PAPER "' stroke='" INK "'/><path d='M8 7h8M8 11h8M8 15h5' stroke='" BLUE
         "' stroke-width='1.6'/>"},
        {"groups",
         "<path d='M3 4h18v4H3z' fill='" BLUE "'/><path d='M6 10h15v4H6z' fill='#8fb3da'/><path d='M6 16h15v4H6z' "
         "fill='#8fb3da'/><path d='M4 8v10h2' fill='none' stroke='" INK "'/>"},
        {"explorer",
         "<path d='M3 4h7v4H3zM8 11h7v4H8zM8 17h7v4H8z' fill='#dfe7f1' stroke='" INK
         "' stroke-width='0.9'/><path d='M5 8v11h3M5 13h3' fill='none' stroke='" INK
         "'/><path d='M17 13h4M17 19h4' stroke='" BLUE "' stroke-width='1.6'/>"},
        {"close",
         "<path d='M4 4h16v16H4z' fill='#f3d6d3' stroke='" RED "'/><path d='M8 8l8 8M16 8l-8 8' stroke='" RED
         "' stroke-width='2.2' stroke-linecap='round'/>"},
        {"undo",
         "<path d='M9 5L4 10l5 5' fill='none' stroke='" INK
         "' stroke-width='2' stroke-linejoin='round'/><path d='M4 10h10a6 6 0 0 1 0 12h-3' fill='none' stroke='" INK
         "' stroke-width='2'/>"},
        {"redo",
         "<path d='M15 5l5 5-5 5' fill='none' stroke='" INK
         "' stroke-width='2' stroke-linejoin='round'/><path d='M20 10H10a6 6 0 0 0 0 12h3' fill='none' stroke='" INK
         "' stroke-width='2'/>"},
        {"bold",
         "<path d='M7 4h6a4 4 0 0 1 0 8H7zM7 12h7a4 4 0 0 1 0 8H7z' fill='none' stroke='" INK
         "' stroke-width='2.6' stroke-linejoin='round'/>"},
        {"italic", "<path d='M10 4h8M6 20h8M14 4l-4 16' stroke='" INK "' stroke-width='2'/>"},
        {"underline",
         "<path d='M7 3v8a5 5 0 0 0 10 0V3' fill='none' stroke='" INK
         "' stroke-width='2'/><path d='M5 21h14' stroke='" INK "' stroke-width='2'/>"},
        {"justifyLeft", "<path d='M3 5h18M3 9h12M3 13h18M3 17h12' stroke='" INK "' stroke-width='2'/>"},
        {"justifyCenter", "<path d='M3 5h18M6 9h12M3 13h18M6 17h12' stroke='" INK "' stroke-width='2'/>"},
        {"justifyRight", "<path d='M3 5h18M9 9h12M3 13h18M9 17h12' stroke='" INK "' stroke-width='2'/>"},
        {"frameTop",
         "<path d='M4.5 4.5h15v15h-15z' fill='none' stroke='#aab4bf' stroke-dasharray='1.5 1.5'/><path d='M4 4.5h16' "
         "stroke='" INK "' stroke-width='2.4'/>"},
        {"frameLeft",
         "<path d='M4.5 4.5h15v15h-15z' fill='none' stroke='#aab4bf' stroke-dasharray='1.5 1.5'/><path d='M4.5 4v16' "
         "stroke='" INK "' stroke-width='2.4'/>"},
        {"frameBottom",
         "<path d='M4.5 4.5h15v15h-15z' fill='none' stroke='#aab4bf' stroke-dasharray='1.5 1.5'/><path d='M4 19.5h16' "
         "stroke='" INK "' stroke-width='2.4'/>"},
        {"frameRight",
         "<path d='M4.5 4.5h15v15h-15z' fill='none' stroke='#aab4bf' stroke-dasharray='1.5 1.5'/><path d='M19.5 4v16' "
         "stroke='" INK "' stroke-width='2.4'/>"},
        {"lineType",
         "<path d='M3 5h18' stroke='" INK "' stroke-width='1'/><path d='M3 10h18' stroke='" INK
         "' stroke-width='2'/><path d='M3 16h18' stroke='" INK
         "' stroke-width='3.2'/><path d='M3 21h3M9 21h3M15 21h3' stroke='" INK "' stroke-width='1.4'/>"},
        {"alignLeft",
         "<path d='M4 2v20' stroke='" RED "' stroke-width='1.6'/><path d='M5 5h9v5H5zM5 14h15v5H5z' fill='" BLUE "'/>"},
        {"alignHCenter",
         "<path d='M12 2v20' stroke='" RED "' stroke-width='1.6'/><path d='M7 5h10v5H7zM4 14h16v5H4z' fill='" BLUE
         "' fill-opacity='0.85'/>"},
        {"alignHWinCenter",
         "<path d='M2.5 3.5h19v17h-19z' fill='none' stroke='" INK "'/><path d='M12 3v18' stroke='" RED
         "' stroke-width='1.2' stroke-dasharray='2 1'/><path d='M7 9h10v6H7z' fill='" BLUE "'/>"},
        {"alignHSpace",
         "<path d='M2 8h4v8H2zM10 8h4v8h-4zM18 8h4v8h-4z' fill='" BLUE "'/><path d='M6 20h4M14 20h4' stroke='" RED
         "' stroke-width='1.6'/>"},
        {"alignRight",
         "<path d='M20 2v20' stroke='" RED "' stroke-width='1.6'/><path d='M10 5h9v5h-9zM4 14h15v5H4z' fill='" BLUE
         "'/>"},
        {"alignTop",
         "<path d='M2 4h20' stroke='" RED "' stroke-width='1.6'/><path d='M5 5h5v9H5zM14 5h5v15h-5z' fill='" BLUE
         "'/>"},
        {"alignVCenter",
         "<path d='M2 12h20' stroke='" RED "' stroke-width='1.6'/><path d='M5 7h5v10H5zM14 4h5v16h-5z' fill='" BLUE
         "' fill-opacity='0.85'/>"},
        {"alignVWinCenter",
         "<path d='M3.5 2.5h17v19h-17z' fill='none' stroke='" INK "'/><path d='M3 12h18' stroke='" RED
         "' stroke-width='1.2' stroke-dasharray='2 1'/><path d='M9 7h6v10H9z' fill='" BLUE "'/>"},
        {"alignVSpace",
         "<path d='M8 2h8v4H8zM8 10h8v4H8zM8 18h8v4H8z' fill='" BLUE "'/><path d='M20 6v4M20 14v4' stroke='" RED
         "' stroke-width='1.6'/>"},
        {"alignBottom",
         "<path d='M2 20h20' stroke='" RED "' stroke-width='1.6'/><path d='M5 10h5v9H5zM14 4h5v15h-5z' fill='" BLUE
         "'/>"},
        {"arrow",
         "<path d='M6 3v16l4-4 3 6 2.5-1.2-3-6H18z' fill='" PAPER "' stroke='" INK
         "' stroke-width='1.3' stroke-linejoin='round'/>"},
        {"TBxrLabel", "<path d='M4 20L10.5 4h3L20 20M7 14h10' fill='none' stroke='" INK "' stroke-width='2.2'/>"},
        {"TBxrExpression",
         "<path d='M3 5h18v14H3z' fill='" PAPER "' stroke='" INK
         "'/><text x='12' y='16.5' font-family='Liberation Serif' font-style='italic' font-weight='bold' "
         "font-size='11' text-anchor='middle' fill='" BLUE "'>f(x)</text>"},
        {"TBxrSysData",
         "<circle cx='12' cy='12' r='8.5' fill='" PAPER "' stroke='" INK
         "' stroke-width='1.4'/><path d='M12 6.5V12l4 2.5' fill='none' stroke='" BLUE
         "' stroke-width='1.8' stroke-linecap='round'/>"},
        {"TBxrImage",
         "<path d='M3 5h18v14H3z' fill='#dfe7f1' stroke='" INK "'/><path d='M3 19l6-7 4 4 3-3 5 6z' fill='" GREEN
         "'/><circle cx='16' cy='9' r='1.8' fill='" GOLD "'/>"},
        {"TBxrLine", "<path d='M4 20L20 4' stroke='" INK "' stroke-width='2.2' stroke-linecap='round'/>"},
        {"TBxrRectangle", "<path d='M4 6h16v12H4z' fill='#dfe7f1' stroke='" INK "' stroke-width='1.6'/>"},
        {"TBxrEllipse",
         "<ellipse cx='12' cy='12' rx='8.5' ry='6.5' fill='#dfe7f1' stroke='" INK "' stroke-width='1.6'/>"},
        {"TBxBarCode",
         "<path d='M4 5v14M6.5 5v14M10 5v14M12 5v14M15.5 5v14M19 5v14' stroke='" INK
         "' stroke-width='1.3'/><path d='M8 5v14M17 5v14' stroke='" INK "' stroke-width='2.4'/>"},
        {"TBxrChart",
         "<path d='M3.5 3.5v17h17' fill='none' stroke='" INK "' stroke-width='1.4'/><path d='M6 13h3v7H6z' fill='" BLUE
         "'/><path d='M11 8h3v12h-3z' fill='" GOLD "'/><path d='M16 11h3v9h-3z' fill='" GREEN "'/>"},
        {"TBxRichText",
         "<path d='M3 4h18v16H3z' fill='" PAPER "' stroke='" INK "'/><path d='M6 8h7' stroke='" RED
         "' stroke-width='2.2'/><path d='M6 12h12' stroke='" BLUE
         "' stroke-width='1.4'/><path d='M6 16h9' stroke='" GREEN "' stroke-width='1.4'/>"},
        {"TBxrSubReport",
         "<path d='M3 3h14v18H3z' fill='" PAPER "' stroke='" INK "'/><path d='M6 6.5h8' stroke='" BLUE
         "' stroke-width='1.4'/><path d='M9 10h12v11H9z' fill='#f6dede' stroke='" RED
         "' stroke-width='1.3'/><path d='M11.5 13.5h7M11.5 16.5h7' stroke='" RED "' stroke-width='1.1'/>"},
        {"TBxrCrossTab",
         "<path d='M3 4h18v16H3z' fill='" PAPER "' stroke='" INK "'/><path d='M3 4h18v4H3zM3 8h5v12H3z' fill='#dfe7f1'/>"
         "<path d='M3 8h18M3 12h18M3 16h18M8 4v16M13 4v16M17 4v16' stroke='" INK "' stroke-width='0.8'/>"
         "<path d='M13.5 17h7v2.5h-7z' fill='" BLUE "'/>"},
        {"BXRCONTROL",
         "<path d='M4 4h16v16H4z' fill='#dfe7f1' stroke='" INK
         "' stroke-dasharray='2 1.5'/><path d='M9 9h6v6H9z' fill='" BLUE "'/>"},
        // The explorer's nodes: bands (a page with the band's strip where it prints), data sets,
        // fields and variables.
        {"bandTitle", BAND_PAGE "<path d='M6 3.5h12v5H6z' fill='" GOLD "'/>"},
        {"bandHeader", BAND_PAGE "<path d='M6 6h12v4H6z' fill='" BLUE "'/>"},
        {"bandGroup",
         BAND_PAGE "<path d='M9 8h9v3H9zM9 14h9v3H9z' fill='" GREEN "'/><path d='M7.5 9.5v6' stroke='" GREEN
                   "' stroke-width='1.4'/>"},
        {"bandDetail", BAND_PAGE "<path d='M7 9h10M7 12h10M7 15h10' stroke='" BLUE "' stroke-width='1.6'/>"},
        {"bandFooter", BAND_PAGE "<path d='M6 14h12v4H6z' fill='" BLUE "'/>"},
        {"bandSummary", BAND_PAGE "<path d='M6 15.5h12v5H6z' fill='" GOLD "'/>"},
        {"table",
         "<path d='M3 5h18v14H3z' fill='" PAPER "' stroke='" INK "'/><path d='M3 5h18v4H3z' fill='" BLUE
         "'/><path d='M3 14h18M9 9v10M15 9v10' stroke='" INK "' stroke-width='0.9'/>"},
        {"query",
         "<path d='M3 5h14v14H3z' fill='" PAPER "' stroke='" INK "'/><path d='M3 5h14v4H3z' fill='" BLUE
         "'/><path d='M3 14h9M8 9v10' stroke='" INK "' stroke-width='0.9'/><circle cx='16' cy='15' r='3.5' fill='" PAPER
         "' stroke='" GOLD "' stroke-width='1.8'/><path d='M18.5 17.5L21.5 20.5' stroke='" GOLD
         "' stroke-width='2.2' stroke-linecap='round'/>"},
        {"dataSet",
         "<ellipse cx='12' cy='6' rx='7' ry='2.5' fill='#dfe7f1' stroke='" INK
         "'/><path d='M5 6v12c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5V6' fill='#dfe7f1' stroke='" INK
         "'/><path d='M5 12c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5' fill='none' stroke='" INK "'/>"},
        {"field",
         "<path d='M4 8h16v8H4z' fill='" PAPER "' stroke='" INK "'/><path d='M7 12h7' stroke='" BLUE
         "' stroke-width='1.8'/>"},
        {"variables",
         "<path d='M3 7h6l2 2h10v11H3z' fill='" GOLD "' stroke='" INK
         "'/><text x='13' y='18.5' font-family='Liberation Serif' font-style='italic' font-weight='bold' "
         "font-size='9' text-anchor='middle' fill='" INK "'>x</text>"},
        {"variable",
         "<path d='M4 5h16v14H4z' fill='" PAPER "' stroke='" INK
         "'/><text x='12' y='16.5' font-family='Liberation Serif' font-style='italic' font-weight='bold' "
         "font-size='12' text-anchor='middle' fill='" BLUE "'>x</text>"},
        {"frame", "<path d='M4 4h16v16H4z' fill='none' stroke='" INK "' stroke-width='1.8'/>"},
        {"font",
         "<path d='M3 20L8 6h2l5 14M5 15h8' fill='none' stroke='" INK
         "' stroke-width='1.8'/><path d='M15 20l2.5-8h1.5L21 20' fill='none' stroke='" BLUE "' stroke-width='1.4'/>"},
    };
    // Callers get a reference to the one table, which lives until the program ends, so a lookup
    // does not copy it.
    return g;
}

// Renders one drawing at the requested size; disabled buttons get a paler copy.
class TBxGlyphEngine : public QIconEngine {
public:
    // Takes the complete SVG document, root element included, and keeps it as bytes. Whether it
    // can be parsed is not checked here.
    explicit TBxGlyphEngine(QByteArray svg) : m_svg(std::move(svg)) {}
    // Only the Disabled mode changes the picture: Active and Selected look like Normal, and the
    // on/off state is ignored, so a checked button has to show its state by other means than the
    // glyph.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Parsed afresh at each paint, so the engine holds no renderer that its clones would have
        // to share or rebuild. A document that cannot be parsed draws nothing, and the icon stays
        // blank.
        QSvgRenderer r(m_svg);
        // The painter belongs to the caller: without this save and the restore below, whatever it
        // draws after a disabled glyph would be faded too.
        painter->save();
        if (mode == QIcon::Disabled) {
            // Opacity works on each shape as it is drawn, not on the finished picture. One shape
            // covers 35 % of the ground, and where two overlap the lower one shows through,
            // together covering 1 - 0.65 x 0.65, about 58 %.
            painter->setOpacity(0.35);
        }
        // Stretches the 24 unit square over the whole rectangle. At 16 by 16 pixels one unit is 16
        // / 24, about 0.67 of a pixel, so a line of width 1 comes out thin and soft; at 48 by 48
        // it is 2 pixels wide. A rectangle that is not square distorts the drawing, as the aspect
        // ratio is not kept.
        r.render(painter, QRectF(rect));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new QPixmap has undefined contents. Clearing it to transparent gives the glyph a
        // see-through ground, also where a shape is only outlined or faded.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Goes through paint so that a pixmap and a directly painted icon look the same, the
        // fading of disabled ones included. The rectangle starts at 0, 0 because it is in the
        // pixmap's own coordinates.
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // Qt calls this when an icon that shares its engine needs one of its own, and the caller owns
    // the result. The new engine is built from the SVG alone, which QByteArray shares without
    // copying the bytes; a field added to this class has to be handed over here as well.
    QIconEngine* clone() const override { return new TBxGlyphEngine(m_svg); }

private:
    // Set in the constructor and only read after that, so a clone can share the bytes with its
    // source.
    QByteArray m_svg;
};

}   // namespace

// Tells a glyph of its own from the fallback, which BxGlyph's result does not reveal. The match is
// exact: "undo" is found, while "Undo" and an empty name are not.
bool HasBxGlyph(const QString& name)
{
    return glyphs().contains(name);
}

// Gives an icon for every name, so callers need not test for a missing one. Each call makes a new
// icon with its own engine; a caller that needs the same glyph often can keep the QIcon and copy
// it cheaply.
QIcon BxGlyph(const QString& name)
{
    // The fallback is an argument and so is looked up even when the name is found. It stands in
    // for a missing key only: an entry with an empty drawing would give a blank icon.
    return BxSvgGlyph(glyphs().value(name, glyphs().value(QStringLiteral("BXRCONTROL"))));
}

// Also serves drawings that are not in the table. The body must be well-formed SVG elements in the
// same 24 unit square, without a root of its own. It is inserted as it stands, so special
// characters inside its text have to be escaped already.
QIcon BxSvgGlyph(const QString& body)
{
    // The viewBox fixes the coordinates the bodies are written in, whatever size is painted later;
    // changing it would shift or scale all glyphs at once. XML without a declaration is read as
    // UTF-8, which is why the body is converted with toUtf8.
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' width='24' height='24'>") +
        body.toUtf8() + QByteArrayLiteral("</svg>");
    // QIcon takes ownership of the engine, so it must not be deleted here or handed to a second
    // icon. Copies of the icon share it. A mistake in the body does not show at this point but at
    // the first paint.
    return QIcon(new TBxGlyphEngine(svg));
}

}   // namespace Bxr

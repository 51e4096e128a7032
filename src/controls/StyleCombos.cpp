/*
 * Fills four combo boxes with choices for colours, font sizes, font names and brush or pen styles.
 * Each one has a BuildList that empties and refills the items from its current settings and then
 * tries to restore what was shown. A user's pick arrives through Qt's activated signal and is
 * passed on first to the OnChange callback, then as changed. Setting a value from code stays
 * silent, except in the colour combo, which reports it the same way. The font name combo can also
 * drive a linked size combo, so that the sizes offered suit the chosen family.
 */
#include "controls/StyleCombos.h"

#include "controls/ColorPickers.h"
#include "platform/core/SetIfChanged.h"
#include "platform/graphics/Screen.h"

#include <QFontDatabase>
#include <QIcon>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>

namespace Bxr {

namespace {

// Item pictures are drawn at twice their size, so that they stay crisp on high-density screens.
constexpr qreal kPictureScale = 2.0;

// Returns a transparent canvas that is painted in logical units: a size of 60 by 12 gives 120 by
// 24 real pixels. The fill is needed because a new pixmap has undefined content.
QPixmap newPicture(const QSize& size)
{
    QPixmap pm(size * kPictureScale);
    pm.setDevicePixelRatio(kPictureScale);
    pm.fill(Qt::transparent);
    return pm;
}

QIcon swatchIcon(TColor color, const QSize& size, const QColor& outline)
{
    QPixmap pm = newPicture(size);
    QPainter p(&pm);
    p.setPen(outline);
    p.setBrush(ColorToQColor(color));
    // The half-unit inset keeps the one-unit outline inside the picture: for a width of 60 the
    // rectangle runs from 0.5 to 59.5, and the pen covers 0 to 60.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return QIcon(pm);
}

}   // namespace

// The table is built on the first call and shared afterwards. Its order matters: TBxColorsCombo
// treats the first 16 entries as standard colours and the rest as system colours, and looks up
// custom names by the same index.
const QList<TColor>& BxColorTable()
{
    static const QList<TColor> table = [] {
        QList<TColor> t = BxPaletteColors();
        for (int i = 0; i < 25; ++i) {
            // A system colour is the clSystemColor flag combined with its index, here 0 to 24.
            t.append(clSystemColor | i);
        }
        return t;
    }();
    return table;
}

// ---- TBxColorsCombo -----------------------------------------------------------------------------

TBxColorsCombo::TBxColorsCombo(QWidget* parent) : QComboBox(parent)
{
    BuildList();
    // activated fires for a choice by the user and not for setCurrentIndex, so SetColorValue has
    // to notify on its own.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (OnChange) {
            OnChange();
        }
        emit changed();
    });
}

void TBxColorsCombo::SetColorMode(TBxColorMode v)
{
    if (SetIfChanged(m_mode, v)) BuildList();
}
void TBxColorsCombo::SetColorNames(const QStringList& v)
{
    if (SetIfChanged(m_names, v)) BuildList();
}

void TBxColorsCombo::BuildList()
{
    // The selection must be read before clear drops it. ColorValue reports black when nothing is
    // selected, so hadItem is what tells a chosen black from no choice at all.
    const TColor keep = ColorValue();
    const bool hadItem = currentIndex() >= 0;
    clear();
    const QList<TColor>& table = BxColorTable();
    const bool swatch = m_mode.testFlag(cmColor);
    const bool names = m_mode.testFlag(cmName);
    // Without names beside it, the swatch widens to take up the room.
    setIconSize(names ? QSize(22, 12) : QSize(60, 12));
    const QColor outline = ColorToQColor(clWindowText);
    for (int i = 0; i < table.size(); ++i) {
        const bool standard = i < 16;
        if ((standard && !m_mode.testFlag(cmStandardColors)) || (!standard && !m_mode.testFlag(cmSystemColors))) {
            continue;
        }
        // Names are indexed by table position and not by item position, so filtering does not
        // shift them: with system colours alone, the first item takes m_names[16]. A missing or
        // empty entry falls back to the built-in name.
        const QString text = i < m_names.size() && !m_names[i].isEmpty() ? m_names[i] : BxColorName(table[i]);
        if (swatch) {
            addItem(swatchIcon(table[i], iconSize(), outline), names ? text : QString(), table[i]);
        } else {
            addItem(text, table[i]);
            // With no swatch, the text itself is drawn in the colour it names.
            setItemData(count() - 1, ColorToQColor(table[i]), Qt::ForegroundRole);
        }
        // The tooltip carries the name even when the item shows a swatch alone.
        setItemData(count() - 1, text, Qt::ToolTipRole);
    }
    if (hadItem) {
        // A colour that the new mode filters out is not found, and the resulting -1 leaves nothing
        // selected.
        const int i = findData(keep);
        setCurrentIndex(i);
    }
}

TColor TBxColorsCombo::ColorValue() const
{
    return currentIndex() >= 0 ? currentData().toInt() : clBlack;
}

void TBxColorsCombo::SetColorValue(TColor v)
{
    // The index test lets black be set while nothing is selected, since ColorValue already returns
    // black then.
    if (currentIndex() >= 0 && v == ColorValue()) {
        return;
    }
    const int i = findData(v);
    // A colour missing from the list is ignored: the selection stays and no change is reported.
    if (i < 0) {
        return;
    }
    setCurrentIndex(i);
    if (OnChange) {
        OnChange();
    }
    emit changed();
}

// ---- TBxFontSizesCombo --------------------------------------------------------------------------

TBxFontSizesCombo::TBxFontSizesCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // A typed size is accepted as text but is not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    BuildList();
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (OnChange) {
            OnChange();
        }
        emit changed();
    });
}

// Scalable families, and an empty name, get the standard sizes. Other families get the sizes the
// font database reports, without duplicates, or the standard ones if it reports none.
QList<int> TBxFontSizesCombo::SizesOf(const QString& family)
{
    static const QList<int> standard = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    if (family.isEmpty() || QFontDatabase::isScalable(family)) {
        return standard;
    }
    QList<int> sizes;
    for (int s : QFontDatabase::pointSizes(family)) {
        if (!sizes.contains(s)) {
            sizes.append(s);
        }
    }
    return sizes.isEmpty() ? standard : sizes;
}

void TBxFontSizesCombo::SetFontName(const QString& v)
{
    if (SetIfChanged(m_fontName, v)) BuildList();
}

void TBxFontSizesCombo::BuildList()
{
    // Refilling overwrites the edit text, so it is saved and put back. A typed 13 therefore
    // survives a change of font even if the new list lacks it.
    const QString text = currentText();
    clear();
    for (int s : SizesOf(m_fontName)) {
        addItem(QString::number(s));
    }
    setEditText(text);
}

// Returns the fallback for text that is not a positive whole number, such as an empty text, "0" or
// "10.5". Surrounding spaces are accepted.
int TBxFontSizesCombo::FontSize(int fallback) const
{
    bool ok = false;
    const int v = currentText().trimmed().toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

void TBxFontSizesCombo::SetFontSize(int v)
{
    const int i = findText(QString::number(v));
    if (i >= 0) {
        setCurrentIndex(i);
    }
    // The text is set even without a matching item, so an unlisted size such as 13 is shown while
    // the current index stays where it was.
    setEditText(QString::number(v));
}

// ---- TBxFontNamesCombo --------------------------------------------------------------------------

TBxFontNamesCombo::TBxFontNamesCombo(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(14, 12));
    BuildList();
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { NameChosen(); });
}

void TBxFontNamesCombo::SetDevice(TBxFontDevice v)
{
    if (SetIfChanged(m_device, v)) BuildList();
}
void TBxFontNamesCombo::SetOptions(TBxFontOptions v)
{
    if (SetIfChanged(m_options, v)) BuildList();
}

// The linked combo receives the current font name at once, so its sizes match before the next
// choice. Passing null ends the link.
void TBxFontNamesCombo::SetFontSizesCombo(TBxFontSizesCombo* v)
{
    m_sizes = v;
    if (m_sizes) {
        m_sizes->SetFontName(FontName());
    }
}

namespace {

// "TT" for outline fonts, a small printer-like block for the others.
QIcon fontKindIcon(bool scalable)
{
    QPixmap pm = newPicture(QSize(14, 12));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    if (scalable) {
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRectF(0, 0, 10, 12), Qt::AlignCenter, QStringLiteral("T"));
        p.setPen(QColor(0, 96, 160));
        // The second letter is shifted 4 units right and 1 down, so that the two overlap within
        // the 14-unit width.
        p.drawText(QRectF(4, 1, 10, 12), Qt::AlignCenter, QStringLiteral("T"));
    } else {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(1.5, 3.5, 11, 6));
    }
    return QIcon(pm);
}

}   // namespace

void TBxFontNamesCombo::BuildList()
{
    const QString keep = currentText();
    // Both icons are drawn once and shared by every later rebuild.
    static const QIcon outline = fontKindIcon(true);
    static const QIcon raster = fontKindIcon(false);
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        // Private families are meant for the system's own use and are not offered.
        if (QFontDatabase::isPrivateFamily(family)) {
            continue;
        }
        const bool scalable = QFontDatabase::isScalable(family);
        const bool fixed = QFontDatabase::isFixedPitch(family);
        const bool latin = QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin);
        // OEM character sets do not exist here: no font is one.
        if ((m_options.testFlag(foAnsiOnly) && !latin) || (m_options.testFlag(foTrueTypeOnly) && !scalable) ||
            (m_options.testFlag(foFixedPitchOnly) && !fixed) || m_options.testFlag(foOEMFontsOnly) ||
            (m_options.testFlag(foScalableOnly) && !scalable)) {
            continue;
        }
        if (!names.contains(family)) {
            names.append(family);
        }
    }
    names.sort(Qt::CaseInsensitive);
    // Clearing and refilling would emit index changes for items nobody chose. Signals are back on
    // before the final selection, so that step can still emit currentIndexChanged.
    blockSignals(true);
    clear();
    for (const QString& n : names) {
        addItem(QFontDatabase::isScalable(n) ? outline : raster, n);
    }
    blockSignals(false);
    // The match ignores case. A previous name that is no longer listed, including one added by
    // SetFontName, gives -1 and so no selection.
    setCurrentIndex(findText(keep, Qt::MatchFixedString));
}

// Selects the name without calling OnChange or emitting changed. An added name goes to the end,
// outside the sorted order and without an icon; an empty name that matches no item clears the
// selection.
void TBxFontNamesCombo::SetFontName(const QString& v)
{
    int i = findText(v, Qt::MatchFixedString);
    if (i < 0 && !v.isEmpty()) {
        // A name the system lacks (a report from elsewhere) is still shown as it is.
        addItem(v);
        i = count() - 1;
    }
    setCurrentIndex(i);
    if (m_sizes) {
        m_sizes->SetFontName(v);
    }
}

void TBxFontNamesCombo::NameChosen()
{
    if (m_sizes) {
        // The sizes are refreshed before anyone is notified, so a handler that reads the size
        // combo sees the list for the new font.
        m_sizes->SetFontName(FontName());
    }
    if (OnChange) {
        OnChange();
    }
    emit changed();
}

// ---- TBxBrushPenStyleCombo ----------------------------------------------------------------------

TBxBrushPenStyleCombo::TBxBrushPenStyleCombo(QWidget* parent) : QComboBox(parent)
{
    BuildList();
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &TBxBrushPenStyleCombo::Picked);
}

void TBxBrushPenStyleCombo::SetBrushPenMode(TBxBrushPenMode v)
{
    if (SetIfChanged(m_mode, v)) BuildList();
}
void TBxBrushPenStyleCombo::SetBrushNames(const QStringList& v)
{
    m_brushNames = v;
    BuildList();
}
void TBxBrushPenStyleCombo::SetPenNames(const QStringList& v)
{
    m_penNames = v;
    BuildList();
}
void TBxBrushPenStyleCombo::SetShowNames(bool v)
{
    if (SetIfChanged(m_showNames, v)) BuildList();
}

// The style is stored in either mode, but the selection moves only while brushes are listed. In
// pen mode it waits until BuildList selects it on the switch back. SetPenStyle mirrors this.
void TBxBrushPenStyleCombo::SetBrushStyle(TBrushStyle v)
{
    m_brushStyle = v;
    if (m_mode == bpmBrush) {
        setCurrentIndex(findData(int(v)));
    }
}

void TBxBrushPenStyleCombo::SetPenStyle(TPenStyle v)
{
    m_penStyle = v;
    if (m_mode == bpmPen) {
        setCurrentIndex(findData(int(v)));
    }
}

namespace {

Qt::BrushStyle qtBrush(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

Qt::PenStyle qtPen(TPenStyle s)
{
    switch (s) {
    case psSolid: return Qt::SolidLine;
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    // Qt has no inside-frame pen style, so this one is drawn as a solid line.
    case psInsideFrame: return Qt::SolidLine;
    }
    return Qt::SolidLine;
}

}   // namespace

void TBxBrushPenStyleCombo::BuildList()
{
    // Signals stay blocked through the final selection as well, so a rebuild is silent from start
    // to end.
    blockSignals(true);
    clear();
    const QSize sample(m_showNames ? 60 : 22, 12);
    setIconSize(sample);
    const QColor ink = ColorToQColor(clWindowText);
    if (m_mode == bpmPen) {
        const QMetaEnum e = QMetaEnum::fromType<TPenStyle>();
        for (int s = psSolid; s <= psClear; ++s) {
            QPixmap pm = newPicture(sample);
            QPainter p(&pm);
            p.setPen(QPen(ink, 1, qtPen(TPenStyle(s))));
            p.drawLine(QPointF(0, sample.height() / 2.0), QPointF(sample.width(), sample.height() / 2.0));
            p.end();
            // Custom names are indexed by the enum value. Without one, the enum key is used minus
            // its two-letter prefix, so psDashDot reads "DashDot".
            const QString name = s < m_penNames.size() && !m_penNames[s].isEmpty()
                ? m_penNames[s]
                : QString::fromLatin1(e.valueToKey(s)).mid(2);
            // The item data holds the enum value, which is what Picked and the findData calls rely
            // on.
            addItem(QIcon(pm), m_showNames ? name : QString(), s);
            setItemData(count() - 1, name, Qt::ToolTipRole);
        }
        setCurrentIndex(findData(int(m_penStyle)));
    } else {
        const QMetaEnum e = QMetaEnum::fromType<TBrushStyle>();
        for (int s = bsSolid; s <= bsDiagCross; ++s) {
            QPixmap pm = newPicture(sample);
            QPainter p(&pm);
            const QRectF r(0.5, 0.5, sample.width() - 1, sample.height() - 1);
            // The tinted background lies under the pattern, so it shows through the gaps and fills
            // the bsClear sample.
            p.fillRect(r, ColorToQColor(clInfoBk));
            p.setPen(ink);
            p.setBrush(QBrush(ink, qtBrush(TBrushStyle(s))));
            p.drawRect(r);
            p.end();
            const QString name = s < m_brushNames.size() && !m_brushNames[s].isEmpty()
                ? m_brushNames[s]
                : QString::fromLatin1(e.valueToKey(s)).mid(2);
            addItem(QIcon(pm), m_showNames ? name : QString(), s);
            setItemData(count() - 1, name, Qt::ToolTipRole);
        }
        // The style is kept separately from the items, so it survives both the refill and a switch
        // between modes.
        setCurrentIndex(findData(int(m_brushStyle)));
    }
    blockSignals(false);
}

// Stores the choice in the field for the current mode before notifying, so handlers read the new
// style. The style comes from the item's data, not from its position in the list.
void TBxBrushPenStyleCombo::Picked(int index)
{
    if (index < 0) {
        return;
    }
    if (m_mode == bpmPen) {
        m_penStyle = TPenStyle(itemData(index).toInt());
    } else {
        m_brushStyle = TBrushStyle(itemData(index).toInt());
    }
    if (OnChange) {
        OnChange();
    }
    emit changed();
}

}   // namespace Bxr

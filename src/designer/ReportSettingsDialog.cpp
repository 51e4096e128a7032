/*
 * Edits a report's settings in a modal tabbed dialog with a small painted page preview. The
 * constructor creates the controls, gives them their captions and then loads the report's values,
 * in that order, because loading selects rows in lists that the earlier steps have set up. Signals
 * keep dependent controls and the preview in step while the user works, and the preview reads the
 * dialog's editors directly whenever it paints. OK validates the watermark page list and closes
 * the dialog; the report itself changes when Apply is called, which also tells its caller whether
 * bars or bands changed.
 */
#include "designer/ReportSettingsDialog.h"

#include "controls/StyleCombos.h"
#include "controls/NumberEdit.h"
#include "controls/ColorPickers.h"
#include "designer/DesignerTexts.h"
#include "designer/FormParts.h"
#include "designer/Glyphs.h"
#include "print/PrinterSettings.h"
#include "report/Report.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// Takes the limits as doubles because the editor works on general numbers; SetIntegerOnly narrows
// it to whole ones. The parent owns the editor, so callers never delete it.
TBxNumberEdit* intEdit(const char* name, double min, double max, QWidget* parent)
{
    auto* e = named(new TBxNumberEdit(parent), name);
    e->SetIntegerOnly(true);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->setMaximumWidth(90);
    return e;
}

// Parses the text itself so that unreadable input can be told from a real zero. "0" gives 0, while
// an empty field, a lone "-" or a number beyond int, such as 3000000000, gives the fallback.
int intOf(const TBxNumberEdit* e, int fallback)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Shows a colour in a colour combo, adding an entry for a colour the list lacks, so that OK
// writes back the colour the report had.
void showColor(TBxColorsCombo* combo, TColor color)
{
    // findData gives -1 for a colour the list lacks. The entry has to exist before SetColorValue
    // runs, so it is added first, with the colour as its item data.
    if (combo->findData(color) < 0) {
        combo->addItem(BxColorName(color), color);
    }
    combo->SetColorValue(color);
}

}   // namespace

// ---- page preview -----------------------------------------------------------------------------

TBxPagePreview::TBxPagePreview(TfrmReportSet* dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("pbPreview"));
    setFixedSize(162, 130);
}

// Stores the layout and schedules a repaint; the box itself is worked out from m_layout in PageBox
// while painting.
void TBxPagePreview::SetLayout(TOrientationLayout v)
{
    m_layout = v;
    update();
}

// The page box depends on the layout alone, never on the typed paper size. All three boxes are 107
// high and end at y 122, which leaves room for the 3 pixel shadow inside the fixed 162 by 130
// widget.
QRect TBxPagePreview::PageBox() const
{
    switch (m_layout) {
    case olPortrait: return QRect(40, 16, 90, 107);
    case olLandscape: return QRect(10, 16, 142, 107);
    case olDefault: break;
    }
    return QRect(25, 16, 117, 107);
}

// Draws the shadow first, then the page, the margin lines and the frame, so later parts lie on
// top. Values come straight from the dialog's editors, so a change shows as soon as update is
// called, even before it reaches the report.
void TBxPagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect box = PageBox();
    p.fillRect(box.translated(3, 3), palette().color(QPalette::Mid));
    p.fillRect(box, Qt::white);
    p.setPen(palette().color(QPalette::Dark));
    // A one pixel pen makes drawRect cover one pixel more than the rectangle's width and height;
    // shrinking by one keeps the outline within the filled box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const TfrmReportSet* d = m_dialog;
    const int pw = d->edPaperWidth->GetIntValue();
    const int ph = d->edPaperHeight->GetIntValue();
    // Maps a length on the paper to pixels in the box with integer division. With a box 90 wide, a
    // paper width of 2100 and a left margin of 100, it gives 100 * 90 / 2100 = 4 pixels. A paper
    // size of 0, as while the field is being retyped, gives 0 instead of dividing by zero. The
    // largest product, 100000 * 142, still fits an int.
    auto scaleX = [&](int v) { return pw ? v * box.width() / pw : 0; };
    auto scaleY = [&](int v) { return ph ? v * box.height() / ph : 0; };
    const int l = box.left() + scaleX(d->edMarginLeft->GetIntValue());
    // QRect::right is left + width - 1, the last pixel inside the box. In the portrait box that is
    // 129, so a margin of 4 pixels puts the line at 125.
    const int r = box.right() - scaleX(d->edMarginRight->GetIntValue());
    const int t = box.top() + scaleY(d->edMarginTop->GetIntValue());
    const int b = box.bottom() - scaleY(d->edMarginBottom->GetIntValue());
    // Default margins hide the dotted guides, but the frame sides below are still placed by the
    // margin editors' numbers.
    if (!d->cbDefaultMargins->isChecked()) {
        p.setPen(QPen(QColor(0, 128, 0), 1, Qt::DotLine));
        p.drawLine(l, box.top(), l, box.bottom());
        p.drawLine(r, box.top(), r, box.bottom());
        p.drawLine(box.left(), t, box.right(), t);
        p.drawLine(box.left(), b, box.right(), b);
    }
    p.setPen(QPen(ColorToQColor(d->cbFrameColor->ColorValue()), 1));
    if (d->cbFrameTop->isChecked()) p.drawLine(l, t, r, t);
    if (d->cbFrameBottom->isChecked()) p.drawLine(l, b, r, b);
    if (d->cbFrameLeft->isChecked()) p.drawLine(l, t, l, b);
    if (d->cbFrameRight->isChecked()) p.drawLine(r, t, r, b);
}

// ---- the dialog -------------------------------------------------------------------------------

void TfrmReportSet::ShowOrientationPicture()
{
    // The picture follows the chosen button, also while the preview box keeps the default
    // layout on opening.
    const QString glyph = rbPortrait->isChecked() ? QStringLiteral("portrait")
        : rbLandscape->isChecked()                ? QStringLiteral("landscape")
                                                  : QStringLiteral("orientDefault");
    // The pixmap does not carry its glyph's name, so the name is kept on the label as a dynamic
    // property.
    imgOrientation->setProperty("glyph", glyph);
    imgOrientation->setPixmap(BxGlyph(glyph).pixmap(QSize(48, 48), devicePixelRatio()));
}

// A null report is accepted: the language shift is then 0 and Fill returns at once, leaving the
// controls as Build made them. FillStringsFromRes has to precede Fill because it creates the bin
// rows that Fill selects from and hands the colour combos their names.
TfrmReportSet::TfrmReportSet(TBxReport* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(report ? report->GetLanguageShift() : 0)
{
    setObjectName(QStringLiteral("frmReportSet"));
    setModal(true);
    Build();
    FillStringsFromRes();
    Fill();
}

// The custom size is the last row, below the listed papers. With the 30 papers Fill adds, this is
// 30; with an empty list it is -1.
int TfrmReportSet::CustomSizeIndex() const
{
    return lbPaperSize->topLevelItemCount() - 1;
}

// Creates the controls, lays them out and connects them, without reading the report. Captions and
// tab titles stay empty here and are set later from the ids recorded on the way.
void TfrmReportSet::Build()
{
    auto* top = new QVBoxLayout(this);
    pcReportSet = named(new QTabWidget(this), "pcReportSet");
    top->addWidget(pcReportSet);
    // w takes its caption from text id when FillStringsFromRes runs
    auto texted = [this](auto* w, int id) {
        // The id travels with the widget as a property and m_texts remembers the widget, so a new
        // caption needs no further code as long as it is a label, group box or button. Several
        // widgets may share an id, as the two new page boxes do with 14441.
        w->setProperty("textId", id);
        m_texts.append(w);
        return w;
    };
    auto label = [texted](int id, QWidget* parent) { return texted(new QLabel(parent), id); };
    auto group = [texted](int id, const char* name, QWidget* parent) {
        return texted(named(new QGroupBox(parent), name), id);
    };
    auto check = [texted](int id, const char* name, QWidget* parent) {
        return texted(named(new QCheckBox(parent), name), id);
    };
    // The group box is the parent as well as the visual frame: Qt makes radio buttons with the
    // same parent exclusive, so each group keeps its own single choice.
    auto radio = [texted](int id, const char* name, QGroupBox* parent, QBoxLayout* into) {
        auto* rb = texted(named(new QRadioButton(parent), name), id);
        into->addWidget(rb);
        return rb;
    };

    // Common
    auto* tsCommon = named(new QWidget, "tsCommon");
    auto* common = new QGridLayout(tsCommon);
    edTitle = named(new QLineEdit(tsCommon), "edTitle");
    edAuthor = named(new QLineEdit(tsCommon), "edAuthor");
    edSubject = named(new QLineEdit(tsCommon), "edSubject");
    edKeywords = named(new QLineEdit(tsCommon), "edKeywords");
    mmComments = named(new QPlainTextEdit(tsCommon), "mmComments");
    int row = 0;
    for (auto [id, w] :
         {std::pair<int, QWidget*>{14435, edTitle}, {14436, edAuthor}, {14437, edSubject}, {14438, edKeywords}}) {
        common->addWidget(label(id, tsCommon), row, 0);
        common->addWidget(w, row++, 1);
    }
    common->addWidget(label(14439, tsCommon), row, 0, Qt::AlignTop);
    common->addWidget(mmComments, row, 1);
    // The page was created without a parent; addTab gives it to the tab widget, which then owns
    // it. Titles are assigned by position, so the order of the addTab calls must match the run of
    // text ids starting at 14431.
    pcReportSet->addTab(tsCommon, QString());

    // Bands
    auto* tsBands = named(new QWidget, "tsBands");
    auto* bands = new QGridLayout(tsBands);
    cbReportTitle = check(14440, "cbReportTitle", tsBands);
    cbTitleNewPage = check(14441, "cbTitleNewPage", tsBands);
    cbPageHeader = check(14442, "cbPageHeader", tsBands);
    cbHeaderFirstPage = check(14443, "cbHeaderFirstPage", tsBands);
    cbPageFooter = check(14444, "cbPageFooter", tsBands);
    cbFooterLastPage = check(14445, "cbFooterLastPage", tsBands);
    cbReportSummary = check(14446, "cbReportSummary", tsBands);
    cbSummaryNewPage = check(14441, "cbSummaryNewPage", tsBands);
    // Pairs each band's switch with the option that depends on it. Fill and Apply hold the same
    // pairs together with the band types, so a new band has to be added in all three places and in
    // UpdateBandSwitches.
    const QList<QPair<QCheckBox*, QCheckBox*>> switches = {{cbReportTitle, cbTitleNewPage},
                                                           {cbPageHeader, cbHeaderFirstPage},
                                                           {cbPageFooter, cbFooterLastPage},
                                                           {cbReportSummary, cbSummaryNewPage}};
    row = 0;
    for (const auto& s : switches) {
        bands->addWidget(s.first, row, 0);
        bands->addWidget(s.second, row++, 1);
        connect(s.first, &QCheckBox::toggled, this, &TfrmReportSet::UpdateBandSwitches);
    }
    bands->setRowStretch(row, 1);
    bands->setColumnStretch(2, 1);
    pcReportSet->addTab(tsBands, QString());

    // Page setup
    auto* tsPageSetup = named(new QWidget, "tsPageSetup");
    auto* page = new QGridLayout(tsPageSetup);
    auto* gbPreview = group(14447, "gbPreview", tsPageSetup);
    auto* prevLayout = new QVBoxLayout(gbPreview);
    // Gets the dialog as its data source and the group box as its parent. It reads editors created
    // further down, which works because painting starts only after the dialog is built.
    pbPreview = new TBxPagePreview(this, gbPreview);
    prevLayout->addWidget(pbPreview, 0, Qt::AlignCenter);
    page->addWidget(gbPreview, 0, 0);
    auto* gbMargins = group(14489, "gbMargins", tsPageSetup);
    auto* margins = new QGridLayout(gbMargins);
    cbDefaultMargins = check(14448, "cbDefaultMargins", gbMargins);
    margins->addWidget(cbDefaultMargins, 0, 0, 1, 2);
    edMarginLeft = intEdit("edMarginLeft", 0, 100000, gbMargins);
    edMarginTop = intEdit("edMarginTop", 0, 100000, gbMargins);
    edMarginRight = intEdit("edMarginRight", 0, 100000, gbMargins);
    edMarginBottom = intEdit("edMarginBottom", 0, 100000, gbMargins);
    row = 1;
    for (auto [id, w] : {std::pair<int, QWidget*>{14449, edMarginLeft},
                         {14450, edMarginTop},
                         {14451, edMarginRight},
                         {14452, edMarginBottom}}) {
        margins->addWidget(label(id, gbMargins), row, 0);
        margins->addWidget(w, row++, 1);
    }
    // row is 5 here, just below the four margin editors the loop has placed.
    margins->addWidget(label(14453, gbMargins), row, 0, 1, 2);
    page->addWidget(gbMargins, 0, 1);
    pcPageSetup = named(new QTabWidget(tsPageSetup), "pcPageSetup");
    page->addWidget(pcPageSetup, 1, 0, 1, 2);

    auto* tsPaperSize = named(new QWidget, "tsPaperSize");
    auto* paper = new QGridLayout(tsPaperSize);
    paper->addWidget(label(14458, tsPaperSize), 0, 0, 1, 2);
    lbPaperSize = named(new QTreeWidget(tsPaperSize), "lbPaperSize");
    lbPaperSize->setRootIsDecorated(false);
    lbPaperSize->setColumnCount(3);
    lbPaperSize->setHeaderHidden(true);
    lbPaperSize->setMinimumHeight(120);
    paper->addWidget(lbPaperSize, 1, 0, 1, 2);
    edPaperWidth = intEdit("edPaperWidth", 0, 100000, tsPaperSize);
    edPaperHeight = intEdit("edPaperHeight", 0, 100000, tsPaperSize);
    auto* wh = new QHBoxLayout;
    wh->addWidget(label(14459, tsPaperSize));
    wh->addWidget(edPaperWidth);
    wh->addWidget(label(14460, tsPaperSize));
    wh->addWidget(edPaperHeight);
    wh->addWidget(label(14453, tsPaperSize));
    wh->addStretch();
    paper->addLayout(wh, 2, 0);
    auto* gbOrientation = group(14461, "rgOrientation", tsPaperSize);
    auto* orient = new QVBoxLayout(gbOrientation);
    rbOrientDefault = radio(14462, "rbOrientDefault", gbOrientation, orient);
    rbPortrait = radio(14463, "rbPortrait", gbOrientation, orient);
    rbLandscape = radio(14464, "rbLandscape", gbOrientation, orient);
    // Switching emits toggled from the button going off as well as from the one coming on. The
    // handler therefore reads the buttons themselves rather than the signal's argument, and the
    // last call leaves the settled choice on show.
    for (QRadioButton* rb : {rbOrientDefault, rbPortrait, rbLandscape}) {
        connect(rb, &QRadioButton::toggled, this, [this] {
            pbPreview->SetLayout(rbPortrait->isChecked()        ? TBxPagePreview::olPortrait
                                     : rbLandscape->isChecked() ? TBxPagePreview::olLandscape
                                                                : TBxPagePreview::olDefault);
            ShowOrientationPicture();
        });
    }
    imgOrientation = named(new QLabel(gbOrientation), "imgOrientation");
    imgOrientation->setAlignment(Qt::AlignCenter);
    orient->addWidget(imgOrientation);
    paper->addWidget(gbOrientation, 0, 2, 3, 1);
    // The inner tabs are titled by position too, from ids 14454 to 14457, so their order is fixed
    // in the same way as that of the outer tabs.
    pcPageSetup->addTab(tsPaperSize, QString());

    auto* tsPaperSource = named(new QWidget, "tsPaperSource");
    auto* source = new QGridLayout(tsPaperSource);
    source->addWidget(label(14490, tsPaperSource), 0, 0);
    lbBins = named(new QListWidget(tsPaperSource), "lbBins");
    source->addWidget(lbBins, 1, 0);
    auto* gbDuplex = group(14465, "rgDuplex", tsPaperSource);
    auto* duplex = new QVBoxLayout(gbDuplex);
    rbDuplexDefault = radio(14462, "rbDuplexDefault", gbDuplex, duplex);
    rbDuplexNone = radio(14466, "rbDuplexNone", gbDuplex, duplex);
    rbDuplexHorizontal = radio(14467, "rbDuplexHorizontal", gbDuplex, duplex);
    rbDuplexVertical = radio(14468, "rbDuplexVertical", gbDuplex, duplex);
    duplex->addStretch();
    source->addWidget(gbDuplex, 0, 1, 2, 1);
    pcPageSetup->addTab(tsPaperSource, QString());

    auto* tsPageFrame = named(new QWidget, "tsPageFrame");
    auto* frame = new QGridLayout(tsPageFrame);
    cbFrameTop = check(14469, "cbFrameTop", tsPageFrame);
    cbFrameBottom = check(14470, "cbFrameBottom", tsPageFrame);
    cbFrameLeft = check(14471, "cbFrameLeft", tsPageFrame);
    cbFrameRight = check(14472, "cbFrameRight", tsPageFrame);
    frame->addWidget(cbFrameTop, 0, 0);
    frame->addWidget(cbFrameBottom, 1, 0);
    frame->addWidget(cbFrameLeft, 0, 1);
    frame->addWidget(cbFrameRight, 1, 1);
    frame->addWidget(label(14473, tsPageFrame), 2, 0);
    cbFrameColor = named(new TBxColorsCombo(tsPageFrame), "cbFrameColor");
    frame->addWidget(cbFrameColor, 2, 1);
    frame->setRowStretch(3, 1);
    frame->setColumnStretch(2, 1);
    pcPageSetup->addTab(tsPageFrame, QString());

    auto* tsBackground = named(new QWidget, "tsBackground");
    auto* back = new QGridLayout(tsBackground);
    back->addWidget(label(14473, tsBackground), 0, 0);
    cbBackColor = named(new TBxColorsCombo(tsBackground), "cbBackColor");
    back->addWidget(cbBackColor, 0, 1, 1, 3);
    back->addWidget(label(14474, tsBackground), 1, 0);
    edImage = named(new QLineEdit(tsBackground), "edImage");
    back->addWidget(edImage, 1, 1);
    btnImage = texted(named(new QPushButton(tsBackground), "btnImage"), 14491);
    back->addWidget(btnImage, 1, 2);
    btnImageRemove = texted(named(new QPushButton(tsBackground), "btnImageRemove"), 14492);
    back->addWidget(btnImageRemove, 1, 3);
    auto* gbImageType = group(14475, "rgImageType", tsBackground);
    auto* imageType = new QHBoxLayout(gbImageType);
    rbImageNone = radio(14466, "rbImageNone", gbImageType, imageType);
    rbImageCenter = radio(14477, "rbImageCenter", gbImageType, imageType);
    rbImageStretch = radio(14478, "rbImageStretch", gbImageType, imageType);
    rbImageTile = radio(14479, "rbImageTile", gbImageType, imageType);
    back->addWidget(gbImageType, 2, 0, 1, 4);
    back->setRowStretch(3, 1);
    pcPageSetup->addTab(tsBackground, QString());
    connect(btnImage, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), edImage->text());
        // A cancelled file dialog returns an empty string; ignoring it leaves the name already in
        // the field.
        if (!f.isEmpty()) {
            edImage->setText(f);
        }
    });
    connect(btnImageRemove, &QPushButton::clicked, this, [this] {
        // An empty field alone means "keep the picture", so the flag is what tells Apply that the
        // user asked for removal. The report's picture stays in place until then.
        m_removeImage = true;
        edImage->clear();
    });
    pcReportSet->addTab(tsPageSetup, QString());

    // Other
    auto* tsOther = named(new QWidget, "tsOther");
    auto* other = new QGridLayout(tsOther);
    auto* gbNumbering = group(14480, "gbNumbering", tsOther);
    auto* numbering = new QGridLayout(gbNumbering);
    // Numbering may start at or count by a negative number. Nine digits either way stay within
    // int, which intOf needs when Apply reads the text.
    edStartAt = intEdit("edStartAt", -999999999, 999999999, gbNumbering);
    edCountBy = intEdit("edCountBy", -999999999, 999999999, gbNumbering);
    numbering->addWidget(label(14481, gbNumbering), 0, 0);
    numbering->addWidget(edStartAt, 0, 1);
    numbering->addWidget(label(14482, gbNumbering), 1, 0);
    numbering->addWidget(edCountBy, 1, 1);
    other->addWidget(gbNumbering, 0, 0);
    auto* gbFont = group(14483, "gbDefaultFont", tsOther);
    auto* font = new QHBoxLayout(gbFont);
    cbFont = named(new TBxFontNamesCombo(gbFont), "cbFont");
    cbFont->SetDevice(fdBoth);
    cbFont->setMinimumWidth(160);
    cbFontSize = named(new TBxFontSizesCombo(gbFont), "cbFontSize");
    cbFontSize->setMaximumWidth(60);
    cbFont->SetFontSizesCombo(cbFontSize);
    font->addWidget(cbFont);
    font->addWidget(cbFontSize);
    // Builds a checkable button whose letter shows its own style. font() returns a copy, so the
    // changed font has to be set back on the button.
    auto styleButton = [gbFont, font](const char* name, const QString& letter, auto setup) {
        auto* b = named(new QToolButton(gbFont), name);
        b->setCheckable(true);
        b->setText(letter);
        QFont f = b->font();
        setup(f);
        b->setFont(f);
        b->setFixedSize(26, 26);
        font->addWidget(b);
        return b;
    };
    btnBold = styleButton("btnBold", QStringLiteral("B"), [](QFont& f) { f.setBold(true); });
    btnItalic = styleButton("btnItalic", QStringLiteral("I"), [](QFont& f) { f.setItalic(true); });
    btnUnderline = styleButton("btnUnderline", QStringLiteral("U"), [](QFont& f) { f.setUnderline(true); });
    btnFontColor = named(new TColorButton(gbFont), "btnFontColor");
    btnFontColor->setFixedSize(33, 26);
    btnFontColor->SetColorType(ctcText);
    btnFontColor->SetFlat(false);
    font->addWidget(btnFontColor);
    other->addWidget(gbFont, 0, 1);
    auto* gbBars = group(14484, "gbBars", tsOther);
    auto* barsLayout = new QGridLayout(gbBars);
    // The limits for bars, columns, spacing, watermark angle and opacity are repeated as qBound
    // ranges in Apply; change both together.
    edBarNumber = intEdit("edBarNumber", 1, 255, gbBars);
    edColumnNumber = intEdit("edColumnNumber", 1, 255, gbBars);
    edColumnSpace = intEdit("edColumnSpace", 0, 1000000, gbBars);
    row = 0;
    for (auto [id, w] :
         {std::pair<int, QWidget*>{14485, edBarNumber}, {14486, edColumnNumber}, {14487, edColumnSpace}}) {
        barsLayout->addWidget(label(id, gbBars), row, 0);
        barsLayout->addWidget(w, row++, 1);
    }
    other->addWidget(gbBars, 1, 0);
    cbTwoPass = check(14488, "cbTwoPass", tsOther);
    other->addWidget(cbTwoPass, 1, 1, Qt::AlignTop);
    auto* gbWatermark = group(16500, "gbWatermark", tsOther);
    auto* watermark = new QGridLayout(gbWatermark);
    edWatermarkText = named(new QLineEdit(gbWatermark), "edWatermarkText");
    edWatermarkAngle = intEdit("edWatermarkAngle", -360, 360, gbWatermark);
    edWatermarkOpacity = intEdit("edWatermarkOpacity", 0, 100, gbWatermark);
    edWatermarkPages = named(new QLineEdit(gbWatermark), "edWatermarkPages");
    cbWatermarkOver = check(16505, "cbWatermarkOver", gbWatermark);
    watermark->addWidget(label(16501, gbWatermark), 0, 0);
    watermark->addWidget(edWatermarkText, 0, 1, 1, 3);
    watermark->addWidget(label(16502, gbWatermark), 1, 0);
    watermark->addWidget(edWatermarkAngle, 1, 1);
    watermark->addWidget(label(16503, gbWatermark), 1, 2);
    watermark->addWidget(edWatermarkOpacity, 1, 3);
    watermark->addWidget(label(16504, gbWatermark), 2, 0);
    watermark->addWidget(edWatermarkPages, 2, 1);
    watermark->addWidget(cbWatermarkOver, 2, 2, 1, 2);
    edWatermarkImage = named(new QLineEdit(gbWatermark), "edWatermarkImage");
    btnWatermarkImage = texted(named(new QPushButton(gbWatermark), "btnWatermarkImage"), 14491);
    btnWatermarkImageRemove = texted(named(new QPushButton(gbWatermark), "btnWatermarkImageRemove"), 14492);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(edWatermarkImage, 1);
    pictureRow->addWidget(btnWatermarkImage);
    pictureRow->addWidget(btnWatermarkImageRemove);
    watermark->addWidget(label(16507, gbWatermark), 3, 0);
    watermark->addLayout(pictureRow, 3, 1, 1, 3);
    connect(btnWatermarkImage, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), edWatermarkImage->text());
        if (!f.isEmpty()) {
            edWatermarkImage->setText(f);
        }
    });
    connect(btnWatermarkImageRemove, &QPushButton::clicked, this, [this] {
        // Plays the same part as the flag for the page picture, kept separate so that removing one
        // picture leaves the other alone.
        m_removeWatermarkImage = true;
        edWatermarkImage->clear();
    });
    other->addWidget(gbWatermark, 2, 0, 1, 2);
    other->setRowStretch(3, 1);
    pcReportSet->addTab(tsOther, QString());

    // Passes btnOK and btnCancel on for the row of buttons; FillStringsFromRes later uses the same
    // two members to set their texts.
    top->addLayout(AddOkCancelRow(this, btnOK, btnCancel));

    connect(lbPaperSize, &QTreeWidget::currentItemChanged, this, [this] { PaperSelected(); });
    // textEdited reports typing but not setText, so sizes filled in by the program leave the
    // chosen paper as it is, while a typed size moves the selection to the custom row.
    connect(edPaperWidth, &QLineEdit::textEdited, this, [this] { PaperSizeTyped(); });
    connect(edPaperHeight, &QLineEdit::textEdited, this, [this] { PaperSizeTyped(); });
    // Default margins grey out the four editors but keep their numbers, which come back into use
    // when the box is cleared.
    connect(cbDefaultMargins, &QCheckBox::toggled, this, [this](bool on) {
        for (TBxNumberEdit* e : {edMarginLeft, edMarginTop, edMarginRight, edMarginBottom}) {
            e->setEnabled(!on);
        }
        pbPreview->update();
    });
    // textChanged is used here rather than textEdited, so the preview also follows margins set by
    // the program. qOverload picks the update without arguments among QWidget's overloads.
    for (TBxNumberEdit* e : {edMarginLeft, edMarginTop, edMarginRight, edMarginBottom}) {
        connect(e, &QLineEdit::textChanged, pbPreview, qOverload<>(&QWidget::update));
    }
    for (QCheckBox* c : {cbFrameTop, cbFrameBottom, cbFrameLeft, cbFrameRight}) {
        connect(c, &QCheckBox::toggled, pbPreview, qOverload<>(&QWidget::update));
    }
    // The colour combo reports changes through a callback member, not through a signal, so this is
    // an assignment and replaces any handler set before.
    cbFrameColor->OnChange = [this] { pbPreview->update(); };
}

// Sets the texts in the report's language, using m_shift. It also rebuilds the bin list, which
// drops the selected bin, so a call after Fill would need the bin selected again.
void TfrmReportSet::FillStringsFromRes()
{
    namespace T = BxDesignerText;
    const int s = m_shift;
    setWindowTitle(GetString(s, T::ReportSet));
    // Four tabs take the ids 14431 to 14434 by position.
    for (int i = 0; i < 4; ++i) {
        pcReportSet->setTabText(i, GetString(s, 14431 + i));
    }
    for (int i = 0; i < 4; ++i) {
        pcPageSetup->setTabText(i, GetString(s, 14454 + i));
    }
    // the colour lists name their colours in the dialog's language (an absent text falls back
    // on the colour's own name)
    QStringList colorNames;
    // A missing text adds an empty string rather than being skipped, so that entry i of the list
    // still belongs to colour i of the table.
    for (int i = 0; i < BxColorTable().size(); ++i)
        colorNames << (HasString(T::ColorNames + i) ? GetString(s, T::ColorNames + i) : QString());
    for (TBxColorsCombo* c : {cbFrameColor, cbBackColor}) c->SetColorNames(colorNames);
    for (QWidget* w : m_texts) {
        const int id = w->property("textId").toInt();
        // The three kinds have different setters: a group box has a title, and QAbstractButton
        // covers push buttons, check boxes and radio buttons alike. Group captions go through
        // GroupText instead of GetString.
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(GroupText(s, id));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(GetString(s, id));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(GetString(s, id));
        }
    }
    btnBold->setToolTip(GetString(s, T::Bold));
    btnItalic->setToolTip(GetString(s, T::Italic));
    btnUnderline->setToolTip(GetString(s, T::Underline));
    btnFontColor->setToolTip(GetString(s, T::FontColor));
    edWatermarkPages->setPlaceholderText(GetString(s, 16506));
    SetOkCancelTexts(s, btnOK, btnCancel);
    // Clearing first keeps a repeated call from doubling the rows. Row i stands for bin value i,
    // sbLast included, because Fill and Apply convert between row and bin by a plain cast.
    lbBins->clear();
    for (int i = 0; i <= TBxrPrinter::sbLast; ++i) {
        lbBins->addItem(GetString(s, 15400 + i));
    }
}

// Greys out the option of a band that is switched off. Its check mark stays, so switching the band
// off and on again brings the earlier choice back.
void TfrmReportSet::UpdateBandSwitches()
{
    cbTitleNewPage->setEnabled(cbReportTitle->isChecked());
    cbHeaderFirstPage->setEnabled(cbPageHeader->isChecked());
    cbFooterLastPage->setEnabled(cbPageFooter->isChecked());
    cbSummaryNewPage->setEnabled(cbReportSummary->isChecked());
}

// Loads the report's values into the controls. Setting them fires the same signals as user input,
// so the order matters and m_filling holds back the paper handler until the end.
void TfrmReportSet::Fill()
{
    if (!m_report) {
        return;
    }
    m_filling = true;
    TBxReport* r = m_report;
    TBxProperty* prop = r->BxProperty();
    edTitle->setText(prop->Title());
    edAuthor->setText(prop->Author());
    edSubject->setText(prop->Subject());
    edKeywords->setText(prop->Keywords());
    // Takes off a single trailing line break, which would show as an empty last line: "a\nb\n"
    // appears as two lines. Of two breaks at the end, one remains.
    mmComments->setPlainText(prop->Comments()->Text().chopped(prop->Comments()->Text().endsWith('\n') ? 1 : 0));

    TFont* f = r->Font();
    cbFont->SetFontName(f->Name());
    cbFontSize->SetFontSize(f->Size());
    btnBold->setChecked(f->Style().testFlag(TFont::fsBold));
    btnItalic->setChecked(f->Style().testFlag(TFont::fsItalic));
    btnUnderline->setChecked(f->Style().testFlag(TFont::fsUnderline));
    btnFontColor->SetColor(f->Color());

    TBxrPrinter* ps = r->PrinterSetting();
    TBxrPageMargins* m = ps->Margins();
    // setChecked emits toggled only on a change. Setting the opposite state first makes sure the
    // second call is a change, so the margin editors are enabled or greyed out even when the box
    // already had the right state.
    cbDefaultMargins->setChecked(!m->ByDefault());   // toggled once to run the handler
    cbDefaultMargins->setChecked(m->ByDefault());
    edMarginLeft->SetValue(m->Left());
    edMarginTop->SetValue(m->Top());
    edMarginRight->SetValue(m->Right());
    edMarginBottom->SetValue(m->Bottom());
    rbPortrait->setChecked(ps->Orientation() == TBxrPrinter::spoPortrait);
    rbLandscape->setChecked(ps->Orientation() == TBxrPrinter::spoLandscape);
    rbOrientDefault->setChecked(ps->Orientation() == TBxrPrinter::spoDefault);
    // Checking an orientation button above may have switched the preview through its handler; this
    // puts the default box back for the opening view.
    pbPreview->SetLayout(TBxPagePreview::olDefault);
    ShowOrientationPicture();
    // Works because the rows were added in the order of the bin values.
    lbBins->setCurrentRow(int(ps->OutputBin()));
    rbDuplexDefault->setChecked(ps->Duplex() == TBxrPrinter::sdDefault);
    rbDuplexNone->setChecked(ps->Duplex() == TBxrPrinter::sdNone);
    rbDuplexHorizontal->setChecked(ps->Duplex() == TBxrPrinter::sdHorizontal);
    rbDuplexVertical->setChecked(ps->Duplex() == TBxrPrinter::sdVertical);

    lbPaperSize->clear();
    // The row number doubles as the paper size value that Apply stores, so these rows must keep
    // the order of TBxrPaperSize and of the metrics table. Row 0 takes its name from 15000 and row
    // 29 from 15029.
    for (int i = 0; i < 30; ++i) {
        auto* item =
            new QTreeWidgetItem(lbPaperSize,
                                {GetString(m_shift, 15000 + i), QString::number(constBxrPaperSizeMetrics[i][0]),
                                 QString::number(constBxrPaperSizeMetrics[i][1])});
        item->setTextAlignment(1, Qt::AlignRight);
        item->setTextAlignment(2, Qt::AlignRight);
    }
    // This row keeps the size the report had when the dialog was filled; typing does not alter it.
    // Choosing another paper and then this row therefore brings the report's size back into the
    // editors.
    auto* custom = new QTreeWidgetItem(
        lbPaperSize,
        {GetString(m_shift, 15030), QString::number(ps->PaperSizeWidth()), QString::number(ps->PaperSizeHeight())});
    custom->setTextAlignment(1, Qt::AlignRight);
    custom->setTextAlignment(2, Qt::AlignRight);
    lbPaperSize->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lbPaperSize->header()->setStretchLastSection(false);
    // Needs all rows in place, since the upper limit is the custom row. A stored value above 30
    // selects that row and a negative one selects the first.
    lbPaperSize->setCurrentItem(lbPaperSize->topLevelItem(qBound(0, int(ps->PaperSize()), CustomSizeIndex())));
    // the report's own size, which may differ from the table for a custom or changed paper
    edPaperWidth->SetValue(ps->PaperSizeWidth());
    edPaperHeight->SetValue(ps->PaperSizeHeight());

    TBxrFrame* fr = r->Frame();
    cbFrameTop->setChecked(fr->TopSide());
    cbFrameBottom->setChecked(fr->BottomSide());
    cbFrameLeft->setChecked(fr->LeftSide());
    cbFrameRight->setChecked(fr->RightSide());
    showColor(cbFrameColor, fr->Color());
    showColor(cbBackColor, fr->BackColor());
    // An empty name stands for the picture the report already has, so nothing is loaded again
    // unless the user enters a file.
    edImage->clear();
    rbImageNone->setChecked(fr->PicType() == TBxrFrame::btNone);
    rbImageCenter->setChecked(fr->PicType() == TBxrFrame::btCenter);
    rbImageStretch->setChecked(fr->PicType() == TBxrFrame::btStretch);
    rbImageTile->setChecked(fr->PicType() == TBxrFrame::btTile);

    edStartAt->setText(QString::number(r->PageNoStartAt()));
    edCountBy->setText(QString::number(r->PageNoCountBy()));
    edBarNumber->SetValue(r->BarNumber());
    edColumnNumber->SetValue(r->ColumnNumber());
    edColumnSpace->SetValue(r->ColumnSpace());
    cbTwoPass->setChecked(r->TwoPass());
    const TBxrWatermark* wm = r->Watermark();
    edWatermarkText->setText(wm->Text());
    edWatermarkAngle->SetValue(wm->Angle());
    edWatermarkOpacity->SetValue(wm->Opacity());
    edWatermarkPages->setText(wm->Pages());
    cbWatermarkOver->setChecked(wm->Position() == wpOver);

    // A null result means the report has no such band, and the loop below shows that as an
    // unchecked switch.
    auto band = [r](TBandType t) { return r->GetBand(r->GetIndexBand(t)); };
    const QList<std::tuple<TBandType, QCheckBox*, QCheckBox*>> switches = {
        {btReportTitle, cbReportTitle, cbTitleNewPage},
        {btPageHeader, cbPageHeader, cbHeaderFirstPage},
        {btPageFooter, cbPageFooter, cbFooterLastPage},
        {btReportSummary, cbReportSummary, cbSummaryNewPage}};
    for (const auto& [type, sw, sub] : switches) {
        TBxrBand* b = band(type);
        sw->setChecked(b != nullptr);
        // The second box shows the band's NewPage flag in all four rows, including page header and
        // footer, whose captions differ from the new page boxes. It is unchecked when the band is
        // absent.
        sub->setChecked(b && b->NewPage());
    }
    // Called outright because a switch that was already unchecked emits nothing when set to
    // unchecked, which would leave the option beside it enabled.
    UpdateBandSwitches();
    m_filling = false;
    pbPreview->update();
}

// Copies the chosen row's width and height into the editors. It does nothing without a current
// row, as when the list is cleared, or while Fill is running.
void TfrmReportSet::PaperSelected()
{
    QTreeWidgetItem* item = lbPaperSize->currentItem();
    if (!item || m_filling) {
        return;
    }
    // set without the typing handler, which would pick "Custom Size"
    edPaperWidth->setText(item->text(1).trimmed());
    edPaperHeight->setText(item->text(2).trimmed());
    pbPreview->update();
}

// A typed size no longer belongs to a listed paper, so the selection moves to the custom row.
void TfrmReportSet::PaperSizeTyped()
{
    // Without the block, the selection change would run PaperSelected, which would overwrite the
    // digits just typed with the size stored in the custom row.
    lbPaperSize->blockSignals(true);
    lbPaperSize->setCurrentItem(lbPaperSize->topLevelItem(CustomSizeIndex()));
    lbPaperSize->blockSignals(false);
    pbPreview->update();
}

// Checks the watermark page list before closing. ParsePages is called for its exception alone and
// its result is dropped; on an error the dialog stays open with the message shown and the report
// untouched.
void TfrmReportSet::accept()
{
    try {
        TBxrWatermark::ParsePages(edWatermarkPages->text());
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
        // The watermark fields are on the last outer tab. It has to be brought to the front before
        // the field can usefully take the focus.
        pcReportSet->setCurrentIndex(pcReportSet->count() - 1);
        edWatermarkPages->setFocus();
        return;
    }
    QDialog::accept();
}

// Writes the controls back to the report and returns true if the number of bars changed or a band
// was added or deleted. It needs a report, and accept does not call it, so the caller has to do so
// after the dialog closes with OK.
bool TfrmReportSet::Apply()
{
    TBxReport* r = m_report;
    bool structural = false;
    TBxProperty* prop = r->BxProperty();
    prop->SetTitle(edTitle->text());
    prop->SetAuthor(edAuthor->text());
    prop->SetSubject(edSubject->text());
    prop->SetKeywords(edKeywords->text());
    prop->Comments()->SetText(mmComments->toPlainText());

    TFont* f = r->Font();
    f->SetName(cbFont->FontName());
    f->SetSize(cbFontSize->FontSize(f->Size()));
    // There is no strikeout button, so that style is carried over and the other three are rebuilt
    // from the buttons. Bold with strikeout, after clearing bold and pressing italic, becomes
    // italic with strikeout.
    TFont::TFontStyles style = f->Style() & TFont::fsStrikeOut;
    if (btnBold->isChecked()) style |= TFont::fsBold;
    if (btnItalic->isChecked()) style |= TFont::fsItalic;
    if (btnUnderline->isChecked()) style |= TFont::fsUnderline;
    f->SetStyle(style);
    f->SetColor(btnFontColor->Color());

    TBxrPrinter* ps = r->PrinterSetting();
    TBxrPageMargins* m = ps->Margins();
    // The four margins are stored even when the default is chosen, so the numbers are still there
    // if the user later clears the box.
    m->SetByDefault(cbDefaultMargins->isChecked());
    m->SetLeft(edMarginLeft->GetIntValue());
    m->SetTop(edMarginTop->GetIntValue());
    m->SetRight(edMarginRight->GetIntValue());
    m->SetBottom(edMarginBottom->GetIntValue());
    ps->SetOrientation(rbPortrait->isChecked()        ? TBxrPrinter::spoPortrait
                           : rbLandscape->isChecked() ? TBxrPrinter::spoLandscape
                                                      : TBxrPrinter::spoDefault);
    // Gives -1 when no row is current, in which case the report keeps its paper size.
    const int paper = lbPaperSize->indexOfTopLevelItem(lbPaperSize->currentItem());
    if (paper >= 0) {
        ps->SetPaperSize(TBxrPrinter::TBxrPaperSize(paper));
    }
    // The typed width and height are stored for the custom row; a listed paper is stored by its
    // number alone.
    if (paper == CustomSizeIndex()) {
        ps->SetPaperSizeWidth(edPaperWidth->GetIntValue());
        ps->SetPaperSizeHeight(edPaperHeight->GetIntValue());
    }
    if (lbBins->currentRow() >= 0) {
        ps->SetOutputBin(TBxrPrinter::TBxrBin(lbBins->currentRow()));
    }
    // The last branch also covers the case where no button is checked, so the default needs no
    // test of its own. Orientation and picture type follow the same pattern.
    ps->SetDuplex(rbDuplexNone->isChecked()             ? TBxrPrinter::sdNone
                      : rbDuplexHorizontal->isChecked() ? TBxrPrinter::sdHorizontal
                      : rbDuplexVertical->isChecked()   ? TBxrPrinter::sdVertical
                                                        : TBxrPrinter::sdDefault);

    TBxrFrame* fr = r->Frame();
    TBxFrameTypes sides;
    if (cbFrameTop->isChecked()) sides |= ftTop;
    if (cbFrameBottom->isChecked()) sides |= ftBottom;
    if (cbFrameLeft->isChecked()) sides |= ftLeft;
    if (cbFrameRight->isChecked()) sides |= ftRight;
    fr->SetFrameType(sides);
    // A combo without a current entry has no colour to give, so the report's colour is left alone.
    if (cbFrameColor->currentIndex() >= 0) {
        fr->SetColor(cbFrameColor->ColorValue());
    }
    if (cbBackColor->currentIndex() >= 0) {
        fr->SetBackColor(cbBackColor->ColorValue());
    }
    fr->SetPicType(rbImageCenter->isChecked()        ? TBxrFrame::btCenter
                       : rbImageStretch->isChecked() ? TBxrFrame::btStretch
                       : rbImageTile->isChecked()    ? TBxrFrame::btTile
                                                     : TBxrFrame::btNone);

    // Bars, columns and bands before the picture, whose file may fail to load.
    const int bars = qBound(1, edBarNumber->GetIntValue(), 255);
    // Set only on a real change, so that pressing OK without touching the field does not count as
    // a structural change.
    if (bars != r->BarNumber()) {
        r->SetBarNumber(bars);
        structural = true;
    }
    r->SetColumnSpace(qBound(0, edColumnSpace->GetIntValue(), 1000000));
    // Has to come before the loop over the column bands, which reads the number back from the
    // report.
    r->SetColumnNumber(qBound(1, edColumnNumber->GetIntValue(), 255));
    r->SetTwoPass(cbTwoPass->isChecked());
    TBxrWatermark* wm = r->Watermark();
    wm->SetText(edWatermarkText->text().trimmed());
    wm->SetAngle(qBound(-360, edWatermarkAngle->GetIntValue(), 360));
    wm->SetOpacity(qBound(0, edWatermarkOpacity->GetIntValue(), 100));
    wm->SetPosition(cbWatermarkOver->isChecked() ? wpOver : wpBehind);
    wm->SetPages(edWatermarkPages->text().trimmed());
    // Column header and footer exist only in a report with more than one column. Going from 1 to 3
    // columns adds both and going back to 1 deletes both; going from 2 to 3 with both present
    // changes no band and is not structural.
    for (TBandType t : {btColumnHeader, btColumnFooter}) {
        const int i = r->GetIndexBand(t);
        if (r->ColumnNumber() > 1 && i < 0) {
            r->AddBand(t, true);
            structural = true;
        } else if (r->ColumnNumber() < 2 && i >= 0) {
            r->DeleteBand(i);
            structural = true;
        }
    }
    // An unreadable number leaves the report's present value in place instead of turning it into
    // 0.
    r->SetPageNoStartAt(intOf(edStartAt, r->PageNoStartAt()));
    r->SetPageNoCountBy(intOf(edCountBy, r->PageNoCountBy()));
    const QList<std::tuple<TBandType, QCheckBox*, QCheckBox*>> switches = {
        {btReportTitle, cbReportTitle, cbTitleNewPage},
        {btPageHeader, cbPageHeader, cbHeaderFirstPage},
        {btPageFooter, cbPageFooter, cbFooterLastPage},
        {btReportSummary, cbReportSummary, cbSummaryNewPage}};
    for (const auto& [type, sw, sub] : switches) {
        // Looked up anew for each type, because adding or deleting a band in an earlier pass may
        // have moved the others.
        int i = r->GetIndexBand(type);
        // Acts only where the switch and the report disagree, so an existing band whose switch is
        // still on is not recreated and keeps its contents.
        if (sw->isChecked() != (i >= 0)) {
            if (sw->isChecked()) {
                i = r->AddBand(type, true);
            } else {
                r->DeleteBand(i);
                i = -1;
            }
            structural = true;
        }
        // i is now the index of the existing or newly added band. The test for i >= 0 also covers
        // an AddBand that gave no valid index. The option of a switched off band is not stored.
        if (sw->isChecked() && i >= 0) {
            r->GetBand(i)->SetNewPage(sub->isChecked());
        }
    }

    // An empty name keeps the picture the report has, unless the user removed it.
    const QString image = edImage->text().trimmed();
    // The name is tested before the flag, so a file chosen after pressing the remove button is
    // loaded rather than the picture being cleared.
    if (!image.isEmpty()) {
        fr->Picture()->LoadFromFile(image);
    } else if (m_removeImage) {
        fr->Picture()->Clear();
    }
    // Follows the same rule as the page picture: a name loads a file, an empty field with the flag
    // set clears the picture, and an empty field alone changes nothing.
    const QString watermarkImage = edWatermarkImage->text().trimmed();
    if (!watermarkImage.isEmpty()) {
        wm->Picture()->LoadFromFile(watermarkImage);
    } else if (m_removeWatermarkImage) {
        wm->Picture()->Clear();
    }
    return structural;
}

}   // namespace Bxr

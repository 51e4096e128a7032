/*
 * Builds the modal options dialog in code and moves values between its controls and an options
 * record. The constructor creates three tabs and then sets their captions from the text table. A
 * caller uses Fill to load the controls before showing the dialog and Apply to read them back once
 * it is accepted. Apply changes only the two objects passed to it and stores nothing in the
 * settings.
 */
#include "designer/DesignerOptionsDialog.h"

#include "controls/NumberEdit.h"
#include "designer/DesignerTexts.h"
#include "designer/FormParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Bxr {

TfrmLayout::TfrmLayout(int languageShift, QWidget* parent) : QDialog(parent, Qt::Tool), m_shift(languageShift)
{
    setObjectName(QStringLiteral("frmLayout"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    pcLayout = named(new QTabWidget(this), "pcLayout");
    // every tab stays readable: the dialog grows to the width of the tab captions in any language
    pcLayout->tabBar()->setUsesScrollButtons(false);
    top->addWidget(pcLayout);

    // The page starts without a parent; addTab below hands it to the tab widget, which then owns
    // it.
    tsPreferences = named(new QWidget, "tsPreferences");
    auto* pref = new QVBoxLayout(tsPreferences);
    m_gbGrid = named(new QGroupBox(tsPreferences), "gbGrid");
    auto* grid = new QVBoxLayout(m_gbGrid);
    cbDisplayGrid = named(new QCheckBox(m_gbGrid), "cbDisplayGrid");
    cbShowBandTitle = named(new QCheckBox(m_gbGrid), "cbShowBandTitle");
    cbSnapToGrid = named(new QCheckBox(m_gbGrid), "cbSnapToGrid");
    grid->addWidget(cbDisplayGrid);
    grid->addWidget(cbShowBandTitle);
    grid->addWidget(cbSnapToGrid);
    auto* sizes = new QFormLayout;
    edGridSizeX = named(new TBxNumberEdit(m_gbGrid), "edGridSizeX");
    edGridSizeY = named(new TBxNumberEdit(m_gbGrid), "edGridSizeY");
    // The range 1 to 1000 is the one readSize accepts, so a size entered here loads again after
    // saving. The 8 matches the default in TBxDesignerOptions and stands until Fill runs.
    for (TBxNumberEdit* e : {edGridSizeX, edGridSizeY}) {
        e->SetIntegerOnly(true);
        e->SetMinValue(1);
        e->SetMaxValue(1000);
        e->SetValue(8);
        e->setMaximumWidth(70);
    }
    m_lblGridX = new QLabel(m_gbGrid);
    m_lblGridY = new QLabel(m_gbGrid);
    sizes->addRow(m_lblGridX, edGridSizeX);
    sizes->addRow(m_lblGridY, edGridSizeY);
    grid->addLayout(sizes);
    pref->addWidget(m_gbGrid);
    m_gbRulers = named(new QGroupBox(tsPreferences), "rgRulers");
    auto* rulers = new QHBoxLayout(m_gbRulers);
    // The three buttons share the group box as parent, which makes Qt treat them as one exclusive
    // set: checking one unchecks the others.
    rbCentimetre = named(new QRadioButton(m_gbRulers), "rbCentimetre");
    rbInch = named(new QRadioButton(m_gbRulers), "rbInch");
    rbPixels = named(new QRadioButton(m_gbRulers), "rbPixels");
    rulers->addWidget(rbCentimetre);
    rulers->addWidget(rbInch);
    rulers->addWidget(rbPixels);
    pref->addWidget(m_gbRulers);
    pref->addStretch();
    // Tabs are added without captions. The order of the addTab calls matters, since
    // FillStringsFromRes addresses the tabs by index: 0 preferences, 1 save, 2 toolbars.
    pcLayout->addTab(tsPreferences, QString());

    tsSave = named(new QWidget, "tsSave");
    auto* save = new QVBoxLayout(tsSave);
    cbBackup = named(new QCheckBox(tsSave), "cbBackup");
    cbSaveOnExit = named(new QCheckBox(tsSave), "cbSaveOnExit");
    for (QCheckBox* c : {cbBackup, cbSaveOnExit}) {
        c->setEnabled(false);
        save->addWidget(c);
    }
    save->addStretch();
    pcLayout->addTab(tsSave, QString());

    tsToolbars = named(new QWidget, "tsToolbars");
    auto* bars = new QVBoxLayout(tsToolbars);
    cbStandardToolbar = named(new QCheckBox(tsToolbars), "cbStandardToolbar");
    cbFontToolbar = named(new QCheckBox(tsToolbars), "cbFontToolbar");
    cbFrameToolbar = named(new QCheckBox(tsToolbars), "cbFrameToolbar");
    cbElementToolbar = named(new QCheckBox(tsToolbars), "cbElementToolbar");
    cbAlignToolbar = named(new QCheckBox(tsToolbars), "cbAlignToolbar");
    for (QCheckBox* c : {cbStandardToolbar, cbFontToolbar, cbFrameToolbar, cbElementToolbar, cbAlignToolbar}) {
        c->setChecked(true);
        c->setEnabled(false);
        bars->addWidget(c);
    }
    cbFlat = named(new QCheckBox(tsToolbars), "cbFlat");
    bars->addWidget(cbFlat);
    bars->addStretch();
    pcLayout->addTab(tsToolbars, QString());

    // The row has to exist before the texts are filled, because FillStringsFromRes passes btnOK
    // and btnCancel on.
    top->addLayout(AddOkCancelRow(this, btnOK, btnCancel));
    // Although the method is virtual, a call from the constructor runs this class's version; a
    // derived class that overrides it must call its own once constructed.
    FillStringsFromRes();
}

// Needs every captioned control to exist already. It changes captions only, so calling it again
// leaves the entered values as they are.
void TfrmLayout::FillStringsFromRes()
{
    const int s = m_shift;
    setWindowTitle(GetString(s, 14400));
    pcLayout->setTabText(0, GetString(s, 14401));
    pcLayout->setTabText(1, GetString(s, 14402));
    pcLayout->setTabText(2, GetString(s, 14403));
    // Group captions go through GroupText, which trims the blanks around them in the table; the
    // other captions are used as stored.
    m_gbGrid->setTitle(GroupText(s, 14404));
    cbDisplayGrid->setText(GetString(s, 14405));
    cbShowBandTitle->setText(GetString(s, 14406));
    cbSnapToGrid->setText(GetString(s, 14407));
    m_lblGridX->setText(GetString(s, 14408));
    m_lblGridY->setText(GetString(s, 14409));
    m_gbRulers->setTitle(GroupText(s, 14410));
    rbCentimetre->setText(GetString(s, 14411));
    rbInch->setText(GetString(s, 14412));
    rbPixels->setText(GetString(s, 14413));
    cbBackup->setText(GetString(s, 14414));
    cbSaveOnExit->setText(GetString(s, 14415));
    cbStandardToolbar->setText(GetString(s, 14416));
    cbFontToolbar->setText(GetString(s, 14417));
    cbFrameToolbar->setText(GetString(s, 14418));
    cbElementToolbar->setText(GetString(s, 14419));
    cbAlignToolbar->setText(GetString(s, 14420));
    cbFlat->setText(GetString(s, 14421));
    SetOkCancelTexts(s, btnOK, btnCancel);
}

// Call this before Apply: the constructor leaves cbFlat and the grid check boxes unchecked and no
// ruler unit chosen, and Apply would write that state out as the user's choice.
void TfrmLayout::Fill(const TBxDesignerOptions& options, TBxMeasure measure)
{
    cbShowBandTitle->setChecked(options.ShowBandTitle);
    cbDisplayGrid->setChecked(options.DisplayGrid);
    cbSnapToGrid->setChecked(options.SnapToGrid);
    edGridSizeX->SetValue(options.GridSizeX);
    edGridSizeY->SetValue(options.GridSizeY);
    cbFlat->setChecked(options.Flat);
    // Qt ignores unchecking the checked button of an exclusive set. Going from centimetres to
    // inches, the first line has no effect and the second checks rbInch, which releases
    // rbCentimetre.
    rbCentimetre->setChecked(measure == bxmCentimetre);
    rbInch->setChecked(measure == bxmInch);
    rbPixels->setChecked(measure == bxmPixels);
}

void TfrmLayout::Apply(TBxDesignerOptions& options, TBxMeasure& measure) const
{
    options.ShowBandTitle = cbShowBandTitle->isChecked();
    options.DisplayGrid = cbDisplayGrid->isChecked();
    options.SnapToGrid = cbSnapToGrid->isChecked();
    // a grid step below one pixel would divide by zero when snapping
    const int x = edGridSizeX->GetIntValue();
    const int y = edGridSizeY->GetIntValue();
    // Each size is tested by itself: with 0 for x and 16 for y, GridSizeX keeps its old value and
    // GridSizeY becomes 16.
    if (x >= 1) {
        options.GridSizeX = x;
    }
    if (y >= 1) {
        options.GridSizeY = y;
    }
    options.Flat = cbFlat->isChecked();
    // Centimetres are the fallback, taken also when no button is checked.
    measure = rbInch->isChecked() ? bxmInch : rbPixels->isChecked() ? bxmPixels : bxmCentimetre;
}

}   // namespace Bxr

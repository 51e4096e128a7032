/*
 * Holds the property dialogs for shapes, images, rich text and bar codes, and the function that
 * picks and runs the dialog for a control. EditControlProperties chooses by the control's class,
 * lets FillFrom load the widgets, and calls WriteTo only after OK. Both dialog classes here add
 * their widgets to the base dialog's m_extra layout and extend its FillFrom, WriteTo and
 * FillStringsFromRes, calling the base version first. TfrmImage serves three kinds of control with
 * one set of widgets and hides those a kind has no use for.
 */
#include "designer/dialogs/ChartDialog.h"
#include "designer/dialogs/ControlDialog.h"
#include "designer/dialogs/CrossTabDialog.h"
#include "designer/dialogs/SubReportDialog.h"
#include "report/BarCode.h"
#include "report/Chart.h"
#include "report/CrossTab.h"
#include "report/SubReport.h"
#include "report/Report.h"
#include "report/RichText.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// The line style buttons in list order and the line type each stands for.
const TLineType lineTypes[] = {ltTop, ltBottom, ltLeft, ltRight, ltHCenter, ltVCenter, ltLeftDiagonal, ltRightDiagonal};

// Makes a titled box of radio buttons that exclude each other, with the first one checked. The
// buttons are appended to out, which must come in empty, since out.first() has to be a button of
// this box. buttonNames needs at least one name.
QGroupBox* radioGroup(QWidget* parent, const char* name, const QStringList& buttonNames, QList<QRadioButton*>& out,
                      int columns = 1)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(box);
    // Rounded up, so that a last, partly filled column fits. The grid fills column by column:
    // eight buttons in two columns make four rows, and button 5 lands in row 1 of column 1.
    const int rows = (int(buttonNames.size()) + columns - 1) / columns;
    for (int i = 0; i < buttonNames.size(); ++i) {
        auto* rb = new QRadioButton(box);
        rb->setObjectName(buttonNames[i]);
        grid->addWidget(rb, i % rows, i / rows);
        out.append(rb);
    }
    out.first()->setChecked(true);
    return box;
}

// The text ids must follow each other in button order: the four rectangle buttons take 11245 to
// 11248.
void setTexts(const QList<QRadioButton*>& buttons, int shift, int firstId)
{
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setText(GetString(shift, firstId + i));
}

int checkedIndex(const QList<QRadioButton*>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    // With nothing checked the first button counts, the same one radioGroup checks at the start.
    return 0;
}

void check(const QList<QRadioButton*>& buttons, int index)
{
    // A number without a button is ignored and the earlier choice stays.
    if (index >= 0 && index < buttons.size()) buttons[index]->setChecked(true);
}

}   // namespace

// ---- TfrmShape ------------------------------------------------------------------------------

TfrmShape::TfrmShape(int shift, QWidget* parent) : TfrmControl(tcShape, shift, parent)
{
    setObjectName(QStringLiteral("frmShape"));
    rgStretch = radioGroup(tsGeneral, "rgStretch", {"rbNoStretch", "rbStretchTallest", "rbStretchHeight"}, rbStretch);
    rgLineStyle = radioGroup(tsGeneral, "rgLineStyle",
                             {"rbTopLine", "rbBottomLine", "rbLeftLine", "rbRightLine", "rbHCenterLine",
                              "rbVCenterLine", "rbRDiagonalLine", "rbLDiagonalLine"},
                             rbLineStyles, 2);
    rgRectangleStyle = radioGroup(tsGeneral, "rgRectangleStyle",
                                  {"rbRectangle", "rbRoundRect", "rbSquare", "rbRoundSquare"}, rbRectangleStyles, 2);
    rgEllipseStyle = radioGroup(tsGeneral, "rgEllipseStyle", {"rbEllipse", "rbCircle"}, rbEllipseStyles, 2);
    m_extra->addWidget(rgStretch);
    m_extra->addWidget(rgLineStyle);
    m_extra->addWidget(rgRectangleStyle);
    m_extra->addWidget(rgEllipseStyle);
    FillStringsFromRes();
}

void TfrmShape::FillStringsFromRes()
{
    TfrmControl::FillStringsFromRes();
    // This list is the last one the constructor fills, so while it is empty some of the widgets
    // used below are not made yet.
    if (rbEllipseStyles.isEmpty()) return;
    const int s = LanguageShift();
    rgStretch->setTitle(GetString(s, 11231));
    setTexts(rbStretch, s, 11232);
    rgLineStyle->setTitle(GetString(s, 11235));
    setTexts(rbLineStyles, s, 11236);
    rgRectangleStyle->setTitle(GetString(s, 11244));
    setTexts(rbRectangleStyles, s, 11245);
    rgEllipseStyle->setTitle(GetString(s, 11249));
    setTexts(rbEllipseStyles, s, 11250);
}

void TfrmShape::FillFrom(TBxrControl* control)
{
    TfrmControl::FillFrom(control);
    auto* shape = qobject_cast<TBxrShape*>(control);
    if (!shape) return;
    check(rbStretch, int(shape->Stretch()));
    const TShapeType type = shape->ShapeType();
    // The three style boxes share the dialog, but a shape has use for only one, so all are hidden
    // before its own is shown. A type that is neither line nor ellipse gets the rectangle box.
    for (QGroupBox* g : {rgLineStyle, rgRectangleStyle, rgEllipseStyle}) g->setVisible(false);
    QGroupBox* own = type == stLine ? rgLineStyle : type == stEllipse ? rgEllipseStyle : rgRectangleStyle;
    own->setVisible(true);
    own->setEnabled(true);
    // The line type is looked up in the table, whose 8 entries match the eight buttons; the
    // button's position there is not taken for the enum's number.
    for (int i = 0; i < 8; ++i)
        if (lineTypes[i] == shape->LineType()) check(rbLineStyles, i);
    // Here, for the ellipse and for the stretch, the button's position is the enum's number, and
    // WriteTo casts it straight back. The button names in the constructor must therefore keep the
    // order of the enums.
    check(rbRectangleStyles, int(shape->RectangleType()));
    check(rbEllipseStyles, int(shape->EllipseType()));
}

void TfrmShape::WriteTo(TBxrControl* control)
{
    TfrmControl::WriteTo(control);
    auto* shape = qobject_cast<TBxrShape*>(control);
    if (!shape) return;
    shape->SetDisplayName(edDisplayName->text());
    shape->SetStretch(TShapeStretch(checkedIndex(rbStretch)));
    // Only the setting that belongs to the shape's own type is written; the hidden boxes keep
    // their values to themselves.
    switch (shape->ShapeType()) {
    case stLine: shape->SetLineType(lineTypes[checkedIndex(rbLineStyles)]); break;
    case stRectangle: shape->SetRectangleType(TRectangleType(checkedIndex(rbRectangleStyles))); break;
    case stEllipse: shape->SetEllipseType(TEllipseType(checkedIndex(rbEllipseStyles))); break;
    }
}

// ---- TfrmImage ------------------------------------------------------------------------------

TfrmImage::TfrmImage(TfrmTypeControl kind, int shift, QWidget* parent) : TfrmControl(kind, shift, parent)
{
    setObjectName(kind == tcBarCode        ? QStringLiteral("frmBarCode")
                      : kind == tcRichText ? QStringLiteral("frmRichText")
                                           : QStringLiteral("frmImage"));
    rgSource = new QGroupBox(tsGeneral);
    rgSource->setObjectName(QStringLiteral("rgSource"));
    auto* src = new QGridLayout(rgSource);
    rbFile = new QRadioButton(rgSource);
    rbFile->setObjectName(QStringLiteral("rbFile"));
    rbField = new QRadioButton(rgSource);
    rbField->setObjectName(QStringLiteral("rbField"));
    edFileName = new QLineEdit(rgSource);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    btnFileName = new QPushButton(QStringLiteral("..."), rgSource);
    btnFileName->setObjectName(QStringLiteral("btnFileName"));
    btnFileName->setFixedWidth(32);
    cbField = new QComboBox(rgSource);
    cbField->setObjectName(QStringLiteral("cbField"));
    cbField->setMinimumContentsLength(24);
    src->addWidget(rbFile, 0, 0);
    src->addWidget(edFileName, 0, 1);
    src->addWidget(btnFileName, 0, 2);
    src->addWidget(rbField, 1, 0);
    // The field box spans two columns, under both the file name and its button.
    src->addWidget(cbField, 1, 1, 1, 2);
    src->setColumnStretch(1, 1);
    m_extra->addWidget(rgSource);

    gbImageSize = new QGroupBox(tsGeneral);
    gbImageSize->setObjectName(QStringLiteral("gbImageSize"));
    auto* size = new QHBoxLayout(gbImageSize);
    cbStretchImage = new QCheckBox(gbImageSize);
    cbStretchImage->setObjectName(QStringLiteral("cbStretchImage"));
    cbCenterImage = new QCheckBox(gbImageSize);
    cbCenterImage->setObjectName(QStringLiteral("cbCenterImage"));
    size->addWidget(cbStretchImage);
    size->addWidget(cbCenterImage);
    size->addStretch(1);
    m_extra->addWidget(gbImageSize);

    gbParameters = new QGroupBox(tsGeneral);
    gbParameters->setObjectName(QStringLiteral("gbParameters"));
    auto* params = new QHBoxLayout(gbParameters);
    lblBarCodeType = new QLabel(gbParameters);
    cbBarCodeType = new QComboBox(gbParameters);
    cbBarCodeType->setObjectName(QStringLiteral("cbBarCodeType"));
    // A caption's position is cast to and from TBarCodeType in FillFrom and WriteTo, so the
    // captions have to come in the order of that enum.
    cbBarCodeType->addItems(BarCodeTypeCaptions());
    lblBarCodeType->setBuddy(cbBarCodeType);
    cbVertical = new QCheckBox(gbParameters);
    cbVertical->setObjectName(QStringLiteral("cbVertical"));
    params->addWidget(lblBarCodeType);
    params->addWidget(cbBarCodeType);
    params->addStretch(1);
    params->addWidget(cbVertical);
    m_extra->addWidget(gbParameters);

    // A bar code shows its type and direction but no size options and no file button, because its
    // edit holds the value to encode and not a file name. Rich text can be stretched but not
    // centred, so the centre box is left to images.
    gbParameters->setVisible(kind == tcBarCode);
    gbImageSize->setVisible(kind != tcBarCode);
    cbCenterImage->setVisible(kind == tcImage);
    btnFileName->setVisible(kind != tcBarCode);
    // rbFile and rbField exclude each other, so a switch either way toggles rbFile and this one
    // connection catches both.
    connect(rbFile, &QRadioButton::toggled, this, &TfrmImage::sourceChanged);
    connect(btnFileName, &QPushButton::clicked, this, &TfrmImage::browse);
    rbFile->setChecked(true);
    FillStringsFromRes();
    sourceChanged();
}

void TfrmImage::FillStringsFromRes()
{
    TfrmControl::FillStringsFromRes();
    if (!rbFile) return;
    const int s = LanguageShift();
    rgSource->setTitle(GetString(s, 11261));
    // The same edit holds a file name or a bar code's value, so its button needs a caption for the
    // kind.
    rbFile->setText(GetString(s, Kind() == tcBarCode ? 11266 : 11262));
    rbField->setText(GetString(s, 11263));
    gbImageSize->setTitle(GetString(s, 11201));
    cbStretchImage->setText(GetString(s, Kind() == tcImage ? 11264 : 11202));
    cbCenterImage->setText(GetString(s, 11265));
    gbParameters->setTitle(GetString(s, 11281));
    lblBarCodeType->setText(GetString(s, 11283));
    cbVertical->setText(GetString(s, 11282));
}

void TfrmImage::sourceChanged()
{
    const bool file = rbFile->isChecked();
    edFileName->setEnabled(file);
    btnFileName->setEnabled(file);
    cbField->setEnabled(!file);
}

void TfrmImage::showEvent(QShowEvent* event)
{
    // Runs after FillFrom when the dialog is executed, and overrules it: a control with neither
    // expression nor file was set to rbFile there, but opens on the field choice.
    if (edFileName->text().isEmpty()) rbField->setChecked(true);
    TfrmControl::showEvent(event);
}

void TfrmImage::FillFrom(TBxrControl* control)
{
    TfrmControl::FillFrom(control);
    QStringList fields;
    // Without a report the field box stays empty and no field can be selected.
    if (m_report) m_report->AssignDataSets(fields);
    cbField->clear();
    cbField->addItems(fields);
    QString expression;
    QString file;
    if (auto* image = qobject_cast<TBxrImage*>(control)) {
        expression = image->Expression();
        file = image->FileName();
        cbStretchImage->setChecked(image->Stretch());
        cbCenterImage->setChecked(image->Center());
    } else if (auto* rich = qobject_cast<TBxRichText*>(control)) {
        expression = rich->Expression();
        file = rich->FileName();
        cbStretchImage->setChecked(rich->Stretch());
    } else if (auto* bar = qobject_cast<TBxBarCode*>(control)) {
        expression = bar->Expression();
        // The bar code's fixed value travels through the file name edit; WriteTo takes it back
        // from there with SetValue.
        file = bar->Value();
        cbBarCodeType->setCurrentIndex(int(bar->BarCodeType()));
        cbVertical->setChecked(bar->Vertical());
    }
    cbField->setCurrentIndex(cbField->findText(expression));
    // The expression alone decides the button below, so a control that has both an expression and
    // a file opens on the field.
    edFileName->setText(file);
    (expression.isEmpty() ? rbFile : rbField)->setChecked(true);
}

void TfrmImage::WriteTo(TBxrControl* control)
{
    TfrmControl::WriteTo(control);
    const bool file = rbFile->isChecked();
    // Just one source is kept and the other is written as empty: an image switched from logo.png
    // to the field Photo loses its file name. With the field button checked but no field selected,
    // both are empty.
    const QString expression = file || cbField->currentIndex() < 0 ? QString() : cbField->currentText();
    const QString text = file ? edFileName->text() : QString();
    if (auto* image = qobject_cast<TBxrImage*>(control)) {
        image->SetExpression(expression);
        image->SetFileName(text);
        image->SetStretch(cbStretchImage->isChecked());
        image->SetCenter(cbCenterImage->isChecked());
    } else if (auto* rich = qobject_cast<TBxRichText*>(control)) {
        rich->SetExpression(expression);
        rich->SetFileName(text);
        rich->SetStretch(cbStretchImage->isChecked());
    } else if (auto* bar = qobject_cast<TBxBarCode*>(control)) {
        bar->SetExpression(expression);
        bar->SetValue(text);
        bar->SetBarCodeType(TBarCodeType(cbBarCodeType->currentIndex()));
        bar->SetVertical(cbVertical->isChecked());
    }
    // The name follows the source: the file name, the bar code's value or the field. It is set
    // after the base WriteTo, so this is the name that stays.
    control->SetDisplayName(file ? text : expression);
}

void TfrmImage::browse()
{
    const int s = LanguageShift();
    QString filter;
    if (Kind() == tcImage) {
        // A single arg() call fills all seven markers in one pass, so a percent sign inside a
        // translated caption is not taken for a marker.
        filter = QStringLiteral("%1 (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf *.png);;%2 (*.jpg *.jpeg);;%3 (*.bmp);;"
                                "%4 (*.ico);;%5 (*.emf);;%6 (*.wmf);;%7 (*.png)")
                     .arg(GetString(s, 11290), GetString(s, 11291), GetString(s, 11292), GetString(s, 11293),
                          GetString(s, 11294), GetString(s, 11295), GetString(s, 11299));
    } else {
        // Only rich text gets here through the button, since a bar code hides it.
        filter = QStringLiteral("%1 (*.rtf);;%2 (*.txt);;%3 (*)")
                     .arg(GetString(s, 11296), GetString(s, 11297), GetString(s, 11298));
    }
    const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), edFileName->text(), filter);
    // An empty result means the file dialog was cancelled; the name in the edit is then kept.
    if (!chosen.isEmpty()) edFileName->setText(chosen);
}

// ---- running a dialog -----------------------------------------------------------------------

bool EditControlProperties(TBxrControl* control, QWidget* parent)
{
    // Bands are turned away along with null: false tells the caller that nothing was edited.
    if (!control || qobject_cast<TBxrBand*>(control)) return false;
    // Handed on before the language and the data sources are looked at, so EditCrossTab gets
    // neither from here.
    if (auto* crossTab = qobject_cast<TBxrCrossTab*>(control)) return EditCrossTab(crossTab, parent);
    const int shift = LanguageShiftOf(control);
    // Comes before FillFrom, which asks the report for the fields to offer.
    OpenDataSources(control->Report());
    if (auto* chart = qobject_cast<TBxrChart*>(control)) return EditChartProperties(chart, shift, parent);
    // qobject_cast also accepts derived classes, so in this chain a class must be tested before
    // any class it derives from, or the base's dialog would open for it. A control that matches
    // none gets the plain TfrmControl.
    std::unique_ptr<TfrmControl> dlg;
    if (qobject_cast<TBxrSubReport*>(control))
        dlg = std::make_unique<TfrmSubReport>(shift, parent);
    else if (qobject_cast<TBxBarCode*>(control))
        dlg = std::make_unique<TfrmImage>(tcBarCode, shift, parent);
    else if (qobject_cast<TBxRichText*>(control))
        dlg = std::make_unique<TfrmImage>(tcRichText, shift, parent);
    else if (qobject_cast<TBxrImage*>(control))
        dlg = std::make_unique<TfrmImage>(tcImage, shift, parent);
    else if (qobject_cast<TBxrShape*>(control))
        dlg = std::make_unique<TfrmShape>(shift, parent);
    else if (qobject_cast<TBxrSysData*>(control))
        dlg = std::make_unique<TfrmExpression>(tcSysData, shift, parent);
    else if (qobject_cast<TBxrExpression*>(control))
        dlg = std::make_unique<TfrmExpression>(tcExpression, shift, parent);
    else if (qobject_cast<TBxrLabel*>(control))
        dlg = std::make_unique<TfrmLabel>(tcLabel, shift, parent);
    else
        dlg = std::make_unique<TfrmControl>(tcNone, shift, parent);
    dlg->FillFrom(control);
    if (dlg->exec() != QDialog::Accepted) return false;
    dlg->WriteTo(control);
    // Shows the new settings at once. The true that follows means OK was pressed, not that some
    // value differs from before.
    control->Repaint();
    return true;
}

}   // namespace Bxr

/*
 * Provides the common properties dialog for report elements, with a general and a description tab,
 * and builds the label dialog on top of it. FillFrom loads a control into the widgets, accept
 * refuses to close while Problem returns a text, and WriteTo puts the widgets back into a control.
 * TfrmLabel extends each of these steps by calling the base version first, and adds its own group
 * through the m_extra layout. The print condition is edited in the dialog's own PrintWhen, so it
 * reaches the control in WriteTo and not before.
 */
#include "designer/dialogs/ControlDialog.h"

#include "controls/NumberEdit.h"

#include "designer/dialogs/PrintWhenDialog.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// Caption id by kind.
int captionId(TfrmTypeControl kind)
{
    // Kinds without a caption of their own, tcNone among them, get the general one.
    switch (kind) {
    case tcLabel: return 11200;
    case tcExpression: return 11300;
    case tcSysData: return 11304;
    case tcImage: return 11260;
    case tcShape: return 11230;
    case tcBarCode: return 11280;
    case tcRichText: return 11270;
    case tcSubReport: return 16653;
    default: return 11100;
    }
}

}   // namespace

// ---- TfrmControl -----------------------------------------------------------------------------

TfrmControl::TfrmControl(TfrmTypeControl kind, int shift, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_shift(shift)
{
    setObjectName(QStringLiteral("frmControl"));
    auto* main = new QHBoxLayout(this);
    imgKind = new QLabel(this);
    imgKind->setObjectName(QStringLiteral("imgKind"));
    imgKind->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    main->addWidget(imgKind);
    auto* right = new QVBoxLayout;
    main->addLayout(right, 1);

    pcElement = new QTabWidget(this);
    pcElement->setObjectName(QStringLiteral("pcElement"));
    tsGeneral = new QWidget;
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    tsDescription = new QWidget;
    tsDescription->setObjectName(QStringLiteral("tsDescription"));
    pcElement->addTab(tsGeneral, QString());
    pcElement->addTab(tsDescription, QString());
    right->addWidget(pcElement, 1);

    auto* general = new QVBoxLayout(tsGeneral);
    auto* nameRow = new QHBoxLayout;
    lblDisplayName = new QLabel(tsGeneral);
    lblDisplayName->setObjectName(QStringLiteral("lblDisplayName"));
    edDisplayName = new QLineEdit(tsGeneral);
    edDisplayName->setObjectName(QStringLiteral("edDisplayName"));
    edDisplayName->setMinimumWidth(240);
    lblDisplayName->setBuddy(edDisplayName);
    btnDisplayText = new QPushButton(QStringLiteral("..."), tsGeneral);
    btnDisplayText->setObjectName(QStringLiteral("btnDisplayText"));
    btnDisplayText->setFixedWidth(32);
    // Hidden for all kinds; the TfrmLabel constructor shows it for tcLabel.
    btnDisplayText->hide();
    nameRow->addWidget(lblDisplayName);
    nameRow->addWidget(edDisplayName, 1);
    nameRow->addWidget(btnDisplayText);
    general->addLayout(nameRow);

    // An empty place between the name row and the position group, where a derived dialog puts its
    // own widgets.
    m_extra = new QVBoxLayout;
    general->addLayout(m_extra);

    rgPosition = new QGroupBox(tsGeneral);
    rgPosition->setObjectName(QStringLiteral("rgPosition"));
    auto* pos = new QVBoxLayout(rgPosition);
    // The position in this list is cast to TBxrObjectPosition in WriteTo, so the order must follow
    // that enumeration.
    const char* names[] = {"rbDesigned", "rbTopBand", "rbBottomBand", "rbCenterBand"};
    for (const char* n : names) {
        auto* rb = new QRadioButton(rgPosition);
        rb->setObjectName(QLatin1String(n));
        pos->addWidget(rb);
        rbPositions.append(rb);
    }
    rbPositions.first()->setChecked(true);
    general->addWidget(rgPosition);
    auto* bottom = new QHBoxLayout;
    cbTransparent = new QCheckBox(tsGeneral);
    cbTransparent->setObjectName(QStringLiteral("cbTransparent"));
    btnPrintWhen = new QPushButton(tsGeneral);
    btnPrintWhen->setObjectName(QStringLiteral("btnPrintWhen"));
    bottom->addWidget(cbTransparent);
    bottom->addStretch(1);
    bottom->addWidget(btnPrintWhen);
    general->addLayout(bottom);
    general->addStretch(1);

    auto* desc = new QVBoxLayout(tsDescription);
    memoDescription = new QPlainTextEdit(tsDescription);
    memoDescription->setObjectName(QStringLiteral("memoDescription"));
    desc->addWidget(memoDescription);

    right->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));

    // Made once as a child of this dialog and used again for each opening; FillFrom gives it the
    // groups.
    frmPrintWhen = new TfrmPrintWhen(shift, this);
    connect(btnPrintWhen, &QPushButton::clicked, this, &TfrmControl::editPrintWhen);
    // Within this constructor the call reaches TfrmControl::FillStringsFromRes even for a derived
    // dialog, whose own widgets do not exist yet. TfrmLabel therefore sets its captions again at
    // the end of its constructor.
    UpdateStrings();
}

TfrmControl::~TfrmControl() = default;

void TfrmControl::UpdateStrings()
{
    imgKind->setPixmap(KindPicture(m_kind));
    imgKind->setVisible(m_kind != tcNone);
    FillStringsFromRes();
}

void TfrmControl::FillStringsFromRes()
{
    setWindowTitle(GetString(m_shift, captionId(m_kind)));
    pcElement->setTabText(0, GetString(m_shift, 11101));
    pcElement->setTabText(1, GetString(m_shift, 11102));
    lblDisplayName->setText(GetString(m_shift, 11103));
    rgPosition->setTitle(GetString(m_shift, 11104));
    // The captions have consecutive numbers: button 0 takes 11105 and button 3 takes 11108.
    for (int i = 0; i < rbPositions.size(); ++i) rbPositions[i]->setText(GetString(m_shift, 11105 + i));
    cbTransparent->setText(GetString(m_shift, 11110));
    btnPrintWhen->setText(GetString(m_shift, 11109));
}

void TfrmControl::FillFrom(TBxrControl* control)
{
    m_report = control->Report();
    PrintWhen = control->PrintWhen();
    QStringList groups;
    // Without a report the group list stays empty, and the empty list still replaces the one set
    // before.
    if (m_report) m_report->AssignGroups(true, groups);
    frmPrintWhen->SetGroups(groups);
    const int pos = int(control->ObjectPosition());
    // A position outside the buttons leaves the present choice as it is.
    if (pos >= 0 && pos < rbPositions.size()) rbPositions[pos]->setChecked(true);
    cbTransparent->setChecked(control->Transparent());
    // Each comment becomes one line of the text, and WriteTo splits it at the same character: "a"
    // and "b" are shown as two lines and come back as two entries.
    memoDescription->setPlainText(control->Comments()->List().join(QLatin1Char('\n')));
    edDisplayName->setText(control->DisplayName());
}

// The display name is shown by FillFrom but not written here; TfrmLabel::WriteTo does that for
// tcLabel.
void TfrmControl::WriteTo(TBxrControl* control)
{
    control->PrintWhen() = PrintWhen;
    for (int i = 0; i < rbPositions.size(); ++i)
        if (rbPositions[i]->isChecked()) control->SetObjectPosition(TBxrObjectPosition(i));
    control->SetTransparent(cbTransparent->isChecked());
    const QString text = memoDescription->toPlainText();
    // Splitting an empty text would give a list with one empty entry, so no text is stored as an
    // empty list.
    control->Comments()->SetList(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void TfrmControl::accept()
{
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        ShowDialogError(this, problem);
        return;
    }
    QDialog::accept();
}

void TfrmControl::editPrintWhen()
{
    // Loaded anew before each opening, so changes left over from a cancelled edit do not show up
    // again.
    frmPrintWhen->SetPrintWhen(PrintWhen);
    if (frmPrintWhen->exec() == QDialog::Accepted) PrintWhen = frmPrintWhen->GetPrintWhen();
}

// ---- TfrmLabel --------------------------------------------------------------------------------

TfrmLabel::TfrmLabel(TfrmTypeControl kind, int shift, QWidget* parent) : TfrmControl(kind, shift, parent)
{
    setObjectName(QStringLiteral("frmLabel"));
    gbSize = new QGroupBox(tsGeneral);
    gbSize->setObjectName(QStringLiteral("gbSize"));
    auto* size = new QHBoxLayout(gbSize);
    cbStretch = new QCheckBox(gbSize);
    cbStretch->setObjectName(QStringLiteral("cbStretch"));
    cbWordWrap = new QCheckBox(gbSize);
    cbWordWrap->setObjectName(QStringLiteral("cbWordWrap"));
    lblAngle = new QLabel(gbSize);
    lblAngle->setObjectName(QStringLiteral("lblAngle"));
    edAngle = new TBxNumberEdit(gbSize);
    edAngle->setObjectName(QStringLiteral("edAngle"));
    edAngle->SetIntegerOnly(true);
    edAngle->SetMinValue(0);
    edAngle->SetMaxValue(359);
    edAngle->SetCheckOnExit(false);   // OK checks it, in the dialog's words: one message, not two
    edAngle->setMaximumWidth(60);
    lblAngle->setBuddy(edAngle);
    size->addWidget(cbStretch);
    size->addWidget(cbWordWrap);
    size->addStretch(1);
    size->addWidget(lblAngle);
    size->addWidget(edAngle);
    m_extra->addWidget(gbSize);
    // A label's text can be edited in a larger window; other kinds that use this dialog keep the
    // button hidden.
    if (kind == tcLabel) {
        btnDisplayText->show();
        connect(btnDisplayText, &QPushButton::clicked, this, &TfrmLabel::editText);
    }
    FillStringsFromRes();
}

void TfrmLabel::FillStringsFromRes()
{
    TfrmControl::FillStringsFromRes();
    // Captions can be asked for before the size group is made; the base captions are then all
    // there is to set.
    if (!gbSize) return;
    gbSize->setTitle(GetString(LanguageShift(), 11201));
    cbStretch->setText(GetString(LanguageShift(), 11202));
    cbWordWrap->setText(GetString(LanguageShift(), 11203));
    lblAngle->setText(GetString(LanguageShift(), 11204));
}

void TfrmLabel::FillFrom(TBxrControl* control)
{
    TfrmControl::FillFrom(control);
    auto* label = qobject_cast<TBxrLabel*>(control);
    // For a control that is not a TBxrLabel the common fields are filled and the rest is left
    // alone.
    if (!label) return;
    cbStretch->setChecked(label->Stretch());
    cbWordWrap->setChecked(label->WordWrap());
    edAngle->SetValue(label->Angle());
}

// Takes whole degrees from 0 to 359, with blanks around them ignored: " 90 " passes, while "360",
// "4.5" and an empty field give the message.
QString TfrmLabel::Problem() const
{
    bool ok = false;
    const int angle = edAngle->text().trimmed().toInt(&ok);
    if (!ok || angle < 0 || angle > 359) return GetString(LanguageShift(), 11312);
    return QString();
}

void TfrmLabel::WriteTo(TBxrControl* control)
{
    TfrmControl::WriteTo(control);
    auto* label = qobject_cast<TBxrLabel*>(control);
    if (!label) return;
    // For other kinds the name field is not written back, even if its text was changed.
    if (Kind() == tcLabel) label->SetDisplayName(edDisplayName->text());
    label->SetStretch(cbStretch->isChecked());
    label->SetWordWrap(cbWordWrap->isChecked());
    // Does not check the angle again: toInt gives 0 for text that is no number, so Problem has to
    // pass before this is called.
    label->SetAngle(edAngle->text().trimmed().toInt());
}

// Uses a plain TfrmControl as a text window: kind tcNone hides the picture, and with the
// description page chosen and the tab bar hidden, just the memo and the buttons remain. The text
// goes back into the name field on OK and reaches the label later, through WriteTo.
void TfrmLabel::editText()
{
    TfrmControl text(tcNone, LanguageShift(), this);
    text.setObjectName(QStringLiteral("frmLabelText"));
    text.setWindowTitle(lblDisplayName->text());
    text.pcElement->setCurrentWidget(text.tsDescription);
    text.pcElement->tabBar()->hide();
    text.memoDescription->setPlainText(edDisplayName->text());
    text.resize(420, 260);
    if (text.exec() == QDialog::Accepted) edDisplayName->setText(text.memoDescription->toPlainText());
}

}   // namespace Bxr

/*
 * Lets the user compose a format string from controls and shows a sample formatted with it. The
 * string is a row of "@" codes, each followed by its parameter, if it has one, and a blank;
 * GetFormatString builds it from the controls and ReadFormat sets the controls from it, so a
 * change of a code concerns both. edFormat carries the string: SetFormat stores it there, showing
 * the dialog reads it, and refreshing the sample rewrites it. m_reading suppresses that refresh
 * while many controls are set at once, and familyChanged and panelsChanged adapt the tabs and the
 * enabled panels.
 */
#include "designer/dialogs/FormatDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "expr/TextHelpers.h"
#include "expr/FormatCodes.h"
#include "resources/TextTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Bxr {

namespace {

const QString currencySign = QStringLiteral("\u00A4");

// Returns the widget with its own type, so that it can be created, named and assigned in one
// expression.
template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Limited to one character because ReadFormat takes back just the first character of a separator.
QLineEdit* charEdit(QWidget* parent, const char* name)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(1);
    e->setFixedWidth(40);
    return e;
}

// The position of Code in Text, or -1 (the first occurrence counts, case-sensitive).
int find(const QString& text, const QString& code)
{
    return int(text.indexOf(code));
}
// Callers include the closing blank in the code when a longer code starts the same way: "@T " does
// not match "@T24 ", whereas "@T" would.
bool has(const QString& text, const char* code)
{
    return find(text, QLatin1String(code)) >= 0;
}

// The parameter after a code: up to the next blank (a single blank when empty); empty when the
// code is absent.
QString param(const QString& text, const char* code, bool* present = nullptr)
{
    // The position passed on is counted from 1. For "@N @ND2 " and "@ND" the code is found at 3,
    // so the call gets 3 + 3 + 1 = 7, where the "2" stands when counting from 1.
    const int at = find(text, QLatin1String(code));
    if (present) *present = at >= 0;
    if (at < 0) return QString();
    return GetNextSpace(text, at + int(qstrlen(code)) + 1);
}

// The fallback is returned when the code is absent, has no parameter or has one that is not a
// whole number.
int paramNumber(const QString& text, const char* code, int fallback)
{
    bool ok = false;
    const int v = param(text, code).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Gives a blank when the code is absent, so callers that must tell this from a blank parameter
// test with has first.
QChar paramChar(const QString& text, const char* code)
{
    const QString p = param(text, code);
    return p.isEmpty() ? QChar(' ') : p.at(0);
}

// An index outside the list, such as 7 for a list of 6, clears the selection instead of choosing a
// wrong entry. The list must be filled before this is called.
void setIndex(QComboBox* box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}   // namespace

// The order matters: fillLists and UpdateStrings need the widgets of build, UpdateStrings needs
// the list items to rename and select, and familyChanged takes the tab titles that UpdateStrings
// has stored on the pages.
TfrmFormat::TfrmFormat(int shift, QWidget* parent) : QDialog(parent), m_shift(shift)
{
    setObjectName(QStringLiteral("frmFormat"));
    build();
    fillLists();
    UpdateStrings();
    familyChanged();
    panelsChanged();
}

// Creates the widgets and lays them out, then connects them at the very end. The check states set
// on the way therefore run no handler, while the lists filled afterwards already do.
void TfrmFormat::build()
{
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    main->addLayout(left, 1);

    auto* formatRow = new QHBoxLayout;
    lblFormat = named(new QLabel(this), "lblFormat");
    edFormat = named(new QLineEdit(this), "edFormat");
    MakeReadOnlyTextEdit(edFormat);
    lblFormat->setBuddy(edFormat);
    formatRow->addWidget(lblFormat);
    formatRow->addWidget(edFormat, 1);
    left->addLayout(formatRow);

    auto* families = new QHBoxLayout;
    rbCharacter = named(new QRadioButton(this), "rbCharacter");
    rbNumber = named(new QRadioButton(this), "rbNumber");
    rbDateTime = named(new QRadioButton(this), "rbDateTime");
    rbCharacter->setProperty("tag", 1);
    rbNumber->setProperty("tag", 2);
    rbDateTime->setProperty("tag", 3);
    rbCharacter->setChecked(true);
    families->addWidget(rbCharacter);
    families->addWidget(rbNumber);
    families->addWidget(rbDateTime);
    families->addStretch(1);
    left->addLayout(families);

    // The tab widget starts empty. The pages below are created as children of the dialog, and
    // familyChanged adds those that belong to the chosen family.
    pcFormat = named(new QTabWidget(this), "pcFormat");
    left->addWidget(pcFormat, 1);

    // String page
    tsString = named(new QWidget(this), "tsString");
    {
        auto* l = new QVBoxLayout(tsString);
        rbStringNone = named(new QRadioButton(tsString), "rbStringNone");
        rbUpperCase = named(new QRadioButton(tsString), "rbUpperCase");
        rbLowerCase = named(new QRadioButton(tsString), "rbLowerCase");
        rbProperCase = named(new QRadioButton(tsString), "rbProperCase");
        // A check box and not one of the radio buttons, since trimming can be combined with each
        // of the case conversions.
        cbTrim = named(new QCheckBox(tsString), "cbTrim");
        rbStringNone->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{rbStringNone, rbUpperCase, rbLowerCase, rbProperCase, cbTrim})
            l->addWidget(w);
        l->addStretch(1);
    }
    // Number page
    tsNumber = named(new QWidget(this), "tsNumber");
    {
        auto* l = new QVBoxLayout(tsNumber);
        cbDefaultNumber = named(new QCheckBox(tsNumber), "cbDefaultNumber");
        cbDefaultNumber->setChecked(true);
        l->addWidget(cbDefaultNumber);
        // The panel holds the settings that are written just when the default is switched off. The
        // four flags further down stay outside it because they apply to the default number format
        // as well.
        pnlNumber = named(new QWidget(tsNumber), "pnlNumber");
        auto* g = new QGridLayout(pnlNumber);
        g->setContentsMargins(16, 0, 0, 0);
        lblDecimals = new QLabel(pnlNumber);
        cbDecimals = named(new QComboBox(pnlNumber), "cbDecimals");
        lblNegatives = new QLabel(pnlNumber);
        cbNegatives = named(new QComboBox(pnlNumber), "cbNegatives");
        lblDecimalSeparator = new QLabel(pnlNumber);
        edDecimalSeparator = charEdit(pnlNumber, "edDecimalSeparator");
        cbThousands = named(new QCheckBox(pnlNumber), "cbThousands");
        edThousandSeparator = charEdit(pnlNumber, "edThousandSeparator");
        gbRoundBy = named(new QGroupBox(pnlNumber), "gbRoundBy");
        cbRoundBy = named(new QComboBox(gbRoundBy), "cbRoundBy");
        (new QHBoxLayout(gbRoundBy))->addWidget(cbRoundBy);
        g->addWidget(lblDecimals, 0, 0);
        g->addWidget(cbDecimals, 0, 1);
        g->addWidget(lblNegatives, 1, 0);
        g->addWidget(cbNegatives, 1, 1);
        g->addWidget(lblDecimalSeparator, 2, 0);
        g->addWidget(edDecimalSeparator, 2, 1, Qt::AlignLeft);
        g->addWidget(cbThousands, 3, 0);
        g->addWidget(edThousandSeparator, 3, 1, Qt::AlignLeft);
        g->addWidget(gbRoundBy, 0, 2, 4, 1, Qt::AlignTop);
        g->setColumnStretch(3, 1);
        l->addWidget(pnlNumber);
        auto* flags = new QGridLayout;
        cbBlankZero = named(new QCheckBox(tsNumber), "cbBlankZero");
        cbLeadingZeros = named(new QCheckBox(tsNumber), "cbLeadingZeros");
        cbScientific = named(new QCheckBox(tsNumber), "cbScientific");
        cbCurrencySign = named(new QCheckBox(tsNumber), "cbCurrencySign");
        flags->addWidget(cbBlankZero, 0, 0);
        flags->addWidget(cbLeadingZeros, 0, 1);
        flags->addWidget(cbScientific, 1, 0);
        flags->addWidget(cbCurrencySign, 1, 1);
        l->addLayout(flags);
        l->addStretch(1);
    }
    // Currency page
    tsCurrency = named(new QWidget(this), "tsCurrency");
    {
        auto* l = new QVBoxLayout(tsCurrency);
        cbDefaultCurrency = named(new QCheckBox(tsCurrency), "cbDefaultCurrency");
        cbDefaultCurrency->setChecked(true);
        l->addWidget(cbDefaultCurrency);
        pnlCurrency = named(new QWidget(tsCurrency), "pnlCurrency");
        auto* f = new QFormLayout(pnlCurrency);
        f->setContentsMargins(16, 0, 0, 0);
        lblCurrencySymbol = new QLabel(pnlCurrency);
        // A full edit and not a one-character one, because a currency symbol may have several
        // characters; ReadFormat accordingly takes the whole parameter.
        edCurrencySymbol = named(new QLineEdit(pnlCurrency), "edCurrencySymbol");
        edCurrencySymbol->setMaximumWidth(120);
        lblCurrencyPosition1 = new QLabel(pnlCurrency);
        cbCurrencyPosition1 = named(new QComboBox(pnlCurrency), "cbCurrencyPosition1");
        lblCurrencyPosition2 = new QLabel(pnlCurrency);
        cbCurrencyPosition2 = named(new QComboBox(pnlCurrency), "cbCurrencyPosition2");
        f->addRow(lblCurrencySymbol, edCurrencySymbol);
        f->addRow(lblCurrencyPosition1, cbCurrencyPosition1);
        f->addRow(lblCurrencyPosition2, cbCurrencyPosition2);
        l->addWidget(pnlCurrency);
        l->addStretch(1);
    }
    // Date page
    tsDate = named(new QWidget(this), "tsDate");
    {
        auto* l = new QVBoxLayout(tsDate);
        cbDateType = named(new QComboBox(tsDate), "cbDateType");
        l->addWidget(cbDateType);
        pnlDate = named(new QWidget(tsDate), "pnlDate");
        auto* g = new QGridLayout(pnlDate);
        g->setContentsMargins(0, 0, 0, 0);
        lblDateSeparator = new QLabel(pnlDate);
        edDateSeparator = charEdit(pnlDate, "edDateSeparator");
        lblDateOrder = new QLabel(pnlDate);
        cbDateOrder = named(new QComboBox(pnlDate), "cbDateOrder");
        lblDateDay = new QLabel(pnlDate);
        cbDateDay = named(new QComboBox(pnlDate), "cbDateDay");
        lblDateMonth = new QLabel(pnlDate);
        cbDateMonth = named(new QComboBox(pnlDate), "cbDateMonth");
        lblDateYear = new QLabel(pnlDate);
        cbDateYear = named(new QComboBox(pnlDate), "cbDateYear");
        // The weekday has its own separator, apart from the one between day, month and year, and
        // both are written as separate codes.
        gbDayOfWeek = named(new QGroupBox(pnlDate), "gbDayOfWeek");
        cbDateDW = named(new QComboBox(gbDayOfWeek), "cbDateDW");
        lblDWSeparator = new QLabel(gbDayOfWeek);
        edDWSeparator = charEdit(gbDayOfWeek, "edDWSeparator");
        auto* dw = new QHBoxLayout(gbDayOfWeek);
        dw->addWidget(cbDateDW);
        dw->addWidget(lblDWSeparator);
        dw->addWidget(edDWSeparator);
        dw->addStretch(1);
        g->addWidget(lblDateSeparator, 0, 0);
        g->addWidget(edDateSeparator, 0, 1, Qt::AlignLeft);
        g->addWidget(lblDateOrder, 1, 0);
        g->addWidget(cbDateOrder, 1, 1);
        g->addWidget(lblDateDay, 0, 2);
        g->addWidget(cbDateDay, 0, 3);
        g->addWidget(lblDateMonth, 1, 2);
        g->addWidget(cbDateMonth, 1, 3);
        g->addWidget(lblDateYear, 2, 2);
        g->addWidget(cbDateYear, 2, 3);
        g->addWidget(gbDayOfWeek, 3, 0, 1, 4);
        l->addWidget(pnlDate);
        l->addStretch(1);
    }
    // Time page
    tsTime = named(new QWidget(this), "tsTime");
    {
        auto* l = new QVBoxLayout(tsTime);
        cbTimeType = named(new QComboBox(tsTime), "cbTimeType");
        l->addWidget(cbTimeType);
        pnlTime = named(new QWidget(tsTime), "pnlTime");
        auto* g = new QGridLayout(pnlTime);
        g->setContentsMargins(0, 0, 0, 0);
        rbHour24 = named(new QRadioButton(pnlTime), "rbHour24");
        rbHour12 = named(new QRadioButton(pnlTime), "rbHour12");
        rbHour24->setChecked(true);
        // Radio buttons are exclusive among all the buttons below their parent, which would
        // join the sets of this dialog (and let a click on the chosen one clear it): a group
        // per set.
        for (const QList<QRadioButton*>& set :
             {QList<QRadioButton*>{rbCharacter, rbNumber, rbDateTime},
              QList<QRadioButton*>{rbStringNone, rbUpperCase, rbLowerCase, rbProperCase},
              QList<QRadioButton*>{rbHour24, rbHour12}}) {
            // A button group is exclusive by default. The dialog owns it, so it lives as long as
            // the buttons.
            auto* group = new QButtonGroup(this);
            for (QRadioButton* rb : set) group->addButton(rb);
        }
        lblStringAM = new QLabel(pnlTime);
        edStringAM = named(new QLineEdit(pnlTime), "edStringAM");
        lblStringPM = new QLabel(pnlTime);
        edStringPM = named(new QLineEdit(pnlTime), "edStringPM");
        edStringAM->setMaximumWidth(80);
        edStringPM->setMaximumWidth(80);
        lblAMPMPosition = new QLabel(pnlTime);
        cbAMPMPosition = named(new QComboBox(pnlTime), "cbAMPMPosition");
        lblTimeSeparator = new QLabel(pnlTime);
        edTimeSeparator = charEdit(pnlTime, "edTimeSeparator");
        lblTimeHour = new QLabel(pnlTime);
        cbTimeHour = named(new QComboBox(pnlTime), "cbTimeHour");
        lblTimeMinute = new QLabel(pnlTime);
        cbTimeMinute = named(new QComboBox(pnlTime), "cbTimeMinute");
        lblTimeSecond = new QLabel(pnlTime);
        cbTimeSecond = named(new QComboBox(pnlTime), "cbTimeSecond");
        g->addWidget(rbHour24, 0, 0);
        g->addWidget(rbHour12, 0, 1);
        g->addWidget(lblStringAM, 1, 0);
        g->addWidget(edStringAM, 1, 1);
        g->addWidget(lblStringPM, 2, 0);
        g->addWidget(edStringPM, 2, 1);
        g->addWidget(lblAMPMPosition, 3, 0);
        g->addWidget(cbAMPMPosition, 3, 1);
        g->addWidget(lblTimeSeparator, 4, 0);
        g->addWidget(edTimeSeparator, 4, 1, Qt::AlignLeft);
        g->addWidget(lblTimeHour, 1, 2);
        g->addWidget(cbTimeHour, 1, 3);
        g->addWidget(lblTimeMinute, 2, 2);
        g->addWidget(cbTimeMinute, 2, 3);
        g->addWidget(lblTimeSecond, 3, 2);
        g->addWidget(cbTimeSecond, 3, 3);
        l->addWidget(pnlTime);
        l->addStretch(1);
    }

    gbSample = named(new QGroupBox(this), "gbSample");
    lblSample = named(new QLabel(gbSample), "lblSample");
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setMinimumHeight(32);
    QFont bold = lblSample->font();
    bold.setBold(true);
    lblSample->setFont(bold);
    lblSample->setStyleSheet(QStringLiteral("color: navy"));
    // A label has no clicked signal, so the dialog watches its events; see eventFilter.
    lblSample->installEventFilter(this);
    (new QVBoxLayout(gbSample))->addWidget(lblSample);
    left->addWidget(gbSample);

    auto* right = new QVBoxLayout;
    // Only the two buttons are kept from the helper. They are used after its result is deleted, so
    // that result must not own them.
    delete AddOkCancel(this, m_shift, btnOK, btnCancel);   // the buttons stand in the right column
    right->addWidget(btnOK);
    right->addWidget(btnCancel);
    right->addStretch(1);
    imgFormat = named(new QLabel(this), "imgFormat");
    imgFormat->setPixmap(KindPicture(tcExpression));
    right->addWidget(imgFormat, 0, Qt::AlignHCenter);
    main->addLayout(right);

    // Every control refreshes the sample; families, defaults and types also reshape the pages.
    auto sample = [this] {
        // While ReadFormat or UpdateStrings sets the controls one by one, a refresh would write a
        // half-finished format into edFormat.
        if (!m_reading) SetSampleText();
    };
    // findChildren searches through the nested pages and panels too. It sees just what exists at
    // this moment, so a new control has to be created above this point to refresh the sample.
    for (QRadioButton* rb : findChildren<QRadioButton*>()) connect(rb, &QRadioButton::toggled, this, sample);
    for (QCheckBox* cb : findChildren<QCheckBox*>()) connect(cb, &QCheckBox::toggled, this, sample);
    for (QComboBox* cb : findChildren<QComboBox*>())
        connect(cb, qOverload<int>(&QComboBox::currentIndexChanged), this, sample);
    // edFormat is left out because SetSampleText writes to it, and its change would call
    // SetSampleText again.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != edFormat) connect(e, &QLineEdit::textChanged, this, sample);
    // Choosing another family toggles two buttons, so this handler runs for both; once the tabs
    // fit the family, familyChanged returns early.
    for (QRadioButton* rb : {rbCharacter, rbNumber, rbDateTime})
        connect(rb, &QRadioButton::toggled, this, [this] {
            familyChanged();
            if (!m_reading) SetSampleText();
        });
    // The currency sign decides whether the number family has a currency tab.
    connect(cbCurrencySign, &QCheckBox::toggled, this, [this] {
        familyChanged();
        if (!m_reading) SetSampleText();
    });
    // No extra refresh is needed here, because panelsChanged updates the sample itself.
    for (QCheckBox* cb : {cbDefaultNumber, cbDefaultCurrency})
        connect(cb, &QCheckBox::toggled, this, [this] { panelsChanged(); });
    for (QComboBox* cb : {cbDateType, cbTimeType})
        connect(cb, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { panelsChanged(); });
}

// The order of most lists is part of the format: GetFormatString writes the index, so "MDY" at
// index 2 becomes "@DO2 ". Inserting or moving an entry would change the meaning of stored
// formats. Decimals and rounding are the exception and are written as text.
void TfrmFormat::fillLists()
{
    for (int i = 0; i <= 9; ++i) cbDecimals->addItem(QString::number(i));
    // Empty entries here and below are placeholders that keep the indexes in place;
    // FillStringsFromRes gives them their translated texts.
    cbNegatives->addItems({QString(), QStringLiteral("-123"), QStringLiteral("123-"), QStringLiteral("(123)")});
    // ReadFormat looks these texts up after turning the decimal separator into a point, so they
    // must be spelled with a point.
    cbRoundBy->addItems({"0.0000001", "0.000001", "0.00001", "0.0001", "0.001", "0.01", "0.1", "1", "10", "100", "1000",
                         "10000", "100000", "1000000"});
    for (const char* p : {"\u00A41", "1\u00A4", "\u00A4 1", "1 \u00A4"})
        cbCurrencyPosition1->addItem(QString::fromUtf8(p));
    for (const char* p :
         {"(\u00A41)", "-\u00A41", "\u00A4-1", "\u00A41-", "(1\u00A4)", "-1\u00A4", "1-\u00A4", "1\u00A4-", "-1 \u00A4",
          "-\u00A4 1", "1 \u00A4-", "\u00A4 1-", "\u00A4 -1", "1- \u00A4", "(\u00A4 1)", "(1 \u00A4)"})
        cbCurrencyPosition2->addItem(QString::fromUtf8(p));
    // Index 0 and 1 stand for the two ready-made formats, 2 for the user's own settings and 3 for
    // leaving this part out; GetFormatString and panelsChanged depend on these numbers.
    for (int i = 0; i < 4; ++i) {
        cbDateType->addItem(QString());
        cbTimeType->addItem(QString());
    }
    cbDateOrder->addItems({"DMY", "DYM", "MDY", "MYD", "YMD", "YDM"});
    cbDateDay->addItems({"1", "01", QString()});
    cbDateMonth->addItems({"1", "01", "Jan", "January", QString()});
    cbDateYear->addItems({"99", "1999", QString()});
    cbDateDW->addItems({QString(), QString(), QString()});
    cbAMPMPosition->addItems({QString::fromUtf8("\u00A4 02:14"), QString::fromUtf8("02:14 \u00A4")});
    for (QComboBox* b : {cbTimeHour, cbTimeMinute, cbTimeSecond}) b->addItems({"1", "01", QString()});
}

// Loads the texts and resets lists and edits to the defaults, partly taken from the format
// settings. Settings already read from a format are lost, so it has to come before ReadFormat.
void TfrmFormat::UpdateStrings()
{
    // The previous state is restored at the end and not simply cleared, so that a call made during
    // reading does not switch refreshing back on.
    const bool was = m_reading;
    m_reading = true;
    FillStringsFromRes();
    const TFormatSettings& fs = DefaultFormatSettings();
    // A number of digits outside 0 to 9 leaves the list without a selection.
    setIndex(cbDecimals, GetIDigits());
    cbNegatives->setCurrentIndex(1);
    edDecimalSeparator->setText(QString(fs.DecimalSeparator));
    edThousandSeparator->setText(QString(fs.ThousandSeparator));
    // Index 7 is the entry "1", that is, rounding to whole numbers.
    cbRoundBy->setCurrentIndex(7);
    edCurrencySymbol->setText(fs.CurrencyString);
    setIndex(cbCurrencyPosition1, fs.CurrencyFormat);
    setIndex(cbCurrencyPosition2, fs.NegCurrFormat);
    cbDateType->setCurrentIndex(1);
    edDateSeparator->setText(QString(fs.DateSeparator));
    cbDateOrder->setCurrentIndex(0);
    cbDateDay->setCurrentIndex(1);
    cbDateMonth->setCurrentIndex(1);
    cbDateYear->setCurrentIndex(1);
    cbDateDW->setCurrentIndex(2);
    cbTimeType->setCurrentIndex(1);
    edTimeSeparator->setText(QString(fs.TimeSeparator));
    edStringAM->setText(fs.TimeAMString);
    edStringPM->setText(fs.TimePMString);
    cbAMPMPosition->setCurrentIndex(1);
    cbTimeHour->setCurrentIndex(1);
    cbTimeMinute->setCurrentIndex(1);
    cbTimeSecond->setCurrentIndex(1);
    m_reading = was;
    // Sets the panels to match the new types and, unless a reading is still going on, refreshes
    // the sample once for all the changes above.
    panelsChanged();
}

// Changes texts only: setItemText leaves the selected index alone, so the choices survive. The
// items must exist already, since setItemText ignores an index beyond the list.
void TfrmFormat::FillStringsFromRes()
{
    const int s = m_shift;
    auto t = [s](int id) { return GetString(s, id); };
    setWindowTitle(t(11800));
    lblFormat->setText(t(11302));
    gbSample->setTitle(t(11801));
    rbCharacter->setText(t(11810));
    rbNumber->setText(t(11811));
    rbDateTime->setText(t(11812));
    // The tabs are (re)added by familyChanged; their texts live on the pages.
    tsString->setWindowTitle(t(11820));
    tsNumber->setWindowTitle(t(11830));
    tsCurrency->setWindowTitle(t(11850));
    tsDate->setWindowTitle(t(11860));
    tsTime->setWindowTitle(t(11870));
    // Concerns the tabs already on show; during construction there are none yet, and familyChanged
    // later takes the titles from the pages.
    for (int i = 0; i < pcFormat->count(); ++i) pcFormat->setTabText(i, pcFormat->widget(i)->windowTitle());
    rbStringNone->setText(t(11802));
    rbUpperCase->setText(t(11821));
    rbLowerCase->setText(t(11822));
    rbProperCase->setText(t(11823));
    cbTrim->setText(t(11824));
    cbDefaultNumber->setText(t(11803));
    lblDecimals->setText(t(11831));
    lblNegatives->setText(t(11832));
    cbNegatives->setItemText(0, t(11802));
    lblDecimalSeparator->setText(t(11833));
    cbThousands->setText(t(11834));
    gbRoundBy->setTitle(t(11835));
    cbBlankZero->setText(t(11840));
    cbLeadingZeros->setText(t(11841));
    cbScientific->setText(t(11842));
    cbCurrencySign->setText(t(11843));
    cbDefaultCurrency->setText(t(11803));
    lblCurrencySymbol->setText(t(11851));
    lblCurrencyPosition1->setText(t(11852));
    lblCurrencyPosition2->setText(t(11853));
    // Both type lists get the same four texts, in the order that fillLists reserved and
    // GetFormatString evaluates.
    for (QComboBox* b : {cbDateType, cbTimeType}) {
        b->setItemText(0, t(11804));
        b->setItemText(1, t(11805));
        b->setItemText(2, t(11806));
        b->setItemText(3, t(11802));
    }
    lblDateSeparator->setText(t(11861));
    lblDateOrder->setText(t(11862));
    lblDateDay->setText(t(11863));
    lblDateMonth->setText(t(11864));
    lblDateYear->setText(t(11865));
    gbDayOfWeek->setTitle(t(11866));
    lblDWSeparator->setText(t(11867));
    cbDateDay->setItemText(2, t(11802));
    cbDateMonth->setItemText(4, t(11802));
    cbDateYear->setItemText(2, t(11802));
    cbDateDW->setItemText(0, t(11808));
    cbDateDW->setItemText(1, t(11807));
    cbDateDW->setItemText(2, t(11802));
    rbHour24->setText(t(11871));
    rbHour12->setText(t(11872));
    lblStringAM->setText(t(11873));
    lblStringPM->setText(t(11874));
    lblAMPMPosition->setText(t(11875));
    lblTimeSeparator->setText(t(11876));
    lblTimeHour->setText(t(11877));
    lblTimeMinute->setText(t(11878));
    lblTimeSecond->setText(t(11879));
    for (QComboBox* b : {cbTimeHour, cbTimeMinute, cbTimeSecond}) b->setItemText(2, t(11802));
    btnOK->setText(t(11112));
    btnCancel->setText(t(11113));
}

// Works out which pages the chosen family needs and rebuilds the tabs if they differ. Characters
// have one page, numbers one or two depending on the currency sign, and date and time two.
void TfrmFormat::familyChanged()
{
    QList<QWidget*> pages;
    QWidget* active = tsString;
    if (rbCharacter->isChecked()) {
        pages = {tsString};
    } else if (rbNumber->isChecked()) {
        pages = {tsNumber};
        if (cbCurrencySign->isChecked()) pages.append(tsCurrency);
        active = tsNumber;
    } else {
        pages = {tsDate, tsTime};
        active = tsDate;
    }
    // Read before the tabs are removed, since removing them changes the current page. It is null
    // while there are no tabs, and then the family's main page is chosen.
    QWidget* current = pcFormat->currentWidget();
    bool same = pcFormat->count() == pages.size();
    // The pages are compared just when the counts agree; the loop stops at the first difference.
    for (int i = 0; same && i < pages.size(); ++i) same = pcFormat->widget(i) == pages[i];
    // Leaving here keeps the user on the tab in use and saves a rebuild.
    if (same) return;
    while (pcFormat->count() > 0) pcFormat->removeTab(0);
    // Removing a tab does not delete its page, so the same pages and the settings on them are
    // added again here.
    for (QWidget* p : pages) pcFormat->addTab(p, p->windowTitle());
    // A page outside the tab widget is still a child widget, and one that was never added would
    // appear on top of the dialog unless hidden.
    for (QWidget* w : {tsString, tsNumber, tsCurrency, tsDate, tsTime})
        if (!pages.contains(w)) w->hide();
    // Ticking the currency sign on the number page adds the second tab but stays on the number
    // page, because that page is in the new set too.
    pcFormat->setCurrentWidget(pages.contains(current) && current != tsCurrency ? current : active);
}

// Enables the detail settings where the defaults are switched off or the type is 2, the user's own
// format. Disabled controls keep their values, so switching back brings them up again.
void TfrmFormat::panelsChanged()
{
    pnlNumber->setEnabled(!cbDefaultNumber->isChecked());
    pnlCurrency->setEnabled(!cbDefaultCurrency->isChecked());
    pnlDate->setEnabled(cbDateType->currentIndex() == 2);
    pnlTime->setEnabled(cbTimeType->currentIndex() == 2);
    // Runs after the enabled states are set, so the helper meets the panels in their new state.
    for (QWidget* p : {pnlNumber, pnlCurrency, pnlDate, pnlTime}) SetPanelEnabled(p);
    if (!m_reading) SetSampleText();
}

// Builds the string from the controls without changing anything. For a number with its own
// settings the result may be "@N @ND2 @NN1 @NS. @NT, @NR0.01 ", where 2 is the text of the
// decimals list and 1 the index of "-123".
QString TfrmFormat::GetFormatString() const
{
    QString f;
    // The closing blank is required: it ends the parameter for the reader and lets has tell "@DS "
    // from longer codes.
    auto code = [&f](const char* c, const QString& p) { f += QLatin1String(c) + p + QLatin1Char(' '); };
    if (rbCharacter->isChecked()) {
        f = QStringLiteral("@C ");
        if (rbUpperCase->isChecked())
            f += QStringLiteral("@U ");
        else if (rbLowerCase->isChecked())
            f += QStringLiteral("@L ");
        else if (rbProperCase->isChecked())
            f += QStringLiteral("@P ");
        if (cbTrim->isChecked()) f += QStringLiteral("@T ");
        return f;
    }
    if (rbNumber->isChecked()) {
        f = QStringLiteral("@N ");
        if (!cbDefaultNumber->isChecked()) {
            code("@ND", cbDecimals->currentText());
            code("@NN", QString::number(cbNegatives->currentIndex()));
            code("@NS", edDecimalSeparator->text());
            // With the box unticked the code is missing altogether, which ReadFormat takes as no
            // thousands separator.
            if (cbThousands->isChecked()) code("@NT", edThousandSeparator->text());
            code("@NR", cbRoundBy->currentText());
        }
        if (cbBlankZero->isChecked()) f += QStringLiteral("@NB ");
        if (cbLeadingZeros->isChecked()) f += QStringLiteral("@NL ");
        if (cbScientific->isChecked()) f += QStringLiteral("@NS ");
        if (cbCurrencySign->isChecked()) {
            // The sign is written even with default currency settings; symbol and positions follow
            // just when the default is off.
            f += QStringLiteral("@CT ");
            if (!cbDefaultCurrency->isChecked()) {
                code("@CS", edCurrencySymbol->text());
                code("@CP", QString::number(cbCurrencyPosition1->currentIndex()));
                code("@CN", QString::number(cbCurrencyPosition2->currentIndex()));
            }
        }
        return f;
    }
    // Date and time are independent and appended one after the other: type 1 for both gives "@D
    // @DS @T @TS ". Type 3 adds nothing, so with 3 for both the result is an empty string.
    switch (cbDateType->currentIndex()) {
    case 0: f += QStringLiteral("@D @DL "); break;
    case 1: f += QStringLiteral("@D @DS "); break;
    case 2:
        f += QStringLiteral("@D ");
        // ReadFormat recognises the user's own date format by this code, so it must be written
        // even when the separator is empty.
        code("@DR", edDateSeparator->text());
        code("@DO", QString::number(cbDateOrder->currentIndex()));
        code("@DD", QString::number(cbDateDay->currentIndex()));
        code("@DM", QString::number(cbDateMonth->currentIndex()));
        code("@DY", QString::number(cbDateYear->currentIndex()));
        code("@DW", QString::number(cbDateDW->currentIndex()));
        code("@DV", edDWSeparator->text());
        break;
    default: break;
    }
    switch (cbTimeType->currentIndex()) {
    case 0: f += QStringLiteral("@T @TL "); break;
    case 1: f += QStringLiteral("@T @TS "); break;
    case 2:
        f += QStringLiteral("@T ");
        // The parts of the 12-hour clock below are written for the 24-hour clock too, so the AM
        // and PM texts are not lost when the format is read again.
        f += rbHour24->isChecked() ? QStringLiteral("@T24 ") : QStringLiteral("@T12 ");
        code("@TD", edTimeSeparator->text());
        code("@TA", edStringAM->text());
        code("@TP", edStringPM->text());
        code("@TI", QString::number(cbAMPMPosition->currentIndex()));
        code("@TH", QString::number(cbTimeHour->currentIndex()));
        code("@TM", QString::number(cbTimeMinute->currentIndex()));
        code("@TS", QString::number(cbTimeSecond->currentIndex()));
        break;
    default: break;
    }
    return f;
}

// Takes the format from the controls and not from edFormat, which it overwrites. Called between
// SetFormat and the first showing, it would replace the stored format with the initial settings.
QString TfrmFormat::GetFormat()
{
    SetReadOnlyText(edFormat, GetFormatString());
    return edFormat->text();
}

// Stores the text without touching the controls; showEvent has ReadFormat carry it over to them.
void TfrmFormat::SetFormat(const QString& text)
{
    SetReadOnlyText(edFormat, text);
}

// Finds the family by its leading code and sets the controls from the codes present. The refresh
// at the end writes the format anew from the controls, so codes the dialog does not know disappear
// from edFormat.
void TfrmFormat::ReadFormat()
{
    const QString t = edFormat->text();
    // Without a format the controls keep their present settings, and the refresh puts the matching
    // string into edFormat.
    if (t.isEmpty()) {
        SetSampleText();
        return;
    }
    m_reading = true;
    // Characters have to be tested before date and time, because "@T " means trimming here and a
    // time there.
    if (has(t, "@C ")) {
        rbCharacter->setChecked(true);
        // The checked button of an exclusive group cannot be unchecked by setChecked(false).
        // Checking this one first clears an earlier choice when none of the three codes is
        // present.
        rbStringNone->setChecked(true);
        rbUpperCase->setChecked(has(t, "@U "));
        rbLowerCase->setChecked(has(t, "@L "));
        rbProperCase->setChecked(has(t, "@P "));
        cbTrim->setChecked(has(t, "@T "));
    } else if (has(t, "@N ")) {
        rbNumber->setChecked(true);
        // A single detail code is enough to show that the default is not in use, and the default
        // box is then cleared.
        bool anyCode = false;
        bool present = false;
        const QString decimals = param(t, "@ND", &present);
        if (present) {
            // A number that is not listed, such as 12, gives -1 and leaves the list without a
            // selection.
            cbDecimals->setCurrentIndex(cbDecimals->findText(decimals));
            anyCode = true;
        }
        if (has(t, "@NN")) {
            setIndex(cbNegatives, paramNumber(t, "@NN", -1));
            anyCode = true;
        }
        // "@NS" followed by a character is the decimal separator; "@NS" and a blank is the
        // scientific flag, which the default number format also writes.
        int sep = -1;
        bool scientific = false;
        // In "@NS. @NS " the first hit at 0 is followed by a point and gives the separator; the
        // second at 5 is followed by a blank and sets the flag. If several separators occur, the
        // first one counts.
        for (int at = int(t.indexOf(QLatin1String("@NS"))); at >= 0;
             at = int(t.indexOf(QLatin1String("@NS"), at + 3))) {
            if (at + 3 < t.size() && t.at(at + 3) != QLatin1Char(' ')) {
                if (sep < 0) sep = at;
            } else {
                scientific = true;
            }
        }
        if (sep >= 0) {
            edDecimalSeparator->setText(QString(t.at(sep + 3)));
            anyCode = true;
        }
        cbThousands->setChecked(has(t, "@NT"));
        if (has(t, "@NT")) {
            edThousandSeparator->setText(QString(paramChar(t, "@NT")));
            anyCode = true;
        }
        const QString round = param(t, "@NR", &present);
        if (present) {
            // The list is spelled with points, so with a comma as decimal separator "0,01" is
            // turned into "0.01" before it is looked up.
            cbRoundBy->setCurrentIndex(
                cbRoundBy->findText(ReplaceChr(round, DefaultFormatSettings().DecimalSeparator, QLatin1Char('.'))));
            anyCode = true;
        }
        if (anyCode) cbDefaultNumber->setChecked(false);
        cbBlankZero->setChecked(has(t, "@NB "));
        cbLeadingZeros->setChecked(has(t, "@NL "));
        cbScientific->setChecked(scientific);
        // Through its toggled signal this also adds or removes the currency tab.
        cbCurrencySign->setChecked(has(t, "@CT "));
        if (has(t, "@CT ")) {
            const TFormatSettings& fs = DefaultFormatSettings();
            bool currencyCode = false;
            const QString symbol = param(t, "@CS", &present);
            if (present) {
                // param returns a single blank for an empty parameter, which must become an empty
                // symbol again.
                edCurrencySymbol->setText(symbol.trimmed().isEmpty() ? QString() : symbol);
                currencyCode = true;
            }
            if (has(t, "@CP")) {
                // An unreadable number falls back to the position from the format settings; a
                // readable one beyond the list clears the selection.
                setIndex(cbCurrencyPosition1, paramNumber(t, "@CP", fs.CurrencyFormat));
                currencyCode = true;
            }
            if (has(t, "@CN")) {
                setIndex(cbCurrencyPosition2, paramNumber(t, "@CN", fs.NegCurrFormat));
                currencyCode = true;
            }
            if (currencyCode) cbDefaultCurrency->setChecked(false);
        }
    } else if (has(t, "@D ") || has(t, "@T ")) {
        rbDateTime->setChecked(true);
        // A missing date code means that the format has no date part, hence type 3. Type 2 is
        // recognised by the separator code, which GetFormatString writes for such dates.
        if (!has(t, "@D "))
            cbDateType->setCurrentIndex(3);
        else if (has(t, "@DL "))
            cbDateType->setCurrentIndex(0);
        else if (has(t, "@DS "))
            cbDateType->setCurrentIndex(1);
        else
            cbDateType->setCurrentIndex(has(t, "@DR") ? 2 : 3);
        if (cbDateType->currentIndex() >= 2) {
            // Each detail is set just when its code is present, so a shorter format leaves the
            // other controls at their defaults or previous values.
            if (has(t, "@DR")) edDateSeparator->setText(QString(paramChar(t, "@DR")));
            if (has(t, "@DO")) setIndex(cbDateOrder, paramNumber(t, "@DO", 0));
            if (has(t, "@DD")) setIndex(cbDateDay, paramNumber(t, "@DD", 1));
            if (has(t, "@DM")) setIndex(cbDateMonth, paramNumber(t, "@DM", 1));
            if (has(t, "@DY")) setIndex(cbDateYear, paramNumber(t, "@DY", 1));
            // An empty weekday separator comes back as a blank and is emptied again, whereas the
            // date separator above keeps a blank as it is.
            if (has(t, "@DV"))
                edDWSeparator->setText(param(t, "@DV").trimmed().isEmpty() ? QString() : QString(paramChar(t, "@DV")));
            if (has(t, "@DW")) setIndex(cbDateDW, paramNumber(t, "@DW", 1));
        }
        if (!has(t, "@T ")) {
            cbTimeType->setCurrentIndex(3);
        } else if (has(t, "@TL ")) {
            cbTimeType->setCurrentIndex(0);
        } else if (has(t, "@TS ")) {
            cbTimeType->setCurrentIndex(1);
        } else {
            // A time that is neither of the two ready-made formats is taken as the user's own,
            // even if details are missing.
            cbTimeType->setCurrentIndex(2);
            if (has(t, "@T12 "))
                rbHour12->setChecked(true);
            else if (has(t, "@T24 "))
                rbHour24->setChecked(true);
            if (has(t, "@TD")) edTimeSeparator->setText(QString(paramChar(t, "@TD")));
            // Trimming turns the blank that stands for an empty parameter back into an empty text.
            if (has(t, "@TA")) edStringAM->setText(param(t, "@TA").trimmed());
            if (has(t, "@TP")) edStringPM->setText(param(t, "@TP").trimmed());
            if (has(t, "@TI")) {
                // One digit is enough for the two positions; anything else selects 1, the text
                // after the time. Taking the first character relies on param returning at least a
                // blank for a code that is present.
                const QString p = param(t, "@TI");
                setIndex(cbAMPMPosition, p.at(0).isDigit() ? p.at(0).digitValue() : 1);
            }
            if (has(t, "@TH")) setIndex(cbTimeHour, paramNumber(t, "@TH", 1));
            if (has(t, "@TM")) setIndex(cbTimeMinute, paramNumber(t, "@TM", 1));
            if (has(t, "@TS")) setIndex(cbTimeSecond, paramNumber(t, "@TS", 1));
        }
    } else {
        cbTimeType->setCurrentIndex(3);
    }
    // Cleared before the two calls below, so that panelsChanged refreshes the sample with the
    // finished settings.
    m_reading = false;
    familyChanged();
    panelsChanged();
}

// GetFormat also updates edFormat, so the string shown and the sample come from the same settings.
// The number is negative and has eight digits, which makes the negative pattern and the thousands
// separator visible.
void TfrmFormat::SetSampleText()
{
    const QString format = GetFormat();
    QString value;
    if (rbCharacter->isChecked())
        value = GetString(m_shift, 11825);
    else if (rbNumber->isChecked())
        value = QStringLiteral("-19710214");
    else
        value = QStringLiteral("25978") + DefaultFormatSettings().DecimalSeparator + QStringLiteral("9176666");
    lblSample->setText(GetTextByFormat(value, format));
}

// The controls are set before the dialog appears, so the caller just has to call SetFormat
// beforehand.
void TfrmFormat::showEvent(QShowEvent* event)
{
    ReadFormat();
    QDialog::showEvent(event);
}

bool TfrmFormat::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the sample draws it again. The event is not consumed but passed on to the base
    // class.
    if (watched == lblSample && event->type() == QEvent::MouseButtonRelease) SetSampleText();
    return QDialog::eventFilter(watched, event);
}

// Stores the final string before the dialog closes; Cancel does not come through here.
void TfrmFormat::accept()
{
    SetReadOnlyText(edFormat, GetFormatString());
    QDialog::accept();
}

// Replaces the caller's format on OK and returns true; on Cancel it returns false and leaves the
// format as it was.
bool EditFormat(QString& format, int shift, QWidget* parent)
{
    TfrmFormat dlg(shift, parent);
    dlg.SetFormat(format);
    if (dlg.exec() != QDialog::Accepted) return false;
    format = dlg.GetFormat();
    return true;
}

}   // namespace Bxr

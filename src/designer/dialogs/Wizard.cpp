/*
 * Leads the user through building a report's layout: type and style, a data source if the report
 * has none, fields with an optional detail, groups, and calculations. The constructor builds the
 * pages in a stacked widget; typeChanged and stepChanged turn the step number into a page, and
 * Next makes the data set when it leaves the data page. When the data sets change, fillFields
 * refills the field, group, calculation and key lists. RunReportWizard generates the bands only if
 * the dialog was finished; cancelling deletes the data sets it made.
 */
#include "designer/dialogs/Wizard.h"

#include "designer/DesignerHooks.h"

#include "designer/dialogs/DialogKit.h"
#include "designer/dialogs/WizardData.h"
#include "expr/TextHelpers.h"
#include "platform/data/Database.h"
#include "platform/data/Session.h"
#include "platform/data/SqlDataSet.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// One more than the rows of the table: the loops count to calcRows - 1, which gives 19 rows
// numbered 1 to 19.
constexpr int calcRows = 20;

// The style sketch: a schematic page. Columnar reports show a row of captions over a grid of
// value blocks, tabular ones a column of caption/value pairs per record; the style adds its
// rules (standard: a line under the title; executive: a coloured title bar; presentative:
// lines above and below the title and under captions; corporative: a thick line over the title).
class TSketch : public QWidget {
public:
    // Keeps a pointer to the wizard and asks it for type and style at each paint, so a change of
    // either needs no more than update().
    TSketch(TfrmBxrWizard* wizard, QWidget* parent) : QWidget(parent), m_wizard(wizard) { setMinimumSize(180, 220); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::gray, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const int type = m_wizard->ReportType();
        if (type == 0) return;
        const int style = m_wizard->ReportStyle();
        const QRectF page = QRectF(rect()).adjusted(14, 12, -14, -12);
        const QColor accent[] = {Qt::black, QColor(0, 128, 128), QColor(128, 0, 0), QColor(0, 0, 128)};
        // ReportStyle gives 0 to 3, which is exactly the range of accent; a further style needs a
        // colour here.
        const QColor ink = accent[style];
        const QRectF title(page.left(), page.top(), page.width() * 0.6, 12);
        if (style == 1) p.fillRect(QRectF(page.left(), page.top() - 2, page.width(), 16), ink);
        p.fillRect(title.adjusted(style == 1 ? 4 : 0, 0, 0, 0), style == 1 ? QColor(255, 255, 0) : ink);
        p.setPen(QPen(ink, style == 3 ? 3 : 2));
        if (style == 0 || style == 2)
            p.drawLine(QPointF(page.left(), title.bottom() + 4), QPointF(page.right(), title.bottom() + 4));
        if (style == 2 || style == 3)
            p.drawLine(QPointF(page.left(), page.top() - 4), QPointF(page.right(), page.top() - 4));
        const QColor caption = style == 0 || style == 2 ? QColor(Qt::black) : QColor(0, 0, 128);
        const QColor block(170, 170, 170);
        double y = title.bottom() + 14;
        if (type == 1) {
            const int cols = 4;
            // Four columns with gaps of 6: at the minimum width of 180 the page is 152 wide and a
            // column (152 - 18) / 4 = 33.5.
            const double w = (page.width() - (cols - 1) * 6) / cols;
            for (int c = 0; c < cols; ++c) p.fillRect(QRectF(page.left() + c * (w + 6), y, w * 0.8, 7), caption);
            if (style == 2) {
                p.setPen(QPen(ink, 1));
                p.drawLine(QPointF(page.left(), y + 10), QPointF(page.right(), y + 10));
            }
            y += 16;
            // Rows step by 11 and stop 16 above the page's end to leave room for the blocks at the
            // foot. At a height of 220 they run from y = 54 to 175, twelve rows; (r + c) % 4
            // varies the widths from half to eight tenths of a column.
            for (int r = 0; y + 6 < page.bottom() - 16; ++r, y += 11)
                for (int c = 0; c < cols; ++c)
                    p.fillRect(QRectF(page.left() + c * (w + 6), y, w * (0.5 + 0.1 * ((r + c) % 4)), 6), block);
        } else {
            // A record takes three lines of 10 and a gap of 8, so 38 in all. At a height of 220
            // records start at 38, 76 and 114; the next, at 152, would need 192, which is no
            // longer below the limit of 208 - 16.
            while (y + 40 < page.bottom() - 16) {
                for (int k = 0; k < 3; ++k, y += 10) {
                    p.fillRect(QRectF(page.left(), y, page.width() * 0.28, 6), caption);
                    p.fillRect(QRectF(page.left() + page.width() * 0.36, y, page.width() * (0.3 + 0.1 * k), 6), block);
                }
                if (style > 0) {
                    p.setPen(QPen(ink, 1));
                    p.drawLine(QPointF(page.left(), y + 1), QPointF(page.right(), y + 1));
                }
                y += 8;
            }
        }
        p.fillRect(QRectF(page.left(), page.bottom() - 6, page.width() * 0.25, 5), block);
        p.fillRect(QRectF(page.right() - page.width() * 0.2, page.bottom() - 6, page.width() * 0.2, 5), block);
    }

private:
    TfrmBxrWizard* m_wizard;
};

}   // namespace

// The parts of the construction depend on each other: the pages come first, then the list of
// sources, then the combo boxes in the calculation table, and after them the calls that fill and
// caption what was made.
TfrmBxrWizard::TfrmBxrWizard(TBxReport* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(LanguageShiftOf(report))
{
    setObjectName(QStringLiteral("frmBxrWizard"));
    auto* main = new QVBoxLayout(this);
    lblStep = new QLabel(this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setAlignment(Qt::AlignRight);
    main->addWidget(lblStep);
    // The pages are added in a fixed order, 0 type, 1 data, 2 fields, 3 groups, 4 calculations,
    // and stepChanged and Next rely on these indexes.
    nbWizard = new QStackedWidget(this);
    nbWizard->setObjectName(QStringLiteral("nbWizard"));
    main->addWidget(nbWizard, 1);

    // Step 1: type and style
    auto* typePage = new QWidget;
    typePage->setObjectName(QStringLiteral("TypeReport"));
    {
        auto* l = new QHBoxLayout(typePage);
        auto* left = new QVBoxLayout;
        rgReportType = new QGroupBox(typePage);
        rgReportType->setObjectName(QStringLiteral("rgReportType"));
        auto* tl = new QVBoxLayout(rgReportType);
        for (const char* n : {"rbBlank", "rbColumnar", "rbTabular"}) {
            auto* rb = new QRadioButton(rgReportType);
            rb->setObjectName(QLatin1String(n));
            tl->addWidget(rb);
            rbTypes.append(rb);
            connect(rb, &QRadioButton::toggled, this, [this] { typeChanged(); });
        }
        rgReportStyle = new QGroupBox(typePage);
        rgReportStyle->setObjectName(QStringLiteral("rgReportStyle"));
        auto* sl = new QVBoxLayout(rgReportStyle);
        for (const char* n : {"rbStandard", "rbExecutive", "rbPresentative", "rbCorporative"}) {
            auto* rb = new QRadioButton(rgReportStyle);
            rb->setObjectName(QLatin1String(n));
            sl->addWidget(rb);
            rbStyles.append(rb);
            connect(rb, &QRadioButton::toggled, this, [this] { pbSketch->update(); });
        }
        left->addWidget(rgReportType);
        left->addWidget(rgReportStyle);
        left->addStretch(1);
        l->addLayout(left, 1);
        pbSketch = new TSketch(this, typePage);
        pbSketch->setObjectName(QStringLiteral("pbSketch"));
        l->addWidget(pbSketch);
    }
    nbWizard->addWidget(typePage);

    // Step 2 for a report without data: where the rows come from
    auto* dataPage = new QWidget;
    dataPage->setObjectName(QStringLiteral("DataSource"));
    {
        auto* l = new QGridLayout(dataPage);
        lblSource = new QLabel(dataPage);
        lblSource->setWordWrap(true);
        lbSources = new QListWidget(dataPage);
        lbSources->setObjectName(QStringLiteral("lbSources"));
        lblSource->setBuddy(lbSources);
        btnOtherFile = new QPushButton(dataPage);
        btnOtherFile->setObjectName(QStringLiteral("btnOtherFile"));
        lblTable = new QLabel(dataPage);
        cbTable = new QComboBox(dataPage);
        cbTable->setObjectName(QStringLiteral("cbTable"));
        lblTable->setBuddy(cbTable);
        lblRows = new QLabel(dataPage);
        edRows = new QLineEdit(dataPage);
        edRows->setObjectName(QStringLiteral("edRows"));
        lblRows->setBuddy(edRows);
        l->addWidget(lblSource, 0, 0, 1, 3);
        l->addWidget(lbSources, 1, 0, 1, 3);
        l->addWidget(btnOtherFile, 2, 2);
        l->addWidget(lblTable, 3, 0);
        l->addWidget(cbTable, 3, 1, 1, 2);
        l->addWidget(lblRows, 4, 0);
        l->addWidget(edRows, 4, 1, 1, 2);
        lblDetailTable = new QLabel(dataPage);
        cbDetailTable = new QComboBox(dataPage);
        cbDetailTable->setObjectName(QStringLiteral("cbDetailTable"));
        lblDetailTable->setBuddy(cbDetailTable);
        l->addWidget(lblDetailTable, 5, 0);
        l->addWidget(cbDetailTable, 5, 1, 1, 2);
        l->setColumnStretch(1, 1);
        l->setRowStretch(1, 1);
        connect(lbSources, &QListWidget::currentRowChanged, this, [this] { sourceChanged(); });
        connect(btnOtherFile, &QPushButton::clicked, this, &TfrmBxrWizard::ChooseOtherFile);
    }
    nbWizard->addWidget(dataPage);

    // Step 2 (3): fields
    auto* fieldPage = new QWidget;
    fieldPage->setObjectName(QStringLiteral("FieldList"));
    {
        auto* l = new QVBoxLayout(fieldPage);
        lblFields = new QLabel(fieldPage);
        lvFields = new QTreeWidget(fieldPage);
        lvFields->setObjectName(QStringLiteral("lvFields"));
        lvFields->setColumnCount(5);
        lvFields->setRootIsDecorated(false);
        l->addWidget(lblFields);
        l->addWidget(lvFields, 1);
        gbDetail = new QGroupBox(fieldPage);
        gbDetail->setObjectName(QStringLiteral("gbDetail"));
        // A checkable group box disables its contents while unchecked, so the keys can be chosen
        // only once a detail is wanted.
        gbDetail->setCheckable(true);
        gbDetail->setChecked(false);
        auto* g = new QGridLayout(gbDetail);
        cbMasterSet = new QComboBox(gbDetail);
        cbMasterKey = new QComboBox(gbDetail);
        cbDetailSet = new QComboBox(gbDetail);
        cbDetailKey = new QComboBox(gbDetail);
        int column = 0;
        for (QComboBox* box : {cbMasterSet, cbMasterKey, cbDetailSet, cbDetailKey}) {
            static const char* names[] = {"cbMasterSet", "cbMasterKey", "cbDetailSet", "cbDetailKey"};
            box->setObjectName(QLatin1String(names[column]));
            auto* label = new QLabel(gbDetail);
            // The label's name comes from the box's, cbMasterSet giving lblMasterSet.
            // FillStringsFromRes finds the labels by these names, as no member points to them.
            label->setObjectName(QStringLiteral("lbl") + box->objectName().mid(2));
            label->setBuddy(box);
            g->addWidget(label, column / 2, (column % 2) * 2);
            g->addWidget(box, column / 2, (column % 2) * 2 + 1);
            ++column;
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        l->addWidget(gbDetail);
        connect(cbMasterSet, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { fillKeys(); });
        connect(cbDetailSet, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { fillKeys(); });
    }
    nbWizard->addWidget(fieldPage);

    // Step 3: grouping
    auto* groupPage = new QWidget;
    groupPage->setObjectName(QStringLiteral("GroupBy"));
    {
        auto* l = new QVBoxLayout(groupPage);
        lblGroupBy = new QLabel(groupPage);
        l->addWidget(lblGroupBy);
        auto* g = new QGridLayout;
        for (int k = 0; k < 3; ++k) {
            cbGroup[k] = new QCheckBox(groupPage);
            cbGroup[k]->setObjectName(QStringLiteral("cbGroup%1").arg(k + 1));
            cbGroupBy[k] = new QComboBox(groupPage);
            cbGroupBy[k]->setObjectName(QStringLiteral("cbGroupBy%1").arg(k + 1));
            cbGroupBy[k]->setMinimumContentsLength(28);
            cbGroupBy[k]->setEnabled(false);
            g->addWidget(cbGroup[k], k, 0);
            g->addWidget(cbGroupBy[k], k, 1);
            // clicked answers the user alone, not setChecked; groupClicked counts on that and
            // calls itself for a level it unticks.
            connect(cbGroup[k], &QCheckBox::clicked, this, [this, k] { groupClicked(k); });
            connect(cbGroupBy[k], qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this, k] { groupClicked(k); });
        }
        g->setColumnStretch(1, 1);
        l->addLayout(g);
        l->addStretch(1);
        // Levels two and three open up one after the other, when groupClicked finds the level
        // above in use.
        cbGroup[1]->setEnabled(false);
        cbGroup[2]->setEnabled(false);
    }
    nbWizard->addWidget(groupPage);

    // Step 4: calculations
    auto* calcPage = new QWidget;
    calcPage->setObjectName(QStringLiteral("Calculate"));
    {
        auto* l = new QVBoxLayout(calcPage);
        lblCalculations = new QLabel(calcPage);
        sgCalculations = new QTableWidget(calcRows - 1, 4, calcPage);
        sgCalculations->setObjectName(QStringLiteral("sgCalculations"));
        sgCalculations->verticalHeader()->hide();
        sgCalculations->setColumnWidth(0, 40);
        for (int c = 1; c < 4; ++c) sgCalculations->setColumnWidth(c, 150);
        sgCalculations->horizontalHeader()->setStretchLastSection(true);
        l->addWidget(lblCalculations);
        l->addWidget(sgCalculations, 1);
    }
    nbWizard->addWidget(calcPage);

    auto* buttons = new QHBoxLayout;
    btnBack = new QPushButton(this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);
    connect(btnBack, &QPushButton::clicked, this, &TfrmBxrWizard::Back);
    connect(btnNext, &QPushButton::clicked, this, &TfrmBxrWizard::Next);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmBxrWizard::finish);

    if (m_report) {
        OpenDataSources(m_report);
        // Decided here from the sources the report came with; the data sets the wizard makes later
        // must not take the data page away.
        m_asksForData = m_report->DataSources().isEmpty();
    }
    // The sources a report without data can take: the settings' connections, recent files.
    for (const QString& source : WizardSources()) ChooseSource(source);
    // ChooseSource leaves the last source selected, while the first is the one to start from.
    lbSources->setCurrentRow(lbSources->count() ? 0 : -1);
    for (int r = 0; r < calcRows - 1; ++r) {
        auto* number = new QTableWidgetItem(QStringLiteral("%1 ").arg(r + 1));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        number->setFlags(Qt::ItemIsEnabled);
        sgCalculations->setItem(r, 0, number);
        for (int c = 1; c < 4; ++c) {
            auto* box = new QComboBox(sgCalculations);
            box->setObjectName(QStringLiteral("cbCalc%1_%2").arg(r + 1).arg(c));
            box->setFrame(false);
            // The method list starts with an empty entry, so method 0 sits at index 1, and
            // SetCalculation adds one for that reason. The other two columns are filled by
            // fillFields and rebuildResetList.
            if (c == 2) {
                box->addItem(QString());
                for (int m = 0; m < 6; ++m) box->addItem(GetString(m_shift, 12111 + m));
            }
            sgCalculations->setCellWidget(r, c, box);
        }
    }
    fillFields();
    // Runs typeChanged, which reaches for the sketch, the step label and the buttons, so it has to
    // wait until they all exist.
    rbTypes[0]->setChecked(true);
    rbStyles[0]->setChecked(true);
    FillStringsFromRes();
    rebuildResetList();
    stepChanged();
    setMinimumSize(640, 440);
}

void TfrmBxrWizard::FillStringsFromRes()
{
    const int s = m_shift;
    setWindowTitle(GetString(s, 16000));
    btnBack->setText(GetString(s, 16001));
    btnNext->setText(GetString(s, 16002));
    rgReportType->setTitle(GetString(s, 16005));
    for (int i = 0; i < 3; ++i) rbTypes[i]->setText(GetString(s, 16006 + i));
    rgReportStyle->setTitle(GetString(s, 16009));
    for (int i = 0; i < 4; ++i) rbStyles[i]->setText(GetString(s, 16010 + i));
    lblFields->setText(GetString(s, 16014));
    lvFields->setHeaderLabels(
        {GetString(s, 16017), GetString(s, 16018), GetString(s, 16019), GetString(s, 16020), GetString(s, 16021)});
    // Wide enough for the longer of each column's caption and values (captions differ by language).
    for (int c = 0; c < lvFields->columnCount(); ++c) {
        lvFields->resizeColumnToContents(c);
        lvFields->setColumnWidth(c, lvFields->columnWidth(c) + 16);
    }
    lblSource->setText(GetString(s, 14780));
    btnOtherFile->setText(GetString(s, 14781));
    lblTable->setText(GetString(s, 14782));
    lblRows->setText(GetString(s, 14783));
    lblDetailTable->setText(GetString(s, 14789));
    if (cbDetailTable->count()) cbDetailTable->setItemText(0, GetString(s, 14790));
    gbDetail->setTitle(GetString(s, 14791));
    for (int i = 0; i < 4; ++i)
        if (auto* label = gbDetail->findChild<QLabel*>(
                QStringLiteral("lbl") + QStringList{"MasterSet", "MasterKey", "DetailSet", "DetailKey"}[i]))
            label->setText(GetString(s, 14792 + i));
    for (int i = 0; i < lbSources->count(); ++i) {
        QListWidgetItem* item = lbSources->item(i);
        const QString source = item->data(Qt::UserRole).toString();
        // A defined database shows its name; a file shows its name with the folder after it, so
        // that two files of the same name can be told apart.
        item->setText(TDatabase::IsDefined(source) ? GetString(s, 14784).arg(source)
                                                   : QStringLiteral("%1   (%2)").arg(QFileInfo(source).fileName(),
                                                                                  QDir::toNativeSeparators(QFileInfo(source).absolutePath())));
        item->setToolTip(source);
    }
    lblGroupBy->setText(GetString(s, 16015));
    for (int k = 0; k < 3; ++k) cbGroup[k]->setText(FormatInts(GetString(s, 16026), {k + 1}));
    lblCalculations->setText(GetString(s, 16016));
    sgCalculations->setHorizontalHeaderLabels(
        {QString(), GetString(s, 16022), GetString(s, 16023), GetString(s, 16024)});
}

int TfrmBxrWizard::ReportType() const
{
    for (int i = 0; i < rbTypes.size(); ++i)
        if (rbTypes[i]->isChecked()) return i;
    return 0;
}

int TfrmBxrWizard::ReportStyle() const
{
    for (int i = 0; i < rbStyles.size(); ++i)
        if (rbStyles[i]->isChecked()) return i;
    return 0;
}

// A blank report ends at step 1. The others have four steps, or five when the data page takes
// part. A step beyond the new end is pulled back, so that m_step stays within m_lastStep.
void TfrmBxrWizard::typeChanged()
{
    m_lastStep = ReportType() == 0 ? 1 : m_asksForData ? 5 : 4;
    if (m_step > m_lastStep) m_step = m_lastStep;
    stepChanged();
    pbSketch->update();
}

void TfrmBxrWizard::stepChanged()
{
    lblStep->setText(FormatInts(GetString(m_shift, 16004), {m_step, m_lastStep}));
    btnBack->setEnabled(m_step > 1);
    btnNext->setEnabled(m_step < m_lastStep);
    btnCancel->setText(GetString(m_shift, m_step == m_lastStep ? 16003 : 11113));
    // the data page is the second one, and a step only where the wizard asks for data
    const int page = m_step == 1 || m_asksForData ? m_step - 1 : m_step;
    nbWizard->setCurrentIndex(page);
    rgReportStyle->setVisible(ReportType() != 0);
    // The calculation page is the last one, and the groups may have changed since it was last
    // shown, so its reset choices are rebuilt on entry.
    if (page == nbWizard->count() - 1) rebuildResetList();
}

void TfrmBxrWizard::Next()
{
    if (m_step < m_lastStep) {
        // Page 1 is the data page. It can be left forward only with a data set made; otherwise the
        // wizard stays there and makeDataSet has said why.
        if (nbWizard->currentIndex() == 1 && !makeDataSet()) return;
        ++m_step;
        stepChanged();
    }
}

void TfrmBxrWizard::Back()
{
    if (m_step > 1) {
        --m_step;
        stepChanged();
    }
}

void TfrmBxrWizard::ChooseSource(const QString& source)
{
    if (source.trimmed().isEmpty()) return;
    // A database name is kept as it is, a file by its absolute path, so the same file given once
    // relative and once absolute makes one entry.
    const QString key = TDatabase::IsDefined(source) ? source : QFileInfo(source).absoluteFilePath();
    for (int i = 0; i < lbSources->count(); ++i)
        if (lbSources->item(i)->data(Qt::UserRole).toString() == key) {
            lbSources->setCurrentRow(i);
            return;
        }
    auto* item = new QListWidgetItem(lbSources);
    item->setData(Qt::UserRole, key);
    item->setText(key);
    // The label is still empty while the constructor adds its sources; the constructor sets the
    // captions itself near its end.
    if (lblSource->text().size()) FillStringsFromRes();   // worded as the others
    lbSources->setCurrentItem(item);
}

// One function shared by all wizards. When set, it supplies the file name instead of the file
// dialog, and an empty answer counts as no choice.
std::function<QString(QWidget*)>& TfrmBxrWizard::OtherFileHook()
{
    static std::function<QString(QWidget*)> hook;
    return hook;
}

void TfrmBxrWizard::ChooseOtherFile()
{
    const int s = m_shift;
    QString chosen;
    if (OtherFileHook()) {
        chosen = OtherFileHook()(this);
    } else {
        const QString filter = QStringList{
            QStringLiteral("%1 (*.db *.sqlite *.sqlite3 *.csv *.txt *.json *.xml)").arg(GetString(s, 14785)),
            QStringLiteral("%1 (*.db *.sqlite *.sqlite3)").arg(GetString(s, 13024)),
            QStringLiteral("%1 (*.csv *.txt)").arg(GetString(s, 13025)),
            QStringLiteral("%1 (*.json)").arg(GetString(s, 16404)),
            QStringLiteral("%1 (*.xml)").arg(GetString(s, 16405)),
            QStringLiteral("%1 (*)").arg(GetString(s, 11298))}.join(QLatin1String(";;"));
        chosen = QFileDialog::getOpenFileName(this, GetString(s, 14786), QString(), filter);
    }
    if (!chosen.isEmpty()) ChooseSource(chosen);
}

// Shows the inputs that suit the kind of source: table lists for a database, a row path for JSON
// or XML, and neither for the rest or when nothing is selected.
void TfrmBxrWizard::sourceChanged()
{
    QListWidgetItem* item = lbSources->currentItem();
    const QString source = item ? item->data(Qt::UserRole).toString() : QString();
    const TWizardSourceKind kind = WizardSourceKind(source);
    const bool database = item && kind == TWizardSourceKind::Database;
    const bool document = item && (kind == TWizardSourceKind::Json || kind == TWizardSourceKind::Xml);
    lblTable->setVisible(database);
    cbTable->setVisible(database);
    lblDetailTable->setVisible(database);
    cbDetailTable->setVisible(database);
    lblRows->setVisible(document);
    edRows->setVisible(document);
    cbTable->clear();
    QStringList tables;
    if (database) {
        try {
            tables = Session().GetTableNames(source);
        } catch (const std::exception&) {
            // a database that does not open lists no tables; Next says why
        }
        tables.sort(Qt::CaseInsensitive);
        cbTable->addItems(tables);
        cbTable->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    }
    cbDetailTable->clear();
    // Entry 0 means no detail table; makeDataSet takes only an index above 0 as a table.
    cbDetailTable->addItem(GetString(m_shift, 14790));
    cbDetailTable->addItems(tables);
    cbDetailTable->setCurrentIndex(0);
    edRows->setText(document ? SuggestedRowPath(source) : QString());
    edRows->setPlaceholderText(kind == TWizardSourceKind::Xml ? QStringLiteral("/orders/order")
                                                              : QStringLiteral("$.orders[*]"));
}

// Turns the data page's choices into one data set, or two with a detail table. Returns true when
// they stand ready; on false a message has been shown and Next stays on the page.
bool TfrmBxrWizard::makeDataSet()
{
    QListWidgetItem* item = lbSources->currentItem();
    if (!item) {
        ShowDialogError(this, GetString(m_shift, 14787));
        return false;
    }
    const QString source = item->data(Qt::UserRole).toString();
    const bool database = WizardSourceKind(source) == TWizardSourceKind::Database;
    const QString table = database ? cbTable->currentText() : QString();
    const QString rows = database ? QString() : edRows->text().trimmed();
    if (database && table.isEmpty()) {
        // no table: the database did not open, or it has none
        QString why = GetString(m_shift, 14788).arg(item->text());
        try {
            // sourceChanged swallowed the error when it listed the tables, so the call is repeated
            // here for its message. If it succeeds this time, the text set above stands.
            Session().GetTableNames(source);
        } catch (const std::exception& e) {
            why = GetString(m_shift, 13030).arg(QString::fromStdString(e.what()));
        }
        ShowDialogError(this, why);
        return false;
    }
    const QString detailTable = database && cbDetailTable->currentIndex() > 0 ? cbDetailTable->currentText() : QString();
    // The choices joined by line breaks serve as a fingerprint: while it is unchanged, going back
    // and on again keeps the data sets and the ticks made on the later pages.
    const QString from = source + QLatin1Char('\n') + table + QLatin1Char('\n') + rows + QLatin1Char('\n') + detailTable;
    if (m_made && from == m_madeFrom) return true;   // back and on again: the same data set
    dropMadeDataSet();
    try {
        m_made = CreateWizardDataSet(m_report, source, table, rows);
        if (!detailTable.isEmpty()) m_madeDetail = CreateWizardDataSet(m_report, source, detailTable, QString());
    } catch (const std::exception& e) {
        // The first data set may already exist when the second one fails, so both are removed
        // together.
        dropMadeDataSet();
        ShowDialogError(this, GetString(m_shift, 13030).arg(QString::fromStdString(e.what())));
        return false;
    }
    m_madeFrom = from;
    fillFields();
    // Comes after fillFields, which unchecks gbDetail and would undo the link set here.
    if (m_madeDetail) SetMasterDetail(m_made->Name(), m_madeDetail->Name());
    return true;
}

// Deletes the wizard's own data sets and has the report list its sources anew. fillFields comes
// last because m_fields can still point to fields of the deleted data sets until then.
void TfrmBxrWizard::dropMadeDataSet()
{
    if (!m_made && !m_madeDetail) return;
    delete m_madeDetail;
    delete m_made;
    m_made = m_madeDetail = nullptr;
    m_madeFrom.clear();
    m_report->FillDSList();
    fillFields();
}

TDataSet* TfrmBxrWizard::dataSetNamed(const QString& name) const
{
    if (!m_report || name.isEmpty()) return nullptr;
    for (TDataSet* ds : m_report->DataSources())
        if (ds->Name().compare(name, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

void TfrmBxrWizard::fillMasterDetail()
{
    const TDataSetList sets = m_report ? m_report->DataSources() : TDataSetList();
    // A master and a detail take two data sets; with fewer the box is hidden.
    gbDetail->setVisible(sets.size() >= 2);
    // Remembered before the boxes are cleared, to be selected again if still there. Otherwise the
    // first data set becomes the master and the second the detail.
    const QString master = cbMasterSet->currentText(), detail = cbDetailSet->currentText();
    for (QComboBox* box : {cbMasterSet, cbDetailSet}) {
        QSignalBlocker block(box);
        box->clear();
        for (const TDataSet* ds : sets) box->addItem(ds->Name());
    }
    cbMasterSet->setCurrentIndex(qMax(0, cbMasterSet->findText(master)));
    cbDetailSet->setCurrentIndex(cbDetailSet->findText(detail) >= 0 ? cbDetailSet->findText(detail)
                                                                    : qMin(1, cbDetailSet->count() - 1));
    // Called even though the signals are live again, since an index that does not change emits
    // none.
    fillKeys();
}

void TfrmBxrWizard::fillKeys()
{
    const TDataSet* master = dataSetNamed(cbMasterSet->currentText());
    const TDataSet* detail = dataSetNamed(cbDetailSet->currentText());
    for (auto [box, ds] : {std::pair{cbMasterKey, master}, std::pair{cbDetailKey, detail}}) {
        box->clear();
        if (ds)
            for (const TField* f : ds->Fields()) box->addItem(f->FieldName());
    }
    if (!master || !detail || master == detail) return;
    // The usual link: the detail's "order_id" (the master's name in the singular, "_id") or
    // "<master>_id" to the master's "id", else a field of the same name in both.
    QString singular = master->Name().toLower();
    // orders gives order, so the detail field order_id is tried before orders_id. A name without a
    // final s gives the same candidate twice.
    if (singular.endsWith(QLatin1Char('s'))) singular.chop(1);
    for (const QString& name : {singular + QStringLiteral("_id"), master->Name().toLower() + QStringLiteral("_id")}) {
        const int d = cbDetailKey->findText(name, Qt::MatchFixedString);
        const int m = cbMasterKey->findText(QStringLiteral("id"), Qt::MatchFixedString);
        // Both halves of the link must exist before either box is moved.
        if (d >= 0 && m >= 0) {
            cbDetailKey->setCurrentIndex(d);
            cbMasterKey->setCurrentIndex(m);
            return;
        }
    }
    // The first master field that the detail also has wins, with case ignored.
    for (int m = 0; m < cbMasterKey->count(); ++m) {
        const int d = cbDetailKey->findText(cbMasterKey->itemText(m), Qt::MatchFixedString);
        if (d >= 0) {
            cbMasterKey->setCurrentIndex(m);
            cbDetailKey->setCurrentIndex(d);
            return;
        }
    }
}

// Rebuilding the field list at the end also resets its ticks and unchecks gbDetail, so whatever is
// needed from them has to be read before this call.
void TfrmBxrWizard::sortMasterDetail()
{
    // The sub-detail reads master and detail once each, in the order of their keys: a table the
    // wizard made becomes a query of the same name sorted by its key.
    const std::pair<TDataSet*, QString> sides[] = {
        {dataSetNamed(cbMasterSet->currentText()), cbMasterKey->currentText()},
        {dataSetNamed(cbDetailSet->currentText()), cbDetailKey->currentText()}};
    // Quotes an SQL identifier and doubles the quotes inside it: a"b becomes "a""b".
    auto quote = [](QString id) {
        return QLatin1Char('"') + id.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    for (const auto& [ds, key] : sides) {
        auto* table = qobject_cast<TSqlTable*>(ds);
        // Data sets that are not the wizard's own are left as they are; so is one already
        // replaced, since it is no longer a TSqlTable.
        if (!table || (ds != m_made && ds != m_madeDetail)) continue;
        // Name and role are read before the table is deleted, for the query to take over.
        const QString name = table->Name();
        const bool main = m_report->DataSet() == ds;
        auto* query = new TSqlQuery(m_report);
        query->SetDatabaseName(table->DatabaseName());
        query->SetSQL(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quote(table->TableName()), quote(key)));
        query->SetStoreActive(false);
        (ds == m_made ? m_made : m_madeDetail) = query;
        // m_made or m_madeDetail already points to the query. The table goes before SetName, so
        // that the two do not hold the same name at once.
        delete table;
        query->SetName(name);
        m_report->FillDSList();
        if (main) m_report->SetDataSet(query);
        try {
            query->Open();
        } catch (const std::exception&) {
            // the run says why it does not open
        }
    }
    fillFields();   // the fields of the data sets as they are now
}

// Sets the link from code: the names select the data sets, fillKeys proposes the keys, and a key
// passed in overrides the proposal. An unknown name selects nothing, as findText gives -1.
void TfrmBxrWizard::SetMasterDetail(const QString& master, const QString& detail, const QString& masterKey,
                                    const QString& detailKey)
{
    fillMasterDetail();
    cbMasterSet->setCurrentIndex(cbMasterSet->findText(master));
    cbDetailSet->setCurrentIndex(cbDetailSet->findText(detail));
    fillKeys();
    if (!masterKey.isEmpty()) cbMasterKey->setCurrentIndex(cbMasterKey->findText(masterKey));
    if (!detailKey.isEmpty()) cbDetailKey->setCurrentIndex(cbDetailKey->findText(detailKey));
    gbDetail->setChecked(true);
    // the detail's fields are shown under each record: offered ticked
    for (int i = 0; i < lvFields->topLevelItemCount(); ++i)
        if (m_fields[i]->DataSet() == dataSetNamed(detail) && m_fields[i]->Visible())
            lvFields->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Fills m_fields, m_expressions and the rows of lvFields in the same pass, so one index fits all
// three. checkedFields and SetMasterDetail depend on it, and sorting or removing rows on their own
// would break it.
void TfrmBxrWizard::fillFields()
{
    lvFields->clear();
    m_fields.clear();
    m_expressions.clear();
    if (m_report) {
        const TDataSetList& sets = m_report->DataSources();
        for (int d = 0; d < sets.size(); ++d) {
            for (TField* f : sets[d]->Fields()) {
                auto* row =
                    new QTreeWidgetItem(lvFields,
                                        {sets[d]->Name(), f->DisplayName(), f->FieldName(),
                                         FriendlyTypeName(m_shift, f->DataType()), QString::number(f->DisplayWidth())});
                // Visible fields of the first data set start ticked; those of the others are
                // offered unticked.
                row->setCheckState(0, f->Visible() && d == 0 ? Qt::Checked : Qt::Unchecked);
                m_fields.append(f);
                m_expressions.append(SetExpression(sets[d]->Name(), f->DisplayName()));
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Without the blocker, clear would run groupClicked with nothing selected, and that
        // unticks the deeper levels.
        QSignalBlocker block(cbGroupBy[k]);
        cbGroupBy[k]->clear();
        cbGroupBy[k]->addItems(m_expressions);
    }
    for (int r = 0; r < calcRows - 1; ++r) {
        QComboBox* box = cell(r, 1);
        if (!box) continue;
        box->clear();
        box->addItem(QString());
        box->addItems(m_expressions);
    }
    for (int c = 0; c < lvFields->columnCount(); ++c) {
        lvFields->resizeColumnToContents(c);
        lvFields->setColumnWidth(c, lvFields->columnWidth(c) + 16);
    }
    fillMasterDetail();
    gbDetail->setChecked(false);
}

void TfrmBxrWizard::groupClicked(int k)
{
    cbGroupBy[k]->setEnabled(cbGroup[k]->isChecked());
    if (k >= 2) return;
    // A level ticked offers the next one, without ticking it: one click, one group. A level
    // unticked takes the deeper ones with it.
    const bool on = cbGroup[k]->isChecked() && cbGroupBy[k]->currentIndex() >= 0;
    cbGroup[k + 1]->setEnabled(on);
    if (!on && cbGroup[k + 1]->isChecked()) {
        cbGroup[k + 1]->setChecked(false);
        // setChecked emits no clicked, so the next level is settled by this call. Unticking level
        // one with all three ticked clears two and then three.
        groupClicked(k + 1);
    }
}

// Gives two fixed entries and then, if the first group is in use, a dash line, a caption and the
// expression of each group in use. Grouped by country alone, the list has five entries.
QStringList TfrmBxrWizard::ResetEntries() const
{
    QStringList list{GetString(m_shift, 12102), GetString(m_shift, 12103)};
    bool first = true;
    for (int k = 0; k < 3; ++k) {
        if (!cbGroup[k]->isChecked() || cbGroupBy[k]->currentIndex() < 0) continue;
        if (first) {
            if (k != 0) break;
            list << QString(34, QChar(0x2014)) << GetString(m_shift, 12104);
            first = false;
        }
        list << cbGroupBy[k]->currentText();
    }
    return list;
}

void TfrmBxrWizard::rebuildResetList()
{
    const QStringList entries = ResetEntries();
    for (int r = 0; r < calcRows - 1; ++r) {
        QComboBox* box = cell(r, 3);
        // The choice is found again by its text; if its group is gone, the box falls back to the
        // empty entry.
        const QString was = box->currentText();
        QSignalBlocker block(box);
        box->clear();
        box->addItem(QString());
        box->addItems(entries);
        box->setCurrentIndex(qMax(0, box->findText(was)));
        // This method runs many times over the same boxes; the property keeps the handler from
        // being connected twice.
        if (!box->property("resetWired").toBool()) {
            box->setProperty("resetWired", true);
            // activated comes from the user, not from setCurrentIndex. With the empty entry at 0,
            // the two fixed ones are at 1 and 2, the dashes at 3, the caption at 4 and the first
            // group at 5.
            connect(box, qOverload<int>(&QComboBox::activated), box, [box](int i) {
                // The separator and "End Of Group:" stand for the entry after them.
                if (i == 3 || i == 4) box->setCurrentIndex(qMin(box->count() - 1, 5));
            });
        }
    }
}

QComboBox* TfrmBxrWizard::cell(int row, int column) const
{
    return qobject_cast<QComboBox*>(sgCalculations->cellWidget(row, column));
}

// row counts from 1, as the table shows it, so row 1 is cell row 0. Method -1 selects the empty
// entry and 0 the first method. The reset list is rebuilt first, so that groups set just before
// can be found in it.
void TfrmBxrWizard::SetCalculation(int row, const QString& expression, int method, const QString& reset)
{
    rebuildResetList();
    cell(row - 1, 1)->setCurrentIndex(cell(row - 1, 1)->findText(expression));
    cell(row - 1, 2)->setCurrentIndex(method + 1);
    cell(row - 1, 3)->setCurrentIndex(cell(row - 1, 3)->findText(reset));
}

QList<TField*> TfrmBxrWizard::checkedFields() const
{
    QList<TField*> out;
    for (int i = 0; i < lvFields->topLevelItemCount(); ++i)
        if (lvFields->topLevelItem(i)->checkState(0) == Qt::Checked) out.append(m_fields[i]);
    return out;
}

// Serves both meanings of the cancel button: on the last step it accepts, earlier it goes through
// reject and its question.
void TfrmBxrWizard::finish()
{
    if (m_step == m_lastStep) {
        m_cancelled = false;
        m_closing = true;
        QDialog::accept();
        return;
    }
    reject();
}

// Asks before the last step; a no returns with the wizard open and its data sets kept. On the last
// step it cancels without asking.
void TfrmBxrWizard::reject()
{
    if (m_step != m_lastStep && !AskDialogYesNo(this, GetString(m_shift, 15513))) return;
    dropMadeDataSet();   // cancelled: the report is left as it was
    m_cancelled = true;
    m_closing = true;
    QDialog::reject();
}

void TfrmBxrWizard::closeEvent(QCloseEvent* event)
{
    // The outcome is settled, so the window may go without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    // Closing the window on the last step counts as finishing, earlier as cancelling. The event is
    // ignored because finish and reject end the dialog themselves, or keep it open when the user
    // says no.
    event->ignore();
    if (m_step == m_lastStep)
        finish();
    else
        reject();
}

bool RunReportWizard(TBxReport* report, QWidget* parent)
{
    if (!report) return false;
    TfrmBxrWizard wizard(report, parent);
    // exec only runs the dialog; whether to generate is read from Cancelled, whose flag finish and
    // reject set.
    wizard.exec();
    if (wizard.Cancelled()) return false;
    // The designer window, if one is found for the parent, is told before Generate changes the
    // bands.
    if (TBxDesignerWindowLink* window = TBxDesignerWindowLink::Of(parent)) window->BandsWillChange();
    wizard.Generate(WizardPrintableWidth(report));
    return true;
}

}   // namespace Bxr

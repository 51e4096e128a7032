/*
 * Edits a chart through a private sample chart, so the real one stays as it is until OK. FillFrom
 * loads the widgets; after that a change in them runs Refresh, which writes the dialog into the
 * sample with WriteTo, gathers its values into m_data and asks the sample view to repaint.
 * EditChartProperties uses the same WriteTo on the real chart once accept has found no Problem.
 * Two things must stay in step: m_colours holds one entry for each row of the series table, and
 * m_filling holds Refresh back while widgets are set in code.
 */
#include "designer/dialogs/ChartDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "platform/graphics/Canvas.h"
#include "report/Band.h"
#include "report/Chart.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace Bxr {

// The live sample: the dialog's chart over its gathered values, painted through the canvas as
// the page draws it.
class TChartSampleView : public QWidget {
public:
    // The view keeps a plain pointer to the dialog; it sits inside one of the dialog's group
    // boxes, so the dialog outlives it.
    TChartSampleView(const TfrmChart* dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("wSample"));
        setMinimumSize(340, 240);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        TPainterCanvas canvas(&painter);
        // Painting uses the values Refresh has already gathered, so a repaint does not read the
        // data set again.
        m_dialog->Sample()->DrawData(canvas, TRect(0, 0, width(), height()), m_dialog->SampleData());
    }

private:
    const TfrmChart* m_dialog;
};

namespace {

// The combo entries in the order of their enumerations.
constexpr int kKindTexts[] = {16523, 16524, 16525, 16526, 16527, 16528, 16529, 16530};
// The combo index is cast straight to TCalcType, so the texts follow the enumeration and not their
// numbers: 16535 for ctCount comes before 16534 for ctSum.
constexpr int kAggregateTexts[] = {16533, 16535, 16534, 16536, 16537, 16538};   // ctNothing, ctCount, ctSum...
constexpr int kPeriodTexts[] = {16540, 16541, 16542, 16543};
constexpr int kLegendTexts[] = {16554, 16555, 16556};

// One finite value in any series is enough. Data without series, or with nothing but NaN and
// infinite values, has no points, and Refresh then turns to made-up values.
bool HasPoints(const TChartData& d)
{
    for (const TChartData::TSeries& s : d.Series)
        for (double v : s.Values)
            if (std::isfinite(v)) return true;
    return false;
}

}   // namespace

// Builds the widgets, then sets the captions, and connects the signals last. The report may be
// null: the group list then stays empty and the sample shows made-up values.
TfrmChart::TfrmChart(TBxReport* report, int shift, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(shift), m_sample(std::make_unique<TBxrChart>())
{
    setObjectName(QStringLiteral("frmChart"));
    m_sample->SetReport(report);
    auto* main = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    main->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);

    auto* form = new QFormLayout;
    left->addLayout(form);
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    cbKind = combo("cbKind");
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    cbAggregate = combo("cbAggregate");
    cbPeriod = combo("cbPeriod");
    cbGroup = combo("cbGroup");
    lblKind = new QLabel(this);
    lblTitle = new QLabel(this);
    lblAggregate = new QLabel(this);
    lblPeriod = new QLabel(this);
    form->addRow(lblKind, cbKind);
    form->addRow(lblTitle, edTitle);
    form->addRow(lblAggregate, cbAggregate);
    auto* period = new QHBoxLayout;
    period->addWidget(cbPeriod, 1);
    period->addWidget(cbGroup, 1);
    form->addRow(lblPeriod, period);
    if (report) {
        QStringList groups;
        report->AssignGroups(true, groups);
        cbGroup->addItems(groups);
    }
    // Editable, so that FillFrom can show a reset group that is not among the report's groups:
    // setCurrentText on a fixed list would ignore an unknown text.
    cbGroup->setEditable(true);

    gbSeries = new QGroupBox(this);
    gbSeries->setObjectName(QStringLiteral("gbSeries"));
    auto* series = new QVBoxLayout(gbSeries);
    twSeries = new QTableWidget(0, 3, gbSeries);
    twSeries->setObjectName(QStringLiteral("twSeries"));
    twSeries->horizontalHeader()->setStretchLastSection(true);
    twSeries->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    twSeries->verticalHeader()->setVisible(false);
    twSeries->setSelectionBehavior(QAbstractItemView::SelectRows);
    twSeries->setMinimumHeight(110);
    series->addWidget(twSeries);
    auto* rowButtons = new QHBoxLayout;
    btnAddSeries = new QPushButton(gbSeries);
    btnAddSeries->setObjectName(QStringLiteral("btnAddSeries"));
    btnDeleteSeries = new QPushButton(gbSeries);
    btnDeleteSeries->setObjectName(QStringLiteral("btnDeleteSeries"));
    rowButtons->addWidget(btnAddSeries);
    rowButtons->addWidget(btnDeleteSeries);
    rowButtons->addStretch(1);
    series->addLayout(rowButtons);
    lblPieNote = new QLabel(gbSeries);
    lblPieNote->setObjectName(QStringLiteral("lblPieNote"));
    lblPieNote->setWordWrap(true);
    lblPieNote->setVisible(false);
    series->addWidget(lblPieNote);
    left->addWidget(gbSeries, 1);

    gbAxes = new QGroupBox(this);
    gbAxes->setObjectName(QStringLiteral("gbAxes"));
    auto* axes = new QFormLayout(gbAxes);
    cbGridLines = new QCheckBox(gbAxes);
    cbGridLines->setObjectName(QStringLiteral("cbGridLines"));
    cbDataLabels = new QCheckBox(gbAxes);
    cbDataLabels->setObjectName(QStringLiteral("cbDataLabels"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbGridLines);
    checks->addWidget(cbDataLabels);
    checks->addStretch(1);
    axes->addRow(checks);
    edValueFormat = new QLineEdit(gbAxes);
    edValueFormat->setObjectName(QStringLiteral("edValueFormat"));
    edCategoryFormat = new QLineEdit(gbAxes);
    edCategoryFormat->setObjectName(QStringLiteral("edCategoryFormat"));
    cbLegend = combo("cbLegend");
    lblValueFormat = new QLabel(gbAxes);
    lblCategoryFormat = new QLabel(gbAxes);
    lblLegend = new QLabel(gbAxes);
    axes->addRow(lblValueFormat, edValueFormat);
    axes->addRow(lblCategoryFormat, edCategoryFormat);
    axes->addRow(lblLegend, cbLegend);
    edAxisMin = new QLineEdit(gbAxes);
    edAxisMin->setObjectName(QStringLiteral("edAxisMin"));
    edAxisMax = new QLineEdit(gbAxes);
    edAxisMax->setObjectName(QStringLiteral("edAxisMax"));
    lblAxisMin = new QLabel(gbAxes);
    lblAxisMax = new QLabel(gbAxes);
    auto* range = new QHBoxLayout;
    range->addWidget(edAxisMin, 1);
    range->addWidget(lblAxisMax);
    range->addWidget(edAxisMax, 1);
    axes->addRow(lblAxisMin, range);
    left->addWidget(gbAxes);

    gbSample = new QGroupBox(this);
    gbSample->setObjectName(QStringLiteral("gbSample"));
    auto* sample = new QVBoxLayout(gbSample);
    wSample = new TChartSampleView(this, gbSample);
    sample->addWidget(wSample);
    columns->addWidget(gbSample, 1);

    main->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));
    // This comes before the connections below: adding the first entry moves a combo from index -1
    // to 0, which would otherwise run Refresh while the dialog is still being built.
    FillStringsFromRes();

    // Every connected widget shares this one handler, since Refresh rereads the whole dialog and
    // need not know what changed.
    const auto changed = [this] { Refresh(); };
    for (QComboBox* c : {cbKind, cbAggregate, cbPeriod, cbLegend})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    // The text signal covers both a picked group and a typed one; an index signal would miss
    // typing.
    connect(cbGroup, &QComboBox::currentTextChanged, this, changed);
    for (QLineEdit* e : {edTitle, edValueFormat, edCategoryFormat, edAxisMin, edAxisMax}) connect(e, &QLineEdit::textChanged, this, changed);
    for (QCheckBox* c : {cbGridLines, cbDataLabels}) connect(c, &QCheckBox::toggled, this, changed);
    connect(twSeries, &QTableWidget::itemChanged, this, changed);
    connect(btnAddSeries, &QPushButton::clicked, this, [this] {
        // A new series starts with the category of the first row, as series drawn together usually
        // share their categories; in an empty table it starts blank.
        AddSeriesRow(QString(), QString(), twSeries->rowCount() > 0 && twSeries->item(0, 2)
                                               ? twSeries->item(0, 2)->text()
                                               : QString());
        twSeries->setCurrentCell(twSeries->rowCount() - 1, 0);
        twSeries->editItem(twSeries->item(twSeries->rowCount() - 1, 0));
        // AddSeriesRow held back the refresh while it filled the cells, so the new row reaches the
        // sample through this call.
        Refresh();
    });
    connect(btnDeleteSeries, &QPushButton::clicked, this, [this] {
        const int row = twSeries->currentRow();
        // currentRow is -1 when no cell is current, and there is nothing to delete.
        if (row < 0) return;
        twSeries->removeRow(row);
        // The colour goes with its row. With three rows, deleting row 1 moves the third series to
        // row 1, and its colour must move from 2 to 1 as well.
        m_colours.removeAt(row);
        Refresh();
    });
    // The group matters for the group period alone. FillFrom sets the same state itself, because
    // this signal does not come when the index stays as it was.
    connect(cbPeriod, &QComboBox::currentIndexChanged, this,
            [this](int i) { cbGroup->setEnabled(i == int(BxrChartTypes::cpGroup)); });
    cbGroup->setEnabled(false);
}

// Defined here, where TBxrChart is a complete type; the header merely declares it, and unique_ptr
// could not delete it there.
TfrmChart::~TfrmChart() = default;

// Meant to run once, from the constructor: the combo entries are appended, so a second call would
// double them and indexes past the first set would no longer match the enumerations.
void TfrmChart::FillStringsFromRes()
{
    const int s = m_shift;
    setWindowTitle(GetString(s, 16520));
    const auto fill = [s](QComboBox* c, const int* ids, int n) {
        for (int i = 0; i < n; ++i) c->addItem(GetString(s, ids[i]));
    };
    // The counts must equal the lengths of the arrays, and each array needs one text per value of
    // its enumeration.
    fill(cbKind, kKindTexts, 8);
    fill(cbAggregate, kAggregateTexts, 6);
    fill(cbPeriod, kPeriodTexts, 4);
    fill(cbLegend, kLegendTexts, 3);
    lblKind->setText(GetString(s, 16522));
    lblTitle->setText(GetString(s, 16531));
    lblAggregate->setText(GetString(s, 16532));
    lblPeriod->setText(GetString(s, 16539));
    gbSeries->setTitle(GetString(s, 16544));
    twSeries->setHorizontalHeaderLabels({GetString(s, 16545), GetString(s, 16546), GetString(s, 16547)});
    btnAddSeries->setText(GetString(s, 11902));
    btnDeleteSeries->setText(GetString(s, 11903));
    gbAxes->setTitle(GetString(s, 16548));
    cbGridLines->setText(GetString(s, 16549));
    cbDataLabels->setText(GetString(s, 16550));
    lblValueFormat->setText(GetString(s, 16551));
    lblCategoryFormat->setText(GetString(s, 16552));
    lblLegend->setText(GetString(s, 16553));
    gbSample->setTitle(GetString(s, 16557));
    lblPieNote->setText(GetString(s, 16800));
    lblAxisMin->setText(GetString(s, 16804));
    lblAxisMax->setText(GetString(s, 16805));
    edAxisMin->setPlaceholderText(GetString(s, 16806));
    edAxisMax->setPlaceholderText(GetString(s, 16806));
    edValueFormat->setPlaceholderText(QStringLiteral("@N @NT, @ND2"));
}

void TfrmChart::AddSeriesRow(const QString& title, const QString& value, const QString& category)
{
    // Keeps the earlier state of the flag and puts it back at the end. Called from FillFrom, where
    // the flag is already set, the method must not clear it before the remaining fields are
    // loaded.
    const bool filling = std::exchange(m_filling, true);
    const int row = twSeries->rowCount();
    twSeries->insertRow(row);
    twSeries->setItem(row, 0, new QTableWidgetItem(title));
    twSeries->setItem(row, 1, new QTableWidgetItem(value));
    twSeries->setItem(row, 2, new QTableWidgetItem(category));
    // Each row gets its colour entry here, clNone for a new series; FillFrom overwrites it with
    // the series' own colour.
    m_colours.append(clNone);
    m_filling = filling;
}

// Loads the chart with m_filling set, so the many change signals do no work, and then refreshes
// the sample once. Rows and colours are emptied together before the series are added.
void TfrmChart::FillFrom(const TBxrChart* chart)
{
    m_filling = true;
    cbKind->setCurrentIndex(int(chart->Kind()));
    edTitle->setText(chart->Title());
    cbAggregate->setCurrentIndex(int(chart->Aggregate()));
    cbPeriod->setCurrentIndex(int(chart->Period()));
    cbGroup->setCurrentText(chart->ResetGroup());
    cbGroup->setEnabled(chart->Period() == BxrChartTypes::cpGroup);
    twSeries->setRowCount(0);
    m_colours.clear();
    for (int i = 0; i < chart->Series()->Count(); ++i) {
        const TBxrChartSeries* s = chart->Series()->Series(i);
        AddSeriesRow(s->Title(), s->Value(), s->Category());
        // AddSeriesRow has just appended entry i, so the index is valid.
        m_colours[i] = s->Color();
    }
    cbGridLines->setChecked(chart->GridLines());
    cbDataLabels->setChecked(chart->DataLabels());
    edValueFormat->setText(chart->ValueFormat());
    edCategoryFormat->setText(chart->CategoryFormat());
    edAxisMin->setText(chart->AxisMin());
    edAxisMax->setText(chart->AxisMax());
    cbLegend->setCurrentIndex(int(chart->Legend()));
    // The dialog has no font field. The sample takes the chart's font here to look like it, and
    // WriteTo leaves the font alone.
    m_sample->Font()->Assign(chart->Font());
    m_filling = false;
    Refresh();
}

// Serves both the sample and the real chart, and does not check anything: Refresh calls it with
// half-typed expressions, and the check before the real chart is written lies in accept.
void TfrmChart::WriteTo(TBxrChart* chart) const
{
    chart->SetKind(TChartKind(cbKind->currentIndex()));
    chart->SetTitle(edTitle->text());
    chart->SetAggregate(TCalcType(cbAggregate->currentIndex()));
    chart->SetPeriod(TChartPeriod(cbPeriod->currentIndex()));
    // Reads back the period set on the line above. A group left in the disabled combo is dropped
    // unless the group period is chosen.
    chart->SetResetGroup(chart->Period() == BxrChartTypes::cpGroup ? cbGroup->currentText().trimmed() : QString());
    // The series are made anew from the table, which is why each colour has to be set again from
    // m_colours.
    chart->Series()->Clear();
    for (int r = 0; r < twSeries->rowCount(); ++r) {
        // A cell without an item reads as empty text.
        const auto text = [&](int c) { return twSeries->item(r, c) ? twSeries->item(r, c)->text().trimmed() : QString(); };
        TBxrChartSeries* s = chart->AddSeries(text(0), text(1), text(2));
        s->SetColor(m_colours.value(r, clNone));
    }
    chart->SetGridLines(cbGridLines->isChecked());
    chart->SetDataLabels(cbDataLabels->isChecked());
    chart->SetValueFormat(edValueFormat->text());
    chart->SetCategoryFormat(edCategoryFormat->text());
    chart->SetAxisMin(edAxisMin->text());
    chart->SetAxisMax(edAxisMax->text());
    chart->SetLegend(TChartLegend(cbLegend->currentIndex()));
}

// Returns the first problem met, going through the rows from the top and then the axis limits.
QString TfrmChart::Problem() const
{
    // A chart without a series, or a series without a value, would print nothing.
    if (twSeries->rowCount() == 0) return GetString(m_shift, 16820);
    for (int r = 0; r < twSeries->rowCount(); ++r) {
        // A series without a title is named by its row counted from 1, so the third row is called
        // "3".
        const QString name = twSeries->item(r, 0) && !twSeries->item(r, 0)->text().isEmpty()
            ? twSeries->item(r, 0)->text()
            : QString::number(r + 1);
        if (!twSeries->item(r, 1) || twSeries->item(r, 1)->text().trimmed().isEmpty())
            return GetString(m_shift, 16821).arg(name);
        // Column 1 is the value and column 2 the category; the column also picks the message, so
        // the user learns which expression failed.
        for (int c : {1, 2}) {
            const QString expression = twSeries->item(r, c) ? twSeries->item(r, c)->text() : QString();
            const QString error = ExpressionError(m_report, expression);
            if (!error.isEmpty()) return GetString(m_shift, c == 1 ? 16558 : 16559).arg(name, error);
        }
    }
    bool minOk = true, maxOk = true;
    const double low = TBxrChart::AxisValue(edAxisMin->text(), &minOk);
    const double high = TBxrChart::AxisValue(edAxisMax->text(), &maxOk);
    // When neither limit reads, the message names the minimum.
    if (!minOk || !maxOk) return GetString(m_shift, 16807).arg((minOk ? edAxisMax : edAxisMin)->text().trimmed());
    // The limits are compared when both are finite. Values of 10 and 10 are refused, since the
    // axis would have no length; 0 and 10 pass.
    if (std::isfinite(low) && std::isfinite(high) && low >= high) return GetString(m_shift, 16808);
    return QString();
}

// Returning without QDialog::accept keeps the dialog open with all that was typed.
void TfrmChart::accept()
{
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        ShowDialogError(this, problem);
        return;
    }
    QDialog::accept();
}

void TfrmChart::Refresh()
{
    if (m_filling) return;
    const auto kind = TChartKind(cbKind->currentIndex());
    lblPieNote->setVisible((kind == BxrChartTypes::ckPie || kind == BxrChartTypes::ckDoughnut) &&
                           twSeries->rowCount() > 1);
    // The sample must take over the dialog before its values are gathered, because they come from
    // its series, aggregate and period.
    WriteTo(m_sample.get());
    // The sample over the design data when that gives values, else made-up ones; an expression
    // that does not parse gives no values, and the made-up ones show the chart's shape.
    m_data = m_report && m_report->DataSet() && m_report->DataSet()->Active() ? m_sample->DataOver(nullptr)
                                                                              : TChartData();
    if (!HasPoints(m_data)) m_data = m_sample->SampleData();
    wSample->update();
}

// Works modally and returns false on Cancel, with the chart untouched. On OK the dialog is written
// into the chart, which is then repainted.
bool EditChartProperties(TBxrChart* chart, int shift, QWidget* parent)
{
    TfrmChart dlg(chart->Report(), shift, parent);
    dlg.FillFrom(chart);
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.WriteTo(chart);
    chart->Repaint();
    return true;
}

}   // namespace Bxr

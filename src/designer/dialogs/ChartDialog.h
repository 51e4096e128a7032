#pragma once
// The chart element's dialog: its kind and title, the series (name, value and category
// expressions), how values fold and when they start over, the axes and the legend, with a live
// sample drawn over the first records of the report's design data (made-up values when there
// are none). OK checks every expression first and keeps the dialog open on one that does not
// parse.

#include "platform/core/BxrGlobal.h"
#include "report/ChartData.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Bxr {

class TBxReport;
class TBxrChart;
class TChartSampleView;

class BXR_EXPORT TfrmChart : public QDialog {
    Q_OBJECT
public:
    TfrmChart(TBxReport* report, int shift, QWidget* parent = nullptr);
    ~TfrmChart() override;

    void FillFrom(const TBxrChart* chart);
    void WriteTo(TBxrChart* chart) const;
    // What is wrong with the expressions ("Series 'Amount', value: ..."); empty when all parse.
    QString Problem() const;
    // The chart the sample draws, as the dialog stands.
    const TBxrChart* Sample() const { return m_sample.get(); }
    // The values the sample shows.
    const TChartData& SampleData() const { return m_data; }

    QComboBox* cbKind;
    QLineEdit* edTitle;
    QComboBox* cbAggregate;
    QComboBox* cbPeriod;
    QComboBox* cbGroup;
    QTableWidget* twSeries;
    QPushButton* btnAddSeries;
    QPushButton* btnDeleteSeries;
    QCheckBox* cbGridLines;
    QCheckBox* cbDataLabels;
    QLineEdit* edValueFormat;
    QLineEdit* edCategoryFormat;
    QLineEdit* edAxisMin;   // empty: found from the values
    QLineEdit* edAxisMax;
    QComboBox* cbLegend;
    QLabel* lblPieNote;   // shown while a pie or doughnut has several series: it draws the first
    TChartSampleView* wSample;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void accept() override;

private:
    void FillStringsFromRes();
    void AddSeriesRow(const QString& title, const QString& value, const QString& category);
    // Copies the dialog into the sample chart and gathers its values again.
    void Refresh();
    TBxReport* m_report;
    int m_shift;
    std::unique_ptr<TBxrChart> m_sample;
    TChartData m_data;
    QList<TColor> m_colours;   // of the series rows, kept as they were
    QLabel* lblKind;
    QLabel* lblTitle;
    QLabel* lblAggregate;
    QLabel* lblPeriod;
    QLabel* lblValueFormat;
    QLabel* lblCategoryFormat;
    QLabel* lblLegend;
    QLabel* lblAxisMin;
    QLabel* lblAxisMax;
    QGroupBox* gbSeries;
    QGroupBox* gbAxes;
    QGroupBox* gbSample;
    bool m_filling = false;
};

/// Opens the chart's dialog; true when the chart was changed.
BXR_EXPORT bool EditChartProperties(TBxrChart* chart, int shift, QWidget* parent);

}   // namespace Bxr

/*
 * Lets the user choose which data set a sub-detail band prints and how its rows are tied to a
 * master record, by a link of key fields or by placeholders in the data set's own query. The
 * constructor loads the boxes from the band before it connects any signal; afterwards a change in
 * a box runs FillFields, ComposeLink and ShowForm as needed to keep the field lists, link text and
 * enabled state in step. The band stays untouched until accept, which asks Problem first and
 * writes nothing while that returns a message.
 */
#include "designer/dialogs/SubDetailDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "expr/ExprParser.h"
#include "platform/data/SqlDataSet.h"
#include "report/DetailWalk.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}   // namespace

// The band must not be null, as the initialiser list already asks it for its report. The report is
// tested for null before its data sources and bands are read.
TfrmBxrSubDetail::TfrmBxrSubDetail(TBxrBand* band, QWidget* parent)
    : QDialog(parent), m_band(band), m_report(band->Report()), m_shift(LanguageShiftOf(band->Report()))
{
    setObjectName(QStringLiteral("frmBxrSubDetail"));
    const int s = m_shift;
    setWindowTitle(GetString(s, 16610));
    if (m_report) OpenDataSources(m_report);
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbDataSet = new QComboBox(this);
    cbDataSet->setObjectName(QStringLiteral("cbDataSet"));
    cbMaster = new QComboBox(this);
    cbMaster->setObjectName(QStringLiteral("cbMaster"));
    rbKeys = new QRadioButton(GetString(s, 16613), this);
    rbKeys->setObjectName(QStringLiteral("rbKeys"));
    rbQuery = new QRadioButton(GetString(s, 16614), this);
    rbQuery->setObjectName(QStringLiteral("rbQuery"));
    cbField = new QComboBox(this);
    cbField->setObjectName(QStringLiteral("cbField"));
    cbMasterField = new QComboBox(this);
    cbMasterField->setObjectName(QStringLiteral("cbMasterField"));
    edLink = new QLineEdit(this);
    edLink->setObjectName(QStringLiteral("edLink"));
    edLink->setToolTip(GetString(s, 16619));
    lblQuery = new QLabel(this);
    lblQuery->setObjectName(QStringLiteral("lblQuery"));
    lblQuery->setWordWrap(true);
    form->addRow(GetString(s, 16611), cbDataSet);
    form->addRow(GetString(s, 16612), cbMaster);
    form->addRow(rbKeys);
    form->addRow(GetString(s, 16615), cbField);
    form->addRow(GetString(s, 16616), cbMasterField);
    form->addRow(GetString(s, 16617), edLink);
    form->addRow(rbQuery);
    form->addRow(lblQuery);
    main->addLayout(form);
    main->addLayout(AddOkCancel(this, s, btnOK, btnCancel));
    setMinimumWidth(460);

    if (m_report) {
        for (const TDataSet* ds : m_report->DataSources()) {
            if (ds != m_report->DataSet() && !ds->Name().isEmpty()) cbDataSet->addItem(ds->Name());
        }
        if (m_report->DataSet()) cbMaster->addItem(m_report->DataSet()->Name());
        for (const TBxrBand* b : m_report->Bands()) {
            // Other sub-detail bands can be masters too, which allows nested details. The
            // fixed-string search ignores case, so Orders and orders give one entry.
            if (b != band && b->BandType() == btSubDetail && !b->DataSetName().isEmpty() &&
                cbMaster->findText(b->DataSetName(), Qt::MatchFixedString) < 0)
                cbMaster->addItem(b->DataSetName());
        }
    }
    if (!band->DataSetName().isEmpty() && cbDataSet->findText(band->DataSetName(), Qt::MatchFixedString) < 0)
        cbDataSet->addItem(band->DataSetName());   // a data set the report does not have (now)
    cbDataSet->setCurrentIndex(qMax(0, cbDataSet->findText(band->DataSetName(), Qt::MatchFixedString)));
    QString error;
    // A link that does not parse is not reported here: its text still goes into edLink as it
    // stands, and Problem parses it again on OK.
    const QList<TBxrLinkPair> pairs = ParseMasterLink(band->MasterLink(), &error);
    if (!pairs.isEmpty() && !pairs.first().MasterDataSet.isEmpty()) {
        const int m = cbMaster->findText(pairs.first().MasterDataSet, Qt::MatchFixedString);
        cbMaster->setCurrentIndex(m >= 0 ? m : 0);
    }
    // Without a link, the band is linked by its query when the query takes a master's field.
    bool takesField = false;
    if (const auto* q = qobject_cast<const TSqlQuery*>(DataSetNamed(cbDataSet->currentText()))) {
        // A dot marks a placeholder that names a master, as in orders.id; one without a dot does
        // not count.
        for (const QString& p : StatementPlaceholders(q->SQL())) takesField = takesField || p.contains(QLatin1Char('.'));
    }
    rbQuery->setChecked(band->MasterLink().trimmed().isEmpty() && takesField);
    rbKeys->setChecked(!rbQuery->isChecked());
    FillFields();
    if (!pairs.isEmpty()) {
        cbField->setCurrentIndex(qMax(0, cbField->findText(pairs.first().DetailField, Qt::MatchFixedString)));
        cbMasterField->setCurrentIndex(
            qMax(0, cbMasterField->findText(pairs.first().MasterField, Qt::MatchFixedString)));
    }
    edLink->setText(band->MasterLink());
    if (edLink->text().isEmpty()) ComposeLink();
    ShowForm();

    // Connected last, so that the selections made above cannot run ComposeLink over the link read
    // from the band.
    connect(cbDataSet, &QComboBox::currentIndexChanged, this, [this] {
        FillFields();
        ComposeLink();
        ShowForm();
    });
    connect(cbMaster, &QComboBox::currentIndexChanged, this, [this] {
        FillFields();
        ComposeLink();
    });
    connect(cbField, &QComboBox::currentIndexChanged, this, [this] { ComposeLink(); });
    connect(cbMasterField, &QComboBox::currentIndexChanged, this, [this] { ComposeLink(); });
    connect(rbKeys, &QRadioButton::toggled, this, [this] { ShowForm(); });
}

// Matches without regard to case. Null when there is no report or no data set of that name, which
// callers must allow for.
TDataSet* TfrmBxrSubDetail::DataSetNamed(const QString& name) const
{
    if (!m_report) return nullptr;
    for (TDataSet* ds : m_report->DataSources()) {
        if (SameName(ds->Name(), name)) return ds;
    }
    return nullptr;
}

void TfrmBxrSubDetail::FillFields()
{
    const auto fill = [](QComboBox* box, const TDataSet* ds) {
        // Without the blocker the refill would signal index changes while the list is still
        // incomplete.
        const QSignalBlocker quiet(box);
        const QString was = box->currentText();
        box->clear();
        if (ds) {
            for (const TField* f : ds->Fields()) box->addItem(f->FieldName());
        }
        box->setCurrentIndex(qMax(0, box->findText(was, Qt::MatchFixedString)));
    };
    fill(cbField, DataSetNamed(cbDataSet->currentText()));
    fill(cbMasterField, DataSetNamed(cbMaster->currentText()));
    // a master's key is most often its "id", and the detail's field named after the master
    const TDataSet* master = DataSetNamed(cbMaster->currentText());
    // Index 0 counts as no choice made, and a field "id" is then preferred; a later field found
    // again by name stays selected.
    if (cbMasterField->currentIndex() == 0 && master) {
        const int id = cbMasterField->findText(QStringLiteral("id"), Qt::MatchFixedString);
        if (id >= 0) cbMasterField->setCurrentIndex(id);
    }
}

// Builds the link text from the boxes, for example order_id = orders.id, and replaces whatever
// edLink held. With either field box empty, as when a data set has no fields to list, the text is
// left as it is.
void TfrmBxrSubDetail::ComposeLink()
{
    if (cbField->currentText().isEmpty() || cbMasterField->currentText().isEmpty()) return;
    edLink->setText(QStringLiteral("%1 = %2.%3")
                        .arg(cbField->currentText(), cbMaster->currentText(), cbMasterField->currentText()));
}

void TfrmBxrSubDetail::ShowForm()
{
    const bool keys = rbKeys->isChecked();
    cbField->setEnabled(keys);
    cbMasterField->setEnabled(keys);
    edLink->setEnabled(keys);
    // what the query form needs: the placeholders of the data set's query that name a master
    QStringList fields;
    if (const auto* q = qobject_cast<const TSqlQuery*>(DataSetNamed(cbDataSet->currentText()))) {
        for (const QString& p : StatementPlaceholders(q->SQL())) {
            if (p.contains(QLatin1Char('.'))) fields << p;
        }
    }
    // Problem compares the label with this same text to learn that the query names no master, so
    // the two places must stay alike.
    lblQuery->setText(fields.isEmpty() ? GetString(m_shift, 16621).arg(cbDataSet->currentText())
                                       : GetString(m_shift, 16620).arg(fields.join(QStringLiteral(", "))));
    lblQuery->setEnabled(!keys);
}

QString TfrmBxrSubDetail::Problem() const
{
    if (cbDataSet->currentText().isEmpty()) return GetString(m_shift, 16622);
    if (!rbKeys->isChecked()) {
        return lblQuery->text() == GetString(m_shift, 16621).arg(cbDataSet->currentText()) ? lblQuery->text()
                                                                                           : QString();
    }
    QString error;
    const QList<TBxrLinkPair> pairs = ParseMasterLink(edLink->text(), &error);
    if (!error.isEmpty()) return GetString(m_shift, 16623).arg(error);
    const TDataSet* detail = DataSetNamed(cbDataSet->currentText());
    for (const TBxrLinkPair& p : pairs) {
        // A pair that names no master data set belongs to the one chosen in cbMaster.
        const TDataSet* master = DataSetNamed(p.MasterDataSet.isEmpty() ? cbMaster->currentText() : p.MasterDataSet);
        if (!master) return GetString(m_shift, 16624).arg(p.MasterDataSet);
        // Fields are looked up only in an open data set. A detail the report lacks passes
        // unchecked here, whereas a missing master was refused above.
        if (detail && detail->Active() && !detail->FindField(p.DetailField))
            return GetString(m_shift, 16625).arg(p.DetailField, detail->Name());
        if (master->Active() && !master->FindField(p.MasterField))
            return GetString(m_shift, 16625).arg(p.MasterField, master->Name());
    }
    return QString();
}

void TfrmBxrSubDetail::accept()
{
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        ShowDialogError(this, problem);
        return;
    }
    // Read before the band is changed, because the companion bands are found by the old name.
    const QString old = m_band->DataSetName();
    const QString name = cbDataSet->currentText();
    // the header, footer and no-rows bands of the data set follow their band
    if (m_report && !old.isEmpty()) {
        for (TBxrBand* b : m_report->Bands()) {
            if (b != m_band && IsSubDetailType(b->BandType()) && b->BandType() != btSubDetail &&
                SameName(b->DataSetName(), old))
                b->SetDataSetName(name);
        }
    }
    m_band->SetDataSetName(name);
    // The query form stores an empty link, and the constructor recognises it by that, provided the
    // query has a placeholder with a dot.
    m_band->SetMasterLink(rbKeys->isChecked() ? edLink->text().trimmed() : QString());
    QDialog::accept();
}

bool EditSubDetailBand(TBxrBand* band, QWidget* parent)
{
    // The dialog's constructor uses the band at once, so null has to be turned away here.
    if (!band || band->BandType() != btSubDetail) return false;
    TfrmBxrSubDetail dialog(band, parent);
    return dialog.exec() == QDialog::Accepted;
}

}   // namespace Bxr

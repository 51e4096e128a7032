/*
 * Edits the element that prints another report in its place: where that report comes from, a file
 * or a copy held as text, and which expression feeds each of its parameters. The dialog works on
 * its own copies; FillFrom loads them from the element and WriteTo stores them back. When the
 * source changes, readDeclared loads the chosen report through a temporary TBxrSubReport and keeps
 * its parameter names or the reason it failed, and AddBinding and Problem work from that result.
 * EmbedFile and EditEmbedded replace the text in m_embedded only after the report has loaded
 * without an error.
 */
#include "designer/dialogs/SubReportDialog.h"

#include "designer/dialogs/ExpressionBuilder.h"
#include "print/Language.h"
#include "report/Report.h"
#include "report/SubReport.h"
#include "resources/TextTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Bxr {

TfrmSubReport::TfrmSubReport(int shift, QWidget* parent) : TfrmControl(tcSubReport, shift, parent)
{
    setObjectName(QStringLiteral("frmSubReport"));
    gbReport = new QGroupBox(tsGeneral);
    gbReport->setObjectName(QStringLiteral("gbReport"));
    auto* source = new QGridLayout(gbReport);
    rbFile = new QRadioButton(gbReport);
    rbFile->setObjectName(QStringLiteral("rbFile"));
    edFileName = new QLineEdit(gbReport);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setMinimumWidth(260);
    btnBrowse = new QPushButton(gbReport);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    rbEmbedded = new QRadioButton(gbReport);
    rbEmbedded->setObjectName(QStringLiteral("rbEmbedded"));
    btnEmbed = new QPushButton(gbReport);
    btnEmbed->setObjectName(QStringLiteral("btnEmbed"));
    btnEditEmbedded = new QPushButton(gbReport);
    btnEditEmbedded->setObjectName(QStringLiteral("btnEditEmbedded"));
    lblDeclared = new QLabel(gbReport);
    lblDeclared->setObjectName(QStringLiteral("lblDeclared"));
    lblDeclared->setWordWrap(true);
    source->addWidget(rbFile, 0, 0);
    source->addWidget(edFileName, 0, 1);
    source->addWidget(btnBrowse, 0, 2);
    source->addWidget(rbEmbedded, 1, 0);
    source->addWidget(btnEditEmbedded, 1, 1, Qt::AlignLeft);
    source->addWidget(btnEmbed, 1, 2);
    source->addWidget(lblDeclared, 2, 0, 1, 3);
    source->setColumnStretch(1, 1);
    m_extra->addWidget(gbReport);

    gbParameters = new QGroupBox(tsGeneral);
    gbParameters->setObjectName(QStringLiteral("gbParameters"));
    auto* params = new QHBoxLayout(gbParameters);
    tblParameters = new QTableWidget(0, 2, gbParameters);
    tblParameters->setObjectName(QStringLiteral("tblParameters"));
    tblParameters->horizontalHeader()->setStretchLastSection(true);
    tblParameters->horizontalHeader()->resizeSection(0, 140);
    tblParameters->verticalHeader()->hide();
    tblParameters->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblParameters->setSelectionMode(QAbstractItemView::SingleSelection);
    tblParameters->setMinimumHeight(110);
    params->addWidget(tblParameters, 1);
    auto* buttons = new QVBoxLayout;
    btnAdd = new QPushButton(gbParameters);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(gbParameters);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnExpression = new QPushButton(QStringLiteral("..."), gbParameters);
    btnExpression->setObjectName(QStringLiteral("btnExpression"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnExpression);
    buttons->addStretch(1);
    params->addLayout(buttons);
    m_extra->addWidget(gbParameters);

    // The radio buttons share a parent and so exclude each other; rbFile's signal alone reports
    // both directions.
    connect(rbFile, &QRadioButton::toggled, this, &TfrmSubReport::sourceChanged);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmSubReport::browse);
    connect(btnEmbed, &QPushButton::clicked, this, &TfrmSubReport::EmbedFile);
    connect(btnEditEmbedded, &QPushButton::clicked, this, &TfrmSubReport::EditEmbedded);
    connect(edFileName, &QLineEdit::editingFinished, this, &TfrmSubReport::readDeclared);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSubReport::AddBinding);
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        const int row = tblParameters->currentRow();
        if (row >= 0) tblParameters->removeRow(row);
    });
    connect(btnExpression, &QPushButton::clicked, this, &TfrmSubReport::BuildExpression);
    rbFile->setChecked(true);
    FillStringsFromRes();
    sourceChanged();
}

void TfrmSubReport::FillStringsFromRes()
{
    TfrmControl::FillStringsFromRes();
    // gbReport is the one widget pointer that starts as null, so it stands for the others: without
    // it there is nothing to caption yet.
    if (!gbReport) return;
    const int s = LanguageShift();
    gbReport->setTitle(GetString(s, 16654));
    rbFile->setText(GetString(s, 16655));
    rbEmbedded->setText(GetString(s, 16656));
    btnBrowse->setText(GetString(s, 16657));
    btnEmbed->setText(GetString(s, 16658));
    btnEditEmbedded->setText(GetString(s, 16672));
    gbParameters->setTitle(GetString(s, 16659));
    tblParameters->setHorizontalHeaderLabels({GetString(s, 16660), GetString(s, 16661)});
    btnAdd->setText(GetString(s, 16662));
    btnDelete->setText(GetString(s, 16663));
    btnExpression->setToolTip(GetString(s, 16671));
    readDeclared();
}

// Enables what belongs to the chosen source. The embedded choice is open only while there is a
// copy to print, so a file has to be embedded before that button can be picked.
void TfrmSubReport::sourceChanged()
{
    const bool file = rbFile->isChecked();
    edFileName->setEnabled(file);
    btnBrowse->setEnabled(file);
    rbEmbedded->setEnabled(!m_embedded.isEmpty());
    btnEditEmbedded->setEnabled(!file && !m_embedded.isEmpty());
    readDeclared();
}

void TfrmSubReport::readDeclared()
{
    if (!lblDeclared) return;
    const int s = LanguageShift();
    // Cleared first, so that an early return or a failed load leaves no names from the report
    // chosen before.
    m_declared.clear();
    m_readProblem.clear();
    TBxrSubReport probe;
    if (rbEmbedded->isChecked()) {
        // The text may hold edits not yet written to the element, which is why a probe is loaded
        // and not the element itself.
        probe.EmbeddedReport()->SetText(m_embedded);
    } else {
        probe.SetFileName(edFileName->text().trimmed());
    }
    if (probe.FileName().isEmpty() && !probe.IsEmbedded()) {
        lblDeclared->setText(GetString(s, 16666));
        return;
    }
    // Takes the place of the outer report when the dialog has none. It is declared before inner so
    // that it outlives the report loaded with it.
    TBxReport none;
    try {
        std::unique_ptr<TBxReport> inner = probe.LoadInner(m_report ? m_report : &none);
        QStringList shown;
        for (const TBxrParameter* p : inner->Parameters()) {
            m_declared << p->Name();
            shown << QStringLiteral("%1 (%2)").arg(p->Name(), FriendlyTypeName(s, p->FieldType()));
        }
        lblDeclared->setText(shown.isEmpty() ? GetString(s, 16668)
                                             : GetString(s, 16667).arg(shown.join(QStringLiteral(", "))));
    } catch (const std::exception& e) {
        QString why = QString::fromUtf8(e.what());
        const QString place = probe.Place();
        // The message can begin with the probe's place; that part is cut so that the reason alone
        // is shown.
        if (why.startsWith(place)) why = why.mid(place.size());
        m_readProblem = why;
        lblDeclared->setText(GetString(s, 16670).arg(why));
    }
}

void TfrmSubReport::browse()
{
    const int s = LanguageShift();
    const QString folder =
        m_report && !m_report->FileName().isEmpty() ? QFileInfo(m_report->FileName()).absolutePath() : QString();
    const QString chosen = QFileDialog::getOpenFileName(this, GetString(s, 16665), folder, GetString(s, 16664));
    if (chosen.isEmpty()) return;
    // A file in or below the report's folder is named relative to it, so the two move together.
    const QString relative = folder.isEmpty() ? chosen : QDir(folder).relativeFilePath(chosen);
    // With the folder /work/reports, the file /work/reports/parts/a becomes parts/a, while /work/b
    // would become ../b and so keeps its full path.
    edFileName->setText(relative.startsWith(QStringLiteral("../")) ? chosen : relative);
    // setText does not emit editingFinished, so the new file has to be read from here.
    readDeclared();
}

// Reads the named file into text, tries whether that text loads as a report and only then makes it
// the copy. A failure shows the reason and leaves the earlier copy and the chosen source as they
// were.
void TfrmSubReport::EmbedFile()
{
    const int s = LanguageShift();
    TBxrSubReport probe;
    probe.SetFileName(edFileName->text().trimmed());
    try {
        const QString file = probe.ResolvedFileName(m_report);
        if (file.isEmpty()) {
            ShowDialogError(this, GetString(s, 16666));
            return;
        }
        const QString text = TBxrSubReport::ReportFileText(file);
        probe.EmbeddedReport()->SetText(text);
        TBxReport none;
        probe.LoadInner(m_report ? m_report : &none);   // it must read as a report
        m_embedded = text;
    } catch (const std::exception& e) {
        QString why = QString::fromUtf8(e.what());
        if (why.startsWith(probe.Place())) why = why.mid(probe.Place().size());
        ShowDialogError(this, GetString(s, 16670).arg(why));
        return;
    }
    rbEmbedded->setEnabled(true);
    rbEmbedded->setChecked(true);
    // Called outright as well, because checking a button that is already checked emits no signal.
    sourceChanged();
}

// Loads the copy into a temporary report, opens the designer on it and takes its text back when
// DesignReport returns. An exception on the way leaves the copy as it was.
void TfrmSubReport::EditEmbedded()
{
    const int s = LanguageShift();
    TBxrSubReport probe;
    probe.EmbeddedReport()->SetText(m_embedded);
    TBxReport none;
    try {
        std::unique_ptr<TBxReport> inner = probe.LoadInner(m_report ? m_report : &none);
        inner->SetKeptByHolder(true);   // the edits stay in it; closing asks for no file
        if (m_report) {
            inner->Language()->SetAutoDetect(false);
            inner->Language()->SetLanguageID(m_report->Language()->LanguageID());
        }
        inner->DesignReport();
        m_embedded = TBxrSubReport::ReportText(inner.get());
    } catch (const std::exception& e) {
        QString why = QString::fromUtf8(e.what());
        if (why.startsWith(probe.Place())) why = why.mid(probe.Place().size());
        ShowDialogError(this, GetString(s, 16670).arg(why));
        return;
    }
    readDeclared();
}

// Looks for the first declared name that no row carries, ignoring case: with customer and year
// declared and a row Customer present, the new row gets year. When no name is left, or none could
// be read, the name cell stays empty.
void TfrmSubReport::AddBinding()
{
    QString name;
    const QList<QPair<QString, QString>> bound = bindings();
    for (const QString& p : m_declared) {
        bool taken = false;
        for (const auto& b : bound) taken = taken || b.first.compare(p, Qt::CaseInsensitive) == 0;
        if (!taken) {
            name = p;
            break;
        }
    }
    const int row = tblParameters->rowCount();
    tblParameters->insertRow(row);
    tblParameters->setItem(row, 0, new QTableWidgetItem(name));
    tblParameters->setItem(row, 1, new QTableWidgetItem(QString()));
    tblParameters->setCurrentCell(row, name.isEmpty() ? 0 : 1);
}

void TfrmSubReport::BuildExpression()
{
    const int row = tblParameters->currentRow();
    if (row < 0) return;
    QTableWidgetItem* item = tblParameters->item(row, 1);
    if (!item) tblParameters->setItem(row, 1, item = new QTableWidgetItem);
    QString text = item->text();
    // The builder works on a local copy, and the cell changes only when it returns true.
    if (ExpressionBuilder(text, LanguageShift(), m_report ? m_report->DataSources() : TDataSetList(), m_report, this))
        item->setText(text);
}

// Gives one pair per table row, empty rows included, with the texts trimmed; Problem and WriteTo
// each leave out what they do not want. A cell without an item counts as empty.
QList<QPair<QString, QString>> TfrmSubReport::bindings() const
{
    QList<QPair<QString, QString>> list;
    for (int row = 0; row < tblParameters->rowCount(); ++row) {
        const QTableWidgetItem* name = tblParameters->item(row, 0);
        const QTableWidgetItem* value = tblParameters->item(row, 1);
        list.append({name ? name->text().trimmed() : QString(), value ? value->text().trimmed() : QString()});
    }
    return list;
}

// Rows are judged from the top, and the first one at fault decides the message. An empty result
// means there is nothing to object to.
QString TfrmSubReport::Problem() const
{
    const int s = LanguageShift();
    for (const auto& [name, expression] : bindings()) {
        if (name.isEmpty() && expression.isEmpty()) continue;   // an empty row is dropped
        if (name.isEmpty() || expression.isEmpty()) return GetString(s, 16669);
        // Against a report that could be read: a name it does not declare is a typo.
        if (m_readProblem.isEmpty() && !m_declared.contains(name, Qt::CaseInsensitive)) {
            return m_declared.isEmpty() ? GetString(s, 16668)
                                        : GetString(s, 16667).arg(m_declared.join(QStringLiteral(", ")));
        }
        const QString error = ExpressionError(m_report, expression);
        if (!error.isEmpty()) return error;
    }
    return QString();
}

void TfrmSubReport::FillFrom(TBxrControl* control)
{
    TfrmControl::FillFrom(control);
    m_sub = qobject_cast<TBxrSubReport*>(control);
    if (!m_sub) return;
    edFileName->setText(m_sub->FileName());
    m_embedded = m_sub->IsEmbedded() ? m_sub->EmbeddedReport()->Text() : QString();
    rbEmbedded->setEnabled(!m_embedded.isEmpty());
    (m_embedded.isEmpty() ? rbFile : rbEmbedded)->setChecked(true);
    tblParameters->setRowCount(0);
    QList<QPair<QString, QString>> list;
    try {
        list = m_sub->Bindings();
    } catch (const std::exception&) {
        // a line that is no binding: shown as it is, for the user to mend
        for (const QString& line : m_sub->Parameters()->List()) {
            // The split is at the first equals sign, so a=b=c gives a and b=c. A line without one
            // goes whole into the expression column with an empty name, and Problem refuses such a
            // row until it is completed.
            const int eq = int(line.indexOf(QLatin1Char('=')));
            list.append({eq < 0 ? QString() : line.left(eq).trimmed(), eq < 0 ? line : line.mid(eq + 1).trimmed()});
        }
    }
    for (const auto& [name, expression] : list) {
        const int row = tblParameters->rowCount();
        tblParameters->insertRow(row);
        tblParameters->setItem(row, 0, new QTableWidgetItem(name));
        tblParameters->setItem(row, 1, new QTableWidgetItem(expression));
    }
    // Called outright, as the radio button may already have been in the right state and emitted
    // nothing.
    sourceChanged();
}

void TfrmSubReport::WriteTo(TBxrControl* control)
{
    TfrmControl::WriteTo(control);
    auto* sub = qobject_cast<TBxrSubReport*>(control);
    if (!sub) return;
    const bool embedded = rbEmbedded->isChecked() && !m_embedded.isEmpty();
    // The file name is stored in either case, so it is still there when the user goes back to the
    // file.
    sub->SetFileName(edFileName->text().trimmed());
    // The copy counts only while its button is checked; with the file chosen, the element's
    // embedded text is emptied.
    sub->EmbeddedReport()->SetText(embedded ? m_embedded : QString());
    QStringList lines;
    for (const auto& [name, expression] : bindings()) {
        // An empty row would give a line with a lone equals sign, so only complete rows are
        // written, each as name=expression.
        if (!name.isEmpty() && !expression.isEmpty()) lines << name + QLatin1Char('=') + expression;
    }
    sub->Parameters()->SetList(lines);
    if (!edDisplayName->text().trimmed().isEmpty()) sub->SetDisplayName(edDisplayName->text().trimmed());
}

}   // namespace Bxr

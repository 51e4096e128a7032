/*
 * Creates or edits a data set of a report: a database table, a query, or a CSV, JSON or XML file.
 * The constructor loads an existing data set into the widgets, and the chosen type decides which
 * group is visible and which class configure sets up. CheckConnection and PreviewRows try the
 * entries on a temporary data set from OpenProbe, while accept applies them to the real one and
 * closes the dialog once it opens. File names pass through chosenFile, which settles whether they
 * are kept absolute or relative.
 */
#include "designer/dialogs/DataSourceDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "designer/dialogs/WizardData.h"
#include "platform/data/CsvDataSet.h"
#include "platform/data/Database.h"
#include "platform/data/FilePaths.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/Session.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/XmlDataSet.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Bxr {

// A null dataSet means a new one, which accept creates. The widgets are built first, then filled,
// then connected, so filling them runs none of the dialog's handlers.
TfrmEditDS::TfrmEditDS(TBxReport* report, TDataSet* dataSet, QWidget* parent)
    : QDialog(parent), m_report(report), m_dataSet(dataSet), m_shift(LanguageShiftOf(report))
{
    setObjectName(QStringLiteral("frmEditDS"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    lblName = new QLabel(this);
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    lblName->setBuddy(edName);
    top->addWidget(lblName, 0, 0);
    top->addWidget(edName, 0, 1, 1, 2);
    rgDataType = new QGroupBox(this);
    rgDataType->setObjectName(QStringLiteral("rgDataType"));
    auto* types = new QHBoxLayout(rgDataType);
    rbTable = new QRadioButton(rgDataType);
    rbTable->setObjectName(QStringLiteral("rbTable"));
    rbQuery = new QRadioButton(rgDataType);
    rbQuery->setObjectName(QStringLiteral("rbQuery"));
    rbCsv = new QRadioButton(rgDataType);
    rbCsv->setObjectName(QStringLiteral("rbCsv"));
    types->addWidget(rbTable);
    types->addWidget(rbQuery);
    rbJson = new QRadioButton(rgDataType);
    rbJson->setObjectName(QStringLiteral("rbJson"));
    rbXml = new QRadioButton(rgDataType);
    rbXml->setObjectName(QStringLiteral("rbXml"));
    types->addWidget(rbCsv);
    types->addWidget(rbJson);
    types->addWidget(rbXml);
    types->addStretch(1);
    top->addWidget(rgDataType, 1, 0, 1, 3);
    lblDatabaseName = new QLabel(this);
    cbDatabaseName = new QComboBox(this);
    cbDatabaseName->setObjectName(QStringLiteral("cbDatabaseName"));
    // Editable, because a file path may be typed as well as a known database chosen. NoInsert
    // keeps Enter from adding the typed text to the list.
    cbDatabaseName->setEditable(true);
    cbDatabaseName->setInsertPolicy(QComboBox::NoInsert);
    cbDatabaseName->setMinimumContentsLength(32);
    lblDatabaseName->setBuddy(cbDatabaseName);
    btnDatabase = new QPushButton(QStringLiteral("..."), this);
    btnDatabase->setObjectName(QStringLiteral("btnDatabase"));
    btnDatabase->setFixedWidth(32);
    top->addWidget(lblDatabaseName, 2, 0);
    top->addWidget(cbDatabaseName, 2, 1);
    top->addWidget(btnDatabase, 2, 2);
    top->setColumnStretch(1, 1);
    main->addLayout(top);

    gbTable = new QGroupBox(this);
    gbTable->setObjectName(QStringLiteral("gbTable"));
    auto* table = new QGridLayout(gbTable);
    lblTableName = new QLabel(gbTable);
    cbTableName = new QComboBox(gbTable);
    cbTableName->setObjectName(QStringLiteral("cbTableName"));
    lblIndexName = new QLabel(gbTable);
    cbIndexName = new QComboBox(gbTable);
    cbIndexName->setObjectName(QStringLiteral("cbIndexName"));
    table->addWidget(lblTableName, 0, 0);
    table->addWidget(cbTableName, 0, 1);
    table->addWidget(lblIndexName, 1, 0);
    table->addWidget(cbIndexName, 1, 1);
    table->setColumnStretch(1, 1);
    main->addWidget(gbTable);
    gbQuery = new QGroupBox(this);
    gbQuery->setObjectName(QStringLiteral("gbQuery"));
    memoSQL = new QPlainTextEdit(gbQuery);
    memoSQL->setObjectName(QStringLiteral("memoSQL"));
    memoSQL->setMinimumHeight(110);
    (new QVBoxLayout(gbQuery))->addWidget(memoSQL);
    main->addWidget(gbQuery, 1);
    gbCsv = new QGroupBox(this);
    gbCsv->setObjectName(QStringLiteral("gbCsv"));
    auto* csv = new QHBoxLayout(gbCsv);
    lblDelimiter = new QLabel(gbCsv);
    edDelimiter = new QLineEdit(QStringLiteral(","), gbCsv);
    edDelimiter->setObjectName(QStringLiteral("edDelimiter"));
    // The delimiter is a single character; configure takes a comma if the field is left empty.
    edDelimiter->setMaxLength(1);
    edDelimiter->setFixedWidth(40);
    csv->addWidget(lblDelimiter);
    csv->addWidget(edDelimiter);
    csv->addStretch(1);
    main->addWidget(gbCsv);
    gbTree = new QGroupBox(this);
    gbTree->setObjectName(QStringLiteral("gbTree"));
    auto* tree = new QHBoxLayout(gbTree);
    lblPath = new QLabel(gbTree);
    edPath = new QLineEdit(gbTree);
    edPath->setObjectName(QStringLiteral("edPath"));
    lblPath->setBuddy(edPath);
    tree->addWidget(lblPath);
    tree->addWidget(edPath, 1);
    lblMasterPath = new QLabel(gbTree);
    edMasterPath = new QLineEdit(gbTree);
    edMasterPath->setObjectName(QStringLiteral("edMasterPath"));
    lblMasterPath->setBuddy(edMasterPath);
    tree->addWidget(lblMasterPath);
    tree->addWidget(edMasterPath, 1);
    main->addWidget(gbTree);
    auto* filter = new QHBoxLayout;
    lblFilter = new QLabel(this);
    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    lblFilter->setBuddy(edFilter);
    filter->addWidget(lblFilter);
    filter->addWidget(edFilter, 1);
    main->addLayout(filter);
    QHBoxLayout* buttons = AddOkCancel(this, m_shift, btnOK, btnCancel);
    btnCheck = new QPushButton(this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnRows = new QPushButton(this);
    btnRows->setObjectName(QStringLiteral("btnRows"));
    // Both go in at position 0, so the one inserted last stands first: Check, then Rows, then what
    // AddOkCancel put there.
    buttons->insertWidget(0, btnRows);
    buttons->insertWidget(0, btnCheck);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmEditDS::CheckConnection);
    connect(btnRows, &QPushButton::clicked, this, &TfrmEditDS::PreviewRows);
    main->addLayout(buttons);

    QStringList names = Session().GetDatabaseNames();
    names.sort();
    cbDatabaseName->addItems(names);
    // Adding items selects the first one; without this a new data set would start with some
    // database already filled in.
    cbDatabaseName->setCurrentIndex(-1);
    // The type of a new data set until the user picks another; the branches below override it for
    // an existing one.
    rbTable->setChecked(true);
    FillStringsFromRes();

    // A file kept relative to the report shows as the file it means.
    auto shown = [](const TStoredDataSet* ds, const QString& name) {
        return TDatabase::IsDefined(name) ? name : ResolveFilePath(name, ds->BaseDirectory());
    };
    // The class of the data set decides the type button and which fields are filled. A null data
    // set fails all the casts and leaves the defaults.
    if (auto* q = qobject_cast<TSqlQuery*>(m_dataSet)) {
        rbQuery->setChecked(true);
        cbDatabaseName->setEditText(shown(q, q->DatabaseName()));
        memoSQL->setPlainText(q->SQL());
    } else if (auto* t = qobject_cast<TSqlTable*>(m_dataSet)) {
        rbTable->setChecked(true);
        cbDatabaseName->setEditText(shown(t, t->DatabaseName()));
        // The order matters: ListTables reads the database text and fills the list the table is
        // then looked up in, and ListIndexes reads the chosen table. The signal that links table
        // and indexes is not connected yet, so ListIndexes is called by hand.
        ListTables();
        cbTableName->setCurrentIndex(cbTableName->findText(t->TableName(), Qt::MatchFixedString));
        ListIndexes();
        // With no index name, entry 0 stays selected, which stands for no index.
        if (!t->IndexName().isEmpty()) cbIndexName->setCurrentIndex(cbIndexName->findText(t->IndexName()));
    } else if (auto* c = qobject_cast<TCsvDataSet*>(m_dataSet)) {
        rbCsv->setChecked(true);
        cbDatabaseName->setEditText(shown(c, c->FileName()));
        edDelimiter->setText(QString(c->Delimiter()));
    } else if (auto* d = qobject_cast<TTreeDataSet*>(m_dataSet)) {
        (qobject_cast<TXmlDataSet*>(d) ? rbXml : rbJson)->setChecked(true);
        cbDatabaseName->setEditText(shown(d, d->FileName()));
        edPath->setText(d->Path());
        edMasterPath->setText(d->MasterPath());
    }
    if (m_dataSet) {
        edName->setText(m_dataSet->Name());
        edFilter->setText(m_dataSet->Filter());
        // An existing data set keeps its type, so configure can set up the same object instead of
        // creating another one.
        rgDataType->setEnabled(false);
    }
    // Brings the visible groups in line with the type chosen above, as the toggled signals are
    // connected only after this.
    typeChanged();
    connect(rbTable, &QRadioButton::toggled, this, &TfrmEditDS::typeChanged);
    connect(rbQuery, &QRadioButton::toggled, this, &TfrmEditDS::typeChanged);
    connect(rbCsv, &QRadioButton::toggled, this, &TfrmEditDS::typeChanged);
    connect(rbJson, &QRadioButton::toggled, this, &TfrmEditDS::typeChanged);
    connect(rbXml, &QRadioButton::toggled, this, &TfrmEditDS::typeChanged);
    // activated fires for a choice made by the user, not for a change made in code; a typed name
    // is caught by editingFinished below.
    connect(cbDatabaseName, qOverload<int>(&QComboBox::activated), this, [this] { ListTables(); });
    connect(cbDatabaseName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (rbTable->isChecked()) ListTables();
    });
    // Also fires while ListTables clears and fills the list, so the indexes follow the table there
    // too.
    connect(cbTableName, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ListIndexes(); });
    connect(btnDatabase, &QPushButton::clicked, this, &TfrmEditDS::browse);
}

void TfrmEditDS::FillStringsFromRes()
{
    const int s = m_shift;
    // The title carries the name of the data set when an existing one is edited.
    setWindowTitle(GetString(s, 13010) + (m_dataSet ? QLatin1Char(' ') + m_dataSet->Name() : QString()));
    lblName->setText(GetString(s, 13011));
    btnCheck->setText(GetString(s, 14740));
    btnRows->setText(GetString(s, 14741));
    rgDataType->setTitle(GetString(s, 13012));
    rbTable->setText(GetString(s, 13013));
    rbQuery->setText(GetString(s, 13014));
    rbCsv->setText(GetString(s, 13023));
    lblDatabaseName->setText(GetString(s, 13015));
    gbTable->setTitle(GetString(s, 13016));
    lblTableName->setText(GetString(s, 13017));
    lblIndexName->setText(GetString(s, 13018));
    gbQuery->setTitle(GetString(s, 13020));
    gbCsv->setTitle(GetString(s, 13026));
    lblDelimiter->setText(GetString(s, 13027));
    rbJson->setText(GetString(s, 16400));
    rbXml->setText(GetString(s, 16401));
    gbTree->setTitle(GetString(s, 16402));
    lblPath->setText(GetString(s, 16403));
    lblMasterPath->setText(GetString(s, 16626));
    edMasterPath->setToolTip(GetString(s, 16627));
    lblFilter->setText(GetString(s, 13021));
}

// Shows the group of the chosen type and hides the others. Switching type toggles two buttons and
// so calls this twice, which is harmless because it reads the state of the buttons and keeps none
// of its own.
void TfrmEditDS::typeChanged()
{
    gbTable->setVisible(rbTable->isChecked());
    gbQuery->setVisible(rbQuery->isChecked());
    gbCsv->setVisible(rbCsv->isChecked());
    gbTree->setVisible(rbJson->isChecked() || rbXml->isChecked());
    // An example of a path in the syntax of the type. It is a hint only and is not written back.
    edPath->setPlaceholderText(rbXml->isChecked() ? QStringLiteral("/orders/order") : QStringLiteral("$.orders[*]"));
}

// Refills the table list from the database named in the dialog. The list is cleared first, so
// tables of the previous database do not remain when the type is not a table, the name is blank or
// the database cannot be read.
void TfrmEditDS::ListTables()
{
    cbTableName->clear();
    if (!rbTable->isChecked() || cbDatabaseName->currentText().trimmed().isEmpty()) return;
    QStringList tables;
    try {
        tables = Session().GetTableNames(cbDatabaseName->currentText().trimmed());
    } catch (const std::exception&) {
        // An unknown database lists no tables; OK names the fault.
    }
    tables.sort(Qt::CaseInsensitive);
    cbTableName->addItems(tables);
    // The first table in sorted order is preselected; -1 means that there is none.
    cbTableName->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    // Called directly too, since the constructor runs this method before the signal is connected.
    ListIndexes();
}

// Entry 0 is the text for no index, and real indexes start at 1. configure relies on this when it
// writes an index name only for a position above 0.
void TfrmEditDS::ListIndexes()
{
    cbIndexName->clear();
    cbIndexName->addItem(GetString(m_shift, 13019));
    if (cbTableName->currentIndex() >= 0) {
        // A temporary table without an owner, so asking for the indexes changes neither the report
        // nor the edited data set. If it throws, entry 0 is left as the only choice.
        TSqlTable probe;
        try {
            probe.SetDatabaseName(cbDatabaseName->currentText().trimmed());
            probe.SetTableName(cbTableName->currentText());
            QStringList indexes = probe.IndexNames();
            indexes.sort(Qt::CaseInsensitive);
            cbIndexName->addItems(indexes);
        } catch (const std::exception&) {}
    }
    cbIndexName->setCurrentIndex(0);
}

void TfrmEditDS::browse()
{
    const int s = m_shift;
    // The file filter follows the type; table and query share the last one, for database files.
    const QString filter = rbCsv->isChecked()
        ? QStringLiteral("%1 (*.csv *.txt);;%2 (*)").arg(GetString(s, 13025), GetString(s, 11298))
        : rbJson->isChecked() ? QStringLiteral("%1 (*.json);;%2 (*)").arg(GetString(s, 16404), GetString(s, 11298))
        : rbXml->isChecked()
        ? QStringLiteral("%1 (*.xml);;%2 (*)").arg(GetString(s, 16405), GetString(s, 11298))
        : QStringLiteral("%1 (*.db *.sqlite *.sqlite3);;%2 (*)").arg(GetString(s, 13024), GetString(s, 11298));
    const QString chosen =
        QFileDialog::getOpenFileName(this, GetString(s, 13022), cbDatabaseName->currentText(), filter);
    // An empty name means that the file dialog was cancelled; the old entry stays.
    if (chosen.isEmpty()) return;
    cbDatabaseName->setEditText(chosen);
    // CSV, JSON and XML files are not databases, so they are not registered with TDatabase.
    if (rbTable->isChecked() || rbQuery->isChecked()) TDatabase::AddKnownFile(chosen);
    // setEditText fires neither activated nor editingFinished, so the tables are listed by hand.
    // For the other types the method just clears the list and returns.
    ListTables();
}

// Checks the name alone and returns the reason it is refused, or an empty string. Faults of the
// database or file show up later, when accept opens the data set.
QString TfrmEditDS::problem() const
{
    const QString name = edName->text().trimmed();
    if (name.isEmpty()) return GetString(m_shift, 13028);
    // The name stands before the dot in expressions such as "Orders.Amount", so it has to be an
    // identifier: "Orders_2" passes, "2Orders" and "Order list" do not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch()) return GetString(m_shift, 13031);
    if (m_report) {
        // The name must be free among the report's components and also, ignoring case, among its
        // data sources. The edited data set is left out of both tests, so it may keep its own
        // name.
        TComponent* same = m_report->FindComponent(name);
        if (same && same != m_dataSet) return GetString(m_shift, 13029).arg(name);
        for (TDataSet* ds : m_report->DataSources())
            if (ds != m_dataSet && ds->Name().compare(name, Qt::CaseInsensitive) == 0)
                return GetString(m_shift, 13029).arg(name);
    }
    return QString();
}

// Turns the database field into the name to store. An empty entry and the name of a defined
// database are returned as they are; other entries are taken as files.
QString TfrmEditDS::chosenFile() const
{
    const QString database = cbDatabaseName->currentText().trimmed();
    // A file name typed relative means the report's folder (the data set's base) where the data
    // set has one, else the working folder. A data set the report kept relative stays relative
    // to that folder; others are kept absolute until the report is saved.
    QString file = database;
    if (!database.isEmpty() && !TDatabase::IsDefined(database)) {
        TDataSet* ds = m_dataSet;
        auto* stored = qobject_cast<TStoredDataSet*>(ds);
        // Empty for a new data set, which has no folder of its own yet, so the result is absolute
        // in that case.
        const QString base = stored ? stored->BaseDirectory() : QString();
        file = QFileInfo(ResolveFilePath(database, base)).absoluteFilePath();
        // The name stored before this edit shows whether the report kept the file relative. The
        // casts cover the SQL, CSV and tree classes; with no data set the name is empty.
        const QString before = qobject_cast<TSqlDataSet*>(ds) ? qobject_cast<TSqlDataSet*>(ds)->DatabaseName()
            : qobject_cast<TCsvDataSet*>(ds)                  ? qobject_cast<TCsvDataSet*>(ds)->FileName()
            : qobject_cast<TTreeDataSet*>(ds)                 ? qobject_cast<TTreeDataSet*>(ds)->FileName()
                                                              : QString();
        // With the base /reports and data/a.csv stored before, typing data/b.csv gives
        // /reports/data/b.csv above and data/b.csv here. Had the stored name been absolute, the
        // absolute path would be kept.
        if (!base.isEmpty() && !before.isEmpty() && QFileInfo(before).isRelative())
            file = QDir(base).relativeFilePath(file);
    }
    return file;
}

// Writes the entries into ds, or into a new data set with the given owner if ds is null or not of
// the chosen type. Callers must go on with the returned pointer, which may differ from the one
// passed in. The data set is not opened here.
TDataSet* TfrmEditDS::configure(TDataSet* ds, TComponent* owner, const QString& file) const
{
    if (rbQuery->isChecked()) {
        auto* q = qobject_cast<TSqlQuery*>(ds);
        if (!q) ds = q = new TSqlQuery(owner);
        q->SetDatabaseName(file);
        q->SetSQL(memoSQL->toPlainText());
    } else if (rbTable->isChecked()) {
        auto* t = qobject_cast<TSqlTable*>(ds);
        if (!t) ds = t = new TSqlTable(owner);
        t->SetDatabaseName(file);
        t->SetTableName(cbTableName->currentText());
        // Position 0 is the entry for no index, so its text must not be stored as a name.
        t->SetIndexName(cbIndexName->currentIndex() > 0 ? cbIndexName->currentText() : QString());
    } else if (rbJson->isChecked() || rbXml->isChecked()) {
        auto* d = qobject_cast<TTreeDataSet*>(ds);
        // JSON and XML share a base class and the same three settings; the button matters only for
        // which of them is created.
        if (!d)
            ds = d = rbXml->isChecked() ? static_cast<TTreeDataSet*>(new TXmlDataSet(owner)) : new TJsonDataSet(owner);
        d->SetFileName(file);
        d->SetPath(edPath->text().trimmed());
        d->SetMasterPath(edMasterPath->text().trimmed());
    } else {
        auto* c = qobject_cast<TCsvDataSet*>(ds);
        if (!c) ds = c = new TCsvDataSet(owner);
        c->SetFileName(file);
        // Testing for an empty text first keeps at(0) inside the string.
        c->SetDelimiter(edDelimiter->text().isEmpty() ? QChar(',') : edDelimiter->text().at(0));
    }
    ds->SetFilter(edFilter->text());
    // A blank filter is stored but not switched on.
    ds->SetFiltered(!edFilter->text().trimmed().isEmpty());
    ds->SetStoreActive(false);
    return ds;
}

// Opens a temporary data set set up from the current entries, so a trial leaves the report and the
// edited data set alone. The result is null if opening fails, and error then holds the message;
// the caller owns what is returned.
std::unique_ptr<TDataSet> TfrmEditDS::OpenProbe(QString& error) const
{
    std::unique_ptr<TDataSet> probe;
    try {
        probe.reset(configure(nullptr, nullptr, chosenFile()));
        // relative to the same folder as the data set itself
        if (auto* stored = qobject_cast<TStoredDataSet*>(probe.get()))
            if (auto* own = qobject_cast<TStoredDataSet*>(m_dataSet)) stored->SetBaseDirectory(own->BaseDirectory());
        probe->Open();
    } catch (const std::exception& e) {
        error = GetString(m_shift, 13030).arg(QString::fromStdString(e.what()));
        probe.reset();
    }
    return probe;
}

// The name is not checked, so a connection can be tried before the data set has one. The message
// helper for errors also shows the good result, the number of fields and records.
void TfrmEditDS::CheckConnection()
{
    QString error;
    std::unique_ptr<TDataSet> probe = OpenProbe(error);
    if (!probe) {
        ShowDialogError(this, error);
        return;
    }
    ShowDialogError(this, GetString(m_shift, 14742).arg(probe->FieldCount()).arg(probe->RecordCount()));
}

void TfrmEditDS::PreviewRows()
{
    QString error;
    std::unique_ptr<TDataSet> probe = OpenProbe(error);
    if (!probe) {
        ShowDialogError(this, error);
        return;
    }
    // Lives on the stack, so it and its child widgets go when the method returns.
    QDialog rows(this);
    rows.setObjectName(QStringLiteral("frmPreviewRows"));
    rows.setWindowTitle(GetString(m_shift, 14743).arg(edName->text().trimmed()));
    auto* layout = new QVBoxLayout(&rows);
    auto* table = new QTableWidget(&rows);
    table->setObjectName(QStringLiteral("tbRows"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (int f = 0; f < probe->FieldCount(); ++f) headers << probe->Fields()[f]->FieldName();
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    constexpr int kRows = 50;   // a look at the data, not the whole of it
    probe->First();
    // r is both the row to insert and the limit: reading stops after 50 records or at the end of
    // the data, whichever comes first. An empty data set shows just the headers.
    for (int r = 0; r < kRows && !probe->Eof(); ++r, probe->Next()) {
        table->insertRow(r);
        for (int f = 0; f < probe->FieldCount(); ++f)
            table->setItem(r, f, new QTableWidgetItem(probe->Fields()[f]->AsString()));
    }
    layout->addWidget(table);
    // The text is made for a place with a keyboard shortcut; the ampersand marking it is removed.
    auto* close = new QPushButton(GetString(m_shift, 11112).remove(QLatin1Char('&')), &rows);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, &rows, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    rows.resize(720, 420);
    // A hook that is set receives the finished dialog in place of exec, so code can look at it
    // without a modal loop waiting for the user. The dialog is gone after the call, so the hook
    // must not keep the pointer.
    if (PreviewRowsHook())
        PreviewRowsHook()(&rows);
    else
        rows.exec();
}

// Returns a reference to one function shared by all instances: assign to it to install a hook,
// assign an empty function to go back to exec.
std::function<void(QDialog*)>& TfrmEditDS::PreviewRowsHook()
{
    static std::function<void(QDialog*)> hook;
    return hook;
}

// OK has to prove the entries by opening the real data set. If the name is refused or an exception
// is thrown, the message is shown and the dialog stays open.
void TfrmEditDS::accept()
{
    const QString bad = problem();
    if (!bad.isEmpty()) {
        ShowDialogError(this, bad);
        return;
    }
    const bool isNew = !m_dataSet;
    TDataSet* ds = m_dataSet;
    // Worked out before configure runs, because it compares with the file name the data set had
    // until now.
    const QString file = chosenFile();
    try {
        // An existing data set is closed before its source is changed and is opened again below.
        if (ds) ds->Close();
        ds = configure(ds, m_report, file);
        ds->SetName(edName->text().trimmed());
        ds->Open();
    } catch (const std::exception& e) {
        // Removes a data set created by this attempt, so the next OK starts with m_dataSet still
        // null and creates a fresh one. If configure itself threw, ds is still null and equals
        // m_dataSet, so nothing is deleted.
        if (isNew && ds != m_dataSet) delete ds;
        ShowDialogError(this, GetString(m_shift, 13030).arg(QString::fromStdString(e.what())));
        return;
    }
    // Set only once the data set is open; until then m_dataSet stands for the state before OK.
    m_dataSet = ds;
    // offered again by the wizard of the next report
    if (!file.isEmpty() && !TDatabase::IsDefined(file)) {
        // Names of defined databases are not files and are left out. The path is resolved again
        // because chosenFile may have made it relative, which would mean nothing to another
        // report.
        auto* stored = qobject_cast<TStoredDataSet*>(ds);
        AddRecentDataFile(ResolveFilePath(file, stored ? stored->BaseDirectory() : QString()));
    }
    QDialog::accept();
}

// Pass a null dataSet to create a new one. Returns false without a report or after Cancel.
bool EditReportDataSet(TBxReport* report, TDataSet* dataSet, QWidget* parent)
{
    if (!report) return false;
    TfrmEditDS dlg(report, dataSet, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    // accept has already set up and opened the data set in the report, so what remains is to have
    // the report fill its data set list again.
    report->FillDSList();
    return true;
}

}   // namespace Bxr

/*
 * Builds a modal dialog for composing a report expression from three linked lists: category, group
 * and item. A group carries its category's row as code, and an item carries category row * 10000 +
 * group row, so the list rows themselves are the keys. Selecting a category refills the groups,
 * which refills the items, which updates the hint. Double-clicked items and operator buttons
 * insert text at the editor's cursor, and each text change is parsed again, with the outcome kept
 * on the error label. OK closes the dialog only when that parse succeeds.
 */
#include "designer/dialogs/ExpressionBuilder.h"

#include "designer/dialogs/DialogKit.h"
#include "expr/ExprParser.h"
#include "print/PrintTexts.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// The fixed items: a five-character code and the item text, "%" plus a letter standing for a
// type word.
const char* const fixedItems[] = {
    "20000''",
    "20000False",
    "20000NULL",
    "20000True",
    "30000-",
    "30000*",
    "30000/",
    "30000+",
    "30001<",
    "30001<=",
    "30001<>",
    "30001=",
    "30001>",
    "30001>=",
    "30002AND",
    "30002NOT",
    "30002OR",
    "40000DAY(%d)",
    "40000FORMAT(%n, %s)",
    "40000HOUR(%d)",
    "40000MINUTE(%d)",
    "40000MONTH(%d)",
    "40000SECOND(%d)",
    "40000STR(%n)",
    "40000YEAR(%d)",
    "40001DATE(%d)",
    "40001DAY(%d)",
    "40001GETDATE",
    "40001HOUR(%d)",
    "40001MINUTE(%d)",
    "40001MONTH(%d)",
    "40001SECOND(%d)",
    "40001TIME(%d)",
    "40001YEAR(%d)",
    "40002ABS(%n)",
    "40002ARCCOS(%n)",
    "40002ARCSIN(%n)",
    "40002ARCTAN(%n)",
    "40002COS(%n)",
    "40002EXP(%n)",
    "40002FRAC(%n)",
    "40002INT(%n)",
    "40002LN(%n)",
    "40002LOG(%n)",
    "40002MOD",
    "40002POWER(%n, %n)",
    "40002RANDOM(%n)",
    "40002ROUND(%n)",
    "40002SIN(%n)",
    "40002SQR(%n)",
    "40002SQRT(%n)",
    "40002TAN(%n)",
    "40003IIF(%b, %a, %a)",
    "40003IS",
    "40004AVG(%n, ..., %n)",
    "40004COUNT(%n, ..., %n)",
    "40004MAX(%n, ..., %n)",
    "40004MIN(%n, ..., %n)",
    "40004SUM(%n, ..., %n)",
    "40005LOWER(%s)",
    "40005SUBSTRING(%s, %n, %n)",
    "40005TRIM(%s)",
    "40005TRIMLEFT(%s)",
    "40005TRIMRIGHT(%s)",
    "40005UPPER(%s)",
};

// One heading for the middle list: the category row it belongs to and the number of its text in
// the string table.
struct GroupText {
    int category;
    int id;
};
// Order matters within a category: a heading's position there is the last part of its items' code.
// The third entry of category 3 is row 2, so it owns the items coded 30002 (AND, NOT, OR).
// Inserting or moving an entry means recoding the fixed items.
const GroupText fixedGroups[] = {{2, 11735}, {3, 11736}, {3, 11737}, {3, 11738}, {4, 11739},
                                 {4, 11740}, {4, 11741}, {4, 11742}, {4, 11743}, {4, 11744}};

// The caption is both the button's label and the text it inserts, so the blanks around AND, OR and
// NOT keep the words apart from their neighbours.
struct OperatorButton {
    const char* name;
    const char* caption;
};
const OperatorButton operators[] = {{"btnPlus", "+"},    {"btnMinus", "-"}, {"btnMul", "*"},     {"btnDiv", "/"},
                                    {"btnEQ", "="},      {"btnGT", ">"},    {"btnLT", "<"},      {"btnNE", "<>"},
                                    {"btnAND", " AND "}, {"btnOR", " OR "}, {"btnNOT", " NOT "}, {"btnLParen", "("},
                                    {"btnRParen", ")"}};

}   // namespace

// Takes the first five characters as the code and expands type marks in the rest. "40002ABS(%n)"
// gives code 40002 and "ABS(", string 11721, ")". Letters other than n, b and d, such as a and s,
// get string 11720, and a "%" at the very end is copied as it is.
TfrmExpBuilder::Entry TfrmExpBuilder::split(const QString& coded, int shift)
{
    bool ok = false;
    int code = coded.left(5).trimmed().toInt(&ok);
    // A prefix that isn't a number falls back to code 1.
    if (!ok) code = 1;
    QString text = coded.mid(5);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar kind = text[++i];
            out += GetString(shift,
                             kind == QLatin1Char('n')       ? 11721
                                 : kind == QLatin1Char('b') ? 11722
                                 : kind == QLatin1Char('d') ? 11723
                                                            : 11720);
        } else {
            out += text[i];
        }
    }
    return {out, code};
}

TfrmExpBuilder::TfrmExpBuilder(int shift, const TDataSetList& dataSets, const TBxReport* report, QWidget* parent)
    : QDialog(parent), m_shift(shift), m_dataSets(dataSets), m_report(report)
{
    setObjectName(QStringLiteral("frmExpBuilder"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    memoExpression = new QPlainTextEdit(this);
    memoExpression->setObjectName(QStringLiteral("memoExpression"));
    memoExpression->setMinimumHeight(80);
    top->addWidget(memoExpression, 1);
    auto* side = new QVBoxLayout;
    imgBuilder = new QLabel(this);
    imgBuilder->setObjectName(QStringLiteral("imgBuilder"));
    imgBuilder->setPixmap(KindPicture(tcExpression));
    side->addWidget(imgBuilder, 0, Qt::AlignHCenter);
    auto* ops = new QGridLayout;
    ops->setSpacing(2);
    int i = 0;
    for (const OperatorButton& op : operators) {
        auto* b = new QPushButton(QLatin1String(op.caption), this);
        b->setObjectName(QLatin1String(op.name));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press an
        // operator.
        b->setAutoDefault(false);
        b->setMinimumWidth(40);
        b->setMaximumWidth(60);
        connect(b, &QPushButton::clicked, this, [this, b] { ValueAdd(b->text()); });
        // Five buttons to a row: index 7, "<>", lands in row 1, column 2.
        ops->addWidget(b, i / 5, i % 5);
        operatorButtons.append(b);
        ++i;
    }
    side->addLayout(ops);
    top->addLayout(side);
    main->addLayout(top);
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    main->addWidget(lblError);

    auto* lists = new QHBoxLayout;
    lbType = new QListWidget(this);
    lbType->setObjectName(QStringLiteral("lbType"));
    lbSubType = new QListWidget(this);
    lbSubType->setObjectName(QStringLiteral("lbSubType"));
    lbValue = new QListWidget(this);
    lbValue->setObjectName(QStringLiteral("lbValue"));
    // Only the item list may be sorted; the rows of the other two lists are used as codes.
    lbValue->setSortingEnabled(true);
    for (QListWidget* l : {lbType, lbSubType, lbValue}) {
        l->setMinimumSize(150, 180);
        lists->addWidget(l);
    }
    main->addLayout(lists, 1);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    QFont bold = lblHint->font();
    bold.setBold(true);
    lblHint->setFont(bold);
    lblHint->setStyleSheet(QStringLiteral("color: navy"));
    main->addWidget(lblHint);
    main->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));

    // Data sets, then variables, then the fixed groups and items.
    for (int d = 0; d < m_dataSets.size(); ++d) {
        // Data sets are category 0, so an item's code is just the data set's index: fields of the
        // third one get 0 * 10000 + 2 = 2.
        TDataSet* ds = m_dataSets[d];
        m_groups.append({ds->Name(), 0});
        for (TField* f : ds->Fields()) m_items.append({f->FieldName(), d});
    }
    m_groups.append({GetString(shift, 13004), 1});
    // 10000 is category 1, group row 0: the heading appended just before.
    for (int k = 0; k < BxrSysDataTypeCount; ++k) m_items.append({GetSysDataName(0, TBxrSysDataType(k)), 10000});
    m_groups.append({GetString(shift, 13005), 1});
    // Needs lbType and both dialog buttons to exist already. No list signals are connected yet, so
    // filling the categories triggers no refill.
    FillStringsFromRes();
    for (const GroupText& g : fixedGroups)
        m_groups.append(split(QStringLiteral("%1").arg(g.category, 5) + GetString(shift, g.id), shift));
    // The fixed items are expanded once here, so the lists, the hint and the inserted text all
    // show the type words instead of the marks.
    for (const char* item : fixedItems) m_items.append(split(QString::fromUtf8(item), shift));

    connect(lbType, &QListWidget::currentRowChanged, this, &TfrmExpBuilder::typeClicked);
    connect(lbSubType, &QListWidget::currentRowChanged, this, &TfrmExpBuilder::subTypeClicked);
    connect(lbValue, &QListWidget::currentRowChanged, this, &TfrmExpBuilder::valueClicked);
    connect(lbValue, &QListWidget::itemDoubleClicked, this, [this] { ValueAdd(ItemInsertText()); });
    connect(memoExpression, &QPlainTextEdit::textChanged, this, &TfrmExpBuilder::checkExpression);
    lbType->setCurrentRow(0);
    // Fills the dependent lists whether or not the row change above emitted a signal.
    typeClicked();
}

void TfrmExpBuilder::FillStringsFromRes()
{
    setWindowTitle(GetString(m_shift, 11700));
    btnOK->setText(GetString(m_shift, 11112));
    btnCancel->setText(GetString(m_shift, 11113));
    // The order defines the category codes: row 0 data sets, row 1 variables, rows 2 to 4 the
    // fixed groups.
    const int ids[] = {13002, 13003, 11730, 11731, 11732};
    // Clearing the list loses the selection, so the row is put back afterwards; on the first call
    // it is -1, no selection.
    const int row = lbType->currentRow();
    lbType->clear();
    for (int id : ids) lbType->addItem(GetString(m_shift, id));
    lbType->setCurrentRow(row);
}

// Shows the entries whose code matches and selects the first, or none if the list stays empty.
// Signals are blocked, so the caller must run the next step of the chain itself.
void TfrmExpBuilder::fillItems(QListWidget* target, const QList<Entry>& from, int code)
{
    QSignalBlocker block(target);
    target->clear();
    for (const Entry& e : from)
        if (e.code == code) target->addItem(e.text);
    target->setCurrentRow(target->count() > 0 ? 0 : -1);
}

void TfrmExpBuilder::typeClicked()
{
    // With no category selected, row 0 is used.
    fillItems(lbSubType, m_groups, std::max(0, lbType->currentRow()));
    subTypeClicked();
}

void TfrmExpBuilder::subTypeClicked()
{
    // A category without groups, such as data sets when there are none, has row -1. Computing a
    // code from that would reach into the category before: 3 * 10000 - 1 = 29999.
    if (lbSubType->currentRow() < 0) {
        QSignalBlocker block(lbValue);
        lbValue->clear();
    } else {
        // Category row 3 with group row 1 gives 30001, the comparison operators.
        fillItems(lbValue, m_items, std::max(0, lbType->currentRow()) * 10000 + lbSubType->currentRow());
    }
    valueClicked();
}

void TfrmExpBuilder::valueClicked()
{
    QListWidgetItem* item = lbValue->currentItem();
    lblHint->setText(item ? item->text() : QString());
}

// A field becomes a bracketed reference such as [Orders.Total], using the selected data set's
// name. Anything else gets a blank on each side so that it can't run into the adjoining text.
QString TfrmExpBuilder::ItemInsertText() const
{
    QListWidgetItem* item = lbValue->currentItem();
    if (!item) return QString();
    if (lbType->currentRow() == 0 && lbSubType->currentItem())
        return QLatin1Char('[') + lbSubType->currentItem()->text() + QLatin1Char('.') + item->text() + QLatin1Char(']');
    return QLatin1Char(' ') + item->text() + QLatin1Char(' ');
}

void TfrmExpBuilder::ValueAdd(const QString& text)
{
    if (text.isEmpty()) return;
    // Inserts at the cursor and replaces a selection if there is one; the text change then
    // triggers a new check.
    memoExpression->textCursor().insertText(text);
    memoExpression->setFocus();
}

void TfrmExpBuilder::SetExpression(const QString& text)
{
    memoExpression->setPlainText(text);
    // Ensures the label and its "valid" property are set even when the text is empty and nothing
    // has changed in the editor.
    checkExpression();
}

QString TfrmExpBuilder::Expression() const
{
    return memoExpression->toPlainText();
}

// Parses the text only to see whether it throws; the parser object is dropped at once. Blank text
// skips the parse and counts as valid, so an expression can be cleared. Without a report the
// parser gets an empty variable resolver.
void TfrmExpBuilder::checkExpression()
{
    TDataSetList none;
    QString error;
    const QString text = Expression();
    if (!text.trimmed().isEmpty()) {
        try {
            TExprParser parser(&m_dataSets, text, TFilterOptions(),
                               m_report ? m_report->VariableResolver() : TGetVariableEvent());
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
    }
    lblError->setText(error.isEmpty() ? GetString(m_shift, 11701) : GetString(m_shift, 11310).arg(error));
    lblError->setStyleSheet(error.isEmpty() ? QStringLiteral("color: darkgreen") : QStringLiteral("color: darkred"));
    // accept() reads the result from this property, so it must be set on each check.
    lblError->setProperty("valid", error.isEmpty());
}

// Checks once more before closing. On an error it shows the label's message and leaves the dialog
// open with the text intact.
void TfrmExpBuilder::accept()
{
    checkExpression();
    if (!lblError->property("valid").toBool()) {
        ShowDialogError(this, lblError->text());
        return;
    }
    QDialog::accept();
}

// With a report, its own data sources replace DataSets. Expr is changed only when the dialog is
// accepted; on cancel it keeps its value and the result is false.
bool ExpressionBuilder(QString& Expr, int Shift, const TDataSetList& DataSets, TBxReport* Report, QWidget* Parent)
{
    // Must come before the dialog is constructed, because the constructor reads each data set's
    // fields just once.
    if (Report) OpenDataSources(Report);
    TfrmExpBuilder dlg(Shift, Report ? Report->DataSources() : DataSets, Report, Parent);
    dlg.SetExpression(Expr);
    if (dlg.exec() != QDialog::Accepted) return false;
    Expr = dlg.Expression();
    return true;
}

}   // namespace Bxr

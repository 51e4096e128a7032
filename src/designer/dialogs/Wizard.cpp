#include "designer/dialogs/Wizard.h"

#include "designer/DesignerHooks.h"

#include "designer/dialogs/DialogKit.h"
#include "expr/TextHelpers.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

constexpr int calcRows = 20;

// The style sketch: a schematic page. Columnar reports show a row of captions over a grid of
// value blocks, tabular ones a column of caption/value pairs per record; the style adds its
// rules (standard: a line under the title; executive: a coloured title bar; presentative:
// lines above and below the title and under captions; corporative: a thick line over the title).
class TSketch : public QWidget {
public:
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
            const double w = (page.width() - (cols - 1) * 6) / cols;
            for (int c = 0; c < cols; ++c) p.fillRect(QRectF(page.left() + c * (w + 6), y, w * 0.8, 7), caption);
            if (style == 2) {
                p.setPen(QPen(ink, 1));
                p.drawLine(QPointF(page.left(), y + 10), QPointF(page.right(), y + 10));
            }
            y += 16;
            for (int r = 0; y + 6 < page.bottom() - 16; ++r, y += 11)
                for (int c = 0; c < cols; ++c)
                    p.fillRect(QRectF(page.left() + c * (w + 6), y, w * (0.5 + 0.1 * ((r + c) % 4)), 6), block);
        } else {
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

// The expression of a "Page %1 of %2" wording: its words as quoted texts around the page
// number (%1) and the page count (%2).
QString pageOfCountExpression(const QString& wording)
{
    static const QRegularExpression place(QStringLiteral("%[12]"));
    QStringList parts;
    auto text = [&parts](const QString& words) {
        if (!words.isEmpty())
            parts << QLatin1Char('\'') + QString(words).replace(QLatin1Char('\''), QLatin1String("''")) +
                    QLatin1Char('\'');
    };
    qsizetype from = 0;
    for (auto it = place.globalMatch(wording); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text(wording.mid(from, m.capturedStart() - from));
        parts << (m.captured() == QLatin1String("%1") ? QStringLiteral("STR(PageNo)")
                                                      : QStringLiteral("STR(PageCount)"));
        from = m.capturedEnd();
    }
    text(wording.mid(from));
    return parts.join(QLatin1String(" + "));
}

void setFontStyle(TBxrControl* c, TFontStyles styles, bool add = true)
{
    c->Font()->SetStyle(add ? c->Font()->Style() | styles : styles);
}

// Decoration by kind (0 title, 1 column caption, 2 data) and style.
void decorate(TBxrControl* c, int kind, int style)
{
    TFont* f = c->Font();
    TBxrFrame* frame = c->Frame();
    if (kind == 0) {
        switch (style) {
        case 0:
            setFontStyle(c, fsBold);
            frame->SetFrameType(TBxrFrame::ftBottom);
            frame->SetWidth(2);
            break;
        case 1:
            setFontStyle(c, fsBold);
            f->SetColor(clYellow);
            c->SetBackColor(clTeal);
            c->SetTransparent(false);
            break;
        case 2:
            setFontStyle(c, fsBold);
            f->SetColor(clMaroon);
            frame->SetFrameType(TBxrFrame::ftTop | TBxrFrame::ftBottom);
            frame->SetWidth(2);
            frame->SetColor(clMaroon);
            break;
        default:
            setFontStyle(c, TFontStyles(fsBold) | fsItalic);
            f->SetColor(clNavy);
            frame->SetFrameType(TBxrFrame::ftTop);
            frame->SetWidth(3);
            frame->SetColor(clNavy);
            break;
        }
        f->SetSize(14);
        c->SetHeight(35);
    } else if (kind == 1) {
        if (style == 3) {
            setFontStyle(c, fsItalic);
            f->SetColor(clNavy);
        } else {
            setFontStyle(c, fsBold);
            if (style == 1) f->SetColor(clNavy);
        }
    }
    if (style == 0 && (kind == 0 || kind == 1)) f->SetColor(clBlack);
}

QString formatFor(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: return QStringLiteral("@C ");
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftBCD:
    case ftAutoInc: return QStringLiteral("@N ");
    case ftCurrency: return QStringLiteral("@N @CT ");
    case ftDate: return QStringLiteral("@D @DS ");
    case ftTime: return QStringLiteral("@T @TS ");
    case ftDateTime: return QStringLiteral("@D @DS @T @TS ");
    default: return QString();
    }
}

}   // namespace

TfrmBxrWizard::TfrmBxrWizard(TBxReport* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(LanguageShiftOf(report))
{
    setObjectName(QStringLiteral("frmBxrWizard"));
    auto* main = new QVBoxLayout(this);
    lblStep = new QLabel(this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setAlignment(Qt::AlignRight);
    main->addWidget(lblStep);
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

    // Step 2: fields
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
            connect(cbGroup[k], &QCheckBox::clicked, this, [this, k] { groupClicked(k); });
            connect(cbGroupBy[k], qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this, k] { groupClicked(k); });
        }
        g->setColumnStretch(1, 1);
        l->addLayout(g);
        l->addStretch(1);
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

    // Fields and expressions of every data set.
    if (m_report) {
        OpenDataSources(m_report);
        const TDataSetList& sets = m_report->DataSources();
        for (int d = 0; d < sets.size(); ++d) {
            for (TField* f : sets[d]->Fields()) {
                auto* row =
                    new QTreeWidgetItem(lvFields,
                                        {sets[d]->Name(), f->DisplayName(), f->FieldName(),
                                         FriendlyTypeName(m_shift, f->DataType()), QString::number(f->DisplayWidth())});
                row->setCheckState(0, f->Visible() && d == 0 ? Qt::Checked : Qt::Unchecked);
                m_fields.append(f);
                m_expressions.append(SetExpression(sets[d]->Name(), f->DisplayName()));
            }
        }
    }
    for (QComboBox* b : cbGroupBy) b->addItems(m_expressions);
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
            if (c == 1) {
                box->addItem(QString());
                box->addItems(m_expressions);
            } else if (c == 2) {
                box->addItem(QString());
                for (int m = 0; m < 6; ++m) box->addItem(GetString(m_shift, 12111 + m));
            }
            sgCalculations->setCellWidget(r, c, box);
        }
    }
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

void TfrmBxrWizard::typeChanged()
{
    m_lastStep = ReportType() == 0 ? 1 : 4;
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
    nbWizard->setCurrentIndex(m_step - 1);
    rgReportStyle->setVisible(ReportType() != 0);
    if (m_step == 4) rebuildResetList();
}

void TfrmBxrWizard::Next()
{
    if (m_step < m_lastStep) {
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
        groupClicked(k + 1);
    }
}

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
        const QString was = box->currentText();
        QSignalBlocker block(box);
        box->clear();
        box->addItem(QString());
        box->addItems(entries);
        box->setCurrentIndex(qMax(0, box->findText(was)));
        if (!box->property("resetWired").toBool()) {
            box->setProperty("resetWired", true);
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

void TfrmBxrWizard::reject()
{
    if (m_step != m_lastStep && !AskDialogYesNo(this, GetString(m_shift, 15513))) return;
    m_cancelled = true;
    m_closing = true;
    QDialog::reject();
}

void TfrmBxrWizard::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_step == m_lastStep)
        finish();
    else
        reject();
}

void TfrmBxrWizard::Generate(int W)
{
    TBxReport* r = m_report;
    r->NewReport();
    const int type = ReportType();
    if (type == 0) return;
    const int s = ReportStyle();
    auto band = [r](TBandType t) {
        int i = r->GetIndexBand(t);
        if (i < 0) i = r->AddBand(t, true);
        return r->GetBand(i);
    };
    // 1. Title
    TBxrBand* title = band(btReportTitle);
    auto* tl = title->AddElement<TBxrLabel>();
    tl->SetBounds(2, 1, W - 4, tl->Height());
    tl->SetDisplayName(GetString(m_shift, 16025));
    decorate(tl, 0, s);
    if (s > 0) tl->SetAlignment(taCenter);
    tl->SetStretch(true);
    tl->SetWordWrap(false);
    title->SetStretch(true);
    title->SetHeight(tl->Height() + 2);
    // 2. Fields
    TBxrBand* header = band(btPageHeader);
    TBxrBand* detail = band(btDetail);
    header->SetHeight(5);
    int p = 0;
    QFont measure = r->Font()->ToQFont();
    measure.setBold(true);
    measure.setItalic(true);
    measure.setUnderline(true);
    const QFontMetricsF fm(measure);
    TBxrBand* last = detail;
    for (TField* f : checkedFields()) {
        const int chars = f->DisplayWidth() > 0 ? f->DisplayWidth() : 10;
        const int w = int(fm.horizontalAdvance(QString(chars, QLatin1Char('W'))));
        TBxrBand* capBand = type == 1 ? header : detail;
        auto* cap = capBand->AddElement<TBxrLabel>();
        if (type == 1) {
            cap->SetBounds(p + 5, 0, w, cap->Height());
            cap->SetAlignment(f->Alignment());
        } else {
            cap->SetBounds(2, p, w, cap->Height());
            cap->SetAlignment(taRightJustify);
        }
        if (s == 2) cap->Frame()->SetFrameType(TBxrFrame::ftBottom);
        cap->SetDisplayName(f->DisplayName());
        decorate(cap, 1, s);
        cap->SetStretch(true);
        cap->SetWordWrap(false);
        capBand->SetStretch(true);
        capBand->SetHeight(type == 1 ? cap->Height() + 2 : p + 2);
        auto* value = detail->AddElement<TBxrExpression>();
        if (type == 1) {
            value->SetBounds(p + 5, 0, w, value->Height());
            p += value->Width() + 5;
            detail->SetHeight(value->Height());
        } else {
            value->SetBounds(60, p, w, value->Height());
            p += value->Height() + 5;
            detail->SetHeight(p);
        }
        value->SetExpression(SetExpression(f->DataSet()->Name(), f->FieldName()));
        value->SetDisplayName(value->Expression());
        value->SetAlignment(f->Alignment());
        value->SetFormat(formatFor(f->DataType()));
        decorate(value, 2, s);
        value->SetStretch(false);
        value->SetWordWrap(false);
        detail->SetStretch(true);
        last = detail;
    }
    // 3. Lines
    if (s > 0) {
        if (type == 2 && s == 2) {
            auto* line = last->AddElement<TBxrLine>();
            line->SetBounds(2, 1, W - 4, 2);
        }
        auto* line = last->AddElement<TBxrLine>();
        line->SetBounds(2, last->Height() + 1, W - 4, 2);
        last->SetHeight(last->Height() + 5);
    }
    // 4. Page footer
    TBxrBand* footer = band(btPageFooter);
    if (s != 1) {
        auto* date = footer->AddElement<TBxrSysData>();
        date->SetSysData(sdDate);
        date->SetBounds(2, 1, 100, date->Height());
        date->SetFormat(QStringLiteral("@D @DS "));
        decorate(date, 2, s);
    }
    const int pw = 100;
    TBxrControl* pageNo = nullptr;
    if (s > 1) {
        // "Page n of m" in one element, worded in the designer's language
        auto* of = footer->AddElement<TBxrExpression>();
        const QString expression = pageOfCountExpression(GetString(m_shift, 16027));
        of->SetExpression(expression);
        of->SetDisplayName(expression);
        of->SetBounds(s == 2 ? (W - pw * 2 - 4) / 2 : W - (pw + 2) * 2, 1, pw * 2 + 2, of->Height());
        of->SetAlignment(s == 2 ? taCenter : taRightJustify);
        of->SetStretch(false);
        of->SetWordWrap(false);
        pageNo = of;
    } else {
        auto* no = footer->AddElement<TBxrSysData>();
        no->SetSysData(sdPageNo);
        no->SetBounds(s == 1 ? (W - pw) / 2 : W - pw - 2, 1, pw, no->Height());
        no->SetAlignment(s == 1 ? taCenter : taRightJustify);
        pageNo = no;
    }
    decorate(pageNo, 2, s);
    footer->SetStretch(true);
    footer->SetHeight(pageNo->Height() + 2);
    // 5. Groups
    for (int k = 0; k < 3; ++k) {
        if (!cbGroup[k]->isChecked() || cbGroupBy[k]->currentIndex() < 0) continue;
        const QString expression = cbGroupBy[k]->currentText();
        int h = 0, fi = 0;
        r->AddGroup(h, fi, false, false, 0, expression);
        TBxrBand* gh = r->GetBand(h);
        TBxrBand* gf = r->GetBand(fi);
        gf->SetStretch(true);
        gf->SetHeight(1);
        auto* label = gh->AddElement<TBxrLabel>();
        label->SetBounds(2, 1, 150, label->Height());
        // captioned with what it groups by: the field's display name, else the expression
        const qsizetype fieldIndex = m_expressions.indexOf(expression);
        const QString caption =
            fieldIndex >= 0 && fieldIndex < m_fields.size() ? m_fields[fieldIndex]->DisplayName() : expression;
        label->SetDisplayName(caption + QLatin1Char(':'));
        decorate(label, 0, s);
        if (s > 0) label->SetAlignment(taRightJustify);
        label->SetStretch(true);
        label->SetWordWrap(false);
        auto* value = gh->AddElement<TBxrExpression>();
        value->SetLeft(165);
        value->SetTop(1);
        value->SetExpression(expression);
        value->SetDisplayName(expression);
        decorate(value, 0, s);
        value->SetStretch(false);
        value->SetWordWrap(false);
        gh->SetStretch(true);
        gh->SetHeight(label->Height() + 2);
    }
    // 6. Calculations
    const QStringList resets = ResetEntries();
    for (int row = 0; row < calcRows - 1; ++row) {
        const QString expr = cell(row, 1)->currentText();
        const QString method = cell(row, 2)->currentText();
        const QString reset = cell(row, 3)->currentText();
        if ((expr + method + reset).trimmed().isEmpty()) continue;
        const int resetIndex = int(resets.indexOf(reset));
        TBxrBand* target;
        TResetType resetType;
        if (resetIndex <= 0) {
            target = band(btReportSummary);
            resetType = rtEndReport;
        } else if (resetIndex == 1) {
            target = footer;
            resetType = rtEndPage;
        } else {
            resetType = rtEndGroup;
            target = r->GetBand(r->BandCount() - 1);
            for (TBxrBand* b : r->Bands())
                if (b->BandType() == btGroupFooter && b->Expression() == reset) target = b;
        }
        auto* calc = target->AddElement<TBxrExpression>();
        calc->SetLeft(10);
        calc->SetTop(1);
        calc->SetExpression(expr);
        calc->SetDisplayName(expr);
        calc->Calculation()->SetResetGroup(reset);
        calc->Calculation()->SetResetType(resetType);
        calc->Calculation()->SetCalcType(TCalcType(qMax(0, cell(row, 2)->currentIndex() - 1)));
        decorate(calc, 0, s);
        calc->SetStretch(false);
        calc->SetWordWrap(false);
        target->SetStretch(true);
        target->SetHeight(calc->Height() + 2);
    }
}

int WizardPrintableWidth(TBxReport* report)
{
    TBxrPrinter saved;
    saved.GetPrinterSettings();
    TBxrPrinter* ps = report->PrinterSetting();
    int width = 794 - 2 * 57;
    try {
        ps->SetPrinterSettings(Printer());
        width = ps->GetPageWidth() - ps->GetPageOffsetLeft() - ps->GetPageOffsetRight();
        saved.SetPrinterSettings(Printer());
    } catch (const std::exception&) {
        // no printer: an A4 page with 15 mm margins at the screen resolution
    }
    return qMax(50, width);
}

bool RunReportWizard(TBxReport* report, QWidget* parent)
{
    if (!report) return false;
    TfrmBxrWizard wizard(report, parent);
    wizard.exec();
    if (wizard.Cancelled()) return false;
    if (TBxDesignerWindowLink* window = TBxDesignerWindowLink::Of(parent)) window->BandsWillChange();
    wizard.Generate(WizardPrintableWidth(report));
    return true;
}

}   // namespace Bxr

// The layout the wizard generates: title, the fields as columns (or caption/value rows), the
// page footer, group headers captioned with their field, and the calculations under the
// columns they total; everything within the printable width.
#include "designer/dialogs/Wizard.h"

#include "expr/TextHelpers.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QRegularExpression>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace Bxr {

namespace {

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

// The display format of a field's values: whole numbers as they are (an "@N " would give them
// decimals), other numbers with two decimals, money in the currency, dates and times short.
QString formatFor(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: return QStringLiteral("@C ");
    case ftFloat:
    case ftBCD: return QStringLiteral("@N @ND2 ");
    case ftCurrency: return QStringLiteral("@N @CT ");
    case ftDate: return QStringLiteral("@D @DS ");
    case ftTime: return QStringLiteral("@T @TS ");
    case ftDateTime: return QStringLiteral("@D @DS @T @TS ");
    default: return QString();
    }
}


// The room a text takes in a font, with a little at the sides.
int textWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 4;
}

// A field's display width (characters; 10 when it has none) in digits of the font.
int valueWidth(const QFont& font, const TField* f)
{
    return textWidth(font, QString(f->DisplayWidth() > 0 ? f->DisplayWidth() : 10, QLatin1Char('0')));
}

// Widths in proportion to Natural that, with Gap between them, fill Room exactly.
QList<int> fitWidths(const QList<int>& natural, int room, int gap)
{
    QList<int> out;
    const int n = int(natural.size());
    const double space = qMax(n, room - gap * (n - 1));
    double total = 0;
    for (int w : natural) total += qMax(1, w);
    double sum = 0;
    int placed = 0;
    for (int w : natural) {
        sum += qMax(1, w);
        const int end = int(std::lround(sum * space / total));
        out << qMax(1, end - placed);
        placed += out.last();
    }
    return out;
}

// The display format a calculation's result takes: counts print as they are (whole numbers),
// averages have decimals, the others show as the field does.
QString calculationFormat(TCalcType type, const TField* f)
{
    if (type == ctCount || !f) return QString();
    if (type == ctAverage && formatFor(f->DataType()).isEmpty() &&
        (f->DataType() == ftSmallint || f->DataType() == ftInteger || f->DataType() == ftWord || f->DataType() == ftAutoInc))
        return QStringLiteral("@N @ND2 ");   // the average of whole numbers is not whole
    return formatFor(f->DataType());
}

// Where a field's values stand in the layout.
struct TColumn {
    int Left = 2;
    int Width = 0;
    TAlignment Alignment = taLeftJustify;
};

}   // namespace

void TfrmBxrWizard::Generate(int W)
{
    TBxReport* r = m_report;
    r->NewReport();
    const int type = ReportType();
    if (type == 0) return;
    if (m_made) r->SetDataSet(m_made);   // the data the wizard made is the report's
    const int s = ReportStyle();
    const int right = W - 2;   // the right edge of everything: the printable width less a little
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
    // 2. Fields: columns from the fields' display widths scaled to the printable width
    // (columnar), or a column of captions beside a column of values (tabular).
    TBxrBand* header = band(btPageHeader);
    TBxrBand* detail = band(btDetail);
    header->SetHeight(5);
    const QFont valueFont = r->Font()->ToQFont();
    QFont captionFont = valueFont;   // as decorate() makes captions: italic in style 3, else bold
    (s == 3 ? captionFont.setItalic(true) : captionFont.setBold(true));
    constexpr int gap = 4;
    constexpr int narrowest = 8;
    constexpr int indent = 20;   // the detail's rows under their master record
    QHash<const TField*, TColumn> columns;
    // Lays Fields out from Left over Room: captions in CapBand over (columnar) or beside
    // (tabular) their values in ValueBand.
    auto lay = [&](QList<TField*> fields, TBxrBand* capBand, TBxrBand* valueBand, int left, int room) {
        if (type == 1) {
            // as many columns as fit at the narrowest; those beyond are left out
            const int fit = qMax(1, (room + gap) / (narrowest + gap));
            if (fields.size() > fit) fields = fields.mid(0, fit);
            QList<int> natural;
            for (const TField* f : fields)
                natural << qMax(valueWidth(valueFont, f), textWidth(captionFont, f->DisplayName()));
            const QList<int> widths = fitWidths(natural, room, gap);
            for (int i = 0; i < fields.size(); ++i) {
                columns.insert(fields[i], {left, widths[i], fields[i]->Alignment()});
                left += widths[i] + gap;
            }
        } else {
            int captions = 0;
            for (const TField* f : fields) captions = qMax(captions, textWidth(captionFont, f->DisplayName()));
            captions = qMin(captions, room / 3);
            const int valueLeft = left + captions + 6;
            for (const TField* f : fields)
                columns.insert(f, {valueLeft, qMax(1, qMin(valueWidth(valueFont, f), right - valueLeft)), f->Alignment()});
        }
        int p = 0;
        for (TField* f : fields) {
            const TColumn column = columns.value(f);
            TBxrBand* cb = type == 1 ? capBand : valueBand;
            auto* cap = cb->AddElement<TBxrLabel>();
            if (type == 1) {
                cap->SetBounds(column.Left, 0, column.Width, cap->Height());
                cap->SetAlignment(f->Alignment());
            } else {
                cap->SetBounds(left, p, qMax(1, column.Left - 6 - left), cap->Height());
                cap->SetAlignment(taRightJustify);
            }
            if (s == 2) cap->Frame()->SetFrameType(TBxrFrame::ftBottom);
            cap->SetDisplayName(f->DisplayName());
            decorate(cap, 1, s);
            cap->SetStretch(true);
            cap->SetWordWrap(false);
            cb->SetStretch(true);
            cb->SetHeight(type == 1 ? cap->Height() + 2 : p + 2);
            auto* value = valueBand->AddElement<TBxrExpression>();
            value->SetBounds(column.Left, type == 1 ? 0 : p, column.Width, value->Height());
            if (type == 1) {
                valueBand->SetHeight(value->Height());
            } else {
                p += value->Height() + 5;
                valueBand->SetHeight(p);
            }
            value->SetExpression(SetExpression(f->DataSet()->Name(), f->FieldName()));
            value->SetDisplayName(value->Expression());
            value->SetAlignment(f->Alignment());
            value->SetFormat(formatFor(f->DataType()));
            decorate(value, 2, s);
            value->SetStretch(false);
            value->SetWordWrap(false);
            valueBand->SetStretch(true);
        }
    };
    // Master and detail: the master's fields on the detail band, the detail's on a sub-detail
    // band under each record (its captions in a sub-detail header), indented.
    const TDataSet* masterSet = gbDetail->isChecked() ? dataSetNamed(cbMasterSet->currentText()) : nullptr;
    const TDataSet* detailSet = gbDetail->isChecked() ? dataSetNamed(cbDetailSet->currentText()) : nullptr;
    const bool masterDetail = masterSet && detailSet && masterSet != detailSet && cbMasterKey->currentIndex() >= 0 &&
        cbDetailKey->currentIndex() >= 0;
    QList<TField*> masterFields, detailFields;
    for (TField* f : checkedFields()) (masterDetail && f->DataSet() == detailSet ? detailFields : masterFields) << f;
    if (masterDetail) {
        r->SetDataSet(const_cast<TDataSet*>(masterSet));
        masterFields.erase(std::remove_if(masterFields.begin(), masterFields.end(),
                                          [masterSet](const TField* f) { return f->DataSet() != masterSet; }),
                           masterFields.end());
    }
    lay(masterFields, header, detail, 2, W - 4);
    TBxrBand* last = detail;
    if (masterDetail) {
        TBxrBand* subHeader = type == 1 ? r->AddBand(btSubDetailHeader) : nullptr;
        TBxrBand* sub = r->AddBand(btSubDetail);
        for (TBxrBand* b : {subHeader, sub})
            if (b) b->SetDataSetName(detailSet->Name());
        sub->SetMasterLink(QStringLiteral("%1 = %2").arg(cbDetailKey->currentText(),
                                                         SetExpression(masterSet->Name(), cbMasterKey->currentText())));
        lay(detailFields, subHeader, sub, 2 + indent, W - 4 - indent);
        if (subHeader && subHeader->Elements().isEmpty()) r->DeleteBand(r->Bands().indexOf(subHeader));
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
    const int pw = qMin(100, (W - 4) / 3);
    if (s != 1) {
        auto* date = footer->AddElement<TBxrSysData>();
        date->SetSysData(sdDate);
        date->SetBounds(2, 1, pw, date->Height());
        date->SetFormat(QStringLiteral("@D @DS "));
        decorate(date, 2, s);
    }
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
    // 5. Groups, each header captioned with the field it groups by and showing its value
    for (int k = 0; k < 3; ++k) {
        if (!cbGroup[k]->isChecked() || cbGroupBy[k]->currentIndex() < 0) continue;
        const QString expression = cbGroupBy[k]->currentText();
        int h = 0, fi = 0;
        r->AddGroup(h, fi, false, false, 0, expression);
        TBxrBand* gh = r->GetBand(h);
        TBxrBand* gf = r->GetBand(fi);
        gf->SetStretch(true);
        gf->SetHeight(1);
        const qsizetype fieldIndex = m_expressions.indexOf(expression);
        const TField* field = fieldIndex >= 0 && fieldIndex < m_fields.size() ? m_fields[fieldIndex] : nullptr;
        auto* label = gh->AddElement<TBxrLabel>();
        label->SetDisplayName((field ? field->DisplayName() : expression) + QLatin1Char(':'));
        decorate(label, 0, s);
        const int labelWidth = qMin(textWidth(label->Font()->ToQFont(), label->DisplayName()), (W - 4) / 2);
        label->SetBounds(2, 1, labelWidth, label->Height());
        if (s > 0) label->SetAlignment(taRightJustify);
        label->SetStretch(true);
        label->SetWordWrap(false);
        auto* value = gh->AddElement<TBxrExpression>();
        value->SetExpression(expression);
        value->SetDisplayName(expression);
        decorate(value, 0, s);
        const int valueLeft = 2 + labelWidth + 6;
        const int wanted = field ? valueWidth(value->Font()->ToQFont(), field) : right - valueLeft;
        value->SetBounds(valueLeft, 1, qMax(1, qMin(wanted, right - valueLeft)), label->Height());
        if (field) value->SetFormat(formatFor(field->DataType()));
        value->SetStretch(false);
        value->SetWordWrap(false);
        gh->SetStretch(true);
        gh->SetHeight(label->Height() + 2);
    }
    // 6. Calculations, each under the column of its field (several in a band and column: one
    // under the other), below what the band holds already
    const QStringList resets = ResetEntries();
    QHash<TBxrBand*, int> firstFree;   // the top where a band's totals start
    QHash<QString, int> used;   // totals so far per band and column
    for (int row = 0; row < sgCalculations->rowCount(); ++row) {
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
        if (!firstFree.contains(target)) {
            int bottom = 0;
            for (TBxrControl* c : target->Elements()) bottom = qMax(bottom, c->Top() + c->Height());
            firstFree.insert(target, bottom);
        }
        const qsizetype fieldIndex = m_expressions.indexOf(expr);
        const TField* field = fieldIndex >= 0 && fieldIndex < m_fields.size() ? m_fields[fieldIndex] : nullptr;
        const TCalcType calcType = TCalcType(qMax(0, cell(row, 2)->currentIndex() - 1));
        auto* calc = target->AddElement<TBxrExpression>();
        calc->SetExpression(expr);
        calc->SetDisplayName(expr);
        calc->Calculation()->SetResetGroup(reset);
        calc->Calculation()->SetResetType(resetType);
        calc->Calculation()->SetCalcType(calcType);
        calc->SetFormat(calculationFormat(calcType, field));
        decorate(calc, 0, s);
        TColumn column;
        if (field && columns.contains(field)) {
            column = columns.value(field);
        } else {
            // a field that is not a column: at the left, as wide as its values
            column.Width = field ? qMin(valueWidth(calc->Font()->ToQFont(), field), W - 4) : qMin(150, W - 4);
            column.Alignment = field ? field->Alignment() : taLeftJustify;
        }
        if (calcType == ctCount) column.Alignment = taRightJustify;
        const QString key = QStringLiteral("%1/%2").arg(quintptr(target)).arg(column.Left);
        const int top = firstFree.value(target) + 1 + used.value(key) * (calc->Height() + 1);
        used[key] += 1;
        calc->SetBounds(column.Left, top, column.Width, calc->Height());
        calc->SetAlignment(column.Alignment);
        calc->SetStretch(false);
        calc->SetWordWrap(false);
        target->SetStretch(true);
        target->SetHeight(qMax(target->Height(), top + calc->Height() + 1));
    }
    if (masterDetail) sortMasterDetail();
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


}   // namespace Bxr

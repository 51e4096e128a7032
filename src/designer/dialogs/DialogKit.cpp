/*
 * Gives the designer's dialogs their common helpers: captions in the report's language, drawn kind
 * pictures, message boxes, and checks that run against the report. Captions come from the text
 * table, reached with the language shift read from a report or through a control. Both message
 * functions first look at one process-wide hook and show a real box only while it is empty. The
 * expression check opens the report's data sets before it parses, since the parser works on that
 * same list.
 */
#include "designer/dialogs/DialogKit.h"

#include "designer/FormParts.h"
#include "expr/ExprParser.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace Bxr {

// Without a report the shift is 0, so a dialog opened on nothing still finds its texts.
int LanguageShiftOf(const TBxReport* report)
{
    return report ? report->GetLanguageShift() : 0;
}

// Goes through the control's report; a null control, or one whose report is null, ends at shift 0
// too.
int LanguageShiftOf(const TBxrControl* control)
{
    return control ? LanguageShiftOf(control->Report()) : 0;
}

QHBoxLayout* AddOkCancel(QDialog* dialog, int shift, QPushButton*& ok, QPushButton*& cancel)
{
    // The shared row builder creates both buttons and sets the two references, so they may be used
    // only after this call; what they held before is not read. Only the captions are replaced
    // here, with those of the given shift.
    QHBoxLayout* row = AddOkCancelRow(dialog, ok, cancel);
    ok->setText(GetString(shift, 11112));
    cancel->setText(GetString(shift, 11113));
    return row;
}

QPixmap KindPicture(TfrmTypeControl kind, int size)
{
    // The ratio never drops below 2, so the picture stays sharp when it is scaled or moved to a
    // denser screen. With size 48 on a screen of ratio 1 the pixmap has 96 x 96 pixels.
    const qreal dpr =
        qGuiApp && qGuiApp->primaryScreen() ? qMax<qreal>(2.0, qGuiApp->primaryScreen()->devicePixelRatio()) : 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    // Must be set before the painter starts: from then on all drawing uses logical units, 0 to 48
    // for size 48, whatever the pixel count.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    // No kind gives a fully transparent picture of the usual size, so a layout keeps its place for
    // it.
    if (kind == tcNone) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, size - 3, size - 3);
    p.setPen(QPen(QColor(40, 70, 130), 1.5));
    p.setBrush(QColor(230, 238, 250));
    p.drawRoundedRect(box, 6, 6);
    // The area inside the frame that most symbols are fitted to. For size 48 the frame runs from
    // 1.5 to 46.5, and this from 9.5 to 38.5, 29 units wide.
    const QRectF in = box.adjusted(8, 8, -8, -8);
    p.setPen(QPen(QColor(20, 40, 110), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(int(size * 0.5));
    f.setBold(true);
    p.setFont(f);
    switch (kind) {
    case tcLabel: p.drawText(box, Qt::AlignCenter, QStringLiteral("A")); break;
    case tcExpression:
        f.setItalic(true);
        f.setPixelSize(int(size * 0.36));
        // The painter keeps its own copy of the font, so each change to f needs another setFont
        // before it shows.
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("f(x)"));
        break;
    case tcSysData: {
        p.drawEllipse(in);
        const QPointF c = in.center();
        p.drawLine(c, QPointF(c.x(), in.top() + 5));
        p.drawLine(c, QPointF(in.right() - 7, c.y()));
        break;
    }
    case tcImage: {
        p.drawRect(in);
        QPainterPath hills;
        hills.moveTo(in.left(), in.bottom());
        hills.lineTo(in.left() + in.width() * 0.4, in.top() + in.height() * 0.45);
        hills.lineTo(in.left() + in.width() * 0.6, in.top() + in.height() * 0.7);
        hills.lineTo(in.left() + in.width() * 0.75, in.top() + in.height() * 0.55);
        hills.lineTo(in.right(), in.bottom());
        p.setBrush(QColor(90, 150, 90));
        p.drawPath(hills);
        p.setBrush(QColor(240, 190, 40));
        p.drawEllipse(QPointF(in.right() - 7, in.top() + 7), 3.5, 3.5);
        break;
    }
    case tcShape:
        p.drawRect(QRectF(in.left(), in.top(), in.width() * 0.6, in.height() * 0.6));
        p.drawEllipse(QRectF(in.left() + in.width() * 0.35, in.top() + in.height() * 0.35, in.width() * 0.65,
                             in.height() * 0.65));
        break;
    case tcBarCode: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 40, 110));
        const double widths[] = {1, 3, 1, 2, 1, 1, 3, 2, 1, 2};
        double x = in.left();
        // Even entries are bars and odd ones gaps, each followed by 1.2 units. The ten entries
        // need 37.5 units, more than the 29 there are at size 48, so the test on x ends the loop:
        // x goes from 9.5 to 40.1 in eight steps, which leaves four bars.
        for (int i = 0; i < 10 && x < in.right(); ++i) {
            if (i % 2 == 0) p.drawRect(QRectF(x, in.top(), widths[i] * 1.5, in.height()));
            x += widths[i] * 1.5 + 1.2;
        }
        break;
    }
    case tcRichText:
        f.setPixelSize(int(size * 0.42));
        p.setFont(f);
        p.drawText(QRectF(in.left() - 2, in.top() - 4, in.width(), in.height()), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("R"));
        f.setItalic(true);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QPen(QColor(170, 40, 40), 2.0));
        p.drawText(QRectF(in.left() + 6, in.top() + 6, in.width(), in.height()), Qt::AlignCenter, QStringLiteral("t"));
        break;
    case tcSubReport: {
        // A page with a smaller page printed inside it.
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(QRectF(in.left(), in.top(), in.width() * 0.8, in.height()));
        p.setPen(QPen(QColor(20, 40, 110), 1.2));
        p.drawLine(QPointF(in.left() + 3, in.top() + 4), QPointF(in.left() + in.width() * 0.6, in.top() + 4));
        p.setPen(QPen(QColor(170, 40, 40), 1.6));
        p.setBrush(QColor(250, 228, 228));
        p.drawRect(QRectF(in.left() + in.width() * 0.3, in.top() + in.height() * 0.35, in.width() * 0.7,
                          in.height() * 0.65));
        break;
    }
    default: break;
    }
    return pm;
}

// The hook lives in a function-local static, so it is made on first use and every caller gets the
// same object by reference. An empty hook means real message boxes.
TDialogMessageHook& DialogMessageHook()
{
    static TDialogMessageHook hook;
    return hook;
}

void MakeReadOnlyTextEdit(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
}

void SetReadOnlyText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
    edit->setToolTip(text);
}

void ShowDialogError(QWidget* parent, const QString& text)
{
    if (DialogMessageHook()) {
        // A plain message has nothing to decide, so the hook's answer is dropped.
        DialogMessageHook()(parent, text, false);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("msgError"));
    box.exec();
}

bool AskDialogYesNo(QWidget* parent, const QString& text)
{
    if (DialogMessageHook()) return DialogMessageHook()(parent, text, true);
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("msgConfirm"));
    // Enter picks No, and closing the box with Escape counts as No as well, so that only a
    // deliberate Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The parser is built only for the exception its constructor throws on a bad expression; its text
// becomes the result. Blank input is settled before any data set is opened.
QString ExpressionError(TBxReport* report, const QString& expression)
{
    if (expression.trimmed().isEmpty()) return QString();
    OpenDataSources(report);
    // Stands in as the data set list when there is no report; it is declared outside the try block
    // so that it outlives the parser that points to it.
    const TDataSetList none;
    try {
        TExprParser parser(report ? &report->DataSources() : &none, expression, TFilterOptions(),
                           report ? report->VariableResolver() : TGetVariableEvent());
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

void OpenDataSources(TBxReport* report)
{
    if (!report) return;
    // The list is rebuilt first, so that the loop does not run over data sets that have since
    // gone.
    report->FillDSList();
    for (TDataSet* ds : report->DataSources()) {
        if (ds->Active()) continue;
        // Each data set has its own try block, so one that fails does not keep the later ones
        // closed. It is tried again at the next call, because it is still inactive then.
        try {
            ds->Open();
        } catch (const std::exception&) {
            // Listed without fields; the data-source editor tells why when it is edited.
        }
    }
}

// Types that a user would not tell apart share one text: ftSmallint and ftLargeint both give
// 14751, and ftBCD counts as money like ftCurrency. A type not named in the switch keeps 14759.
QString FriendlyTypeName(int shift, TFieldType type)
{
    // 14750 text, 14751 whole number, 14752 number, 14753 money, 14754 yes/no, 14755 date,
    // 14756 time, 14757 date and time, 14758 binary, 14759 other
    int id = 14759;
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString: id = 14750; break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: id = 14751; break;
    case ftFloat: id = 14752; break;
    case ftCurrency:
    case ftBCD: id = 14753; break;
    case ftBoolean: id = 14754; break;
    case ftDate: id = 14755; break;
    case ftTime: id = 14756; break;
    case ftDateTime: id = 14757; break;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: id = 14758; break;
    default: break;
    }
    return GetString(shift, id);
}

}   // namespace Bxr

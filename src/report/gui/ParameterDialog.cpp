/*
 * Asks the user for the report parameters that have no given value yet, one editor a parameter,
 * and stores the answers in the report. AskReportParameters opens the dialog only when there is
 * something to ask. The constructor builds the rows through EditorFor, which picks the widget by
 * the parameter's choices or type, and accept later tells by the widget's class how to read it.
 * Nothing reaches the parameters until every answer has been read, so a refused or cancelled
 * dialog leaves their values as they were.
 */
#include "report/gui/ParameterDialog.h"

#include "controls/NumberEdit.h"
#include "platform/data/ValueText.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace Bxr {

namespace {
// Dates travel as a count of days from this one, with the time of day as the fraction.
const QDate kDayZero(1899, 12, 30);

QDateTime dateTimeOf(double days)
{
    const QDate date = kDayZero.addDays(qint64(std::floor(days)));
    // The fraction is turned into milliseconds of the day: 2.5 is 1 January 1900 at 12:00.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(qRound64((days - std::floor(days)) * 86400000.0))));
}
}   // namespace

TfrmBxrParameters::TfrmBxrParameters(TBxReport* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(report ? report->GetLanguageShift() : 0)
{
    setObjectName(QStringLiteral("frmBxrParameters"));
    setWindowTitle(GetString(m_shift, 16410));
    auto* main = new QVBoxLayout(this);
    lblIntro = new QLabel(GetString(m_shift, 16411), this);
    main->addWidget(lblIntro);
    auto* form = new QFormLayout;
    for (TBxrParameter* p : report->Parameters()) {
        if (p->IsGiven()) continue;
        QWidget* editor = EditorFor(p);
        editor->setObjectName(QStringLiteral("ed") + p->Name());
        auto* label = new QLabel(p->ShownCaption() + QLatin1Char(':'), this);
        label->setBuddy(editor);
        form->addRow(label, editor);
        // Both lists grow together, and accept pairs a parameter with its editor by index; a row
        // added to one list only would shift the answers.
        m_asked.append(p);
        m_editors.append(editor);
    }
    main->addLayout(form);
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    lblProblem->setWordWrap(true);
    lblProblem->hide();
    main->addWidget(lblProblem);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(GetString(m_shift, 11112), QDialogButtonBox::AcceptRole);
    btnCancel = buttons->addButton(GetString(m_shift, 11113), QDialogButtonBox::RejectRole);
    btnOK->setDefault(true);
    // Goes to the override in this class, which closes the dialog only if all answers can be read.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmBxrParameters::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmBxrParameters::reject);
    main->addWidget(buttons);
}

QWidget* TfrmBxrParameters::EditorFor(TBxrParameter* p)
{
    Variant start;
    try {
        start = p->Value();
    } catch (const std::exception&) {
        start = Variant::null();   // a default that is no value of the type: the editor's own
    }
    // A list of choices goes before the type: even a date or number parameter gets a combo box
    // then, and accept converts the chosen text.
    if (!p->ChoicesDataSet().isEmpty()) {
        auto* list = new QComboBox(this);
        // The report's data sources are searched before its stored data sets, and the first one
        // with the name, whatever its case, is used.
        for (TDataSet* ds : m_report->DataSources() + m_report->StoredDataSets()) {
            if (ds->Name().compare(p->ChoicesDataSet(), Qt::CaseInsensitive) != 0) continue;
            try {
                if (!ds->Active()) ds->Open();
                for (ds->First(); !ds->Eof(); ds->Next()) {
                    TField* value = ds->Fields().value(0);
                    // The first field is the value, the second the text shown for it. With one
                    // field the value is shown itself; with none the loop ends and the list stays
                    // empty.
                    TField* shown = ds->Fields().value(1, value);
                    if (!value) break;
                    list->addItem(shown->AsString(), value->AsString());
                }
            } catch (const std::exception&) {
                // No list to choose from: the check names the data set; the list stays empty.
            }
            break;
        }
        // The starting value is looked up by its text among the stored values. Without a match the
        // first row is chosen; an empty list stays at -1, which accept refuses.
        const int at = start.isNullOrEmpty() ? -1 : list->findData(start.toString());
        list->setCurrentIndex(at >= 0 ? at : (list->count() > 0 ? 0 : -1));
        return list;
    }
    switch (p->ParamType()) {
    case ptDate: {
        auto* edit = new QDateEdit(this);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // A parameter without a starting value opens on today, as a date editor has no blank
        // state.
        edit->setDate(start.isNullOrEmpty() ? QDate::currentDate() : dateTimeOf(start.toDateTime()).date());
        return edit;
    }
    case ptDateTime: {
        auto* edit = new QDateTimeEdit(this);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        edit->setDateTime(start.isNullOrEmpty() ? QDateTime::currentDateTime() : dateTimeOf(start.toDateTime()));
        return edit;
    }
    case ptInteger:
    case ptFloat: {
        auto* edit = new TBxNumberEdit(this);
        // Both number types share this editor; accept looks at the type again to store a whole
        // number or a fraction.
        edit->SetIntegerOnly(p->ParamType() == ptInteger);
        if (!start.isNullOrEmpty()) edit->SetValue(start.toDouble());
        return edit;
    }
    case ptBoolean: {
        auto* box = new QCheckBox(this);
        // No starting value shows as unchecked, and accept then stores false; a check box is never
        // refused as unanswered.
        box->setChecked(!start.isNullOrEmpty() && start.toBool());
        return box;
    }
    default: {
        auto* edit = new QLineEdit(start.isNullOrEmpty() ? QString() : start.toString(), this);
        edit->setMinimumWidth(220);
        return edit;
    }
    }
}

void TfrmBxrParameters::Refuse(QWidget* editor, const QString& why)
{
    // Only shows the reason and moves the focus. The caller must return at once, or accept would
    // go on to store the values.
    lblProblem->setText(why);
    lblProblem->show();
    editor->setFocus();
}

void TfrmBxrParameters::accept()
{
    // Answers are collected here first, one for each asked parameter in the same order, so a
    // refusal at the third leaves the first two parameters untouched.
    QList<Variant> values;
    for (int i = 0; i < m_asked.size(); ++i) {
        TBxrParameter* p = m_asked[i];
        QWidget* w = m_editors[i];
        // The widget's class decides, not the parameter's type, because a combo box can stand for
        // any type.
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            if (list->currentIndex() < 0) {
                Refuse(w, GetString(m_shift, 16412).arg(p->ShownCaption()));
                return;
            }
            try {
                // Row data is text, so the parameter converts it to its own type; text it cannot
                // convert is refused with the exception's message.
                values << p->FromText(list->currentData().toString());
            } catch (const std::exception& e) {
                Refuse(w, QString::fromUtf8(e.what()));
                return;
            }
        } else if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
            // QDateEdit is a QDateTimeEdit too; its time is midnight.
            double days = double(kDayZero.daysTo(dt->date()));
            // The time counts only for a date-and-time parameter: 1 January 1900 at 06:00 is 2.25,
            // while a date parameter keeps the whole 2.
            if (p->ParamType() == ptDateTime) days += dt->time().msecsSinceStartOfDay() / 86400000.0;
            values << Variant::fromDateTime(days);
        } else if (auto* number = qobject_cast<TBxNumberEdit*>(w)) {
            // A blank number is refused rather than read as zero.
            if (number->text().trimmed().isEmpty()) {
                Refuse(w, GetString(m_shift, 16412).arg(p->ShownCaption()));
                return;
            }
            values << (p->ParamType() == ptInteger ? Variant(qint64(number->GetIntValue())) : Variant(number->Value()));
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            values << Variant(box->isChecked());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // An empty line is accepted as an empty string, unlike a blank number.
            values << Variant(edit->text());
        }
    }
    // Reached only when all editors gave a value, so both lists have the same length.
    for (int i = 0; i < m_asked.size(); ++i) m_asked[i]->SetValue(values[i]);
    QDialog::accept();
}

bool AskReportParameters(TBxReport* report, QWidget* parent)
{
    // True means the caller can go on: there was nothing to ask, or the user accepted. False means
    // the dialog was cancelled.
    if (!report) return true;
    bool any = false;
    for (const TBxrParameter* p : report->Parameters()) any = any || !p->IsGiven();
    if (!any) return true;
    TfrmBxrParameters dialog(report, parent);
    return dialog.exec() == QDialog::Accepted;
}

}   // namespace Bxr

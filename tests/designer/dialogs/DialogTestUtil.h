#pragma once
// A report with an Orders data set beside it, and helpers that answer modal dialogs.

#include "../DesignerTestUtil.h"
#include "designer/dialogs/DialogKit.h"
#include "platform/data/MemDataSet.h"
#include "report/Report.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

using namespace Bxr;

struct TDialogFixture {
    TComponent owner;
    TBxReport* report;
    TMemDataSet* orders;
    QStringList messages;   // every message a dialog showed, in order
    bool answerYes = true;

    TDialogFixture()
    {
        IsolatedSettingsDir();   // the dialogs remember files and places in the settings
        orders = new TMemDataSet(&owner);
        orders->SetName(QStringLiteral("Orders"));
        orders->AddFieldDef(QStringLiteral("OrderNo"), ftInteger);
        orders->AddFieldDef(QStringLiteral("Customer"), ftString, 30);
        orders->AddFieldDef(QStringLiteral("Amount"), ftFloat);
        orders->AppendRecord({Variant(1), Variant(QStringLiteral("Ann")), Variant(12.5)});
        orders->Open();
        report = new TBxReport(&owner);
        report->SetName(QStringLiteral("Report"));
        report->FillDSList();
        DialogMessageHook() = [this](QWidget*, const QString& text, bool) {
            messages << text;
            return answerYes;
        };
    }
    ~TDialogFixture() { DialogMessageHook() = nullptr; }

    TBxrBand* detail() const { return report->GetBand(report->GetIndexBand(btDetail)); }
};

// Runs answer on the next modal dialog that opens (polling until one is up).
inline void AnswerNextDialog(std::function<void(QDialog*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        timer->stop();
        timer->deleteLater();
        answer(dlg);
    });
    timer->start();
}

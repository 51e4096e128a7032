#include "designer/FormParts.h"

#include "designer/DesignerTexts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace Bxr {

QHBoxLayout* AddOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = named(new QPushButton(dialog), "btnOK");
    cancel = named(new QPushButton(dialog), "btnCancel");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

void SetOkCancelTexts(int shift, QPushButton* ok, QPushButton* cancel)
{
    namespace T = BxDesignerText;
    ok->setText(TextOr(shift, T::OK, T::OKOwn));
    cancel->setText(GetString(shift, T::Cancel));
}

}   // namespace Bxr

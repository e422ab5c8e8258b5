#include "core/ui/WindowBuild.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace WindowBuild {

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = named<QPushButton>(parent, name, caption);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

OkCancel okCancelButtons(QWidget* parent)
{
    return {button(parent, QStringLiteral("&Ok"), QStringLiteral("cmdOk")),
            button(parent, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"))};
}

OkCancel okCancelBox(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(dialog);
    const OkCancel b{box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole),
                     box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)};
    b.ok->setObjectName(QStringLiteral("cmdOk"));
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    b.ok->setDefault(true);
    if (dialog->layout())
        dialog->layout()->addWidget(box);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

}  // namespace WindowBuild

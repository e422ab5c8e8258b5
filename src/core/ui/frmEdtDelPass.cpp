#include "core/ui/frmEdtDelPass.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEdtDelPass::frmEdtDelPass(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdtDelPass"));
    setWindowTitle(QStringLiteral("Edit / Delete Password"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setProperty("tag", QStringLiteral("NOENTER"));
    form->addRow(QStringLiteral("&Password :"), txtPass);
    lay->addLayout(form);
    auto* box = new QDialogButtonBox(this);
    cmdOk = box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setDefault(true);
    lay->addWidget(box);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(320);
}

std::optional<QString> frmEdtDelPass::Ask(QWidget* parent)
{
    frmEdtDelPass dlg(parent ? parent : QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.txtPass->text();
}

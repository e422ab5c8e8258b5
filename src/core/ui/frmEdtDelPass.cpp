/*
 * Asks for a password in a small modal dialog and gives the typed text back without checking it,
 * so the comparison is left to the caller.
 */
#include "core/ui/frmEdtDelPass.h"

#include "core/ui/WindowBuild.h"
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
    txtPass = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setProperty("tag", QStringLiteral("NOENTER"));
    form->addRow(QStringLiteral("&Password :"), txtPass);
    lay->addLayout(form);
    WindowBuild::okCancelBox(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(320);
}

std::optional<QString> frmEdtDelPass::Ask(QWidget* parent)
{
    // Without a parent the active window is used, so the prompt belongs to the window being worked
    // in.
    frmEdtDelPass dlg(parent ? parent : QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK with nothing typed gives an empty string, which callers must tell apart from nullopt.
    return dlg.txtPass->text();
}

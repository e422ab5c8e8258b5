/*
 * Takes a new password twice and stores it either as the super-user's or as the edit / delete
 * password. The mode given to the constructor picks the title and the explaining text, and is kept
 * in m_mode for cmdOk_Click, which uses it to choose where the password goes. The fields and
 * checks are the same in each mode, and the dialog is accepted only after storing succeeded.
 */
#include "core/ui/frmSuperPass.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/KVChkRgt.h"
#include "core/Msg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSuperPass::frmSuperPass(AppState& st, Mode mode, QWidget* parent) : QDialog(parent), m_st(st), m_mode(mode)
{
    setObjectName(QStringLiteral("frmSuperPass"));
    auto* lay = new QVBoxLayout(this);
    lblInfo = WindowBuild::named<QLabel>(this, QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    switch (mode) {
    case FirstLogIn:
        setWindowTitle(QStringLiteral("Set Super User Password"));
        lblInfo->setText(
            QStringLiteral("This is the first log-in. Choose the password of the super user \"%1\", who has "
                           "every right and sets up the other users. You will log in with it from now on.")
                .arg(KVChkRgt::SuperUserName));
        break;
    case Change:
        setWindowTitle(QStringLiteral("Super User Password"));
        lblInfo->setText(QStringLiteral("New password of the super user \"%1\":").arg(KVChkRgt::SuperUserName));
        break;
    case EditDeletePassword:
        setWindowTitle(QStringLiteral("Edit / Delete Password"));
        lblInfo->setText(QStringLiteral("The password asked before a saved document is edited or deleted:"));
        break;
    }
    lay->addWidget(lblInfo);
    auto* form = new QFormLayout;
    txtNewPass = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtNewPass"));
    txtNewPass->setEchoMode(QLineEdit::Password);
    txtConfirmPass = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtConfirmPass"));
    txtConfirmPass->setEchoMode(QLineEdit::Password);
    // As in the log-in window, the tag leaves Enter in the last field to the dialog, so that it
    // confirms.
    txtConfirmPass->setProperty("tag", QStringLiteral("NOENTER"));
    form->addRow(QStringLiteral("&New Password :"), txtNewPass);
    form->addRow(QStringLiteral("&Confirm Password :"), txtConfirmPass);
    lay->addLayout(form);
    WindowBuild::okCancelBox(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &frmSuperPass::cmdOk_Click);
    setMinimumWidth(400);
    txtNewPass->setFocus();
}

void frmSuperPass::cmdOk_Click()
{
    const QString pw = txtNewPass->text();
    // Tested before the comparison, because two empty fields are equal and would pass it.
    if (pw.isEmpty()) {
        Msg::validation(QStringLiteral("Please enter the password."));
        txtNewPass->setFocus();
        return;
    }
    // The texts are compared exactly as typed: "abc" and "abc " differ, as do "abc" and "Abc".
    // Only the confirmation is cleared, so the first entry need not be typed again.
    if (pw != txtConfirmPass->text()) {
        Msg::validation(QStringLiteral("The two passwords are not the same."));
        txtConfirmPass->clear();
        txtConfirmPass->setFocus();
        return;
    }
    // An error while storing leaves the dialog open with both fields filled, ready for another
    // try.
    if (!ErrorBox::guard(QStringLiteral("Password"), [&] {
            if (m_mode == EditDeletePassword) {
                KVChkRgt::SetEditPassword(m_st, pw);
            } else {
                KVChkRgt::SetSuperPassword(m_st, pw);
                // The password has to be stored first, since this log-in uses it. The log-in
                // dialog relies on this step and accepts without calling Login again; a later
                // change of password leaves the current log-in alone.
                if (m_mode == FirstLogIn)
                    KVChkRgt::Login(m_st, KVChkRgt::SuperUserName, pw);
            }
        })) {
        return;
    }
    txtNewPass->clear();
    txtConfirmPass->clear();
    accept();
}

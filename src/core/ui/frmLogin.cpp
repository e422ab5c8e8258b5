/*
 * Asks for a user name and password for the open company and hands them to KVChkRgt::Login, which
 * works on the shared AppState. The result steers the dialog: a right log-in accepts it, a
 * super-user password that is not yet set leads to frmSuperPass, and a wrong one clears the
 * password for another try.
 */
#include "core/ui/frmLogin.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/KVChkRgt.h"
#include "core/Msg.h"
#include "core/ui/frmSuperPass.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Log In"));
    auto* lay = new QVBoxLayout(this);
    lblCompany = WindowBuild::named<QLabel>(this, QStringLiteral("lblCompany"));
    // The label shows HTML, so the company name is escaped; a name such as "A & B <C>" would
    // otherwise be read as markup. The three values go into one arg() call, so a "%2" within the
    // name is not replaced by a date.
    lblCompany->setText(QStringLiteral("<b>%1</b><br>Year from %2 to %3")
                            .arg(st.gstrCompName.toHtmlEscaped(), st.gdtFrDate.toString(QStringLiteral("dd/MM/yyyy")),
                                 st.gdtToDate.toString(QStringLiteral("dd/MM/yyyy"))));
    lay->addWidget(lblCompany);
    auto* form = new QFormLayout;
    txtUserName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(50);
    txtPassword = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Enter in the password logs in.
    txtPassword->setProperty("tag", QStringLiteral("NOENTER"));
    form->addRow(QStringLiteral("&User Name :"), txtUserName);
    form->addRow(QStringLiteral("&Password :"), txtPassword);
    lay->addLayout(form);
    auto* hint =
        WindowBuild::named<QLabel>(this, QStringLiteral("lblHint"),
                                   QStringLiteral("The super user logs in as \"%1\".").arg(KVChkRgt::SuperUserName));
    hint->setEnabled(false);
    lay->addWidget(hint);
    // Sets cmdOk and cmdCancel, which are null until here, so the connection below has to follow
    // it.
    WindowBuild::okCancelBox(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &frmLogin::cmdOk_Click);
    setMinimumWidth(360);
    txtUserName->setFocus();
}

void frmLogin::cmdOk_Click()
{
    KVChkRgt::LoginResult result = KVChkRgt::LoginResult::Wrong;
    if (ErrorBox::guard(QStringLiteral("Log in"),
                        [&] { result = KVChkRgt::Login(m_st, txtUserName->text(), txtPassword->text()); })) {
        switch (result) {
        case KVChkRgt::LoginResult::Ok:
            // Emptied before closing, because the dialog object and its fields live on after
            // accept().
            txtPassword->clear();
            accept();
            return;
        case KVChkRgt::LoginResult::SuperPasswordNotSet: {
            // In this mode frmSuperPass also logs the super-user in once the password is stored,
            // so an accepted dialog accepts this one without a second Login. Cancelling it returns
            // to the log-in with the fields as they were.
            frmSuperPass dlg(m_st, frmSuperPass::FirstLogIn, this);
            if (dlg.exec() == QDialog::Accepted)
                accept();
            return;
        }
        case KVChkRgt::LoginResult::Wrong: break;
        }
    }
    txtPassword->clear();
    Msg::validation(KVChkRgt::MsgWrongLogin);
    txtPassword->setFocus();
}

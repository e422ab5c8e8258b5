/*
 * Lists the users of the company and lets one be added, renamed, given a password or deleted.
 * m_userId ties the list to the fields: selecting a row sets it through showUser, cmdNew_Click
 * sets it to 0, and saving or deleting acts on whatever it holds. After a change LoadUsers
 * rebuilds the list and ends in one of those two states, so fields and buttons follow. KVChkRgt
 * does the storing, and further buttons open the password, rights and report windows.
 */
#include "core/ui/frmUserMst.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/KVChkRgt.h"
#include "core/Msg.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/frmSuperPass.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmUserMst::frmUserMst(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmUserMst"));
    setWindowTitle(QStringLiteral("User Master"));
    auto* top = new QHBoxLayout;
    lstUsers = WindowBuild::named<QListWidget>(this, QStringLiteral("lstUsers"));
    lstUsers->setProperty("tag", QStringLiteral("NOENTER"));
    lstUsers->setMinimumWidth(180);
    top->addWidget(lstUsers);

    auto* frame = new QGroupBox(QStringLiteral("User"), this);
    auto* form = new QFormLayout(frame);
    txtUserName = WindowBuild::named<QLineEdit>(frame, QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(50);
    txtPassword = WindowBuild::named<QLineEdit>(frame, QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtConfirm = WindowBuild::named<QLineEdit>(frame, QStringLiteral("txtConfirm"));
    txtConfirm->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&User Name :"), txtUserName);
    form->addRow(QStringLiteral("P&assword :"), txtPassword);
    form->addRow(QStringLiteral("Con&firm Password :"), txtConfirm);
    auto* note = new QLabel(QStringLiteral("Leave the password empty to keep a user's present password."), frame);
    note->setEnabled(false);
    note->setWordWrap(true);
    form->addRow(note);
    top->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    cmdNew = WindowBuild::button(this, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    cmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdDelete = WindowBuild::button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    cmdRights = WindowBuild::button(this, QStringLiteral("&Rights"), QStringLiteral("cmdRights"));
    cmdSuperPass = WindowBuild::button(this, QStringLiteral("Super User Pass&word"), QStringLiteral("cmdSuperPass"));
    cmdEditPass = WindowBuild::button(this, QStringLiteral("&Edit / Delete Password"), QStringLiteral("cmdEditPass"));
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdNew, cmdSave, cmdDelete, cmdRights, cmdSuperPass, cmdEditPass, cmdPrint})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(buttons);

    // The id -1 marks the super-user; the two buttons for the shared passwords are hidden from
    // other users.
    const bool super = st.gintUserId == -1;
    cmdSuperPass->setVisible(super);
    cmdEditPass->setVisible(super);
    // Rights and Print lead to windows made by name, so each button appears only if its window is
    // registered.
    cmdRights->setVisible(WindowRegistry::has(QStringLiteral("frmUserRights")));
    cmdPrint->setVisible(WindowRegistry::has(QStringLiteral("RptTermMst")));

    // The row is -1 when nothing is selected, and item(-1) would be null, so only real rows are
    // shown. The user's id is read from the item's data, as the row number says nothing about it.
    connect(lstUsers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showUser(lstUsers->item(row)->data(Qt::UserRole).toInt());
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmUserMst::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmUserMst::cmdDelete_Click);
    connect(cmdSuperPass, &QPushButton::clicked, this, [this] {
        frmSuperPass dlg(m_st, frmSuperPass::Change, this);
        dlg.exec();
    });
    connect(cmdEditPass, &QPushButton::clicked, this, [this] {
        frmSuperPass dlg(m_st, frmSuperPass::EditDeletePassword, this);
        dlg.exec();
    });
    connect(cmdRights, &QPushButton::clicked, this, [this] {
        // The rights window is opened through the main window; if gfrmMain is null or of another
        // type the cast gives null and the click does nothing.
        if (auto* main = qobject_cast<MDIPharma*>(m_st.gfrmMain))
            main->showWindow(QStringLiteral("frmUserRights"));
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        // A dialog of its own, asked for the users (the term report's kind
        // 3): the term list's window stays the term list's.
        OpenRequest req;
        req.docId = 3;
        if (QWidget* w = WindowRegistry::create(QStringLiteral("RptTermMst"), m_st, req)) {
            w->setWindowTitle(QStringLiteral("User Master Report"));
            // The Qt::Dialog flag keeps the report a window of its own above this one; as a plain
            // child widget it would be drawn inside it.
            w->setParent(this, Qt::Dialog);
            // exec() returns once the report is closed, so the window can be deleted straight
            // after it.
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->exec();
            delete w;
        }
    });
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F8), cmdNew);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F6), cmdSave);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F3), cmdDelete);
    // Comes last, because it drives the fields and buttons and relies on the row signal connected
    // above.
    LoadUsers();
}

// Rebuilds the list and selects the given user. An id that is not found, such as the default 0
// after a deletion, leaves the window ready for a new user.
void frmUserMst::LoadUsers(int selectUserId)
{
    // Signals stay blocked while the list is rebuilt, so that no row change calls showUser on a
    // half-filled list.
    lstUsers->blockSignals(true);
    lstUsers->clear();
    int row = -1;
    ErrorBox::guard(QStringLiteral("User Master"), [&] {
        for (const KVChkRgt::User& u : KVChkRgt::Users(m_st)) {
            auto* item = new QListWidgetItem(u.userName, lstUsers);
            item->setData(Qt::UserRole, u.userId);
            // Creating the item with the list as its parent has already appended it, so its row is
            // the count less one: the third user gives count 3 and row 2.
            if (u.userId == selectUserId)
                row = lstUsers->count() - 1;
        }
    });
    lstUsers->blockSignals(false);
    // Done with signals on again, since it is the row change that calls showUser and fills the
    // fields.
    if (row >= 0) {
        lstUsers->setCurrentRow(row);
    } else {
        cmdNew_Click();
    }
}

// Makes the given user the one that Save and Delete act on. The name is taken from the list item,
// without reading the database again.
void frmUserMst::showUser(int userId)
{
    m_userId = userId;
    for (int i = 0; i < lstUsers->count(); ++i)
        if (lstUsers->item(i)->data(Qt::UserRole).toInt() == userId)
            txtUserName->setText(lstUsers->item(i)->text());
    // The password fields start empty for an existing user, which on saving means that the present
    // password is kept.
    txtPassword->clear();
    txtConfirm->clear();
    cmdDelete->setEnabled(true);
    cmdRights->setEnabled(true);
}

// Puts the window in its state for a new user: m_userId 0, empty fields, and no Delete or Rights,
// as both need a stored user.
void frmUserMst::cmdNew_Click()
{
    m_userId = 0;
    lstUsers->blockSignals(true);
    // Row -1 removes the current row, so that clicking the user shown before counts as a change
    // and shows that user again.
    lstUsers->setCurrentRow(-1);
    lstUsers->blockSignals(false);
    txtUserName->clear();
    txtPassword->clear();
    txtConfirm->clear();
    cmdDelete->setEnabled(false);
    cmdRights->setEnabled(false);
    txtUserName->setFocus();
}

// Adds or changes a user depending on m_userId and returns true only if the user was stored. A
// refusal and an error are kept apart: a refusal comes back as text to show, while an error ends
// in the guard.
bool frmUserMst::cmdSave_Click()
{
    // Two empty fields count as equal and pass, which is how a user is renamed without a new
    // password.
    if (txtPassword->text() != txtConfirm->text()) {
        Msg::validation(QStringLiteral("The two passwords are not the same."));
        txtConfirm->clear();
        txtConfirm->setFocus();
        return false;
    }
    QString refusal;
    // Starts as the present id and is overwritten by AddUser for a new user. A change of user 5
    // therefore reloads with 5, while a new user goes from 0 to the id just given, and LoadUsers
    // selects the right row either way.
    int id = m_userId;
    if (!ErrorBox::guard(QStringLiteral("Save user"), [&] {
            refusal = m_userId == 0 ? KVChkRgt::AddUser(m_st, txtUserName->text(), txtPassword->text(), &id)
                                    : KVChkRgt::ChangeUser(m_st, m_userId, txtUserName->text(), txtPassword->text());
        })) {
        return false;
    }
    // An empty text means the user was accepted. After a refusal the fields keep what was typed,
    // and m_userId is unchanged, so saving again repeats the same add or change.
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        txtUserName->setFocus();
        return false;
    }
    Msg::info(QStringLiteral("The user has been saved."));
    LoadUsers(id);
    return true;
}

// Deletes the selected user after a question; the checks come first, so that the question is asked
// only when the deletion may go ahead.
void frmUserMst::cmdDelete_Click()
{
    // 0 stands for a new user who is not stored yet, so there is nothing to delete.
    if (m_userId == 0)
        return;
    if (m_userId == m_st.gintUserId) {
        Msg::validation(QStringLiteral("The user who is logged in cannot be deleted."));
        return;
    }
    if (!Msg::ask(QStringLiteral("Do you want to delete the user \"%1\"?").arg(txtUserName->text()),
                  QStringLiteral("Confirmation question"), Msg::No))
        return;
    // If the deletion fails, the list and m_userId stay as they are and the user remains selected.
    if (!ErrorBox::guard(QStringLiteral("Delete user"), [&] { KVChkRgt::DeleteUser(m_st, m_userId); })) {
        return;
    }
    // Called without an id, so it ends in cmdNew_Click and m_userId no longer holds the deleted
    // user.
    LoadUsers();
}

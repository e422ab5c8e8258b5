// User master: the users of the open company, their names and passwords; the
// super-user also sets the super-user and edit / delete passwords here.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmUserMst : public QWidget {
    Q_OBJECT
public:
    explicit frmUserMst(AppState& st, QWidget* parent = nullptr);

    QListWidget* lstUsers = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRights = nullptr;
    QPushButton* cmdSuperPass = nullptr;
    QPushButton* cmdEditPass = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadUsers(int selectUserId = 0);
    void cmdNew_Click();
    bool cmdSave_Click();
    void cmdDelete_Click();
    int currentUserId() const { return m_userId; }

private:
    void showUser(int userId);
    AppState& m_st;
    int m_userId = 0;  // 0 = a new user
};

// Log-in of the open company: the built-in super-user or a user of the
// company. Accepted once the name and password are right.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(AppState& st, QWidget* parent = nullptr);

    QLabel* lblCompany = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();

private:
    AppState& m_st;
};

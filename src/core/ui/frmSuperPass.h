// Sets the super-user's password: on the first log-in of a new installation
// (then logs the super-user in), or later from the user master.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class frmSuperPass : public QDialog {
    Q_OBJECT
public:
    enum Mode { FirstLogIn, Change, EditDeletePassword };
    frmSuperPass(AppState& st, Mode mode, QWidget* parent = nullptr);

    QLabel* lblInfo = nullptr;
    QLineEdit* txtNewPass = nullptr;
    QLineEdit* txtConfirmPass = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();

private:
    AppState& m_st;
    Mode m_mode;
};

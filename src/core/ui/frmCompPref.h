// Company preferences: the options of the open company kept in the option
// strings NewRes1, NewRes2 and NewRes3.
#pragma once

#include "core/AppState.h"

#include <QWidget>

class FlagPanel;
class QPushButton;

class frmCompPref : public QWidget {
    Q_OBJECT
public:
    explicit frmCompPref(AppState& st, QWidget* parent = nullptr);

    FlagPanel* flags = nullptr;
    QPushButton* cmdCharityschme = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadPreferences();
    bool cmdSave_Click();

private:
    void updateCharity();
    AppState& m_st;
};

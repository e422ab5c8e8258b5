// "Search Accounts": the company's accounts that lie in a group, by name,
// for picking, over the account window's name and code.
#pragma once

#include "masters/ui/MasterSearchDialog.h"

class frmSrchAct : public MasterSearchDialog {
    Q_OBJECT
public:
    frmSrchAct(AppState& st, QLineEdit* txtActName, QLineEdit* txtActCode, QWidget* parent = nullptr);
    void FillAccountList();
};

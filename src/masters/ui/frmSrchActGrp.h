// "Search Account Group": the company's groups by name for picking, over the
// group window's name and code.
#pragma once

#include "masters/ui/MasterSearchDialog.h"

class frmSrchActGrp : public MasterSearchDialog {
    Q_OBJECT
public:
    frmSrchActGrp(AppState& st, QLineEdit* txtGrpName, QLineEdit* txtGrpCode, QWidget* parent = nullptr);
    void FillGroupList();
};

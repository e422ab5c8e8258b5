// "Account Group Master": adds, edits, deletes and finds the account groups
// of the open company. Groups 1 to 30 are reserved: editing them only warns,
// deleting them is refused. Keys: F8 new, F2 edit, F3 delete, F9 search,
// F6 save, F7 cancel.
#pragma once

#include "masters/ui/MasterFormWindow.h"
#include "core/ui/WidgetsFwd.h"

class frmActGrpMst : public MasterFormWindow {
    Q_OBJECT
public:
    explicit frmActGrpMst(AppState& st, QWidget* parent = nullptr);

    QLineEdit* txtGrpName = nullptr;
    QLineEdit* txtGrpCode = nullptr;
    QComboBox* cmbGrpType = nullptr;
    QCheckBox* chkPNL = nullptr;

    void ResetGroupForm();
    void FillGroupTypes();
    void SelectGroupType(int itemCode);
    bool ValidateGroup();
    bool SaveGroup();
    bool ShowGroup();
    bool CheckNoAccounts();

    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdSave_Click() override;
    void cmdDel_Click() override;

protected:
    void resetForm() override { ResetGroupForm(); }
    bool showRow() override { return ShowGroup(); }

private:
    void setFieldsEnabled(bool on);
};

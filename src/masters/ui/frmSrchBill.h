// "Search Bill": the sales bills of the parent's period, of a salesman or an
// area when one is given, with tick boxes; the parent's chosen bills come
// ticked, and Ok writes the ticked ids back into its strSpId.
#pragma once

#include "masters/ui/DocSearchDialog.h"
#include "masters/ui/LookupParents.h"

class frmSrchBill : public DocSearchDialog {
    Q_OBJECT
public:
    explicit frmSrchBill(AppState& st, QWidget* parent = nullptr);

    SrchBillParent* frmParent = nullptr;
    long long lngSmanId = 0;
    long long lngAreaId = 0;

    void PopList();
    void cmdOk_Click() override;
    void cmdCancel_Click() override;

protected:
    void fillOnShow() override { PopList(); }
};

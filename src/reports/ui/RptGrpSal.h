// The sales of a period by product group, "POS" or "Wholesale", on paper or
// on a 3-inch roll.
#pragma once

#include "reports/MisRegisters.h"
#include "reports/ui/RegisterWindow.h"

class QCheckBox;

class RptGrpSal : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptGrpSal(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    MisRegisters::GroupChoice choice() const;

    QRadioButton* optWS = nullptr;
    QRadioButton* optPOS = nullptr;
    QCheckBox* Chk3 = nullptr;
};

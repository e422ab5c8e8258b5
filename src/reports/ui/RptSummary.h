// The date-wise sales (or purchase) report of the voucher headers, with the
// excise manufacturing kinds on request.
#pragma once

#include "reports/ui/RegisterWindow.h"

class QCheckBox;

class RptSummary : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptSummary(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;

    QCheckBox* chkExcise = nullptr;
};

// Bill-wise outstanding detail ("Bill Wise Outstanding Detail Report"): a
// party's items and the adjustments made against them up to an as-on date,
// read by the report straight from the year's tables.
#pragma once

#include "accounts/ui/BillWiseAccountWindow.h"

class RptBWDetl : public BillWiseAccountWindow {
    Q_OBJECT
public:
    explicit RptBWDetl(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;

    DateField* DTPFrDt = nullptr;
};

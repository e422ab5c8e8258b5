// Bill-wise outstanding detail ("Bill Wise Outstanding Detail Report"): a
// party's items and the adjustments made against them up to an as-on date,
// read by the report straight from the year's tables.
#pragma once

#include "accounts/ui/BillWiseReportWindow.h"

class RptBWDetl : public BillWiseReportWindow {
    Q_OBJECT
public:
    explicit RptBWDetl(AppState& st, QWidget* parent = nullptr);

    void Populating();
    void cmdOk_Click();

    QDateEdit* DTPFrDt = nullptr;
};

// "Medicine Expiry Report" of batches expiring in one month or within a
// range of months, with their purchase and sales rates and supplier, to the
// screen, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/ExpiryRange.h"
#include "core/ui/WidgetsFwd.h"

class RptMedExp1 : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptMedExp1(AppState& st, QWidget* parent = nullptr);

    void OptOnDt_Click();
    bool Validating();
    ExpiryRange::Choice choice() const;
    bool Populating();
    void cmdOk_Click();

    QRadioButton* OptOnDt = nullptr;
    DateField* DTPDate = nullptr;
    QRadioButton* OptInRng = nullptr;
    DateField* dtpEx1 = nullptr;
    DateField* dtpEx2 = nullptr;
    QLabel* lblrpt = nullptr;
};

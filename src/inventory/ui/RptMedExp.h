// "Medicine Expiry Report": the batches with stock as on a date, expiring
// from the date's month on or expired up to it, in four ageing columns
// separated by three month limits, to the screen, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/ExpiryAgeing.h"
#include "core/ui/WidgetsFwd.h"

class RptMedExp : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptMedExp(AppState& st, QWidget* parent = nullptr);

    void SetCondLabels();
    bool CheckAgeingMonths();
    ExpiryAgeing::Choice choice() const;
    bool PopulateAgeing();
    void cmdOk_Click();

    QRadioButton* OptExpry = nullptr;
    QRadioButton* OptExpd = nullptr;
    QList<QLabel*> LblCnd;  // LblCnd1 to LblCnd4
    QLineEdit* txtAge1 = nullptr;
    QLineEdit* txtAge2 = nullptr;
    QLineEdit* txtAge3 = nullptr;
    DateField* DTPDate = nullptr;
};

// "Tax Report": the line-wise tax register. The opener hands over the period,
// kind and party; the window opens on the first page of lines and reads the
// rest from the event loop, then only prints, exports and closes.
#pragma once

#include "tax/ui/TaxListWindow.h"
#include "tax/LineTaxRegister.h"

class RptLvTaxDetail : public TaxListWindow {
    Q_OBJECT
public:
    explicit RptLvTaxDetail(AppState& st, QWidget* parent = nullptr);

    // Makes a new register for the request, fills its first page (driving
    // the opener's progress bar `Pg`, when it has one) and shows it modeless.
    static RptLvTaxDetail* Show(AppState& st, const LineTaxRegister::Params& p, QWidget* ParantForm = nullptr);

    LineTaxRegister::Params params;

    void Populating();
};

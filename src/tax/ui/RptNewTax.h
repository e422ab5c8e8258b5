// "Tax Report": the custom tax register of one transaction kind, tax type
// and rate. The selection dialog hands over its request; the window fills
// itself once as it opens, then only prints, exports or closes.
#pragma once

#include "tax/CustomTaxRegister.h"
#include "tax/ui/TaxListWindow.h"

class RptNewTax : public TaxListWindow {
    Q_OBJECT
public:
    explicit RptNewTax(AppState& st, QWidget* parent = nullptr);

    // Makes a new register for the request, fills it (driving the opener's
    // progress bar `Pg`, when it has one) and shows it modeless.
    static RptNewTax* Show(AppState& st, const CustomTaxRegister::Params& p, QWidget* ParantForm = nullptr);

    CustomTaxRegister::Params params;

    void Populating();
};

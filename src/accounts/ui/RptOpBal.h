// Print dialog of the opening balances ("Report of Opening Balance"): the
// user chooses screen, printer or file; Ok runs the opening-balance register.
#pragma once

#include "printing/ui/OutputDialog.h"

class RptOpBal : public OutputDialog {
    Q_OBJECT
public:
    explicit RptOpBal(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;
};

// "Stock Position Report": the closing stock of every product of the ticked
// sub groups as on a date beside its minimum and maximum levels, with the
// shortfall and the excess, kept by a closing-stock filter, one godown or all,
// and a supplier; to the report window, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/StockPosition.h"
#include "core/ui/WidgetsFwd.h"

class ProductTreeSelector;

class RptStkPosTree : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkPosTree(AppState& st, QWidget* parent = nullptr);

    StockPosition::Choice choice() const;
    // Builds the run of StkPos; false when the build failed.
    bool PopStkPos();
    void cmdOk_Click();

    DateField* dtpDate = nullptr;
    QCheckBox* chkSpec = nullptr;
};

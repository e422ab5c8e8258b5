// "Stock Ledger" of days: the day-by-day stock movement of the products
// ticked in a list, to the screen, the printer or the text file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/DateWiseMovement.h"
#include "core/ui/WidgetsFwd.h"

class rptStkMntDtPrd : public StockReportFrame {
    Q_OBJECT
public:
    explicit rptStkMntDtPrd(AppState& st, QWidget* parent = nullptr);

    // The checks of Ok; false after the message.
    bool ValidForm();
    DateWiseMovement::Choice choice() const;
    bool InsertStockRecord();
    void cmdOk_Click();

    QTreeWidget* lvwProducts = nullptr;
    QCheckBox* chkSelAll = nullptr;

private:
    void PopListView();
};

// "Bank Stock Statement": for the products of the sub groups checked in the
// group tree, closing stock, receipts and issues of the period, the opening
// worked back and optionally a rate raised by a percentage, as a run of
// StkMnt that goes straight to its report file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/BankStockStatement.h"
#include "core/ui/WidgetsFwd.h"

class ProductTreeSelector;

class rptBnkStkSt : public StockReportFrame {
    Q_OBJECT
public:
    explicit rptBnkStkSt(AppState& st, QWidget* parent = nullptr);

    BankStockStatement::Choice choice() const;
    // Replaces the run by the statement of the window's choice; false when
    // the build failed.
    bool BuildStatement();
    void cmdOk_Click();

    QList<QRadioButton*> optStk;  // zero, non-zero, all
    QCheckBox* chRate = nullptr;
    QLineEdit* txtRate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

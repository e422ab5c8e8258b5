// "Cash Withdraw": cash drawn from a bank by cheque, on the voucher frame.
#pragma once

#include "accounts/ui/VoucherWindow.h"

class frmCashWi : public VoucherWindow {
    Q_OBJECT
public:
    explicit frmCashWi(AppState& st, QWidget* parent = nullptr);
};

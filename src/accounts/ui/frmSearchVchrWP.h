// "Search for Voucher" of the receipt, payment, journal, debit and credit
// note windows: their vouchers by date and number.
#pragma once

#include "accounts/ui/VoucherSearchDialog.h"

class frmSearchVchrWP : public VoucherSearchDialog {
    Q_OBJECT
public:
    // The vouchers of the request's kind (docId).
    frmSearchVchrWP(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};

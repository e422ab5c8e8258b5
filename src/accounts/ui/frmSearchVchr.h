// "Search for Voucher" of the cash deposit and withdrawal windows: their
// vouchers sorted by the text of their prefix and number.
#pragma once

#include "accounts/ui/VoucherSearchDialog.h"

class frmSearchVchr : public VoucherSearchDialog {
    Q_OBJECT
public:
    // The vouchers of the request's kind (docId).
    frmSearchVchr(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};

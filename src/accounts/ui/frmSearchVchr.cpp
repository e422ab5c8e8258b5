/*
 * Sets up the shared voucher search for cash deposits and withdrawals, ordered by prefix and
 * number; only the window size is added here.
 */
#include "accounts/ui/frmSearchVchr.h"

#include "accounts/VoucherRecords.h"
#include "core/ui/WindowRegistry.h"

frmSearchVchr::frmSearchVchr(AppState& st, const OpenRequest& req, QWidget* parent)
    : VoucherSearchDialog(st, req.docId, parent, QStringLiteral("frmSearchVchr"), VoucherSearch::Order::PrefixAndNo,
                          {Voucher::KindCashDeposit, Voucher::KindCashWithdrawal}, true)
{
    resize(317, 404);
}

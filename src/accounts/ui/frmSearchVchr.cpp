#include "accounts/ui/frmSearchVchr.h"

#include "accounts/VoucherRecords.h"

frmSearchVchr::frmSearchVchr(AppState& st, QWidget* parent)
    : VoucherSearchDialog(st, parent, QStringLiteral("frmSearchVchr"), VoucherSearch::Order::PrefixAndNo,
                          {Voucher::KindCashDeposit, Voucher::KindCashWithdrawal}, true)
{
    resize(317, 404);
}

/*
 * Puts a voucher search picker on the voucher frame, set up for cash withdrawals.
 */
#include "accounts/ui/frmCashWi.h"

#include "accounts/ui/VoucherSearchDialog.h"

frmCashWi::frmCashWi(AppState& st, QWidget* parent) : VoucherWindow(st, Voucher::KindCashWithdrawal, parent)
{
    searchVoucher = VoucherSearchDialog::Picker(st, this, lngFile1Id);
}

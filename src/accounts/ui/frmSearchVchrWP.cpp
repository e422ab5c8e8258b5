#include "accounts/ui/frmSearchVchrWP.h"

#include "accounts/VoucherRecords.h"

frmSearchVchrWP::frmSearchVchrWP(AppState& st, QWidget* parent)
    : VoucherSearchDialog(st, parent, QStringLiteral("frmSearchVchrWP"), VoucherSearch::Order::DateAndNo,
                          {Voucher::KindReceipt, Voucher::KindPayment, Voucher::KindJournal, Voucher::KindDebitNote,
                           Voucher::KindCreditNote},
                          false)
{
    resize(394, 523);
}

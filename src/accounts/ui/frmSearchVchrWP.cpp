/*
 * Sets up the shared voucher search for receipts, payments, journals and debit and credit notes,
 * ordered by date and number; only the window size is added here.
 */
#include "accounts/ui/frmSearchVchrWP.h"

#include "accounts/VoucherRecords.h"
#include "core/ui/WindowRegistry.h"

frmSearchVchrWP::frmSearchVchrWP(AppState& st, const OpenRequest& req, QWidget* parent)
    : VoucherSearchDialog(st, req.docId, parent, QStringLiteral("frmSearchVchrWP"), VoucherSearch::Order::DateAndNo,
                          {Voucher::KindReceipt, Voucher::KindPayment, Voucher::KindJournal, Voucher::KindDebitNote,
                           Voucher::KindCreditNote},
                          false)
{
    resize(394, 523);
}

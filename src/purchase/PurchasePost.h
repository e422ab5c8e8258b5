// The voucher of a saved purchase or sales return: the party (or the cash
// account) credited with the rounded net, the goods debited to purchases
// (sales for a return), the footer's discount, tax, add-other, less-other and
// round-off on the accounts of the posting definition in force. Runs inside
// the save's transaction on the year connection.
#pragma once

#include "accounts/DocVoucher.h"
#include "core/AppState.h"
#include "purchase/PurchaseSave.h"

namespace PurchasePost {

// The voucher as the document's footer makes it.
DocVoucher::Doc VoucherOf(const PurchaseSave::Input& in, long long spId, long long docNo, long long file1Id);

// Takes an edited document's old posting off, writes the voucher header (new,
// or the given one in place) and its lines, links the document to it and
// posts it; gives its File1Id. Fresh: file1Id is a new key the document's
// header already carries (DocVoucher::Doc::fresh). Throws DbError.
long long Post(AppState& st, const PurchaseSave::Input& in, long long spId, long long docNo, long long file1Id,
               SaveKeys* keys = nullptr, bool fresh = false);

}  // namespace PurchasePost

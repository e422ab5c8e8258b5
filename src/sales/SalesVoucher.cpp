/*
 * Turns a bill into the document that DocVoucher::Save writes, copying its fields and choosing the
 * main account by the kind of document; the database work and its errors are those of
 * DocVoucher::Save.
 */
#include "sales/SalesVoucher.h"

namespace SalesVoucher {

Written Save(AppState& st, const Bill& bill)
{
    DocVoucher::Doc d;
    d.docId = bill.docId;
    d.spId = bill.spId;
    d.file1Id = bill.file1Id;
    d.fresh = bill.fresh;
    d.docPref = bill.docPref;
    d.docNo = bill.docNo;
    d.docDate = bill.docDate;
    d.cash = bill.cash;
    d.partyId = bill.partyId;
    d.costId = bill.costId;
    // A purchase return puts its goods back on the purchase account.
    const bool purchaseReturn = bill.docId == 97;
    // Kind 97 posts to group 7, account 3; the other kinds post to group 6, account 2.
    d.mainGroup = purchaseReturn ? 7 : 6;
    d.mainAccount = purchaseReturn ? 3 : 2;
    d.discountTotal = bill.discountTotal;
    d.taxTotal = bill.taxTotal;
    d.gst = bill.gst;
    d.addOther = bill.addOther;
    d.lessOther = bill.lessOther;
    d.salesReturn = bill.salesReturn;
    d.roundOff = bill.roundOff;
    d.roundedNet = bill.roundedNet;
    d.repost = bill.repost;
    d.keys = bill.keys;
    d.partyGroup = bill.partyGroup;
    return DocVoucher::Save(st, d);
}

}  // namespace SalesVoucher

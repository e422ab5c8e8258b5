/*
 * Fills a voucher record from the save's header and footer, lets DocVoucher::Save write it and
 * tells UpdateAccount about the accounts it touches. The order in Post matters: an edited
 * document's old posting comes off first, then the voucher is written, then the new posting goes
 * on. VoucherOf only fills the record and touches no database.
 */
#include "purchase/PurchasePost.h"

#include "accounts/DocVoucher.h"
#include "accounts/LibFin01.h"

namespace PurchasePost {
namespace {

constexpr long long kPurchaseAccount = 3;

}  // namespace

DocVoucher::Doc VoucherOf(const PurchaseSave::Input& in, long long spId, long long docNo, long long file1Id)
{
    const PurchaseSave::Header& h = in.header;
    const PurchaseSave::Footer& f = in.footer;
    const bool salesReturn = h.docId == PurchaseDoc::KindSalesReturn;
    DocVoucher::Doc d;
    d.docId = h.docId;
    d.spId = spId;
    d.file1Id = file1Id;
    d.docPref = h.docPref;
    d.docNo = docNo;
    d.docDate = h.docDate;
    d.cash = h.cash;
    d.partyId = h.partyId;
    d.costId = h.costId;
    d.partyCredited = true;
    d.mainGroup = salesReturn ? 6 : 7;
    d.mainAccount = salesReturn ? 2 : 3;
    // Three footer discounts become one figure: 5, 2 and 1 give 8. Tax is summed likewise from
    // footer and lines, while GST stays separate.
    d.discountTotal = f.discVal + f.disc1 + f.disc2;
    d.taxTotal = f.sTaxVal + f.lineTax;
    d.gst = f.gst;
    d.addOther = f.aoVal;
    d.lessOther = f.loVal;
    d.roundOff = f.roundOff;
    d.roundedNet = f.roundedNet;
    return d;
}

long long Post(AppState& st, const PurchaseSave::Input& in, long long spId, long long docNo, long long file1Id,
               SaveKeys* keys, bool fresh)
{
    const PurchaseSave::Header& h = in.header;
    const double net = in.footer.roundedNet;
    Connection& yr = *st.gcnYear;
    auto hook = [&](long long act, const QDate& date, const QString& op, const QString& side) {
        LibFin01::UpdateAccount(act, 0, 0, date, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId, op, yr, net,
                                side);
    };
    if (!h.newDoc) {
        // Uses the party and date the document was loaded with, as the edit may have changed both.
        hook(h.loadedPartyId, h.loadedDate, QStringLiteral("3"), QStringLiteral("2"));
        hook(kPurchaseAccount, h.loadedDate, QStringLiteral("3"), QStringLiteral("1"));
    }
    DocVoucher::Doc d = VoucherOf(in, spId, docNo, file1Id);
    d.keys = keys;
    d.fresh = fresh;
    const DocVoucher::Written w = DocVoucher::Save(st, d);
    hook(h.partyId, h.docDate, QStringLiteral("1"), QStringLiteral("2"));
    hook(kPurchaseAccount, h.docDate, QStringLiteral("1"), QStringLiteral("1"));
    return w.file1Id;
}

}  // namespace PurchasePost

/*
 * Brings the party's bill-wise item into line with a document already committed. Run chooses
 * between the dialog and an unasked rewrite, and BillDocFor builds the record that the removal,
 * the balance check and the dialog all work on. On an edit the former party's item is removed
 * first, in a transaction of its own, so an error in a later step does not bring it back.
 */
#include "purchase/PurchaseAfterSave.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "purchase/PurchaseDoc.h"
#include "sales/SalesAfterSave.h"

namespace PurchaseAfterSave {

BillWise::BillDoc BillDocFor(const AppState& st, const Saved& s, long long actId)
{
    return BillWise::TradeItem(st, actId,
                               {s.docId, s.prefix, static_cast<long long>(LibFun01::Val(s.docNo)), s.docDate, s.dueDate,
                                s.file1Id, s.roundedNet},
                               true);
}

Result Run(AppState& st, const Saved& s, const BillWiseDialog& dialog)
{
    Result r;
    if (s.docId != PurchaseDoc::KindPurchase && s.docId != PurchaseDoc::KindSalesReturn)
        return r;
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    if (s.newDoc) {
        if (SalesAfterSave::TakesBillWise(st, s.partyActId)) {
            r.doc = BillDocFor(st, s, s.partyActId);
            // The step is set whether or not a dialog was given, so a result of Dialog does not
            // prove that one was shown.
            r.billWise = Result::BillWiseStep::Dialog;
            if (dialog)
                dialog(r.doc, QStringLiteral("1"));
        }
        return r;
    }
    if (s.loadedPartyId != s.partyActId && SalesAfterSave::TakesBillWise(st, s.loadedPartyId)) {
        // The document left that party: its item and adjustments there go.
        Transaction t(yr);
        BillWise::DeleteDocumentItems(yr, BillDocFor(st, s, s.loadedPartyId));
        t.commit();
        r.removedFromLoadedParty = true;
    }
    if (!SalesAfterSave::TakesBillWise(st, s.partyActId))
        return r;
    r.doc = BillDocFor(st, s, s.partyActId);
    // A balance of exactly 0 is not below zero, so an edited document that is settled to the full
    // still opens the dialog.
    if (BillWise::UnAdjusted(BillWise::SettledOf(yr, r.doc)) < 0) {
        // What is settled already exceeds the new amount: rewritten unasked.
        BillWise::SaveNegative(mst, yr, r.doc);
        r.billWise = Result::BillWiseStep::Negative;
    } else {
        r.billWise = Result::BillWiseStep::Dialog;
        if (dialog)
            dialog(r.doc, QStringLiteral("2"));
    }
    return r;
}

}  // namespace PurchaseAfterSave

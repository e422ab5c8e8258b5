/*
 * Does what follows a committed sales bill: the bill-wise settlement with the party, the patient
 * record of a cash bill and the text message, in that order. Run works from a Saved record, which
 * SavedOf starts from the save's input and result, and the optional steps let the window supply
 * its dialogs. What happened is gathered in one Result.
 */
#include "sales/SalesAfterSave.h"

#include "accounts/VoucherSave.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "core/LibSMS.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"
#include "sales/SalesDoc.h"

namespace SalesAfterSave {

bool TakesBillWise(AppState& st, long long actId)
{
    return !MdlMisc::IsAccountOfGroupType(*st.gcnMst, actId, MdlMisc::kNoBillWiseGroupTypes);
}

// Fills just what the save knows; fields Run also reads, such as newDoc, loadedPartyId, cash and
// the party's name, keep their defaults until the caller sets them.
Saved SavedOf(const SalesSave::Input& in, const SalesSave::Result& r, const QDate& dueDate)
{
    Saved s;
    s.spId = r.spId;
    s.docId = in.header.docId;
    s.partyActId = r.partyActId;
    s.file1Id = r.links.file1Id;
    s.prefix = in.header.docPref;
    s.docNo = r.docNo;
    s.docDate = in.header.docDate;
    s.dueDate = dueDate;
    s.roundedNet = in.footer.roundedNet;
    return s;
}

// The account is passed apart from the record, so the same bill can be described for its present
// party and for the one it was loaded with.
BillWise::BillDoc BillDocFor(const AppState& st, const Saved& s, long long actId)
{
    return BillWise::TradeItem(st, actId,
                               {s.docId, s.prefix, static_cast<long long>(LibFun01::Val(s.docNo)), s.docDate, s.dueDate,
                                s.file1Id, s.roundedNet},
                               false);
}

// Prefix "SB ", number "125" and net "1180.00" give "Bill:SB125 Amt:1180.00 " followed by the
// matter.
QString SmsText(const Saved& s, const Sms& sms)
{
    return QStringLiteral("Bill:") + s.prefix.trimmed() + s.docNo.trimmed() + QStringLiteral(" Amt:") +
           s.netText.trimmed() + QStringLiteral(" ") + sms.matter;
}

namespace {

void billWise(AppState& st, const Saved& s, const Steps& steps, Result& r)
{
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    if (s.newDoc) {
        if (TakesBillWise(st, s.partyActId) && steps.billWise) {
            // The second argument tells the dialog a new bill, "1", from an edited one, "2" below.
            steps.billWise(BillDocFor(st, s, s.partyActId), QStringLiteral("1"));
            r.billWise = Result::BillWiseStep::Dialog;
        }
        return;
    }
    // Done before the present party's turn, and also when that party takes no bill-wise items.
    if (s.loadedPartyId != s.partyActId && TakesBillWise(st, s.loadedPartyId)) {
        // The bill left that party: its item and adjustments there go.
        Transaction t(yr);
        BillWise::DeleteDocumentItems(yr, BillDocFor(st, s, s.loadedPartyId));
        t.commit();
        r.removedFromLoadedParty = true;
    }
    if (!TakesBillWise(st, s.partyActId))
        return;
    const BillWise::BillDoc doc = BillDocFor(st, s, s.partyActId);
    // An amount settled exactly, with 0 left, still goes to the dialog.
    if (BillWise::UnAdjusted(BillWise::SettledOf(yr, doc)) < 0) {
        // What is settled already exceeds the new amount: rewritten unasked.
        BillWise::SaveNegative(mst, yr, doc);
        r.billWise = Result::BillWiseStep::Negative;
    } else if (steps.billWise) {
        steps.billWise(doc, QStringLiteral("2"));
        r.billWise = Result::BillWiseStep::Dialog;
    }
}

void sms(AppState& st, const Saved& s, const Sms& sms, Result& r)
{
    if (!sms.present || !s.newDoc)
        return;
    const QString mobile = SqlText::text(st.gcnMst->value(QStringLiteral("SELECT MMobile FROM ActDet WHERE ActId = ?"),
                                                          {s.smsPartyId}, QStringLiteral("SMS")))
                               .trimmed();
    // The number comes from smsPartyId, while the message is queued under listPartyId; the two may
    // differ.
    if (mobile.isEmpty() || s.docId != SalesDoc::KindWholesale)
        return;
    r.smsQueued = LibSMS::SaveSMS(st, sms.hours, sms.minutes, mobile, s.partyName, s.listPartyId, sms.ssid,
                                  &r.smsMessage, SmsText(s, sms));
}

}  // namespace

Result Run(AppState& st, const Saved& s, const Sms& smsSet, const Steps& steps)
{
    Result r;
    // A challan gets no bill-wise step, but the steps after it still run for it.
    if (s.docId != SalesDoc::KindChallan)
        billWise(st, s, steps, r);
    if (s.cash && steps.savePatient)
        steps.savePatient();
    sms(st, s, smsSet, r);
    // Reached only when no step has thrown; the bill's date then becomes the application's current
    // document date.
    r.saved = true;
    st.gdtDocDate = s.docDate;
    return r;
}

}  // namespace SalesAfterSave

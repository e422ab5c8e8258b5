// What follows the commit of a sale: which parties get the bill-wise dialog
// (and with which operation), the patient of a cash bill, the in-bill
// return's hand-off, the SMS row of a wholesale bill and the print values.
#include "SalesFixture.h"
#include "accounts/BillWise.h"
#include "sales/SalesAfterSave.h"
#include "support/TestRows.h"

using namespace SalesAfterSave;

namespace {

// The tests hand SalesAfterSave::Run a Saved value built by bill(), so no sale is really saved and
// a test can change one field at a time. The dialog and the patient step are replaced by recorders
// from steps(); what Run writes itself is read back from AgA1 and SMSTo.
class SalesAfterSaveTest : public SalesFixture {
protected:
    // The one party id goes into the posting, loaded, SMS and list fields alike, so by default the
    // bill has not moved between parties. The tests rely on it counting as new; a test of an edit
    // sets newDoc to false and, for a move, another loadedPartyId.
    Saved bill(long long partyId, int docId = 93) const
    {
        Saved s;
        s.spId = 500;
        s.docId = docId;
        s.partyActId = partyId;
        s.loadedPartyId = partyId;
        s.file1Id = 700;
        s.prefix = QStringLiteral("SB ");
        s.docNo = QStringLiteral("125");
        s.docDate = QDate(2026, 5, 10);
        s.dueDate = QDate(2026, 5, 25);
        s.roundedNet = 1250;
        s.netText = QStringLiteral("1250.00");
        s.smsPartyId = partyId;
        s.listPartyId = partyId;
        s.partyName = QStringLiteral("RAMA MEDICALS");
        return s;
    }
    // Filled by position, so it depends on the order of Sms's members. The 3 comes back as SMSId
    // of the queued row, and the text ends the message.
    static Sms smsSettings() { return {true, 3, 1, 30, QStringLiteral("Thank you")}; }
    struct Calls {
        QStringList billWise;  // "account:operation"
        int patient = 0;
    };
    // The recorders hold c by reference, so the Calls object must outlive the Steps and the Run
    // they are given to.
    Steps steps(Calls& c)
    {
        Steps s;
        s.billWise = [&c](const BillWise::BillDoc& d, const QString& op) {
            c.billWise << QStringLiteral("%1:%2").arg(d.actId).arg(op);
        };
        s.savePatient = [&c] { ++c.patient; };
        return s;
    }
    void setMobile(long long actId, const QString& mobile)
    {
        mst().execute(QStringLiteral("UPDATE ActDet SET MMobile = ? WHERE ActId = ?"), {mobile, actId});
    }
    // SMSTo is reached through gcnCnt, not through the yr() connection that holds the open items.
    long long smsRows() { return st().gcnCnt->value(QStringLiteral("SELECT count(*) FROM SMSTo")).toLongLong(); }
    // A count, not an id: 0 means the bill has no open item for the account. 700 is the File1Id
    // that bill() uses.
    long long itemOf(long long actId)
    {
        return yr()
            .value(QStringLiteral("SELECT count(*) FROM AgA1 WHERE ActId = ? AND File1Id = 700"), {actId})
            .toLongLong();
    }
    // Puts in the open item an earlier save of the same bill would have left. Kind 93, number SB
    // 125, the dates and File1Id 700 repeat those of bill(), so Run can recognise the item as the
    // bill's own.
    void addOwnItem(long long actId, double amount)
    {
        BillWise::Item i;
        i.newId = st().gintNewId;
        i.oldId = st().gintOldId;
        i.locId = st().gintLocId;
        i.docId = 93;
        i.file1Id = 700;
        i.docPref = QStringLiteral("SB ");
        i.docNo = 125;
        i.docDate = QDate(2026, 5, 10);
        i.dueDate = QDate(2026, 5, 25);
        i.docAmt = amount;
        i.grpId = 4;
        i.actId = actId;
        i.actEffect = QStringLiteral("1");
        BillWise::AddItem(yr(), i);
    }
};

TEST_P(SalesAfterSaveTest, WhichAccountsGetTheBillWiseDialog)
{
    struct Case {
        const char* what;
        long long actId;
        bool dialog;
    };
    const Case cases[] = {
        {"party", rama, true}, {"salesman", salesman, true}, {"cash", 1, false},
        {"sales", 2, false},   {"purchase", 3, false},       {"expense", 24, false},
    };
    for (const Case& c : cases) {
        Calls calls;
        const SalesAfterSave::Result r = SalesAfterSave::Run(st(), bill(c.actId), {}, steps(calls));
        EXPECT_EQ(calls.billWise.size(), c.dialog ? 1 : 0) << c.what;
        if (c.dialog) {
            EXPECT_EQ(calls.billWise[0], QStringLiteral("%1:1").arg(c.actId)) << c.what;
        }
        EXPECT_EQ(r.billWise == SalesAfterSave::Result::BillWiseStep::Dialog, c.dialog) << c.what;
    }
    // A bank account's group type.
    mst().execute(QStringLiteral("UPDATE ActGrpMst SET ActGrpType = 'BANK' WHERE ActGrpId = 4"));
    // The party that got the dialog in the loop gets none now, with the same bill; the type of its
    // account group decides, not the account.
    Calls calls;
    SalesAfterSave::Run(st(), bill(rama), {}, steps(calls));
    EXPECT_TRUE(calls.billWise.isEmpty());
}

TEST_P(SalesAfterSaveTest, TheDialogIsGivenTheBill)
{
    BillWise::BillDoc got;
    Steps s;
    s.billWise = [&got](const BillWise::BillDoc& d, const QString&) { got = d; };
    SalesAfterSave::Run(st(), bill(rama), {}, s);
    EXPECT_EQ(got.actId, rama);
    // The bill stands on side 1 for the party, and what settles it comes from side 2, the side the
    // receipt further down is entered on.
    EXPECT_EQ(got.svActEff, QStringLiteral("1"));
    EXPECT_EQ(got.actEff, QStringLiteral("2"));
    EXPECT_EQ(got.docId, 93);
    EXPECT_EQ(got.docPref, QStringLiteral("SB "));
    // The number is text in Saved and a number in BillDoc: "125" becomes 125.
    EXPECT_EQ(got.docNo, 125);
    EXPECT_EQ(got.dueDate, QDate(2026, 5, 25));
    EXPECT_EQ(got.file1Id, 700);
    EXPECT_EQ(got.amt, 1250);
}

TEST_P(SalesAfterSaveTest, AChallanGetsNoDialogAndNoSms)
{
    // With a good mobile number and settings present, the kind 95 is what keeps the SMS back.
    setMobile(rama, QStringLiteral("9876543210"));
    Calls calls;
    SalesAfterSave::Run(st(), bill(rama, 95), smsSettings(), steps(calls));
    EXPECT_TRUE(calls.billWise.isEmpty());
    EXPECT_EQ(smsRows(), 0);
}

TEST_P(SalesAfterSaveTest, AnEditedBillMovedToAnotherParty)
{
    addOwnItem(rama, 1250);
    Calls calls;
    Saved s = bill(salesman);
    s.newDoc = false;
    // Loaded under one party and saved under another: the mark of a moved bill.
    s.loadedPartyId = rama;
    const SalesAfterSave::Result r = SalesAfterSave::Run(st(), s, {}, steps(calls));
    EXPECT_TRUE(r.removedFromLoadedParty);
    EXPECT_EQ(itemOf(rama), 0);
    // The operation is 2 although the salesman has no item of this bill yet; it follows newDoc,
    // not what is found in AgA1.
    EXPECT_EQ(calls.billWise, QStringList{QStringLiteral("%1:2").arg(salesman)});

    // Moved from the cash account: nothing to remove there.
    Calls again;
    s.loadedPartyId = 1;
    EXPECT_FALSE(SalesAfterSave::Run(st(), s, {}, steps(again)).removedFromLoadedParty);
}

TEST_P(SalesAfterSaveTest, AnEditedBillBelowWhatIsSettledIsRewrittenUnasked)
{
    addOwnItem(rama, 1250);
    // The adjustment must name the item's own key, which is assigned on insert and so is read back
    // here.
    const long long item = yr().value(QStringLiteral("SELECT AgA1Id FROM AgA1 WHERE ActId = ?"), {rama}).toLongLong();
    // A receipt settled 1000 of the bill.
    TestBillWiseAdjustment(st())
        .id(1)
        .itemId(item)
        .locId(1)
        .docId(50)
        .pref(QStringLiteral("R"))
        .no(1)
        .date(QDate(2026, 5, 12))
        .file1Id(801)
        .grpId(4)
        .actId(rama)
        .effect(QStringLiteral("2"))
        .adjusted(1000)
        .insert();
    Calls calls;
    Saved s = bill(rama);
    s.newDoc = false;
    // 800 is less than the 1000 already settled, so the item would be overdrawn by 200. Run then
    // reports Negative, writes the new amount into the item itself and does not open the dialog.
    s.roundedNet = 800;
    const SalesAfterSave::Result r = SalesAfterSave::Run(st(), s, {}, steps(calls));
    EXPECT_EQ(r.billWise, SalesAfterSave::Result::BillWiseStep::Negative);
    EXPECT_TRUE(calls.billWise.isEmpty());
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM AgA1 WHERE AgA1Id = ?"), {item}).toDouble(), 800);

    // Still covered: the dialog with the edit operation.
    s.roundedNet = 1500;
    Calls covered;
    EXPECT_EQ(SalesAfterSave::Run(st(), s, {}, steps(covered)).billWise, SalesAfterSave::Result::BillWiseStep::Dialog);
    EXPECT_EQ(covered.billWise, QStringList{QStringLiteral("%1:2").arg(rama)});
}

TEST_P(SalesAfterSaveTest, PatientOnlyForACashBill)
{
    for (const bool cash : {true, false}) {
        Calls calls;
        // Account 1 and kind 210 stay the same in both passes, so the cash flag alone makes the
        // difference.
        Saved s = bill(1, 210);
        s.cash = cash;
        SalesAfterSave::Run(st(), s, {}, steps(calls));
        EXPECT_EQ(calls.patient, cash ? 1 : 0);
    }
}

TEST_P(SalesAfterSaveTest, TheSmsRowOfANewWholesaleBill)
{
    struct Case {
        const char* what;
        QString mobile;
        int docId;
        bool newDoc;
        bool present;
        bool queued;
    };
    // The first case is queued; the others take away one condition at a time. Its number has
    // spaces around it, which must be gone in the stored row.
    const Case cases[] = {
        {"queued", QStringLiteral(" 9876543210 "), 93, true, true, true},
        {"no mobile", QString(), 93, true, true, false},
        {"retail bill", QStringLiteral("9876543210"), 210, true, true, false},
        {"edited bill", QStringLiteral("9876543210"), 93, false, true, false},
        {"no settings", QStringLiteral("9876543210"), 93, true, false, false},
    };
    for (const Case& c : cases) {
        // Rows stay between cases, so the table is emptied for smsRows() to count this case alone.
        st().gcnCnt->execute(QStringLiteral("DELETE FROM SMSTo"));
        setMobile(rama, c.mobile);
        Saved s = bill(rama, c.docId);
        s.newDoc = c.newDoc;
        Sms sms = smsSettings();
        sms.present = c.present;
        // No steps are given, although a kind 93 bill of rama calls for the dialog, so Run must
        // cope with a step that is not set.
        const SalesAfterSave::Result r = SalesAfterSave::Run(st(), s, sms, {});
        EXPECT_EQ(r.smsQueued, c.queued) << c.what;
        EXPECT_EQ(smsRows(), c.queued ? 1 : 0) << c.what;
        if (!c.queued)
            continue;
        // The prefix "SB " loses its trailing space before the number is joined on, giving SB125.
        EXPECT_EQ(st().gcnCnt->value(QStringLiteral("SELECT SMSText FROM SMSTo")).toString(),
                  QStringLiteral("Bill:SB125 Amt:1250.00 Thank you"));
        EXPECT_EQ(st().gcnCnt->value(QStringLiteral("SELECT CNTMobNo FROM SMSTo")).toString(),
                  QStringLiteral("9876543210"));
        EXPECT_EQ(st().gcnCnt->value(QStringLiteral("SELECT SMSId FROM SMSTo")).toLongLong(), 3);
    }

    // A number that is not ten digits long: said, nothing queued.
    st().gcnCnt->execute(QStringLiteral("DELETE FROM SMSTo"));
    setMobile(rama, QStringLiteral("98765"));
    const SalesAfterSave::Result r = SalesAfterSave::Run(st(), bill(rama), smsSettings(), {});
    EXPECT_FALSE(r.smsQueued);
    EXPECT_EQ(r.smsMessage,
              QStringLiteral("Mobile number '98765' of RAMA MEDICALS is not correct therefore SMS can not be sent."));
    EXPECT_EQ(smsRows(), 0);
}

TEST_P(SalesAfterSaveTest, ThePrintValuesOfTheSavedBill)
{
    const SalesAfterSave::Result r = SalesAfterSave::Run(st(), bill(1), {}, {});
    EXPECT_TRUE(r.saved);
    // Run leaves the bill's date in the shared state, where it stays after the call.
    EXPECT_EQ(st().gdtDocDate, QDate(2026, 5, 10));
}

}  // namespace

// The tests are TEST_P, so they run through this instantiation, once for each backend.
INSTANTIATE_BOTH_BACKENDS(SalesAfterSaveTest);

/*
 * Checks the deletion of a company's data, option by option, against real rows in the masters and
 * year databases. A small set of rows is refilled before each case, DeleteData::Run is called with
 * one option, and the rows left are counted. Run takes two callbacks, one that answers its
 * questions and one that receives its refusals, so most cases need no window; the last test goes
 * through frmDelDat and the recorded message boxes. Failures are provoked by making the database
 * refuse deletes on OpStk, which shows whether the earlier deletes are undone.
 */
#include "masters/DeleteData.h"
#include "masters/ui/frmDelDat.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <tuple>

namespace {

class DeleteDataTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // fill() needs the open databases, so it must not run when the base SetUp has skipped the
        // test.
        if (!IsSkipped())
            fill();
    }
    // The rows every case starts from.
    void fill()
    {
        // The tables are emptied before they are filled because fill() also runs again inside a
        // test, and the fixed ids below would otherwise collide with rows an option has left.
        for (const char* t : {"File1", "OpBal", "OpStk", "PrdEnt", "PrdEntDet"})
            yr().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Each entry is pasted after DELETE FROM, so it may carry its own WHERE. Accounts and
        // groups up to id 30 are the reserved ones and must survive here, since a test counts
        // them.
        for (const char* t : {"PrtyWRate", "ActMst WHERE ActId > 30", "ActGrpMst WHERE ActGrpId > 30"})
            mst().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const int id = st().gintNewId;
        TestAccount(mst()).id(31).newId(id).name(QStringLiteral("Ravi Medicals")).insert();
        TestAccountGroup(mst()).id(31).newId(id).name(QStringLiteral("Chemists")).insert();
        // Only rate 1 matches both the company and the day deleted later. Rate 2 differs by one
        // day and rate 3 by company, so a missing condition in the delete would show in the count.
        TestPartyRate(mst()).id(1).newId(id).prdId(7).date(QDate(2025, 1, 5)).insert();
        TestPartyRate(mst()).id(2).newId(id).prdId(7).date(QDate(2025, 1, 6)).insert();
        TestPartyRate(mst()).id(3).newId(id + 1).prdId(7).date(QDate(2025, 1, 5)).insert();
        TestVoucher(yr()).id(1).docId(15).no(1).insert();
        TestOpeningBalance(yr()).id(1).newId(id).oldId(st().gintOldId).insert();
        TestOpeningStock(yr()).id(1).newId(id).oldId(st().gintOldId).insert();
        TestBatch(yr()).id(1).newId(id).prdId(7).insert();
        // Two moves of one batch: one counts as opening stock and goes with that option, the other
        // stays.
        TestBatchMove(yr()).id(1).batchId(1).docId(99).insert();
        TestBatchMove(yr()).id(2).batchId(1).docId(7).insert();
    }
    int rows(Connection& cn, const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return cn.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    // Says yes to every question and drops the refusals, so what a test sees is the rows left or
    // an exception. The date may be left out for options that don't delete rates.
    void run(DeleteData::Option o, const QDate& rateDate = {})
    {
        DeleteData::Request r;
        r.option = o;
        r.rateDate = rateDate;
        DeleteData::Run(
            st(), r, [](const QString&) { return true; }, [](const Msg::Box&) {});
    }
    // Makes every delete of the year's opening stock fail, or work again.
    void blockOpStk()
    {
        // The name given here has to be the one unblockOpStk() passes, or the block would stay in
        // force.
        refuseDeletes(yr(), QStringLiteral("OpStk"), QStringLiteral("KeepOpStk"), QStringLiteral("opening stock kept"));
    }
    void unblockOpStk() { allowDeletes(yr(), QStringLiteral("OpStk"), QStringLiteral("KeepOpStk")); }
};

}  // namespace

TEST_P(DeleteDataTest, AccountsAndTransactionsAreAllOrNothing)
{
    blockOpStk();
    // Run passes the database error on to its caller. Rows are checked in both databases
    // afterwards, because the accounts and the transactions lie on different connections and both
    // have to be rolled back.
    EXPECT_THROW(run(DeleteData::Option::ActTrn), DbError);
    // The accounts went first, and came back with the failed year.
    EXPECT_EQ(rows(mst(), QStringLiteral("ActMst"), QStringLiteral("ActId = 31")), 1);
    EXPECT_EQ(rows(mst(), QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId = 31")), 1);
    EXPECT_EQ(rows(yr(), QStringLiteral("File1")), 1);
    EXPECT_EQ(rows(yr(), QStringLiteral("OpBal")), 1);

    unblockOpStk();
    // Counted before the run, so that afterwards the total in ActMst can be compared with it:
    // exactly the reserved accounts remain, none lost and none added.
    const int reserved = rows(mst(), QStringLiteral("ActMst"), QStringLiteral("ActId <= 30"));
    // With no reserved accounts the comparison below would hold even if the option deleted
    // everything.
    ASSERT_GT(reserved, 0);
    run(DeleteData::Option::ActTrn);
    EXPECT_EQ(rows(mst(), QStringLiteral("ActMst"), QStringLiteral("ActId > 30")), 0);
    EXPECT_EQ(rows(mst(), QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId > 30")), 0);
    EXPECT_EQ(rows(mst(), QStringLiteral("ActMst")), reserved);
    for (const QString& t : DeleteData::TransactionTables())
        EXPECT_EQ(rows(yr(), t), 0) << t.toStdString();
}

TEST_P(DeleteDataTest, EachOptionEmptiesItsOwnRows)
{
    struct Case {
        DeleteData::Option option;
        // The numbers are rows left after the run, not rows deleted. OpStk, for example, leaves
        // one of the two PrdEntDet rows, and PrdRate leaves 2 of the 3 rates.
        int file1, opBal, opStk, prdEnt, prdEntDet, rates;
    };
    // File1 1, OpBal 1, OpStk 1, PrdEnt 1, PrdEntDet 2 (one of the opening stock), rates 3 (2 of this company).
    const Case cases[] = {
        {DeleteData::Option::OpStk, 1, 1, 0, 1, 1, 3},
        {DeleteData::Option::TrnNoOp, 0, 1, 1, 0, 0, 3},
        {DeleteData::Option::PrdRate, 1, 1, 1, 1, 2, 2},
        {DeleteData::Option::Trn, 0, 0, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        fill();
        // The date goes to every option, yet only PrdRate lowers the number of rates; the others
        // must ignore it.
        run(c.option, QDate(2025, 1, 5));
        // Printed with a failed expectation, as the table names alone would not tell which case
        // broke.
        const int o = static_cast<int>(c.option);
        EXPECT_EQ(rows(yr(), QStringLiteral("File1")), c.file1) << o;
        EXPECT_EQ(rows(yr(), QStringLiteral("OpBal")), c.opBal) << o;
        EXPECT_EQ(rows(yr(), QStringLiteral("OpStk")), c.opStk) << o;
        EXPECT_EQ(rows(yr(), QStringLiteral("PrdEnt")), c.prdEnt) << o;
        EXPECT_EQ(rows(yr(), QStringLiteral("PrdEntDet")), c.prdEntDet) << o;
        EXPECT_EQ(rows(mst(), QStringLiteral("PrtyWRate")), c.rates) << o;
    }
    // The rates option leaves the other company's and the other day's rates.
    fill();
    run(DeleteData::Option::PrdRate, QDate(2025, 1, 5));
    EXPECT_EQ(rows(mst(), QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId IN (2, 3)")), 2);
    EXPECT_EQ(DeleteData::RateMessage(QDate(2025, 1, 5)),
              QStringLiteral("Deleted Product rate for the date 05-Jan-2025"));
    // Two entries are right: the option ran once in the loop and once just above, and fill() does
    // not empty the log.
    EXPECT_EQ(st().gcnChanges
                  ->value(QStringLiteral("SELECT count(*) FROM ActivityLog WHERE LogAction = ?"),
                          {QStringLiteral("Deleted Product rate for the date 05-Jan-2025")})
                  .toInt(),
              2);
}

TEST_P(DeleteDataTest, CashOptionAsksForBillVouchersAndKeepsChallansBilled)
{
    // Document type 10 may already be defined, and then a second definition must not be added.
    if (!datSet().exists(QStringLiteral("SELECT 1 FROM DocIdDef WHERE DocId = 10")))
        datSet().exec(
            QStringLiteral("INSERT INTO DocIdDef (DocIdDefId, DocId, MdlId, DocType) VALUES (900, 10, 2, 'DLCH')"));
    const QDate d(2027, 1, 5);
    // Receipt R7 in cash, made from sales bill S 3 (not a cash bill).
    TestVoucher(yr()).id(5).docId(15).pref("R").no(7).date(d).grpId(2).insert();
    TestVoucherLine(yr()).id(1).file1Id(5).insert();
    // The link that ties voucher 5 to bill 10. It is what lets the deletion find the bill to name
    // in its question and to correct afterwards.
    TestDocLink(yr()).id(1).module(20).engine(1).engineFromId(5).fromId(10).insert();
    // Each tuple is id, document type, prefix, number, group and amount received. Bill 10 (S 3)
    // has 500 from the receipt, 20 and 22 are challans D 1 and D 2, and 21 is bill S 9.
    for (const auto& [id, docId, pref, no, grp, received] :
         {std::tuple{10, 7, "S", 3, 4, 500}, std::tuple{20, 10, "D", 1, 2, 0}, std::tuple{21, 7, "S", 9, 4, 0},
          std::tuple{22, 10, "D", 2, 2, 0}})
        TestBill(yr())
            .id(id)
            .docId(docId)
            .pref(QString::fromLatin1(pref))
            .no(no)
            .date(d)
            .set(QStringLiteral("Grp1Id"), grp)
            .amtRct(received)
            .insert();
    // Marks challan 20 as billed by bill 21, while challan 22 stays unbilled. That is the only
    // difference that decides which of the two may go.
    yr().exec(QStringLiteral("UPDATE SP SET DCGRN = 20 WHERE SPId = 21"));

    QStringList asked;
    QList<Msg::Box> refused;
    DeleteData::Request r;
    r.option = DeleteData::Option::CashTrn;
    r.kinds.rec = true;
    r.kinds.dc = true;
    // The callback holds this by reference, so setting it to true later changes the reply of the
    // same callback in the second run.
    bool answer = false;
    const auto ask = [&](const QString& t) {
        asked << t;
        return answer;
    };
    const auto refuse = [&](const Msg::Box& b) { refused << b; };
    DeleteData::Run(st(), r, ask, refuse);
    // One question only, for the receipt made from a bill; the challans are deleted or refused
    // without asking.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              QStringLiteral("Receipt Voucher 'R7' Dated 05-01-2027 is entered from Sales Bill 'S 3' ; Deleting "
                             "this will also change amount in Bill.\n Continue to delete this voucher? Press "
                             "'No' button to skip this voucher."));
    EXPECT_EQ(rows(yr(), QStringLiteral("File1"), QStringLiteral("File1Id = 5")), 1);
    // Skipping the voucher must leave the bill's received amount alone too, or the two would
    // disagree.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT AmtRct FROM SP WHERE SPId = 10")).toDouble(), 500.0);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].text,
              QStringLiteral("Can't Delete DC 'D1' Dated 05-01-2027. Sales bill 'S9 Dated 05-01-2027' is "
                             "prepared using this challan."));
    EXPECT_EQ(refused[0].icon, Msg::Icon::Critical);
    EXPECT_EQ(rows(yr(), QStringLiteral("SP"), QStringLiteral("SPId = 20")), 1);
    // D 2 is gone although D 1 was refused in the same run: a refusal skips that one document and
    // does not end or undo the rest.
    EXPECT_EQ(rows(yr(), QStringLiteral("SP"), QStringLiteral("SPId = 22")), 0);

    answer = true;
    DeleteData::Run(st(), r, ask, refuse);
    EXPECT_EQ(rows(yr(), QStringLiteral("File1"), QStringLiteral("File1Id = 5")), 0);
    EXPECT_EQ(rows(yr(), QStringLiteral("File2")), 0);
    EXPECT_EQ(rows(yr(), QStringLiteral("MdlsDefM")), 0);
    // Deleting the receipt takes its 500 off the bill, 500 to 0, and its line and link go with it.
    // A voucher deleted alone would leave the bill looking paid.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT AmtRct FROM SP WHERE SPId = 10")).toDouble(), 0.0);
}

TEST_P(DeleteDataTest, WindowAsksFirstAndSaysWhatItDid)
{
    // The window is never shown; the buttons are clicked and the handler is called directly, with
    // the answers queued in rec.
    frmDelDat w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Delete Data"));
    EXPECT_EQ(w.Label1->text(),
              QStringLiteral("This will delete complete data of the selected year.\n\nAre you sure you "
                             "want to delete complete data?"));
    EXPECT_TRUE(w.optActTrn->isChecked());
    // The voucher kinds apply to the cash option only, so the box is enabled while that option is
    // chosen and disabled again when another one is.
    EXPECT_FALSE(w.ChkRec->isEnabled());
    w.optCashTrn->click();
    EXPECT_TRUE(w.ChkRec->isEnabled());
    w.optTrn->click();
    EXPECT_FALSE(w.ChkRec->isEnabled());

    rec.answers = {Msg::No};
    // Answering No returns false before anything is deleted.
    EXPECT_FALSE(w.cmdYes_Click());
    EXPECT_EQ(rows(yr(), QStringLiteral("File1")), 1);

    // A failing statement: said, and nothing deleted.
    blockOpStk();
    // The recorder still holds the box from the refused attempt. Only after clearing it does a
    // count of 2 mean the question and the error message.
    rec.clear();
    rec.answers = {Msg::Yes};
    EXPECT_FALSE(w.cmdYes_Click());
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_TRUE(rec.boxes[1].text.startsWith(QLatin1String("(Deleteing transactions) ")))
        << rec.boxes[1].text.toStdString();
    EXPECT_TRUE(rec.boxes[1].text.endsWith(QLatin1String("\n\nNothing was deleted.")));
    EXPECT_EQ(rows(yr(), QStringLiteral("File1")), 1);

    w.optOpStk->click();
    rec.clear();
    rec.answers = {Msg::Yes};
    // This option deletes from OpStk itself, so the block has to be lifted before Yes.
    unblockOpStk();
    EXPECT_TRUE(w.cmdYes_Click());
    // The order matters: the question, then what the option did, then the closing message.
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Are you sure you want to delete data?"),
                                        QStringLiteral("Deleted all Opening stock entries."),
                                        QStringLiteral("Deleted sucessfully complete data.")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("OpStk")), 0);
    EXPECT_EQ(rows(yr(), QStringLiteral("File1")), 1);
}

INSTANTIATE_BOTH_BACKENDS(DeleteDataTest);

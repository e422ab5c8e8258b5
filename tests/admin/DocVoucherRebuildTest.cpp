// The rebuild of document vouchers over a small year saved through the real
// saves: an untouched year comes back row for row, a damaged one is repaired,
// a failure or a cancel part-way leaves the year as it was, and a counter
// bill's voucher carries one line per way of payment.
#include "admin/Reprocess.h"
#include "core/DbError.h"
#include "purchase/PurchaseSaveFixture.h"

#include <algorithm>

namespace {

// These ids come back as literals in the expected rows further down (actid=70, actid=71), so a
// change here has to be made there too.
constexpr long long kCardAct = 70, kOtherAct = 71;

// SetUp leaves a year of four documents: a purchase 92, a wholesale bill 93, a sale 210 to the
// bank and a counter bill 135. The counts the tests expect from RebuildVouchers follow from this:
// 4 for the whole year, 3 when the counter bill is left out, 1 for kind 135 alone. Another
// document saved here would change them.
class DocVoucherRebuildTest : public PurchaseSaveFixture {
protected:
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so it has to be
        // asked for here before any row is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        TestAccount(st()).id(kCardAct).grpId(2).name(QStringLiteral("Card Receipts")).insert();
        TestAccount(st()).id(kOtherAct).grpId(19).name(QStringLiteral("Gift Vouchers")).insert();
        // Names the account for card payments: the PayCard amount of a counter bill is later
        // expected on kCardAct, in the line whose ChqNo is 13.
        mst().execute(QStringLiteral("INSERT INTO ActDef2 (NewId, CrdDate, CrdActId1, CrdActId2) VALUES (?, ?, ?, 0)"),
                      {st().gintNewId, QDate(2026, 4, 1), kCardAct});
        // The same for PayOther: its amount is expected on kOtherAct under group 19, in the line
        // whose ChqNo is 16.
        mst().execute(QStringLiteral("INSERT INTO ActDef3 (ActId1, NewId, TypeId) VALUES (?, ?, 1)"),
                      {kOtherAct, st().gintNewId});
        discountDefinition(93);

        PurchaseSave::Input pur = doc(smallSpecs());
        savePur(pur);
        // 10 strips at 20 less a footer discount typed as 20.00, without a rate.
        SalesSave::Input wholesale = bill({LineSpec{}}, 93);
        // The three footer amounts have to agree: 200 less 20 is 180, and with roundedNet equal to
        // net there is nothing to round off.
        wholesale.footer.discVal = 20;
        wholesale.footer.net = 180;
        wholesale.footer.roundedNet = 180;
        saveSale(wholesale);
        SalesSave::Input toBank = bill({LineSpec{}}, 210);
        toBank.header.partyId = bank;
        toBank.header.docDate = QDate(2026, 6, 2);
        saveSale(toBank);
        // 500 in cash and 300 by card make up the bill's 800, so its voucher can balance. The id
        // is kept for the test that pays the bill again.
        counter = counterBill(QStringLiteral("C"), 1, {500, 300, 0, 0, 0});
        // The counter bill's voucher is written by the rebuild only.
        ASSERT_EQ(Reprocess::RebuildVouchers(st(), wholeYear({135})), 1);
    }

    void saveSale(SalesSave::Input in)
    {
        // A refused save marks the test as failed but does not stop it; the texts of the recorded
        // message boxes are printed as the reason.
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_EQ(r.status, SalesSave::Status::Saved) << rec.texts().join(QLatin1Char('|')).toStdString();
    }

    struct Pay {
        // Filled by position in brace lists, so the order of the fields matters: {500, 300, 0, 0,
        // 0} is 500 in cash and 300 by card.
        double cash, card, cheque, credit, other;
    };
    // A counter bill of one line of 800 at 25 May, paid as given.
    long long counterBill(const QString& pref, long long no, const Pay& p)
    {
        TestBill bill(st());
        bill.docId(135).pref(pref).no(no).date(QDate(2026, 5, 25)).act1Id(rama).locId(1);
        bill.set(QStringLiteral("DocRmk"), QStringLiteral("walk-in"));
        for (const char* zero : {"DiscVal", "STaxVal", "SurVal", "TOTVal", "AddOthVal", "LessOthVal", "RoundUp"})
            bill.set(QString::fromLatin1(zero), 0);
        // With File1Id 0 the bill starts without a voucher. The rebuild at the end of SetUp writes
        // one, and payments() then finds its lines through this column.
        bill.set(QStringLiteral("RemvTime"), QStringLiteral("00:00")).set(QStringLiteral("File1Id"), 0);
        bill.set(QStringLiteral("PayCash"), p.cash).set(QStringLiteral("PayCard"), p.card);
        bill.set(QStringLiteral("PayCheque"), p.cheque).set(QStringLiteral("PayCredit"), p.credit);
        bill.set(QStringLiteral("PayGV"), 0)
            .set(QStringLiteral("PayOther"), p.other)
            .set(QStringLiteral("SPPntsVal"), 0);
        const long long id = bill.insert();
        // Ten at 85 are 850; less the line's discounts of 30 and 20 that leaves 800, the sum the
        // ways of payment have to reach.
        TestBillLine(st())
            .spId(id)
            .srNo(1)
            .prdId(102)
            .qty(10)
            .rate(85)
            .set(QStringLiteral("Disc1Val"), 30)
            .set(QStringLiteral("Disc2Val"), 20)
            .insert();
        return id;
    }

    Reprocess::Range wholeYear(QList<int> kinds = Reprocess::kVoucherKinds)
    {
        // A caller narrows only the kinds, such as {135} for the counter bill alone; the dates are
        // those of the year in either case.
        return {std::move(kinds), st().gdtFrDate, st().gdtToDate};
    }

    // The vouchers, their lines, voucher links and bill-wise items by
    // content: each row named by its document, the tables' own ids aside.
    std::string vouchers()
    {
        // File1Id itself is not selected: a voucher deleted and written again may carry another id
        // and must still compare equal.
        QStringList out = rows(yr(), QStringLiteral("SELECT DocId, DocPref, DocNo, NewId, OldId, SttsId, LocId, "
                                                    "DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, "
                                                    "DrawnBank, LinkId, UserId, CostId FROM File1"));
        out += rows(yr(), QStringLiteral("SELECT h.DocId, h.DocNo, l.GrpId, l.ActId, l.ActEffect, l.Amt, l.ChqNo, "
                                         "l.ChqDate, l.DrawnBank, l.DocRmk FROM File2 l JOIN File1 h ON h.File1Id = "
                                         "l.File1Id"));
        // A left join keeps a link whose voucher is gone, so a broken link changes the text
        // instead of dropping out of it. The two queries after this one join the same way for the
        // same reason.
        out += rows(yr(), QStringLiteral("SELECT m.MdlId, m.MdlFrTrnId, h.DocId, h.DocNo FROM MdlsDefM m LEFT JOIN "
                                         "File1 h ON h.File1Id = m.EngnFrTrnId WHERE m.EngnId = 1"));
        out +=
            rows(yr(), QStringLiteral("SELECT s.SPId, h.DocNo FROM SP s LEFT JOIN File1 h ON h.File1Id = s.File1Id"));
        out += rows(yr(), QStringLiteral("SELECT a.ActId, a.DocId, a.DocNo, a.DocAmt, a.DueDate, h.DocNo AS vno FROM "
                                         "AgA1 a LEFT JOIN File1 h ON h.File1Id = a.File1Id"));
        // None of the queries has an ORDER BY, so the rows are sorted here. Two states compare
        // equal when they hold the same rows, in whatever order the database returns them.
        std::sort(out.begin(), out.end());
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // The counter bill's payment lines: kind, account, group, side, amount.
    QStringList payments(long long spId)
    {
        // ChqNo holds the way of payment in these lines: 12 for cash, 13 for card, 14 for cheque
        // and credit together, 16 for the other payments. Ordering by it gives the expected lists
        // a fixed order.
        return rows(yr(),
                    QStringLiteral("SELECT l.ChqNo, l.ActId, l.GrpId, l.ActEffect, l.Amt FROM File2 l JOIN SP s ON "
                                   "s.File1Id = l.File1Id WHERE s.SPId = ? ORDER BY l.ChqNo"),
                    {spId});
    }

    long long counter = 0;
};

TEST_P(DocVoucherRebuildTest, UntouchedYearComesBackRowForRow)
{
    const std::string before = vouchers();
    // The discount of the wholesale bill stands on its own line.
    EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM File2 WHERE ActId = ? AND Amt = 20"), {kDiscAct}));
    // Collects the progress reports as pairs of done and total. The callback returns true each
    // time, so the rebuild runs to its end; a false would end it with Reprocess::Cancelled.
    std::vector<std::pair<int, int>> steps;
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear(),
                                         [&](int v, int m) {
                                             steps.emplace_back(v, m);
                                             return true;
                                         }),
              4);
    EXPECT_EQ(vouchers(), before);
    EXPECT_EQ(steps.front(), std::make_pair(0, 4));
    EXPECT_EQ(steps.back(), std::make_pair(4, 4));
    // The sale to the bank has its voucher but no bill-wise item.
    EXPECT_FALSE(yr().exists(QStringLiteral("SELECT 1 FROM AgA1 WHERE ActId = ?"), {bank}));
    EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM File1 WHERE DocId = '210' AND ActId = ?"), {bank}));
}

TEST_P(DocVoucherRebuildTest, DamagedVouchersAreRepairedAndOnlyTheChosenKindsAndDatesChange)
{
    const std::string before = vouchers();
    // Three damages at once: the wholesale bill loses its discount line, the purchase voucher gets
    // a wrong amount, and the bank sale loses its voucher altogether.
    yr().execute(QStringLiteral("DELETE FROM File2 WHERE ActId = ?"), {kDiscAct});
    yr().execute(QStringLiteral("UPDATE File1 SET DocAmt = 1 WHERE DocId = '92'"));
    // The lines go before their header because the subquery finds them through it. In the other
    // order it would find no File1Id and the lines would stay behind.
    yr().execute(QStringLiteral("DELETE FROM File2 WHERE File1Id = (SELECT File1Id FROM File1 WHERE DocId = '210')"));
    yr().execute(QStringLiteral("DELETE FROM File1 WHERE DocId = '210'"));
    const std::string damaged = vouchers();
    // If the damage did not show in vouchers(), the comparisons below would hold without proving
    // anything, so the test stops here.
    ASSERT_NE(damaged, before);

    // Counter bills only, or sales before the bills' date: the damage stays.
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear({135})), 1);
    // An end date of 9 May lies before the documents of these three kinds, so none is picked. The
    // next call asks for kinds of which the year has no document.
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), {{93, 210, 92}, st().gdtFrDate, QDate(2026, 5, 9)}), 0);
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear({95, 97})), 0);
    EXPECT_EQ(vouchers(), damaged);

    // The three are the purchase, the wholesale bill and the bank sale. The last one's voucher has
    // to be written anew, and since vouchers() leaves the ids out it still compares equal to the
    // first state.
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear({92, 93, 210})), 3);
    EXPECT_EQ(vouchers(), before);
    // A bill of the counter keeps the voucher the counter wrote, in its own form.
    yr().execute(QStringLiteral("UPDATE SP SET RemvTime = '00:00' WHERE DocId = 93"));
    yr().execute(QStringLiteral("UPDATE File1 SET DocAmt = 7 WHERE DocId = '93'"));
    // With RemvTime at '00:00' the wholesale bill counts as one of the counter's: the whole year
    // now gives 3 instead of 4, and the wrong amount of 7 stays.
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear()), 3);
    EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM File1 WHERE DocId = '93' AND DocAmt = 7")));
    // Put back by hand, as the rebuild now passes this bill over.
    yr().execute(QStringLiteral("UPDATE File1 SET DocAmt = 180 WHERE DocId = '93'"));
    EXPECT_EQ(vouchers(), before);
    // Debits equal credits on every voucher.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT count(*) AS n FROM File1 h WHERE abs((CASE WHEN h.ActEffect = '1' "
                                        "THEN h.DocAmt ELSE -h.DocAmt END) + (SELECT coalesce(sum(CASE WHEN "
                                        "l.ActEffect = '1' THEN l.Amt ELSE -l.Amt END), 0) FROM File2 l WHERE "
                                        "l.File1Id = h.File1Id)) > 0.001")),
              QStringList{QStringLiteral("n=0")});
}

TEST_P(DocVoucherRebuildTest, CancelOrFailurePartWayLeavesTheYearAsItWas)
{
    // Each line gets a wrong amount, so a voucher rewritten and not rolled back would show as a
    // difference.
    yr().execute(QStringLiteral("UPDATE File2 SET Amt = 999"));
    // Here the ids are part of the comparison, unlike in vouchers(): a stopped rebuild must not
    // even leave an equal row under another id.
    const QString everything = QStringLiteral("SELECT 'F1', File1Id, DocAmt, ActId FROM File1 UNION ALL SELECT 'F2', "
                                              "File2Id, Amt, ActId FROM File2 UNION ALL SELECT 'M', MdlDefMId, "
                                              "EngnFrTrnId, MdlFrTrnId FROM MdlsDefM UNION ALL SELECT 'A', AgA1Id, "
                                              "DocAmt, File1Id FROM AgA1 ORDER BY 1, 2");
    const QStringList before = rows(yr(), everything);
    // The second round runs on the same year without a reset, which works because the first round
    // must have left it unchanged.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "fail" : "cancel");
        int calls = 0;
        const Reprocess::Progress stop = [&](int, int) {
            // Two reports are let through, so the rebuild is stopped at its third, past the
            // opening report of 0 of 4.
            if (++calls < 3)
                return true;
            if (fail)
                throw DbError(DbError::Kind::Other, QStringLiteral("test"), QString(), QStringLiteral("disk full"));
            return false;
        };
        if (fail)
            EXPECT_THROW(Reprocess::RebuildVouchers(st(), wholeYear(), stop), DbError);
        else
            EXPECT_THROW(Reprocess::RebuildVouchers(st(), wholeYear(), stop), Reprocess::Cancelled);
        // Exactly 3 shows that the rebuild got as far as the third report and made no other after
        // it.
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(rows(yr(), everything), before);
    }
}

TEST_P(DocVoucherRebuildTest, CounterBillGetsOneDebitLinePerWayOfPayment)
{
    // Credit of the bill (850 less the line discounts) to sales, debits by way of payment.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect, DocAmt FROM File1 WHERE DocId = '135'")),
              QStringList{QStringLiteral("grpid=6 actid=2 acteffect=2 docamt=800")});
    EXPECT_EQ(payments(counter), (QStringList{QStringLiteral("chqno=12 actid=1 grpid=2 acteffect=1 amt=500"),
                                              QStringLiteral("chqno=13 actid=70 grpid=2 acteffect=1 amt=300")}));

    // Paid again otherwise: the card line goes, cheque and credit make one
    // line on the party, the other payments theirs; a line of kind 15 stays.
    const long long file1Id =
        yr().value(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {counter}).toLongLong();
    // Both ids are read before the second rebuild, which must rewrite these rows and not replace
    // them.
    const long long cashLine =
        yr().value(QStringLiteral("SELECT File2Id FROM File2 WHERE File1Id = ? AND ChqNo = '12'"), {file1Id})
            .toLongLong();
    // This line of 7 comes on top of the bill's 800. It is there to show that the rebuild leaves
    // alone a line whose ChqNo it does not write itself.
    TestVoucherLine(st())
        .id(900)
        .file1Id(file1Id)
        .set(QStringLiteral("GrpId"), 2)
        .actId(1)
        .effect(QStringLiteral("1"))
        .amount(7)
        .chqNo(QStringLiteral("15"))
        .insert();

    // Still 800 in all: 400 + 100 + 200 + 100. The cheque's 100 and the credit's 200 become the
    // one line of 300 under 14, and a PayCard of 0 must leave no line under 13.
    yr().execute(QStringLiteral("UPDATE SP SET PayCash = 400, PayCard = 0, PayCheque = 100, PayCredit = 200, "
                                "PayOther = 100 WHERE SPId = ?"),
                 {counter});
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear({135})), 1);
    EXPECT_EQ(payments(counter), (QStringList{QStringLiteral("chqno=12 actid=1 grpid=2 acteffect=1 amt=400"),
                                              QStringLiteral("chqno=14 actid=%1 grpid=4 acteffect=1 amt=300").arg(rama),
                                              QStringLiteral("chqno=15 actid=1 grpid=2 acteffect=1 amt=7"),
                                              QStringLiteral("chqno=16 actid=71 grpid=19 acteffect=1 amt=100")}));
    // Rewritten in place: the voucher and its cash line keep their ids, and one link names it.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {counter}).toLongLong(), file1Id);
    EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM File2 WHERE File2Id = ? AND Amt = 400"), {cashLine}));
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT count(*) AS n FROM MdlsDefM WHERE EngnId = 1 AND MdlFrTrnId = ? AND "
                                  "EngnFrTrnId = ?"),
                   {counter, file1Id}),
              QStringList{QStringLiteral("n=1")});
}

TEST_P(DocVoucherRebuildTest, EachBillKeepsTheRoundOffItWasSavedWith)
{
    // The company's rounding (option positions 4 and 5: step and style).
    const auto setRounding = [&](const char* codeAndStyle) {
        // Positions 4 and 5 counted from one are the characters at index 3 and 4. A shorter text
        // is padded with zeros first so that they exist: "12" becomes "12000", and with "62" then
        // "12062".
        QString res1 =
            st().gcnSys->value(QStringLiteral("SELECT NewRes1 FROM NewMst WHERE NewId = ?"), {st().gintNewId})
                .toString()
                .leftJustified(5, QLatin1Char('0'));
        res1.replace(3, 2, QString::fromLatin1(codeAndStyle));
        st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"), {res1, st().gintNewId});
    };
    // 200 less 19.60 saved under the nearest rupee: 180.40 made 180.00.
    setRounding("62");
    SalesSave::Input in = bill({LineSpec{}}, 93);
    // A number of its own keeps this bill apart from the wholesale bill of SetUp, and the query
    // below finds it by that number.
    in.header.docNo = QStringLiteral("2");
    in.header.docDate = QDate(2026, 7, 1);
    in.footer.discVal = 19.60;
    in.footer.net = 180.40;
    in.footer.roundedNet = 180;
    in.footer.roundOff = -0.40;
    saveSale(in);
    const long long spId =
        yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 93 AND DocNo = 2")).toLongLong();
    // Puts the voucher's amount beside that of its bill-wise item, as both have to carry the
    // rounded total.
    const auto amounts = [&] {
        return rows(yr(),
                    QStringLiteral("SELECT h.DocAmt, (SELECT a.DocAmt FROM AgA1 a WHERE a.File1Id = h.File1Id) AS item "
                                   "FROM File1 h JOIN SP s ON s.File1Id = h.File1Id WHERE s.SPId = ?"),
                    {spId});
    };
    const QStringList saved = amounts();
    ASSERT_EQ(saved, QStringList{QStringLiteral("docamt=180 item=180")});

    // The rupee rounded up now would make it 181.00; the rebuild keeps 180.00.
    setRounding("61");
    // Two, because the wholesale bill of SetUp is of kind 93 as well.
    EXPECT_EQ(Reprocess::RebuildVouchers(st(), wholeYear({93})), 2);
    EXPECT_EQ(amounts(), saved);
    // Account 26 takes the round off. It stays at the 0.40 between 180.40 and 180.00; under the
    // new setting it would be the 0.60 up to 181.00.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT l.Amt FROM File2 l JOIN SP s ON s.File1Id = l.File1Id WHERE s.SPId = ? AND "
                                  "l.ActId = 26"),
                   {spId}),
              QStringList{QStringLiteral("amt=0.4")});
}

INSTANTIATE_BOTH_BACKENDS(DocVoucherRebuildTest);

}  // namespace

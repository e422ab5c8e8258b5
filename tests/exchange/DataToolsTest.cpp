// The Manage Data panel and its tools: marking masters, the voucher amount
// check and the repair of product name parts.
#include "exchange/DataTools.h"
#include "exchange/ui/ExchangeWindows.h"
#include "exchange/ui/FrmPrdMstUpdate.h"
#include "exchange/ui/FrmTallyActAmt.h"
#include "exchange/ui/frmDatERP.h"
#include "exchange/ui/frmDataManage.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include "core/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Seeds four vouchers over two accounts, then runs the amount check and the product name repair,
// first by direct calls and then through their windows. The windows work on the same seeded
// vouchers as the direct check, so the figures agree: 150 in headers against 180 in lines. The
// base SetUp has to finish first, since the helpers write through its databases and use its newId
// and oldId. Message boxes take their replies from rec.answers, which has to be filled before the
// click that asks.
class DataToolsTest : public StockTest {
protected:
    long long v1 = 0, v2 = 0, v3 = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or fatal failure in the base SetUp ends just that function, so without this
        // return the inserts below would run on databases that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{901, "CASH"}, {902, "RAM & CO"}});
        // A receipt debited 100 with credit lines of 60 and 40.
        v1 = voucher(d(2026, 5, 1), "67", "R", 1, 901, "1", 100, {{"2", 60}, {"2", 40}});
        // A payment credited 50: a line on its own side counts against it.
        v2 = voucher(d(2026, 5, 2), "68", "P", 2, 902, "2", 50, {{"1", 70}, {"2", 20}});
        // No header amount, lines of 30: differs by 30.
        v3 = voucher(d(2026, 4, 10), "67", "R", 3, 902, "1", QVariant(), {{"2", 30}});
        // Another year's voucher is left out.
        voucher(d(2026, 4, 11), "67", "R", 4, 902, "1", 999, {{"2", 1}}, oldId + 1);
    }

    // Effect "1" is debit and "2" credit. A year of 0 means the fixture's own oldId, so a caller
    // passes a year just to file a voucher elsewhere.
    long long voucher(const QDate& date, const char* docId, const char* pref, int no, long long actId,
                      const char* effect, const QVariant& amt,
                      std::initializer_list<std::pair<const char*, double>> lines, int year = 0)
    {
        // An invalid amt is stored as a null of type double, which leaves v3 with a header that
        // has no amount.
        const long long id =
            TestVoucher(st())
                .newId(newId)
                .oldId(year ? year : oldId)
                .docId(QString::fromLatin1(docId))
                .pref(QString::fromLatin1(pref))
                .no(no)
                .date(date)
                .actId(actId)
                .effect(QString::fromLatin1(effect))
                .set(QStringLiteral("DocAmt"), amt.isValid() ? amt : QVariant(QMetaType(QMetaType::Double)))
                .insert();
        // Amounts go in unsigned; the sign comes from setting the line's effect against the
        // header's. For v2, a credit of 50, the lines give 70 debit less 20 credit.
        for (const auto& [e, a] : lines)
            TestVoucherLine(st()).file1Id(id).actId(2).effect(QString::fromLatin1(e)).amount(a).insert();

        return id;
    }
    int count(Connection& cn, const QString& sql) { return cn.value(sql).toInt(); }
};

TEST_P(DataToolsTest, EveryVoucherOfTheYearBesideTheSignedSumOfItsLines)
{
    const DataTools::VoucherCheck c = DataTools::VoucherAmounts(st());
    ASSERT_EQ(c.rows.size(), 3);
    // v3 was inserted third but is dated 10 April, before 1 and 2 May, so the rows come in date
    // order.
    EXPECT_EQ(c.rows[0].file1Id, v3);
    // A missing header amount reads as 0, which is why 0 against 30 fails to match.
    EXPECT_DOUBLE_EQ(c.rows[0].docAmt, 0);
    EXPECT_DOUBLE_EQ(c.rows[0].lineSum, 30);
    EXPECT_FALSE(c.rows[0].matches());
    EXPECT_EQ(c.rows[1].file1Id, v1);
    EXPECT_EQ(c.rows[1].docNo, "R1");
    EXPECT_EQ(c.rows[1].party, "CASH");
    EXPECT_EQ(c.rows[1].date, d(2026, 5, 1));
    EXPECT_DOUBLE_EQ(c.rows[1].lineSum, 100);
    EXPECT_TRUE(c.rows[1].matches());
    EXPECT_EQ(c.rows[2].file1Id, v2);
    EXPECT_EQ(c.rows[2].party, "RAM & CO");
    EXPECT_DOUBLE_EQ(c.rows[2].lineSum, 50);
    // The totals add up the three rows: 100 + 50 + 0 in headers, 100 + 50 + 30 in lines.
    EXPECT_DOUBLE_EQ(c.docTotal, 150);
    EXPECT_DOUBLE_EQ(c.lineTotal, 180);
    EXPECT_DOUBLE_EQ(c.diffTotal, 30);
}

TEST_P(DataToolsTest, ProductsWithoutPartsAreLinkedToThePiecesOfTheirNames)
{
    const long long para = product(QStringLiteral("PARA-500-STRIP"), 1, false);
    const long long dolo = product(QStringLiteral("DOLO"), 1, false);
    const long long linked = product(QStringLiteral("LINKED-X"), 1, false);
    // Clears the parts of the products just made, so that the repair sees them as unlinked
    // whatever their creation stored.
    mst().exec("UPDATE PrdMst SET PrdId1 = 0, PrdId2 = 0, PrdId3 = 0, PrdId4 = 0, PrdId5 = 0");
    mst().exec("UPDATE PrdMst SET PrdId1 = 7 WHERE PrdId = ?", {linked});
    // PARA already has a row, with id 3, in the first parts table; the repair has to reuse it and
    // not add a second.
    TestProductName(mst(), 1).id(3).newId(newId).name(QStringLiteral("PARA")).insert();
    std::vector<int> steps;
    // Packs both callback arguments into one number: product 1 of 2 gives 12 and product 2 of 2
    // gives 22. LINKED-X is left out of the maximum too.
    EXPECT_EQ(DataTools::RepairProductParts(st(), [&](int v, int max) { steps.push_back(v * 10 + max); }), 2);
    EXPECT_EQ(steps, (std::vector<int>{12, 22}));
    const auto parts = [&](long long prdId) {
        QSqlQuery q = mst().exec("SELECT PrdId1, PrdId2, PrdId3, PrdId4 FROM PrdMst WHERE PrdId = ?", {prdId});
        q.next();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(q.value(0).toInt())
            .arg(q.value(1).toInt())
            .arg(q.value(2).toInt())
            .arg(q.value(3).toInt());
    };
    // These pieces had no row of their own before the repair, so their ids are read back from the
    // table of their position in the name.
    const int p2 = mst().value("SELECT PrdId2 FROM PrdMst2 WHERE PrdName2 = '500'").toInt();
    const int p3 = mst().value("SELECT PrdId3 FROM PrdMst3 WHERE PrdName3 = 'STRIP'").toInt();
    const int p1 = mst().value("SELECT PrdId1 FROM PrdMst1 WHERE PrdName1 = 'DOLO'").toInt();
    // A piece that was not found reads as 0 and makes the product 0, so one check covers the three
    // lookups.
    ASSERT_GT(p2 * p3 * p1, 0);
    // PARA-500-STRIP splits at the hyphens into first, second and third parts; the unused fourth
    // stays 0.
    EXPECT_EQ(parts(para), QStringLiteral("3 %1 %2 0").arg(p2).arg(p3));
    EXPECT_EQ(parts(dolo), QStringLiteral("%1 0 0 0").arg(p1));
    // One part that is not zero is enough for the repair to pass a product over, even if the id,
    // here 7, matches no piece of its name.
    EXPECT_EQ(parts(linked), "7 0 0 0");
    EXPECT_EQ(DataTools::RepairProductParts(st()), 0);  // nothing left to link
}

TEST_P(DataToolsTest, ThePanelAndItsToolWindows)
{
    // Button states depend on which windows are registered, so entries left by another test would
    // change the checks below.
    WindowRegistry::clear();
    ExchangeWindows::registerAll();
    const long long pcm = product(QStringLiteral("PARACIP 500"), 1, false);
    // Starts from a value other than 0, so that a later count of zeros shows what the marking
    // wrote.
    mst().exec("UPDATE PrdMst SET CWId = 5");
    for (const char* t : {"PrdMst", "PrdGrpMst", "ActMst", "ActDet", "UnitMst"})
        mst().exec(QStringLiteral("UPDATE %1 SET MOut = 1").arg(QLatin1String(t)));

    frmDataManage panel(st());
    EXPECT_TRUE(panel.cmdMrkReup->isEnabled());
    EXPECT_TRUE(panel.cmdDiag->isEnabled());
    EXPECT_FALSE(panel.cmdUpdate->isEnabled());  // its window belongs to the admin area, not registered here
    // The doubled ampersand is how Qt shows a plain one; a single one would become a shortcut key.
    EXPECT_EQ(panel.cmdChkBatch->text(), "10. Check && correct Batch Stock");
    // One answer for each of the two clicks: No leaves the products alone, Yes marks them.
    rec.answers = {Msg::No, Msg::Yes};
    panel.cmdMarkReCommon->click();
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdMst WHERE CWId = 0"), 0);
    panel.cmdMarkReCommon->click();
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdMst WHERE CWId = 0"), 1);
    // Two questions and one closing message; the declined click shows no message after its
    // question.
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_EQ(rec.boxes[2].text, "Marking completed");
    (void)pcm;

    // Marking for the web server: No to products still asks the others.
    rec.clear();
    frmDatERP erp(st());
    erp.cmdMark->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "You had not selected any of the above options!");
    rec.clear();
    for (QCheckBox* b : {erp.chkPrd, erp.chkAct, erp.chkUnit})
        b->setChecked(true);
    // Replies are used up in the order of the boxes. Products take one, the No; accounts and units
    // take two, a Yes and the Ok of the message after it.
    rec.answers = {Msg::No, Msg::Yes, Msg::Ok, Msg::Yes, Msg::Ok};
    erp.cmdMark->click();
    EXPECT_EQ(rec.texts(), (QStringList{"Do you want to mark products for re-updating on web server?",
                                        "Do you want to mark Accounts for re-updating on web server?",
                                        "Accounts has been marked to re-update on web server.",
                                        "Do you want to mark units for re-updating on web server?",
                                        "Units has been marked to re-update on web server."}));
    // A declined kind keeps its tick, while a marked one is cleared.
    EXPECT_TRUE(erp.chkPrd->isChecked());
    EXPECT_FALSE(erp.chkAct->isChecked());
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdMst WHERE MOut = 0"), 0);
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM ActMst WHERE MOut <> 0"), 0);
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM UnitMst WHERE MOut <> 0"), 0);

    FrmTallyActAmt diag(st());
    diag.cmdShow->click();
    // Three vouchers and a total row, in the order of the direct check, so the mismatch of v3 is
    // on top.
    ASSERT_EQ(diag.LVWActT->topLevelItemCount(), 4);
    const QTreeWidgetItem* odd = diag.LVWActT->topLevelItem(0);
    EXPECT_EQ(odd->text(FrmTallyActAmt::ColFile1Amt), "0.00");
    EXPECT_EQ(odd->text(FrmTallyActAmt::ColFile2Amt), "30.00");
    EXPECT_EQ(odd->text(FrmTallyActAmt::ColRemark), "Amount not matching");
    // The difference, 30 - 0, is shown in the ColTrnId column.
    EXPECT_EQ(odd->text(FrmTallyActAmt::ColTrnId), "30");
    EXPECT_EQ(odd->foreground(FrmTallyActAmt::ColFile2Amt).color(), QColor(Qt::red));
    const QTreeWidgetItem* good = diag.LVWActT->topLevelItem(1);
    EXPECT_EQ(good->text(FrmTallyActAmt::ColFile2Amt), "100.00");
    // A matching row carries a single space as its remark, not an empty text.
    EXPECT_EQ(good->text(FrmTallyActAmt::ColRemark), " ");
    const QTreeWidgetItem* total = diag.LVWActT->topLevelItem(3);
    EXPECT_EQ(total->text(FrmTallyActAmt::ColParticulars), "Total ");
    EXPECT_EQ(total->text(FrmTallyActAmt::ColFile1Amt), "150.00");
    EXPECT_EQ(total->text(FrmTallyActAmt::ColFile2Amt), "180.00");
    EXPECT_EQ(total->text(FrmTallyActAmt::ColRemark), "Total Amount not matching");
    EXPECT_EQ(total->text(FrmTallyActAmt::ColTrnId), "30");
    EXPECT_EQ(total->text(FrmTallyActAmt::ColDiff), "0");
    EXPECT_TRUE(total->font(FrmTallyActAmt::ColParticulars).bold());

    rec.clear();
    // Made with new because the window deletes itself; on the stack it would be destroyed twice.
    auto* repair = new FrmPrdMstUpdate(st());
    repair->show();
    // QPointer turns null when its object is destroyed, so it can be asked after the deletion
    // where the plain pointer could not.
    QPointer<FrmPrdMstUpdate> alive(repair);
    repair->cmdPrdChk->click();
    EXPECT_EQ(rec.texts(), QStringList{"Update Sucessfully."});
    // A name without a hyphen is one piece, blank included, so PARACIP 500 is looked up whole
    // among the first parts.
    EXPECT_EQ(mst().value("SELECT PrdId1 FROM PrdMst WHERE PrdId = ?", {pcm}).toInt(),
              mst().value("SELECT PrdId1 FROM PrdMst1 WHERE PrdName1 = 'PARACIP 500'").toInt());
    // Deferred deletion waits for an event loop, and none runs here, so the pending delete is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());  // closes itself when done
    WindowRegistry::clear();
}

INSTANTIATE_BOTH_BACKENDS(DataToolsTest);

}  // namespace

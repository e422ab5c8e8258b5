// A company with parties, godowns, cost centres and products (those of the
// sales tests), and saved inward documents written as their save leaves them:
// SP and SPDet, batch rows, stock journal, voucher, the two links and the
// party's bill-wise item.
#pragma once

#include "PurWindowDriver.h"
#include "core/AppStart.h"
#include "core/EntryForms.h"
#include "core/KVChkRgt.h"
#include "core/ui/DocSubWindow.h"
#include "core/ui/KeyFilter.h"
#include "purchase/PurchaseDoc.h"
#include "purchase/ui/FrmPurPhrmI.h"
#include "purchase/ui/PurchaseWindows.h"
#include "sales/SalesFixture.h"
#include "support/TestRows.h"
#include "support/WindowKeys.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>

// Builds the starting data for purchase tests straight through row builders, so a test can edit,
// delete or link a document without first saving one through the window. A test fills a Doc with
// its Lines, addDoc writes the rows and returns their keys in a Written, and present later tells
// which of those rows survived. The document number decides which groups of rows exist, and every
// later step works from the keys taken earlier. SetUp must have run first, because documents fall
// back on the supplier it creates. The derived window fixture adds an open purchase window on top
// of this data.
class PurFixture : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // A skip raised in the base SetUp only ends that function, so it has to be checked here
        // before the company is used.
        if (IsSkipped())
            return;
        AppStart::BuildStockLists(st());
        supplier = addAccount(QStringLiteral("SHREE PHARMA"), QStringLiteral("SHREE"), 5, 0, QString());
        setPurForm(options({{4, '2'}, {17, '3'}}));
        setCompanyString(1, options({{10, '1'}}));
    }

    void setPurForm(const QString& ext1) { EntryForms::SaveFormString(st(), PurchaseDoc::WindowName, ext1); }

    struct Line {
        long long prdId = 101;
        double qty = 10;
        double free = 1;
        double rate = 12.5;
        // Goes into Qty4 just as given; addDoc does not derive rate from it, so a test that sets
        // one must set the other to match.
        double entered = 0;  // the rate as typed; 0 when it is the rate
        QString batch = QStringLiteral("B1");
        QString expiry = QStringLiteral("31/Mar/2028");
        QString taxCode = QStringLiteral("4");
        long long gdnId = 2;
        // This and grnNo are copied to LnkTrnId and LnkDocNo without a check that the note exists,
        // so a test passes the ids returned by addGrn.
        long long grnId = 0;
        QString grnNo;
    };

    struct Doc {
        int docId = 92;
        QString pref = QStringLiteral("PB");
        long long no = 1;
        QDate date = QDate(2026, 5, 10);
        // Ignored when cash is set, since the cash account then takes its place.
        long long party = 0;  // the supplier when 0
        bool cash = false;
        long long gdnId = 2;
        long long costId = 2;
        // Any value above 0 also makes addDoc write "GR1" as DcNo, which agrees with a note from
        // addGrn() only when that note has the default number 1.
        long long dcgrn = 0;
        long long linkId = 0;
        // Stores UpStk as "2" and leaves out the stock journal and its link, but the batch
        // movements are still written, with a stock journal id of 0.
        bool dontUpdateStock = false;
        int mOut = 0;
        // Starts with one default line, so appending gives a document of two lines; assign the
        // list to replace it.
        QList<Line> lines{Line{}};
    };

    // Ids of what addDoc wrote.
    struct Written {
        // An id left at 0 means the row was not written for this kind of document, and present
        // skips it.
        long long spId = 0, sf1Id = 0, file1Id = 0, vchLink = 0, stkLink = 0, agA1Id = 0;
        // prdEntIds has one entry per line and repeats an id when lines share a batch;
        // prdEntDetIds and sf2Ids stay empty when the document has no such rows.
        QList<long long> detIds, prdEntIds, prdEntDetIds, sf2Ids;
    };

    long long next(const char* table, const char* key)
    {
        return yr().nextKey(QString::fromLatin1(table), QString::fromLatin1(key));
    }

    // A saved document as the save writes it.
    Written addDoc(const Doc& d)
    {
        Written w;
        // A cash document's party is the cash account.
        const long long party = d.cash ? 1 : d.party > 0 ? d.party : supplier;
        // The two flags are independent: 92 gets voucher and stock rows, 94 stock rows only, and
        // 284 neither.
        const bool voucher = d.docId == 92 || d.docId == 96;
        const bool stock = d.docId != 284 && !d.dontUpdateStock;
        w.spId = next("SP", "SPId");
        // The discounts, taxes and charges of the header are fixed figures, not sums over the
        // lines, so a test must not expect them to follow a changed qty or rate.
        TestBill(st())
            .id(w.spId)
            .sttsId("1")
            .locId(1)
            .gdnId(d.gdnId)
            .docId(d.docId)
            .pref(d.pref)
            .no(d.no)
            .date(d.date)
            .set(QStringLiteral("Grp1Id"), d.cash ? 2 : 5)
            .act1Id(party)
            .cntId(0)
            .dueDays("15")
            .set(QStringLiteral("DcNo"), d.dcgrn > 0 ? QStringLiteral("GR1") : QString())
            .set(QStringLiteral("DcDate"), d.date)
            .set(QStringLiteral("DCGRN"), d.dcgrn)
            .set(QStringLiteral("PONo"), "PO-7")
            .set(QStringLiteral("PODate"), QDate(2026, 5, 2))
            .set(QStringLiteral("BillNo"), "SB-991")
            .set(QStringLiteral("BillDate"), QDate(2026, 5, 8))
            .set(QStringLiteral("DiscRate"), 2.5)
            .set(QStringLiteral("DiscVal"), 10)
            .set(QStringLiteral("STaxType"), "2")
            .set(QStringLiteral("STaxRate"), 5)
            .set(QStringLiteral("STaxVal"), 20)
            .set(QStringLiteral("AddOthRate"), 2.5)
            .set(QStringLiteral("AddOthVal"), 3)
            .set(QStringLiteral("LessOthRate"), 0.5)
            .set(QStringLiteral("LessOthVal"), 1.5)
            .set(QStringLiteral("TOTRate"), 1)
            .set(QStringLiteral("TOTVal"), 4)
            .set(QStringLiteral("RoundUp"), -0.25)
            .set(QStringLiteral("DocRmk"), "first purchase")
            .linkId(d.linkId)
            .upStk(d.dontUpdateStock ? "2" : "1")
            .set(QStringLiteral("CostId"), d.costId)
            .set(QStringLiteral("MOut"), d.mOut)
            .set(QStringLiteral("MDT"), QDate(2026, 5, 12))
            .insert();
        // The journal header comes before the lines because the batch movements and stock lines
        // below both carry its id.
        if (stock) {
            w.sf1Id = next("SF1", "SF1Id");
            TestStockHeader(st())
                .id(w.sf1Id)
                .pref(d.pref)
                .no(d.no)
                .gdnId(d.gdnId)
                .locId(1)
                .docId(d.docId)
                .date(d.date)
                .partyId(party)
                .insert();
        }
        // Raised once per line when the bill line is built, so the first is 1, and reused for the
        // stock line so that both carry the same number.
        int sr = 0;
        for (const Line& l : d.lines) {
            const long long detId = next("SPDet", "SPDetId");
            w.detIds << detId;
            // Only the first discount follows the line: 10 at 12.5 gives 125, and 10 percent of
            // that is 12.5. The other amounts stay the same whatever the quantity.
            TestBillLine(st())
                .id(detId)
                .spId(w.spId)
                .srNo(++sr)
                .prdId(l.prdId)
                .qty(l.qty)
                .qty1(l.free)
                .unitId(2)
                .rate(l.rate)
                .set(QStringLiteral("Qty4"), l.entered)
                .mrp(30)
                .disc1Rate(10)
                .disc1Val(l.qty * l.rate / 10)
                .set(QStringLiteral("Disc3Rate"), 5)
                .set(QStringLiteral("Disc2Rate"), 14)
                .set(QStringLiteral("Disc2Val"), 16.5)
                .set(QStringLiteral("ExVal"), 2)
                .taxRate(6)
                .taxPerUnit(7.5)
                .set(QStringLiteral("SGSTRate"), 6)
                .set(QStringLiteral("SGSTVal"), 7.5)
                .set(QStringLiteral("IGSTRate"), 0)
                .set(QStringLiteral("IGSTVal"), 0)
                .set(QStringLiteral("CESSRate"), 1)
                .set(QStringLiteral("CESSVal"), 1.25)
                .batchNo(l.batch)
                .expiry(l.expiry)
                .set(QStringLiteral("PrdExt5"), l.taxCode)
                .gdnId(l.gdnId)
                .set(QStringLiteral("LnkDocNo"), l.grnNo)
                .set(QStringLiteral("LnkTrnId"), l.grnId)
                .set(QStringLiteral("DateMfg"), QDate(2026, 1, 15))
                .set(QStringLiteral("BestBefore"), 24)
                .insert();
            // A batch is found by product and number alone. A second line with the same batch but
            // another expiry therefore reuses the first row and its expiry. No match reads as 0,
            // which leads to the insert below.
            long long prdEntId = yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ? AND "
                                                           "RgEntNo = ?"),
                                            {l.prdId, l.batch})
                                     .toLongLong();
            if (prdEntId <= 0) {
                prdEntId = next("PrdEnt", "PrdEntId");
                TestBatch(st()).id(prdEntId).prdId(l.prdId).no(l.batch).expiry(l.expiry).insert();
            }
            w.prdEntIds << prdEntId;
            // Tests the document number and not the stock flag, so a document that does not update
            // stock still has its batch movements. The free quantity stays apart in Qty1: the
            // default line gives a basQty of 10, not 11.
            if (d.docId != 284) {
                const long long entDetId = next("PrdEntDet", "PrdEntDetId");
                w.prdEntDetIds << entDetId;
                TestBatchMove(st())
                    .id(entDetId)
                    .batchId(prdEntId)
                    .gdnId(l.gdnId)
                    .locId(1)
                    .spId(w.spId)
                    .spDetId(detId)
                    .sf1Id(w.sf1Id)
                    .docId(d.docId)
                    .date(d.date)
                    .pref(d.pref)
                    .no(d.no)
                    .qty(l.qty)
                    .set(QStringLiteral("Qty1"), l.free)
                    .unitId(2)
                    .basQty(l.qty)
                    .rate(l.rate)
                    .insert();
            }
            // The stock line takes the billed quantity only; the free quantity is not added.
            if (stock) {
                const long long sf2Id = next("SF2", "SF2Id");
                w.sf2Ids << sf2Id;
                TestStockLine(st())
                    .id(sf2Id)
                    .sf1Id(w.sf1Id)
                    .srNo(sr)
                    .prdId(l.prdId)
                    .qty(l.qty)
                    .unitId(2)
                    .rate(l.rate)
                    .basQty(l.qty)
                    .gdnId(l.gdnId)
                    .insert();
            }
        }
        if (voucher) {
            w.file1Id = next("File1", "File1Id");
            TestVoucher(st())
                .id(w.file1Id)
                .docId(QString::number(d.docId))
                .pref(d.pref)
                .no(d.no)
                .date(d.date)
                .actId(party)
                .insert();
            // One line of 100 on account 3, whatever the document's lines come to. Its key is not
            // kept, so present finds it through the voucher's id.
            TestVoucherLine(st()).id(next("File2", "File2Id")).file1Id(w.file1Id).actId(3).amount(100).insert();
            w.vchLink = next("MdlsDefM", "MdlDefMId");
            // Both links start from the SP row under module 20; engine 1 leads to the voucher and
            // engine 2, further down, to the stock journal.
            TestDocLink(st()).id(w.vchLink).module(20).fromId(w.spId).engine(1).engineFromId(w.file1Id).insert();
            w.agA1Id = next("AgA1", "AgA1Id");
            // The amount equals that of the voucher line above; change the two together.
            TestBillWiseItem(st())
                .id(w.agA1Id)
                .locId(1)
                .docId(d.docId)
                .pref(d.pref)
                .no(d.no)
                .date(d.date)
                .actId(party)
                .effect("2")
                .file1Id(w.file1Id)
                .amount(100)
                .insert();
        }
        if (stock) {
            w.stkLink = next("MdlsDefM", "MdlDefMId");
            TestDocLink(st()).id(w.stkLink).module(20).fromId(w.spId).engine(2).engineFromId(w.sf1Id).insert();
        }
        return w;
    }

    // A goods received note of the "GR" series.
    Written addGrn(long long no = 1)
    {
        Doc g;
        // With this number addDoc writes the stock journal and batch movements but no voucher, so
        // file1Id, vchLink and agA1Id stay 0 in the result.
        g.docId = 94;
        g.pref = QStringLiteral("GR");
        g.no = no;
        return addDoc(g);
    }

    // A sale of qty from the batch in the godown after the purchases.
    void addSale(long long prdEntId, double qty, long long gdnId = 2)
    {
        // Only a header and one batch movement are written, with no bill line or stock journal.
        // The fixed date of 1 June 2026 follows the default purchase date of 10 May; a test that
        // dates its purchase later than that loses this order.
        const long long sale = next("SP", "SPId");
        TestBill(st()).id(sale).docId(93).date(QDate(2026, 6, 1)).upStk("1").insert();
        TestBatchMove(st())
            .id(next("PrdEntDet", "PrdEntDetId"))
            .batchId(prdEntId)
            .gdnId(gdnId)
            .locId(1)
            .spId(sale)
            .docId(93)
            .date(QDate(2026, 6, 1))
            .qty(qty)
            .set(QStringLiteral("Qty1"), 0)
            .unitId(2)
            .basQty(qty)
            .insert();
    }

    // Which of the rows addDoc wrote are still there.
    QStringList present(const Written& w)
    {
        QStringList out;
        // Adds the table's name once for each id found, so two surviving lines give "SPDet" twice.
        // Table and key names are put into the text because only values can be bound. A default
        // purchase, untouched, gives ten names, from SP to AgA1.
        auto has = [&](const char* table, const char* key, long long id) {
            if (id > 0 && yr().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                          .arg(QString::fromLatin1(table), QString::fromLatin1(key)),
                                      {id}))
                out << QString::fromLatin1(table);
        };
        has("SP", "SPId", w.spId);
        for (long long id : w.detIds)
            has("SPDet", "SPDetId", id);
        for (long long id : w.prdEntDetIds)
            has("PrdEntDet", "PrdEntDetId", id);
        has("SF1", "SF1Id", w.sf1Id);
        for (long long id : w.sf2Ids)
            has("SF2", "SF2Id", id);
        has("File1", "File1Id", w.file1Id);
        // Looked up by the voucher's id, so it gives one name however many lines the voucher has.
        has("File2", "File1Id", w.file1Id);
        // Both links appear under the same name, so a single "MdlsDefM" does not tell which of
        // them is left.
        has("MdlsDefM", "MdlDefMId", w.vchLink);
        has("MdlsDefM", "MdlDefMId", w.stkLink);
        has("AgA1", "AgA1Id", w.agA1Id);
        // Batch rows in PrdEnt are not looked at, so the list says nothing about whether a batch
        // itself remains.
        return out;
    }

    // Edit and delete ask the password; the user types it right.
    using RightPassword = PurWindowDriver::RightPassword;

    long long supplier = 0;
};

// The purchase window as its menu item opens it, on the fixture's company.
class PurWindowFixture : public PurFixture {
protected:
    void SetUp() override
    {
        PurFixture::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        // The factory's customisation rows are left out unless a test is about them.
        if (!factoryRows())
            set().execute(QStringLiteral("DELETE FROM FormDef2"));
    }
    // Overridden to return true by a fixture that needs those rows. SetUp asks before the test
    // body runs, so a flag set inside a test would come too late.
    virtual bool factoryRows() const { return false; }

    // The window as the menu item opens it, shown and active.
    std::unique_ptr<FrmPurPhrmI> open(const char* menuName, long long openId = 0)
    {
        return PurWindowDriver::open(st(), menuName, openId);
    }

    // The window in a frame of the area, active, on a new document (the
    // area owns it).
    void newDocIn(QMdiArea& area, DocWindow* w)
    {
        // On failure this leaves only this method; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_NE(w, nullptr);
        QMdiSubWindow* sub = DocSubWindow::add(&area, w);
        w->show();
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        DocSubWindow::bringForward(sub);
        // Queued before the click so that a question asked during it finds its answer.
        rec.answers.push_back(Msg::Yes);
        w->CmdNew->click();
        WindowKeys::closePopups(*w);
        // An answer that was not used must go, or it would reply to a question the test itself
        // raises; the recorded messages are cleared too, so the test sees only its own.
        rec.answers.clear();
        rec.clear();
    }

    // A purchase window on a new document.
    std::unique_ptr<FrmPurPhrmI> newPurchase()
    {
        auto w = open("mnuPurch1");
        rec.answers.push_back(Msg::Yes);
        // Starts the new document by its Alt+N key, where newDocIn clicks the button; the queued
        // answer and the clearing afterwards serve the same purpose as there.
        pressAlt(w.get(), Qt::Key_N);
        WindowKeys::closePopups(*w);
        rec.clear();
        rec.answers.clear();
        return w;
    }
};

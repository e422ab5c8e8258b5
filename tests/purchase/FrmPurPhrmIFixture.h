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
#include "support/WindowKeys.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>

class PurFixture : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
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
        double entered = 0;  // the rate as typed; 0 when it is the rate
        QString batch = QStringLiteral("B1");
        QString expiry = QStringLiteral("31/Mar/2028");
        QString taxCode = QStringLiteral("4");
        long long gdnId = 2;
        long long grnId = 0;
        QString grnNo;
    };

    struct Doc {
        int docId = 92;
        QString pref = QStringLiteral("PB");
        long long no = 1;
        QDate date = QDate(2026, 5, 10);
        long long party = 0;  // the supplier when 0
        bool cash = false;
        long long gdnId = 2;
        long long costId = 2;
        long long dcgrn = 0;
        long long linkId = 0;
        bool dontUpdateStock = false;
        int mOut = 0;
        QList<Line> lines{Line{}};
    };

    // Ids of what addDoc wrote.
    struct Written {
        long long spId = 0, sf1Id = 0, file1Id = 0, vchLink = 0, stkLink = 0, agA1Id = 0;
        QList<long long> detIds, prdEntIds, prdEntDetIds, sf2Ids;
    };

    void row(Connection& cn, const QString& table, const QVariantMap& values)
    {
        cn.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, values.keys().join(u','), QStringList(values.size(), QStringLiteral("?")).join(u',')),
            values.values());
    }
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
        const bool voucher = d.docId == 92 || d.docId == 96;
        const bool stock = d.docId != 284 && !d.dontUpdateStock;
        w.spId = next("SP", "SPId");
        row(yr(), QStringLiteral("SP"),
            {{"SPId", w.spId},
             {"NewId", st().gintNewId},
             {"OldId", st().gintOldId},
             {"SttsId", "1"},
             {"LocId", 1},
             {"GdnId", d.gdnId},
             {"DocId", d.docId},
             {"DocPref", d.pref},
             {"DocNo", d.no},
             {"DocDate", d.date},
             {"Grp1Id", d.cash ? 2 : 5},
             {"Act1Id", party},
             {"CNTId", 0},
             {"DueDays", "15"},
             {"DcNo", d.dcgrn > 0 ? QStringLiteral("GR1") : QString()},
             {"DcDate", d.date},
             {"DCGRN", d.dcgrn},
             {"PONo", "PO-7"},
             {"PODate", QDate(2026, 5, 2)},
             {"BillNo", "SB-991"},
             {"BillDate", QDate(2026, 5, 8)},
             {"DiscRate", 2.5},
             {"DiscVal", 10},
             {"STaxType", "2"},
             {"STaxRate", 5},
             {"STaxVal", 20},
             {"AddOthRate", 2.5},
             {"AddOthVal", 3},
             {"LessOthRate", 0.5},
             {"LessOthVal", 1.5},
             {"TOTRate", 1},
             {"TOTVal", 4},
             {"RoundUp", -0.25},
             {"DocRmk", "first purchase"},
             {"LinkId", d.linkId},
             {"UpStk", d.dontUpdateStock ? "2" : "1"},
             {"CostId", d.costId},
             {"MOut", d.mOut},
             {"MDT", QDate(2026, 5, 12)}});
        if (stock) {
            w.sf1Id = next("SF1", "SF1Id");
            row(yr(), QStringLiteral("SF1"),
                {{"SF1Id", w.sf1Id},
                 {"DocPrefix", d.pref},
                 {"DocNo", d.no},
                 {"NewId", st().gintNewId},
                 {"OldId", st().gintOldId},
                 {"GdnId", d.gdnId},
                 {"LocId", 1},
                 {"DocId", d.docId},
                 {"DocDate", d.date},
                 {"PartyId", party}});
        }
        int sr = 0;
        for (const Line& l : d.lines) {
            const long long detId = next("SPDet", "SPDetId");
            w.detIds << detId;
            row(yr(), QStringLiteral("SPDet"),
                {{"SPDetId", detId},
                 {"SPId", w.spId},
                 {"SrNo", ++sr},
                 {"PrdId", l.prdId},
                 {"Qty", l.qty},
                 {"Qty1", l.free},
                 {"UnitId", 2},
                 {"Rate", l.rate},
                 {"Qty4", l.entered},
                 {"MRPRate", 30},
                 {"Disc1Rate", 10},
                 {"Disc1Val", l.qty * l.rate / 10},
                 {"Disc3Rate", 5},
                 {"Disc2Rate", 14},
                 {"Disc2Val", 16.5},
                 {"ExVal", 2},
                 {"ExRate", 6},
                 {"ExPUnit", 7.5},
                 {"SGSTRate", 6},
                 {"SGSTVal", 7.5},
                 {"IGSTRate", 0},
                 {"IGSTVal", 0},
                 {"CESSRate", 1},
                 {"CESSVal", 1.25},
                 {"RgEntNo", l.batch},
                 {"RgPgNo", l.expiry},
                 {"PrdExt5", l.taxCode},
                 {"PGdnId", l.gdnId},
                 {"LnkDocNo", l.grnNo},
                 {"LnkTrnId", l.grnId},
                 {"DateMfg", QDate(2026, 1, 15)},
                 {"BestBefore", 24}});
            long long prdEntId = yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ? AND "
                                                           "RgEntNo = ?"),
                                            {l.prdId, l.batch})
                                     .toLongLong();
            if (prdEntId <= 0) {
                prdEntId = next("PrdEnt", "PrdEntId");
                row(yr(), QStringLiteral("PrdEnt"),
                    {{"PrdEntId", prdEntId},
                     {"NewId", st().gintNewId},
                     {"PrdId", l.prdId},
                     {"RgEntNo", l.batch},
                     {"RgPgNo", l.expiry}});
            }
            w.prdEntIds << prdEntId;
            if (d.docId != 284) {
                const long long entDetId = next("PrdEntDet", "PrdEntDetId");
                w.prdEntDetIds << entDetId;
                row(yr(), QStringLiteral("PrdEntDet"),
                    {{"PrdEntDetId", entDetId},
                     {"PrdEntId", prdEntId},
                     {"NewId", st().gintNewId},
                     {"OldId", st().gintOldId},
                     {"GdnId", l.gdnId},
                     {"LocId", 1},
                     {"SPId", w.spId},
                     {"SPDetId", detId},
                     {"SF1Id", w.sf1Id},
                     {"DocId", d.docId},
                     {"DocDate", d.date},
                     {"DocPref", d.pref},
                     {"DocNo", d.no},
                     {"PrdQty", l.qty},
                     {"Qty1", l.free},
                     {"UnitId", 2},
                     {"BasQty", l.qty},
                     {"PrdRate", l.rate}});
            }
            if (stock) {
                const long long sf2Id = next("SF2", "SF2Id");
                w.sf2Ids << sf2Id;
                row(yr(), QStringLiteral("SF2"),
                    {{"SF2Id", sf2Id},
                     {"SF1Id", w.sf1Id},
                     {"SrNo", sr},
                     {"PrdId", l.prdId},
                     {"Qty", l.qty},
                     {"UnitId", 2},
                     {"Rate", l.rate},
                     {"BasQty", l.qty},
                     {"PGdnId", l.gdnId}});
            }
        }
        if (voucher) {
            w.file1Id = next("File1", "File1Id");
            row(yr(), QStringLiteral("File1"),
                {{"File1Id", w.file1Id},
                 {"DocId", QString::number(d.docId)},
                 {"DocPref", d.pref},
                 {"DocNo", d.no},
                 {"NewId", st().gintNewId},
                 {"OldId", st().gintOldId},
                 {"DocDate", d.date},
                 {"ActId", party}});
            row(yr(), QStringLiteral("File2"),
                {{"File2Id", next("File2", "File2Id")}, {"File1Id", w.file1Id}, {"ActId", 3}, {"Amt", 100}});
            w.vchLink = next("MdlsDefM", "MdlDefMId");
            row(yr(), QStringLiteral("MdlsDefM"),
                {{"MdlDefMId", w.vchLink},
                 {"MdlId", 20},
                 {"MdlFrTrnId", w.spId},
                 {"EngnId", 1},
                 {"EngnFrTrnId", w.file1Id}});
            w.agA1Id = next("AgA1", "AgA1Id");
            row(yr(), QStringLiteral("AgA1"),
                {{"AgA1Id", w.agA1Id},
                 {"NewId", st().gintNewId},
                 {"OldId", st().gintOldId},
                 {"LocId", 1},
                 {"DocId", d.docId},
                 {"DocPref", d.pref},
                 {"DocNo", d.no},
                 {"DocDate", d.date},
                 {"ActId", party},
                 {"ActEffect", "2"},
                 {"File1Id", w.file1Id},
                 {"DocAmt", 100}});
        }
        if (stock) {
            w.stkLink = next("MdlsDefM", "MdlDefMId");
            row(yr(), QStringLiteral("MdlsDefM"),
                {{"MdlDefMId", w.stkLink},
                 {"MdlId", 20},
                 {"MdlFrTrnId", w.spId},
                 {"EngnId", 2},
                 {"EngnFrTrnId", w.sf1Id}});
        }
        return w;
    }

    // A goods received note of the "GR" series.
    Written addGrn(long long no = 1)
    {
        Doc g;
        g.docId = 94;
        g.pref = QStringLiteral("GR");
        g.no = no;
        return addDoc(g);
    }

    // A sale of qty from the batch in the godown after the purchases.
    void addSale(long long prdEntId, double qty, long long gdnId = 2)
    {
        const long long sale = next("SP", "SPId");
        row(yr(), QStringLiteral("SP"),
            {{"SPId", sale},
             {"NewId", st().gintNewId},
             {"OldId", st().gintOldId},
             {"DocId", 93},
             {"DocDate", QDate(2026, 6, 1)},
             {"UpStk", "1"}});
        row(yr(), QStringLiteral("PrdEntDet"),
            {{"PrdEntDetId", next("PrdEntDet", "PrdEntDetId")},
             {"PrdEntId", prdEntId},
             {"NewId", st().gintNewId},
             {"OldId", st().gintOldId},
             {"GdnId", gdnId},
             {"LocId", 1},
             {"SPId", sale},
             {"DocId", 93},
             {"DocDate", QDate(2026, 6, 1)},
             {"PrdQty", qty},
             {"Qty1", 0},
             {"UnitId", 2},
             {"BasQty", qty}});
    }

    // Which of the rows addDoc wrote are still there.
    QStringList present(const Written& w)
    {
        QStringList out;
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
        has("File2", "File1Id", w.file1Id);
        has("MdlsDefM", "MdlDefMId", w.vchLink);
        has("MdlsDefM", "MdlDefMId", w.stkLink);
        has("AgA1", "AgA1Id", w.agA1Id);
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
        ASSERT_NE(w, nullptr);
        QMdiSubWindow* sub = DocSubWindow::add(&area, w);
        w->show();
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        DocSubWindow::bringForward(sub);
        rec.answers.push_back(Msg::Yes);
        w->CmdNew->click();
        WindowKeys::closePopups(*w);
        rec.answers.clear();
        rec.clear();
    }

    // A purchase window on a new document.
    std::unique_ptr<FrmPurPhrmI> newPurchase()
    {
        auto w = open("mnuPurch1");
        rec.answers.push_back(Msg::Yes);
        pressAlt(w.get(), Qt::Key_N);
        WindowKeys::closePopups(*w);
        rec.clear();
        rec.answers.clear();
        return w;
    }
};

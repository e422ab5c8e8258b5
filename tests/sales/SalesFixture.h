// A company with parties, a salesman, godowns, cost centres, areas and
// products, and saved sales documents written as the save leaves them (SP,
// SPDet, the voucher header and the two links).
#pragma once

#include "core/EntryForms.h"
#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"
#include "sales/SalesDoc.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/SalesTestWindows.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

// Builds the small company that sales tests start from, and gives them saved documents and sales
// windows to work on. SetUp adds the master rows; addBill then refers to them by fixed numbers
// (godown 2, cost centre 2, unit 2, products 101 and 102) and by the salesman id kept in a field,
// so a number changed in SetUp has to change in addBill too, and the product ids in putLines as
// well. Windows are made through the registry from a menu name, so their document id, title and
// arguments come from the menu tree. putLines works on a window's own state and writes no rows.
class SalesFixture : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp only leaves that function, so control comes back here. Without
        // this return the rows below would be added for a test that is not going to run.
        if (IsSkipped())
            return;
        st().gintLocId = 1;
        st().gintUserId = -1;
        // The account ids are whatever insert() hands out, so they are kept in fields for the
        // tests. The two parties are in group 4, the bank in group 2 and the salesman in group 23.
        rama = addAccount(QStringLiteral("RAMA MEDICALS"), QStringLiteral("RAMA"), 4, 3, QStringLiteral("5"));
        shop = addAccount(QStringLiteral("Counter Customer"), QStringLiteral("CNT"), 4, 1, QString());
        bank = addAccount(QStringLiteral("STATE BANK"), QStringLiteral("SBI"), 2, 0, QString());
        salesman = addAccount(QStringLiteral("RAVI KUMAR"), QStringLiteral("SM1"), 23, 0, QString());
        TestGodown(st()).id(2).locId(1).code(QStringLiteral("BACK")).name(QStringLiteral("Back Store")).insert();
        TestCostCentre(st()).id(2).locId(1).code(QStringLiteral("ANX")).name(QStringLiteral("Annexe")).insert();
        TestArea(st()).id(1).code(QStringLiteral("N")).name(QStringLiteral("North")).insert();
        TestArea(st()).id(2).code(QStringLiteral("S")).name(QStringLiteral("South")).insert();
        // addAccount writes AreaId 0 for every account, so the area has to be set afterwards. Only
        // RAMA MEDICALS gets one, South (2); the other accounts stay at 0.
        mst().execute(QStringLiteral("UPDATE ActDet SET AreaId = 2 WHERE ActId = ?"), {rama});
        // addBill sells in unit 2 and product() names it as the first unit, so both count on this
        // row.
        TestUnit(st()).id(2).name(QStringLiteral("Strip")).shortName(QStringLiteral("Stp")).insert();
        addProduct(101, QStringLiteral("PCM"), QStringLiteral("PARACETAMOL 500"), QStringLiteral("3004"));
        addProduct(102, QStringLiteral("AMX"), QStringLiteral("AMOXYCILLIN 250"), QStringLiteral("3004"));
    }

    long long addAccount(const QString& name, const QString& code, long long grpId, int mwll, const QString& mType)
    {
        // The account goes in first because its detail row is keyed by the id that insert()
        // returns.
        const long long id =
            TestAccount(st()).oldId(st().gintOldId).name(name).grpId(grpId).code(code).asEntered().insert();
        TestAccountDetail(st())
            .actId(id)
            .wholesaleRetail(QString::number(mwll))
            .set(QStringLiteral("MType"), mType)
            .set(QStringLiteral("AreaId"), 0)
            .insert();
        return id;
    }

    // A product as these tests keep them: at location 1, without batches,
    // sold by the strip (unit 2) with unit 1 second; set more before insert().
    TestProduct product(long long id, const QString& code, const QString& name, const QString& hsn)
    {
        // Gives back the builder without inserting it, so a test can override a value first;
        // nothing reaches the database until insert() is called. addProduct is the short way when
        // the defaults will do.
        return TestProduct(st())
            .id(id)
            .locId(1)
            .code(code)
            .name(name)
            .idMark(hsn)
            .noCtrl(QStringLiteral("0"))
            .units(2, 1, 0);
    }
    void addProduct(long long id, const QString& code, const QString& name, const QString& hsn)
    {
        product(id, code, name, hsn).insert();
    }

    // What a test may vary in addBill. Left as it is, it describes document WS 1 of 10 May 2026
    // with two lines and no tax; act1Id is 0, so a test that needs a party must set it, for
    // example to rama.
    struct Bill {
        int docId = 93;
        QString pref = QStringLiteral("WS");
        long long no = 1;
        QDate date = QDate(2026, 5, 10);
        long long act1Id = 0;
        long long cntId = 0;
        int grp1Id = 4;
        long long linkId = 0;
        QString freightType = QStringLiteral("1");
        int mOut = 0;
        double lineTax = 0;  // tax value of each line
        int lines = 2;
    };

    // A saved document with its lines, voucher and links; gives its SPId.
    long long addBill(const Bill& b)
    {
        // Both keys are taken before anything is inserted, because the bill row already carries
        // the File1Id of the voucher that is written after it.
        const long long spId = yr().nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        const long long file1Id = yr().nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"));
        // The footer amounts are constants and are not worked out from the lines, so a test that
        // changes lines or lineTax still finds DiscVal 10.5 and STaxVal 25. The challan, order and
        // dispatch dates follow b.date, while MDT stays at 12 May 2026.
        TestBill(st())
            .id(spId)
            .sttsId(QStringLiteral("1"))
            .locId(1)
            .gdnId(2)
            .set(QStringLiteral("SManId"), salesman)
            .docId(b.docId)
            .pref(b.pref)
            .no(b.no)
            .date(b.date)
            .set(QStringLiteral("Grp1Id"), b.grp1Id)
            .act1Id(b.act1Id)
            .cntId(b.cntId)
            .dueDays(QStringLiteral("15"))
            .set(QStringLiteral("DcNo"), QStringLiteral("DC-7"))
            .set(QStringLiteral("DcDate"), b.date)
            .set(QStringLiteral("PONo"), QStringLiteral("PO-11"))
            .set(QStringLiteral("PODate"), b.date)
            .set(QStringLiteral("DispThrough"), QStringLiteral("Courier"))
            .set(QStringLiteral("DispDocNo"), QStringLiteral("LR-5"))
            .set(QStringLiteral("DispDocDate"), b.date)
            .set(QStringLiteral("Destination"), QStringLiteral("Pune"))
            .set(QStringLiteral("TermsDelevary"), QStringLiteral("Net 15"))
            .set(QStringLiteral("DiscRate"), 2)
            .set(QStringLiteral("DiscVal"), 10.5)
            .set(QStringLiteral("STaxType"), QStringLiteral("2"))
            .set(QStringLiteral("STaxRate"), 5)
            .set(QStringLiteral("STaxVal"), 25)
            .set(QStringLiteral("TOTRate"), 0)
            .set(QStringLiteral("TOTVal"), 0)
            .set(QStringLiteral("AddOthRate"), 1)
            .set(QStringLiteral("AddOthVal"), 3)
            .set(QStringLiteral("LessOthRate"), 0.5)
            .set(QStringLiteral("LessOthVal"), 1.5)
            .set(QStringLiteral("RoundUp"), -0.25)
            .set(QStringLiteral("RemvTime"), QStringLiteral("2"))
            .set(QStringLiteral("DocRmk"), QStringLiteral("first bill"))
            .set(QStringLiteral("File1Id"), file1Id)
            .set(QStringLiteral("FreightType"), b.freightType)
            .set(QStringLiteral("FreightVal"), 120)
            .linkId(b.linkId)
            .set(QStringLiteral("DCGRN"), 0)
            .upStk(QStringLiteral("2"))
            .set(QStringLiteral("UserId"), 0)
            .set(QStringLiteral("CostId"), 2)
            .set(QStringLiteral("MOut"), b.mOut)
            .set(QStringLiteral("MDT"), QDate(2026, 5, 12))
            .set(QStringLiteral("DistKM"), 42)
            .set(QStringLiteral("TrptMode"), QStringLiteral("Rail"))
            .set(QStringLiteral("VehNo1"), QStringLiteral("MH12AB1234"))
            .insert();
        for (int i = 1; i <= b.lines; ++i) {
            TestBillLine(st())
                .spId(spId)
                .srNo(i)
                .prdId(i == 1 ? 101 : 102)
                .qty(10.0 * i)
                .unitId(2)
                .rate(20.0 + i)
                .basRate(2.0 + i)
                .mrp(30)
                .set(QStringLiteral("Disc1Rate"), 0)
                .set(QStringLiteral("Disc1Val"), 0)
                .set(QStringLiteral("Disc2Rate"), 8.5)
                .set(QStringLiteral("ExRate"), 6)
                .set(QStringLiteral("ExPUnit"), b.lineTax)
                .set(QStringLiteral("RgEntNo"), QStringLiteral("B%1").arg(i))
                .set(QStringLiteral("RgPgNo"), QStringLiteral("31/Mar/2028"))
                .set(QStringLiteral("PrdExt5"), QStringLiteral("4"))
                .set(QStringLiteral("Qty1"), 1)
                .set(QStringLiteral("Qty2"), 10)
                .set(QStringLiteral("Qty3"), 0)
                .set(QStringLiteral("Qty4"), 0)
                .set(QStringLiteral("Qty5"), 0)
                .set(QStringLiteral("SGSTRate"), 6)
                .set(QStringLiteral("SGSTVal"), 1.2 * i)
                .set(QStringLiteral("LnkDocNo"), QStringLiteral(""))
                .set(QStringLiteral("LnkTrnId"), 0)
                .insert();
        }
        // Repeats the document id, prefix, number, date and party of the bill, which ties the two
        // together along with file1Id. The group is 4 even when b.grp1Id differs, and the amount
        // is 500 whatever the lines come to.
        TestVoucher(st())
            .id(file1Id)
            .docId(b.docId)
            .pref(b.pref)
            .no(b.no)
            .date(b.date)
            .grpId(4)
            .actId(b.act1Id)
            .effect(QStringLiteral("1"))
            .amount(500)
            .remark(QStringLiteral(""))
            .insert();

        // One key is fetched and the second link uses the number after it.
        const long long link = yr().nextKey(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"));
        TestDocLink(st()).id(link).module(20).fromId(spId).engine(1).engineFromId(file1Id).insert();
        // Engine 1 leads to the voucher just written. Engine 2 leads to a made-up number, ten
        // times the SPId (30 for SPId 3), and no row is written here for it.
        TestDocLink(st()).id(link + 1).module(20).fromId(spId).engine(2).engineFromId(spId * 10).insert();
        return spId;
    }

    // The window of the menu item as the program creates it (not shown),
    // once the area has registered its windows.
    template <class W>
    std::unique_ptr<W> createFromMenu(const char* menuName, void (*registerAll)(), long long openId = 0)
    {
        // Cleared first so that only the windows of the given area are registered, whatever an
        // earlier call left behind.
        WindowRegistry::clear();
        registerAll();
        // An unknown menu name gives a null pointer, as does a window that is not a W, so callers
        // check the result before using it.
        const MenuTree::Item* item = MenuTree::find(QString::fromLatin1(menuName));
        if (!item)
            return nullptr;
        OpenRequest req;
        req.menuName = item->name;
        req.docId = item->docId;
        req.title = item->title;
        req.args = item->args;
        // Stays 0 unless the caller names a saved document, such as the SPId that addBill
        // returned.
        req.openId = openId;
        return std::unique_ptr<W>(qobject_cast<W*>(WindowRegistry::create(item->window, st(), req)));
    }
    // The sales window of the menu item as the program creates it (not shown).
    std::unique_ptr<FrmSalesPhrmI> createWindow(const char* menuName, long long openId = 0)
    {
        return createFromMenu<FrmSalesPhrmI>(menuName, &SalesTestWindows::registerAll, openId);
    }
    // The same window shown and active, as after the menu click.
    std::unique_ptr<FrmSalesPhrmI> openWindow(const char* menuName)
    {
        std::unique_ptr<FrmSalesPhrmI> w = createWindow(menuName);
        // A fatal ASSERT cannot be used in a function that returns a value, so the test goes on
        // after a failure here and the check below keeps a null window from being used.
        EXPECT_NE(w, nullptr);
        if (w) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }

    // Stores the option string under the sales window's name; options() builds such strings.
    void setFormString(const QString& ext1) { EntryForms::SaveFormString(st(), SalesDoc::WindowName, ext1); }
    void setCompanyString(int which, const QString& value)
    {
        // A column name cannot be a bound value, so the number is put into the text: which = 3
        // writes NewRes3. The value itself is bound, and only the row of the current company
        // changes.
        st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes%1 = ? WHERE NewId = ?").arg(which),
                             {value, st().gintNewId});
    }
    // An option string with the characters at the 1-based positions given.
    static QString options(std::initializer_list<std::pair<int, char>> at, int length = 50)
    {
        // Positions not named stay '0'. For {{4, '1'}, {20, '1'}} the result is 50 characters with
        // '1' at indexes 3 and 19. A position must lie between 1 and length; if one is given
        // twice, the later character stands.
        QString s(length, QLatin1Char('0'));
        for (const auto& [pos, ch] : at)
            s[pos - 1] = QLatin1Char(ch);
        return s;
    }

    // Lines of products P1, P2, ... (ids 101 and 102 in turn) at 5.00 put
    // straight into the sales window's grid, an entry row after them.
    static void putLines(FrmSalesPhrmI& w, int count, double qty = 2)
    {
        QList<SalesDoc::SalesLine> ls;
        for (int i = 0; i < count; ++i) {
            SalesDoc::SalesLine l = SalesDoc::EmptyLine(i + 1);
            // Codes and names here are made up and differ from the product rows of SetUp; only the
            // ids match them.
            l.productId = 101 + i % 2;
            l.code = QStringLiteral("P%1").arg(i + 1);
            l.name = QStringLiteral("PRODUCT %1").arg(i + 1);
            l.batchControl = false;
            l.qty = qty;
            l.rate = 5.0;
            l.actualRate = 5.0;
            // The 5 repeats the rate above, so the two must change together. Three lines of the
            // default quantity 2 come to 10 each, 30 in all.
            l.amount = qty * 5;
            l.available = 100.0;
            ls << l;
        }
        ls << SalesDoc::EmptyLine(count + 1);
        // Replaces whatever lines the window had. The totals do not follow by themselves from this
        // assignment, hence the CalNet after it.
        w.state.lines = ls;
        w.CalNet();
    }

    // All 0 until SetUp has run; addBill reads salesman from here.
    long long rama = 0, shop = 0, bank = 0, salesman = 0;
};

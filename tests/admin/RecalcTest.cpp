// The recalculation of saved documents and the re-posting of their
// vouchers, and of the patti entries, over bills saved by the real saves and
// worked by hand.
#include "admin/Recalc.h"
#include "admin/ui/FrmRecalc.h"
#include "core/DbError.h"
#include "purchase/PurchaseSaveFixture.h"
#include "support/TestRows.h"

#include <QCheckBox>
#include <QPushButton>

#include <tuple>

namespace {

using Recalc::Family;

class RecalcTest : public PurchaseSaveFixture {
protected:
    static constexpr long long kCommAct = 61;
    static constexpr long long kHamaliAct = 62;

    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int kind : {93, 97, 92, 96})
            discountDefinition(kind);
    }

    Recalc::Params wholeYear() const { return {QDate(2026, 4, 1), QDate(2027, 3, 31), false}; }

    // A wholesale bill of 10 strips at 20 with a footer discount of 10 %.
    long long discountedBill()
    {
        SalesSave::Input in = bill({LineSpec{}});
        in.footer.discRate = 10;
        in.footer.discVal = 20;
        in.footer.net = 180;
        in.footer.roundedNet = 180;
        return save(in).spId;
    }

    SalesSave::Result save(SalesSave::Input& in)
    {
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        return r;
    }

    // Every row of the tables a run may write, in key order.
    QStringList rewritten()
    {
        QStringList out;
        const std::pair<const char*, const char*> tables[] = {
            {"SP", "SPId"},       {"SPDet", "SPDetId"},      {"File1", "File1Id"},
            {"File2", "File2Id"}, {"MdlsDefM", "MdlDefMId"}, {"AgA1", "AgA1Id"},
            {"AgA2", "AgA2Id"},
        };
        for (const auto& [table, key] : tables)
            for (const QString& row : queryRows(yr(), QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                                          .arg(QString::fromLatin1(table), QString::fromLatin1(key))))
                out << QString::fromLatin1(table) + QLatin1Char(':') + row;
        return out;
    }

    // The voucher of a document: header amount, then each line as account,
    // side, amount and tag, in line order.
    QStringList voucherOf(long long spId)
    {
        QStringList out = queryRows(yr(), QStringLiteral("SELECT f.ActId, f.ActEffect, f.DocAmt FROM File1 f JOIN SP s "
                                                         "ON s.File1Id = f.File1Id WHERE s.SPId = %1")
                                              .arg(spId));
        out << queryRows(
            yr(),
            QStringLiteral("SELECT l.GrpId, l.ActId, l.ActEffect, l.Amt, l.ChqNo FROM File2 l JOIN SP s ON "
                           "s.File1Id = l.File1Id WHERE s.SPId = %1 ORDER BY l.File2Id")
                .arg(spId),
            true);
        return out;
    }

    int runAll(const QList<Family>& families, const Recalc::Progress& pg = {})
    {
        Recalc::Run run;
        run.families = families;
        run.params = wholeYear();
        return Recalc::RunAll(st(), run, pg);
    }

    void spoil(long long spId)
    {
        yr().execute(QStringLiteral("UPDATE SP SET DiscVal = 55, RoundUp = 3, LessOthVal = 4 WHERE SPId = ?"), {spId});
        yr().execute(QStringLiteral("UPDATE SPDet SET Disc1Val = 9, Disc3Val = 2 WHERE SPId = ?"), {spId});
        const long long file1 =
            yr().value(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {spId}).toLongLong();
        yr().execute(QStringLiteral("UPDATE File1 SET DocAmt = 1 WHERE File1Id = ?"), {file1});
        yr().execute(QStringLiteral("UPDATE File2 SET Amt = 7, ActId = 5 WHERE File1Id = ? AND ChqNo = ''"), {file1});
        yr().execute(QStringLiteral("DELETE FROM File2 WHERE File1Id = ? AND ChqNo = '6'"), {file1});
    }

    // A patti of rama: gross 2000.00, commission 150.00 and hamali 40.00,
    // net 1810.00, due in 10 days; the definition of kind 220 names an
    // account for the commission only.
    long long patti()
    {
        TestAccount(st()).id(kCommAct).grpId(11).name(QStringLiteral("Commission Received")).insert();
        TestAccount(st()).id(kHamaliAct).grpId(11).name(QStringLiteral("Hamali")).insert();
        TestPostingDefinition(st()).id(220).date(QDate(2026, 4, 1)).docId(220).insert();
        TestPostingLine(st()).id(220).definitionId(220).valType(8).taxType(QStringLiteral("")).actId(kCommAct).insert();
        TestPostingLine(st()).id(221).definitionId(220).valType(9).taxType(QStringLiteral("")).actId(0).insert();
        yr().execute(
            QStringLiteral("INSERT INTO Patti1 (Patti1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, Grp1Id, "
                           "Act1Id, TotAmt, NetAmt, DocRmk, DueDays, ComAmt, HamAmt, KirAmt, TolAmt, ChatAmt, "
                           "WarAmt, OthExp, Ext1) VALUES (1, ?, ?, 220, 'PT', 5, ?, 4, ?, 2000, 1810, 'lot 5', "
                           "10, 150, 40, 0, 0, 0, 0, 0, 0)"),
            {st().gintNewId, st().gintOldId, QDate(2026, 6, 1), rama});
        return 1;
    }
};

// Proof of the run: an untouched year of every kind the entry windows save
// comes back row for row, however often it is recalculated.
TEST_P(RecalcTest, UntouchedYearKeepsEveryRow)
{
    discountedBill();
    SalesSave::Input ret = bill({LineSpec{}}, SalesDoc::KindPurchaseReturn);
    ret.header.docPref = QStringLiteral("PR");
    save(ret);
    PurchaseSave::Input pur = doc({PurSpec{}});
    pur.footer.discRate = 5;
    pur.footer.discVal = 10;
    pur.footer.net = 190;
    pur.footer.roundedNet = 190;
    savePur(pur);
    PurchaseSave::Input sr = doc({PurSpec{}}, PurchaseDoc::KindSalesReturn);
    sr.header.docPref = QStringLiteral("SR");
    savePur(sr);
    const QStringList before = rewritten();

    const QList<Family> all{Family::Sales, Family::SaleReturn, Family::Purchase, Family::PurchaseReturn};
    EXPECT_EQ(runAll(all), 4);
    EXPECT_EQ(rewritten(), before);
}

// A bill whose totals and voucher were spoiled gets the entry window's
// figures back: 200.00 less 10 % is 180.00, the discount on its account.
TEST_P(RecalcTest, SpoiledBillGetsTheWindowsTotalsAndPostingsBack)
{
    const long long spId = discountedBill();
    const QStringList saved = rewritten();
    const QStringList voucher{QStringLiteral("%1|1|180.00").arg(rama), "6|2|2|200.00|",
                              QStringLiteral("11|%1|1|20.00|6").arg(kDiscAct)};
    ASSERT_EQ(voucherOf(spId), voucher);
    spoil(spId);
    ASSERT_NE(voucherOf(spId), voucher);

    EXPECT_EQ(Recalc::Recalculate(st(), Recalc::FamilyOf(Family::Sales).docIds, wholeYear()), 1);
    EXPECT_EQ(voucherOf(spId), voucher);
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT DiscVal, LessOthVal, RoundUp FROM SP WHERE SPId = %1").arg(spId)),
              QStringList{"20.00|0.00|0.00"});
    EXPECT_EQ(rewritten(), saved);
}

// Outside the range, of a kind the family does not list or that no entry
// window saves, nothing moves.
TEST_P(RecalcTest, OnlyTheFamilysKindsInTheRangeAreTaken)
{
    const long long spId = discountedBill();
    spoil(spId);
    const QStringList spoiled = rewritten();
    struct Case {
        Family family;
        QDate from, to;
        int count;
    } cases[] = {
        {Family::Purchase, QDate(2026, 4, 1), QDate(2027, 3, 31), 0},
        {Family::Sales, QDate(2026, 5, 11), QDate(2027, 3, 31), 0},
        {Family::Sales, QDate(2026, 4, 1), QDate(2026, 5, 9), 0},
        {Family::Sales, QDate(2026, 5, 10), QDate(2026, 5, 10), 1},
    };
    for (const Case& c : cases) {
        Transaction tr(yr());
        EXPECT_EQ(Recalc::RunFamily(st(), c.family, {c.from, c.to, false}), c.count);
        if (c.count == 0)
            EXPECT_EQ(rewritten(), spoiled);
        else
            EXPECT_NE(rewritten(), spoiled);
        tr.rollback();
    }
    // A kind of the family that no entry window saves is left as it stands.
    yr().execute(QStringLiteral("UPDATE SP SET DocId = 5 WHERE SPId = ?"), {spId});
    const QStringList otherKind = rewritten();
    Transaction tr(yr());
    EXPECT_EQ(Recalc::RunFamily(st(), Family::Sales, wholeYear()), 0);
    EXPECT_EQ(rewritten(), otherKind);
}

// "Pick up tax from master.": with tax in the lines each line takes the
// latest rate of its product dated on or before the bill; unticked, the
// saved rate stays.
TEST_P(RecalcTest, PickUpTaxTakesTheLatestRateOfTheProduct)
{
    set().execute(QStringLiteral("DELETE FROM FormDef WHERE FormName = 'FrmSalesPhrmI'"));
    TestFormOptions(st()).name(QStringLiteral("FrmSalesPhrmI")).ext1(QStringLiteral("0002020")).insert();
    for (const auto& [id, date, taxRate] : {std::tuple{1, QDate(2026, 4, 1), 12}, std::tuple{2, QDate(2026, 6, 1), 18},
                                            std::tuple{3, QDate(2026, 5, 2), 0}})
        TestPartyRate(st()).id(id).prdId(101).unitId(2).date(date).actId(0).taxType(1).taxRate(taxRate).insert();
    SalesSave::Input in = bill({LineSpec{}});
    in.options.taxPos = 2;
    in.lines[0].taxRate = 5;
    in.lines[0].taxVal = 10;
    in.lines[0].taxCode = 1;
    in.footer.lineTax = 10;
    in.footer.net = in.footer.roundedNet = 210;
    const long long spId = save(in).spId;
    const QString line = QStringLiteral("SELECT ExRate, PrdExt5 FROM SPDet WHERE SPId = %1").arg(spId);

    Recalc::Params p = wholeYear();
    Recalc::Recalculate(st(), Recalc::FamilyOf(Family::Sales).docIds, p);
    EXPECT_EQ(queryRows(yr(), line, true), QStringList{"5.00|1"});
    p.pickTax = true;
    Recalc::Recalculate(st(), Recalc::FamilyOf(Family::Sales).docIds, p);
    EXPECT_EQ(queryRows(yr(), line, true), QStringList{"12.00|1"});
    EXPECT_GT(yr().value(QStringLiteral("SELECT ExPUnit FROM SPDet WHERE SPId = ?"), {spId}).toDouble(), 10.0);
}

// The purchase return is posted back to the purchase account its entry
// window posts to (the stored Act2Id says sales).
TEST_P(RecalcTest, PurchaseReturnGoesBackToThePurchaseAccount)
{
    SalesSave::Input ret = bill({LineSpec{}}, SalesDoc::KindPurchaseReturn);
    const long long spId = save(ret).spId;
    EXPECT_EQ(yr().value(QStringLiteral("SELECT Act2Id FROM SP WHERE SPId = ?"), {spId}).toLongLong(), 2);
    yr().execute(QStringLiteral("UPDATE File2 SET ActId = 2, GrpId = 6 WHERE File1Id = (SELECT File1Id FROM SP WHERE "
                                "SPId = ?)"),
                 {spId});

    runAll({Family::PurchaseReturn});
    EXPECT_EQ(voucherOf(spId), (QStringList{QStringLiteral("%1|1|200.00").arg(rama), "7|3|2|200.00|"}));
}

// A failing step is not tried again: the run stops, and everything it wrote
// goes back, the families before it included. A cancel does the same.
TEST_P(RecalcTest, FailureOrCancelRollsTheWholeRunBack)
{
    const long long first = discountedBill();
    SalesSave::Input second = bill({LineSpec{}});
    second.header.docNo = QStringLiteral("2");
    const long long other = save(second).spId;
    spoil(first);
    spoil(other);
    const QStringList spoiled = rewritten();

    int ticks = 0;
    const auto failAt = [&](int value, int) {
        ++ticks;
        if (value == 1)
            throw DbError(DbError::Kind::Other, QStringLiteral("Recalculate"), QString(), QStringLiteral("disk full"));
        return true;
    };
    EXPECT_THROW(runAll({Family::Sales}, failAt), DbError);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(rewritten(), spoiled);

    const auto cancelAt = [](int value, int) { return value < 1; };
    EXPECT_THROW(runAll({Family::Sales}, cancelAt), Recalc::Cancelled);
    EXPECT_EQ(rewritten(), spoiled);
}

// The patti: a new header for the gross with its link, the purchase line of
// net plus the deductions that have an account, and the grower's item for
// the net (not 0); a second run keeps the header and link and sets the
// header to the net.
TEST_P(RecalcTest, PattiIsRepostedWithTheGrowersNetAmount)
{
    patti();
    EXPECT_EQ(Recalc::RepostPatti(st()), 1);
    const QString header =
        QStringLiteral("SELECT File1Id, DocId, ActId, ActEffect, DocAmt FROM File1 WHERE DocId = '220'");
    const QStringList first = queryRows(yr(), header);
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("|220|%1|2|2000.00").arg(rama))) << first[0].toStdString();
    const QString file1 = first[0].section(QLatin1Char('|'), 0, 0);
    const QString link = QStringLiteral("SELECT MdlId, MdlFrTrnId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = 26");
    EXPECT_EQ(queryRows(yr(), link), QStringList{QStringLiteral("26|1|1|") + file1});
    const QString lines =
        QStringLiteral("SELECT GrpId, ActId, ActEffect, Amt, ChqNo FROM File2 WHERE File1Id = %1 ORDER BY File2Id")
            .arg(file1);
    const QStringList posted{"7|30|1|1960.00|", QStringLiteral("11|%1|2|150.00|25").arg(kCommAct)};
    EXPECT_EQ(queryRows(yr(), lines, true), posted);
    const QString item = QStringLiteral("SELECT ActId, DocId, DocNo, DueDate, DocAmt FROM AgA1 WHERE DocId = 220");
    const QStringList grower{QStringLiteral("%1|220|5|2026-06-11|1810.00").arg(rama)};
    EXPECT_EQ(queryRows(yr(), item), grower);

    EXPECT_EQ(Recalc::RepostPatti(st()), 1);
    EXPECT_EQ(queryRows(yr(), header), QStringList{file1 + QStringLiteral("|220|%1|2|1810.00").arg(rama)});
    EXPECT_EQ(queryRows(yr(), link).size(), 1);
    EXPECT_EQ(queryRows(yr(), lines, true), posted);
    EXPECT_EQ(queryRows(yr(), item), grower);
}

// The window: the run's closing message; a failing run shows its box once,
// rolls back and keeps the boxes ticked; Reset asks first.
TEST_P(RecalcTest, WindowRunsRollsBackAndResets)
{
    const long long spId = discountedBill();
    spoil(spId);
    yr().execRaw(QStringLiteral("DROP TABLE Patti1"));
    // Every entry-form option set: no reminders between the boxes below.
    set().execute(QStringLiteral("DELETE FROM FormDef WHERE FormName = 'frmSalBilNew'"));
    TestFormOptions(st()).name(QStringLiteral("frmSalBilNew")).ext1(QStringLiteral("0101200002")).insert();
    const QStringList spoiled = rewritten();
    FrmRecalc w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Recalculate Utility"));
    EXPECT_FALSE(w.ChkGRN->isEnabled());

    // No box ticked.
    EXPECT_TRUE(w.CmdReCalc_Click());
    EXPECT_EQ(rec.texts(), QStringList{"There is no record for Recalculation"});

    // The patti table is gone: the sales recalculated before it go back too.
    w.ChkSales->setChecked(true);
    w.chkPatti->setChecked(true);
    rec.clear();
    EXPECT_FALSE(w.CmdReCalc_Click());
    QStringList errors;
    for (const QString& t : rec.texts())
        if (t.startsWith(QLatin1String("(Recalculate)")))
            errors << t;
    EXPECT_EQ(errors.size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rewritten(), spoiled);
    EXPECT_TRUE(w.ChkSales->isChecked() && w.ChkSales->isEnabled());

    // Without the patti the sales run and are done for this opening; No to
    // going on with the purchases keeps them for the next press, without the
    // closing message.
    w.chkPatti->setChecked(false);
    w.ChkPur->setChecked(true);
    rec.clear();
    rec.answers = {Msg::No};
    EXPECT_TRUE(w.CmdReCalc_Click());
    EXPECT_EQ(rec.texts(), QStringList{"Sales Recalulation is Complited.\nAre you want to continue Purchase "
                                       "Recalulation?"});
    EXPECT_FALSE(w.ChkSales->isChecked() || w.ChkSales->isEnabled());
    EXPECT_TRUE(w.ChkPur->isChecked() && w.ChkPur->isEnabled());
    PurchaseSave::Input pur = doc({PurSpec{}});
    const long long purId = savePur(pur).spId;
    rec.clear();
    EXPECT_TRUE(w.CmdReCalc_Click());
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Recalculation done successfully."));
    EXPECT_FALSE(w.ChkPur->isChecked() || w.ChkPur->isEnabled());
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = (SELECT File1Id FROM SP WHERE SPId "
                                        "= ?)"),
                         {spId})
                  .toDouble(),
              180.0);

    // Reset of the purchases: answered No, nothing goes; Yes, their vouchers
    // and links go, the sales' stay.
    w.ChkPur->setEnabled(true);
    w.ChkPur->setChecked(true);
    const QString vouchers = QStringLiteral("SELECT DocId FROM File1 ORDER BY File1Id");
    rec.answers = {Msg::No};
    w.cmdReset_Click();
    EXPECT_EQ(queryRows(yr(), vouchers), (QStringList{"93", "92"}));
    rec.answers = {Msg::Yes};
    w.cmdReset_Click();
    EXPECT_EQ(queryRows(yr(), vouchers), QStringList{"93"});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?"), {purId}).toInt(), 0);
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Account entries has been reset."));
}

// The settings' reminders, in their order, and none once all are set.
TEST_P(RecalcTest, SettingsRemindWhatIsNotSet)
{
    struct Case {
        const char* ext1;
        int reminders;
        int taxPos;
    } cases[] = {{nullptr, 4, 0}, {"010A200002", 1, 0}, {"0101200002", 0, 1}};
    for (const Case& c : cases) {
        set().execute(QStringLiteral("DELETE FROM FormDef WHERE FormName = 'frmSalBilNew'"));
        if (c.ext1)
            TestFormOptions(st()).name(QStringLiteral("frmSalBilNew")).ext1(QString::fromLatin1(c.ext1)).insert();
        const Recalc::LoadedSettings s = Recalc::LoadRecalcSettings(st());
        EXPECT_EQ(s.reminders.size(), c.reminders) << c.ext1;
        EXPECT_EQ(s.settings.TaxPos, c.taxPos) << c.ext1;
    }
    set().execute(QStringLiteral("DELETE FROM FormDef WHERE FormName = 'frmSalBilNew'"));
    const Recalc::LoadedSettings none = Recalc::LoadRecalcSettings(st());
    ASSERT_EQ(none.reminders.size(), 4);
    EXPECT_EQ(none.reminders[1].text,
              QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                             "'Utilities\\Entry Form Settings' and select 'Discount options'"));
    EXPECT_EQ(none.reminders[3].title, QStringLiteral("Informative message"));
}

INSTANTIATE_BOTH_BACKENDS(RecalcTest);

}  // namespace

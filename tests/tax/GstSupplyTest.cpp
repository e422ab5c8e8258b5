// A bill to a party in the company's state charges CGST and SGST, one to a
// party in another state IGST alone: the bill, its voucher (each tax on its
// own factory account) and the GSTR-3B agree.
#include "sales/BillTotals.h"
#include "sales/LinePrices.h"
#include "sales/SalesSave.h"
#include "tax/Gstr3B.h"

#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using namespace SalesDoc;

// Seeds one product, two parties and one tax rate, then books the same eight strips to either
// party, so the party's state code is what separates a 6 + 6 bill from a 12 bill. sell() takes a
// line through FillTax, Compute and SaveSalesDoc in that order and hands back the File1Id, which
// voucher() and the test's own queries follow into the saved books.
class GstSupplyTest : public CompanyTest {
protected:
    static constexpr long long kPrd = 102;
    static constexpr int kStrip = 2;
    // Ids given by the inserts in SetUp(), zero until then: local is in the company's own state
    // 27, away is in 29.
    long long local = 0, away = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip raised in the base SetUp() returns from that function alone, so it has to be
        // tested here before any rows are inserted.
        if (IsSkipped())
            return;
        st().gintLocId = 1;
        st().gintUserId = -1;
        // Has to stay equal to the code given to the local party and different from the other's,
        // or the two cases of the test fall together.
        st().gstrGSTStateCode = QStringLiteral("27");
        TestUnit(st()).id(2).name(QStringLiteral("Strip")).shortName(QStringLiteral("Stp")).insert();
        TestProduct(st())
            .id(kPrd)
            .locId(1)
            .code(QStringLiteral("AMX"))
            .name(QStringLiteral("AMOXYCILLIN 250"))
            .idMark(QStringLiteral("3004"))
            .noCtrl(QStringLiteral("0"))
            .units(kStrip, 1, 0)
            .insert();
        local = party(QStringLiteral("RAMA MEDICALS"), QStringLiteral("27"));
        away = party(QStringLiteral("KAVERI PHARMA"), QStringLiteral("29"));
        // CGST 6, SGST 6 and IGST 12, as a product master holds them.
        TestPartyRate(st())
            .id(1)
            .prdId(kPrd)
            .unitId(kStrip)
            .rateType(QStringLiteral("1"))
            .date(QDate(2026, 4, 1))
            .actId(0)
            .purRate(0)
            .salRate(10)
            .mrp(0)
            .rateA(0)
            .defType(QStringLiteral("1"))
            .discRate(0)
            .taxType(4)
            .taxRate(6)
            .sgst(6)
            .igst(12)
            .cess(0)
            .insert();
    }

    long long party(const QString& name, const QString& state)
    {
        // The code is the first four letters of the name, RAMA and KAVE here, so two parties whose
        // names begin alike would share a code.
        const long long id = TestAccount(st())
                                 .oldId(st().gintOldId)
                                 .name(name)
                                 .grpId(4)
                                 .code(name.left(4))
                                 .asEntered()
                                 .stateCode(state)
                                 .insert();
        // The detail row is keyed on the id that the account's insert gave, so the account has to
        // go in first.
        TestAccountDetail(st())
            .actId(id)
            .wholesaleRetail(QStringLiteral("3"))
            .set(QStringLiteral("MType"), QStringLiteral("5"))
            .set(QStringLiteral("AreaId"), 0)
            .insert();
        return id;
    }

    // 8 strips at 10 to the party, the line's tax taken as the sales window
    // takes it; gives the saved bill's voucher id.
    long long sell(long long partyId, int no, SalesFooter::Totals& t)
    {
        // Product and unit are those of the rate row in SetUp(), and the bill date of 10 May 2026
        // falls after that row's 1 April 2026.
        SalesLine l = EmptyLine(1);
        l.name = QStringLiteral("AMOXYCILLIN 250");
        l.qty = 8;
        l.freeQty = 0;
        l.rate = 10;
        l.actualRate = 10;
        l.productId = kPrd;
        l.available = 100;
        l.unitId = kStrip;
        l.batchControl = false;
        l.mrp = 30;
        LinePrices::Context ctx;
        ctx.docKind = 93;
        ctx.rateSys = QStringLiteral("9");
        ctx.taxPos = 2;
        ctx.billDate = QDate(2026, 5, 10);
        ctx.partyId = partyId;
        ctx.gdnId = 1;
        ctx.locId = 1;
        // Has to run before the line is copied into in.lines: the totals and the save both work
        // from that copy.
        LinePrices::FillTax(st(), ctx, l, 0);

        SalesSave::Input in;
        SalesSave::Header& h = in.header;
        h.docId = 93;
        h.docPref = QStringLiteral("WS");
        h.docNo = QString::number(no);
        h.docDate = ctx.billDate;
        h.partyId = partyId;
        h.gdnId = 1;
        h.costId = 1;
        h.dueDays = QStringLiteral("15");
        h.freightType = QStringLiteral("To Pay");
        in.lines << l;
        BillTotals::Options o;
        // The same tax position goes to the line's tax, to these totals and to the save options;
        // change the three together.
        o.taxPos = 2;
        o.taxOnWhat = 2;
        t = BillTotals::Compute(in.lines, {}, SalesFooter::None, o, 0, {});
        in.options.taxPos = 2;
        in.footer = SalesSave::FooterOf(t);
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed save the caller still gets an id and goes on to its own
        // checks.
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        return r.links.file1Id;
    }

    long long account(const char* name)
    {
        // Without such an account the query gives an invalid QVariant, which turns into 0; the
        // test reads 0 as "not made yet".
        return mst()
            .value(QStringLiteral("SELECT ActId FROM ActMst WHERE ActName = ?"), {QString::fromLatin1(name)})
            .toLongLong();
    }

    // "account side amount" of the voucher's lines, sorted.
    QStringList voucher(long long file1Id)
    {
        QStringList out;
        QSqlQuery q = yr().exec(QStringLiteral("SELECT ActId, ActEffect, Amt FROM File2 WHERE File1Id = ?"), {file1Id});
        while (q.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toDouble(), 0, 'f', 2);
        // The sort is by text and not by account number, which is enough because the expected
        // lines are sorted the same way.
        out.sort();
        return out;
    }
};

TEST_P(GstSupplyTest, WithinTheStateCgstAndSgstBetweenStatesIgstAndTheBooksAndTheReturnAgree)
{
    // The tax accounts take free reserved ids and are made at their first
    // posting: a new company's masters keep their rows and ids.
    EXPECT_EQ(account("CGST"), 0);
    EXPECT_EQ(account("IGST"), 0);
    // The ids the accounts should hold once both bills are posted. The expected voucher lines are
    // built on them, and the names are looked up against them after the loop.
    const long long cgst = 21, sgst = 22, igst = 23;

    struct Case {
        const char* name;
        long long party;
        double cgstVal, sgstVal, igstVal;
        QStringList lines;
    };
    // Writes the form voucher() gives, with the side fixed at 2, the credit side: line(21, 4.8) is
    // "21 2 4.80".
    const auto line = [](long long act, double amt) { return QStringLiteral("%1 2 %2").arg(act).arg(amt, 0, 'f', 2); };
    // 8 strips at 10 make 80, credited to account 2 in both cases. 6 % of it is 4.80 for each of
    // CGST and SGST, and 12 % is 9.60 for IGST.
    const Case cases[] = {
        {"same state", local, 4.8, 4.8, 0, {line(2, 80), line(cgst, 4.8), line(sgst, 4.8)}},
        {"another state", away, 0, 0, 9.6, {line(2, 80), line(igst, 9.6)}},
    };
    // Goes up for each bill, because both stay in the same books and the SPDet query below finds
    // its bill by DocNo alone.
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesFooter::Totals t;
        const long long file1Id = sell(c.party, ++no, t);
        // Both cases come to a tax of 9.60 and a net of 89.60, so these two checks cannot tell the
        // split apart; the line's columns and the voucher do that.
        EXPECT_NEAR(t.tax, c.cgstVal + c.sgstVal + c.igstVal, 1e-9);
        EXPECT_NEAR(t.roundedNet, 80 + c.cgstVal + c.sgstVal + c.igstVal, 1e-9);
        QSqlQuery det = yr().exec(
            QStringLiteral("SELECT SPDet.ExPUnit, SPDet.SGSTVal, SPDet.IGSTVal FROM SPDet, SP WHERE SP.SPId = "
                           "SPDet.SPId AND SP.DocNo = ?"),
            {no});
        // Fatal, so that no values are read from a row that is not there. The central tax of the
        // line is the one kept in ExPUnit.
        ASSERT_TRUE(det.next());
        EXPECT_DOUBLE_EQ(det.value(0).toDouble(), c.cgstVal);
        EXPECT_DOUBLE_EQ(det.value(1).toDouble(), c.sgstVal);
        EXPECT_DOUBLE_EQ(det.value(2).toDouble(), c.igstVal);
        QStringList want = c.lines;
        want.sort();
        EXPECT_EQ(voucher(file1Id), want);
        // The party's debit in the header equals the credits of the lines.
        const double docAmt =
            yr().value(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = ?"), {file1Id}).toDouble();
        const double credits =
            yr().value(QStringLiteral("SELECT sum(Amt) FROM File2 WHERE File1Id = ? AND ActEffect = '2'"), {file1Id})
                .toDouble();
        EXPECT_NEAR(docAmt, 80 + t.tax, 1e-9);
        EXPECT_NEAR(credits, docAmt, 1e-9);
    }

    // The first element names the pair type, and the other two braced lists are converted to it.
    for (const auto& [id, name] : {std::pair{cgst, "CGST"}, {sgst, "SGST"}, {igst, "IGST"}}) {
        EXPECT_EQ(account(name), id);
        EXPECT_EQ(mst().value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {id}).toLongLong(), 24);
    }

    Gstr3B::Params p;
    // Covers the date of both bills, 10 May 2026, so one return shows the two kinds of supply side
    // by side.
    p.from = QDate(2026, 5, 1);
    p.to = QDate(2026, 5, 31);
    const QList<Gstr3B::Row> rows = Gstr3B::Compute(st(), p);
    QStringList shown;
    for (const Gstr3B::Row& r : rows) {
        QStringList amounts;
        for (double a : r.amounts)
            amounts << QString::number(a, 'f', 2);
        shown << r.description.trimmed() + QLatin1Char(':') + amounts.join(QLatin1Char(' '));
    }
    const QString none = QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00");
    // The local bill fills the first two pairs of the 6 % row, 80.00 and 4.80 for each half of the
    // tax; the other bill fills the third pair of the 12 % row with 80.00 and 9.60. With no
    // purchases the input rows are zero, so the total difference is simply the sum of those two
    // rows.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Input Tax:") + none, QStringLiteral(":") + none,
                                  QStringLiteral("Output Tax Retail:") + none, QStringLiteral(":") + none,
                                  QStringLiteral("Output Tax Wholesale:") + none,
                                  QStringLiteral("6 %:80.00 4.80 80.00 4.80 0.00 0.00 0.00 0.00"),
                                  QStringLiteral("12 %:0.00 0.00 0.00 0.00 80.00 9.60 0.00 0.00"),
                                  QStringLiteral(":") + none, QStringLiteral("Difference:") + none,
                                  QStringLiteral("Total Difference:80.00 4.80 80.00 4.80 80.00 9.60 0.00 0.00")}));
}

INSTANTIATE_BOTH_BACKENDS(GstSupplyTest);

}  // namespace
